// No drawing lost on open or save, through the program as a user runs it: a damaged drawing that
// opens only through recovery says what it left out and is not saved over without the run asking
// for recovery; saves go to a link's target and keep the file's mode; files beside the drawing
// (the temporary, the audit report) never go through a planted link. Saved drawings are read
// back by ezdxf with its audit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

QByteArray bytesOf(const QString& path)
{
  QFile in(path);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// ezdxf with its audit: "lines=N errors=E fixes=F" of a drawing read strictly.
QString audited(const QString& path)
{
  const QStringList out = runEzdxf("import sys, ezdxf\n"
                                   "d = ezdxf.readfile(sys.argv[1])\n"
                                   "a = d.audit()\n"
                                   "print('lines=%d errors=%d fixes=%d' % (len(d.modelspace().query('LINE')),"
                                   " len(a.errors), len(a.fixes)))\n",
                                   {path});
  return out.value(0);
}

// The lines ezdxf's own recovery keeps of a damaged drawing.
int recoveredByEzdxf(const QString& path)
{
  const QStringList out = runEzdxf("import sys\n"
                                   "from ezdxf import recover\n"
                                   "d, a = recover.readfile(sys.argv[1])\n"
                                   "print(len(d.modelspace().query('LINE')))\n",
                                   {path});
  return out.value(0).toInt();
}

class NoDrawingLostTest : public ProgramRunTest
{
protected:
  // A drawing of the given number of lines, made by ezdxf.
  QByteArray drawing(const QString& path, int lines)
  {
    const QStringList out = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.new('R2018')\n"
                                     "m = d.modelspace()\n"
                                     "for i in range(int(sys.argv[2])):\n"
                                     "    m.add_line((i, 0), (i, 1 + i % 7))\n"
                                     "d.saveas(sys.argv[1])\n"
                                     "print('ok')\n",
                                     {path, QString::number(lines)});
    EXPECT_EQ(out, QStringList{QStringLiteral("ok")});
    return bytesOf(path);
  }

  // The 100-line drawing with one NUL byte in the group code of the tenth line's start point.
  QByteArray damaged(const QString& path)
  {
    QByteArray bytes = drawing(path, 100);
    int at = bytes.indexOf("\nENTITIES");
    for (int n = 0; n < 10 && at >= 0; ++n)
      at = bytes.indexOf("\nLINE", at + 1);
    at = bytes.indexOf("\n 10\n", at);
    EXPECT_GT(at, 0);
    bytes[at + 3] = '\0';
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    return bytes;
  }

  RunResult batch(const QByteArray& script, const QStringList& drawings = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunResult result =
      run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("run.scr"))} +
            drawings,
          {.timeoutMs = 60000});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    return result;
  }
};

TEST_F(NoDrawingLostTest, ADrawingOpenedOnlyThroughRecoveryIsNotSavedOverUnlessTheRunAsksForIt)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("plan.dxf"));
  const QByteArray original = damaged(path);
  const int ezdxfKeeps = recoveredByEzdxf(path);
  ASSERT_GT(ezdxfKeeps, 0);
  const QString backup = file(QStringLiteral("plan.bak"));

  struct Case
  {
    const char* name;
    QByteArray script;
    bool givenOnCommandLine;
  };
  const Case refused[] = {
    {"the drawing of the command line", "_QSAVE\n_QSAVE\n_EXIT\n", true},
    {"a drawing the script opens", "_OPEN\n" + path.toUtf8() + "\n_QSAVE\n_QSAVE\n_EXIT\n", false},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const RunResult result = batch(c.script, c.givenOnCommandLine ? QStringList{path} : QStringList{});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("plan.dxf")) &&
                result.err.contains(QStringLiteral("left out")))
      << "the file and what was left out on standard error: " << result.err.toStdString();
    EXPECT_EQ(bytesOf(path), original) << "the damaged drawing was saved over";
    EXPECT_FALSE(QFileInfo::exists(backup));
  }

  // Asked for (DEBUGMODE bit 23): the drawing opens with what recovery kept, says so, and two
  // saves keep the original in the backup.
  const RunResult result =
    batch("_SETVAR\nDEBUGMODE\n8388608\n_OPEN\n" + path.toUtf8() + "\n_QSAVE\n_QSAVE\n_EXIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("plan.dxf")) &&
              result.err.contains(QStringLiteral("left out")))
    << result.err.toStdString();
  EXPECT_EQ(bytesOf(backup), original) << "the original did not stay in the backup";
  const QString saved = audited(path);
  EXPECT_TRUE(saved.endsWith(QStringLiteral("errors=0 fixes=0"))) << saved.toStdString();
  EXPECT_GE(saved.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('='), 1).toInt(), ezdxfKeeps)
    << saved.toStdString() << " keeps less than ezdxf's recovery, " << ezdxfKeeps;
}

// A fixture with one to five bytes of its ENTITIES section replaced, by the seed: the same bytes
// on every machine (the engine's sequence is fixed by the language).
QByteArray damagedFixture(const QByteArray& fixture, unsigned seed)
{
  QByteArray bytes = fixture;
  std::mt19937 gen(seed);
  const int from = bytes.indexOf("ENTITIES"), to = bytes.indexOf("ENDSEC", from);
  EXPECT_GT(from, 0);
  const unsigned n = 1 + gen() % 5;
  for (unsigned k = 0; k < n; ++k) {
    const unsigned at = static_cast<unsigned>(from) + 10 + gen() % static_cast<unsigned>(to - from - 10);
    bytes[static_cast<int>(at)] = static_cast<char>(gen() % 256);
  }
  return bytes;
}

// The entities ezdxf's recover mode keeps of a damaged drawing, of the kinds the undamaged one
// holds (it also keeps damaged names as entities of their own, which are none of the drawing's).
int keptByEzdxfRecovery(const QString& damaged, const QString& whole)
{
  const QStringList out = runEzdxf("import sys, io, contextlib, ezdxf\n"
                                   "from ezdxf import recover\n"
                                   "kinds = {e.dxftype() for e in ezdxf.readfile(sys.argv[2]).modelspace()}\n"
                                   "try:\n"
                                   "    with contextlib.redirect_stdout(io.StringIO()):\n"
                                   "        d, a = recover.readfile(sys.argv[1])\n"
                                   "    print(sum(1 for e in d.modelspace() if e.dxftype() in kinds))\n"
                                   "except Exception:\n"
                                   "    print(0)\n",
                                   {damaged, whole});
  return out.value(0).toInt();
}

// Damaged fixtures opened with recovery in batch runs and saved: ezdxf reads each save with no fix
// of its audit (no object of a missing owner, no ATTRIB without its INSERT, no record named that
// is not there) and with at least the entities its own recover mode keeps of the damaged file.
TEST_F(NoDrawingLostTest, RecoveryKeepsAtLeastWhatEzdxfsRecoveryKeepsAndSavesADrawingThatNeedsNoRepair)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  struct Damage
  {
    const char* fixture;
    unsigned seed;
  };
  // Each breaks another way: numbers and handles with damaged characters, damaged group codes
  // (of points, of an object's start), lost line breaks, damaged names and subclass markers, an
  // INSERT's attributes flag, an image whose reactor lost its owner.
  const Damage damages[] = {
    {"all_r12.dxf", 1},    {"all_r12.dxf", 4},      {"all_r2000.dxf", 1},     {"all_r2000.dxf", 11},
    {"all_r2007.dxf", 8},  {"all_r2007.dxf", 10},   {"all_r2018.dxf", 4},     {"classes_r2018.dxf", 7},
    {"images_r2018.dxf", 4}, {"r2018.dxf", 5},
  };
  QStringList table;
  for (const Damage& d : damages) {
    const QString name = QStringLiteral("%1 #%2").arg(QLatin1String(d.fixture)).arg(d.seed);
    SCOPED_TRACE(name.toStdString());
    const QString whole = QStringLiteral(NORU_DXF_DATA "/") + QLatin1String(d.fixture);
    const QString path = file(QStringLiteral("damaged.dxf"));
    const QString saved = file(QStringLiteral("recovered.dxf"));
    QFile::remove(saved);
    write(QStringLiteral("damaged.dxf"), damagedFixture(bytesOf(whole), d.seed));
    ASSERT_NE(bytesOf(path), bytesOf(whole));
    const int ezdxfKeeps = keptByEzdxfRecovery(path, whole);

    const RunResult result = batch("_SETVAR\nDEBUGMODE\n8388608\n_OPEN\n" + path.toUtf8() + "\n_SAVEAS\nDXF\n2018\n" +
                                   saved.toUtf8() + "\n_EXIT\n");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // What recovery left out is said on standard error; a value it only mended, on the command line.
    EXPECT_TRUE(result.err.contains(QStringLiteral("opened only through recovery")) ||
                result.out.contains(QStringLiteral(" left out")))
      << result.err.toStdString() << result.out.toStdString();
    const QStringList out = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "a = d.audit()\n"
                                     "print(sum(1 for e in d.modelspace()))\n"
                                     "for f in a.fixes + a.errors:\n"
                                     "    print(f.message)\n",
                                     {saved});
    const int kept = out.value(0).toInt();
    EXPECT_EQ(out.size(), 1) << "ezdxf's audit of the save: " << out.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(kept, ezdxfKeeps) << "kept " << kept << ", ezdxf's recover mode " << ezdxfKeeps;
    table << QStringLiteral("%1: kept %2, ezdxf's recover mode %3").arg(name).arg(kept).arg(ezdxfKeeps);
  }
  std::printf("%s\n", qPrintable(table.join(QLatin1Char('\n'))));
}

TEST_F(NoDrawingLostTest, ASaveGoesToALinksTargetAndKeepsTheFilesMode)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QDir().mkpath(file(QStringLiteral("real")));
  const QString real = file(QStringLiteral("real/plan.dxf"));
  drawing(real, 20);
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
  const QString link = file(QStringLiteral("plan.dxf"));
  ASSERT_TRUE(QFile::link(real, link));
  // A link planted at the temporary's name is not written through.
  const QString victim = file(QStringLiteral("victim.txt"));
  write(QStringLiteral("victim.txt"), "not a drawing\n");
  ASSERT_TRUE(QFile::link(victim, file(QStringLiteral("real/plan.dxf.tmp"))));

  const RunResult result = batch("LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_EXIT\n", {link});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced";
  EXPECT_EQ(audited(real), QStringLiteral("lines=21 errors=0 fixes=0"));
  struct stat st
  {};
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(bytesOf(victim), QByteArray("not a drawing\n"));
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("plan.dxf.tmp"))));
}

TEST_F(NoDrawingLostTest, TheAuditReportNeverGoesThroughAPlantedLink)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("plan.dxf"));
  damaged(path);
  const QString victim = file(QStringLiteral("victim.txt"));
  write(QStringLiteral("victim.txt"), "someone else's file\n");
  ASSERT_TRUE(QFile::link(victim, file(QStringLiteral("plan.adt"))));
  const RunResult result =
    batch("_SETVAR\nAUDITCTL\n1\n_SETVAR\nDEBUGMODE\n8388608\n_OPEN\n" + path.toUtf8() + "\n_EXIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_EQ(bytesOf(victim), QByteArray("someone else's file\n"));
  EXPECT_TRUE(QFileInfo(file(QStringLiteral("plan.adt"))).isSymLink());
}
} // namespace

namespace
{
// One failed call of a run: the shim's settings for it.
QProcessEnvironment fault(const QString& op, int n, const QString& path, const QString& mark)
{
  QProcessEnvironment extra;
  extra.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NORU_FAULTSHIM));
  extra.insert(QStringLiteral("NORU_FAULT_OP"), op);
  extra.insert(QStringLiteral("NORU_FAULT_N"), QString::number(n));
  extra.insert(QStringLiteral("NORU_FAULT_PATH"), path);
  // The locks and their information, logs and the session's records are no user data a run could
  // lose.
  extra.insert(QStringLiteral("NORU_FAULT_SKIP"), QStringLiteral(".dwl:log.txt:history.txt:.log:/lock"));
  extra.insert(QStringLiteral("NORU_FAULT_MARK"), mark);
  return extra;
}

bool underSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

const char* const kOps[] = {"write", "fsync", "rename", "link", "close"};
} // namespace

TEST_F(NoDrawingLostTest, EveryFailedCallOfASaveLeavesTheOldOrTheNewDrawingAndIsReported)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  if (underSanitizer())
    GTEST_SKIP() << "the preloaded shim does not go with the sanitizers";
  QDir().mkpath(file(QStringLiteral("work")));
  const QString path = file(QStringLiteral("work/plan.dxf"));
  const QByteArray original = drawing(path, 20);
  const QString mark = file(QStringLiteral("injected"));
  int injected = 0;
  QStringList calls;
  for (const char* op : kOps) {
    for (int n = 1; n < 40; ++n) {
      SCOPED_TRACE(QStringLiteral("%1 #%2").arg(QLatin1String(op)).arg(n).toStdString());
      QFile::remove(mark);
      write(QStringLiteral("work/plan.dxf"), original);
      QFile::remove(file(QStringLiteral("work/plan.bak")));
      write(QStringLiteral("run.scr"), "LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_EXIT\n");
      const RunResult result =
        run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("run.scr")), path},
            {.timeoutMs = 60000, .extra = fault(QLatin1String(op), n, file(QStringLiteral("work")), mark)});
      ASSERT_FALSE(result.timedOut);
      ASSERT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
      if (!QFileInfo::exists(mark))
        break; // no n-th call of this kind
      ++injected;
      const QString what = read(mark).trimmed();
      calls << what;
      const bool old = bytesOf(path) == original;
      const QString saved = old ? QString() : audited(path);
      EXPECT_TRUE(old || saved == QStringLiteral("lines=21 errors=0 fixes=0"))
        << what.toStdString() << ": the drawing is neither the old nor the new one: " << saved.toStdString();
      const bool failed = result.exitCode == 1 && !result.err.trimmed().isEmpty();
      const bool said = result.out.contains(QStringLiteral("could not")) ||
                        result.out.contains(QStringLiteral("No backup was made"));
      // A failure the save went round (the backup copied where it could not be linked) loses
      // nothing and needs no word.
      const bool wentRound = !old && bytesOf(file(QStringLiteral("work/plan.bak"))) == original;
      EXPECT_TRUE(failed || said || wentRound)
        << what.toStdString() << ": not reported; status " << result.exitCode << "\n"
        << result.err.toStdString();
      EXPECT_TRUE(!old || failed) << what.toStdString()
                                  << ": the old drawing stays but the run reports success";
    }
  }
  EXPECT_GE(injected, 3) << "the shim failed too few calls of a save";
  // The drawing's own data is among the failed calls: each write and the close of its temporary.
  EXPECT_TRUE(calls.contains(QStringLiteral("write ") + path + QStringLiteral(".tmp")))
    << calls.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(calls.contains(QStringLiteral("close ") + path + QStringLiteral(".tmp")))
    << calls.join(QLatin1Char('\n')).toStdString();
  // The save syncs the new file before it renames it, and the folder after.
  EXPECT_TRUE(calls.contains(QStringLiteral("fsync ") + path + QStringLiteral(".tmp")))
    << calls.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(calls.contains(QStringLiteral("fsync ") + file(QStringLiteral("work"))))
    << calls.join(QLatin1Char('\n')).toStdString();
  std::printf("failed calls of a save: %d\n", injected);
}

TEST_F(NoDrawingLostTest, AFullDiskUnderTheUserDataFolderKeepsItsFilesAndFailsTheRun)
{
  if (underSanitizer())
    GTEST_SKIP() << "the preloaded shim does not go with the sanitizers";
  const QString userData = environment().value(QStringLiteral("VY_VELKRANE_APPDATA_DIR"));
  ASSERT_FALSE(userData.isEmpty());
  write(QStringLiteral("set.scr"), "_SETVAR\nCURSORSIZE\n20\n_EXIT\n");
  // A first run fills the user-data folder.
  ASSERT_EQ(run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("set.scr"))}).exitCode,
            0);
  auto contents = [&] {
    QMap<QString, QByteArray> all;
    QDirIterator it(userData, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString name = it.next();
      if (!name.contains(QLatin1String("/sessions/")) && !name.endsWith(QLatin1String(".log")))
        all.insert(name, bytesOf(name));
    }
    return all;
  };
  const QString mark = file(QStringLiteral("injected"));
  int injected = 0;
  for (int n = 1; n < 30; ++n) {
    SCOPED_TRACE(n);
    QFile::remove(mark);
    // A change each run, so that the profile is written each time.
    write(QStringLiteral("set.scr"), "_SETVAR\nCURSORSIZE\n" + QByteArray::number(30 + n) + "\n_EXIT\n");
    const QMap<QString, QByteArray> before = contents();
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("set.scr"))},
          {.timeoutMs = 60000, .extra = fault(QStringLiteral("write"), n, userData, mark)});
    ASSERT_FALSE(result.timedOut);
    if (!QFileInfo::exists(mark))
      break;
    ++injected;
    const QString what = read(mark).trimmed();
    std::printf("failed: %s\n", qPrintable(what));
    EXPECT_EQ(result.exitCode, 1) << what.toStdString() << "\n" << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("not saved"))) << result.err.toStdString();
    const QMap<QString, QByteArray> after = contents();
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_FALSE(!it.value().isEmpty() && after.value(it.key()).isEmpty())
        << it.key().toStdString() << " was emptied (" << what.toStdString() << ")";
  }
  EXPECT_GE(injected, 1);
  std::printf("failed writes under the user-data folder: %d\n", injected);
}

// Drawings whose names and values other readers take as they are: a layer named with a \U+
// escape in a 2018 drawing keeps its name as written and its entities, and a spline of no degree
// is reported and not written back; the saved file needs no repair by ezdxf (whose audit names
// every backslash in a layer name, the escape of the file it was given too).
TEST_F(NoDrawingLostTest, NamesAndValuesComeBackSoThatEzdxfNeedsNoRepair)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("names.dxf"));
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.layers.add('WALLS')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS'})\n"
                                    "m.add_line((0, 0), (2, 2))\n"
                                    "s = m.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])\n"
                                    "s.dxf.degree = 3\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print('ok')\n",
                                    {path});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  // By hand, as other writers leave them: the layer's name escaped, and one more spline of
  // degree -5.
  QByteArray bytes = bytesOf(path);
  bytes.replace("\nWALLS\n", "\nW\\U+00C4LLS\n");
  const int start = bytes.indexOf("\n  0\nSPLINE\n") + 1;
  ASSERT_GT(start, 0);
  const int end = bytes.indexOf("\n  0\n", start + 1) + 1;
  QByteArray bad = bytes.mid(start, end - start);
  ASSERT_TRUE(bad.contains("\n 71\n3\n"));
  bad.replace("\n 71\n3\n", "\n 71\n-5\n");
  // A handle of its own.
  const int handle = bad.indexOf("\n  5\n") + 5;
  ASSERT_GT(handle, 5);
  bad.replace(handle, bad.indexOf('\n', handle) - handle, "FFFF0");
  bytes.insert(end, bad);
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(bytes);
  out.close();

  const RunResult result = batch("_QSAVE\n_EXIT\n", {path});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("degree -5"))) << "the bad spline is reported";
  const QStringList facts = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "a = d.audit()\n"
                                     "errors = [e for e in a.errors if not (e.code == 203 and '\\\\U+' in e.message)]\n"
                                     "print('errors=%d fixes=%d' % (len(errors), len(a.fixes)))\n"
                                     "for e in d.modelspace():\n"
                                     "    print(e.dxftype(), e.dxf.layer)\n",
                                     {path});
  EXPECT_EQ(facts, (QStringList{QStringLiteral("errors=0 fixes=0"), QStringLiteral("LINE W\\U+00C4LLS"),
                                QStringLiteral("LINE 0"), QStringLiteral("SPLINE 0")}));
}

// A spline of 200,000 control points opens, draws its extents and saves in a few seconds (each of
// its points was once looked up from the start of its groups).
TEST_F(NoDrawingLostTest, ALargeSplineOpensAndSavesInSeconds)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("spline.dxf"));
  const QStringList made =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.new('R2018')\n"
             "m = d.modelspace()\n"
             "m.add_open_spline([(i, (i * 7) % 13, 0) for i in range(200000)], degree=3)\n"
             "d.saveas(sys.argv[1])\n"
             "print('ok')\n",
             {path});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  write(QStringLiteral("run.scr"), "_ZOOM\n_E\n_QSAVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("run.scr")), path},
        {.timeoutMs = 20000});
  ASSERT_FALSE(result.timedOut) << "the spline took longer than 20 s";
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QStringList facts = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "s = d.modelspace().query('SPLINE')[0]\n"
                                     "print(len(s.control_points), s.dxf.degree)\n",
                                     {path});
  EXPECT_EQ(facts, QStringList{QStringLiteral("200000 3")});
}

// Two instances on one user-data folder, each changing one setting of the same profile while the
// other runs: both changes stay.
TEST_F(NoDrawingLostTest, TwoInstancesOnOneUserDataFolderKeepBothTheirSettings)
{
  const QString userData = environment().value(QStringLiteral("VY_VELKRANE_APPDATA_DIR"));
  write(QStringLiteral("first.scr"), "_EXIT\n");
  ASSERT_EQ(
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("first.scr"))}).exitCode, 0);
  write(QStringLiteral("a.scr"), "_SETVAR\nCURSORSIZE\n25\n_EXIT\n");
  write(QStringLiteral("b.scr"), "_SETVAR\nPICKBOX\n9\n_EXIT\n");
  QProcess a, b;
  start(a, {QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("a.scr"))});
  start(b, {QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("b.scr"))});
  const RunResult ra = finish(a, 60000), rb = finish(b, 60000);
  EXPECT_EQ(ra.exitCode, 0) << ra.err.toStdString();
  EXPECT_EQ(rb.exitCode, 0) << rb.err.toStdString();
  QString profile;
  QDirIterator it(userData, {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    profile += read(it.next());
  // The attributes of a setting come in any order.
  auto holds = [&](const char* name, const char* value) {
    const QRegularExpression element(
      QStringLiteral("<setting[^>]*name=\"%1\"[^>]*>").arg(QLatin1String(name)));
    return element.match(profile).captured().contains(
      QStringLiteral("value=\"%1\"").arg(QLatin1String(value)));
  };
  EXPECT_TRUE(holds("cursorsize", "25")) << "the first instance's change was lost";
  EXPECT_TRUE(holds("pickbox", "9")) << "the second instance's change was lost";
}

// Drawings as other writers make them, by hand: an R12 file of nothing but its entities, and a
// binary DXF of the same; each opens, takes a line and saves, and ezdxf reads every entity back
// without a repair.
TEST_F(NoDrawingLostTest, HandWrittenDrawingsRoundTrip)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QByteArray r12 = "  0\nSECTION\n  2\nENTITIES\n"
                         "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n10.0\n 21\n0.0\n 31\n0.0\n"
                         "  0\nCIRCLE\n  8\nWALLS\n 10\n5.0\n 20\n5.0\n 30\n0.0\n 40\n2.5\n"
                         "  0\nTEXT\n  8\n0\n 10\n1.0\n 20\n1.0\n 30\n0.0\n 40\n0.5\n  1\nhand made\n"
                         "  0\nENDSEC\n  0\nEOF\n";
  write(QStringLiteral("r12.dxf"), r12);
  // The same groups in binary form: the sentinel, then a 16-bit code and the value by its kind.
  const QStringList binary = runEzdxf("import sys, struct\n"
                                      "lines = open(sys.argv[1]).read().split('\\n')\n"
                                      "out = bytearray(b'AutoCAD Binary DXF\\r\\n\\x1a\\x00')\n"
                                      "for i in range(0, len(lines) - 1, 2):\n"
                                      "    code = int(lines[i]); value = lines[i + 1]\n"
                                      "    out += struct.pack('<H', code)\n"
                                      "    if 10 <= code <= 59: out += struct.pack('<d', float(value))\n"
                                      "    else: out += value.encode() + b'\\x00'\n"
                                      "open(sys.argv[2], 'wb').write(bytes(out))\n"
                                      "print('ok')\n",
                                      {file(QStringLiteral("r12.dxf")), file(QStringLiteral("binary.dxf"))});
  ASSERT_EQ(binary, QStringList{QStringLiteral("ok")});
  for (const char* name : {"r12.dxf", "binary.dxf"}) {
    SCOPED_TRACE(name);
    const QString path = file(QString::fromLatin1(name));
    const RunResult result = batch("LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_EXIT\n", {path});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList facts = runEzdxf("import sys, ezdxf\n"
                                       "d = ezdxf.readfile(sys.argv[1])\n"
                                       "a = d.audit()\n"
                                       "print('errors=%d fixes=%d' % (len(a.errors), len(a.fixes)))\n"
                                       "for e in d.modelspace():\n"
                                       "    print(e.dxftype(), e.dxf.layer)\n",
                                       {path});
    EXPECT_EQ(facts, (QStringList{QStringLiteral("errors=0 fixes=0"), QStringLiteral("LINE 0"),
                                  QStringLiteral("CIRCLE WALLS"), QStringLiteral("TEXT 0"),
                                  QStringLiteral("LINE 0")}));
  }
}

// An entity's colour-book name, shadow mode and proxy graphics come back from a save.
TEST_F(NoDrawingLostTest, ColourBookNamesShadowModesAndProxyGraphicsAreSavedBack)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("extras.dxf"));
  const QStringList made =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.new('R2018')\n"
             "l = d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'true_color': 0x102030,"
             " 'color_name': 'RAL CLASSIC$RAL 1000'})\n"
             "l.dxf.shadow_mode = 1\n"
             "l.proxy_graphic = bytes(range(40))\n"
             "d.saveas(sys.argv[1])\n"
             "print('ok')\n",
             {path});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  const RunResult result = batch("LINE\n-5,-5\n-6,-6\n\n_QSAVE\n_EXIT\n", {path});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QStringList facts = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "a = d.audit()\n"
                                     "e = d.modelspace()[0]\n"
                                     "print('errors=%d fixes=%d' % (len(a.errors), len(a.fixes)))\n"
                                     "print(e.dxf.get('color_name'), e.dxf.get('shadow_mode'))\n",
                                     {path});
  EXPECT_EQ(facts,
            (QStringList{QStringLiteral("errors=0 fixes=0"), QStringLiteral("RAL CLASSIC$RAL 1000 1")}));
  EXPECT_TRUE(bytesOf(path).contains(
    "\n310\n000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F2021222324252627\n"))
    << "the proxy graphics were dropped";
}

namespace
{
// One drawing as another program leaves it: made by ezdxf (script, the drawing's path its first
// argument), then changed by hand (edit) where ezdxf would not write it so; the line the open
// must say, and what ezdxf reads of the saved file (facts, after its audit's count).
struct OtherWriterCase
{
  const char* name;
  const char* make;
  QByteArray (*edit)(QByteArray);
  const char* said;
  const char* facts;
  QStringList expected;
  // The save, the drawing's path for %1 (null: QSAVE).
  const char* save = nullptr;
};

QByteArray asMade(QByteArray bytes) { return bytes; }

// The layer's name takes characters no name may hold.
QByteArray badLayerName(QByteArray bytes) { return bytes.replace("\nWALLS\n", "\nWA<LL>S\n"); }

// The owners of the drawing's objects are left out (the 330 group after the handle).
QByteArray ownersLeftOut(QByteArray bytes)
{
  const int objects = bytes.indexOf("\nOBJECTS\n");
  for (const char* kind : {"DICTIONARY", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "LAYOUT", "MATERIAL",
                           "MLINESTYLE", "MLEADERSTYLE", "DICTIONARYVAR"}) {
    const QByteArray start = QByteArray("\n  0\n") + kind + "\n  5\n";
    for (int at = bytes.indexOf(start, objects); at >= 0; at = bytes.indexOf(start, at + 1)) {
      const int handleEnd = bytes.indexOf('\n', at + start.size());
      if (bytes.mid(handleEnd, 5) == "\n330\n")
        bytes.remove(handleEnd, bytes.indexOf('\n', handleEnd + 5) - handleEnd);
    }
  }
  return bytes;
}

// The R12 block DOOR is named with a character no name may hold.
QByteArray badBlockName(QByteArray bytes) { return bytes.replace("\nDOOR\n", "\nDO;OR\n"); }

// The block DOOR becomes a second paper space's, as R12 files of other programs hold them.
QByteArray paperSpaceBlock(QByteArray bytes) { return bytes.replace("\nDOOR\n", "\n*Paper_Space1\n"); }

// The spline's count of control points is negative.
QByteArray negativeCount(QByteArray bytes)
{
  const int spline = bytes.indexOf("\nSPLINE\n");
  const int count = bytes.indexOf("\n 73\n", spline) + 5;
  return bytes.replace(count, bytes.indexOf('\n', count) - count, "-4");
}

const char* const kAuditAndLayers = "import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "a = d.audit()\n"
                                    "print('errors=%d fixes=%d' % (len(a.errors), len(a.fixes)))\n"
                                    "for l in sorted(d.layouts, key=lambda l: l.name):\n"
                                    "    for e in l:\n"
                                    "        print(l.name, e.dxftype(), e.dxf.layer)\n";
} // namespace

// Each drawing opens saying what it mended, keeps its entities where they were, and saves so that
// ezdxf reads it without a repair.
TEST_F(NoDrawingLostTest, DrawingsOfOtherWritersAreMendedOnOpenAndSavedSoThatEzdxfNeedsNoRepair)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const OtherWriterCase cases[] = {
    {"a layer name that is not allowed",
     "import sys, ezdxf\n"
     "d = ezdxf.new('R2018')\n"
     "d.layers.add('WALLS')\n"
     "d.modelspace().add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS'})\n"
     "d.saveas(sys.argv[1])\n",
     badLayerName, "\"WA<LL>S\" is not allowed; renamed \"WA_LL_S\"", kAuditAndLayers,
     {QStringLiteral("errors=0 fixes=0"), QStringLiteral("Model LINE WA_LL_S")}},
    {"an R12 block name that is not allowed",
     "import sys, ezdxf\n"
     "d = ezdxf.new('R12')\n"
     "d.blocks.new('DOOR').add_line((0, 0), (0, 1))\n"
     "d.modelspace().add_blockref('DOOR', (3, 3))\n"
     "d.saveas(sys.argv[1])\n",
     badBlockName, "is not allowed; renamed \"DO_OR\"",
     "import sys, ezdxf\n"
     "d = ezdxf.readfile(sys.argv[1])\n"
     "a = d.audit()\n"
     "print('errors=%d fixes=%d' % (len(a.errors), len(a.fixes)))\n"
     "for e in d.modelspace().query('INSERT'):\n"
     "    print(e.dxf.name, [x.dxftype() for x in d.blocks[e.dxf.name]])\n",
     {QStringLiteral("errors=0 fixes=0"), QStringLiteral("DO_OR ['LINE']")}},
    {"objects without their owners",
     "import sys, ezdxf\n"
     "d = ezdxf.new('R2018')\n"
     "d.modelspace().add_line((0, 0), (1, 1))\n"
     "d.saveas(sys.argv[1])\n",
     ownersLeftOut, "has no owner; the dictionary that lists it", kAuditAndLayers,
     {QStringLiteral("errors=0 fixes=0"), QStringLiteral("Model LINE 0")}},
    {"an R12 paper space block without its layout",
     "import sys, ezdxf\n"
     "d = ezdxf.new('R12')\n"
     "d.blocks.new('DOOR').add_line((0, 0), (0, 1))\n"
     "d.modelspace().add_circle((0, 0), 1)\n"
     "d.saveas(sys.argv[1])\n",
     paperSpaceBlock, "a paper space without its layout", kAuditAndLayers,
     {QStringLiteral("errors=0 fixes=0"), QStringLiteral("Layout2 LINE 0"), QStringLiteral("Model CIRCLE 0")}},
    {"a negative count",
     "import sys, ezdxf\n"
     "d = ezdxf.new('R2018')\n"
     "d.modelspace().add_open_spline([(0, 0), (1, 2), (3, 1), (4, 4)], degree=3)\n"
     "d.saveas(sys.argv[1])\n",
     negativeCount, "count -4 is no count",
     "import sys, ezdxf\n"
     "d = ezdxf.readfile(sys.argv[1])\n"
     "a = d.audit()\n"
     "print('errors=%d fixes=%d' % (len(a.errors), len(a.fixes)))\n"
     "s = d.modelspace().query('SPLINE')[0]\n"
     "print(s.dxf.n_control_points, len(s.control_points))\n",
     {QStringLiteral("errors=0 fixes=0"), QStringLiteral("4 4")}},
    {"text in columns saved as 2010",
     "import sys, ezdxf\n"
     "d = ezdxf.new('R2018')\n"
     "m = d.modelspace()\n"
     "m.add_mtext_dynamic_manual_height_columns('one\\ntwo\\nthree\\nfour', 5, 1, [2, 3, 4])\n"
     "m.add_mtext_static_columns(['a', 'b', 'c'], 5, 1, 3)\n"
     "m.add_mtext_dynamic_auto_height_columns('words ' * 40, 5, 1, 3, 2)\n"
     "d.saveas(sys.argv[1])\n",
     asMade, nullptr,
     "import sys, ezdxf\n"
     "d = ezdxf.readfile(sys.argv[1])\n"
     "a = d.audit()\n"
     "print('errors=%d fixes=%d' % (len(a.errors), len(a.fixes)), d.dxfversion)\n"
     "print('Embedded Object' in open(sys.argv[1]).read())\n"
     "for e in d.modelspace().query('MTEXT'):\n"
     "    c = e.columns\n"
     "    print(int(c.column_type), c.count, c.width, c.gutter_width, list(c.heights), c.auto_height)\n",
     {QStringLiteral("errors=0 fixes=0 AC1024"), QStringLiteral("False"),
      QStringLiteral("2 3 5.0 1.0 [2.0, 3.0, 4.0] False"), QStringLiteral("1 3 5.0 1.0 [] False"),
      QStringLiteral("2 2 5.0 1.0 [] True")},
     "_SAVEAS\nDXF\n2010\n%1\n_Y\n_EXIT\n"},
  };
  for (const OtherWriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = file(QStringLiteral("other.dxf"));
    QFile::remove(path);
    ASSERT_EQ(runEzdxf((QByteArray(c.make) + "print('ok')\n").constData(), {path}),
              QStringList{QStringLiteral("ok")});
    const QByteArray made = bytesOf(path), edited = c.edit(made);
    ASSERT_TRUE(c.edit == asMade || made != edited) << "the fixture's edit found nothing to change";
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(edited);
    out.close();

    const RunResult result = batch(
      c.save ? QString::fromLatin1(c.save).arg(path).toUtf8() : QByteArray("_QSAVE\n_EXIT\n"), {path});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(!c.said || result.out.contains(QLatin1String(c.said)))
      << "not said on open:\n" << result.out.toStdString();
    EXPECT_EQ(runEzdxf(c.facts, {path}), c.expected);
  }
}

// The cookie store on a full disk keeps its cookies and exception lists and fails the run; a run
// that can write keeps them too, owner-only.
TEST_F(NoDrawingLostTest, TheCookieStoreOnAFullDiskKeepsItsCookiesAndFailsTheRun)
{
  if (underSanitizer())
    GTEST_SKIP() << "the preloaded shim does not go with the sanitizers";
  write(QStringLiteral("exit.scr"), "_EXIT\n");
  const QStringList args{QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("exit.scr"))};
  ASSERT_EQ(run(args).exitCode, 0);
  QString store;
  QDirIterator it(environment().value(QStringLiteral("HOME")), {QStringLiteral("cookies.ini")},
                  QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext() && store.isEmpty())
    store = it.next();
  ASSERT_FALSE(store.isEmpty()) << "a run leaves no cookie store";
  QByteArray kept = bytesOf(store);
  ASSERT_TRUE(kept.contains("\nblock=@Invalid()\n")) << kept.toStdString();
  kept.replace("\nblock=@Invalid()\n", "\nblock=a.example, b.example\n");
  {
    QFile out(store);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(kept);
  }
  const QString folder = QFileInfo(store).absolutePath();
  const QString mark = file(QStringLiteral("injected"));
  int injected = 0;
  for (int n = 1; n < 20; ++n) {
    SCOPED_TRACE(n);
    QFile::remove(mark);
    const RunResult result =
      run(args, {.timeoutMs = 60000, .extra = fault(QStringLiteral("write"), n, folder, mark)});
    ASSERT_FALSE(result.timedOut);
    if (!QFileInfo::exists(mark))
      break;
    ++injected;
    EXPECT_EQ(result.exitCode, 1) << read(mark).toStdString() << "\n" << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("cookies.ini was not saved"))) << result.err.toStdString();
    EXPECT_EQ(bytesOf(store), kept) << read(mark).toStdString();
  }
  EXPECT_GE(injected, 1);
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("cookies.ini")})
    << "a failed save left its scratch files";

  const RunResult result = run(args);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(bytesOf(store).contains("\nblock=a.example, b.example\n")) << bytesOf(store).toStdString();
  struct stat st
  {};
  ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the cookies are login tokens";
}
