#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints each MPOLYGON of model space with its loops: the number
of loops, then per loop its vertex count and its length (lines and bulged arcs), one fact a line."""
import math
import sys

import ezdxf
from ezdxf.math import bulge_to_arc

doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for e in doc.modelspace():
    if e.dxftype() != "MPOLYGON":
        continue
    paths = list(e.paths)
    print("mpolygon loops", len(paths))
    total = 0.0
    for path in paths:
        vertices = list(path.vertices)
        length = 0.0
        for i, v in enumerate(vertices):
            a = (v[0], v[1])
            n = vertices[(i + 1) % len(vertices)]
            b = (n[0], n[1])
            bulge = v[2] if len(v) > 2 else 0.0
            if bulge:
                _, start, end, radius = bulge_to_arc(a, b, bulge)
                sweep = (end - start) % math.tau
                length += radius * sweep
            else:
                length += math.dist(a, b)
        total += length
        print("loop", len(vertices), "%.6f" % length)
    print("perimeter %.6f" % total)
