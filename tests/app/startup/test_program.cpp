// The program noru itself, run as a user would run it on a machine without a display.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "crashreport.h"
#include "support/paths.h"

namespace
{
const char* const kVersionReport = "Version Information:\n"
                                   "Product version: 2021.2.1.3523 (rHEAD)\n"
                                   "File version: 21.2.1.HEAD\n"
                                   "Date:  2022-02-18 11:05:06 +0100 (Fri, 18 Feb 2022)\n";

struct ProgramRun
{
  int exitCode = -1;
  QProcess::ExitStatus exitStatus = QProcess::CrashExit;
  QString out;
  QString err;
};

// A private home, user-data and machine-settings folder per run, and no display.
class ProgramFixture : public ::testing::Test
{
protected:
  QString home() const { return m_home.path(); }
  QString userData() const { return home() + QStringLiteral("/appdata"); }
  QString sessions() const
  {
    return userData() + QStringLiteral("/crashes/") + QFileInfo(home()).fileName() +
           QStringLiteral("/sessions");
  }

  ProgramRun run(const QStringList& arguments, const QString& userDataFolder,
                 const QString& environmentArgs = QString(), bool withEnvironmentArgs = false)
  {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ImbraArgs", "NORU_RESOURCES_FILE"})
      environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), home() + QStringLiteral("/machine"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    environment.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), userDataFolder);
    if (withEnvironmentArgs)
      environment.insert(QStringLiteral("ImbraArgs"), environmentArgs);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(noru::test::binDir() + QStringLiteral("/noru"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    ProgramRun result;
    result.exitCode = process.exitCode();
    result.exitStatus = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
  }

  // A script whose only command ends the program.
  QString exitScript() const
  {
    const QString path = home() + QStringLiteral("/exit.scr");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write("_EXIT\n");
    return path;
  }

  QString runtime() const
  {
    const QString folder = home() + QStringLiteral("/runtime");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
  }

  static QStringList entries(const QString& folder)
  {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  }

  // The run's session ended cleanly: one folder under "good" with a closed log, none under "bad".
  void expectEndedSession(const QString& sessionsFolder)
  {
    EXPECT_TRUE(entries(sessionsFolder + QStringLiteral("/bad")).isEmpty());
    const QStringList good = entries(sessionsFolder + QStringLiteral("/good"));
    ASSERT_EQ(good.size(), 1);
    QFile log(sessionsFolder + QStringLiteral("/good/") + good.first() + QStringLiteral("/log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("started at ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Crash handler: not started")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nended at ")));
  }

private:
  QTemporaryDir m_home;
};

// The symbols that nm lists of the program, demangled; empty when nm cannot be run.
QString programSymbols(const QStringList& options)
{
  QProcess nm;
  nm.start(QStringLiteral("nm"),
           options + QStringList{QStringLiteral("-C"), noru::test::binDir() + QStringLiteral("/noru")});
  if (!nm.waitForFinished(30000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0)
    return QString();
  return QString::fromUtf8(nm.readAllStandardOutput());
}

TEST(ProgramBinary, HoldsTheIconHandlerAndExportsThePerformanceLog)
{
  const QString symbols = programSymbols({});
  if (symbols.isEmpty())
    GTEST_SKIP() << "nm cannot read the program";
  // Built at program load, which registers it with the kernel; main clears it at shut-down.
  EXPECT_TRUE(symbols.contains(QStringLiteral(" vyIconHandler\n")));
  // Modules outside the program create the performance log through the program's own exports.
  const QString exported = programSymbols({QStringLiteral("-D"), QStringLiteral("--defined-only")});
  EXPECT_TRUE(exported.contains(QStringLiteral("CVyPerformanceLogFile::CVyPerformanceLogFile()")));
  EXPECT_TRUE(exported.contains(QStringLiteral("CVyPerformanceLogFile::FileName()")));
}

TEST_F(ProgramFixture, VersionIsPrintedWithoutDisplayAndTheSessionEnds)
{
  QDir().mkpath(userData());
  const ProgramRun result = run({QStringLiteral("--version")}, userData());
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, QString::fromLatin1(kVersionReport)) << result.err.toStdString();
  expectEndedSession(sessions());

  // The crash handler was handed the texts of this run.
  const CrashHandlerParameters parameters =
    ReadCrashHandlerParameters((userData() + QStringLiteral("/crashes")).toStdWString());
  EXPECT_EQ(parameters.size(), 12u);
  EXPECT_EQ(parameters.at("imageNameUTF8"), (noru::test::binDir() + QStringLiteral("/noru")).toStdString());
  EXPECT_EQ(parameters.at("rootFolderUTF8"), (userData() + QStringLiteral("/crashes")).toStdString());
}

TEST_F(ProgramFixture, ANormalRunLogsItsStepsEachOnALineOfItsOwn)
{
  QDir().mkpath(userData());
  // A full start, ended by the one command of a script.
  const ProgramRun result = run({QStringLiteral("-b"), exitScript()}, userData());
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  expectEndedSession(sessions());

  const QStringList good = entries(sessions() + QStringLiteral("/good"));
  ASSERT_EQ(good.size(), 1);
  QFile log(sessions() + QStringLiteral("/good/") + good.first() + QStringLiteral("/log.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList records = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_GE(records.size(), 3);
  EXPECT_TRUE(records.first().startsWith(QStringLiteral("started at ")));
  EXPECT_TRUE(records.last().startsWith(QStringLiteral("ended at ")));
  const QRegularExpression kernelRecord(
    QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\[([^\\]]+)\\] ([^\\r\\n]*)$"));
  QStringList steps;
  for (int i = 1; i < records.size() - 1; ++i) {
    const QRegularExpressionMatch match = kernelRecord.match(records[i]);
    ASSERT_TRUE(match.hasMatch()) << records[i].toStdString();
    if (match.captured(1) == QLatin1String("tq-system-logfile"))
      steps << match.captured(2);
  }
  // The shut-down clears the icons first and ends crash handling last.
  const int start = steps.indexOf(QStringLiteral("Start application"));
  const int exit = steps.indexOf(QStringLiteral("Exit Application Initiation"));
  const int crash = steps.indexOf(QStringLiteral("Shut down Crash Reporter"));
  EXPECT_GE(start, 0) << steps.join(QLatin1Char('|')).toStdString();
  EXPECT_GT(exit, start) << steps.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(crash, steps.size() - 1) << steps.join(QLatin1Char('|')).toStdString();
  EXPECT_LT(exit, crash);
}

TEST_F(ProgramFixture, ArgumentsFromTheEnvironmentReplaceTheCommandLine)
{
  QDir().mkpath(userData());
  const ProgramRun replaced =
    run({QStringLiteral("a.dxf")}, userData(), QStringLiteral("-nologo --version"), true);
  EXPECT_EQ(replaced.exitCode, 0);
  EXPECT_EQ(replaced.out, QString::fromLatin1(kVersionReport));

  // The environment's arguments replace the real "--version": a full start, ended by its script.
  const ProgramRun emptied =
    run({QStringLiteral("--version")}, userData(), QStringLiteral("-b ") + exitScript(), true);
  EXPECT_EQ(emptied.exitCode, 0);
  EXPECT_FALSE(emptied.out.contains(QStringLiteral("Version Information:")));
}

TEST_F(ProgramFixture, UnusableUserDataFolderIsNamedAndTheRunEndsCleanly)
{
  // A plain file where the user-data folder belongs: refused even for root.
  const QString blocked = home() + QStringLiteral("/blocked");
  QFile file(blocked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  const ProgramRun result = run({}, blocked);
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.err.contains(QStringLiteral("Make following folder write enabled:\n") + blocked))
    << result.err.toStdString();
  // Without a user-data folder the crashes go to the private runtime folder.
  expectEndedSession(runtime() + QStringLiteral("/noru_crash_database/") + QFileInfo(home()).fileName() +
                     QStringLiteral("/sessions"));
}
} // namespace
