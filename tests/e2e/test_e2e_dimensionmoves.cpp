// Linear dimensions made by ezdxf and copied by a batch run of the program: the saved drawing,
// read by ezdxf, holds each copy where COPY put it, with its measurement and a block of its own
// whose lines stand on its points (a copy used to stay on the original, drawing its block).
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// A rotated dimension of (0,0)..(10,0), its line at y 8, and an aligned one of (20,0)..(26,8).
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.dimstyles.new('BIG', dxfattribs={'dimtxt': 1.5, 'dimasz': 1.0, 'dimexo': 0.5, 'dimexe': 1.0,
                                     'dimgap': 0.5, 'dimtad': 1, 'dimdec': 2})
msp = doc.modelspace()
msp.add_linear_dim(base=(5, 8), p1=(0, 0), p2=(10, 0), dimstyle='BIG').render()
aligned = msp.add_aligned_dim(p1=(20, 0), p2=(26, 8), distance=3, dimstyle='BIG')
aligned.render()
# ezdxf files it as a rotated one along its points; the aligned kind is the one measured here.
aligned.dimension.dxf.dimtype = 1 | 32
doc.saveas(sys.argv[1])
print('made')
)";

// Per dimension: its kind, measurement, the two points, the block's name, and whether each
// extension line of the block starts 0.5 off its point towards the dimension line.
const char* const kRead = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in sorted(doc.modelspace().query('DIMENSION'), key=lambda e: (e.dxf.defpoint2.x, e.dxf.defpoint2.y)):
    p1, p2 = e.dxf.defpoint2, e.dxf.defpoint3
    lines = list(doc.blocks.get(e.dxf.geometry).query('LINE'))
    def starts_off(p):
        return any(abs((l.dxf.start - p).magnitude - 0.5) < 1e-6 for l in lines)
    print('%d %.3f %.3f %.3f %.3f %.3f %s %s %s' % (e.dxf.dimtype & 7, e.dxf.get('actual_measurement', -1),
          p1.x, p1.y, p2.x, p2.y, e.dxf.geometry, starts_off(p1), starts_off(p2)))
)";

class DimensionMovesRunTest : public ProgramRunTest
{};

TEST_F(DimensionMovesRunTest, CopiedDimensionsStandWhereTheyGoWithBlocksOfTheirOwn)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kDrawing, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
  // Both copied 0,20 up, then the aligned one alone 0,20 down.
  write(QStringLiteral("run.scr"), "_COPY\n_ALL\n\n0,0\n0,20\n\n"
                                   "_COPY\n_W\n15,-1\n28,12\n\n0,0\n0,-20\n\n"
                                   "_SAVEAS\nDXF\n2018\nout.dxf\n");
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result = run(
    {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), QStringLiteral("in.dxf")},
    options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList lines = runEzdxf(kRead, {file(QStringLiteral("out.dxf"))});
  ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString() << result.out.toStdString();
  // By the first point; an original, not edited, keeps the file's measurement (ezdxf wrote none).
  const char* const expected[] = {
    "0 -1.000 0.000 0.000 10.000 0.000",      // the rotated one
    "0 10.000 0.000 20.000 10.000 20.000",    // its copy
    "1 10.000 20.000 -20.000 26.000 -12.000", // the aligned one's copy down
    "1 -1.000 20.000 0.000 26.000 8.000",     // the aligned one
    "1 10.000 20.000 20.000 26.000 28.000",   // its copy up
  };
  QStringList blocks;
  for (int i = 0; i < 5; ++i) {
    const QStringList v = lines[i].split(' ');
    ASSERT_EQ(v.size(), 9) << lines[i].toStdString();
    EXPECT_EQ(QStringList(v.mid(0, 6)).join(' ').toStdString(), expected[i])
      << lines.join('\n').toStdString();
    EXPECT_EQ(v[7].toStdString() + v[8].toStdString(), "TrueTrue")
      << "the block's extension lines stand on the points: " << lines[i].toStdString();
    blocks << v[6];
  }
  blocks.removeDuplicates();
  EXPECT_EQ(blocks.size(), 5) << "each dimension draws a block of its own: "
                              << lines.join('\n').toStdString();
}

// A dimension a writer filed without its picture (ezdxf without render) is drawn from its points:
// ZOOM E takes in its extension lines, from DIMEXO (0.625, the drawing's own setting, as the style
// it names is not in the drawing) off the points to DIMEXE (1.25) past the line at y 5.
TEST_F(DimensionMovesRunTest, ADimensionFiledWithoutItsPictureIsDrawnFromItsPoints)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_linear_dim(base=(5, 5), p1=(0, 0), p2=(10, 0))
doc.saveas(sys.argv[1])
print('made')
)",
                     {file(QStringLiteral("bare.dxf"))}),
            QStringList{QStringLiteral("made")});
  write(QStringLiteral("run.scr"),
        "_ZOOM\n_E\n(prin1 (strcat \"EXT\" (apply 'strcat (mapcar '(lambda (v) (strcat "
        "\" \" (rtos v 2 6))) (append (getvar \"EXTMIN\") (getvar \"EXTMAX\"))))))\n");
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result = run(
    {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), QStringLiteral("bare.dxf")},
    options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const int at = result.out.indexOf(QStringLiteral("\"EXT "));
  ASSERT_GE(at, 0) << result.out.toStdString();
  const QStringList v =
    result.out.mid(at + 5, result.out.indexOf('"', at + 1) - at - 5).split(' ', Qt::SkipEmptyParts);
  ASSERT_EQ(v.size(), 6) << result.out.toStdString();
  EXPECT_NEAR(v[1].toDouble(), 0.625, 1e-6) << result.out.toStdString();
  EXPECT_GE(v[4].toDouble(), 6.25 - 1e-6) << result.out.toStdString();
  EXPECT_LE(v[0].toDouble(), 1e-6) << result.out.toStdString();
  EXPECT_GE(v[3].toDouble(), 10 - 1e-6) << result.out.toStdString();
  // Nothing but the dimension: the text of "10" is no wider than the dimension.
  EXPECT_GT(v[0].toDouble(), -1.0) << result.out.toStdString();
  EXPECT_LT(v[3].toDouble(), 11.0) << result.out.toStdString();
}
} // namespace
