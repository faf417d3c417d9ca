// A save killed at any moment loses nothing: the program saves a large drawing in place (QSAVE)
// and under another name (SAVEAS) and is killed with SIGKILL at seeded moments during the saves.
// After each kill the drawing's name holds the whole old file or the whole new one, the other name
// holds nothing or the whole new file, and the backup holds a whole earlier file.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "support/program/programrun.h"
#include "support/paths.h"

using noru::test::ProgramRunTest;
using noru::test::RunOptions;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int kLines = 12000;
constexpr int kKills = 100;
constexpr int kSlots = 4;

// The number of model-space entities our reader finds in the bytes; -1 when they do not read.
int entitiesRead(const QByteArray& bytes)
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  static std::once_flag started;
  static std::mutex reading;
  std::call_once(started, [] { odInitialize(&services); });
  std::lock_guard<std::mutex> lock(reading);
  try {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kEnglish);
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.constData(), bytes.size());
    db->readFile(stream);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    int count = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      ++count;
    return count;
  } catch (const OdError&) {
    return -1;
  }
}

QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool exists(const std::string& path)
{
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// One program run in a folder of its own, started with fork and exec so that it can be killed at
// a chosen moment.
struct Slot
{
  QString dir;
  std::vector<std::string> env;
  std::string program;

  pid_t start() const
  {
    std::vector<char*> envp;
    for (const std::string& e : env)
      envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string script = "save.scr", drawing = "big.dxf";
    const char* argv[] = {program.c_str(), "-nologo", "-b", script.c_str(), drawing.c_str(), nullptr};
    const std::string cwd = dir.toStdString(), log = (dir + QStringLiteral("/run.log")).toStdString();
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(cwd.c_str()) != 0)
        ::_exit(126);
      const int in = ::open("/dev/null", O_RDONLY),
                out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execve(argv[0], const_cast<char* const*>(argv), envp.data());
      ::_exit(127);
    }
    return pid;
  }
};

class SaveKillTest : public ProgramRunTest
{
protected:
  // A drawing of kLines lines written by ezdxf: large enough that each save takes tens of ms.
  QByteArray makeDrawing()
  {
    const QString path = file(QStringLiteral("master.dxf"));
    const QStringList out = noru::test::runEzdxf("import sys, ezdxf\n"
                                                 "d = ezdxf.new('R2018')\n"
                                                 "m = d.modelspace()\n"
                                                 "for i in range(int(sys.argv[2])):\n"
                                                 "    m.add_line((i, 0), (i, 1 + i % 7))\n"
                                                 "d.saveas(sys.argv[1])\n"
                                                 "print('ok')\n",
                                                 {path, QString::number(kLines)});
    EXPECT_EQ(out, QStringList{QStringLiteral("ok")});
    return readAll(path);
  }

  Slot slot(int n)
  {
    Slot s;
    s.dir = file(QStringLiteral("slot%1").arg(n));
    QDir().mkpath(s.dir);
    RunOptions options;
    for (const char* sub : {"config", "data", "machine", "appdata"})
      QDir().mkpath(s.dir + QLatin1Char('/') + QLatin1String(sub));
    QDir().mkpath(s.dir + QStringLiteral("/runtime"));
    QFile::setPermissions(s.dir + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    options.extra.insert(QStringLiteral("HOME"), s.dir);
    options.extra.insert(QStringLiteral("XDG_CONFIG_HOME"), s.dir + QStringLiteral("/config"));
    options.extra.insert(QStringLiteral("XDG_DATA_HOME"), s.dir + QStringLiteral("/data"));
    options.extra.insert(QStringLiteral("XDG_CONFIG_DIRS"), s.dir + QStringLiteral("/machine"));
    options.extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), s.dir + QStringLiteral("/runtime"));
    options.extra.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), s.dir + QStringLiteral("/appdata"));
    options.extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& e : environment(options).toStringList())
      s.env.push_back(e.toStdString());
    s.program = (noru::test::binDir() + QStringLiteral("/noru")).toStdString();
    return s;
  }

  // The drawing, the earlier backup and the script as each run finds them.
  void lay(const Slot& s, const QByteArray& drawing, const QByteArray& backup)
  {
    for (const QString& name : QDir(s.dir).entryList({QStringLiteral("*.dxf*"), QStringLiteral("*.bak*"),
                                                      QStringLiteral("*.dwl*"), QStringLiteral("*.tmp")},
                                                     QDir::Files))
      QFile::remove(s.dir + QLatin1Char('/') + name);
    auto put = [&](const char* name, const QByteArray& bytes) {
      QFile f(s.dir + QLatin1Char('/') + QLatin1String(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    put("big.dxf", drawing);
    put("big.bak", backup);
    put("save.scr", "LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_SAVEAS\nDXF\n2018\ncopy.dxf\n_EXIT\n");
  }
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldFileOrTheNewOneAndTheBackupWhole)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray original = makeDrawing();
  ASSERT_EQ(entitiesRead(original), kLines);
  // An earlier backup: the drawing without its last line.
  const QByteArray earlier = [&] {
    QByteArray b = original;
    const int at = b.lastIndexOf("\n  0\nLINE\n");
    const int end = b.indexOf("\n  0\n", at + 5);
    b.remove(at, end - at);
    return b;
  }();
  ASSERT_EQ(entitiesRead(earlier), kLines - 1);

  // An undisturbed run: how long the saves take, from the first temporary file to the copy.
  std::vector<Slot> runs;
  for (int n = 0; n < kSlots; ++n)
    runs.push_back(slot(n));
  lay(runs[0], original, earlier);
  const std::string tmp0 = (runs[0].dir + QStringLiteral("/big.dxf.tmp")).toStdString();
  const std::string copy0 = (runs[0].dir + QStringLiteral("/copy.dxf")).toStdString();
  const pid_t calibration = runs[0].start();
  Clock::time_point first{}, last{};
  const Clock::time_point begun = Clock::now();
  int status = 0;
  while (::waitpid(calibration, &status, WNOHANG) == 0 && Clock::now() - begun < std::chrono::seconds(60)) {
    const Clock::time_point now = Clock::now();
    if (first == Clock::time_point{} && exists(tmp0))
      first = now;
    if (last == Clock::time_point{} && exists(copy0))
      last = now;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
    << readAll(runs[0].dir + "/run.log").toStdString();
  ASSERT_NE(first, Clock::time_point{}) << "the save's temporary file was never seen";
  ASSERT_NE(last, Clock::time_point{});
  const QByteArray saved = readAll(runs[0].dir + QStringLiteral("/big.dxf"));
  ASSERT_EQ(entitiesRead(saved), kLines + 1);
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(last - first).count() + 2000;

  // The kills, kSlots runs side by side; the files of each kill are checked at once, and each
  // distinct file is kept for ezdxf.
  std::mutex lock;
  std::vector<std::string> faults;
  std::set<QByteArray> seen;
  QStringList forEzdxf;
  std::atomic<int> next{0}, killedDuringSave{0}, oldKept{0}, newFound{0}, copyFound{0};
  auto worker = [&](int n) {
    const Slot& s = runs[n];
    const std::string tmp = (s.dir + QStringLiteral("/big.dxf.tmp")).toStdString();
    for (int k; (k = next++) < kKills;) {
      std::mt19937 random(85000 + k);
      auto delay = std::chrono::microseconds(random() % window);
      // A run that ended before its kill (the saves ran faster than the undisturbed one) is run
      // again with half the delay, so that a loaded or unloaded machine both get their kills.
      for (int attempt = 0; attempt < 4; ++attempt, delay /= 2) {
        {
          std::lock_guard<std::mutex> guard(lock);
          lay(s, original, earlier);
        }
        const pid_t pid = s.start();
        const Clock::time_point started = Clock::now();
        int st = 0;
        bool ended = false;
        while (!exists(tmp)) {
          if (::waitpid(pid, &st, WNOHANG) == pid) {
            ended = true;
            break;
          }
          if (Clock::now() - started > std::chrono::seconds(60))
            break;
          std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (!ended) {
          std::this_thread::sleep_for(delay);
          ::kill(pid, SIGKILL);
          ::waitpid(pid, &st, 0);
          if (WIFSIGNALED(st))
            ++killedDuringSave;
        }
        const bool again = !WIFSIGNALED(st) && attempt < 3;
        auto fault = [&](const QString& text) {
          std::lock_guard<std::mutex> guard(lock);
          faults.push_back(
            QStringLiteral("kill %1 after %2 us: %3").arg(k).arg(delay.count()).arg(text).toStdString());
        };
        auto keep = [&](const QString& name, const QByteArray& bytes) {
          std::lock_guard<std::mutex> guard(lock);
          if (seen.insert(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)).second &&
              forEzdxf.size() < 12) {
            const QString path = file(QStringLiteral("seen%1_%2").arg(forEzdxf.size()).arg(name));
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
              f.write(bytes);
            forEzdxf << path;
          }
        };
        const QByteArray drawing = readAll(s.dir + QStringLiteral("/big.dxf"));
        const int count = entitiesRead(drawing);
        if (drawing != original && count != kLines + 1)
          fault(QStringLiteral("the drawing's name holds %1 bytes that read as %2 entities")
                  .arg(drawing.size())
                  .arg(count));
        else
          keep(QStringLiteral("big.dxf"), drawing);
        ++(drawing == original ? oldKept : newFound);
        const QString copy = s.dir + QStringLiteral("/copy.dxf");
        if (QFileInfo::exists(copy)) {
          const QByteArray bytes = readAll(copy);
          if (entitiesRead(bytes) != kLines + 1)
            fault(QStringLiteral("the other name holds a partial file of %1 bytes").arg(bytes.size()));
          else
            keep(QStringLiteral("copy.dxf"), bytes);
          ++copyFound;
        }
        const QByteArray backup = readAll(s.dir + QStringLiteral("/big.bak"));
        if (backup != earlier && backup != original)
          fault(QStringLiteral("the backup holds %1 bytes, neither earlier file").arg(backup.size()));
        if (!again)
          break;
      }
    }
  };
  std::vector<std::thread> workers;
  for (int n = 0; n < kSlots; ++n)
    workers.emplace_back(worker, n);
  for (std::thread& t : workers)
    t.join();
  for (const std::string& f : faults)
    ADD_FAILURE() << f;
  EXPECT_GE(killedDuringSave.load(), kKills * 3 / 4) << "most kills must land inside a save";
  // The moments spread over both saves: some kills came before the first rename, some after.
  EXPECT_GT(oldKept.load(), 0);
  EXPECT_GT(newFound.load(), 0);
  std::printf("kills %d: old file kept %d, new file %d, other name written %d\n", killedDuringSave.load(),
              oldKept.load(), newFound.load(), copyFound.load());

  // ezdxf takes every distinct file a kill left.
  const QStringList checked =
    noru::test::runEzdxf("import sys, ezdxf\n"
                         "for p in sys.argv[1:]:\n"
                         "    d = ezdxf.readfile(p)\n"
                         "    a = d.audit()\n"
                         "    print(len(d.modelspace().query('LINE')), len(a.errors))\n",
                         forEzdxf);
  ASSERT_EQ(checked.size(), forEzdxf.size()) << checked.join(QLatin1Char('\n')).toStdString();
  for (int i = 0; i < checked.size(); ++i) {
    const QStringList row = checked[i].split(QLatin1Char(' '));
    EXPECT_TRUE(row.size() == 2 && (row[0].toInt() == kLines || row[0].toInt() == kLines + 1) &&
                row[1] == QStringLiteral("0"))
      << forEzdxf[i].toStdString() << ": " << checked[i].toStdString();
  }
}
} // namespace
