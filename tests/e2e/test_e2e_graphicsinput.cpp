// Graphics input, temporary drawing and dialogs from LISP in a batch run: object snaps on a line
// the script made, temporary vectors taken and kept, the mode text, grread answered by the
// script's next line, and a DCL dialog made, filled and run to its end without waiting.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Each test writes its input files, runs the program once in batch mode on run.scr and then
// searches the captured output. The scripts print each result as a list headed by its own label,
// so a nil from one call cannot pass for a nil from another. The search is for substrings, so the
// order of the results is not checked.
class GraphicsInputRunTest : public ProgramRunTest
{
};

TEST_F(GraphicsInputRunTest, SnapsVectorsTextsAndGrreadInABatchRun)
{
  // The snap point lies 0.1 from the line's right end, yet "_mid" must give (20 0 0), almost 20
  // units away: the point selects the line, not the nearest midpoint. The line "hello" must
  // directly follow the grread call, which takes it as its input and returns (2 "hello").
  write(QStringLiteral("run.scr"),
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 40.0 0.0 0.0)))\n"
        "(prin1 (list \"END\" (osnap '(39.9 0.05) \"end\")))\n"
        "(prin1 (list \"MID\" (osnap '(39.9 0.05) \"_mid\")))\n"
        "(prin1 (list \"FROM\" (osnap '(39.9 0.05) \"from\") (getvar \"ERRNO\")))\n"
        "(prin1 (list \"VECS\" (grvecs '(1 (0 0) (5 5) 3 (5 5) (10 0)))))\n"
        "(prin1 (list \"DRAW\" (grdraw '(0 0) '(1 1) 2 1)))\n"
        "(prin1 (list \"CLEAR\" (grclear)))\n"
        "(prin1 (list \"MODE\" (grtext -1 \"Mode text\") (getvar \"MODEMACRO\")))\n"
        "(prin1 (list \"BOX\" (grtext -3 \"nowhere\")))\n"
        "(setq g (grread))\nhello\n(prin1 (list \"GR\" g))\n"
        "_EXIT\nN\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  // A timeout or crash ends the test here, since the exit code and output checked below would then
  // say little.
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown : {"(\"END\" (40.0 0.0 0.0))", "(\"MID\" (20.0 0.0 0.0))", "(\"FROM\" nil 121)",
                            "(\"VECS\" nil)", "(\"DRAW\" nil)", "(\"CLEAR\" nil)",
                            "(\"MODE\" \"Mode text\" \"Mode text\")", "(\"BOX\" nil)", "(\"GR\" (2 \"hello\"))"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
}

TEST_F(GraphicsInputRunTest, ADialogRunsToItsEndWithoutWaiting)
{
  write(QStringLiteral("ask.dcl"), "ask : dialog { : edit_box { key = \"name\"; } ok_cancel; }\n");
  // done_dialog comes before start_dialog, so the status 3 is already set and start_dialog returns
  // it at once. The id 999 was never returned by load_dialog, so the second new_dialog must give
  // nil.
  write(QStringLiteral("run.scr"),
        "(setq id (load_dialog \"ask.dcl\"))\n"
        "(prin1 (list \"ID\" (> id 0)))\n"
        "(prin1 (list \"NEW\" (new_dialog \"ask\" id)))\n"
        "(prin1 (list \"SET\" (set_tile \"name\" \"Ann\")))\n"
        "(prin1 (list \"TILE\" (get_tile \"name\")))\n"
        "(start_list \"items\")\n(add_list \"one\")\n(end_list)\n"
        "(done_dialog 3)\n"
        "(prin1 (list \"STATUS\" (start_dialog)))\n"
        "(prin1 (list \"AGAIN\" (new_dialog \"ask\" 999)))\n"
        "(term_dialog)\n(unload_dialog id)\n"
        "_EXIT\n");
  RunOptions options;
  // A dialog that did wait for a user would show up as a timeout after 20 seconds.
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_FALSE(result.timedOut) << "a batch run never waits on a dialog";
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown : {"(\"ID\" T)", "(\"NEW\" T)", "(\"SET\" \"Ann\")", "(\"TILE\" \"Ann\")",
                            "(\"STATUS\" 3)", "(\"AGAIN\" nil)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
}
} // namespace
