#!/usr/bin/python3
"""Side by side, in one run: N LINE commands through `noru -nologo -b` and the SDK stand-in's raw
append of the same lines with one undo step each (scriptbench_raw).

usage: /usr/bin/python3 compare.py NORU SCRIPTBENCH_RAW [--commands 20000] [--runs 3]

Each side is timed as a whole process, once with N commands and once with none; the difference
divided by N is its cost per command, so start-up and shut-down do not count. The medians of the
runs are printed with the ratio noru / raw append beside its goal (at most 3). noru's echo goes to a file, as a redirected
batch run writes it, and is checked for N commands, so a run that stopped early does not count.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(argv, env, cwd, echoed=None, commands=0):
    """Seconds the process took; with echoed, its standard output goes there and must show the
    commands."""
    with open(echoed or os.devnull, "wb") as out:
        start = time.perf_counter()
        done = subprocess.run(argv, env=env, cwd=cwd, stdout=out, stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), done.returncode, done.stderr.decode()[-2000:]))
    if echoed:
        with open(echoed, "rb") as shown:
            ran = sum(1 for line in shown if line.rstrip() == b"Command: LINE")
        if ran != commands:
            sys.exit("%s echoed %d LINE commands of %d" % (" ".join(argv), ran, commands))
    return seconds


def user_environment(root):
    """The environment of a run without a display whose user folders are below root."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    for key, sub in (("HOME", "home"), ("XDG_RUNTIME_DIR", "runtime"), ("XDG_CONFIG_HOME", "config"),
                     ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                     ("VY_VELKRANE_APPDATA_DIR", "appdata")):
        path = os.path.join(root, sub)
        os.makedirs(path, mode=0o700)
        env[key] = path
    return env


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("noru")
    ap.add_argument("raw")
    ap.add_argument("--commands", type=int, default=20000)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    args.noru, args.raw = os.path.abspath(args.noru), os.path.abspath(args.raw)
    with tempfile.TemporaryDirectory() as tmp:
        env = user_environment(tmp)
        scripts = {}
        for n in (0, args.commands):
            scripts[n] = os.path.join(tmp, "lines%d.scr" % n)
            subprocess.check_call(["/usr/bin/python3", os.path.join(HERE, "make_script.py"), str(n), scripts[n]])
        noru, raw = [], []
        for _ in range(args.runs):
            echoed = os.path.join(tmp, "echo.txt")
            full = timed([args.noru, "-nologo", "-b", scripts[args.commands]], env, tmp, echoed, args.commands)
            empty = timed([args.noru, "-nologo", "-b", scripts[0]], env, tmp, echoed, 0)
            noru.append((full - empty) / args.commands)
            full = timed([args.raw, str(args.commands)], env, tmp)
            empty = timed([args.raw, "0"], env, tmp)
            raw.append((full - empty) / args.commands)
    n, r = statistics.median(noru), statistics.median(raw)
    print("commands: %d, runs: %d" % (args.commands, args.runs))
    print("noru -b:    %.1f us per command (runs: %s)" % (n * 1e6, ", ".join("%.1f" % (x * 1e6) for x in noru)))
    print("raw append: %.1f us per command (runs: %s)" % (r * 1e6, ", ".join("%.1f" % (x * 1e6) for x in raw)))
    ratio = n / r if r > 0 else float("inf")
    print("ratio: %.1f (goal <= 3: %s)" % (ratio, "met" if ratio <= 3 else "MISSED"))


if __name__ == "__main__":
    main()
