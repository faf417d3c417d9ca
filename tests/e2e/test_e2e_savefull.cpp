// Saves that cannot be written: the drawing's folder on a small file system the test fills, and on
// a read-only one. QSAVE and SAVEAS in a batch run say so on standard error and end with status 1;
// the drawing stays byte for byte as it was and no temporary or lock file is left beside it. A
// backup that cannot be made leaves the save done and is said on standard error, with the system's
// reason; so is a cookie store that finds its disk full. A crash on a drawing in a read-only folder
// leaves its emergency copy in the user-data folder, and the next start names it once.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/program/programrun.h"

using noru::test::ProgramRunTest;
using noru::test::RunResult;

namespace
{
QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool system(const QStringList& arguments, QString* error = nullptr)
{
  QProcess process;
  process.start(arguments.first(), arguments.mid(1));
  const bool ok =
    process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (error)
    *error = QString::fromUtf8(process.readAllStandardError());
  return ok;
}

class SaveFullTest : public ProgramRunTest
{
protected:
  void TearDown() override
  {
    if (m_mounted)
      system({QStringLiteral("umount"), QStringLiteral("-l"), m_mount});
  }

  // A tmpfs of the given size in the fixture's folder; false (and the reason) when mounting is
  // not allowed here.
  bool mountSmall(const QString& size, QString& reason)
  {
    m_mount = file(QStringLiteral("disk"));
    QDir().mkpath(m_mount);
    m_mounted =
      system({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_mount},
             &reason);
    return m_mounted;
  }

  // The drawing's bytes as plan.dxf in the mounted folder; its path.
  QString putDrawing(const QByteArray& bytes)
  {
    const QString path = m_mount + QStringLiteral("/plan.dxf");
    QFile plan(path);
    EXPECT_TRUE(plan.open(QIODevice::WriteOnly));
    EXPECT_EQ(plan.write(bytes), bytes.size());
    return path;
  }

  // What is left of the mounted disk fills up, but for room bytes.
  void fillLeaving(qint64 room)
  {
    QFile filler(m_mount + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    if (room > 0)
      filler.resize(filler.size() - room);
  }

  // The drawing as plan.dxf on a tmpfs then made read-only (root ignores permission bits); its
  // path, or empty (and the reason) where mounting is not allowed.
  QString readOnlyDrawing(const QByteArray& bytes, QString& reason)
  {
    if (!mountSmall(QStringLiteral("8m"), reason))
      return QString();
    const QString path = putDrawing(bytes);
    if (!system({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"), m_mount}, &reason))
      return QString();
    return path;
  }

  // The drawing: a fixture with enough lines that a save needs a few hundred kB (a large one's
  // entities are written on several threads, and its text goes to the file on one of its own).
  QByteArray drawing(int lines = 3000)
  {
    const QString path = file(QStringLiteral("master.dxf"));
    const QStringList out = noru::test::runEzdxf("import sys, ezdxf\n"
                                                 "d = ezdxf.new('R2018')\n"
                                                 "m = d.modelspace()\n"
                                                 "for i in range(int(sys.argv[2])):\n"
                                                 "    m.add_line((i, 0), (i, 1 + i % 7))\n"
                                                 "d.saveas(sys.argv[1])\n"
                                                 "print('ok')\n",
                                                 {path, QString::number(lines)});
    EXPECT_EQ(out, QStringList{QStringLiteral("ok")});
    return readAll(path);
  }

  // QSAVE, then SAVEAS in a second run, of the drawing in the mounted folder: each fails, says
  // so, and leaves the folder as it was.
  void expectSavesFail(const QByteArray& original)
  {
    const QString path = m_mount + QStringLiteral("/plan.dxf");
    const QStringList before = QDir(m_mount).entryList(QDir::Files | QDir::Hidden);
    struct Case
    {
      const char* name;
      QByteArray script;
    };
    const Case cases[] = {
      {"QSAVE", "LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_EXIT\n"},
      {"SAVEAS", "LINE\n-5,-5\n-6,-6\n\n_SAVEAS\nDXF\n2018\n" +
                   (m_mount + QStringLiteral("/other.dxf")).toUtf8() + "\n_EXIT\n"},
      {"SAVEAS over itself", "LINE\n-5,-5\n-6,-6\n\n_SAVEAS\nDXF\n2018\n" + path.toUtf8() + "\nY\n_EXIT\n"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      write(QStringLiteral("save.scr"), c.script);
      const RunResult result =
        run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("save.scr")), path},
            {.timeoutMs = 60000});
      EXPECT_FALSE(result.timedOut);
      EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
      EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
      EXPECT_FALSE(result.err.trimmed().isEmpty()) << "the failure is said on standard error";
      if (!m_reason.isEmpty())
        EXPECT_TRUE(result.err.contains(QStringLiteral("could not be saved to \"")) &&
                    result.err.contains(m_reason))
          << "the failure names the file and the reason: " << result.err.toStdString();
      if (m_readOnly && QByteArray(c.name) == "QSAVE")
        EXPECT_TRUE(result.out.contains(QStringLiteral("cannot be saved to its file, ") + path))
          << "QSAVE says which file cannot be written before it asks for another name: "
          << result.out.toStdString();
      if (m_readOnly && QByteArray(c.name) == "QSAVE")
        EXPECT_TRUE(result.err.contains(QStringLiteral("cannot be saved to its file, ") + path +
                                        QStringLiteral(": Read-only file system")))
          << "a batch run says the reason where its user reads: " << result.err.toStdString();
      EXPECT_EQ(readAll(path), original) << "the drawing changed";
      EXPECT_EQ(QDir(m_mount).entryList(QDir::Files | QDir::Hidden), before)
        << "files left beside the drawing: " << result.err.toStdString();
    }
  }

  QString m_mount;
  bool m_mounted = false;
  bool m_readOnly = false;
  // What the failure must give as its reason, on the line that names the file.
  QString m_reason;
};

TEST_F(SaveFullTest, AFullDiskFailsTheSaveAndKeepsTheDrawing)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray original = drawing();
  QString reason;
  if (!mountSmall(QString::number(original.size() * 3 / 2 / 1024) + QStringLiteral("k"), reason))
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << reason.toStdString();
  putDrawing(original);
  // What is left of the disk fills up, but for a few kB: too little for any drawing.
  fillLeaving(8 * 4096);
  m_reason = QStringLiteral("No space left on device");
  expectSavesFail(original);
}

// A large drawing's save that finds the disk full at its start or part way fails alike.
TEST_F(SaveFullTest, AFullDiskFailsTheSaveOfALargeDrawingWhereverItFills)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray original = drawing(30000);
  ASSERT_GT(original.size(), 3 << 20);
  for (const qint64 room : {qint64(8 * 4096), qint64(original.size() / 3)}) {
    SCOPED_TRACE(room);
    QString reason;
    if (!mountSmall(QString::number(original.size() * 3 / 2 / 1024) + QStringLiteral("k"), reason))
      GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << reason.toStdString();
    putDrawing(original);
    fillLeaving(room);
    m_reason = QStringLiteral("No space left on device");
    expectSavesFail(original);
    system({QStringLiteral("umount"), QStringLiteral("-l"), m_mount});
    m_mounted = false;
  }
}

TEST_F(SaveFullTest, AReadOnlyFolderFailsTheSaveAndKeepsTheDrawing)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray original = drawing();
  QString reason;
  if (readOnlyDrawing(original, reason).isEmpty())
    GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root): " << reason.toStdString();
  m_readOnly = true;
  expectSavesFail(original);
}
// A crash of a batch run on a drawing whose folder is read-only: its emergency copy goes to the
// user-data folder and holds the LINE; the next start names the copy and its drawing, once.
TEST_F(SaveFullTest, AnEmergencyCopyOfADrawingInAReadOnlyFolderLandsAndIsNamedAtTheNextStart)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray original = drawing();
  QString reason;
  const QString path = readOnlyDrawing(original, reason);
  if (path.isEmpty())
    GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root): " << reason.toStdString();
  write(QStringLiteral("crash.scr"), "LINE\n-5,-5\n-6,-6\n\n_EXIT\nN\n");
  const RunResult crashed = run({QStringLiteral("-nologo"), QStringLiteral("-crashonexit"), QStringLiteral("-b"),
                                 file(QStringLiteral("crash.scr")), path},
                                {.timeoutMs = 60000});
  EXPECT_FALSE(crashed.timedOut);
  const QString said = QStringLiteral("saved as emergency copies: ");
  const int at = crashed.err.indexOf(said);
  ASSERT_GE(at, 0) << crashed.err.toStdString();
  const QString copy = crashed.err.mid(at + said.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
  EXPECT_TRUE(copy.startsWith(file(QStringLiteral("appdata/Recovered/")))) << copy.toStdString();
  EXPECT_TRUE(noru::test::ezdxfFacts(copy).contains(QStringLiteral("LINE -5,-5 -6,-6"))) << copy.toStdString();

  write(QStringLiteral("next.scr"), "_EXIT\n");
  const QString note = QStringLiteral("An emergency copy of %1 was saved when the program ended abnormally: %2").arg(path, copy);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start ? "the start after" : "the next start");
    const RunResult next = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("next.scr"))});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(next.err.count(note), start ? 0 : 1) << next.err.toStdString();
  }
}

// The cookie store on a full disk: the run fails and says why, with the system's reason.
TEST_F(SaveFullTest, TheCookieStoreOnAFullDiskSaysWhy)
{
  QString reason;
  if (!mountSmall(QStringLiteral("1m"), reason))
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << reason.toStdString();
  fillLeaving(0);
  write(QStringLiteral("exit.scr"), "_EXIT\n");
  noru::test::RunOptions options;
  options.extra.insert(QStringLiteral("XDG_DATA_HOME"), m_mount);
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("exit.scr"))}, options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
  const int at = result.err.indexOf(QStringLiteral("cookies.ini was not saved: "));
  ASSERT_GE(at, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.mid(at).section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("No space left on device")))
    << result.err.toStdString();
}

// A backup without room on the drawing's disk: the save goes through, and the warning gives the
// system's reason. The backup's second name fails (the shim) and its copy finds the disk full.
TEST_F(SaveFullTest, ABackupWithoutRoomSaysWhy)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray original = drawing();
  QString reason;
  if (!mountSmall(QString::number(original.size() * 4 / 1024) + QStringLiteral("k"), reason))
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << reason.toStdString();
  const QString path = putDrawing(original);
  // Room for the new drawing beside the old one, not for a copy of the old one as well.
  fillLeaving((original.size() * 3 / 2 / 4096 + 1) * 4096);
  write(QStringLiteral("save.scr"), "LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_EXIT\n");
  noru::test::RunOptions options;
  options.timeoutMs = 60000;
  options.extra.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NORU_FAULTSHIM));
  options.extra.insert(QStringLiteral("NORU_FAULT_OP"), QStringLiteral("link"));
  options.extra.insert(QStringLiteral("NORU_FAULT_N"), QStringLiteral("1"));
  options.extra.insert(QStringLiteral("NORU_FAULT_PATH"), QStringLiteral("plan.bak"));
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("save.scr")), path}, options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("No backup was made: \"")) &&
              result.err.contains(QStringLiteral("No space left on device")))
    << result.err.toStdString();
  EXPECT_TRUE(noru::test::ezdxfFacts(path).contains(QStringLiteral("LINE -5,-5 -6,-6"))) << "the drawing was saved";
  EXPECT_FALSE(QFileInfo::exists(m_mount + QStringLiteral("/plan.bak.tmp"))) << "no part of a backup is left";
}

// A backup that cannot be made does not stop the save, but a batch run says so on standard error,
// where its user reads.
TEST_F(SaveFullTest, ABackupThatCannotBeMadeIsSaidOnStandardError)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray original = drawing();
  const QString path = file(QStringLiteral("plan.dxf"));
  {
    QFile plan(path);
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    ASSERT_EQ(plan.write(original), original.size());
  }
  // The backup's name is taken by a folder.
  ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("plan.bak/kept"))));
  write(QStringLiteral("save.scr"), "LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("save.scr")), path}, {.timeoutMs = 60000});
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("No backup was made: \"")) && result.err.contains(QStringLiteral("plan.bak")))
    << result.err.toStdString();
  EXPECT_TRUE(noru::test::ezdxfFacts(path).contains(QStringLiteral("LINE -5,-5 -6,-6"))) << "the drawing was saved";
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("plan.bak/kept"))));
}
} // namespace
