// Array grips dragged in batch runs of the program, with the array module loaded from the start
// table: a rectangular array of 3 rows 10 apart made by ARRAY, selected by a pick and its last
// row's grip dragged through the grip edit (a click on the grip, a click at the point) 25 units
// outward has 5 rows, 35 units back past its base 2 rows at -10; read back by ezdxf item by item
// and by LIST in a run on the saved drawing. A grip command typed with no grip hot fails the run
// with its reason and changes nothing.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The circle centres of the array's block, placed and sorted.
const char kItems[] = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
print('errors %d' % len(d.audit().errors))
for e in d.modelspace():
    if e.dxftype() != 'INSERT':
        continue
    at = e.dxf.insert
    pts = sorted((round(c.dxf.center.x + at.x, 6) + 0.0, round(c.dxf.center.y + at.y, 6) + 0.0)
                 for c in d.blocks[e.dxf.name] if c.dxftype() == 'CIRCLE')
    print('array %d %s' % (len(pts), ' '.join('%g,%g' % p for p in pts)))
)";

const char kArray[] = "_CIRCLE\n0,0\n1\n_ARRAY\nL\n\nR\n0,0\n1\n3\n1\n10\n10\n1\n";

class AssocpatternGripDragTest : public ProgramRunTest
{
protected:
  RunResult batch(const QString& name, const QByteArray& script, const QStringList& more = {})
  {
    write(name, script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), file(name)} + more, options);
  }
  // The array's lines of a LIST run on the drawing.
  QString listed(const QString& drawing)
  {
    const RunResult r = batch(QStringLiteral("list.scr"), "_LIST\nALL\n\n_EXIT\n", {file(drawing)});
    EXPECT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
    QStringList lines;
    for (const QString& line : r.out.split(QLatin1Char('\n')))
      if (line.trimmed().startsWith(QLatin1String("Vertical axis")))
        lines << line.trimmed();
    return lines.join(QLatin1Char('|'));
  }
};

TEST_F(AssocpatternGripDragTest, DraggingTheLastRowGripChangesTheRowsAndPastTheBaseFlipsThem)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  struct Case
  {
    const char* name;
    const char* to;
    const char* items;
    const char* list;
  } cases[] = {
    {"out", "0,45", "array 5 0,0 0,10 0,20 0,30 0,40", "Vertical axis: 5|Vertical axis spacing: 10.0000"},
    {"back", "0,-15", "array 2 0,-10 0,0", "Vertical axis: 2|Vertical axis spacing: -10.0000"},
  };
  for (const Case& c : cases) {
    const QString drawing = QStringLiteral("%1.dxf").arg(QLatin1String(c.name));
    const QByteArray script = QByteArray(kArray) + "._MAINSELECT\n1,0\n._SNAPGRIP\n0,20\n" + c.to +
                              "\n_SAVEAS\nDXF\n2018\n" + drawing.toUtf8() + "\n_EXIT\n";
    const RunResult r = batch(QStringLiteral("%1.scr").arg(QLatin1String(c.name)), script);
    ASSERT_FALSE(r.timedOut) << r.out.toStdString();
    EXPECT_EQ(r.exitCode, 0) << c.name << (r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("** ROW COUNT **"))) << r.out.toStdString();
    EXPECT_EQ(runEzdxf(kItems, {file(drawing)}),
              (QStringList{QStringLiteral("errors 0"), QString::fromLatin1(c.items)}))
      << c.name;
    EXPECT_EQ(listed(drawing).toStdString(), c.list) << c.name;
  }
}

TEST_F(AssocpatternGripDragTest, AGripCommandWithNoGripHotFailsTheRunAndChangesNothing)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult made =
    batch(QStringLiteral("make.scr"), QByteArray(kArray) + "_SAVEAS\nDXF\n2018\nrows.dxf\n_EXIT\n");
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  const RunResult r = batch(QStringLiteral("count.scr"),
                            "._ROWCOUNT\n5\n_SAVEAS\nDXF\n2018\nafter.dxf\n_EXIT\n", {file("rows.dxf")});
  ASSERT_FALSE(r.timedOut) << r.out.toStdString();
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("_ROWCOUNT failed: No array grip is hot")))
    << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("after.dxf"))));
  EXPECT_EQ(runEzdxf(kItems, {file(QStringLiteral("rows.dxf"))}),
            (QStringList{QStringLiteral("errors 0"), QStringLiteral("array 3 0,0 0,10 0,20")}));
  EXPECT_EQ(listed(QStringLiteral("rows.dxf")).toStdString(),
            "Vertical axis: 3|Vertical axis spacing: 10.0000");
}
} // namespace
