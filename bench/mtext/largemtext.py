#!/usr/bin/python3
# largemtext.py NORU [REFERENCE_NORU] [--mb N]: QSAVE of a drawing holding one MTEXT of N MB
# (default 50; lines of 100 letters), as a batch run (offscreen) that opens the drawing, saves it
# and quits; for each build the run's wall seconds and peak resident memory (GNU time), side by
# side. Its own HOME, user-data and runtime folders per run. Needs ezdxf and /usr/bin/time.
import os
import re
import shutil
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from privateenv import private_env  # noqa: E402


def make_drawing(path, mb):
    import ezdxf
    doc = ezdxf.new("R2018")
    line = "abcdefghij" * 10 + "\\P"
    doc.modelspace().add_mtext(line * (mb * 1000 * 1000 // len(line)), dxfattribs={"char_height": 2.5})
    doc.saveas(path)


def run(noru, drawing, root):
    env = private_env(root, "offscreen")
    script = os.path.join(root, "run.scr")
    with open(script, "w") as f:
        f.write("_QSAVE\n_EXIT\n")
    copy = os.path.join(root, "text.dxf")
    shutil.copy(drawing, copy)
    done = subprocess.run(["/usr/bin/time", "-f", "wall %e peak %M", noru, "-nologo", "-b", script, copy],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=600)
    m = re.search(r"wall ([0-9.]+) peak (\d+)", done.stderr)
    return (float(m.group(1)), int(m.group(2)) // 1024) if m else (None, None)


def main():
    args = sys.argv[1:]
    mb = 50
    if "--mb" in args:
        k = args.index("--mb")
        mb = int(args[k + 1])
        del args[k:k + 2]
    if not args:
        sys.exit("usage: largemtext.py NORU [REFERENCE_NORU] [--mb N]")
    with tempfile.TemporaryDirectory() as root:
        drawing = os.path.join(root, "text.dxf")
        make_drawing(drawing, mb)
        print("%-10s %8s %8s" % ("build", "wall_s", "peak_mb"))
        for label, noru in [("this", args[0])] + ([("reference", args[1])] if len(args) > 1 else []):
            wall, peak = run(noru, drawing, os.path.join(root, label))
            print("%-10s %8s %8s" % (label, wall, peak))


if __name__ == "__main__":
    main()
