/*
 * Checks the two halves of crash handling: a separate handler program that is started with a
 * parameter record, and a callback that runs when the process fails. The first half writes the
 * record, starts a small shell script as handler and reads back what both left on disk. The second
 * half needs real failures, so each one happens in a forked child, which reports through a pipe
 * while the parent waits for its end.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "crashreport.h"

namespace
{
// The user name holds a letter outside ASCII as UTF-8 bytes, so the round trip through the record
// also tests the encoding. The session paths are plain text here; nothing creates them.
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
  // The script writes to its working directory, and the test looks in the crash folder, so the
  // handler has to be started there. With exec, sleep takes over the shell's process, so stopping
  // that process leaves no sleeper behind.
  script.write("#!/bin/sh\necho \"$@\" > \"$PWD/handler-args.txt\"\nexec sleep 30\n");
  // Closing flushes the text and drops the write handle; a file still open for writing may be
  // refused for execution.
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

bool waitForFile(const QString& path)
{
  QElapsedTimer timer;
  timer.start();
  // The shell creates the output file before echo fills it, so existence alone would let the
  // caller read an empty file.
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

  // The folder did not exist before the call, so the start must have created it and written the
  // record before trying the program.
  const CrashHandlerParameters read = ReadCrashHandlerParameters(folder.toStdWString());
  EXPECT_EQ(read.size(), 12u);
  EXPECT_EQ(read, keys);

  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileDevice::Permissions owner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  // Qt also reports the rights of the current user as separate flags; masking leaves just the
  // owner bits to compare.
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
  // Here the folder is already present, unlike in the test before, and the start must accept it.
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString handler = writeHandler(temp.path());

  ASSERT_TRUE(StartCrashHandler(handler.toStdWString(), folder.toStdWString(), twelveKeys(folder)));
  EXPECT_TRUE(IsCrashHandlerRunning());

  const QString argsFile = QDir(folder).filePath(QStringLiteral("handler-args.txt"));
  // The handler runs on its own schedule, so its output has to be awaited.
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
  // A regular file stands where the parent folder would be, so creating the folder fails even for
  // a user with full rights.
  const QString blocker = temp.filePath(QStringLiteral("file"));
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString folder = blocker + QStringLiteral("/crashes");

  EXPECT_FALSE(StartCrashHandler(L"", folder.toStdWString(), twelveKeys(folder)));
  EXPECT_TRUE(ReadCrashHandlerParameters(folder.toStdWString()).empty());
}

// The crash callback runs in a child process that really fails; the parent reads what the
// callback wrote to a pipe and how the child ended.
namespace
{
// The callback receives nothing but the failure, so the pipe reaches it through this global. It is
// set in the child after the fork; in the parent it stays -1.
int g_pipe = -1;

void writeFailure(const CrashFailure& failure)
{
  // Each call adds two bytes, the signal number and M or -, so the length of the record also tells
  // how often the callback ran. The bare write call is one of those permitted inside a signal
  // handler.
  const char record[2] = {static_cast<char>(failure.signal), failure.outOfMemory ? 'M' : '-'};
  (void)!::write(g_pipe, record, sizeof(record));
}

// A callback that fails itself: the second failure must not call it again.
void writeAndFailAgain(const CrashFailure& failure)
{
  // The record is written before the second failure, so a repeated call would show as four bytes
  // instead of two.
  writeFailure(failure);
  ::raise(SIGSEGV);
}

// A child ends either by a signal or with an exit code; the field that does not apply stays 0.
struct ChildEnd
{
  int signal = 0;
  int exitCode = 0;
  std::string records;
};

// An exception that leaves here ends the process, as one that leaves main would.
void failUncaught(void (*fail)()) noexcept { fail(); }

// Forks a child that registers the callback and fails, then collects its records and its end. The
// registration happens in the child, so the parent's own callback is untouched.
ChildEnd runChild(CrashCallback callback, void (*fail)())
{
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    g_pipe = fds[1];
    SetCrashCallback(callback);
    // If fail returns after all, the child leaves through _exit, which skips the exit handlers and
    // buffered output inherited from the test program.
    failUncaught(fail);
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildEnd end;
  char buffer[16];
  ssize_t n = 0;
  // The loop ends when every write end of the pipe is closed. The parent has closed its own above;
  // otherwise read would wait for ever after the child is gone.
  while ((n = ::read(fds[0], buffer, sizeof(buffer))) > 0)
    end.records.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  return end;
}

void segfault() { ::raise(SIGSEGV); }
void runOutOfMemory() { throw std::bad_alloc(); }
void throwOther() { throw std::runtime_error("uncaught"); }
} // namespace

TEST(CrashReport, FatalFailureCallsTheCallbackOnceAndStillEndsTheProcess)
{
  struct Case
  {
    const char* what;
    CrashCallback callback;
    void (*fail)();
    int signal;
    std::string records;
  };
  // An exception leaving the noexcept function ends in std::terminate and so in SIGABRT, which
  // makes both exceptions look alike; the second byte separates std::bad_alloc from the rest. The
  // last row expects one record although the process failed twice.
  const Case cases[] = {
    {"signal", &writeFailure, &segfault, SIGSEGV, {char(SIGSEGV), '-'}},
    {"out of memory", &writeFailure, &runOutOfMemory, SIGABRT, {char(SIGABRT), 'M'}},
    {"other exception", &writeFailure, &throwOther, SIGABRT, {char(SIGABRT), '-'}},
    {"callback fails", &writeAndFailAgain, &segfault, SIGSEGV, {char(SIGSEGV), '-'}},
  };
  for (const Case& c : cases) {
    const ChildEnd end = runChild(c.callback, c.fail);
    EXPECT_EQ(end.signal, c.signal) << c.what;
    EXPECT_EQ(end.records, c.records) << c.what;
  }
}

TEST(CrashReport, CallbackIsRegisteredAndRemoved)
{
  // Holds because the other tests register callbacks in children alone.
  EXPECT_EQ(GetCrashCallback(), nullptr);
  SetCrashCallback(&writeFailure);
  EXPECT_EQ(GetCrashCallback(), &writeFailure);
  SetCrashCallback(nullptr);
  EXPECT_EQ(GetCrashCallback(), nullptr);
  // A removed callback is not called: the child fails as it would have (a sanitizer's own
  // handler, when one runs, ends it with a failure status instead) and writes nothing.
  const ChildEnd end = runChild(nullptr, &segfault);
  EXPECT_TRUE(end.signal == SIGSEGV || end.exitCode != 0) << end.signal << " " << end.exitCode;
  EXPECT_TRUE(end.records.empty());
}
