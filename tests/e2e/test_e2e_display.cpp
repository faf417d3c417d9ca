// The display side of the developer API in the running program: LISP's graphscr, textscr,
// textpage and redraw, and an add-in named with -ld that switches the screens, clears the command
// window, drives the progress meter, regenerates, reads the background colour, asks one input
// request that the script answers, finds that the colour dialog of a batch run answers nothing at
// once, and that contours and picture export report failure without writing a file.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DisplayRunTest : public ProgramRunTest
{
protected:
  // The add-in, copied into the user-data folder, which the program trusts for code.
  QString addIn()
  {
    QDir().mkpath(file(QStringLiteral("appdata")));
    const QString target = file(QStringLiteral("appdata/NoruTestDisplayAddIn.so"));
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestDisplayAddIn.so"), target));
    return target;
  }
};

TEST_F(DisplayRunTest, LispSwitchesScreensAndRedraws)
{
  write(QStringLiteral("screens.scr"),
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 4.0 3.0 0.0)))\n"
        "(prin1 (list \"REDRAW\" (redraw) (redraw (entlast) 3) (redraw (entlast) 4) (redraw (entlast))))\n"
        "(prin1 (list \"SCREENS\" (textscr) (textpage) (graphscr)))\n"
        "_EXIT\nN\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("screens.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown : {"(\"REDRAW\" nil nil nil nil)", "(\"SCREENS\" nil nil nil)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
}

TEST_F(DisplayRunTest, AnAddInDrivesTheDisplayOfTheProgram)
{
  const QString module = addIn();
  const QByteArray picture = file(QStringLiteral("view.wmf")).toUtf8();
  write(QStringLiteral("display.scr"),
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 4.0 3.0 0.0)))\n"
        "(prin1 (list \"TEXT\" (DISP-TEXTSCR) (DISP-TEXTPAGE) (car (DISP-WINDOW))))\n"
        "(prin1 (list \"GRAPHICS\" (DISP-GRAPHSCR) (car (DISP-WINDOW))))\n"
        "(prin1 (list \"LISPTEXT\" (textscr) (car (DISP-WINDOW)) (graphscr) (car (DISP-WINDOW))))\n"
        "(prin1 (list \"CLEAR\" (DISP-CLEARTEXT)))\n"
        "(prin1 (list \"PROGRESS\" (DISP-PROGRESS \"Counting\")))\n"
        "(prin1 (list \"REGEN\" (DISP-REGEN)))\n"
        "(prin1 (list \"BACKGROUND\" (numberp (DISP-BACKGROUND))))\n"
        "(prin1 (list \"COLOR\" (DISP-COLOR 3 1)))\n"
        "(prin1 (list \"PICTURE\" (DISP-PICTURE \"" + picture + "\" (entlast))))\n"
        "(setq answer (DISP-INPUT \"Where: \"))\n4,2\n"
        "(prin1 (list \"INPUT\" (car answer) (cadr answer)))\n"
        "_EXIT\nN\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"),
                                QStringLiteral("display.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown :
       {"(\"TEXT\" T T 1)", "(\"GRAPHICS\" T 0)", "(\"LISPTEXT\" nil 1 nil 0)", "(\"CLEAR\" T)",
        "(\"PROGRESS\" (1 1 1))", "(\"REGEN\" T)", "(\"BACKGROUND\" T)", "(\"COLOR\" nil)",
        "(\"PICTURE\" (0 0))", "(\"INPUT\" 4 (4.0 2.0 0.0))"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(picture))) << "no picture is written";
}
} // namespace
