// ARRAY in batch runs of the program: a rectangular, a polar and a path array of circles drawn by
// CIRCLE, saved and read back by ezdxf item by item; a second run opens and saves the drawing and
// the same arrays come back, once each; an object of a class the program does not know goes
// through a run unchanged; EXPLODE and U take an array apart and back.
#include <algorithm>
#include <tuple>
#include <vector>

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class AssocArrayRunTest : public ProgramRunTest
{
protected:
  RunResult runScript(const QString& name, const QByteArray& script, const QStringList& extra = {})
  {
    write(name, script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), name} + extra, options);
  }
};

// Each array: its block's circle centres (sorted) and the number of array bodies in the drawing.
const char kArrays[] = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
a = d.audit()
print('errors %d' % len(a.errors))
for e in d.modelspace():
    if e.dxftype() != 'INSERT':
        print(e.dxftype())
        continue
    pts = sorted((round(c.dxf.center.x, 6) + 0.0, round(c.dxf.center.y, 6) + 0.0, round(c.dxf.center.z, 6) + 0.0)
                 for c in d.blocks[e.dxf.name] if c.dxftype() == 'CIRCLE')
    print('array %d %s' % (len(pts), ' '.join('%g,%g,%g' % p for p in pts)))
print('bodies %d' % len([o for o in d.objects if o.dxftype() == 'NORUASSOCARRAYACTIONBODY']))
)";

QStringList expectedArrays()
{
  QStringList rect;
  std::vector<std::tuple<double, double, double>> pts;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      for (int l = 0; l < 3; ++l)
        pts.emplace_back(10 * c, 10 * r, 5 * l);
  std::sort(pts.begin(), pts.end());
  for (const auto& p : pts)
    rect << QStringLiteral("%1,%2,%3").arg(std::get<0>(p)).arg(std::get<1>(p)).arg(std::get<2>(p));
  // 100,0 with radius 10 every 60 degrees, %g keeps six digits.
  const QString polar = QStringLiteral("90,0,0 95,-8.66025,0 95,8.66025,0 105,-8.66025,0 105,8.66025,0 110,0,0");
  return {QStringLiteral("errors 0"), QStringLiteral("LINE"),
          QStringLiteral("array 27 ") + rect.join(QLatin1Char(' ')),
          QStringLiteral("array 6 ") + polar,
          QStringLiteral("array 5 0,50,0 25,50,0 50,50,0 75,50,0 100,50,0"), QStringLiteral("bodies 3")};
}

const QByteArray kMakeArrays = "_LINE\n0,50\n100,50\n\n"
                               "_CIRCLE\n0,0\n1\n"
                               "_ARRAY\nL\n\nR\n0,0\n3\n3\n3\n10\n10\n5\n"
                               "_CIRCLE\n110,0\n1\n"
                               "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n"
                               "_CIRCLE\n0,50\n1\n"
                               "_ARRAY\nL\n\nPA\n0,50\n50,50\n\nD\n5\nY\n"
                               "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n";

TEST_F(AssocArrayRunTest, ArraysOfEveryKindAreSavedAndComeBackOnceFromASecondRun)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult made = runScript(QStringLiteral("make.scr"), kMakeArrays);
  ASSERT_FALSE(made.timedOut) << made.out.toStdString();
  ASSERT_EQ(made.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("arrays.dxf")))) << (made.out + made.err).toStdString();
  EXPECT_EQ(runEzdxf(kArrays, {file(QStringLiteral("arrays.dxf"))}), expectedArrays()) << made.out.toStdString();

  const RunResult again = runScript(QStringLiteral("again.scr"), "_SAVEAS\nDXF\n2018\nagain.dxf\n_EXIT\n",
                                    {file(QStringLiteral("arrays.dxf"))});
  ASSERT_FALSE(again.timedOut) << again.out.toStdString();
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
  EXPECT_EQ(runEzdxf(kArrays, {file(QStringLiteral("again.dxf"))}), expectedArrays()) << again.out.toStdString();
}

// EXPLODE leaves an array's items as circles of model space, and the array's records go with it.
TEST_F(AssocArrayRunTest, ExplodeLeavesTheItemsAsPlainCircles)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript(QStringLiteral("explode.scr"), "_CIRCLE\n110,0\n1\n"
                                                                     "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n"
                                                                     "_EXPLODE\nL\n\n"
                                                                     "_SAVEAS\nDXF\n2018\nexploded.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QStringList facts = runEzdxf(R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
print('errors %d' % len(d.audit().errors))
print(' '.join(sorted(e.dxftype() for e in d.modelspace())))
print(' '.join('%g,%g' % (round(c.dxf.center.x, 6) + 0.0, round(c.dxf.center.y, 6) + 0.0)
               for c in sorted(d.modelspace().query('CIRCLE'), key=lambda c: (round(c.dxf.center.x, 6), round(c.dxf.center.y, 6)))))
print('bodies %d' % len([o for o in d.objects if o.dxftype() == 'NORUASSOCARRAYACTIONBODY']))
)",
                                     {file(QStringLiteral("exploded.dxf"))});
  EXPECT_EQ(facts, (QStringList{QStringLiteral("errors 0"), QStringLiteral("CIRCLE CIRCLE CIRCLE CIRCLE CIRCLE CIRCLE"),
                                QStringLiteral("90,0 95,-8.66025 95,8.66025 105,-8.66025 105,8.66025 110,0"),
                                QStringLiteral("bodies 0")}))
      << result.out.toStdString();
}

// U after ARRAY: the source is back where it was, and no array or record of one is left.
TEST_F(AssocArrayRunTest, UndoOfAnArrayBringsBackItsSource)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript(QStringLiteral("undo.scr"), "_CIRCLE\n110,0\n1\n"
                                                                  "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n_U\n"
                                                                  "_SAVEAS\nDXF\n2018\nundone.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_EQ(runEzdxf(R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
print('errors %d' % len(d.audit().errors))
for e in d.modelspace():
    print(e.dxftype(), '%g,%g' % (e.dxf.center.x, e.dxf.center.y) if e.dxftype() == 'CIRCLE' else '')
print('bodies %d' % len([o for o in d.objects if o.dxftype() == 'NORUASSOCARRAYACTIONBODY']))
)",
                     {file(QStringLiteral("undone.dxf"))}),
            (QStringList{QStringLiteral("errors 0"), QStringLiteral("CIRCLE 110,0"), QStringLiteral("bodies 0")}))
      << result.out.toStdString();
}

// A count below one is refused by name; a script, which cannot answer again, ends there.
TEST_F(AssocArrayRunTest, ACountBelowOneIsRefused)
{
  const RunResult result = runScript(QStringLiteral("bad.scr"), "_CIRCLE\n0,0\n1\n_ARRAY\nL\n\nR\n0,0\n0\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_TRUE((result.out + result.err).contains(QStringLiteral("The number must be between 1 and 10000.")))
      << result.out.toStdString() << result.err.toStdString();
}

// Counts whose items together pass the bound: the bound and the counts are named, no array is
// made, and the script goes on in step (the array after it is made, the source stays a circle).
TEST_F(AssocArrayRunTest, CountsPastTheItemBoundMakeNoArrayAndSayWhy)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript(QStringLiteral("big.scr"), "_CIRCLE\n0,0\n1\n"
                                                                 "_ARRAY\nL\n\nR\n0,0\n10000\n10000\n10000\n1\n1\n1\n"
                                                                 "_CIRCLE\n100,0\n1\n"
                                                                 "_ARRAY\nL\n\nR\n100,0\n2\n1\n1\n5\n1\n1\n"
                                                                 "_SAVEAS\nDXF\n2018\nbig.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("10000 columns x 10000 rows x 10000 levels would make "
                                                 "1000000000000 items; an array has at most 100000 items: "
                                                 "no array is made.")))
      << result.out.toStdString();
  EXPECT_EQ(runEzdxf(R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace():
    if e.dxftype() == 'INSERT':
        print('array', len([c for c in d.blocks[e.dxf.name] if c.dxftype() == 'CIRCLE']))
    else:
        print(e.dxftype(), '%g,%g' % (e.dxf.center.x, e.dxf.center.y))
print('bodies %d' % len([o for o in d.objects if o.dxftype() == 'NORUASSOCARRAYACTIONBODY']))
)",
                     {file(QStringLiteral("big.dxf"))}),
            (QStringList{QStringLiteral("CIRCLE 0,0"), QStringLiteral("array 2"), QStringLiteral("bodies 1")}))
      << result.out.toStdString();
}

// A damaged value in an array's record (the rectangular array's row count): the drawing opens in a
// batch run, that array stays as its plain block and the command line names it; the polar array
// stays an array, and the damaged record is written back as it came.
TEST_F(AssocArrayRunTest, ADamagedArrayRecordOpensAsAPlainBlockWithAWarning)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult made = runScript(QStringLiteral("make.scr"), "_CIRCLE\n0,0\n1\n"
                                                                "_ARRAY\nL\n\nR\n0,0\n3\n2\n1\n10\n10\n1\n"
                                                                "_CIRCLE\n110,0\n1\n"
                                                                "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n"
                                                                "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n");
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  int run = 0;
  // A value no writer may write back (text in an integer group) leaves the record out.
  const std::pair<const char*, const char*> cases[] = {
    {"-7", "bodies 2"}, {"abc", "bodies 1"}, {"2000000000", "bodies 2"}};
  for (const auto& [bad, bodies] : cases) {
    SCOPED_TRACE(bad);
    const QString kept = QStringLiteral("kept%1.dxf").arg(++run);
    // The rectangular array's body: its fourth 90 group after the marker is the row count.
    const QStringList damaged = runEzdxf(R"(import sys
lines = open(sys.argv[1]).read().split('\n')
out, seen, body, arrays = [], 0, False, []
for i in range(0, len(lines) - 1, 2):
    code, value = lines[i], lines[i + 1]
    if code.strip() == '100' and value.strip() == 'NoruAssocArrayActionBody' and not arrays:
        body = True
    if body and code.strip() == '330' and not arrays:
        arrays.append(value.strip())
    if body and code.strip() == '90':
        seen += 1
        if seen == 3:
            value = sys.argv[3]
            body = False
    out += [code, value]
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
print(arrays[0])
)",
                                         {file(QStringLiteral("arrays.dxf")), file(QStringLiteral("bad.dxf")),
                                          QString::fromLatin1(bad)});
    ASSERT_EQ(damaged.size(), 1) << damaged.join('\n').toStdString();
    const QString handle = damaged.first();
    const RunResult opened = runScript(QStringLiteral("open.scr"),
                                       "_LIST\nALL\n\n_SAVEAS\nDXF\n2018\n" + kept.toUtf8() + "\n_EXIT\n",
                                       {file(QStringLiteral("bad.dxf"))});
    ASSERT_FALSE(opened.timedOut);
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString() << opened.out.toStdString();
    EXPECT_TRUE(opened.out.contains(QStringLiteral("the array %1 is kept as a plain block").arg(handle)))
      << opened.out.toStdString();
    // LIST: only the polar array is listed as an array.
    EXPECT_FALSE(opened.out.contains(QStringLiteral("Vertical axis:"))) << opened.out.toStdString();
    EXPECT_TRUE(opened.out.contains(QStringLiteral("Fill angle:"))) << opened.out.toStdString();
    EXPECT_EQ(runEzdxf(R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
print(' '.join(sorted('%s %d' % (e.dxftype(), len(d.blocks[e.dxf.name])) for e in d.modelspace())))
print('bodies %d' % len([o for o in d.objects if o.dxftype() == 'NORUASSOCARRAYACTIONBODY']))
print('errors %d' % len(d.audit().errors))
)",
                       {file(kept)}),
              (QStringList{QStringLiteral("INSERT 6 INSERT 6"), QString::fromLatin1(bodies),
                           QStringLiteral("errors 0")}));
  }
}

TEST_F(AssocArrayRunTest, AnObjectOfAnUnknownClassGoesThroughARunUnchanged)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // ezdxf writes a drawing; an object of another writer's class goes into its OBJECTS section.
  const QStringList made = runEzdxf(R"(import sys, ezdxf
d = ezdxf.new('R2018')
d.modelspace().add_circle((1, 2), 3)
d.saveas(sys.argv[1])
text = open(sys.argv[1]).read()
obj = '  0\nACDBASSOCARRAYACTIONBODY\n  5\n7FF0\n330\n0\n100\nAcDbAssocActionBody\n 90\n2\n 90\n0\n100\nAcDbAssocParamBasedActionBody\n 90\n0\n 90\n7\n  1\nForeign writer\n'
at = text.rindex('  0\nENDSEC')
open(sys.argv[1], 'w').write(text[:at] + obj + text[at:])
print('ok')
)",
                                    {file(QStringLiteral("foreign.dxf"))});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  const RunResult result = runScript(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\nsaved.dxf\n_EXIT\n",
                                     {file(QStringLiteral("foreign.dxf"))});
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const char kForeign[] = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for o in d.objects:
    if o.dxftype() == 'ACDBASSOCARRAYACTIONBODY':
        tags = [(t.code, str(t.value)) for t in o.xtags.subclasses[1]] + [(t.code, str(t.value)) for t in o.xtags.subclasses[2]]
        print(tags)
print(len(d.modelspace().query('CIRCLE')))
)";
  const QStringList want{
      QStringLiteral("[(100, 'AcDbAssocActionBody'), (90, '2'), (90, '0'), (100, 'AcDbAssocParamBasedActionBody'), "
                     "(90, '0'), (90, '7'), (1, 'Foreign writer')]"),
      QStringLiteral("1")};
  EXPECT_EQ(runEzdxf(kForeign, {file(QStringLiteral("foreign.dxf"))}), want);
  EXPECT_EQ(runEzdxf(kForeign, {file(QStringLiteral("saved.dxf"))}), want) << result.out.toStdString();
}
} // namespace
