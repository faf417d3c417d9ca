#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and prints the tables, fields, data links, scales and
external references it holds, one fact a line."""
import sys

import ezdxf


def subclass(entity, name):
    try:
        return entity.xtags.get_subclass(name)
    except Exception:
        return []


doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
print("fixes", len(auditor.fixes))
for e in auditor.errors:
    print("error", e.code, e.message)
for e in auditor.fixes:
    print("fix", e.code, e.message)
for e in doc.modelspace():
    if e.dxftype() == "ACAD_TABLE":
        tags = subclass(e, "AcDbTable")
        rows = [t.value for t in tags if t.code == 91][:1]
        cols = [t.value for t in tags if t.code == 92][:1]
        print("table", rows[0] if rows else "?", cols[0] if cols else "?",
              [t.value for t in subclass(e, "AcDbBlockReference") if t.code == 2][0])
        cell = -1
        for t in tags:
            if t.code == 171:
                cell += 1
            elif t.code == 176 and cell >= 0 and t.value > 1:
                print("merge", cell, "rows", t.value)
            elif t.code == 175 and cell >= 0 and t.value > 1:
                print("merge", cell, "columns", t.value)
            elif t.code == 1 and cell >= 0 and t.value:
                print("cell", cell, t.value)
            elif t.code == 344 and cell >= 0:
                print("cellfield", cell)
            elif t.code == 341:
                print("tablelink")
    elif e.dxftype() == "INSERT":
        print("insert", e.dxf.name)
    elif e.dxftype() == "VIEWPORT":
        print("viewport", " ".join(sorted(e.frozen_layers)))
for b in doc.blocks:
    if b.block_record.is_xref or b.block.dxf.flags & 4:
        print("xref", b.name, b.block.dxf.xref_path)
    elif b.name.startswith("*T"):
        print("tableblock", b.name, len(b))
nod = doc.rootdict
for name in ("ACAD_DATALINK", "ACAD_SCALELIST", "ACAD_TABLESTYLE"):
    d = nod.get(name)
    if d is None:
        continue
    for key, obj in d.items():
        if isinstance(obj, str):
            obj = doc.entitydb.get(obj)
        if obj is None:
            print("missing", name, key)
        elif obj.dxftype() == "DATALINK":
            tags = subclass(obj, "AcDbDataLink")
            conn = [t.value for t in tags if t.code == 300]
            targets = len([t for t in tags if t.code == 331])
            print("datalink", key, conn[0] if conn else "", "targets", targets)
        elif obj.dxftype() == "SCALE":
            tags = subclass(obj, "AcDbScale")
            name_ = [t.value for t in tags if t.code == 300]
            print("scale", name_[0] if name_ else "?")
        elif obj.dxftype() == "TABLESTYLE":
            print("tablestyle", key)
for obj in doc.objects:
    if obj.dxftype() == "FIELD":
        tags = subclass(obj, "AcDbField")
        code = "".join(t.value for t in tags if t.code in (3, 2))
        value = [t.value for t in tags if t.code == 301]
        print("field", code, "=", value[0] if value else "")
vars_ = nod.get("AcDbVariableDictionary")
if vars_ is not None:
    var = vars_.get("CANNOSCALE")
    if isinstance(var, str):
        var = doc.entitydb.get(var)
    if var is not None:
        print("cannoscale", var.dxf.value)
