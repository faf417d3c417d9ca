#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and prints, one fact a line, every entity of the model
space and every XRECORD and GROUP with its attributes as ezdxf holds them: value and kind."""
import sys

import ezdxf


def val(v):
    if isinstance(v, float):
        return "float:%.9g" % v
    if isinstance(v, int):
        return "int:%d" % v
    if isinstance(v, str):
        return "str:" + v
    try:
        return "vec:" + ",".join("%.9g" % c for c in v)
    except TypeError:
        return type(v).__name__ + ":" + str(v)


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in auditor.errors:
    print("error", e.code, e.message)
print("fixes", len(auditor.fixes))
for e in auditor.fixes:
    print("fix", e.code, e.message)
# Attributes the writer of the file sets for the drawing as a whole, not the entity's own.
SKIP = {"handle", "owner", "layer", "linetype", "paperspace"}
for e in doc.modelspace():
    t = e.dxftype()
    name = "%s %s" % (t, e.dxf.handle)
    print(name, "layer", e.dxf.layer)
    for k, v in sorted(e.dxfattribs().items()):
        if k not in SKIP:
            print(name, k, val(v))
    if t == "INSERT":
        print(name, "attribs", [(a.dxf.tag, a.dxf.text) for a in e.attribs])
    elif t == "POLYLINE":
        for v in e.vertices:
            print(name, "vertex", val(v.dxf.location), v.dxf.flags, [v.dxf.get(c) for c in ("vtx0", "vtx1", "vtx2", "vtx3")])
    elif t == "SPLINE":
        print(name, "control", [val(p) for p in e.control_points], "knots", list(e.knots), "fit",
              [val(p) for p in e.fit_points], "weights", list(e.weights))
    elif t in ("HATCH", "MPOLYGON"):
        for p in e.paths:
            print(name, "path", type(p).__name__, p.path_type_flags,
                  [val(v) for v in getattr(p, "vertices", [])],
                  [type(x).__name__ for x in getattr(p, "edges", [])])
        if e.pattern:
            for line in e.pattern.lines:
                print(name, "pattern", "%.9g" % line.angle, val(line.base_point), val(line.offset),
                      ["%.9g" % d for d in line.dash_length_items])
        if e.gradient:
            g = e.gradient
            print(name, "gradient", g.name, g.color1, g.color2, "%.9g" % g.rotation)
    elif t == "MTEXT":
        print(name, "text", repr(e.text))
    elif t in ("MLINE",):
        print(name, "vertices", [val(v.location) for v in e.vertices])
    elif t == "LEADER":
        print(name, "vertices", [val(v) for v in e.vertices])
for e in doc.objects:
    if e.dxftype() == "ACAD_PROXY_OBJECT":
        print("ACAD_PROXY_OBJECT", e.dxf.handle)
    if e.dxftype() == "XRECORD":
        print("XRECORD", e.dxf.handle, [(c, val(v)) for c, v in e.tags])
for name, g in doc.groups:
    print("GROUP", name, sorted(x.dxf.handle for x in g))
TABLES = [("layers", "LAYER"), ("linetypes", "LTYPE"), ("styles", "STYLE"), ("dimstyles", "DIMSTYLE"),
          ("ucs", "UCS"), ("views", "VIEW"), ("viewports", "VPORT"), ("appids", "APPID"),
          ("block_records", "BLOCK_RECORD")]
for attr, kind in TABLES:
    table = getattr(doc, attr, None)
    if table is None:
        continue
    for r in table:
        name = "%s %s" % (kind, r.dxf.name)
        for k, v in sorted(r.dxfattribs().items()):
            if k not in ("handle", "owner"):
                print(name, k, val(v))
for e in doc.modelspace().query("MTEXT"):
    if e.has_columns:
        c = e.columns
        print("columns", e.dxf.handle, int(c.column_type), c.count, "%.9g" % c.width, "%.9g" % c.gutter_width,
              "%.9g" % c.defined_height, repr(e.text), [repr(t.text) for t in c.linked_columns])
