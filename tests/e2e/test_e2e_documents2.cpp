// The developer API in the running program through an add-in named with -ld: polylines fitted
// with a cubic spline and a lightweight polyline turned into a Catmull-Rom curve (the saved
// drawing read back by ezdxf), drawings put in place of the active one, a file's preview, the
// plot devices and their papers. A drawing the program saved carries its preview.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Drives a second add-in through its D2- functions from scripts run by the program itself, and
// compares the lists they print with the expected text. The steps of a script build on each other:
// a drawing saved early is reopened or used as a template later, and a toolbar keeps the state the
// last call gave it, so reordering the lines changes the answers. Only the polyline test also
// reads the saved drawing back with ezdxf, after the printed answers have been checked.
class Documents2RunTest : public ProgramRunTest
{
protected:
  // The add-in, copied into the user-data folder, which the program trusts for code.
  QString addIn()
  {
    QDir().mkpath(file(QStringLiteral("appdata")));
    // The copy needs its folder made and the old target removed beforehand, as QFile::copy does
    // neither.
    const QString target = file(QStringLiteral("appdata/NoruTestDocuments2AddIn.so"));
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestDocuments2AddIn.so"), target));
    return target;
  }
  // Takes the script by name, so the test must have written it already; each script ends with
  // _EXIT to close the program.
  RunResult runScript(const QString& module, const QString& script)
  {
    return run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"), script});
  }
};

// Covers both kinds of polyline and, with the LINE, an entity that is no polyline and has to be
// refused with nil.
TEST_F(Documents2RunTest, PolylinesBecomeSplineFitsAndCurvesInTheSavedDrawing)
{
  const QString module = addIn();
  // The variable w keeps the lightweight polyline's entity name for both D2-CATROM calls; tension
  // 2.0 is refused before 0.5 is accepted on the same entity.
  write(QStringLiteral("fit.scr"),
        "(entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 0)))\n"
        "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))\n"
        "(entmake '((0 . \"VERTEX\") (10 10.0 10.0 0.0)))\n"
        "(entmake '((0 . \"VERTEX\") (10 20.0 10.0 0.0)))\n"
        "(entmake '((0 . \"VERTEX\") (10 30.0 0.0 0.0)))\n"
        "(entmake '((0 . \"SEQEND\")))\n"
        "(setq p (entnext))\n"
        "(prin1 (list \"BSPLINE\" (D2-BSPLINE p)))\n"
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))\n"
        "(prin1 (list \"LINE\" (D2-BSPLINE (entlast))))\n"
        "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 2) (70 . 0)"
        " (10 0.0 50.0) (10 10.0 50.0)))\n"
        "(setq w (entlast))\n"
        "(prin1 (list \"CATROM\" (cdr (assoc 0 (entget w))) (D2-CATROM w 3 2.0) (D2-CATROM w 3 0.5)))\n"
        "_SAVEAS\nDXF\n2018\nfit.dxf\n_EXIT\n");
  const RunResult result = runScript(module, QStringLiteral("fit.scr"));
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const QString& shown : {QStringLiteral("(\"BSPLINE\" T)"), QStringLiteral("(\"LINE\" nil)"),
                               QStringLiteral("(\"CATROM\" \"LWPOLYLINE\" nil T)")})
    EXPECT_TRUE(result.out.contains(shown)) << shown.toStdString() << "\n" << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("fit.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // Per polyline: spline-fit flag (4) and curve-fit flag (2), vertices, control and fit vertices,
  // the first and the last fit vertex.
  const QStringList rows =
    runEzdxf("import sys, ezdxf\n"
             "msp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
             "print('LW', len(msp.query('LWPOLYLINE')))\n"
             "for p in msp.query('POLYLINE'):\n"
             "    v = list(p.vertices)\n"
             "    fit = [x for x in v if x.dxf.flags & 8]\n"
             "    print(p.dxf.flags & 6, len(v), sum(1 for x in v if x.dxf.flags & 16), len(fit),"
             " '%g,%g' % (fit[0].dxf.location.x, fit[0].dxf.location.y),"
             " '%g,%g' % (fit[len(fit) // 2].dxf.location.x, fit[len(fit) // 2].dxf.location.y),"
             " '%g,%g' % (fit[-1].dxf.location.x, fit[-1].dxf.location.y))\n",
             {file(QStringLiteral("fit.dxf"))});
  // LW 0 shows that the lightweight polyline was replaced by a POLYLINE. The spline has 8
  // segments, so 9 fit vertices, and with the 4 frame points 13 in all. Its middle one, index 9 //
  // 2 = 4, lies at half the parameter: x is (0 + 3 * 10 + 3 * 20 + 30) / 8 = 15 and y is (0 + 3 *
  // 10 + 3 * 10 + 0) / 8 = 7.5.
  EXPECT_EQ(rows, QStringList({QStringLiteral("LW 0"), QStringLiteral("4 13 4 9 0,0 15,7.5 30,0"),
                               QStringLiteral("2 25 2 23 0,50 5,50 10,50")}))
    << "the cubic over four frame points with SPLINESEGS 8; the curve through the lightweight one's two";
}

TEST_F(Documents2RunTest, DrawingsArePutInPlaceOfTheActiveOne)
{
  const QString module = addIn();
  QDir().mkpath(file(QStringLiteral("out")));
  const QByteArray base = file(QStringLiteral("out/base.dxf")).toUtf8();
  const QByteArray fresh = file(QStringLiteral("out/fresh.dxf")).toUtf8();
  // A drawing with nothing but a preview section; group 90 gives the length, 4 bytes, which
  // matches the 8 hex digits of group 310.
  write(QStringLiteral("out/preview.dxf"),
        "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n424D0000\n0\nENDSEC\n0\nEOF\n");
  const QByteArray preview = file(QStringLiteral("out/preview.dxf")).toUtf8();
  // The counterpart without a preview section, for which D2-PREVIEW must answer nil.
  write(QStringLiteral("out/plain.dxf"), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  const QByteArray plain = file(QStringLiteral("out/plain.dxf")).toUtf8();
  // The circle is saved to base before the first swap, since ROPEN, TEMPLATE and PREVIEW all read
  // that file. In each list the swap is evaluated first, so entlast and DWGNAME describe the
  // drawing just put in place. Adjacent literals join before + applies, so every + needs a
  // QByteArray on one side.
  write(QStringLiteral("swap.scr"),
        "(entmake '((0 . \"CIRCLE\") (10 1.0 2.0 0.0) (40 . 3.0)))\n"
        "_SAVEAS\nDXF\n2018\n" +
          base +
          "\n"
          "(prin1 (list \"RNEW\" (D2-RNEW \"" +
          fresh +
          "\" \"\") (entlast) (getvar \"DWGNAME\")))\n"
          "(prin1 (list \"ROPEN\" (D2-ROPEN \"" +
          base +
          "\" 1) (cdr (assoc 0 (entget (entlast))))"
          " (cdr (assoc 40 (entget (entlast))))))\n"
          "(prin1 (list \"TEMPLATE\" (D2-RNEW \"\" \"" +
          base +
          "\") (cdr (assoc 0 (entget (entlast))))"
          " (= (substr (getvar \"DWGNAME\") 1 7) \"Drawing\")))\n"
          "(prin1 (list \"MISSING\" (D2-ROPEN \"" +
          file(QStringLiteral("out/none.dxf")).toUtf8() +
          "\" 0)))\n"
          "(prin1 (list \"PREVIEW\" (D2-PREVIEW \"" +
          preview + "\") (D2-PREVIEW \"" + base +
          "\")"
          " (D2-PREVIEW \"" +
          plain +
          "\")))\n"
          "(prin1 (list \"PDF\" (if (member \"DWG To PDF.pc3\" (D2-PRINTERS)) T nil)"
          " (if (member \"ISO A4 (210.00 x 297.00 MM)\" (D2-PAPERS \"DWG To PDF.pc3\")) T nil)"
          " (D2-PAPERS \"No Such Plotter.pc3\")))\n"
          "(prin1 (list \"GENOUT\" (D2-GENOUT)))\n"
          "_EXIT\n");
  const RunResult result = runScript(module, QStringLiteral("swap.scr"));
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // RNEW leaves a drawing without entities, ROPEN brings back the circle of radius 3, and the
  // drawing made from base as its template holds the circle too, but under a name beginning with
  // Drawing. For the PDF list, member returns the rest of a list, which the script reduces to T;
  // an unknown plotter has no papers and gives nil.
  for (const QString& shown :
       {QStringLiteral("(\"RNEW\" T nil \"fresh.dxf\")"), QStringLiteral("(\"ROPEN\" T \"CIRCLE\" 3.0)"),
        QStringLiteral("(\"TEMPLATE\" T \"CIRCLE\" T)"), QStringLiteral("(\"MISSING\" nil)"),
        QStringLiteral("(\"PREVIEW\" T T nil)"), QStringLiteral("(\"PDF\" T T nil)"),
        QStringLiteral("(\"GENOUT\" nil)")})
    EXPECT_TRUE(result.out.contains(shown)) << shown.toStdString() << "\n" << result.out.toStdString();
  // DWGNAME already read fresh.dxf above, so the name alone does not prove a file; none may have
  // been written by the time the program ends.
  EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(fresh)))
    << "a drawing put in place is not saved by itself";
}

TEST_F(Documents2RunTest, AProgramLoadsAPaletteAndMovesItsToolbar)
{
  const QString module = addIn();
  // The bar can be found by its UID, TT, or its name, Tools; the script uses both in changing
  // case.
  write(QStringLiteral("tools.xml"),
        "<ui><partial_file_list/><group name=\"TOOLS\" id=\"{t}\"><menus/><toolbars>"
        "<toolbar UID=\"TT\" name=\"Tools\"/></toolbars></group></ui>");
  const QByteArray palette = file(QStringLiteral("tools.xml")).toUtf8();
  // Every line starts from the state the one before left: loaded, shown, docked, put into the
  // matrix and out again, hidden. SHOW tests a range, 0 to 4, rather than one docking state.
  write(QStringLiteral("bars.scr"),
        "(prin1 (list \"LOAD\" (D2-TB \"load\" \"" + palette +
          "\") (D2-TB \"exists\" \"tools\")"
          " (D2-TB \"state\" \"TT\")))\n"
          "(prin1 (list \"SHOW\" (D2-TB \"show\" \"TOOLS\") (car (D2-TB \"state\" \"tt\"))"
          " (< -1 (cadr (D2-TB \"state\" \"tt\")) 5)))\n"
          "(prin1 (list \"DOCK\" (D2-TB \"dock\" \"Tools\" 1) (D2-TB \"state\" \"Tools\")))\n"
          "(prin1 (list \"MATRIX\" (D2-TB \"matrix-add\" \"tt\" 0) (D2-TB \"state\" \"tt\")"
          " (D2-TB \"matrix-list\") (D2-TB \"matrix-remove\" \"tt\") (D2-TB \"matrix-list\")))\n"
          "(prin1 (list \"HIDE\" (D2-TB \"hide\" \"tools\") (D2-TB \"state\" \"tools\")))\n"
          "(prin1 (list \"NONE\" (D2-TB \"state\" \"no such bar\") (D2-TB \"show\" \"no such bar\")"
          " (D2-TB \"load\" \"" +
          file(QStringLiteral("none.xml")).toUtf8() +
          "\")))\n"
          "(prin1 (list \"PANEL\" (D2-TB \"matrix-set\" -1) (D2-TB \"matrix-get\")"
          " (D2-TB \"matrix-set\" 1) (D2-TB \"matrix-get\")))\n"
          "_EXIT\n");
  const RunResult result = runScript(module, QStringLiteral("bars.scr"));
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // The first number of a pair is 1 when the call worked and 0 when it was refused. The second
  // number of a state is -1 for a hidden bar but also for an unknown one, so only the first tells
  // (1 -1) from (0 -1). In the matrix the state reads 5, and matrix-list goes from 1 to 0 once the
  // bar is removed.
  for (const QString& shown :
       {QStringLiteral("(\"LOAD\" (1 -9) (1 1) (1 -1))"), // loaded hidden, found by name in any case
        QStringLiteral("(\"SHOW\" (1 -9) 1 T)"),
        QStringLiteral("(\"DOCK\" (1 -9) (1 1))"), // docked left
        QStringLiteral("(\"MATRIX\" (1 -9) (1 5) (1 1) (1 -9) (1 0))"),
        QStringLiteral("(\"HIDE\" (1 -9) (1 -1))"), QStringLiteral("(\"NONE\" (0 -1) (0 -9) (0 -9))"),
        QStringLiteral("(\"PANEL\" (1 -9) (1 -1) (1 -9) (1 1))")})
    EXPECT_TRUE(result.out.contains(shown)) << shown.toStdString() << "\n" << result.out.toStdString();
}
} // namespace
