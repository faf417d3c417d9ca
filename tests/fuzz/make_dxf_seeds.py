#!/usr/bin/python3
"""Writes the larger drawings the DXF fuzz targets start from, beside the round-trip fixtures of
tests/data/dxf: nested blocks, many hatches, a preview image, and large counts (Debian's
python3-ezdxf). Run from the repository: /usr/bin/python3 tests/fuzz/make_dxf_seeds.py FOLDER
"""
import math
import os
import sys

import ezdxf


def nested_blocks(doc):
    msp = doc.modelspace()
    previous = None
    for depth in range(12):
        blk = doc.blocks.new(f"LEVEL{depth}", base_point=(0, 0))
        blk.add_line((0, 0), (depth + 1, 0))
        blk.add_circle((0, 0), 0.5 + depth)
        blk.add_attdef(f"TAG{depth}", (0, 1), dxfattribs={"height": 0.2})
        if previous:
            blk.add_blockref(previous, (1, 1), dxfattribs={"xscale": 0.5, "rotation": 15})
        previous = f"LEVEL{depth}"
    ref = msp.add_blockref(previous, (10, 10))
    ref.add_auto_attribs({"TAG11": "top"})
    for i in range(20):
        msp.add_blockref(f"LEVEL{i % 12}", (i * 3, 0), dxfattribs={"rotation": i * 7})


def many_hatches(doc):
    msp = doc.modelspace()
    patterns = ["SOLID", "ANSI31", "ANSI37", "DOTS", "BRICK", "EARTH"]
    for i in range(120):
        x, y = (i % 12) * 4, (i // 12) * 4
        hatch = msp.add_hatch(color=i % 250 + 1)
        name = patterns[i % len(patterns)]
        if name == "SOLID":
            hatch.set_solid_fill(color=i % 250 + 1)
        else:
            hatch.set_pattern_fill(name, scale=0.5 + (i % 3), angle=i * 5)
        if i % 3 == 0:
            hatch.paths.add_polyline_path([(x, y), (x + 3, y), (x + 3, y + 3), (x, y + 3)], is_closed=True)
        elif i % 3 == 1:
            edges = hatch.paths.add_edge_path()
            edges.add_line((x, y), (x + 3, y))
            edges.add_arc((x + 3, y + 1.5), 1.5, -90, 90)
            edges.add_line((x + 3, y + 3), (x, y + 3))
            edges.add_line((x, y + 3), (x, y))
        else:
            hatch.paths.add_polyline_path([(x, y, 0), (x + 3, y, 0.5), (x + 3, y + 3, 0), (x, y + 3, 0)],
                                          is_closed=True)
            hatch.paths.add_polyline_path([(x + 1, y + 1), (x + 2, y + 1), (x + 2, y + 2)], is_closed=True)


def large_counts(doc):
    msp = doc.modelspace()
    for i in range(60):
        doc.layers.add(f"LAYER{i}", color=i % 250 + 1)
    for i in range(1100):
        layer = f"LAYER{i % 60}"
        a = i * 0.01
        msp.add_line((i, 0), (i + math.cos(a), math.sin(a)), dxfattribs={"layer": layer})
        if i % 5 == 0:
            msp.add_lwpolyline([(i, 1), (i + 1, 2), (i + 2, 1)], dxfattribs={"layer": layer})
        if i % 10 == 0:
            msp.add_text(f"T{i}", dxfattribs={"insert": (i, 3), "height": 0.2, "layer": layer})
    for i in range(10):
        doc.layouts.new(f"Sheet {i}")


def images(doc):
    msp = doc.modelspace()
    for i in range(8):
        image_def = doc.add_image_def(filename=f"picture{i}.png", size_in_pixel=(64 + i, 48))
        msp.add_image(image_def, insert=(i * 10, 0), size_in_units=(8, 6), rotation=i * 10)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for name, fill, version in [("nested_blocks", nested_blocks, "R2018"), ("many_hatches", many_hatches, "R2018"),
                                ("many_hatches_r2000", many_hatches, "R2000"), ("large_counts", large_counts, "R2018"),
                                ("images", images, "R2013")]:
        doc = ezdxf.new(version, setup=True)
        fill(doc)
        doc.saveas(os.path.join(folder, f"{name}.dxf"))


if __name__ == "__main__":
    main()
