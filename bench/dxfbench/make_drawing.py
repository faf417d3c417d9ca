#!/usr/bin/python3
"""Writes a seeded R2018 drawing for dxfbench: lines, circles, arcs and closed polylines on ten
layers (200,000 entities by default, about 35 MB). Generated on demand, never checked in.

usage: /usr/bin/python3 make_drawing.py OUT.dxf [--entities N] [--seed S] [--no-layer-table] [--mixed]

--no-layer-table leaves the ten layers out of the LAYER table, as drawings of many small writers
do: every entity names a layer the drawing lacks. --mixed draws the kinds of an architectural
plan in about their shares there: lines and polylines most, then text and block references,
some hatches and dimensions (see MIXED).
"""
import argparse
import random

import ezdxf

PLAIN = [("line", 1), ("circle", 1), ("arc", 1), ("lwpolyline", 1)]
# Shares of the entity kinds in a plan: walls and outlines as lines and polylines, labels, doors
# and furniture as blocks, a few fills and dimensions.
MIXED = [("line", 38), ("lwpolyline", 14), ("arc", 8), ("circle", 4), ("text", 10), ("mtext", 3),
         ("insert", 12), ("hatch", 5), ("dimension", 6)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--entities", type=int, default=200000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--no-layer-table", action="store_true")
    ap.add_argument("--mixed", action="store_true")
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    doc = ezdxf.new("R2018")
    layers = ["L%02d" % i for i in range(10)]
    if not args.no_layer_table:
        for i, name in enumerate(layers):
            doc.layers.add(name, color=i + 1)
    msp = doc.modelspace()
    if args.mixed:
        door = doc.blocks.new("DOOR")
        door.add_line((0, 0), (0, 9))
        door.add_arc((0, 0), 9, 0, 90)
        door.add_attdef("TAG", (1, 1), dxfattribs={"height": 0.5})

    def pt():
        return rnd.uniform(-1000, 1000), rnd.uniform(-1000, 1000)

    # The kinds in turn, each as often as its share: the same sequence for a seed.
    table = MIXED if args.mixed else PLAIN
    cycle = [kind for kind, share in table for _ in range(share)]
    for i in range(args.entities):
        attribs = {"layer": layers[i % 10]}
        kind = cycle[i % len(cycle)]
        if kind == "line":
            msp.add_line(pt(), pt(), dxfattribs=attribs)
        elif kind == "circle":
            msp.add_circle(pt(), rnd.uniform(0.1, 50), dxfattribs=attribs)
        elif kind == "arc":
            msp.add_arc(pt(), rnd.uniform(0.1, 50), rnd.uniform(0, 360), rnd.uniform(0, 360), dxfattribs=attribs)
        elif kind == "lwpolyline":
            x, y = pt()
            pts = [(x + rnd.uniform(-20, 20), y + rnd.uniform(-20, 20), 0, 0, rnd.uniform(-1, 1)) for _ in range(5)]
            msp.add_lwpolyline(pts, format="xyseb", close=True, dxfattribs=attribs)
        elif kind == "text":
            msp.add_text("Room %d" % i, dxfattribs=dict(attribs, height=2.5, insert=pt()))
        elif kind == "mtext":
            msp.add_mtext("Note %d\\Pline two" % i, dxfattribs=dict(attribs, char_height=2.5, insert=pt()))
        elif kind == "insert":
            ref = msp.add_blockref("DOOR", pt(), dxfattribs=dict(attribs, rotation=rnd.choice((0, 90, 180, 270))))
            ref.add_attrib("TAG", "D%d" % i, (0, 0), dxfattribs={"height": 0.5})
        elif kind == "hatch":
            x, y = pt()
            hatch = msp.add_hatch(color=rnd.randint(1, 7), dxfattribs=attribs)
            hatch.paths.add_polyline_path([(x, y), (x + 10, y), (x + 10, y + 6), (x, y + 6)], is_closed=True)
        else:
            x, y = pt()
            # Dimensions share one style; their pictures are anonymous blocks, as any writer's.
            dim = msp.add_linear_dim(base=(x, y + 5), p1=(x, y), p2=(x + rnd.uniform(1, 50), y),
                                     dxfattribs=attribs)
            dim.render()
    doc.saveas(args.out)


if __name__ == "__main__":
    main()
