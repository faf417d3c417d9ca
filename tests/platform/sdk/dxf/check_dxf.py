#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and prints what the tests compare, one fact a line."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("version", doc.dxfversion)
print("errors", len(auditor.errors))
for e in auditor.errors:
    print("error", e.code, e.message)
counts = {}
for e in doc.modelspace():
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
for name in sorted(counts):
    print("entity", name, counts[name])
for layer in sorted(l.dxf.name for l in doc.layers):
    print("layer", layer)
for t in doc.modelspace().query("TEXT"):
    print("text", t.dxf.text)
for p in doc.modelspace().query("LWPOLYLINE"):
    print("bulges", " ".join("%g" % b for b in p.get_points("b")))
