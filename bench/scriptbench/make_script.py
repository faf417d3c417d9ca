#!/usr/bin/python3
"""Writes a script of N LINE commands (two points each, then Enter).

usage: make_script.py N OUT.scr

The script has no _EXIT: a batch run ends when its script ends, so the runs with N commands and
with none differ only by the commands (an _EXIT after changes would also ask to save).
"""
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    n = int(sys.argv[1])
    with open(sys.argv[2], "w") as out:
        for i in range(n):
            out.write("LINE\n%d,0\n%d,10\n\n" % (i, i))


if __name__ == "__main__":
    main()
