// LIST in batch runs of the program, with the array module loaded from the start table: a
// rectangular array reports its kind and nine values after the generic lines (a right angle for
// the axes angle ARRAY leaves at 0), a polar array its radius, a path array only its kind, a line
// only the generic lines.
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class AssocpatternListTest : public ProgramRunTest
{
protected:
  // The lines of the run's output up to the next command, from the first one that is the text.
  static QString report(const QString& out, const QString& first)
  {
    QStringList lines;
    bool in = false;
    for (QString line : out.split(QLatin1Char('\n'))) {
      line = line.trimmed();
      if (!in && line == first)
        in = true;
      if (!in || line.isEmpty())
        continue;
      if (line.startsWith(QStringLiteral("Command:")))
        break;
      lines << line;
    }
    return lines.join(QLatin1Char('\n'));
  }
};

TEST_F(AssocpatternListTest, ListReportsEachKindOfArray)
{
  write(QStringLiteral("list.scr"), "_CIRCLE\n0,0\n1\n"
                                    "_ARRAY\nL\n\nR\n0,0\n3\n2\n1\n10\n20\n5\n"
                                    "_LIST\nL\n\n"
                                    "_CIRCLE\n110,0\n1\n"
                                    "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n"
                                    "_LIST\nL\n\n"
                                    "_LINE\n0,50\n100,50\n\n"
                                    "_CIRCLE\n0,50\n1\n"
                                    "_ARRAY\nL\n\nPA\n0,50\n50,50\n\nD\n5\nY\n"
                                    "_LIST\nL\n\n_SAVEAS\nDXF\n2018\nlisted.dxf\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("list.scr")}, options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();

  // The array's report: its name, the generic lines, then its kind and values.
  const QString linear = report(result.out, QStringLiteral("Object: Pattern"));
  EXPECT_TRUE(linear.contains(QStringLiteral("\nLayer: 0\n"))) << linear.toStdString();
  const int at = linear.indexOf(QStringLiteral("Pattern type: Linear"));
  ASSERT_GT(at, 0) << linear.toStdString();
  EXPECT_EQ(
    linear.mid(at).toStdString(),
    QStringList({QStringLiteral("Pattern type: Linear"),
                 QStringLiteral("Base point: X=0.0000  Y=0.0000  Z=0.0000"),
                 QStringLiteral("Horizontal axis: 3"), QStringLiteral("Horizontal axis spacing: 10.0000"),
                 QStringLiteral("Vertical axis: 2"), QStringLiteral("Vertical axis spacing: 20.0000"),
                 QStringLiteral("Row elevation increment: 0.0000"), QStringLiteral("Levels: 1"),
                 QStringLiteral("Level spacing: 5.0000"), QStringLiteral("Pattern angle: 90.0000")})
      .join(QLatin1Char('\n'))
      .toStdString());

  const QString circular = report(result.out, QStringLiteral("Pattern type: Circular"));
  EXPECT_TRUE(circular.contains(QStringLiteral("\nRadius: 10.0000\n"))) << circular.toStdString();
  EXPECT_TRUE(circular.contains(QStringLiteral("\nCenter point: X=100.0000  Y=0.0000  Z=0.0000\n")));
  EXPECT_TRUE(circular.contains(QStringLiteral("\nTotal number: 6\n")));
  EXPECT_TRUE(circular.endsWith(QStringLiteral("\nOrient element: Yes")));

  EXPECT_EQ(report(result.out, QStringLiteral("Pattern type: Path")).toStdString(), "Pattern type: Path");
}
} // namespace
