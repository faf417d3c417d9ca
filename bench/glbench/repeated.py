#!/usr/bin/python3
# repeated.py NORU [REFERENCE_NORU]: the first frame of repeated geometry on screen (xvfb-run -a,
# LIBGL_ALWAYS_SOFTWARE=1), side by side for two builds of the program (this one and a reference,
# e.g. main's): a MINSERT of 30,000 x 30,000 circles and a block nested 20 deep with 10 copies at
# each level (10^20 circles), each opened at its extents, then zoomed (ZOOM W typed into the
# window) into a few copies in its middle. For each: frame_ms, the render pass of that view (the
# geometry built and drawn, from the render trace); peak_mb, the peak resident memory of the run
# (GNU time's maximum resident set size); segments, what the pass's geometry holds. Each run has
# its own HOME, user-data and runtime folders. Needs ezdxf, xdotool and /usr/bin/time.
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from privateenv import private_env  # noqa: E402

GRID = """
b = doc.blocks.new('CELL')
b.add_circle((0, 0), 0.3, dxfattribs={'color': 1})
ref = doc.modelspace().add_blockref('CELL', (-15000, -15000))
ref.grid(size=(30000, 30000), spacing=(1, 1))
"""

NESTED = """
b = doc.blocks.new('L0')
b.add_circle((0, 0), 0.3, dxfattribs={'color': 1})
for level in range(1, 21):
    b = doc.blocks.new('L%d' % level)
    step = 10 ** ((level - 1) // 2)
    for i in range(10):
        b.add_blockref('L%d' % (level - 1), (i * step, 0) if level % 2 else (0, i * step))
doc.modelspace().add_blockref('L20', (-5 * 10 ** 9, -5 * 10 ** 9))
"""

# The case, its drawing and the window zoomed to (none: extents, as opened).
CASES = [
    ("grid at extents", GRID, None),
    ("grid zoomed in", GRID, ("-1.5,-1.5", "4.5,4.5")),
    ("nested at extents", NESTED, None),
    ("nested zoomed in", NESTED, ("34.5,49.5", "40.5,55.5")),
]


def make_drawing(path, body):
    import ezdxf
    doc = ezdxf.new("R2018")
    exec(body, {"doc": doc})
    doc.saveas(path)


def environment(root):
    env = private_env(root, "xcb")
    env["NORU_RENDER_TRACE"] = "1"
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    return env


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def passes(lines):
    return [float(m.group(1)) for m in (re.search(r"render pass \d+: .*? in ([0-9.]+) ms", l) for l in lines) if m]


def frame(noru, drawing, env, zoom, limit=120):
    """The render pass of the view asked for, its geometry and the run's peak memory."""
    run = subprocess.Popen(["/usr/bin/time", "-v", noru, "-nologo", drawing], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    lines = []

    def read():
        for line in run.stderr:
            lines.append(line)

    reader = threading.Thread(target=read)
    reader.start()
    start = time.monotonic()
    while time.monotonic() - start < limit and not any("GL composition" in l for l in lines):
        time.sleep(0.05)
    time.sleep(1.0)
    opened = len(lines)
    if zoom:
        program = (children(run.pid) or [0])[0]
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program)],
                                stdout=subprocess.PIPE, text=True).stdout.split()
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window[0]])
            for text in ("_ZOOM", "_W") + zoom:
                subprocess.run(["xdotool", "type", "--delay", "5", "--", text])
                subprocess.run(["xdotool", "key", "Return"])
                time.sleep(0.3)
        start = time.monotonic()
        while time.monotonic() - start < limit and not passes(lines[opened:]):
            time.sleep(0.05)
        time.sleep(1.0)
    for child in children(run.pid):
        os.kill(child, 15)
    try:
        run.wait(30)
    except subprocess.TimeoutExpired:
        for child in children(run.pid):
            os.kill(child, 9)
        run.wait()
    reader.join()
    shown = lines[opened:] if zoom else lines
    frames = passes(shown)
    made = [int(m.group(1)) for m in (re.search(r"model space geometry made: \d+ entities, (\d+) segments", l)
                                      for l in shown) if m]
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", "".join(lines))
    return {
        "frame_ms": max(frames) if frames else None,
        "segments": made[-1] if made else None,
        "peak_mb": int(peak.group(1)) // 1024 if peak else None,
    }


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: repeated.py NORU [REFERENCE_NORU]")
    builds = [("this", sys.argv[1])] + ([("reference", sys.argv[2])] if len(sys.argv) > 2 else [])
    with tempfile.TemporaryDirectory() as root:
        print("%-20s %-10s %10s %10s %10s" % ("case", "build", "frame_ms", "peak_mb", "segments"))
        for name, body, zoom in CASES:
            drawing = os.path.join(root, re.sub(r"\W+", "_", name) + ".dxf")
            make_drawing(drawing, body)
            for label, noru in builds:
                figures = frame(noru, drawing, environment(os.path.join(root, label)), zoom)
                print("%-20s %-10s %10s %10s %10s" % (name, label, figures["frame_ms"], figures["peak_mb"],
                                                      figures["segments"]))
                sys.stdout.flush()


if __name__ == "__main__":
    main()
