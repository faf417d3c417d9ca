// Corners, angles, orientations, unit conversions, files and alerts from LISP in a batch run:
// the requests take the script's next lines (initget's keywords among them), cvunit converts by the program's own unit file, a
// length converted draws a line that ezdxf reads back, findfile searches the support paths, and
// neither an alert nor a file question waits for anybody: the script's next line answers the
// file question as it answers a command's (FILEDIA 0 asks on the command line).
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Each test writes a script, runs the program on it with -b and looks for expected texts in what
// the run printed. In the scripts a LISP expression that asks for something is followed by the
// line that answers it, and a prin1 of a labelled list then prints the value, so that each
// expected text names the case it belongs to. The conversion test also saves a drawing and
// measures its line with ezdxf.
class UnitsAndFilesRunTest : public ProgramRunTest
{
protected:
  void expectShown(const RunResult& result, std::initializer_list<const char*> shown)
  {
    // Every text is looked for on its own with a non-fatal check, so one run reports all that are
    // missing. The order of the texts in the output is not checked.
    for (const char* text : shown)
      EXPECT_TRUE(result.out.contains(QString::fromLatin1(text))) << text << "\n" << result.out.toStdString()
                                                                  << result.err.toStdString();
  }
};

TEST_F(UnitsAndFilesRunTest, CornersAnglesAndOrientationsTakeTheScriptsAnswers)
{
  // An answer must stand directly after its request, or it would be read as the next expression.
  // Angles are typed in degrees and come back in radians within one turn: -90 becomes 270 degrees
  // (4.712...) and -30 becomes 330 (5.759...). The empty line after "Or nothing" gives nil, and
  // the typed h comes back as "Half", spelled as initget had it.
  write(QStringLiteral("ask.scr"),
        "(setq c (getcorner '(1 1) \"Other corner: \"))\n5,7\n(prin1 (list \"CORNER\" c))\n"
        "(setq a (getangle \"Angle <deg>: \"))\n45\n(prin1 (list \"ANGLE\" (equal a 0.7853981633974483 1e-9)))\n"
        "(setq o (getorient '(0 0) \"Direction: \"))\n-90\n"
        "(prin1 (list \"ORIENT\" (equal o 4.71238898038469 1e-9)))\n"
        "(setq m (getangle '(2 2) \"Clockwise: \"))\n-30\n"
        "(prin1 (list \"NEGATIVE\" (equal m 5.759586531581287 1e-9)))\n"
        "(setq n (getangle \"Or nothing: \"))\n\n(prin1 (list \"NOANGLE\" n))\n"
        "(initget \"Undo\")\n(setq k (getcorner '(0 0) \"Corner [Undo]: \"))\nU\n(prin1 (list \"KEYWORD\" k))\n"
        "(initget \"Exit\")\n(setq e (getpoint \"Point or [Exit]: \"))\nE\n(prin1 (list \"POINTKEY\" e))\n"
        "(initget \"Half\")\n(setq h (getdist '(0 0) \"Distance or [Half]: \"))\nh\n(prin1 (list \"DISTKEY\" h))\n"
        "_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("ask.scr")});
  ASSERT_FALSE(result.timedOut);
  // The exit code means something only after a normal exit, so a crash must stop the test here.
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  expectShown(result, {"Other corner: 5,7", "Angle <deg>: 45", "(\"CORNER\" (5.0 7.0 0.0))", "(\"ANGLE\" T)",
                       "(\"ORIENT\" T)", "(\"NEGATIVE\" T)", "(\"NOANGLE\" nil)", "(\"KEYWORD\" \"Undo\")",
                       "(\"POINTKEY\" \"Exit\")", "(\"DISTKEY\" \"Half\")"});
}

TEST_F(UnitsAndFilesRunTest, ConversionsUseTheProgramsUnitFileAndTheDrawingsUnits)
{
  // LUNITS 5 makes rtos without a mode write 2.75 as a fraction, and it is set back to 2 before
  // the drawing is saved. The line made last is one foot in millimetres long, 304.8.
  write(QStringLiteral("units.scr"),
        "(prin1 (list \"IN-MM\" (cvunit 1 \"inch\" \"mm\")))\n"
        "(prin1 (list \"MI-KM\" (equal (cvunit 1 \"mile\" \"km\") 1.609344 1e-9)))\n"
        "(prin1 (list \"C-F\" (equal (cvunit 100 \"celsius\" \"fahrenheit\") 212.0 1e-6)))\n"
        "(prin1 (list \"DEG\" (equal (cvunit 180 \"degree\" \"radian\") 3.141592653589793 1e-12)))\n"
        "(prin1 (list \"UNRELATED\" (cvunit 1 \"inch\" \"kelvin\")))\n"
        "(prin1 (list \"UNKNOWN\" (cvunit 1 \"furlong\" \"inch\")))\n"
        "(prin1 (list \"DISTOF\" (distof \"12.5\")))\n"
        "(prin1 (list \"NODIST\" (distof \"twelve\")))\n"
        "(prin1 (list \"ANGTOF\" (equal (angtof \"90\" 0) 1.5707963267948966 1e-12)))\n"
        "(prin1 (list \"ARCH\" (rtos 18.5 4 2)))\n(prin1 (list \"ENG\" (rtos 18.5 3 2)))\n"
        "(prin1 (list \"DMS\" (angtos 0.7853981633974483 1 4)))\n"
        "(setvar \"LUNITS\" 5)\n(prin1 (list \"DRAWING\" (rtos 2.75)))\n(setvar \"LUNITS\" 2)\n"
        "(entmake (list (cons 0 \"LINE\") (list 10 0.0 0.0 0.0) (list 11 (cvunit 1 \"foot\" \"mm\") 0.0 0.0)))\n"
        "_SAVEAS\nDXF\n2018\nfoot.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("units.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // prin1 escapes the quotes inside a string, so the inch mark is expected with a backslash before
  // it.
  expectShown(result, {"(\"IN-MM\" 25.4)", "(\"MI-KM\" T)", "(\"C-F\" T)", "(\"DEG\" T)", "(\"UNRELATED\" nil)",
                       "(\"UNKNOWN\" nil)", "(\"DISTOF\" 12.5)", "(\"NODIST\" nil)", "(\"ANGTOF\" T)",
                       "(\"ARCH\" \"1'-6 1/2\\\"\")", "(\"ENG\" \"1'-6.50\\\"\")", "(\"DMS\" \"45d0'0\\\"\")",
                       "(\"DRAWING\" \"2 3/4\")"});
  // Checked before the skip, so that the save is tested even where ezdxf is missing.
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("foot.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace().query('LINE'):\n"
                                    "    print('%g' % (e.dxf.end.x - e.dxf.start.x))\n",
                                    {file(QStringLiteral("foot.dxf"))});
  // Comparing the whole list also proves that the model space holds exactly one LINE.
  EXPECT_EQ(rows, QStringList({QStringLiteral("304.8")}));
}

TEST_F(UnitsAndFilesRunTest, FilesAndAlertsNeverWaitForADialog)
{
  // The first two file questions come before FILEDIA is set to 0, the third after it. Names typed
  // without an extension get the one asked for, so plan becomes plan.dwg, and an empty line gives
  // nil.
  write(QStringLiteral("files.scr"),
        "(prin1 (list \"FOUND\" (findfile \"vycad.unt\")))\n"
        "(prin1 (list \"MISSING\" (findfile \"no-such-file.lsp\")))\n"
        "(alert \"Look here\")\n(prin1 (list \"ALERTED\" T))\n"
        "(prin1 (list \"SCRIPTED\" (getfiled \"Pick a drawing\" \"\" \"dwg\" 0)))\nsite/plan\n"
        "(prin1 (list \"NONE\" (getfiled \"Pick a drawing\" \"\" \"dwg\" 0)))\n\n"
        "(setvar \"FILEDIA\" 0)\n"
        "(setq f (getfiled \"Drawing to use\" \"\" \"dwg\" 1))\nplan\n(prin1 (list \"TYPED\" f))\n"
        "(prin1 (list \"MENU\" (menucmd \"\")))\n"
        "_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("files.scr")},
                               RunOptions{});
  ASSERT_FALSE(result.timedOut) << "a dialog waited";
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("(message, WARNING): Look here")))
    << "the alert is reported where it went instead of waiting: " << result.err.toStdString();
  // The FOUND result is left out here because its path depends on the machine.
  expectShown(result, {"(\"MISSING\" nil)", "(\"ALERTED\" T)", "Pick a drawing: site/plan", "(\"SCRIPTED\" \"site/plan.dwg\")", "(\"NONE\" nil)", "Drawing to use: plan", "(\"TYPED\" \"plan.dwg\")",
                       "(\"MENU\" nil)"});
  const int found = result.out.indexOf(QStringLiteral("(\"FOUND\" \""));
  // If findfile gave nil, no quote would follow the label and the search would return -1.
  ASSERT_GE(found, 0) << result.out.toStdString();
  // The searched text is 10 characters long, so the path starts at found + 10 and runs to the next
  // quote.
  const QString path = result.out.mid(found + 10, result.out.indexOf(QLatin1Char('"'), found + 10) - found - 10);
  EXPECT_TRUE(path.endsWith(QStringLiteral("vycad.unt"))) << path.toStdString();
  // The ending alone would also accept the bare name handed back; an absolute path shows that the
  // file was located.
  EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
}
} // namespace
