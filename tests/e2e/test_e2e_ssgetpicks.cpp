// Interactive selections of ssget in a batch run, answered by the script's lines: the document's
// input engine fills the request's own set, so that ":D" keeps an entity picked twice, a set
// without it holds the entity once, and a filter list keeps only what passes it.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class SsgetPicksRunTest : public ProgramRunTest
{
};

TEST_F(SsgetPicksRunTest, PicksFollowTheModesSetSettingsAndTheFilter)
{
  write(QStringLiteral("picks.scr"),
        "(entmake '((0 . \"CIRCLE\") (10 3.0 3.0 0.0) (40 . 1.0)))\n"
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 4.0 4.0 0.0)))\n"
        "(setq d (ssget \":D\"))\nL\nL\n\n(prin1 (list \"DUPLICATES\" (sslength d)))\n"
        "(setq u (ssget))\nL\nL\n\n(prin1 (list \"ONCE\" (sslength u)))\n"
        "(setq c (ssget '((0 . \"CIRCLE\"))))\nALL\n\n"
        "(prin1 (list \"CIRCLES\" (sslength c) (cdr (assoc 0 (entget (ssname c 0))))))\n"
        "(prin1 (list \"NOLINE\" (ssget \":S\" '((0 . \"ARC\")))))\nALL\n"
        "_SAVEAS\nDXF\n2018\npicks.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("picks.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown : {"(\"DUPLICATES\" 2)", "(\"ONCE\" 1)", "(\"CIRCLES\" 1 \"CIRCLE\")", "(\"NOLINE\" nil)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
}
} // namespace
