#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints its model space's images and lines (end points rounded
to three places), one fact a line, after the audit's error count."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))


def point(p):
    return "%.3f,%.3f" % (p.x, p.y)


for e in doc.modelspace():
    if e.dxftype() == "IMAGE":
        print("image")
    elif e.dxftype() == "LINE":
        print("line", point(e.dxf.start), point(e.dxf.end))
