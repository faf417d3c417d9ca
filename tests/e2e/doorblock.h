#pragma once
// The user's block Door of the block-editor rows: how a session makes it customizable (typed in a
// batch run or with real keys) and what ezdxf reads back of a drawing that holds it.

namespace noru::test
{
// "block NAME COUNT KINDS", "line BLOCK x1,y1 x2,y2", "graph BLOCK NODES" and the model space's
// "insert NAME x,y".
inline const char kDoorFacts[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
names = {r.dxf.handle: r.dxf.name for r in doc.block_records}
for b in doc.blocks:
    if b.name.lower().startswith(('*model', '*paper')):
        continue
    print('block', b.name, len(b), ' '.join(sorted(set(e.dxftype() for e in b))))
    for e in b:
        if e.dxftype() == 'LINE':
            print('line', b.name, '%.3f,%.3f %.3f,%.3f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
for o in doc.objects:
    if o.dxftype() == 'VY_BLOCK_GRAPH':
        sc = o.xtags.subclasses
        block = names.get(next((t.value for t in sc[1] if t.code == 330), None))
        nodes = sorted(s[0].value for s in sc[2:] if str(s[0].value).startswith('CVyCustBlock'))
        print('graph', block, ' '.join(nodes))
for e in doc.modelspace():
    if e.dxftype() == 'INSERT':
        print('insert', e.dxf.name, '%.3f,%.3f' % (e.dxf.insert.x, e.dxf.insert.y))
)";

// Door's three lines: bottom (0,0)-(10,0), top (0,5)-(10,5), right (10,0)-(10,5).
// The session: the element along the bottom line with two grips, and a stretch activity on its
// end point, a stretch frame round the right ends, the three lines taken by a crossing window.
// One answer a line.
inline const char kDoorAuthoring[] = "_EDITBLOCK\nDoor\n"
                                     "CBELEMENT\nLinear\n0,0\n10,0\n5,-2\n2\n"
                                     "CBACTIVITY\n10,0\nsTretch\n10,0\n8,-1\n12,6\nC\n-1,-1\n11,6\n\n";

// What ezdxf reads of Door's graph once the session is saved into it.
inline const char kDoorGraph[] = "graph Door CVyCustBlockLinearGrip CVyCustBlockLinearGrip "
                                 "CVyCustBlockLinearParameter CVyCustBlockStretchAction";
} // namespace noru::test
