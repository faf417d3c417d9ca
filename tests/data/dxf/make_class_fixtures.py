#!/usr/bin/python3
"""Writes drawings holding every entity and object class the SDK's DXF filer files as a class of
its own, from R12 (the classes it has), 2000, 2007 and 2018 sources (Debian's python3-ezdxf).

Paragraph text in columns goes to columns/: saved as 2018, its 2007 form becomes one text, which
is not the unchanged round trip every drawing of this folder must make.

Run from this folder: /usr/bin/python3 make_class_fixtures.py
"""
import ezdxf

VERSIONS = [("R12", "r12"), ("R2000", "r2000"), ("R2007", "r2007"), ("R2018", "r2018")]


def fill(doc, version):
    modern = version != "R12"
    msp = doc.modelspace()
    doc.layers.add("PARTS", color=4)
    blk = doc.blocks.new("TAGGED", base_point=(0, 0))
    blk.add_line((0, 0), (1, 0))
    blk.add_attdef("NO", (0, 1), dxfattribs={"height": 0.2})
    ref = msp.add_blockref("TAGGED", (30, 0))
    ref.add_attrib("NO", "17", (30, 1), dxfattribs={"height": 0.2})
    msp.add_polyline2d([(0, 0), (3, 0), (3, 2)], dxfattribs={"layer": "PARTS"})
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 3)])
    mesh = msp.add_polymesh((2, 3))
    for m in range(2):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, m * n))
    face = msp.add_polyface()
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    msp.add_solid([(5, 0), (6, 0), (5, 1), (6, 1)])
    msp.add_trace([(7, 0), (8, 0), (7, 1), (8, 1)])
    msp.add_shape("BOX", (9, 9), 2.0)
    if modern:
        msp.add_blockref("TAGGED", (40, 0)).grid(size=(2, 3), spacing=(1.5, 2.5))
        msp.add_ellipse((0, 0), major_axis=(3, 1), ratio=0.5, start_param=0.25, end_param=2.5)
        msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 4)])
        msp.add_spline_control_frame([(0, 0), (2, 3), (4, 0), (6, 3)])
        msp.add_mtext("Zeile eins\\PZeile zwei €", dxfattribs={"insert": (0, 20), "char_height": 0.5,
                                                            "width": 12})
        leader = msp.add_leader([(0, 0), (2, 2), (4, 2)])
        msp.add_mline([(0, 30), (10, 30), (10, 40)])
        dim = msp.add_linear_dim(base=(3, 2), p1=(0, 0), p2=(3, 0))
        dim.render()
        dim = msp.add_aligned_dim(p1=(0, 5), p2=(4, 8), distance=1)
        dim.render()
        dim = msp.add_radius_dim(center=(20, 20), radius=3, angle=45)
        dim.render()
        dim = msp.add_diameter_dim(center=(30, 20), radius=3, angle=45)
        dim.render()
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
        hatch.set_pattern_fill("ANSI31", scale=0.5, angle=15)
        if version >= "R2004":
            grad = msp.add_hatch()
            grad.paths.add_polyline_path([(10, 0), (14, 0), (14, 4)], is_closed=True)
            grad.set_gradient((255, 0, 0), (0, 0, 255), rotation=30, name="CYLINDER")
        edges = msp.add_hatch(color=5)
        path = edges.paths.add_edge_path()
        path.add_line((20, 0), (24, 0))
        path.add_arc((22, 0), 2, 0, 180)
        msp.add_mpolygon(color=3).paths.add_polyline_path([(30, 0), (34, 0), (34, 4)], is_closed=True)
        xrec = doc.objects.add_xrecord(doc.rootdict.dxf.handle)
        xrec.reset([(1, "kept"), (160, 4611686018427387905), (161, -9007199254740993), (70, 3)])
        doc.rootdict["NORU_WIDE"] = xrec
        group = doc.groups.new("PAIR")
        group.extend([ref, leader])
    return doc


PROXY_PICTURE = " 92\n8\n310\n0800000001000000\n"
PROXY_ENTITY = ("100\nAcDbProxyEntity\n 90\n498\n 91\n500\n 93\n32\n310\n0A0B0C0D\n 94\n0\n 95\n28\n"
                " 70\n0\n")
PROXY_OBJECT = ("100\nAcDbProxyObject\n 90\n499\n 91\n501\n 93\n16\n310\n0102\n 94\n0\n 95\n28\n"
                " 70\n0\n")


def with_proxies(path, line, placeholder):
    """A proxy entity in place of a line, and a proxy object in place of a placeholder object, as
    a program without the applications of their classes writes them."""
    with open(path, encoding="utf8", newline="") as f:
        text = f.read()
    for handle, name, marker, body in ((line, "ACAD_PROXY_ENTITY", "AcDbLine", PROXY_ENTITY),
                                       (placeholder, "ACAD_PROXY_OBJECT", None, PROXY_OBJECT)):
        head = "  5\n%s\n" % handle
        start = text.index(head)
        zero = text.rindex("  0\n", 0, start)
        end = text.index("  0\n", start)
        part = text[zero:end]
        # The picture of a proxy entity stands among the common entity groups.
        kept = part[:part.index("100\n" + marker)] + PROXY_PICTURE if marker else part
        kept = kept.replace("  0\n" + kept.split("\n")[1] + "\n", "  0\n" + name + "\n", 1)
        text = text[:zero] + kept + body + text[end:]
    with open(path, "w", encoding="utf8", newline="") as f:
        f.write(text)


def main():
    for version, stem in VERSIONS:
        doc = fill(ezdxf.new(version), version)
        doc.saveas("classes_%s.dxf" % stem)
    # Paragraph text in three columns, in the form of 2007 (the further columns as texts of their
    # own).
    doc = ezdxf.new("R2007")
    doc.modelspace().add_mtext_static_columns(["first col", "second col", "third col"], width=5,
                                              gutter_width=1, height=10, dxfattribs={"insert": (0, 0)})
    doc.saveas("columns/columns_r2007.dxf")
    # The same in the form of 2018 (the columns in the first text).
    doc = ezdxf.new("R2018")
    doc.modelspace().add_mtext_static_columns(["first col", "second col", "third col"], width=5,
                                              gutter_width=1, height=10, dxfattribs={"insert": (0, 0)})
    doc.saveas("columns/columns_r2018.dxf")
    doc = ezdxf.new("R2018")
    doc.layers.add("PROXIES")
    line = doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={"layer": "PROXIES"})
    ph = doc.objects.add_placeholder(owner=doc.rootdict.dxf.handle)
    doc.rootdict["NORU_PROXY"] = ph
    doc.saveas("proxies_r2018.dxf")
    with_proxies("proxies_r2018.dxf", line.dxf.handle, ph.dxf.handle)


if __name__ == "__main__":
    main()
