#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints what purge, audit and the external-reference checks act
on: the layers, the linetypes, the blocks (with the file of a reference), the inserts, the MText
contents and the named object dictionary's entries, one fact a line."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for layer in doc.layers:
    print("layer", layer.dxf.name)
for linetype in doc.linetypes:
    print("linetype", linetype.dxf.name)
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    record = block.block_record
    xref = block.block.dxf.get("xref_path", "")
    print("block", block.name, xref) if xref else print("block", block.name)
for e in doc.modelspace():
    if e.dxftype() == "INSERT":
        print("insert", e.dxf.name)
    elif e.dxftype() == "MTEXT":
        print("mtext", e.text)
    elif e.dxftype() == "LINE":
        print("line", e.dxf.layer)
for name in doc.rootdict.keys():
    print("dictionary", name)
