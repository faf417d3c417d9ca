// HATCH by a point typed in a batch run inside one copy of a grid of block copies (MINSERT), a
// turned grid and a reference nested in a block: the boundary found is that copy's square, where
// ezdxf places it.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// A 4 x 4 square block; a 3 x 3 grid of it at (10,10), 6 apart; a 3 x 2 grid at (100,0) turned
// 30 degrees; a block holding the square at (2,2) referenced at (200,0). Prints the corners
// ezdxf gives the copy each test hatches: the middle copy, the turned grid's copy of row 1,
// column 2, and the nested square.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
sq = doc.blocks.new('SQ')
sq.add_lwpolyline([(0, 0), (4, 0), (4, 4), (0, 4)], close=True)
outer = doc.blocks.new('OUTER')
outer.add_blockref('SQ', (2, 2))
grid = msp.add_blockref('SQ', (10, 10), dxfattribs={'column_count': 3, 'row_count': 3, 'column_spacing': 6,
                                                    'row_spacing': 6})
turned = msp.add_blockref('SQ', (100, 0), dxfattribs={'column_count': 3, 'row_count': 2, 'column_spacing': 8,
                                                      'row_spacing': 7, 'rotation': 30})
msp.add_blockref('OUTER', (200, 0))
doc.saveas(sys.argv[1])

def corners(ref, row, column):
    for i, copy in enumerate(ref.multi_insert()):
        if i == row * ref.dxf.column_count + column:
            for e in copy.virtual_entities():
                return e.get_points('xy')

def show(points):
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    print('%.6f %.6f ' % (cx, cy) + ' '.join('%.6f %.6f' % (p[0], p[1]) for p in points))

show(corners(grid, 1, 1))
show(corners(turned, 1, 2))
show([(202, 2), (206, 2), (206, 6), (202, 6)])
)";

const char* const kReadBack = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for h in doc.modelspace().query('HATCH'):
    print(' '.join('%.6f %.6f' % (v[0], v[1]) for v in h.paths[0].vertices))
)";

class HatchCopiesRunTest : public ProgramRunTest
{};

TEST_F(HatchCopiesRunTest, APointInsideAnyCopyOfAGridOrANestedReferenceIsHatchedToThatCopy)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf(kMakeDrawing, {file(QStringLiteral("in.dxf"))});
  ASSERT_EQ(made.size(), 3) << made.join('\n').toStdString();
  QByteArray script;
  for (const QString& copy : made) {
    const QStringList v = copy.split(' ');
    script += "_HATCH\nANSI31\nI\n" + v[0].toUtf8() + "," + v[1].toUtf8() + "\n\n";
  }
  script += "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n";
  write(QStringLiteral("run.scr"), script);
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result = run(
    {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), QStringLiteral("in.dxf")},
    options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("no closed boundary"))) << result.out.toStdString();
  const QStringList hatches = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  ASSERT_EQ(hatches.size(), made.size()) << hatches.join('\n').toStdString();
  for (int i = 0; i < made.size(); ++i) {
    // The boundary's corners are the copy's, in some order round it.
    const QStringList want = made[i].split(' ').mid(2), got = hatches[i].split(' ');
    ASSERT_EQ(got.size(), want.size()) << hatches[i].toStdString();
    for (int w = 0; w < want.size(); w += 2) {
      bool found = false;
      for (int g = 0; g < got.size() && !found; g += 2)
        found = std::fabs(got[g].toDouble() - want[w].toDouble()) < 1e-6 &&
                std::fabs(got[g + 1].toDouble() - want[w + 1].toDouble()) < 1e-6;
      EXPECT_TRUE(found) << "corner " << want[w].toStdString() << "," << want[w + 1].toStdString() << " of "
                         << hatches[i].toStdString();
    }
  }
}
} // namespace
