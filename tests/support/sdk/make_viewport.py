#!/usr/bin/python3
"""Writes a drawing (argv[1]) whose sheet holds a viewport with the groups another program gives
it (UCS, visual style, grid, clipping values) and a frozen layer."""
import sys

import ezdxf

doc = ezdxf.new("R2018")
doc.layers.add("Walls")
sheet = doc.layouts.get("Layout1")
vp = sheet.add_viewport(center=(5, 4), size=(8, 6), view_center_point=(20, 10), view_height=300)
vp.dxf.id = 2
vp.frozen_layers = ["Walls"]
vp.dxf.ucs_origin = (1, 2, 3)
vp.dxf.elevation = 4.5
vp.dxf.snap_angle = 15
vp.dxf.front_clip_plane_z_value = 7.0
vp.dxf.grid_frequency = 5
vp.dxf.render_mode = 2
doc.saveas(sys.argv[1])
