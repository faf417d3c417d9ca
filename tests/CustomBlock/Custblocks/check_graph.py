#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints the customizable-block classes and graph objects it
holds, then saves it again beside the file (name + ".ez.dxf") and prints the same of the copy."""
import sys

import ezdxf


def facts(doc, tag):
    for name in sorted(doc.classes.classes):
        entry = doc.classes.classes[name]
        if entry.dxf.name.startswith("VY_BLOCK_"):
            print(tag, "class", entry.dxf.name, entry.dxf.cpp_class_name, entry.dxf.app_name)
    for obj in doc.objects:
        if obj.dxftype().startswith("VY_BLOCK_"):
            print(tag, "object", obj.dxftype())


doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
facts(doc, "read")
copy = sys.argv[1] + ".ez.dxf"
doc.saveas(copy)
facts(ezdxf.readfile(copy), "saved")
print("copy", copy)
