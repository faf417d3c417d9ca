// Geometry, coordinate systems and system variables from LISP in a batch run: inters, angle,
// distance, polar and trans answer through the document's API object, a line placed at their
// answers and the variables set by setvar reach the saved drawing (read back by ezdxf), a
// profile variable keeps its value into the next run with the same home, and a read-only
// variable is refused with its name.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Each test writes a LISP script, runs the program on it in batch mode, and checks the printed
// lists first. Where a drawing is saved, ezdxf reads it back afterwards, so the results are also
// seen by a reader other than the program. The label at the head of a printed list ties an
// expected string to one call.
class GeometryRunTest : public ProgramRunTest
{
};

TEST_F(GeometryRunTest, GeometryAnswersAndPlacesALine)
{
  // The first two pairs lie on y = x and y = 4 - x, which cross at (2, 2). That is inside the
  // first pair of segments but beyond the ends of the second, hence nil for APART; the extra nil
  // argument of LINES drops the segment limits and finds the point again. For the extrusion (1 0
  // 0) the derived X axis is world Y and the derived Y axis world Z, so world (5 0 0) becomes (0 0
  // 5). The circle must be made just before its trans, because entlast names the newest entity.
  write(QStringLiteral("geometry.scr"),
        "(setq p (inters '(0 0) '(4 4) '(0 4) '(4 0)))\n(prin1 (list \"INTERS\" p))\n"
        "(prin1 (list \"APART\" (inters '(0 0) '(1 1) '(0 4) '(1 3))))\n"
        "(prin1 (list \"LINES\" (inters '(0 0 0) '(1 1 0) '(0 4 0) '(1 3 0) nil)))\n"
        "(prin1 (list \"ANGLE\" (angle '(0 0) '(0 -3)) (angle '(0 0) '(1 -1)) (angle '(2 2) '(2 2))))\n"
        "(prin1 (list \"DIST\" (distance '(1 2 3) '(4 6 15))))\n"
        "(setq q (polar '(2 2 5) 0 3))\n(prin1 (list \"POLAR\" q))\n"
        "(prin1 (list \"SAME\" (trans '(1 2 3) 0 0)))\n"
        "(prin1 (list \"USER\" (trans '(1 2 3) 0 1)))\n"
        "(prin1 (list \"EXTRUSION\" (trans '(5 0 0) 0 '(1 0 0))))\n"
        "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0) (210 1.0 0.0 0.0)))\n"
        "(prin1 (list \"CIRCLE\" (caddr (trans '(5 0 0) 0 (entlast)))))\n"
        "(prin1 (list \"PAPER\" (trans '(1 2 3) 3 0) (trans '(1 2 3) 2 3)))\n"
        "(entmake (list (cons 0 \"LINE\") (cons 10 (append p '(0.0))) (cons 11 q)))\n"
        "_SAVEAS\nDXF\n2018\nplaced.dxf\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("geometry.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Angles run counterclockwise from 0 up to a full turn: straight down is 3π/2 = 4.71239 and (1
  // -1) is 7π/4 = 5.49779, not negative values. DIST is the root of 9 + 16 + 144, which is 13.
  for (const char* shown :
       {"(\"INTERS\" (2.0 2.0))", "(\"APART\" nil)", "(\"LINES\" (2.0 2.0 0.0))",
        "(\"ANGLE\" 4.71239 5.49779 0.0)", "(\"DIST\" 13.0)", "(\"POLAR\" (5.0 2.0 5.0))",
        "(\"SAME\" (1.0 2.0 3.0))", "(\"USER\" (1.0 2.0 3.0))", "(\"EXTRUSION\" (0.0 0.0 5.0))",
        "(\"CIRCLE\" 5.0)", "(\"PAPER\" nil nil)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("placed.dxf"))));
  // The skip comes after the output checks, so those still count on a machine without ezdxf.
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace().query('LINE'):\n"
                                    "    print('%g,%g,%g %g,%g,%g' % (tuple(e.dxf.start) + tuple(e.dxf.end)))\n",
                                    {file(QStringLiteral("placed.dxf"))});
  // The start is the two-number answer of inters with 0.0 appended; the end is the polar answer,
  // (2 2 5) moved 3 along X with its height kept.
  EXPECT_EQ(rows, QStringList({QStringLiteral("2,2,0 5,2,5")}));
}

TEST_F(GeometryRunTest, VariablesReachTheDrawingAndTheProfile)
{
  // Names are set in mixed case and read in capitals, so the lookup must ignore case. Whole
  // numbers given for a point come back as reals.
  write(QStringLiteral("set.scr"),
        "(setvar \"luprec\" 6)\n(setvar \"INSBASE\" '(1 2 3))\n(setvar \"LIMMIN\" '(3 4))\n"
        "(setvar \"PICKBOX\" 7)\n"
        "(prin1 (list \"VARS\" (getvar \"LUPREC\") (getvar \"INSBASE\") (getvar \"LIMMIN\") (getvar \"CLAYER\")"
        " (getvar \"CTAB\") (getvar \"PICKBOX\")))\n"
        "_SAVEAS\nDXF\n2018\nvars.dxf\n_EXIT\n");
  const RunResult first = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("set.scr")});
  ASSERT_FALSE(first.timedOut);
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
  EXPECT_TRUE(first.out.contains(QStringLiteral("(\"VARS\" 6 (1.0 2.0 3.0) (3.0 4.0) \"0\" \"Model\" 7)")))
    << first.out.toStdString();

  // This second script sets nothing and opens no drawing, so the 7 has to come from what the first
  // run stored. The runs must stay in this order.
  write(QStringLiteral("get.scr"), "(prin1 (list \"NEXT\" (getvar \"PICKBOX\")))\n_EXIT\n");
  const RunResult second = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("get.scr")});
  ASSERT_FALSE(second.timedOut);
  EXPECT_TRUE(second.out.contains(QStringLiteral("(\"NEXT\" 7)"))) << "the profile keeps it\n"
                                                                   << second.out.toStdString();

  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("vars.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The slice binds before the % operator, so LIMMIN is cut to two numbers even if it is read with
  // a third.
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "h = ezdxf.readfile(sys.argv[1]).header\n"
                                    "print(h['$LUPREC'])\n"
                                    "print('%g,%g,%g' % tuple(h['$INSBASE']))\n"
                                    "print('%g,%g' % tuple(h['$LIMMIN'])[:2])\n",
                                    {file(QStringLiteral("vars.dxf"))});
  EXPECT_EQ(rows, QStringList({QStringLiteral("6"), QStringLiteral("1,2,3"), QStringLiteral("3,4")}));
}

TEST_F(GeometryRunTest, AReadOnlyVariableIsRefusedByName)
{
  write(QStringLiteral("ro.scr"), "(setvar \"ucsorg\" '(1 2 3))\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("ro.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_TRUE(result.out.contains(QStringLiteral("UCSORG is read only."))) << result.out.toStdString();
  // Both streams are joined because the test does not fix which of them carries the LISP error.
  EXPECT_TRUE((result.out + result.err).contains(QStringLiteral("variable setting rejected: \"UCSORG\"")))
    << result.err.toStdString();
}
} // namespace
