// Selection with filter lists in the running program: a batch script makes lines and circles
// on two layers, gathers them with ssget "X" and <OR, <XOR, per-coordinate and bit filters, and
// prints the handles of each set; ezdxf's reading of the saved drawing selects the same.
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The scripts print what LISP selected, and the tests hold that against the drawing saved at the
// end of the same run. In the first test a label ties each printed set to a row that Python works
// out from the saved file, and handles identify the entities on both sides. The second test checks
// by what is left after erasing. Without ezdxf only the checks on the printed text are made.
class SsgetRunTest : public ProgramRunTest
{
};

// The handles printed after a label, as ("LABEL" "2A" "2B" ...).
QSet<QString> handlesAfter(const QString& out, const QString& label)
{
  // A label printed with no handles gives an empty set, which is how the script shows a selection
  // of nil.
  QSet<QString> handles;
  // The bracket and both quotes are part of the search, so "OR" is not found inside ("XOR".
  const int at = out.indexOf(QStringLiteral("(\"") + label + QStringLiteral("\""));
  // No handle can equal this mark, so a label that was never printed differs from an empty
  // selection.
  if (at < 0)
    return {QStringLiteral("<missing>")};
  const int end = out.indexOf(QLatin1Char(')'), at);
  // The 3 stands for the bracket and the label's two quotes. In ("OR" "2A") the row starts at 0 +
  // 2 + 3 = 5 and is 10 - 0 - 2 - 3 = 5 characters long, which leaves the quoted 2A with its
  // leading space.
  const QString row = out.mid(at + label.size() + 3, end - at - label.size() - 3);
  const QRegularExpression quoted(QStringLiteral("\"([0-9A-Fa-f]+)\""));
  for (auto it = quoted.globalMatch(row); it.hasNext();)
    handles.insert(it.next().captured(1).toUpper());
  return handles;
}

TEST_F(SsgetRunTest, FiltersSelectWhatEzdxfSelectsInTheSavedDrawing)
{
  // The six entities are laid out so that the filters give different sets. OR takes the three
  // lines and two circles but not the arc. XOR takes what is either on layer A or a line but not
  // both: two lines, a circle and the arc. COORD drops the line starting at 7,1 because 7 > 5, and
  // its * leaves Z untested. NOTA names the layer in lower case, so it also checks that case is
  // ignored. ALL expects all six although its filter asks for ellipses, while the same filter with
  // "X" gives nil.
  write(QStringLiteral("run.scr"),
        "(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\")"
        " (2 . \"A\") (70 . 0) (62 . 1) (6 . \"Continuous\")))\n"
        "(entmake '((0 . \"LINE\") (100 . \"AcDbEntity\") (8 . \"A\") (100 . \"AcDbLine\") (10 0.0 0.0 0.0) (11 4.0 4.0 0.0)))\n"
        "(entmake '((0 . \"LINE\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . \"AcDbLine\") (10 2.0 3.0 0.0) (11 9.0 9.0 0.0)))\n"
        "(entmake '((0 . \"LINE\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . \"AcDbLine\") (10 7.0 1.0 0.0) (11 9.0 1.0 0.0)))\n"
        "(entmake '((0 . \"CIRCLE\") (100 . \"AcDbEntity\") (8 . \"A\") (100 . \"AcDbCircle\") (10 3.0 3.0 0.0) (40 . 1.0)))\n"
        "(entmake '((0 . \"CIRCLE\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . \"AcDbCircle\") (10 8.0 8.0 0.0) (40 . 2.0)))\n"
        "(entmake '((0 . \"ARC\") (100 . \"AcDbEntity\") (8 . \"A\") (100 . \"AcDbCircle\") (10 1.0 8.0 0.0) (40 . 1.0) (100 . \"AcDbArc\") (50 . 0.0) (51 . 1.5)))\n"
        "(defun handles (label ss / i out) (setq i 0 out (list label)) (if ss (repeat (sslength ss)"
        " (setq out (append out (list (cdr (assoc 5 (entget (ssname ss i)))))) i (1+ i)))) (prin1 out) (terpri))\n"
        "(handles \"OR\" (ssget \"X\" '((-4 . \"<OR\") (0 . \"LINE\") (0 . \"CIRCLE\") (-4 . \"OR>\"))))\n"
        "(handles \"XOR\" (ssget \"X\" '((-4 . \"<XOR\") (8 . \"A\") (0 . \"LINE\") (-4 . \"XOR>\"))))\n"
        "(handles \"COORD\" (ssget \"X\" '((0 . \"LINE\") (-4 . \"<=,<=,*\") (10 5.0 5.0 0.0))))\n"
        "(handles \"NOTA\" (ssget \"X\" '((-4 . \"<NOT\") (8 . \"a\") (-4 . \"NOT>\"))))\n"
        "(princ (list \"OPEN\" (ssget \"X\" '((-4 . \"<OR\") (0 . \"LINE\"))) (getvar \"ERRNO\")))\n"
        "(princ (list \"THIRD\" (ssget \"X\" '((-4 . \"<XOR\") (8 . \"A\") (0 . \"LINE\") (0 . \"ARC\")"
        " (-4 . \"XOR>\"))) (getvar \"ERRNO\")))\n"
        "(handles \"AGAIN\" (ssget \"X\" '((0 . \"ARC\"))))\n"
        "(princ (list \"NONE\" (ssget \"X\" '((0 . \"ELLIPSE\")))))\n"
        "(handles \"ALL\" (ssget \"A\" '((0 . \"ELLIPSE\"))))\n"
        "_SAVEAS\nDXF\n2018\nsets.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  // Checked before the exit code, which QProcess gives a meaning only after a normal exit.
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // A group left open and a third operand of XOR fail every entity; the next filter works.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"OPEN\" nil 56)"))) << result.out.toStdString();
  // A number other than the one for the open group, so the two failures can be told apart.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"THIRD\" nil 61)"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"NONE\" nil)"))) << result.out.toStdString();
  // Stops here, since the reading below needs the file.
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("sets.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The same conditions written out in Python, independent of the program's own filter code. Each
  // row is a label followed by upper-case handles, the form handlesAfter gives back.
  const QStringList rows =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "m = list(d.modelspace())\n"
             "def show(label, es): print(label + ' ' + ' '.join(e.dxf.handle.upper() for e in es))\n"
             "show('OR', d.modelspace().query('LINE CIRCLE'))\n"
             "show('XOR', [e for e in m if (e.dxf.layer.upper() == 'A') != (e.dxftype() == 'LINE')])\n"
             "show('COORD', [e for e in m if e.dxftype() == 'LINE' and e.dxf.start.x <= 5 and e.dxf.start.y <= 5])\n"
             "show('NOTA', [e for e in m if e.dxf.layer.upper() != 'A'])\n"
             "show('AGAIN', d.modelspace().query('ARC'))\n"
             "show('ALL', m)\n",
             {file(QStringLiteral("sets.dxf"))});
  // One row for each label shown; with no rows at all the loop would check nothing and pass.
  ASSERT_EQ(rows.size(), 6) << rows.join(QLatin1Char('\n')).toStdString();
  for (const QString& row : rows) {
    // A label without handles is printed with a trailing space, which would otherwise count as an
    // empty word.
    QStringList words = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString label = words.takeFirst();
    const QSet<QString> expected(words.begin(), words.end());
    // Two empty sets would compare equal and prove nothing, so each filter must select something.
    EXPECT_FALSE(expected.isEmpty()) << label.toStdString();
    // Compared as sets, because the order of a selection need not be that of model space.
    EXPECT_EQ(handlesAfter(result.out, label), expected) << label.toStdString() << "\n" << result.out.toStdString();
  }
}

// A selection set or an entity name given to a command from LISP is its answer to "Select
// objects:": ERASE takes the two lines of a set, then a circle by its name; an empty set erases
// nothing. The saved drawing holds only what none of them named.
TEST_F(SsgetRunTest, SetsAndNamesGivenToCommandsAreTheirSelection)
{
  // The blank line after each pair of points ends LINE, and the "" after each selection ends
  // "Select objects:". (ssadd) without arguments makes the empty set. The circle at 30,0 was drawn
  // last, so it is what (entlast) names.
  write(QStringLiteral("run.scr"),
        "_LINE\n0,0\n10,10\n\n_LINE\n0,5\n5,0\n\n_CIRCLE\n20,0\n3\n_CIRCLE\n30,0\n4\n"
        "(setq lines (ssget \"X\" '((0 . \"LINE\"))))\n"
        "(command \"_ERASE\" lines \"\")\n"
        "(command \"_ERASE\" (ssadd) \"\")\n"
        "(command \"_ERASE\" (entlast) \"\")\n"
        "(princ (list \"LEFT\" (sslength (ssget \"X\"))))\n"
        "_SAVEAS\nDXF\n2018\nleft.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("bad argument"))) << result.out.toStdString();
  // Four entities less two lines, none for the empty set and one circle leave one.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(LEFT 1)"))) << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("left.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // A line left over has no center, so it would break the script rather than slip through.
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                                    "  print(e.dxftype(), round(e.dxf.center.x, 6), round(e.dxf.radius, 6))\n",
                                    {file(QStringLiteral("left.dxf"))});
  // The count alone would not tell which circle survived; centre and radius show it is the first
  // one drawn.
  EXPECT_EQ(rows, QStringList{QStringLiteral("CIRCLE 20.0 3.0")});
}
} // namespace
