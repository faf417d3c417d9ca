// Documents and extents of the developer API in the running program: an add-in named with -ld
// saves the drawing under a new name in an existing folder (read back by ezdxf), lists the open
// documents, and answers RGB values and an entity's extents.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Runs the whole program on LISP scripts that call an add-in's DOCS- functions, and checks the
// effect in two places: the lists each script prints to the program's output, and the DXF file it
// saves, read back by ezdxf. A test copies the add-in and writes its script before the run, which
// is given both by name. The read-back comes last, so a machine without ezdxf still checks the
// printed answers before the test is skipped.
class DocumentsRunTest : public ProgramRunTest
{
protected:
  // The add-in, copied into the user-data folder, which the program trusts for code.
  QString addIn()
  {
    // QFile::copy makes no folders, so the target's folder has to exist first.
    QDir().mkpath(file(QStringLiteral("appdata")));
    const QString target = file(QStringLiteral("appdata/NoruTestDocumentsAddIn.so"));
    // QFile::copy does not overwrite, so a copy already at this path would make it fail.
    QFile::remove(target);
    // EXPECT, as the bare return inside ASSERT does not compile in a method that returns a value;
    // a failed copy is recorded and the path is returned all the same.
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestDocumentsAddIn.so"), target));
    return target;
  }
};

TEST_F(DocumentsRunTest, AnAddInSavesUnderANewNameAndReadsTheDrawing)
{
  const QString module = addIn();
  // Only out is made; none stays absent, so the second DOCS-SAVEAS has no folder to write into and
  // must answer nil.
  QDir().mkpath(file(QStringLiteral("out")));
  const QByteArray target = file(QStringLiteral("out/copy.dxf")).toUtf8();
  // NAMES is asked after the save, so the list must already hold the new path; nth counts from 0,
  // which makes (nth 1 ...) the second of the two names.
  write(QStringLiteral("run.scr"),
        "(entmake '((0 . \"LINE\") (10 1.0 2.0 0.0) (11 4.0 6.0 3.0)))\n"
        "(prin1 (list \"BOX\" (DOCS-BOX (entlast))))\n"
        "(prin1 (list \"RGB\" (DOCS-RGB 1) (DOCS-RGB 5)))\n"
        "(prin1 (list \"VPORTS\" (DOCS-VPORTS)))\n"
        "(prin1 (list \"SAVED\" (DOCS-SAVEAS \"" + target + "\")))\n"
        "(prin1 (list \"MISSING\" (DOCS-SAVEAS \"" + file(QStringLiteral("none/x.dxf")).toUtf8() + "\")))\n"
        "(prin1 (list \"NAMES\" (length (DOCS-NAMES)) (nth 1 (DOCS-NAMES))))\n"
        "_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"),
                                QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // The line rises on every axis, so its box is simply its two ends. The RGB numbers hold red in
  // the highest byte: 16711680 is 255 * 65536, pure red for colour 1, and 255 is pure blue for
  // colour 5.
  for (const QString& shown :
       {QStringLiteral("(\"BOX\" ((1.0 2.0 0.0) (4.0 6.0 3.0)))"), QStringLiteral("(\"RGB\" 16711680 255)"),
        QStringLiteral("(\"VPORTS\" (2 (0.0 0.0) (1.0 1.0)))"),
        QStringLiteral("(\"SAVED\" T)"), QStringLiteral("(\"MISSING\" nil)"),
        QStringLiteral("(\"NAMES\" 2 \"") + QString::fromUtf8(target) + QStringLiteral("\")")})
    EXPECT_TRUE(result.out.contains(shown)) << shown.toStdString() << "\n" << result.out.toStdString();
  // The refused save must not have created the folder it lacked.
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("none"))));
  ASSERT_TRUE(QFileInfo::exists(QString::fromUtf8(target)));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                                    "    print('%g,%g,%g %g,%g,%g' % (tuple(e.dxf.start) + tuple(e.dxf.end)))\n",
                                    {QString::fromUtf8(target)});
  // %g prints 1.0 as 1, and the single row also shows that the file holds just one LINE.
  EXPECT_EQ(rows, QStringList({QStringLiteral("1,2,0 4,6,3")}));
}
} // namespace

namespace
{
// Undoing a spline fit has to drop the vertex the fit added (flag 8, at 1,1), keep the two frame
// vertices (flag 16) and clear the flags on what remains.
TEST_F(DocumentsRunTest, AFittedPolylineBecomesSimpleInTheSavedDrawing)
{
  const QString module = addIn();
  // The polyline is complete only with its SEQEND; entnext without an argument then gives the
  // drawing's first entity, the polyline itself.
  write(QStringLiteral("unfit.scr"),
        "(entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 4) (75 . 6)))\n"
        "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (70 . 16)))\n"
        "(entmake '((0 . \"VERTEX\") (10 1.0 1.0 0.0) (70 . 8)))\n"
        "(entmake '((0 . \"VERTEX\") (10 2.0 0.0 0.0) (70 . 16)))\n"
        "(entmake '((0 . \"SEQEND\")))\n"
        "(setq p (entnext))\n"
        "(prin1 (list \"UNFIT\" (cdr (assoc 0 (entget p))) (DOCS-UNFIT p) (DOCS-UNFIT p)))\n"
        "_SAVEAS\nDXF\n2018\nunfit.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"),
                                QStringLiteral("unfit.scr")});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // LISP evaluates the arguments from left to right, so T belongs to the first DOCS-UNFIT and nil
  // to the second.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"UNFIT\" \"POLYLINE\" T nil)"))) << "a simple polyline has nothing to undo\n"
                                                                      << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("unfit.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "for p in ezdxf.readfile(sys.argv[1]).modelspace().query('POLYLINE'):\n"
                                    "    print(p.dxf.flags & 6, ' '.join('%g,%g/%d' % (v.dxf.location.x,"
                                    " v.dxf.location.y, v.dxf.flags) for v in p.vertices))\n",
                                    {file(QStringLiteral("unfit.dxf"))});
  // The mask 6 keeps the two fit bits, 2 and 4, of the polyline's flags: 0 means neither is left.
  EXPECT_EQ(rows, QStringList({QStringLiteral("0 0,0/0 2,0/0")}));
}
} // namespace

namespace
{
TEST_F(DocumentsRunTest, APolylineBecomesACatmullRomCurveInTheSavedDrawing)
{
  const QString module = addIn();
  // The call with tension 1.5 comes first, so the T of the second also shows that the refusal left
  // the polyline fit for conversion.
  write(QStringLiteral("catrom.scr"),
        "(entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 0)))\n"
        "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))\n"
        "(entmake '((0 . \"VERTEX\") (10 10.0 0.0 0.0)))\n"
        "(entmake '((0 . \"SEQEND\")))\n"
        "(setq p (entnext))\n"
        "(prin1 (list \"CATROM\" (DOCS-CATROM p 3 1.5) (DOCS-CATROM p 3 0.5)))\n"
        "_SAVEAS\nDXF\n2018\ncurve.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"),
                                QStringLiteral("catrom.scr")});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"CATROM\" nil T)"))) << "a tension above 1 is refused\n"
                                                                       << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("curve.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "for p in ezdxf.readfile(sys.argv[1]).modelspace().query('POLYLINE'):\n"
                                    "    v = list(p.vertices)\n"
                                    "    print(p.dxf.flags & 6, len(v), sum(1 for x in v if x.dxf.flags & 16),"
                                    " sum(1 for x in v if x.dxf.flags & 8), '%g' % v[-1].dxf.location.x)\n",
                                    {file(QStringLiteral("curve.dxf"))});
  // Curve-fit bit 2 is set; the 25 vertices are the 2 original frame points and 23 on the curve,
  // which ends at x 10 like the frame.
  EXPECT_EQ(rows, QStringList({QStringLiteral("2 25 2 23 10")}));
}
} // namespace
