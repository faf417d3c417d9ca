"""Prints each layout's page setup as ezdxf reads it, one line a layout, sorted by name."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
lines = []
for layout in doc.layouts:
    d = layout.dxf_layout.dxf
    lines.append(" | ".join(str(v) for v in (
        d.name, d.get("page_setup_name", ""), d.get("plot_configuration_file", ""), d.get("paper_size", ""),
        d.get("left_margin", 0), d.get("bottom_margin", 0), d.get("right_margin", 0), d.get("top_margin", 0),
        d.get("paper_width", 0), d.get("paper_height", 0), d.get("plot_layout_flags", 0),
        d.get("plot_paper_units", 0), d.get("plot_rotation", 0), d.get("plot_type", 0),
        d.get("current_style_sheet", ""), d.get("taborder", 0))))
for line in sorted(lines):
    print(line)
