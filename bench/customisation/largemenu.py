#!/usr/bin/python3
# largemenu.py NORU [REFERENCE_NORU] [--items N]: the peak resident memory (GNU time) of a batch
# start before and after a legacy menu of N entries (100,000 by default) was loaded with CUILOAD,
# side by side for each build, and the seconds of each start. Each build runs in its own HOME,
# user-data and runtime folders: a first start makes the profile, the second is measured without
# the menu, a third loads it, the fourth is measured with it. Needs /usr/bin/time.
import os
import re
import subprocess
import sys
import tempfile
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from privateenv import private_env  # noqa: E402


def make_menu(path, items):
    with open(path, "w") as f:
        f.write("***MENUGROUP=BIG\n***POP1\n**BIG\nID_Big [&Big]\n")
        for i in range(items):
            f.write("ID_I%d [Item %d]^C^C_LINE\n" % (i, i))
        f.write("***POP2\n**END\n[End]\n")


def start(noru, root, script_text, env):
    script = os.path.join(root, "run.scr")
    with open(script, "w") as f:
        f.write(script_text)
    done = subprocess.run(["/usr/bin/time", "-f", "wall %e peak %M", noru, "-nologo", "-b", script],
                          env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                          timeout=600)
    m = re.search(r"wall ([0-9.]+) peak (\d+)", done.stderr)
    if done.returncode != 0 or not m:
        sys.exit("the start failed (%d): %s" % (done.returncode, done.stderr[-2000:]))
    return float(m.group(1)), int(m.group(2)) // 1024


def measure(noru, root, menu):
    env = private_env(root, "offscreen")
    start(noru, root, "(princ)\n", env)
    without = start(noru, root, "(princ)\n", env)
    start(noru, root, "_CUILOAD\n%s\n(princ)\n" % menu, env)
    with_menu = start(noru, root, "(princ)\n", env)
    return without, with_menu


def main():
    args = [a for a in sys.argv[1:]]
    items = 100000
    if "--items" in args:
        at = args.index("--items")
        items = int(args[at + 1])
        del args[at:at + 2]
    if not args:
        sys.exit("usage: largemenu.py NORU [REFERENCE_NORU] [--items N]")
    with tempfile.TemporaryDirectory() as root:
        print("%-10s %12s %12s %10s %10s %10s" % ("build", "without_mb", "with_mb", "added_mb", "without_s", "with_s"))
        for label, noru in [("this", args[0])] + ([("reference", args[1])] if len(args) > 1 else []):
            folder = os.path.join(root, label)
            os.makedirs(folder)
            menu = os.path.join(folder, "big.mnu")
            make_menu(menu, items)
            (wall0, peak0), (wall1, peak1) = measure(os.path.abspath(noru), folder, menu)
            print("%-10s %12d %12d %10d %10.2f %10.2f" % (label, peak0, peak1, peak1 - peak0, wall0, wall1))


if __name__ == "__main__":
    main()
