#!/usr/bin/python3
"""Side by side, in one run: dxfbench and ezdxf reading and writing the same drawing, a plain line
count of the file (the floor of any reader), and the program opening it in a batch run against its
start without a drawing; then each goal as a ratio.

usage: /usr/bin/python3 compare.py DXFBENCH DRAWING.dxf [DRAWING.dxf ...] [--version 2018] [--noru PATH]
                                   [--runs N]
Each drawing is measured in turn, with its goals (make_drawing.py writes the variants: plain, with
layers the LAYER table lacks, with the kinds of a plan).
Each side runs in its own process; peak memory is that process's maximum resident set. Times are
the best of --runs runs (default 3), as the machine may be busy. The read's goals take dxfbench's
whole process (start, read, the database's teardown and exit) against ezdxf's readfile; the
teardown alone (dxfbench's teardown_s, the drawing's objects freed) is set beside the read.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from privateenv import NAMES, private_env  # noqa: E402

EZDXF_SIDE = r"""
import resource, sys, time
import ezdxf
t = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
read_s = time.perf_counter() - t
t = time.perf_counter()
doc.saveas(sys.argv[2])
write_s = time.perf_counter() - t
n = len(doc.modelspace())
print("entities=%d read_s=%.3f write_s=%.3f peak_rss_mib=%.1f" % (
    n, read_s, write_s, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0))
"""

EZDXF_READ_ONLY = r"""
import resource, sys, time
import ezdxf
t = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
read_s = time.perf_counter() - t
print("peak_rss_mib=%.1f read_s=%.3f" % (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, read_s))
"""


def parse(line):
    return {k: float(v) for k, v in (p.split("=") for p in line.split())}


def timed(argv, env=None):
    """Wall seconds and peak resident MiB of one run of argv; raises when it fails."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(argv), proc.returncode, err.strip()[:400]))
    return wall, usage.ru_maxrss / 1024.0


def best(runs, fn):
    results = [fn() for _ in range(runs)]
    return min(results, key=lambda r: r[0] if isinstance(r, tuple) else r["read_s"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dxfbench")
    ap.add_argument("drawings", nargs="+")
    ap.add_argument("--version", default="2018")
    ap.add_argument("--noru", default=None, help="the program (default: noru beside dxfbench)")
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    noru = args.noru or os.path.join(os.path.dirname(os.path.abspath(args.dxfbench)), "noru")
    missed = 0
    for k, drawing in enumerate(args.drawings):
        if k:
            print()
        missed += measure(args, noru, drawing)
    if len(args.drawings) > 1:
        print()
        print("all drawings: %s" % ("every goal met" if not missed else "%d goals MISSED" % missed))


def measure(args, noru, given):
    """Prints one drawing's figures and goals; answers how many goals it missed."""
    drawing = os.path.abspath(given)
    load_before = "%.2f %.2f %.2f" % os.getloadavg()
    with tempfile.TemporaryDirectory() as tmp:
        ours_out = os.path.join(tmp, "ours.dxf")
        theirs_out = os.path.join(tmp, "ezdxf.dxf")
        # Read only (peak memory of reading alone), then read and write.
        ours_read = best(args.runs, lambda: parse(subprocess.check_output([args.dxfbench, drawing], text=True)))
        whole_s = best(args.runs, lambda: timed([args.dxfbench, drawing]))[0]
        ours = min((parse(subprocess.check_output(
            [args.dxfbench, drawing, "--write", ours_out, "--version", args.version], text=True))
            for _ in range(args.runs)), key=lambda r: r["write_s"])
        theirs_read = parse(subprocess.check_output(
            ["/usr/bin/python3", "-c", EZDXF_READ_ONLY, drawing], text=True))
        theirs = parse(subprocess.check_output(
            ["/usr/bin/python3", "-c", EZDXF_SIDE, drawing, theirs_out], text=True))
        check = subprocess.check_output(["/usr/bin/python3", "-c",
                                         "import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); a=d.audit();"
                                         "print(len(d.modelspace()), len(a.errors))", ours_out], text=True).split()
        lines = subprocess.check_output(["wc", "-l", drawing], text=True).split()[0]
        floor_s = best(args.runs, lambda: timed(["wc", "-l", drawing]))[0]

        # The program as a user runs it: a private home and runtime folder, no display, a script
        # that ends the run; with the drawing and without one.
        env = private_env(os.path.join(tmp, "env"), "offscreen",
                          NAMES + ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"))
        env.pop("DISPLAY", None)
        script = os.path.join(tmp, "quit.scr")
        with open(script, "w") as f:
            f.write("_QUIT\n")
        have_noru = os.access(noru, os.X_OK)
        if have_noru:
            timed([noru, "-nologo", "-b", script], env)  # the first run makes the profile
            start_s, start_mib = best(args.runs, lambda: timed([noru, "-nologo", "-b", script], env))
            open_s, open_mib = best(args.runs, lambda: timed([noru, "-nologo", "-b", script, drawing], env))

    read_s, ez_read_s = ours_read["read_s"], theirs_read["read_s"]
    print("machine: %d cores, load average %s (before the runs), %s (after); times are the best of %d runs" % (
        os.cpu_count(), load_before, "%.2f %.2f %.2f" % os.getloadavg(), args.runs))
    print("drawing: %s, %s lines, %.1f MB" % (given, lines, os.path.getsize(drawing) / 1e6))
    print("entities: dxfbench %d, ezdxf %d" % (ours["entities"], theirs["entities"]))
    print("%-28s %12s %12s %12s" % ("", "dxfbench", "ezdxf", "line count"))
    print("%-28s %10.3f s %10.3f s %10.4f s" % ("read", read_s, ez_read_s, floor_s))
    print("%-28s %10.3f s" % ("read, whole process", whole_s))
    print("%-28s %10.3f s %10.3f s" % ("teardown (beside the read)", ours_read["teardown_s"], read_s))
    print("%-28s %10.3f s %10.3f s" % ("write (saveas %s)" % args.version, ours["write_s"], theirs["write_s"]))
    print("%-28s %8.1f MiB %8.1f MiB" % ("read peak memory", ours_read["peak_rss_mib"], theirs_read["peak_rss_mib"]))
    if have_noru:
        print("%-28s %10.3f s %8.1f MiB" % ("noru -b, without a drawing", start_s, start_mib))
        print("%-28s %10.3f s %8.1f MiB" % ("noru -b, opening the drawing", open_s, open_mib))
        # What the program does around the read: the open less the start and the read.
        print("%-28s %10.3f s" % ("noru -b, around the read", open_s - start_s - read_s))
    print("file written by dxfbench, read back by ezdxf: %s entities, %s audit errors" % (check[0], check[1]))
    print("goals:")

    missed = []

    def goal(text, value, ok):
        print("  %-58s %8.2f  %s" % (text, value, "met" if ok else "MISSED"))
        if not ok:
            missed.append(text)

    goal("read: times faster than ezdxf (>= 50)", ez_read_s / read_s, ez_read_s / read_s >= 50)
    goal("read, whole process: times faster than ezdxf (>= 100)", ez_read_s / whole_s, ez_read_s / whole_s >= 100)
    goal("read, whole process: times the line-count floor (<= 5)", whole_s / floor_s, whole_s / floor_s <= 5)
    # The drawing's end against its making: freed in bulk, it costs a small share of the read.
    teardown = ours_read["teardown_s"] / read_s
    goal("teardown: share of the read (<= 0.25)", teardown, teardown <= 0.25)
    mem = ours_read["peak_rss_mib"] / theirs_read["peak_rss_mib"]
    goal("peak memory: share of ezdxf's (<= 0.25)", mem, mem <= 0.25)
    goal("write: times faster than ezdxf's saveas (>= 60)", theirs["write_s"] / ours["write_s"],
         theirs["write_s"] / ours["write_s"] >= 60)
    if have_noru:
        ratio = open_s / (start_s + read_s)
        goal("open: times (start without a drawing + read) (<= 1.3)", ratio, ratio <= 1.3)
    else:
        print("  open: %s not found, not measured" % noru)
    return len(missed)


if __name__ == "__main__":
    main()
