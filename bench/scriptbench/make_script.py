#!/usr/bin/python3
"""Writes a script of N LINE commands (two points each, then Enter) that ends with _EXIT.

usage: make_script.py N OUT.scr
"""
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    n = int(sys.argv[1])
    with open(sys.argv[2], "w") as out:
        for i in range(n):
            out.write("LINE\n%d,0\n%d,10\n\n" % (i, i))
        out.write("_EXIT\n")


if __name__ == "__main__":
    main()
