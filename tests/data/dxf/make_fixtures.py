#!/usr/bin/python3
"""Writes the DXF test drawings of the SDK's DXF reader with ezdxf (Debian's python3-ezdxf).

Run from this folder: /usr/bin/python3 make_fixtures.py
"""
import ezdxf

CUSTOM_CLASS = "NORU_MARKER"


def fill(doc, lw):
    doc.layers.add("WALLS", color=1)
    doc.layers.add("DOORS", color=3, linetype="DASHED" if "DASHED" in doc.linetypes else "Continuous")
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (10, 5, 0), dxfattribs={"layer": "WALLS"})
    msp.add_circle((5, 5), 2.5, dxfattribs={"layer": "DOORS", "color": 5})
    msp.add_arc((1, 2), 3, 30, 120, dxfattribs={"layer": "WALLS"})
    msp.add_text("Größe € Ω", dxfattribs={"insert": (1, 1), "height": 0.5, "layer": "DOORS"})
    pts = [(0, 0, 0, 0, 0.5), (4, 0, 0, 0, -1.0), (4, 3, 0, 0, 0), (0, 3, 0, 0, 0)]
    if lw:
        msp.add_lwpolyline(pts, format="xyseb", close=True, dxfattribs={"layer": "WALLS"})
        msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 4)])  # not known to the SDK: kept raw
    else:
        msp.add_polyline2d([(0, 0), (4, 0), (4, 3)], dxfattribs={"layer": "WALLS"})


def inject_custom(path, handle):
    """An object of a class no program knows, in the root dictionary, as a file would carry it."""
    with open(path, encoding="utf8", newline="") as f:
        text = f.read()
    head = "  0\nACDBPLACEHOLDER\n  5\n%s\n" % handle
    start = text.index(head)
    end = text.index("  0\n", start + len(head))
    body = text[start + len(head):end]
    custom = ("  0\n" + CUSTOM_CLASS + "\n  5\n%s\n" % handle + body +
              "100\nNoruMarker\n  1\nkept  as is \n 70\n    42\n 10\n1.50\n 20\n-2.0000\n 30\n0\n"
              "310\n00FF10AB\n1001\nNORU\n1000\nx\n")
    text = text[:start] + custom + text[end:]
    marker = "  0\nCLASS\n"
    entry = ("  0\nCLASS\n  1\n" + CUSTOM_CLASS + "\n  2\nNoruMarker\n  3\nNoru\n 90\n0\n"
             "280\n0\n281\n0\n")
    text = text.replace(marker, entry + marker, 1)
    with open(path, "w", encoding="utf8", newline="") as f:
        f.write(text)


def custom_doc(version):
    doc = ezdxf.new(version)
    fill(doc, True)
    root = doc.rootdict
    ph = doc.objects.add_placeholder(owner=root.dxf.handle)
    root[CUSTOM_CLASS] = ph
    return doc, ph


def main():
    doc = ezdxf.new("R12")
    fill(doc, False)
    doc.saveas("r12.dxf")
    doc.saveas("r12_binary.dxf", fmt="bin")

    doc = ezdxf.new("R2000")
    fill(doc, True)
    doc.saveas("r2000.dxf")

    doc, ph = custom_doc("R2018")
    doc.saveas("r2018.dxf")
    inject_custom("r2018.dxf", ph.dxf.handle)

    doc = ezdxf.new("R2018")
    fill(doc, True)
    doc.saveas("r2018_binary.dxf", fmt="bin")


if __name__ == "__main__":
    main()
