// A DXF drawing opened in the program gets the alignment of its texts worked out again, the
// attributes of its block references included: a centred text or attribute whose first point the
// writer left at the origin lies at its alignment point once the program saved it.
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// A centred text and a block reference with a centred attribute, both with their first point
// left at the origin and their alignment point at (100, 50).
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
block = doc.blocks.new('TAG')
block.add_line((0, 0), (1, 0))
t = msp.add_text('CENTRED', dxfattribs={'height': 2.0, 'halign': 1, 'insert': (0, 0), 'align_point': (100, 50)})
ref = msp.add_blockref('TAG', (0, 0))
a = ref.add_attrib('NAME', 'VALUE', (0, 0), dxfattribs={'height': 2.0})
a.dxf.halign = 1
a.dxf.align_point = (100, 50)
doc.saveas(sys.argv[1])
print('made')
)";

const char* const kReadBack = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
msp = d.modelspace()
for t in msp.query('TEXT'):
    print('text %.3f %.3f' % (t.dxf.insert.x, t.dxf.insert.y))
for r in msp.query('INSERT'):
    for a in r.attribs:
        print('attrib %.3f %.3f' % (a.dxf.insert.x, a.dxf.insert.y))
)";

// A drawing of many lines (a file above 4 MiB, which the program reads in pieces on several
// threads) with texts and referenced attributes of every alignment among them, at the ends and at
// the edges of the pieces a large block is looked through in, and a centred text in a named block. A text whose alignment moves its first point has it at the origin and
// its alignment point at (100 + i, 50); the others have their first point at (i, 7).
const char* const kMakeLargeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
block = doc.blocks.new('TAG')
block.add_text('INBLOCK', dxfattribs={'height': 2.0, 'halign': 1, 'insert': (0, 0), 'align_point': (100, 50)})
# (halign, valign, moves)
kinds = [(0, 0, 0), (1, 0, 1), (2, 0, 1), (3, 0, 0), (4, 0, 1), (5, 0, 0), (0, 2, 1), (0, 3, 1), (0, 1, 1), (1, 3, 1)]
n = 45000
special = set(range(40)) | set(range(n - 40, n)) | {i for i in range(n) if i % 5625 in (0, 1, 2, 5624, 5623)}
k = 0
for i in range(n):
    if i not in special:
        msp.add_line((i, 0), (i, 1))
        continue
    h, v, moves = kinds[k % len(kinds)]
    k += 1
    first = (0, 0) if moves else (i, 7)
    attribs = {'height': 2.0, 'halign': h, 'valign': v, 'insert': first, 'align_point': (100 + i, 50)}
    if i % 2:
        msp.add_text('T%d' % i, dxfattribs=attribs)
    else:
        ref = msp.add_blockref('TAG', (i, 0))
        a = ref.add_attrib('NAME', 'A%d' % i, first, dxfattribs={'height': 2.0})
        a.dxf.halign = h
        a.dxf.valign = v
        a.dxf.align_point = (100 + i, 50)
    print('%s%d %d' % ('T' if i % 2 else 'A', i, moves))
print('lines %d' % len(msp.query('LINE')))
doc.saveas(sys.argv[1])
)";

const char* const kReadBackAll = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for t in d.blocks.get('TAG').query('TEXT'):
    print('%s %.6f %.6f' % (t.dxf.text, t.dxf.insert.x, t.dxf.insert.y))
msp = d.modelspace()
for t in msp.query('TEXT'):
    print('%s %.6f %.6f' % (t.dxf.text, t.dxf.insert.x, t.dxf.insert.y))
for r in msp.query('INSERT'):
    for a in r.attribs:
        print('%s %.6f %.6f' % (a.dxf.text, a.dxf.insert.x, a.dxf.insert.y))
print('lines %d' % len(msp.query('LINE')))
)";

class TextAlignRunTest : public ProgramRunTest
{
protected:
  // Opens in.dxf in a batch run that saves it as out.dxf and ends; the run's end is checked.
  RunResult openAndSave(int timeoutMs)
  {
    write(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
    RunOptions options;
    options.timeoutMs = timeoutMs;
    const RunResult result = run(
      {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"), QStringLiteral("in.dxf")},
      options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
    return result;
  }
};

TEST_F(TextAlignRunTest, TextsAndAttributesOfAnOpenedDxfLieAtTheirAlignmentPoints)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMakeDrawing, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
  openAndSave(20000);
  ASSERT_FALSE(HasFailure());

  const QStringList facts = runEzdxf(kReadBack, {file(QStringLiteral("out.dxf"))});
  ASSERT_EQ(facts.size(), 2) << facts.join('\n').toStdString();
  for (const QString& fact : facts) {
    SCOPED_TRACE(fact.toStdString());
    const QStringList parts = fact.split(' ');
    ASSERT_EQ(parts.size(), 3);
    // Centred: the first point lies left of the alignment point by half the text's width, on its
    // baseline.
    const double x = parts[1].toDouble();
    const double y = parts[2].toDouble();
    EXPECT_LT(x, 100.0);
    EXPECT_GT(x, 80.0);
    EXPECT_NEAR(y, 50.0, 1e-9);
  }
}

// In a large drawing the texts and attributes to place are picked out on several threads: each one
// whose alignment moves its first point is placed, wherever it lies, and every other stays as read.
TEST_F(TextAlignRunTest, ALargeDrawingPlacesEachTextItsAlignmentMovesAndLeavesTheOthers)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QStringList made = runEzdxf(kMakeLargeDrawing, {file(QStringLiteral("in.dxf"))});
  ASSERT_GT(made.size(), 100);
  const QString lines = made.takeLast();
  ASSERT_TRUE(lines.startsWith(QLatin1String("lines "))) << lines.toStdString();
  ASSERT_GT(QFileInfo(file(QStringLiteral("in.dxf"))).size(), 4 << 20);
  const RunResult result = openAndSave(60000);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(result.err.trimmed().isEmpty()) << result.err.toStdString();

  QMap<QString, QStringList> placed;
  for (const QString& fact : runEzdxf(kReadBackAll, {file(QStringLiteral("out.dxf"))}))
    placed.insert(fact.section(' ', 0, 0), fact.split(' ').mid(1));
  // Every line came through the read.
  EXPECT_EQ(placed.value(QStringLiteral("lines")).value(0), lines.section(' ', 1, 1));
  placed.remove(QStringLiteral("lines"));
  ASSERT_EQ(placed.size(), made.size() + 1);
  // The named block's own centred text is placed too.
  ASSERT_TRUE(placed.contains(QStringLiteral("INBLOCK")));
  EXPECT_GT(placed.value(QStringLiteral("INBLOCK")).value(0).toDouble(), 80.0);
  int moved = 0;
  for (const QString& line : made) {
    const QString name = line.section(' ', 0, 0);
    SCOPED_TRACE(name.toStdString());
    const int i = name.mid(1).toInt();
    ASSERT_TRUE(placed.contains(name));
    const double x = placed.value(name).value(0).toDouble();
    const double y = placed.value(name).value(1).toDouble();
    if (line.endsWith(QLatin1String(" 1"))) {
      // Placed off the origin, within a text's width and height of its alignment point.
      ++moved;
      EXPECT_LE(std::abs(x - (100 + i)), 20.0);
      EXPECT_LE(std::abs(y - 50.0), 2.0);
      EXPECT_GT(std::abs(x) + std::abs(y), 1.0);
    } else {
      EXPECT_EQ(x, double(i));
      EXPECT_EQ(y, 7.0);
    }
  }
  EXPECT_GT(moved, 50);
}
} // namespace
