#pragma once

namespace noru::test
{
// A 64 x 64 checker of red and blue squares of 16 pixels (written without an image library),
// placed 200 by 200 units at (0, 0); a green line right of it shows where the drawing lies.
inline const char* const kMakeCheckerImageDrawing = R"(
import sys, os, struct, zlib, ezdxf
folder = os.path.dirname(os.path.abspath(sys.argv[1]))
rows = b''
for y in range(64):
    rows += b'\x00' + b''.join((b'\xff\x00\x00' if ((x // 16) + (y // 16)) % 2 == 0 else b'\x00\x00\xff') for x in range(64))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 64, 64, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
open(os.path.join(folder, 'checker.png'), 'wb').write(png)
doc = ezdxf.new('R2018')
msp = doc.modelspace()
image_def = doc.add_image_def(filename='checker.png', size_in_pixel=(64, 64))
msp.add_image(insert=(0, 0), size_in_units=(200, 200), image_def=image_def, rotation=0)
msp.add_line((220, 0), (220, 200), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";
} // namespace noru::test
