// The dynamic block converter in the running program: the start table loads "Blockconvert",
// which brings the customizable blocks module along and registers its two commands; and a
// dynamic block made in the open drawing by a test add-in saves with its definition and its
// references.
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 30000;

class BlockConvertRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QString& addIn, const QProcessEnvironment& extra = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kBoundMs;
    options.extra = extra;
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), addIn, QStringLiteral("-b"),
                                  QStringLiteral("run.scr")},
                                 options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    return result;
  }
};

TEST_F(BlockConvertRun, TheStartedProgramHasBothConversionCommands)
{
  QProcessEnvironment extra;
  const QString listed = file(QStringLiteral("commands.txt"));
  extra.insert(QStringLiteral("NORU_TEST_COMMAND_LIST"), listed);
  const RunResult result = runScript("NORUTESTCOMMANDS\n", QStringLiteral("NoruTestCommandList.tx"), extra);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  QSet<QString> commands;
  for (const QString& line : read(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (line.startsWith(QLatin1String("COMMAND ")))
      commands << line.section(QLatin1Char(' '), 1, 1);
  EXPECT_TRUE(commands.contains(QStringLiteral("-CBCONVERT"))) << read(listed).toStdString();
  EXPECT_TRUE(commands.contains(QStringLiteral("CBCONVERT"))) << read(listed).toStdString();
}

TEST_F(BlockConvertRun, ADynamicBlockMadeByTheAddInSavesWithItsDefinitionAndReferences)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript("NORUTESTDYNBLOCK\n_SAVEAS\nDXF\n2018\nout.dxf\n",
                                     QStringLiteral("NoruTestDynBlockFactory.tx"));
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("dynamic block DYNDOOR: 2 references, 1 representations")))
    << result.out.toStdString();
  const QStringList facts = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "b = d.blocks.get('DYNDOOR')\n"
                                     "print('block', 'none' if b is None else len([e for e in b if e.dxftype() == 'LINE']))\n"
                                     "for e in d.modelspace():\n"
                                     "    if e.dxftype() == 'INSERT':\n"
                                     "        n = e.dxf.name\n"
                                     "        lines = len([x for x in d.blocks.get(n) if x.dxftype() == 'LINE'])\n"
                                     "        print('INSERT', 'DYNDOOR' if n == 'DYNDOOR' else n[:2], lines, '%g,%g' % (e.dxf.insert.x, e.dxf.insert.y))\n",
                                     {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(facts, (QStringList{QStringLiteral("block 4"), QStringLiteral("INSERT DYNDOOR 4 0,0"),
                                QStringLiteral("INSERT DYNDOOR 4 20,0"), QStringLiteral("INSERT *U 4 0,20")}));
}

// The conversion's prompts are not built yet: a typed conversion fails as such, and a batch run
// stops on it with a failure rather than going on as if it had converted.
TEST_F(BlockConvertRun, ATypedConversionFailsOpenlyAndEndsTheBatchRunWithAFailure)
{
  const RunResult result = runScript("-CBCONVERT\nNORUTESTDYNBLOCK\n", QStringLiteral("NoruTestDynBlockFactory.tx"));
  EXPECT_NE(result.exitCode, 0) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Block conversion is not available in this build.")))
    << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("dynamic block DYNDOOR"))) << result.out.toStdString();
}
} // namespace
