#!/usr/bin/python3
"""Side by side: dxfbench and ezdxf reading (and writing) the same drawing, in one run.

usage: /usr/bin/python3 compare.py DXFBENCH DRAWING.dxf [--version 2018]
Each side runs in its own process; peak memory is the process's maximum resident set.
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dxfbench")
    ap.add_argument("drawing")
    ap.add_argument("--version", default="2018")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        ours_out = os.path.join(tmp, "ours.dxf")
        theirs_out = os.path.join(tmp, "ezdxf.dxf")
        # Read only (peak memory of reading alone), then read and write.
        ours_read = parse(subprocess.check_output([args.dxfbench, args.drawing], text=True))
        ours = parse(subprocess.check_output(
            [args.dxfbench, args.drawing, "--write", ours_out, "--version", args.version], text=True))
        theirs_read = parse(subprocess.check_output(
            ["/usr/bin/python3", "-c", EZDXF_READ_ONLY, args.drawing], text=True))
        theirs = parse(subprocess.check_output(
            ["/usr/bin/python3", "-c", EZDXF_SIDE, args.drawing, theirs_out], text=True))
        check = subprocess.check_output(["/usr/bin/python3", "-c",
                                         "import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); a=d.audit();"
                                         "print(len(d.modelspace()), len(a.errors))", ours_out], text=True).split()
    print("entities: dxfbench %d, ezdxf %d" % (ours["entities"], theirs["entities"]))
    print("read:  dxfbench %.3f s, ezdxf %.3f s -> %.1fx faster" % (
        ours_read["read_s"], theirs_read["read_s"], theirs_read["read_s"] / ours_read["read_s"]))
    print("read peak memory: dxfbench %.1f MiB, ezdxf %.1f MiB -> %.2f of ezdxf's" % (
        ours_read["peak_rss_mib"], theirs_read["peak_rss_mib"],
        ours_read["peak_rss_mib"] / theirs_read["peak_rss_mib"]))
    print("write: dxfbench %.3f s, ezdxf %.3f s -> %.1fx faster" % (
        ours["write_s"], theirs["write_s"], theirs["write_s"] / ours["write_s"]))
    print("file written by dxfbench, read back by ezdxf: %s entities, %s audit errors" % (check[0], check[1]))


if __name__ == "__main__":
    main()
