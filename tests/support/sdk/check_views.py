#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and prints its paper-space viewports and page setups,
one fact a line."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
print("fixes", len(auditor.fixes))
for e in auditor.errors:
    print("error", e.code, e.message)
for layout in doc.layouts:
    for e in layout:
        if e.dxftype() == "VIEWPORT":
            print("viewport %d %g %g %g %s" % (e.dxf.id, e.dxf.width, e.dxf.height, e.dxf.view_height,
                                               " ".join(sorted(e.frozen_layers))))
            print("viewport-mode %d %d" % (e.dxf.id, e.dxf.render_mode))
settings = doc.rootdict.get("ACAD_PLOTSETTINGS")
if settings is not None:
    for key, obj in settings.items():
        if isinstance(obj, str):
            obj = doc.entitydb.get(obj)
        if obj is not None and obj.dxftype() == "PLOTSETTINGS":
            print("plotsettings %s|%s|%s|%s|%d" % (obj.dxf.page_setup_name, obj.dxf.plot_configuration_file,
                                                   obj.dxf.paper_size, obj.dxf.current_style_sheet,
                                                   obj.dxf.plot_rotation))
