#!/usr/bin/python3
"""Reads every .dxf file of a folder with ezdxf and audits it: one line a file, "NAME ok" or
"NAME refused|errors|fixes ..." with what ezdxf said."""
import os
import sys

import ezdxf

folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.endswith(".dxf"):
        continue
    try:
        doc = ezdxf.readfile(os.path.join(folder, name))
        auditor = doc.audit()
    except Exception as e:  # what the tests report: any refusal
        print(name, "refused", type(e).__name__, str(e)[:200].replace("\n", " "))
        continue
    if auditor.errors or auditor.fixes:
        print(name, "errors", len(auditor.errors), "fixes", len(auditor.fixes),
              "; ".join(e.message for e in (auditor.errors + auditor.fixes)[:3]))
    else:
        print(name, "ok")
