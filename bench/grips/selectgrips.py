#!/usr/bin/python3
# selectgrips.py NORU [--lines N]: the time a selection change takes with its grips drawn, in a
# drawing of N lines (200,000 by default), in one run of the program on an X server (xvfb-run -a
# with LIBGL_ALWAYS_SOFTWARE=1), from the program's render trace:
#   pick_ms          a click that picks one line to the first frame that shows its grips (wall
#                    time, the pick, the picture drawn anew and the tracker pass);
#   pick_grips_ms    of that, collecting and drawing the three grips;
#   all_ms           a window round the whole drawing (zoomed out) with GRIPOBJLIMIT 0 to the frame
#                    that shows the grips of every line (wall time);
#   all_grips_ms     of that, collecting and drawing them.
# Each run has its own HOME, user-data and runtime folders. Needs ezdxf and xdotool.
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "glbench"))
from firstframe import environment, make_drawing, xdotool  # noqa: E402


def wait_for(trace, pattern, since, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for stamp, line in list(trace[since:]):
            m = re.search(pattern, line)
            if m:
                return stamp, m
        time.sleep(0.01)
    return None, None


def type_line(text):
    xdotool("type", "--delay", "5", text)
    xdotool("key", "Return")


def main():
    noru = sys.argv[1]
    lines = int(sys.argv[sys.argv.index("--lines") + 1]) if "--lines" in sys.argv else 200000
    grips = r"noru: grips: (\d+) of (\d+) entities collected in ([0-9.]+) ms, drawn in ([0-9.]+) ms"
    with tempfile.TemporaryDirectory() as root:
        drawing = os.path.join(root, "big.dxf")
        make_drawing(drawing, lines)
        env = environment(os.path.join(root, "w"), "xcb")
        program = subprocess.Popen([noru, "-nologo", "-glprofile", "core", drawing], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        trace = []

        def read():
            for line in program.stderr:
                trace.append((time.monotonic(), line))

        threading.Thread(target=read, daemon=True).start()
        wait_for(trace, r"noru: GL composition", 0, 120)
        time.sleep(2.0)
        xdotool("mousemove", "500", "450")
        time.sleep(0.5)
        since = len(trace)
        clicked = time.monotonic()
        xdotool("click", "1")
        stamp, m = wait_for(trace, grips, since, 60)
        pick = "%.1f" % ((stamp - clicked) * 1000) if stamp else "none"
        pick_grips = "%.2f" % (float(m.group(3)) + float(m.group(4))) if m else "none"
        xdotool("mousemove", "5", "5")
        xdotool("key", "Escape")
        time.sleep(1.0)
        type_line("SETVAR")
        type_line("GRIPOBJLIMIT")
        type_line("0")
        time.sleep(0.5)
        # Zoomed out, a window from corner to corner of the drawing area takes every line.
        xdotool("mousemove", "470", "440")
        for _ in range(3):
            xdotool("click", "5")
            time.sleep(0.5)
        time.sleep(2.0)
        xdotool("mousemove", "15", "75")
        xdotool("click", "1")
        time.sleep(0.5)
        xdotool("mousemove", "935", "825")
        time.sleep(0.5)
        since = len(trace)
        xdotool("click", "1")
        typed = time.monotonic()
        stamp, m = wait_for(trace, grips.replace(r"(\d+) of (\d+)", r"(\d+) of (%d)" % lines), since, 120)
        whole = "%.1f" % ((stamp - typed) * 1000) if stamp else "none"
        whole_grips = "%.2f (collected %s, drawn %s)" % (float(m.group(3)) + float(m.group(4)), m.group(3), m.group(4)) if m else "none"
        count = m.group(1) if m else "none"
        program.kill()
        program.wait()
        print("lines=%d pick_ms=%s pick_grips_ms=%s all_ms=%s all_grips=%s all_grips_ms=%s" % (
            lines, pick, pick_grips, whole, count, whole_grips))


if __name__ == "__main__":
    main()
