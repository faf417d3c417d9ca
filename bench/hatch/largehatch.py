#!/usr/bin/python3
# largehatch.py NORU [REFERENCE_NORU]: HATCH by an internal point in a drawing of 200,000 lines (a
# room of 10 at the origin, lines of 10 strewn round it over 1000 by 1000, crossing each other
# some ten times each), as a batch run (offscreen) that opens the drawing, hatches the room, saves
# and quits; for each build the run's wall seconds and peak resident memory (GNU time), side by
# side. Its own HOME, user-data and runtime folders per run. Needs ezdxf and /usr/bin/time.
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from privateenv import private_env  # noqa: E402


def make_drawing(path):
    import ezdxf
    random.seed(7)
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    room = [(-5, -5), (5, -5), (5, 5), (-5, 5)]
    for k in range(4):
        msp.add_line(room[k], room[(k + 1) % 4])
    n = 4
    while n < 200000:
        x, y, a = random.uniform(-500, 500), random.uniform(-500, 500), random.uniform(0, 6.283)
        x2, y2 = x + 10 * math.cos(a), y + 10 * math.sin(a)
        if max(x, x2) > -6 and min(x, x2) < 6 and max(y, y2) > -6 and min(y, y2) < 6:
            continue
        msp.add_line((x, y), (x2, y2))
        n += 1
    doc.saveas(path)


def run(noru, drawing, root):
    env = private_env(root, "offscreen")
    script = os.path.join(root, "run.scr")
    with open(script, "w") as f:
        f.write("_HATCH\nANSI31\nI\n0.5,0.5\n\n_QSAVE\n_EXIT\n")
    copy = os.path.join(root, "rooms.dxf")
    shutil.copy(drawing, copy)
    done = subprocess.run(["/usr/bin/time", "-f", "wall %e peak %M", noru, "-nologo", "-b", script, copy],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=600)
    m = re.search(r"wall ([0-9.]+) peak (\d+)", done.stderr)
    return (float(m.group(1)), int(m.group(2)) // 1024) if m else (None, None)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: largehatch.py NORU [REFERENCE_NORU]")
    with tempfile.TemporaryDirectory() as root:
        drawing = os.path.join(root, "strewn.dxf")
        make_drawing(drawing)
        print("%-10s %8s %8s" % ("build", "wall_s", "peak_mb"))
        for label, noru in [("this", sys.argv[1])] + ([("reference", sys.argv[2])] if len(sys.argv) > 2 else []):
            wall, peak = run(noru, drawing, os.path.join(root, label))
            print("%-10s %8s %8s" % (label, wall, peak))


if __name__ == "__main__":
    main()
