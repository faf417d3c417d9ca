// File, registry and environment functions of LISP in batch runs: copy and append, listings and
// temporary names on a test folder; registry values read by Python's configparser from the
// user's settings file and again by the next run; an environment variable set in one run is
// there in the next run of the same user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Drives the program with LISP scripts in batch mode and judges it by the lists each script prints
// and by what is left on disk. A test writes a script into its own folder, runs it to the end,
// then searches the output for tagged lists such as ("COPY" 5). The file test needs one run. The
// registry test needs three in a fixed order, since they share one user's saved settings: the
// first stores, the second reads and then removes, the third finds nothing. The settings files are
// read through Python between the first two, while the values still exist.
class ApiFilesRunTest : public ProgramRunTest
{
protected:
  // What Python's configparser reads under [qpx] of the user's settings files, one "key=value" a
  // row, sorted; a row "python failed" when it could not run.
  QStringList registryRows()
  {
    QProcess python;
    // The folder after the code text arrives as sys.argv[1]. Turning interpolation off keeps a %
    // in a value literal, and strict=False lets a repeated key through instead of raising. Files
    // without the section add no rows.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser, glob, sys\n"
                                 "rows = []\n"
                                 "for path in glob.glob(sys.argv[1] + '/**/*.conf', recursive=True):\n"
                                 "    c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                                 "    c.read(path)\n"
                                 "    if c.has_section('qpx'):\n"
                                 "        rows += ['%s=%s' % (k, v) for k, v in c.items('qpx')]\n"
                                 "print('\\n'.join(sorted(rows)))\n"),
                  file(QStringLiteral("config"))});
    // waitForFinished is also false when Python cannot start, so the exit code is read only after
    // a finished run. The failure comes back as a row, so the caller's contains() checks fail and
    // print the reason.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
      return {QStringLiteral("python failed: ") + QString::fromUtf8(python.readAllStandardError())};
    // Skipping empty parts drops the piece after the final newline, and turns the blank line
    // printed for no rows into an empty list.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
};

// The steps build on each other: a.txt must exist for both copies and the append, b.txt must be
// complete before its size is taken, and a.txt is renamed only after its last use as a source.
TEST_F(ApiFilesRunTest, CopyAppendAndListingsOnATestFolder)
{
  const QString data = file(QStringLiteral("files"));
  ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/sub")));
  {
    // The inner block closes the file, so its five bytes are on disk before the program starts.
    QFile a(data + QStringLiteral("/a.txt"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("alpha");
  }
  // The folder goes into the script with a trailing slash, so strcat with a bare name gives a full
  // path.
  write(QStringLiteral("run.scr"),
        "(setq d \"" + data.toUtf8() + "/\")\n"
        "(prin1 (list \"COPY\" (vl-file-copy (strcat d \"a.txt\") (strcat d \"b.txt\"))))\n"
        "(prin1 (list \"NOOVER\" (vl-file-copy (strcat d \"a.txt\") (strcat d \"b.txt\"))))\n"
        "(prin1 (list \"APPEND\" (vl-file-copy (strcat d \"a.txt\") (strcat d \"b.txt\") T)))\n"
        "(prin1 (list \"ONLYB\" (vl-directory-files d \"b*\" 1)))\n"
        "(prin1 (list \"DIRS\" (member \"sub\" (vl-directory-files d nil -1))))\n"
        "(prin1 (list \"NONE\" (vl-directory-files d nil 2)))\n"
        "(prin1 (list \"SIZE\" (vl-file-size (strcat d \"b.txt\")) (vl-file-size (strcat d \"gone.txt\"))))\n"
        "(prin1 (list \"PARTS\" (vl-filename-base \"/x/y.tar.gz\") (vl-filename-extension \"/x/y.tar.gz\")"
        " (vl-filename-directory \"C:\\\\w\\\\p.lsp\") (vl-filename-extension \"plain\")))\n"
        "(prin1 (list \"RENAMED\" (vl-file-rename (strcat d \"a.txt\") (strcat d \"c.txt\"))))\n"
        "(prin1 (list \"DELETED\" (vl-file-delete (strcat d \"c.txt\")) (vl-file-delete (strcat d \"c.txt\"))))\n"
        "(prin1 (list \"TEMP\" (vl-filename-mktemp)))\n"
        "_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Copy returns the bytes it moved, not the resulting size: the append gives 5 while b.txt grows
  // to 10. For y.tar.gz the base stops at the first dot and the extension starts at the last,
  // giving "y" and ".gz". The directory comes back with forward slashes.
  for (const char* shown :
       {"(\"COPY\" 5)", "(\"NOOVER\" nil)", "(\"APPEND\" 5)", "(\"ONLYB\" (\"b.txt\"))", "(\"NONE\" nil)",
        "(\"SIZE\" 10 nil)", "(\"PARTS\" \"y\" \".gz\" \"C:/w\" nil)", "(\"RENAMED\" T)", "(\"DELETED\" T nil)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  // member returns the list from "sub" onward, so the match leaves the end open for further
  // folders.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"DIRS\" (\"sub\""))) << result.out.toStdString();
  QFile b(data + QStringLiteral("/b.txt"));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll(), QByteArray("alphaalpha")) << "copied, then appended";
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/c.txt")));
  // The temporary name is in the user's own folder and nothing was made under it.
  const int at = result.out.indexOf(QStringLiteral("(\"TEMP\" \""));
  // Must stop the test here: with -1 the cut below would start at a meaningless place.
  ASSERT_GE(at, 0) << result.out.toStdString();
  // The marker ("TEMP" " is 9 characters long, so the name starts at at + 9 and runs to the next
  // quote.
  const QString temp = result.out.mid(at + 9, result.out.indexOf(QLatin1Char('"'), at + 9) - at - 9);
  EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral("$VL~~"))) << temp.toStdString();
  EXPECT_FALSE(QFileInfo::exists(temp));
  // Masks the containing folder's permissions down to the group and other read bits, which must
  // both be clear.
  EXPECT_EQ(QFileInfo(QFileInfo(temp).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(ApiFilesRunTest, RegistryAndEnvironmentLastAcrossARestart)
{
  // The support path is stored with trailing slashes, lib1/;lib2//, and the second run expects
  // lib1;lib2 without them.
  write(QStringLiteral("first.scr"),
        "(prin1 (list \"W\" (vl-registry-write \"Software/NoruTest\" \"count\" 12)"
        " (vl-registry-write \"Software/NoruTest\" \"name\" \"hello\")"
        " (vl-registry-write \"Software/NoruTest/Sub\" \"deep\" \"x\")))\n"
        "(prin1 (list \"SET\" (setenv \"NORU_E2E_SAVED\" \"kept value\") (getenv \"NORU_E2E_SAVED\")))\n"
        "(prin1 (list \"CFG\" (setcfg \"AppData/NoruTest/size\" \"42\")))\n"
        "(prin1 (list \"SUP\" (setenv \"CADSUP\" \"" + file(QStringLiteral("lib1")).toUtf8() + "/;" +
          file(QStringLiteral("lib2")).toUtf8() + "//\")))\n"
        "_EXIT\n");
  const RunResult first = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("first.scr")});
  ASSERT_FALSE(first.timedOut);
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
  EXPECT_TRUE(first.out.contains(QStringLiteral("(\"W\" 12 \"hello\" \"x\")"))) << first.out.toStdString();
  EXPECT_TRUE(first.out.contains(QStringLiteral("(\"SET\" \"kept value\" \"kept value\")"))) << first.out.toStdString();

  // The integer is a plain number in the settings file, as any INI reader sees it.
  const QStringList rows = registryRows();
  // configparser lowercases option names, hence the lower case here although the script writes
  // Software/NoruTest. The script's slashes stand as backslashes in the file.
  EXPECT_TRUE(rows.contains(QStringLiteral("software\\norutest\\count=12"))) << rows.join('\n').toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("software\\norutest\\name=hello"))) << rows.join('\n').toStdString();

  // The reads come before the delete and the last setenv, or they would find nothing. Reading
  // "deep" after the delete shows that subkeys go with their parent. The support path is asked for
  // as "cadsup", so the name must match regardless of case.
  write(QStringLiteral("second.scr"),
        "(prin1 (list \"R\" (vl-registry-read \"Software/NoruTest\" \"count\")"
        " (vl-registry-read \"Software/NoruTest\" \"name\")"
        " (vl-registry-read \"Software/NoruTest\" \"never\")))\n"
        "(prin1 (list \"KEYS\" (length (vl-registry-descendents \"Software/NoruTest\"))))\n"
        "(prin1 (list \"ENV\" (getenv \"NORU_E2E_SAVED\")))\n"
        "(prin1 (list \"CFG\" (getcfg \"AppData/NoruTest/size\")))\n"
        "(prin1 (list \"DEL\" (vl-registry-delete \"Software/NoruTest\")"
        " (vl-registry-read \"Software/NoruTest/Sub\" \"deep\")))\n"
        "(prin1 (list \"SUP\" (getenv \"cadsup\")))\n"
        "(prin1 (list \"UNSET\" (setenv \"NORU_E2E_SAVED\" \"\")))\n"
        "_EXIT\n");
  const RunResult second = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("second.scr")});
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString() << second.out.toStdString();
  // "never" was not written by any run, so its nil shows what a missing value gives beside two
  // stored ones.
  for (const char* shown : {"(\"R\" 12 \"hello\" nil)", "(\"KEYS\" 2)", "(\"ENV\" \"kept value\")",
                            "(\"CFG\" \"42\")", "(\"DEL\" T nil)"})
    EXPECT_TRUE(second.out.contains(QString::fromLatin1(shown))) << shown << "\n" << second.out.toStdString();
  // The profile's support path, set in the first run, leads the profile's in the second (the
  // program puts its own folders back behind it).
  EXPECT_TRUE(second.out.contains(QStringLiteral("(\"SUP\" \"") + file(QStringLiteral("lib1")) + QLatin1Char(';') +
                                  file(QStringLiteral("lib2"))))
    << second.out.toStdString();

  // Removed in the second run: the third finds neither.
  write(QStringLiteral("third.scr"),
        "(prin1 (list \"AFTER\" (getenv \"NORU_E2E_SAVED\") (vl-registry-read \"Software/NoruTest\" \"count\")))\n"
        "_EXIT\n");
  const RunResult third = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("third.scr")});
  ASSERT_FALSE(third.timedOut);
  // A fresh process sees nil for both, so the removals were saved and not just made in the second
  // run's memory.
  EXPECT_TRUE(third.out.contains(QStringLiteral("(\"AFTER\" nil nil)"))) << third.out.toStdString();
}
} // namespace
