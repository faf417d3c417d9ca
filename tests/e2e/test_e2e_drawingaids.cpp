// Drawing aids in a batch run of the program: one-shot object snaps found from one typed point
// (a crossing, the foot of a perpendicular, a tangent point), perpendicular and tangent snaps of a
// line's first point found from its second, and point filters whose missing
// coordinate is the next typed answer, the saved drawing read back by ezdxf; the start-up
// switch -w choosing the workspace.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DrawingAidsRunTest : public ProgramRunTest
{
protected:
  // The saved drawing's lines and circles, one a row, coordinates rounded to 4 places.
  QStringList entitiesOf(const QString& drawing)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "r = lambda v: '%.4f' % (round(v, 4) + 0.0)\n"
                    "for e in d.modelspace():\n"
                    "    if e.dxftype() == 'LINE':\n"
                    "        s, t = e.dxf.start, e.dxf.end\n"
                    "        print('LINE', ','.join(map(r, s)), ','.join(map(r, t)))\n"
                    "    elif e.dxftype() == 'CIRCLE':\n"
                    "        c = e.dxf.center\n"
                    "        print('CIRCLE', ','.join(map(r, c)), r(e.dxf.radius))\n",
                    {drawing});
  }
  RunResult runScript(const char* name, const char* text)
  {
    write(QString::fromLatin1(name), text);
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QString::fromLatin1(name)}, options);
  }
  // The entities of the drawing the script saved as out.dxf, the run having found every snap.
  QStringList snappedAndSaved(const char* name, const char* text)
  {
    const RunResult result = runScript(name, text);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("found for specified point"))) << result.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
    return entitiesOf(file(QStringLiteral("out.dxf")));
  }
};

// Each snap is answered by one typed point, as a pick on the curves: the crossing of the two
// lines under it, the foot of the perpendicular from the line's first point, the tangent point
// nearer the pick from the first point.
TEST_F(DrawingAidsRunTest, OneTypedPointAnswersTheSnap)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(snappedAndSaved("snaps.scr", "_LINE\n0,0\n100,100\n\n"
                                         "_LINE\n0,100\n100,0\n\n"
                                         "_CIRCLE\n_INT\n50,50\n5\n"
                                         "_LINE\n200,200\n_PER\n20,80\n\n"
                                         "_CIRCLE\n150,50\n20\n"
                                         "_LINE\n150,0\n_TAN\n130,50\n\n"
                                         "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n"),
            (QStringList{QStringLiteral("LINE 0.0000,0.0000,0.0000 100.0000,100.0000,0.0000"),
                         QStringLiteral("LINE 0.0000,100.0000,0.0000 100.0000,0.0000,0.0000"),
                         QStringLiteral("CIRCLE 50.0000,50.0000,0.0000 5.0000"),
                         QStringLiteral("LINE 200.0000,200.0000,0.0000 50.0000,50.0000,0.0000"),
                         QStringLiteral("CIRCLE 150.0000,50.0000,0.0000 20.0000"),
                         // 20 from the centre, square to the line from 150,0: 8 below the centre.
                         QStringLiteral("LINE 150.0000,0.0000,0.0000 131.6697,42.0000,0.0000")}));
}

// A perpendicular or tangent snap for LINE's first point waits for the second: a tangent snap there
// makes the line tangent to both circles (the outer tangent for picks on the same side), a typed
// point the foot of the perpendicular from it, or the tangent point from it nearer the pick.
TEST_F(DrawingAidsRunTest, TheFirstPointsSnapIsFoundFromTheSecond)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(snappedAndSaved("deferred.scr", "_CIRCLE\n0,0\n10\n_CIRCLE\n50,0\n5\n"
                                            "_LINE\n_TAN\n0,10\n_TAN\n50,5\n\n"
                                            "_LINE\n0,-50\n100,-50\n\n"
                                            "_LINE\n_PER\n30,-50\n60,-20\n\n"
                                            "_LINE\n_TAN\n-6,8\n-30,0\n\n"
                                            "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n"),
            (QStringList{QStringLiteral("CIRCLE 0.0000,0.0000,0.0000 10.0000"),
                         QStringLiteral("CIRCLE 50.0000,0.0000,0.0000 5.0000"),
                         // Square to the radii at both ends: sin = 5/50 between the centres' line and it.
                         QStringLiteral("LINE 1.0000,9.9499,0.0000 50.5000,4.9749,0.0000"),
                         QStringLiteral("LINE 0.0000,-50.0000,0.0000 100.0000,-50.0000,0.0000"),
                         QStringLiteral("LINE 60.0000,-50.0000,0.0000 60.0000,-20.0000,0.0000"),
                         QStringLiteral("LINE -3.3333,9.4281,0.0000 -30.0000,0.0000,0.0000")}));
}

// A pick away from every curve finds nothing: the snap says so by name and the request asks again.
TEST_F(DrawingAidsRunTest, ASnapWithNothingUnderThePickSaysSo)
{
  const RunResult crossing = runScript("cross.scr", "_LINE\n0,0\n100,100\n\n"
                                                   "_LINE\n0,100\n100,0\n\n"
                                                   "_CIRCLE\n_INT\n400,0\n");
  ASSERT_FALSE(crossing.timedOut) << crossing.out.toStdString();
  EXPECT_TRUE(crossing.out.contains(QStringLiteral("No Intersection found for specified point.")))
    << crossing.out.toStdString();
  const RunResult result = runScript("none.scr", "_LINE\n0,0\n100,100\n\n"
                                                 "_LINE\n500,500\n_PER\n480,0\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("No Perpendicular found for specified point.")))
    << result.out.toStdString();
}

// Page 120 of the drafting settings, which the table dialogs' style buttons send, is the table
// styles: a batch run is told they open in the window and goes on.
TEST_F(DrawingAidsRunTest, TheTableStylesPageIsTakenAndSaidInABatchRun)
{
  const RunResult result = runScript("page.scr", "'_+DRAFTINGOPTIONS\n120\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("The table styles open in the program's window.")))
    << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Requires an integer"))) << result.out.toStdString();
}

// A filter's missing coordinate is the number typed next, with no cursor to point a direction;
// the first filter takes X and Y from one point, the second Z alone.
TEST_F(DrawingAidsRunTest, PointFiltersTakeTheTypedCoordinate)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript("filters.scr", "_LINE\n.XY\n3,4\n7\n@1,0\n\n"
                                                    "_LINE\n.Z\n0,0,2.5\n8,9\n@0,1\n\n"
                                                    "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("refused"))) << result.err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  EXPECT_EQ(entitiesOf(file(QStringLiteral("out.dxf"))),
            (QStringList{QStringLiteral("LINE 3.0000,4.0000,7.0000 4.0000,4.0000,7.0000"),
                         QStringLiteral("LINE 8.0000,9.0000,2.5000 8.0000,10.0000,2.5000")}));
}

// -w makes a saved workspace current at the start, as WSCURRENT says; an unknown name is said and
// the workspace the profile keeps stays.
TEST_F(DrawingAidsRunTest, TheStartWorkspaceSwitchMakesItCurrent)
{
  const char* ask = "(prin1 (list \"WS\" (getvar \"WSCURRENT\")))\n_EXIT\nN\n";
  write(QStringLiteral("save.scr"), QByteArray("_WSSAVE\nMine\n") + ask);
  write(QStringLiteral("ask.scr"), ask);
  RunOptions options;
  options.timeoutMs = 30000;
  const auto current = [&](const QStringList& before) {
    const RunResult result =
      run(QStringList{QStringLiteral("-nologo")} + before + QStringList{QStringLiteral("-b"), QStringLiteral("ask.scr")},
          options);
    EXPECT_FALSE(result.timedOut);
    const int at = result.out.indexOf(QStringLiteral("(\"WS\" \""));
    return std::make_pair(at < 0 ? QString() : result.out.mid(at + 7).section(QLatin1Char('"'), 0, 0), result.err);
  };
  const RunResult saved = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr")}, options);
  ASSERT_TRUE(saved.out.contains(QStringLiteral("Workspace \"Mine\" saved."))) << saved.out.toStdString();
  EXPECT_EQ(current({QStringLiteral("-w"), QStringLiteral("Drafting and Annotation")}).first.toStdString(),
            "Drafting and Annotation");
  EXPECT_EQ(current({QStringLiteral("-w"), QStringLiteral("Mine")}).first.toStdString(), "Mine");
  const auto unknown = current({QStringLiteral("-w"), QStringLiteral("Nosuch")});
  EXPECT_EQ(unknown.first.toStdString(), "Mine") << "the last current workspace stays";
  EXPECT_TRUE(unknown.second.contains(QStringLiteral("there is no workspace Nosuch"))) << unknown.second.toStdString();
}
} // namespace
