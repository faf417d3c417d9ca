// The array service's copy in the running program, reached through a test add-in named with -ld:
// of a path array, a line and a rectangular array (made by ARRAY and saved), only the rectangular
// array is copied, with its source, 100 units up; the next run opens the saved drawing and keeps
// the new array as an array. Read back by ezdxf item by item.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class AssocpatternCopyTest : public ProgramRunTest
{
protected:
  RunResult batch(const QString& name, const QByteArray& script, const QStringList& extra = {})
  {
    write(name, script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(QStringList{QStringLiteral("-nologo")} + extra + QStringList{QStringLiteral("-b"), name},
               options);
  }
};

// Each INSERT: the circle centres of its block, placed and sorted; then the count of bodies.
const char kArrays[] = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
print('errors %d' % len(d.audit().errors))
for e in d.modelspace():
    if e.dxftype() != 'INSERT':
        print(e.dxftype())
        continue
    at = e.dxf.insert
    pts = sorted((round(c.dxf.center.x + at.x, 6) + 0.0, round(c.dxf.center.y + at.y, 6) + 0.0)
                 for c in d.blocks[e.dxf.name] if c.dxftype() == 'CIRCLE')
    print('array %d %s' % (len(pts), ' '.join('%g,%g' % p for p in pts)))
print('bodies %d' % len([o for o in d.objects if o.dxftype() == 'NORUASSOCARRAYACTIONBODY']))
)";

TEST_F(AssocpatternCopyTest, OnlyTheRectangularArrayIsCopiedAndComesBackAsAnArray)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult made = batch(QStringLiteral("make.scr"), "_LINE\n0,50\n100,50\n\n"
                                                           "_CIRCLE\n0,50\n1\n"
                                                           "_ARRAY\nL\n\nPA\n0,50\n50,50\n\nD\n3\nY\n"
                                                           "_LINE\n200,0\n210,0\n\n"
                                                           "_CIRCLE\n0,0\n1\n"
                                                           "_ARRAY\nL\n\nR\n0,0\n2\n2\n1\n10\n10\n1\n"
                                                           "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n");
  ASSERT_FALSE(made.timedOut) << made.out.toStdString();
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  const QStringList before = runEzdxf(kArrays, {file(QStringLiteral("arrays.dxf"))});
  ASSERT_EQ(before, (QStringList{QStringLiteral("errors 0"), QStringLiteral("LINE"),
                                 QStringLiteral("array 3 0,50 50,50 100,50"), QStringLiteral("LINE"),
                                 QStringLiteral("array 4 0,0 0,10 10,0 10,10"), QStringLiteral("bodies 2")}));

  const RunResult copied = batch(
    QStringLiteral("copy.scr"), "_NORUTESTCOPYARRAYS\n_SAVEAS\nDXF\n2018\ncopied.dxf\n_EXIT\n",
    {QStringLiteral("-ld"), QStringLiteral("NoruTestArrayCopy.tx"), file(QStringLiteral("arrays.dxf"))});
  ASSERT_FALSE(copied.timedOut) << copied.out.toStdString();
  EXPECT_EQ(copied.exitCode, 0) << (copied.out + copied.err).toStdString();
  EXPECT_TRUE(copied.out.contains(QStringLiteral("arrays copied"))) << copied.out.toStdString();

  const QStringList after{QStringLiteral("errors 0"),
                          QStringLiteral("LINE"),
                          QStringLiteral("array 3 0,50 50,50 100,50"),
                          QStringLiteral("LINE"),
                          QStringLiteral("array 4 0,0 0,10 10,0 10,10"),
                          QStringLiteral("array 4 0,100 0,110 10,100 10,110"),
                          QStringLiteral("bodies 3")};
  EXPECT_EQ(runEzdxf(kArrays, {file(QStringLiteral("copied.dxf"))}), after);

  const RunResult again = batch(QStringLiteral("again.scr"), "_SAVEAS\nDXF\n2018\nagain.dxf\n_EXIT\n",
                                {file(QStringLiteral("copied.dxf"))});
  ASSERT_FALSE(again.timedOut) << again.out.toStdString();
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
  EXPECT_EQ(runEzdxf(kArrays, {file(QStringLiteral("again.dxf"))}), after);
}
} // namespace
