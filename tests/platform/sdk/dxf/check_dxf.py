#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and prints what the tests compare, one fact a line."""
import re
import sys

import ezdxf
from ezdxf.tools.text import caret_decode

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("version", doc.dxfversion)
print("errors", len(auditor.errors))
for e in auditor.errors:
    print("error", e.code, e.message)
print("fixes", len(auditor.fixes))
for e in auditor.fixes:
    print("fix", e.code, e.message)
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


def plain(text):
    """A text value as it reads: caret codes and, in files before 2007, \\U+XXXX escapes decoded."""
    text = caret_decode(text).replace("\n", "").replace("\r", "")
    if doc.dxfversion < "AC1021":
        text = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
    return text


def pt(e, name):
    if not e.dxf.hasattr(name):
        return "-"
    v = e.dxf.get(name)
    return "%g,%g" % (v[0], v[1])


def detail(space, e):
    """One line an entity: what must survive a round trip."""
    t = e.dxftype()
    s = "detail %s %s %s layer=%s" % (space, t, e.dxf.handle, e.dxf.layer)
    if t in ("TEXT", "ATTRIB", "ATTDEF"):
        s += " text=%r h=%g align=%d/%d at=%s to=%s" % (
            plain(e.dxf.text), e.dxf.height, e.dxf.get("halign", 0), e.dxf.get("valign", 0),
            pt(e, "insert"), pt(e, "align_point"))
    elif t == "MTEXT":
        s += " text=%r" % plain(e.text.replace("\n", "\\P"))
    elif t == "INSERT":
        s += " block=%s attribs=%s" % (e.dxf.name, ",".join(a.dxf.text for a in e.attribs))
    elif t in ("LINE",):
        s += " %s %s" % (pt(e, "start"), pt(e, "end"))
    elif t in ("CIRCLE", "ARC"):
        s += " %s r=%g" % (pt(e, "center"), e.dxf.radius)
    elif t == "POLYLINE":
        s += " vertices=%d" % len(e.vertices)
    return s


lines = []
for layout in doc.layouts:
    for e in layout:
        lines.append(detail(layout.name, e))
for block in doc.blocks:
    if block.name.lower() in ("*model_space", "*paper_space") or block.block_record.is_any_layout:
        continue
    for e in block:
        lines.append(detail("block:" + block.name, e))
for line in sorted(lines):
    print(line)
for name, e in doc.rootdict.items():
    print("rootdict", name, e if isinstance(e, str) else e.dxf.handle)
for e in doc.objects:
    if e.dxftype() == "XRECORD":
        print("xrecord", e.dxf.handle, list(e.tags))
