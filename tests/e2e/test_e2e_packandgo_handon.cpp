// Pack and Go in a batch run of noru started with "-set", as a new user runs it: the archive of
// a set whose drawing references an external reference and a picture in sibling folders (one of
// them a second "refs" folder holding a file of the same name) is unpacked elsewhere, every
// drawing read back by ezdxf with its references inside the package, and a second run in a fresh
// user-data folder, started with "-set" on the unpacked set, finds every file it names (its own
// Pack and Go succeeds with nothing left out). An empty label-block reference and a missing
// optional template, as the wizard leaves them, pack with success; a file that is not of the kind
// its reference names (/etc/passwd as the template, ../secret.txt as the label block's drawing)
// is refused by name with status 1 and nothing is packed; a missing external reference is named
// once with its reason and the rest packed.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "packandgoset.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using packandgo::kMakeSet;

class PackAndGoHandOnTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf";
  }

  void makeSet(const char* kind)
  {
    ASSERT_EQ(runEzdxf(kMakeSet, {file("job"), QString::fromLatin1(kind)}), QStringList{"ok"});
  }

  // Pack and Go of the active drawing's set, in a batch run started with "-set".
  RunResult pack(const QString& set, const QString& drawing, const RunOptions& given = {})
  {
    write("pack.scr", "_SSMPACKANDGO\n1\n" + drawing.toUtf8() + "\n_EXIT\n");
    RunOptions options = given;
    options.timeoutMs = 60000;
    return run({"-nologo", "-set", set, "-b", file("pack.scr"), drawing}, options);
  }
};

TEST_F(PackAndGoHandOnTest, TheArchiveOpensWhereItIsUnpacked)
{
  makeSet("wizard");
  const QString set = file("job/set/Set.dst");
  const RunResult packed = pack(set, file("job/set/A.dxf"));
  ASSERT_FALSE(packed.timedOut) << packed.err.toStdString();
  ASSERT_EQ(packed.exitCode, 0) << (packed.out + packed.err).toStdString();
  EXPECT_FALSE(packed.out.contains("Cannot be read")) << packed.out.toStdString();
  const QString zip = file("job/set/Set.zip");
  ASSERT_TRUE(QFileInfo::exists(zip));
  EXPECT_FALSE(QFileInfo::exists(zip + ".part"));

  // Unpacked on another path; the package's names, and what each drawing and the set name.
  const QString unpacked = file("elsewhere/unpacked");
  const QStringList facts =
    runEzdxf("import sys, os, io, json, zipfile, ezdxf\n"
             "z = zipfile.ZipFile(sys.argv[1]); z.extractall(sys.argv[2])\n"
             "for n in sorted(z.namelist()): print('name', n)\n"
             "root = sys.argv[2]\n"
             "s = json.load(open(os.path.join(root, 'Set.dst')))['sheetSet']\n"
             "for c in s['components']:\n"
             "    f = c['layout']['file']\n"
             "    p = f if os.path.isabs(f) else os.path.join(root, f)\n"
             "    print('sheet', c['name'], f, 'inside' if not os.path.isabs(f) and os.path.isfile(p) else "
             "'outside')\n"
             "for n in sorted(z.namelist()):\n"
             "    if not n.endswith('.dxf'): continue\n"
             "    d = ezdxf.readfile(os.path.join(root, n))\n"
             "    here = os.path.dirname(os.path.join(root, n))\n"
             "    refs = [b.block.dxf.xref_path for b in d.blocks if b.block.dxf.flags & 4]\n"
             "    refs += [i.dxf.filename for i in d.objects.query('IMAGEDEF')]\n"
             "    for r in sorted(refs):\n"
             "        print('ref', n, r, 'found' if not os.path.isabs(r) and "
             "os.path.isfile(os.path.join(here, r)) else 'lost')\n",
             {zip, unpacked});
  EXPECT_EQ(facts, (QStringList{"name A.dxf", "name Set - Pack and Go Report.txt", "name Set.dst",
                                "name refs (2)/X.dxf", "name refs (2)/pic.png", "name refs/X.dxf",
                                "sheet S1 A.dxf inside", "sheet S2 " + file("job/other/B.dxf") + " outside",
                                "ref A.dxf refs (2)/X.dxf found", "ref A.dxf refs (2)/pic.png found",
                                "ref A.dxf refs/X.dxf found"}))
    << facts.join('\n').toStdString();
  const QString report = read(unpacked + "/Set - Pack and Go Report.txt");
  EXPECT_TRUE(report.contains("Optional files that are not there:\n  " + file("job/set/Gone.dxf")))
    << report.toStdString();

  // Opened where it was unpacked, by a new user: the set finds every file it names there.
  RunOptions fresh;
  const QString other = file("other-user");
  for (const char* sub : {"home", "appdata", "runtime"})
    QDir().mkpath(other + "/" + sub);
  QFile::setPermissions(other + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  fresh.extra.insert("HOME", other + "/home");
  fresh.extra.insert("VY_VELKRANE_APPDATA_DIR", other + "/appdata");
  fresh.extra.insert("XDG_RUNTIME_DIR", other + "/runtime");
  fresh.extra.insert("XDG_CONFIG_HOME", other + "/home/.config");
  fresh.extra.insert("XDG_DATA_HOME", other + "/home/.local/share");
  QDir(file("job")).removeRecursively(); // nothing of the packer's folders is left to find
  const RunResult again = pack(unpacked + "/Set.dst", unpacked + "/A.dxf", fresh);
  ASSERT_FALSE(again.timedOut) << again.err.toStdString();
  EXPECT_EQ(again.exitCode, 0) << (again.out + again.err).toStdString();
  EXPECT_FALSE(again.out.contains("Cannot be read")) << again.out.toStdString();
  EXPECT_TRUE(again.out.contains("Packed 5 files into")) << again.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(unpacked + "/Set.zip"));
}

TEST_F(PackAndGoHandOnTest, FilesNotOfTheirKindAreRefusedByNameAndNothingIsPacked)
{
  makeSet("bad");
  const RunResult refused = pack(file("job/set/Set.dst"), file("job/set/A.dxf"));
  ASSERT_FALSE(refused.timedOut) << refused.err.toStdString();
  EXPECT_EQ(refused.exitCode, 1) << (refused.out + refused.err).toStdString();
  const QString reason = refused.err.section("noru: ", 1).section('\n', 0, 0);
  EXPECT_TRUE(reason.contains("/etc/passwd")) << refused.err.toStdString();
  EXPECT_TRUE(reason.contains(file("job/secret.txt"))) << refused.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file("job/set/Set.zip")));
  EXPECT_FALSE(QFileInfo::exists(file("job/set/Set.zip.part")));
}

TEST_F(PackAndGoHandOnTest, AFileThatCannotBeReadIsNamedOnceWithItsReasonAndTheRestPacked)
{
  makeSet("lost");
  const RunResult lost = pack(file("job/set/Set.dst"), file("job/set/A.dxf"));
  ASSERT_FALSE(lost.timedOut) << lost.err.toStdString();
  EXPECT_EQ(lost.exitCode, 1) << "the package is not whole: " << (lost.out + lost.err).toStdString();
  const QString line = "Cannot be read, left out: " + file("job/refs/Y.dxf") + " (not found)";
  EXPECT_EQ(lost.out.count(line), 1) << lost.out.toStdString();
  EXPECT_EQ(lost.out.count("Cannot be read"), 1) << lost.out.toStdString();
  const QStringList names = runEzdxf("import sys, zipfile\n"
                                     "for n in sorted(zipfile.ZipFile(sys.argv[1]).namelist()): print(n)\n",
                                     {file("job/set/Set.zip")});
  EXPECT_EQ(names, (QStringList{"A.dxf", "Set - Pack and Go Report.txt", "Set.dst", "refs (2)/X.dxf",
                                "refs (2)/pic.png", "refs/X.dxf"}));
}
} // namespace
