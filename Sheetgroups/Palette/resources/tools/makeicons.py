#!/usr/bin/env python3
"""Draws the sheet set manager's icons (16 x 16) in the light and dark variants, and the one PNG,
into ../icons/{light,dark}; run again after changing a shape. Writes the resource list too."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, '..', 'icons')

# Ink, paper and accent per theme.
THEMES = {'light': ('#3c3c3c', '#ffffff', '#1e6fd9', '#d93025'),
          'dark': ('#e0e0e0', '#3a3a3a', '#5ab0ff', '#ff6b5e')}

SHEET = '<rect x="3.5" y="1.5" width="9" height="13" fill="{paper}" stroke="{ink}"/>'
STACK = ('<rect x="5.5" y="0.5" width="9" height="12" fill="{paper}" stroke="{ink}"/>'
         '<rect x="2.5" y="3.5" width="9" height="12" fill="{paper}" stroke="{ink}"/>')
FOLDER = '<path d="M1.5 4.5h5l1 1.5h7v8h-13z" fill="{paper}" stroke="{ink}"/>'
CROSS = '<path d="M10 10l5 5M15 10l-5 5" stroke="{alert}" stroke-width="1.5"/>'
PLUS = '<path d="M12 9v6M9 12h6" stroke="{accent}" stroke-width="1.5"/>'
LOCK = ('<rect x="8.5" y="9.5" width="6" height="5" fill="{accent}" stroke="{ink}"/>'
        '<path d="M9.5 9.5v-2a2 2 0 0 1 4 0v2" fill="none" stroke="{ink}"/>')
EYE = '<path d="M1 8c3-5 11-5 14 0c-3 5-11 5-14 0z" fill="none" stroke="{ink}"/><circle cx="8" cy="8" r="2" fill="{accent}"/>'
PIN = '<path d="M8 15c-3-4-5-6-5-9a5 5 0 0 1 10 0c0 3-2 5-5 9z" fill="{paper}" stroke="{ink}"/><circle cx="8" cy="6" r="1.5" fill="{accent}"/>'
TAG = '<path d="M1.5 8.5l7-7h6v6l-7 7z" fill="{paper}" stroke="{ink}"/><circle cx="11.5" cy="4.5" r="1" fill="{accent}"/>'
LINES = '<path d="M5.5 5.5h5M5.5 8.5h5M5.5 11.5h3" stroke="{accent}"/>'
VIEWBOX = '<rect x="5.5" y="6.5" width="5" height="4" fill="none" stroke="{accent}"/>'

SHAPES = {
    'sheet_group_manager': STACK + LINES,
    'sheet_group': STACK,
    'sheet_subgroup': FOLDER,
    'sheet_subgroup_missing': FOLDER + CROSS,
    'open_sheet_group': FOLDER + '<path d="M6 13l3-4 3 4" fill="none" stroke="{accent}"/>',
    'new_sheet_group': STACK + PLUS,
    'preview': SHEET + EYE,
    'refresh': '<path d="M13 8a5 5 0 1 1-2-4" fill="none" stroke="{ink}" stroke-width="1.5"/><path d="M9 2h3v3" fill="none" stroke="{accent}" stroke-width="1.5"/>',
    'recent_open': '<circle cx="8" cy="8" r="6.5" fill="{paper}" stroke="{ink}"/><path d="M8 4v4l3 2" fill="none" stroke="{accent}"/>',
    'help': '<circle cx="8" cy="8" r="6.5" fill="{paper}" stroke="{ink}"/><path d="M6 6a2 2 0 1 1 2 2v2M8 12v1" fill="none" stroke="{accent}"/>',
    'sheet': SHEET + LINES,
    'sheet_lock': SHEET + LOCK,
    'sheet_missing': SHEET + CROSS,
    'add': '<path d="M8 2v12M2 8h12" stroke="{accent}" stroke-width="2"/>',
    'delete': '<path d="M3 3l10 10M13 3L3 13" stroke="{alert}" stroke-width="2"/>',
    'sheet_selection-16': STACK + '<path d="M5 9l2 2 4-4" fill="none" stroke="{accent}" stroke-width="1.5"/>',
    'no_print': SHEET + '<circle cx="8" cy="8" r="4" fill="none" stroke="{alert}"/><path d="M5 11l6-6" stroke="{alert}"/>',
    'lock': LOCK.replace('8.5', '4.5').replace('9.5v-2', '5.5v-2').replace('14.5', '10.5'),
    'location': PIN,
    'new_location': PIN + PLUS,
    'open-folder': FOLDER + '<path d="M3 14l2-6h10l-2 6z" fill="{accent}" stroke="{ink}"/>',
    'cad_file': SHEET + '<path d="M5 12l3-6 3 6z" fill="none" stroke="{accent}"/>',
    'view': EYE,
    'miss-location': PIN + CROSS,
    'miss-folder': FOLDER + CROSS,
    'class': TAG,
    'class_new': TAG + PLUS,
    'sheet_view': SHEET + VIEWBOX,
    'sheet_view_missing': SHEET + VIEWBOX + CROSS,
    'rename-20': '<path d="M2.5 13.5l1-3 8-8 2 2-8 8z" fill="{paper}" stroke="{ink}"/><path d="M2 15h12" stroke="{accent}"/>',
}


def svg(shape, theme):
    ink, paper, accent, alert = THEMES[theme]
    body = shape.format(ink=ink, paper=paper, accent=accent, alert=alert)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">%s</svg>\n'
            % body)


def png_cross(path):
    """A 16 x 16 red cross on transparency, written without outside libraries."""
    rows = b''
    for y in range(16):
        rows += b'\0'
        for x in range(16):
            on = 3 <= x <= 12 and (abs(x - y) <= 1 or abs(x + y - 15) <= 1)
            rows += bytes((217, 48, 37, 255) if on else (0, 0, 0, 0))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def main():
    files = []
    for theme in THEMES:
        os.makedirs(os.path.join(ICONS, theme), exist_ok=True)
        for name, shape in sorted(SHAPES.items()):
            with open(os.path.join(ICONS, theme, name + '.svg'), 'w') as f:
                f.write(svg(shape, theme))
            files.append('icons/%s/%s.svg' % (theme, name))
    png_cross(os.path.join(ICONS, 'light', 'delete.png'))
    files.append('icons/light/delete.png')
    with open(os.path.join(HERE, '..', 'sheetgroupmanagerimages.qrc'), 'w') as f:
        f.write('<RCC>\n  <qresource prefix="/sheetgroupmanagerimages">\n')
        for name in files:
            f.write('    <file>%s</file>\n' % name)
        f.write('  </qresource>\n</RCC>\n')


if __name__ == '__main__':
    main()
