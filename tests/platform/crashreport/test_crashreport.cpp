#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "crashreport.h"

namespace
{
CrashHandlerParameters twelveKeys(const QString& root)
{
  const std::string folder = root.toStdString();
  return {{"appNameUTF8", "noru"},
          {"programNameUTF8", "noru"},
          {"appVersionUTF8", "21.2.1.3523"},
          {"manufacturerUTF8", "Velkrane"},
          {"mailToUTF8", "crash@example.org"},
          {"mailSubjectUTF8", "Crash report"},
          {"urlUTF8", "https://example.org/crash"},
          {"imageNameUTF8", "/opt/noru/bin/noru"},
          {"rootFolderUTF8", folder},
          {"userNameUTF8", "J\xc3\xbcrgen"},
          {"sessionFolderUTF8", folder + "/bad/session_1"},
          {"historyFileNameUTF8", folder + "/bad/session_1/history.txt"}};
}

// A handler program that reports its arguments and then waits to be stopped.
QString writeHandler(const QString& folder)
{
  const QString path = QDir(folder).filePath(QStringLiteral("handler.sh"));
  QFile script(path);
  script.open(QIODevice::WriteOnly);
  script.write("#!/bin/sh\necho \"$@\" > \"$PWD/handler-args.txt\"\nexec sleep 30\n");
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

bool waitForFile(const QString& path)
{
  QElapsedTimer timer;
  timer.start();
  while (!QFileInfo::exists(path) || QFileInfo(path).size() == 0) {
    if (timer.elapsed() > 10000)
      return false;
    QThread::msleep(10);
  }
  return true;
}
} // namespace

TEST(CrashReport, WritesItsTwelveKeysToAPrivateFolder)
{
  QTemporaryDir temp;
  const QString folder = temp.filePath(QStringLiteral("crashes"));
  const CrashHandlerParameters keys = twelveKeys(folder);

  // No handler program here: the start fails, but the record is there for the handler to come.
  EXPECT_FALSE(StartCrashHandler(temp.filePath(QStringLiteral("missing-handler")).toStdWString(),
                                 folder.toStdWString(), keys));
  EXPECT_FALSE(IsCrashHandlerRunning());

  const CrashHandlerParameters read = ReadCrashHandlerParameters(folder.toStdWString());
  EXPECT_EQ(read.size(), 12u);
  EXPECT_EQ(read, keys);

  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileDevice::Permissions owner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  EXPECT_EQ(QFileInfo(folder).permissions() & owner, owner);
  EXPECT_EQ(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
  const QFileInfo record(QString::fromStdWString(CrashHandlerParametersFile(folder.toStdWString())));
  EXPECT_TRUE(record.exists());
  EXPECT_EQ(record.permissions() & others, QFileDevice::Permissions());
}

TEST(CrashReport, StartsTheHandlerWithTheRecordAndStopsIt)
{
  QTemporaryDir temp;
  const QString folder = temp.filePath(QStringLiteral("crashes"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString handler = writeHandler(temp.path());

  ASSERT_TRUE(StartCrashHandler(handler.toStdWString(), folder.toStdWString(), twelveKeys(folder)));
  EXPECT_TRUE(IsCrashHandlerRunning());

  const QString argsFile = QDir(folder).filePath(QStringLiteral("handler-args.txt"));
  ASSERT_TRUE(waitForFile(argsFile));
  QFile args(argsFile);
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  const QString line = QString::fromUtf8(args.readAll()).trimmed();
  EXPECT_TRUE(line.startsWith(QStringLiteral("--pid ")));
  EXPECT_TRUE(line.endsWith(QStringLiteral("--parameters ") +
                            QString::fromStdWString(CrashHandlerParametersFile(folder.toStdWString()))));

  StopCrashHandler();
  EXPECT_FALSE(IsCrashHandlerRunning());
}

TEST(CrashReport, StopWithoutStartAndTwiceDoesNothing)
{
  StopCrashHandler();
  StopCrashHandler();
  EXPECT_FALSE(IsCrashHandlerRunning());
}

TEST(CrashReport, FolderThatCannotBeMadeFailsAndWritesNothing)
{
  QTemporaryDir temp;
  const QString blocker = temp.filePath(QStringLiteral("file"));
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString folder = blocker + QStringLiteral("/crashes");

  EXPECT_FALSE(StartCrashHandler(L"", folder.toStdWString(), twelveKeys(folder)));
  EXPECT_TRUE(ReadCrashHandlerParameters(folder.toStdWString()).empty());
}
