#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and prints what the block tests compare, one fact a line."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in auditor.errors:
    print("error", e.code, e.message)
for e in doc.modelspace():
    if e.dxftype() == "INSERT":
        attribs = " ".join("%s=%s" % (a.dxf.tag, a.dxf.text) for a in e.attribs)
        print("insert", e.dxf.name, attribs)
    else:
        print("entity", e.dxftype(), e.dxf.layer)
for b in doc.blocks:
    if not b.name.lower().startswith("*model_space") and not b.name.lower().startswith("*paper_space"):
        print("block", b.name, " ".join(sorted(e.dxftype() for e in b)))
