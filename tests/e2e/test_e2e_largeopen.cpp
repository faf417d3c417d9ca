// A large DXF drawing opened in the program: its entities are looked through on several threads
// (for the text fix-up and for the extents), so each check puts what it looks for at the start,
// inside and at the end of the model space, where the pieces of a split walk meet.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// 30,000 short lines inside (0, 0)-(100, 100); three lines that reach farther, each alone on one
// side; centred texts and block references with centred attributes among them, their first
// points left at the origin and their alignment points at (50 + i, 50).
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
block = doc.blocks.new('TAG')
block.add_line((0, 0), (1, 0))
n = 30000
far = {0: ((-500, 10), (10, 10)), n // 3: ((10, 20), (10, 900)), n - 1: ((20, -300), (700, 20))}
marks = [0, 1, n // 8, n // 4 + 1, n // 2, 3 * n // 4 - 1, n - 2, n - 1]
for i in range(n):
    if i in far:
        msp.add_line(*far[i])
    else:
        x = (i * 37) % 100
        msp.add_line((x, i % 100), (x + 0.5, i % 100))
    if i in marks:
        t = msp.add_text('T%d' % i, dxfattribs={'height': 2.0, 'halign': 1, 'insert': (0, 0), 'align_point': (50 + i % 40, 50)})
        ref = msp.add_blockref('TAG', (1, 1))
        a = ref.add_attrib('NAME', 'A%d' % i, (0, 0), dxfattribs={'height': 2.0})
        a.dxf.halign = 1
        a.dxf.align_point = (50 + i % 40, 50)
doc.saveas(sys.argv[1])
print('made %d' % len(marks))
)";

const char* const kReadBack = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
msp = d.modelspace()
lo, hi = d.header['$EXTMIN'], d.header['$EXTMAX']
print('extents %.3f %.3f %.3f %.3f' % (lo[0], lo[1], hi[0], hi[1]))
for t in msp.query('TEXT'):
    print('text %s %.3f %.3f %.3f' % (t.dxf.text, t.dxf.insert.x, t.dxf.insert.y, t.dxf.align_point.x))
for r in msp.query('INSERT'):
    for a in r.attribs:
        print('attrib %s %.3f %.3f %.3f' % (a.dxf.text, a.dxf.insert.x, a.dxf.insert.y, a.dxf.align_point.x))
)";

class LargeOpenRunTest : public ProgramRunTest
{};

TEST_F(LargeOpenRunTest, EveryTextOfALargeDrawingIsAlignedAndItsExtentsReachEveryEntity)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMakeDrawing, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made 8")});
  write(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result = run(
    {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"), QStringLiteral("in.dxf")},
    options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();

  QStringList facts = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  ASSERT_FALSE(facts.isEmpty());
  // The saved extents reach the three far lines, the first, one inside and the last entity.
  EXPECT_EQ(facts.takeFirst(), QStringLiteral("extents -500.000 -300.000 700.000 900.000"));
  ASSERT_EQ(facts.size(), 16) << facts.join('\n').toStdString();
  for (const QString& fact : facts) {
    SCOPED_TRACE(fact.toStdString());
    const QStringList parts = fact.split(' ');
    ASSERT_EQ(parts.size(), 5);
    // Centred: the first point lies left of the alignment point by half the text's width, on its
    // baseline; a text not aligned again would still lie at the origin.
    const double x = parts[2].toDouble();
    const double align = parts[4].toDouble();
    EXPECT_LT(x, align);
    EXPECT_GT(x, align - 20.0);
    EXPECT_NEAR(parts[3].toDouble(), 50.0, 1e-9);
  }
}
} // namespace
