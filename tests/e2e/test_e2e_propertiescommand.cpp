// PROPERTIES in a batch run of the program: typed, and as the "_PROPERTIES" a double-click on a
// block-editor entity queues, it runs (there is no palette to show) and the script goes on to
// the end, whose drawing ezdxf reads back.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class PropertiesCommandRunTest : public ProgramRunTest
{};

TEST_F(PropertiesCommandRunTest, TypedAndQueuedPropertiesRunAndTheScriptGoesOn)
{
  const QString saved = file(QStringLiteral("after.dxf"));
  write(QStringLiteral("props.scr"), "PROPERTIES\nLINE\n0,0\n10,0\n\n_PROPERTIES\nLINE\n0,5\n10,5\n\n"
                                     "_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("props.scr"))}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command"))) << result.out.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  EXPECT_EQ(ezdxfFacts(saved).filter(QStringLiteral("LINE")),
            (QStringList{QStringLiteral("LINE 0,0 10,0"), QStringLiteral("LINE 0,5 10,5")}));
}
} // namespace
