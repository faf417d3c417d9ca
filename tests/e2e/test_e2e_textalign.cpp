// A DXF drawing opened in the program gets the alignment of its texts worked out again, the
// attributes of its block references included: a centred text or attribute whose first point the
// writer left at the origin lies at its alignment point once the program saved it.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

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

class TextAlignRunTest : public ProgramRunTest
{};

TEST_F(TextAlignRunTest, TextsAndAttributesOfAnOpenedDxfLieAtTheirAlignmentPoints)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf(kMakeDrawing, {file(QStringLiteral("in.dxf"))}), QStringList{QStringLiteral("made")});
  write(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result = run(
    {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"), QStringLiteral("in.dxf")},
    options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();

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
} // namespace
