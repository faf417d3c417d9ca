#!/usr/bin/python3
"""Prints every DXF attribute of the viewports of a drawing (argv[1]), one viewport a line, by id."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for layout in doc.layouts:
    for e in layout:
        if e.dxftype() != "VIEWPORT" or e.dxf.id != 2:
            continue
        attribs = e.dxfattribs()
        for key in ("handle", "owner"):
            attribs.pop(key, None)
        print("viewport", " ".join("%s=%s" % (k, attribs[k]) for k in sorted(attribs)), sorted(e.frozen_layers))
