#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints each dimension's measurement and points and what its
block draws, one fact a line (the forms the dimension picture tests compare)."""
import sys

import ezdxf


def num(v):
    # No "-0.0000" for a value that rounds to zero.
    return "%.4f" % (round(v, 4) + 0.0)


def xy(p):
    return num(p[0]) + " " + num(p[1])


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in doc.modelspace().query("DIMENSION"):
    print("dimension", e.dxf.dimtype & 7, num(e.dxf.get("actual_measurement", -1)))
    print("points", xy(e.dxf.defpoint2), xy(e.dxf.defpoint3), xy(e.dxf.defpoint), xy(e.dxf.text_midpoint))
    for b in doc.blocks.get(e.dxf.geometry):
        t = b.dxftype()
        if t == "LINE":
            print("line", xy(b.dxf.start), xy(b.dxf.end))
        elif t == "SOLID":
            print("arrow", xy(b.dxf.vtx0), xy(b.dxf.vtx1))
        elif t == "INSERT":
            print("insert", b.dxf.name, xy(b.dxf.insert), num(b.dxf.rotation) + " " + num(b.dxf.xscale))
        elif t == "MTEXT":
            print("text", b.text, xy(b.dxf.insert), num(b.dxf.char_height))
        elif t == "POINT":
            print("point", xy(b.dxf.location), b.dxf.layer)
        else:
            print("other", t)
