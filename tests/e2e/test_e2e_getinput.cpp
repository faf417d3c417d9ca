// Prompts and user input from LISP in a batch run: getpoint, getdist, getkword after initget,
// getint, getreal and getstring take the script's next lines as the user's answers, textbox
// measures a text at the origin whatever its place and rotation, and the
// point answered places a line in the saved drawing, read back by ezdxf.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Requests and answers share one script here, so a test's input is its line order: what follows a
// request is consumed as its answer, not evaluated as LISP.
class GetInputRunTest : public ProgramRunTest
{
};

TEST_F(GetInputRunTest, RequestsTakeTheScriptsNextAnswers)
{
  // Each answer must stay on the line directly after its request; moving or dropping one shifts
  // the rest. The empty line after "Or nothing: " is itself an answer and gives nil. N is enough
  // for No because initget's capitals mark the abbreviation, and the T passed to getstring lets
  // the space in "hello world" through.
  write(QStringLiteral("run.scr"),
        "(setq p (getpoint \"Where <x & y>: \"))\n3,4\n(prin1 (list \"PT\" p))\n"
        "(setq d (getdist \"How far: \"))\n12.5\n(prin1 (list \"DIST\" d))\n"
        "(initget \"Yes No\")\n(setq k (getkword \"Sure? [Yes/No]: \"))\nN\n(prin1 (list \"KW\" k))\n"
        "(setq i (getint \"Count: \"))\n7\n(prin1 (list \"INT\" i))\n"
        "(setq r (getreal \"Factor: \"))\n2.25\n(prin1 (list \"REAL\" r))\n"
        "(setq s (getstring T \"Name: \"))\nhello world\n(prin1 (list \"STR\" s))\n"
        "(setq none (getpoint \"Or nothing: \"))\n\n(prin1 (list \"NONE\" none))\n"
        "(entmake (list (cons 0 \"LINE\") (cons 10 p) (list 11 (+ (car p) d) (cadr p) 0.0)))\n"
        "(prin1 (list \"BOX\" (textbox '((0 . \"TEXT\") (1 . \"ABCD\") (40 . 2.0)))))\n"
        "(entmake '((0 . \"TEXT\") (100 . \"AcDbEntity\") (8 . \"0\") (100 . \"AcDbText\") (10 10.0 10.0 0.0)"
        " (40 . 2.0) (1 . \"ABCD\") (50 . 0.5)))\n"
        "(prin1 (list \"PLACED\" (equal (textbox (entget (entlast))) (textbox '((1 . \"ABCD\") (40 . 2.0))))))\n"
        "_SAVEAS\nDXF\n2018\nasked.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Prompt and answer are matched as one string, so the echo must follow on the same line and the
  // characters < & > must come out unchanged.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Where <x & y>: 3,4"))) << "the prompt is shown as written";
  // BOX is 4.8 wide for four characters of height 2, or 0.6 of the height for each. PLACED
  // compares the box of a text at (10, 10) turned by 0.5 with that of the same string and height
  // alone, so neither position nor rotation may enter the result.
  for (const char* shown : {"(\"PT\" (3.0 4.0 0.0))", "(\"DIST\" 12.5)", "(\"KW\" \"No\")", "(\"INT\" 7)",
                            "(\"REAL\" 2.25)", "(\"STR\" \"hello world\")", "(\"NONE\" nil)",
                            "(\"BOX\" ((0.0 0.0 0.0) (4.8 2.0 0.0)))", "(\"PLACED\" T)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("asked.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace().query('LINE'):\n"
                                    "    print('%g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n",
                                    {file(QStringLiteral("asked.dxf"))});
  // The end's X is the point's 3 plus the distance 12.5, so this row depends on both answers
  // having been stored as numbers.
  EXPECT_EQ(rows, QStringList({QStringLiteral("3,4 15.5,4")}));
}

TEST_F(GetInputRunTest, TextboxOfADrawingsTextIsItsSizeAtTheOrigin)
{
  // Stands alone: a text of ezdxf's drawing measured through its entity list.
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.modelspace().add_text('WIDE TEXT', dxfattribs={'height': 3.0, 'insert': (50, 20),"
                                    " 'rotation': 45})\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print('made')\n",
                                    {file(QStringLiteral("text.dxf"))});
  // The script prints "made" after saving, so any other output means there is no drawing to
  // measure and the test stops here.
  if (made != QStringList{QStringLiteral("made")})
    GTEST_SKIP() << "ezdxf is not installed";
  // The drawing holds a single added text, which entlast therefore finds. The width is only
  // compared with 3.0, leaving the exact figure to the font, while the height is printed in full.
  write(QStringLiteral("box.scr"),
        "(setq b (textbox (entget (entlast))))\n(prin1 (list \"LOW\" (car b) \"HIGH\" (> (car (cadr b)) 3.0) (cadr (cadr b))))\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("box.scr"), file(QStringLiteral("text.dxf"))});
  ASSERT_FALSE(result.timedOut);
  // A low corner at zero shows that the insert (50, 20) and the 45 degree rotation were left out;
  // the high corner's Y equals the text height.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"LOW\" (0.0 0.0 0.0) \"HIGH\" T 3.0)"))) << result.out.toStdString();
}
} // namespace
