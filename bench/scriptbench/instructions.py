#!/usr/bin/python3
"""Instructions per command, side by side, counted by callgrind: N LINE commands through
`noru -nologo -b` and scriptbench_raw's append of the same lines with one undo step each.

usage: /usr/bin/python3 instructions.py NORU SCRIPTBENCH_RAW [--commands 2000] [--profiles DIR]

Each side runs once with N commands and once with none, under valgrind --tool=callgrind; the
difference divided by N is its count per command, so start-up and shut-down do not count; every run
starts from user folders of its own. The counts do not depend on the machine's load, unlike
compare.py's wall times. With --profiles, the
four callgrind files are kept there for callgrind_annotate.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from compare import user_environment  # noqa: E402


def counted(argv, env, cwd, out_file, echoed=None):
    """Instructions the process ran, read from callgrind's summary."""
    with open(echoed or os.devnull, "wb") as out:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file] + argv,
                              env=env, cwd=cwd, stdout=out, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), done.returncode, done.stderr.decode()[-2000:]))
    found = re.search(rb"Collected : (\d+)", done.stderr)
    if not found:
        sys.exit("no instruction count from callgrind for " + " ".join(argv))
    return int(found.group(1))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("noru")
    ap.add_argument("raw")
    ap.add_argument("--commands", type=int, default=2000)
    ap.add_argument("--profiles")
    args = ap.parse_args()
    args.noru, args.raw = os.path.abspath(args.noru), os.path.abspath(args.raw)
    with tempfile.TemporaryDirectory() as tmp:
        profiles = os.path.abspath(args.profiles) if args.profiles else tmp
        os.makedirs(profiles, exist_ok=True)
        counts = {}
        for n in (0, args.commands):
            # User folders of its own: what one run leaves there (settings, the command history)
            # would change what the next one does.
            env = user_environment(os.path.join(tmp, "user%d" % n))
            script = os.path.join(tmp, "lines%d.scr" % n)
            subprocess.check_call(["/usr/bin/python3", os.path.join(HERE, "make_script.py"), str(n), script])
            counts["noru", n] = counted([args.noru, "-nologo", "-b", script], env, tmp,
                                        os.path.join(profiles, "noru.%d.callgrind" % n),
                                        os.path.join(tmp, "echo.txt"))
            counts["raw", n] = counted([args.raw, str(n)], env, tmp, os.path.join(profiles, "raw.%d.callgrind" % n))
    n = args.commands
    noru = (counts["noru", n] - counts["noru", 0]) / n
    raw = (counts["raw", n] - counts["raw", 0]) / n
    print("commands: %d (callgrind)" % n)
    print("noru -b:    %.0f instructions per command" % noru)
    print("raw append: %.0f instructions per command" % raw)
    print("ratio: %.1f (goal <= 3: %s)" % (noru / raw, "met" if noru <= 3 * raw else "MISSED"))


if __name__ == "__main__":
    main()
