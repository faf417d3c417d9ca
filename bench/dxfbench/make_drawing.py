#!/usr/bin/python3
"""Writes a seeded R2018 drawing for dxfbench: lines, circles, arcs and closed polylines on ten
layers (200,000 entities by default, about 35 MB). Generated on demand, never checked in.

usage: /usr/bin/python3 make_drawing.py OUT.dxf [--entities N] [--seed S]
"""
import argparse
import random

import ezdxf


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--entities", type=int, default=200000)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    doc = ezdxf.new("R2018")
    layers = ["L%02d" % i for i in range(10)]
    for i, name in enumerate(layers):
        doc.layers.add(name, color=i + 1)
    msp = doc.modelspace()

    def pt():
        return rnd.uniform(-1000, 1000), rnd.uniform(-1000, 1000)

    for i in range(args.entities):
        attribs = {"layer": layers[i % 10]}
        kind = i % 4
        if kind == 0:
            msp.add_line(pt(), pt(), dxfattribs=attribs)
        elif kind == 1:
            msp.add_circle(pt(), rnd.uniform(0.1, 50), dxfattribs=attribs)
        elif kind == 2:
            msp.add_arc(pt(), rnd.uniform(0.1, 50), rnd.uniform(0, 360), rnd.uniform(0, 360), dxfattribs=attribs)
        else:
            x, y = pt()
            pts = [(x + rnd.uniform(-20, 20), y + rnd.uniform(-20, 20), 0, 0, rnd.uniform(-1, 1)) for _ in range(5)]
            msp.add_lwpolyline(pts, format="xyseb", close=True, dxfattribs=attribs)
    doc.saveas(args.out)


if __name__ == "__main__":
    main()
