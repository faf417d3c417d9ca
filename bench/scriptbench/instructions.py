#!/usr/bin/python3
"""Instructions per command, side by side, counted by callgrind: N LINE commands through
`noru -nologo -b` and scriptbench_raw's append of the same lines with one undo step each.

usage: /usr/bin/python3 instructions.py NORU SCRIPTBENCH_RAW [--commands 2000] [--profiles DIR] [--caches]

Each side runs once with N commands and once with none, under valgrind --tool=callgrind; the
difference divided by N is its count per command, so start-up and shut-down do not count; every run
starts from user folders of its own, after one uncounted run of noru that takes the first start's
one-time costs. The counts do not depend on the machine's load, unlike
compare.py's wall times. With --profiles, the
four callgrind files are kept there for callgrind_annotate. With --caches, the runs are
cachegrind's, which also counts the misses of its model of the first-level caches: where the wall
times part from the instruction counts, the instruction cache's misses are most of the reason.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from compare import user_environment as plain_environment  # noqa: E402


def user_environment(root):
    """compare.py's environment, with Qt's hashes seeded alike in every run: its random seed moves
    the count of the same binary by a few hundred instructions a command."""
    env = plain_environment(root)
    env["QT_HASH_SEED"] = "0"
    return env


CACHE_EVENTS = (("instructions", rb"I\s+refs:\s+([\d,]+)"), ("I1 misses", rb"I1\s+misses:\s+([\d,]+)"),
                ("D1 misses", rb"D1\s+misses:\s+([\d,]+)"))


def counted(argv, env, cwd, out_file, echoed=None, caches=False):
    """Instructions the process ran, read from callgrind's summary; with caches, cachegrind's
    instructions and first-level misses by name."""
    tool = ["--tool=cachegrind", "--cache-sim=yes", "--cachegrind-out-file=" + out_file] if caches else [
        "--tool=callgrind", "--callgrind-out-file=" + out_file]
    with open(echoed or os.devnull, "wb") as out:
        done = subprocess.run(["valgrind"] + tool + argv, env=env, cwd=cwd, stdout=out, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), done.returncode, done.stderr.decode()[-2000:]))
    if caches:
        events = {}
        for name, pattern in CACHE_EVENTS:
            found = re.search(pattern, done.stderr)
            if not found:
                sys.exit("no %s from cachegrind for %s" % (name, " ".join(argv)))
            events[name] = int(found.group(1).replace(b",", b""))
        return events
    found = re.search(rb"Collected : (\d+)", done.stderr)
    if not found:
        sys.exit("no instruction count from callgrind for " + " ".join(argv))
    return {"instructions": int(found.group(1))}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("noru")
    ap.add_argument("raw")
    ap.add_argument("--commands", type=int, default=2000)
    ap.add_argument("--profiles")
    ap.add_argument("--caches", action="store_true")
    args = ap.parse_args()
    args.noru, args.raw = os.path.abspath(args.noru), os.path.abspath(args.raw)
    with tempfile.TemporaryDirectory() as tmp:
        profiles = os.path.abspath(args.profiles) if args.profiles else tmp
        os.makedirs(profiles, exist_ok=True)
        # One run first that is not counted: a fresh machine builds its font cache and the like on
        # the first start (~40M instructions), which would land on the run with no commands alone.
        warm_up = os.path.join(tmp, "warm-up.scr")
        subprocess.check_call(["/usr/bin/python3", os.path.join(HERE, "make_script.py"), "0", warm_up])
        with open(os.devnull, "wb") as out:
            subprocess.check_call([args.noru, "-nologo", "-b", warm_up],
                                  env=user_environment(os.path.join(tmp, "warm-up")), cwd=tmp, stdout=out)
        counts = {}
        for n in (0, args.commands):
            # User folders of its own: what one run leaves there (settings, the command history)
            # would change what the next one does.
            env = user_environment(os.path.join(tmp, "user%d" % n))
            script = os.path.join(tmp, "lines%d.scr" % n)
            subprocess.check_call(["/usr/bin/python3", os.path.join(HERE, "make_script.py"), str(n), script])
            kind = "cachegrind" if args.caches else "callgrind"
            counts["noru", n] = counted([args.noru, "-nologo", "-b", script], env, tmp,
                                        os.path.join(profiles, "noru.%d.%s" % (n, kind)),
                                        os.path.join(tmp, "echo.txt"), args.caches)
            counts["raw", n] = counted([args.raw, str(n)], env, tmp, os.path.join(profiles, "raw.%d.%s" % (n, kind)),
                                       caches=args.caches)
    n = args.commands

    def per_command(side, name):
        return (counts[side, n][name] - counts[side, 0][name]) / n

    noru = per_command("noru", "instructions")
    raw = per_command("raw", "instructions")
    print("commands: %d (%s)" % (n, "cachegrind" if args.caches else "callgrind"))
    print("noru -b:    %.0f instructions per command" % noru)
    print("raw append: %.0f instructions per command" % raw)
    if args.caches:
        for name in ("I1 misses", "D1 misses"):
            print("%-12s noru -b %.0f, raw append %.0f per command" % (name + ":", per_command("noru", name),
                                                                       per_command("raw", name)))
    print("ratio: %.1f (goal <= 3: %s)" % (noru / raw, "met" if noru <= 3 * raw else "MISSED"))


if __name__ == "__main__":
    main()
