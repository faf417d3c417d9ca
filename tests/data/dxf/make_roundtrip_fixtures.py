#!/usr/bin/python3
"""Writes the round-trip drawings: every entity and object class the SDK's DXF filer knows (and a
few it keeps raw), from R12, 2000, 2007 and 2018 sources, text and binary (Debian's python3-ezdxf).

Run from this folder: /usr/bin/python3 make_roundtrip_fixtures.py
"""
import ezdxf
from ezdxf.enums import TextEntityAlignment

VERSIONS = [("R12", "r12"), ("R2000", "r2000"), ("R2007", "r2007"), ("R2018", "r2018")]


def fill(doc, version):
    modern = version != "R12"
    doc.layers.add("WALLS", color=1)
    doc.layers.add("Ébauche", color=2)
    blk = doc.blocks.new("DOOR", base_point=(1, 0))
    blk.add_line((0, 0), (1, 1))
    blk.add_attdef("TAG", (0, 1), dxfattribs={"height": 0.25, "prompt": "Tag?"})
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (10, 5, 0), dxfattribs={"layer": "WALLS"})
    msp.add_circle((5, 5), 2.5, dxfattribs={"layer": "Ébauche", "color": 5})
    msp.add_arc((1, 2), 3, 30, 120, dxfattribs={"layer": "WALLS"})
    msp.add_point((7, 8, 0))
    msp.add_text("left", dxfattribs={"insert": (1, 1), "height": 0.5})
    msp.add_text("aligned text", dxfattribs={"height": 0.5}).set_placement(
        (0, 10), (8, 10), align=TextEntityAlignment.ALIGNED)
    msp.add_text("fit text", dxfattribs={"height": 0.5}).set_placement(
        (0, 12), (8, 12), align=TextEntityAlignment.FIT)
    msp.add_text("middle", dxfattribs={"height": 0.5}).set_placement(
        (4, 14), align=TextEntityAlignment.MIDDLE_CENTER)
    msp.add_text("right", dxfattribs={"height": 0.5}).set_placement(
        (4, 16), align=TextEntityAlignment.RIGHT)
    ref = msp.add_blockref("DOOR", (20, 0), dxfattribs={"layer": "WALLS"})
    ref.add_attrib("TAG", "D1", (20, 1), dxfattribs={"height": 0.25})
    msp.add_polyline2d([(0, 0), (4, 0), (4, 3)], dxfattribs={"layer": "WALLS"})
    if modern:
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, -1.0), (4, 3, 0, 0, 0)], format="xyseb",
                           close=True, dxfattribs={"layer": "WALLS"})
        msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 4)])
        msp.add_mtext("first line\\Psecond line", dxfattribs={"insert": (0, 20), "char_height": 0.5})
        msp.add_ellipse((0, 0), major_axis=(3, 0), ratio=0.5)
        hatch = msp.add_hatch(color=3)
        hatch.paths.add_polyline_path([(0, 0), (2, 0), (2, 2)], is_closed=True)
        xrec = doc.objects.add_xrecord(doc.rootdict.dxf.handle)
        xrec.reset([(1, "note"), (40, 0.25), (70, 7)])
        doc.rootdict["NORU_XRECORD"] = xrec
        doc.objects.add_dictionary_var(doc.rootdict.dxf.handle, "kept").dxf.owner = doc.rootdict.dxf.handle
        msp.set_redraw_order({ref.dxf.handle: "FF"})
        layout = doc.layouts.get("Layout1")
        layout.add_line((0, 0), (2, 2))
    return doc


def main():
    for version, stem in VERSIONS:
        doc = fill(ezdxf.new(version), version)
        doc.saveas("all_%s.dxf" % stem)
        doc.saveas("all_%s_binary.dxf" % stem, fmt="bin")
    # Binary DXF may hold line feeds in text values.
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_text("two\nlines", dxfattribs={"insert": (0, 0), "height": 1})
    msp.add_mtext("one\nparagraph", dxfattribs={"insert": (0, 5)})
    doc.layers.add("LF")
    doc.saveas("linefeeds_r2018_binary.dxf", fmt="bin")


if __name__ == "__main__":
    main()
