#!/usr/bin/python3
# firstframe.py NORU [--lines N] [--runs N]: the program's own figures for a large drawing, in one
# run on an X server (xvfb-run -a with LIBGL_ALWAYS_SOFTWARE=1); with --runs the batch open and the
# first frame are each the best of that many starts (the pan and the pick are those of the first):
#   batch_open_s   start to end of a batch run that opens the drawing and quits (offscreen);
#   first_frame_s  start of the program with the drawing to its first OpenGL composition on screen;
#   pan_frame_ms   the slowest pan frame of a middle-button drag (picture shifted, strips drawn);
#   pick_ms        a click that picks a line: its highlight taken out of the stored geometry and
#                  the picture drawn anew where it lies (model_made_on_pick counts model spaces
#                  made again).
#   mapped_s       start of the program without a drawing to its main window mapped on screen
#                  (the best of three starts).
# Each side has its own HOME, user-data and runtime folders, whose profile a first batch run made
# (a first start makes the profile, later ones read it). The goals are printed beside the figures:
# first_frame_s at most 1.2 times batch_open_s, mapped_s under 0.3 s. Needs ezdxf and xdotool.
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from privateenv import private_env  # noqa: E402


def environment(root, platform):
    env = private_env(root, platform)
    env["NORU_RENDER_TRACE"] = "1"
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    return env


def batch_s(argv, env, limit=120):
    """Wall seconds of one batch run. Waited for without a timeout: subprocess's timed wait polls
    in steps of up to 50 ms, which would be counted into the figure; a timer ends a stuck run."""
    start = time.monotonic()
    program = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watchdog = threading.Timer(limit, program.kill)
    watchdog.start()
    try:
        program.wait()
    finally:
        watchdog.cancel()
    return time.monotonic() - start


def make_drawing(path, lines):
    import ezdxf
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    for i in range(lines):
        x = (i % 500) * 2.0
        y = (i // 500) * 2.0
        msp.add_line((x, y), (x + 1.5, y + 1.0), dxfattribs={"color": 1 + i % 7})
    doc.saveas(path)


def mapped_window_s(noru, env):
    """Seconds from the start of the program without a drawing to a visible window of its own."""
    start = time.monotonic()
    program = subprocess.Popen([noru, "-nologo", "-glprofile", "core"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    seen = None
    try:
        while seen is None and time.monotonic() - start < 60 and program.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            if found.stdout.strip():
                seen = time.monotonic() - start
            else:
                time.sleep(0.005)
    finally:
        program.kill()
        program.wait()
    return seen


def first_frame_s(noru, env, drawing):
    """Seconds from the start of the program with the drawing to its first OpenGL composition."""
    start = time.monotonic()
    program = subprocess.Popen([noru, "-nologo", "-glprofile", "core", drawing], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    first = None
    try:
        for line in program.stderr:
            if line.startswith("noru: GL composition"):
                first = time.monotonic() - start
                break
    finally:
        program.kill()
        program.wait()
    return first


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    noru = sys.argv[1]
    lines = int(sys.argv[sys.argv.index("--lines") + 1]) if "--lines" in sys.argv else 200000
    runs = max(1, int(sys.argv[sys.argv.index("--runs") + 1])) if "--runs" in sys.argv else 1
    with tempfile.TemporaryDirectory() as root:
        drawing = os.path.join(root, "big.dxf")
        make_drawing(drawing, lines)
        script = os.path.join(root, "quit.scr")
        with open(script, "w") as f:
            f.write("_QUIT\n")

        batch_env = environment(os.path.join(root, "b"), "offscreen")
        env = environment(os.path.join(root, "w"), "xcb")
        # The first start of each side makes its profile.
        for first_env in (batch_env, dict(env, QT_QPA_PLATFORM="offscreen")):
            subprocess.run([noru, "-nologo", "-b", script], env=first_env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120)
        batches = []
        for _ in range(runs):
            batches.append(batch_s([noru, "-nologo", "-b", script, drawing], batch_env))
        batch = min(batches)
        # The best of three: the machine may be busy.
        mapped = min((m for m in (mapped_window_s(noru, env) for _ in range(3)) if m is not None), default=None)
        # The later starts only wait for their first frame.
        firsts = [f for f in (first_frame_s(noru, env, drawing) for _ in range(runs - 1)) if f is not None]

        start = time.monotonic()
        program = subprocess.Popen([noru, "-nologo", "-glprofile", "core", drawing], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        trace = []
        first = None
        while first is None:
            line = program.stderr.readline()
            if not line:
                break
            trace.append(line)
            if line.startswith("noru: GL composition"):
                first = time.monotonic() - start
        # The rest of the trace is read while the window is driven.

        def read():
            for line in program.stderr:
                trace.append(line)

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        time.sleep(2.0)
        xdotool("mousemove", "400", "400")
        time.sleep(0.5)
        xdotool("mousedown", "2")
        for step in range(1, 11):
            xdotool("mousemove", str(400 + 8 * step), str(400 + 4 * step))
            time.sleep(0.15)
        xdotool("mouseup", "2")
        time.sleep(1.0)
        made_before = sum(1 for l in trace if "model space geometry made" in l)
        xdotool("mousemove", "500", "450")
        xdotool("click", "1")
        time.sleep(3.0)
        program.kill()
        program.wait()
        reader.join(timeout=2)
        if first is not None:
            firsts.append(first)
        first = min(firsts) if firsts else None
        pans = [float(m.group(1)) for l in trace for m in [re.search(r"picture shifted .* in ([0-9.]+) ms", l)] if m]
        made = [float(m.group(1)) for l in trace for m in [re.search(r"geometry made: .* in ([0-9.]+) ms", l)] if m]
        remade = len(made) - made_before
        # A pick draws the picture anew where the selection changed (highlight taken out included).
        pick = [float(m.group(1)) for l in trace
                for m in [re.search(r"drawn where the selection changed: .* in ([0-9.]+) ms", l)] if m]
        for i, l in enumerate([] if pick else trace):
            m = re.search(r"highlight changed: .* in ([0-9.]+) ms", l)
            if not m:
                continue
            passes = [float(p.group(1)) for p in (re.search(r"render pass .* in ([0-9.]+) ms", n) for n in trace[i:])
                      if p]
            pick.append(float(m.group(1)) + (passes[0] if passes else 0.0))
        if runs > 1:
            print("runs=%d (best of each)" % runs)
        print("lines=%d batch_open_s=%.3f first_frame_s=%s ratio=%s pan_frames=%d pan_frame_ms=%s pick_ms=%s model_made_on_pick=%d" % (
            lines, batch, "%.3f" % first if first else "none", "%.2f" % (first / batch) if first else "none",
            len(pans), "%.1f" % max(pans) if pans else "none", "%.1f" % max(pick) if pick else "none", remade))
        print("mapped_s=%s" % ("%.3f" % mapped if mapped is not None else "none"))
        print("goals:")
        ratio = first / batch if first else None
        print("  first frame: times the batch open (<= 1.2)      %s  %s  (%s s against %.3f s)" % (
            "%.2f" % ratio if ratio else "none", "met" if ratio and ratio <= 1.2 else "MISSED",
            "%.3f" % first if first else "none", batch))
        print("  start to the mapped window, no drawing (< 0.3 s) %s  %s" % (
            "%.3f" % mapped if mapped is not None else "none", "met" if mapped is not None and mapped < 0.3 else "MISSED"))


if __name__ == "__main__":
    main()
