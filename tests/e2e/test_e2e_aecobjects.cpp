// The architectural objects in the running program: the add-in's command loads the
// architectural base modules by name, the auto-loader asks for the property plug-in that is not
// installed and the run goes on; the objects made in the open drawing are found in model space as
// objects of their classes with the values they were given, and the program ends normally.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class AecObjectsRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                                  QStringLiteral("NoruTestAecObjects.tx"), QStringLiteral("-b"),
                                  QStringLiteral("run.scr")},
                                 options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    return result;
  }
};

TEST_F(AecObjectsRun, TheObjectsMadeByTheAddInAnswerFromModelSpace)
{
  const RunResult result = runScript("NORUTESTAECLIST\nNORUTESTAECMAKE\nNORUTESTAECLIST\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString& out = result.out;
  // Before the modules load there are no architectural classes and nothing of them.
  EXPECT_TRUE(out.contains(QStringLiteral("architectural objects in model space: 0"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("architectural objects made: 5"))) << out.toStdString();
  const char* expected[] = {
    "AECDbWall: 5000, 300, 3000, ridge 3500",
    "AECDbStair: 1000, kind 600, turn 4, riser 175, tread 260",
    "AECDbSlab: 200, holes 1, area 23000000",
    "AECDbDoor: 900, 2100, on AECDbWall, x 1200, y -50",
    "AECDbWindowAssembly: 3000, 1500, cells 900/900/1000",
    "architectural objects in model space: 5",
  };
  for (const char* line : expected)
    EXPECT_TRUE(out.contains(QString::fromLatin1(line))) << line << "\n" << out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("rror"))) << result.err.toStdString();

  // The session's log (lines end in CR LF): the property plug-in asked for and missed once a family, and the
  // architectural unload step taking the modules away at exit.
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QStringList log = read(session + QStringLiteral("/log.txt")).split(QLatin1Char('\n'));
  auto at = [&log](const QString& text, int from) {
    for (int i = from; i < log.size(); ++i)
      if (log[i].trimmed().endsWith(text))
        return i;
    return -1;
  };
  const int base = at(QStringLiteral("] Loading AecBase"), 0);
  ASSERT_GE(base, 0);
  const int props = at(QStringLiteral("] Loading Aecprops"), base);
  ASSERT_GE(props, 0);
  EXPECT_TRUE(log.value(props + 1).trimmed().endsWith(QStringLiteral("--> failed")));
  EXPECT_GE(at(QStringLiteral("] Loading AecArchBase"), props), 0);
  const int archOut = at(QStringLiteral("] Unloading AecArchBase"), props);
  ASSERT_GE(archOut, 0);
  EXPECT_GE(at(QStringLiteral("] Unloading AecBase"), archOut), 0);
}
} // namespace
