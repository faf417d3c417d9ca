#!/usr/bin/python3
"""Reads a DXF file and prints, one fact a line: the header's $EXTMIN and $EXTMAX, ezdxf's
bounding box of the model space (curves flattened finely; "bbox none" when empty), each to
three places, and the preview: "bmp WIDTH HEIGHT BITS" and "strokes N", the number of pixels
that differ from the colour of the picture's corner, or what is wrong with it. With a second
argument "view", the kept view comes after the box: "active CX,CY HEIGHT WIDTH" of the *Active
viewport (its centre in world coordinates) and "preview SHA1" of the preview's bytes ("preview
none")."""
import hashlib
import struct
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.lldxf.tagger import ascii_tags_loader

path = sys.argv[1]
doc = ezdxf.readfile(path)


def point(p):
    return "%.3f,%.3f,%.3f" % (p[0], p[1], p[2])


print("extmin", point(doc.header["$EXTMIN"]))
print("extmax", point(doc.header["$EXTMAX"]))
box = bbox.extents(doc.modelspace(), fast=False)
print("bbox", point(box.extmin), point(box.extmax)) if box.has_data else print("bbox none")

tags = list(ascii_tags_loader(open(path, encoding="utf-8", errors="replace")))
data, inside = b"", False
for i, t in enumerate(tags):
    if t.code == 2 and t.value == "THUMBNAILIMAGE" and tags[i - 1].value == "SECTION":
        inside = True
    elif inside and t.code == 0:
        break
    elif inside and t.code == 310:
        data += bytes.fromhex(t.value)

if sys.argv[2:] == ["view"]:
    vport = doc.viewports.get("*Active")[0]
    # The centre is kept in the view plane relative to the target; plan views here.
    cx = vport.dxf.center[0] + vport.dxf.target[0]
    cy = vport.dxf.center[1] + vport.dxf.target[1]
    height = vport.dxf.height
    print("active %.6f,%.6f %.6f %.6f" % (cx, cy, height, height * vport.dxf.aspect_ratio))
    print("preview", hashlib.sha1(data).hexdigest() if inside else "none")
if not inside or len(data) < 40:
    print("no preview")
    sys.exit(0)
size, w, h, planes, bits, compression, _, _, _, colours, _ = struct.unpack("<IiiHHIIiiII", data[:40])
if colours == 0 and bits <= 8:
    colours = 1 << bits
print("bmp %d %d %d" % (w, abs(h), bits))
if bits != 8 or compression != 0:
    sys.exit(0)
palette = data[size:size + 4 * colours]
rows = data[size + 4 * colours:]
stride = (w + 3) // 4 * 4
colour = lambda index: palette[4 * index:4 * index + 3]
corner = colour(rows[0])
strokes = 0
for y in range(abs(h)):
    for x in range(w):
        if colour(rows[y * stride + x]) != corner:
            strokes += 1
print("strokes", strokes)
