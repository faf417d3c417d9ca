#pragma once

// The sheet sets the Pack and Go tests pack, written as the program stores them, with ezdxf's
// drawings.
namespace noru::test::packandgo
{
// job/set/Set.dst: sheet S1 in job/set/A.dxf (references ../refs/X.dxf, ../other/refs/X.dxf and
// ../refs/pic.png), sheet S2 in job/other/B.dxf (stored as ../other/B.dxf; references
// refs/X.dxf). argv[2] chooses the template and label block: "wizard" (a blank label block, a template that is gone), "bad"
// (/etc/passwd, ../secret.txt), "lost" (A.dxf also references the missing ../refs/Y.dxf).
inline const char* const kMakeSet = R"(import sys, os, json, struct, zlib, ezdxf
base, kind = sys.argv[1], sys.argv[2]
for f in ('set', 'refs', 'other/refs'):
    os.makedirs(os.path.join(base, f), exist_ok=True)
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
open(base + '/refs/pic.png', 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0))
    + chunk(b'IDAT', zlib.compress(b'\x00\xff\x00\x00')) + chunk(b'IEND', b''))
x = ezdxf.new('R2018'); x.modelspace().add_circle((0, 0), 5); x.saveas(base + '/refs/X.dxf')
y = ezdxf.new('R2018'); y.modelspace().add_line((0, 0), (5, 5)); y.saveas(base + '/other/refs/X.dxf')
def drawing(path, xrefs, image):
    d = ezdxf.new('R2018')
    for name, p in xrefs:
        d.add_xref_def(p, name)
    if image:
        d.modelspace().add_image(d.add_image_def(filename=image, size_in_pixel=(1, 1)), insert=(0, 0), size_in_units=(10, 10))
    d.saveas(path)
    return d.layouts.get('Layout1').dxf_layout.dxf.handle
xrefs = [('X', '../refs/X.dxf'), ('X2', '../other/refs/X.dxf')]
if kind == 'lost':
    xrefs.append(('Y', '../refs/Y.dxf'))
ha = drawing(base + '/set/A.dxf', xrefs, '../refs/pic.png')
hb = drawing(base + '/other/B.dxf', [('X', 'refs/X.dxf')], None)
def sheet(n, f, h, g):
    return {'category': '', 'desc': '', 'doNotPlot': False, 'handle': 'g%d' % g, 'issuePurpose': '',
            'layout': {'dbHandle': h, 'file': f, 'handle': 'g%d' % (g + 1), 'name': 'Layout1', 'type': 'AcSmAcDbLayoutReference'},
            'name': n, 'number': n, 'revisionDate': '', 'revisionNumber': '', 'title': n, 'type': 'AcSmSheet'}
label = {'dbHandle': '', 'file': '', 'handle': 'g20', 'name': '', 'type': 'AcSmAcDbBlockRecordReference'}
template = {'dbHandle': '', 'file': 'Gone.dxf', 'handle': 'g2', 'name': 'A3', 'type': 'AcSmAcDbLayoutReference'}
if kind == 'bad':
    label['file'] = '../secret.txt'
    label['name'] = 'Label'
    template['file'] = '/etc/passwd'
    open(base + '/secret.txt', 'w').write('secret\n')
s = {'format': 'noru-dst', 'version': 1, 'sheetSet': {'callouts': None, 'components': [sheet('S1', base + '/set/A.dxf', ha, 10),
     sheet('S2', '../other/B.dxf', hb, 12)], 'desc': '', 'excludeFromPublishing': False, 'handle': 'g1', 'labelBlock': label,
     'name': 'Set', 'newSheetLocation': None, 'pageSetups': None, 'projectMilestone': '', 'projectName': '', 'projectNumber': '',
     'projectPhase': '', 'promptForTemplate': False, 'resources': None, 'template': template, 'type': 'AcSmSheetSet'}}
json.dump(s, open(base + '/set/Set.dst', 'w'), indent=1)
print('ok')
)";

} // namespace noru::test::packandgo
