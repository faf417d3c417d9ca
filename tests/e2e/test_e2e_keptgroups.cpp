// A plan's kinds that the drawing keeps group by group (paragraph texts of many pieces,
// dimensions, hatches with their boundary's sources, a leader naming its text, splines,
// ellipses), hundreds of each, opened and saved in a batch run: each entity's own groups come
// back as the file held them, entity by entity as ezdxf reads them, and the references among
// them name the same objects.
#include "support/program/programrun.h"

using noru::test::ProgramRunTest;
using noru::test::RunResult;

namespace
{
// The groups after the AcDbEntity part of every entity of the kinds kept group by group, one
// line each, the file's text as it stands; then the leader's annotation and the hatches' sources
// by the kind they name.
const char* const kGroups = R"(import sys, ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader
d = ezdxf.readfile(sys.argv[1])
a = d.audit()
print('errors', len(a.errors))
tags = list(ascii_tags_loader(open(sys.argv[1], encoding='utf8', errors='replace')))
i = next(k for k in range(len(tags)) if tags[k].value == 'ENTITIES') + 1
kept = ('MTEXT', 'DIMENSION', 'HATCH', 'SPLINE', 'ELLIPSE', 'LEADER')
entity = None
while tags[i].value != 'ENDSEC':
    t = tags[i]
    if t.code == 0:
        if entity and entity[0] in kept:
            print(' '.join(entity))
        entity, own = [t.value], False
    elif t.code == 100 and t.value != 'AcDbEntity':
        own = True
    if own and t.code not in (5, 330) or (own and t.code == 330 and entity[0] == 'HATCH'):
        entity.append('%d=%s' % (t.code, t.value))
    i += 1
if entity and entity[0] in kept:
    print(' '.join(entity))
for e in d.modelspace():
    if e.dxftype() == 'LEADER':
        print('annotation', d.entitydb[e.dxf.annotation_handle].dxftype())
    if e.dxftype() == 'HATCH':
        for p in e.paths:
            for h in p.source_boundary_objects:
                print('source', d.entitydb[h].dxftype())
)";

class KeptGroupsTest : public ProgramRunTest
{};

TEST_F(KeptGroupsTest, APlansKindsComeBackGroupByGroupFromASave)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("plan.dxf"));
  ASSERT_EQ(noru::test::runEzdxf(
              "import sys, ezdxf\n"
              "d = ezdxf.new('R2018', setup=True)\n"
              "m = d.modelspace()\n"
              "for k in range(300):\n"
              "    x = k * 10.0\n"
              "    t = m.add_mtext('Room %d ' % k + 'wall ' * (k % 90), dxfattribs={'char_height': 0.25})\n"
              "    t.set_location((x, 1.0 / 3.0))\n"
              "    dim = m.add_linear_dim(base=(x, 5), p1=(x, 0), p2=(x + 3.25, 0))\n"
              "    dim.render()\n"
              "    p = m.add_lwpolyline([(x, 10), (x + 4, 10), (x + 4, 14)], close=True)\n"
              "    h = m.add_hatch(color=k % 255 + 1)\n"
              "    h.paths.add_polyline_path([(x, 10), (x + 4, 10), (x + 4, 14)], is_closed=True)\n"
              "    h.paths[0].source_boundary_objects = [p.dxf.handle]\n"
              "    h.dxf.associative = 1\n"
              "    m.add_spline([(x, 20), (x + 1, 21.5), (x + 2, 20.25), (x + 3, 22)])\n"
              "    m.add_ellipse((x, 30), major_axis=(2, 0.5), ratio=0.4, start_param=0.1, end_param=6.0)\n"
              "note = m.add_mtext('leader text')\n"
              "leader = m.add_leader([(0, 40), (5, 45)])\n"
              "leader.dxf.annotation_handle = note.dxf.handle\n"
              "d.saveas(sys.argv[1])\n"
              "print('ok')\n",
              {path}),
            QStringList{QStringLiteral("ok")});
  const QStringList before = noru::test::runEzdxf(kGroups, {path});
  ASSERT_GT(before.size(), 1500) << before.mid(0, 5).join(QLatin1Char('\n')).toStdString();
  write(QStringLiteral("save.scr"), "_QSAVE\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("save.scr")), path},
                               {.timeoutMs = 60000});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QStringList after = noru::test::runEzdxf(kGroups, {path});
  ASSERT_EQ(after.size(), before.size()) << after.mid(0, 5).join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(after.front(), QStringLiteral("errors 0"));
  // Entity by entity, the first that differs named.
  for (int k = 0; k < before.size(); ++k)
    ASSERT_EQ(after[k].toStdString(), before[k].toStdString()) << "entity line " << k;
  EXPECT_TRUE(after.contains(QStringLiteral("annotation MTEXT")));
  EXPECT_EQ(after.count(QStringLiteral("source LWPOLYLINE")), 300);
}
} // namespace
