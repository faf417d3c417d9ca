// The data extraction engine in the running program, driven by an add-in named with -ld: a
// settings file read into fresh records and written again gives the same bytes (and a damaged
// one is reported with its position), and a folder scan through a link to its own parent lists
// each drawing once.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DataextractRunTest : public ProgramRunTest
{
protected:
  // The add-in, copied into the user-data folder, which the program trusts for code.
  QString addIn()
  {
    QDir().mkpath(file(QStringLiteral("appdata")));
    const QString target = file(QStringLiteral("appdata/NoruTestDataExtract.so"));
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(moduleDir() + QStringLiteral("/NoruTestDataExtract.so"), target));
    return target;
  }
};

TEST_F(DataextractRunTest, ASettingsFileCopiesByteForByteAndAScanListsEachDrawingOnce)
{
  const QString module = addIn();
  const QByteArray fixture = readFile(QStringLiteral(NORU_DATAEXTRACT_DATA "/extraction.det"));
  ASSERT_FALSE(fixture.isEmpty());
  writeFile(file(QStringLiteral("in.det")), fixture);
  writeFile(file(QStringLiteral("broken.det")), fixture.left(fixture.size() / 2));
  for (const char* name : {"scan/a.dxf", "scan/sub/b.dxf", "scan/sub/c.DXF", "scan/notes.txt"})
    writeFile(file(QLatin1String(name)), QByteArray("0\nEOF\n"));
  ASSERT_TRUE(QFile::link(file(QStringLiteral("scan")), file(QStringLiteral("scan/sub/up"))));
  write(QStringLiteral("run.scr"), QStringLiteral("(princ (list \"DET\" (DX-DETCOPY \"%1\" \"%2\")))\n"
                                                  "(princ (list \"BROKEN\" (DX-DETCOPY \"%3\" \"%4\")))\n"
                                                  "(princ (list \"SCAN\" (DX-SCAN \"%5\" \"*.dxf\")))\n"
                                                  "_EXIT\n")
                                     .arg(file(QStringLiteral("in.det")), file(QStringLiteral("out.det")),
                                          file(QStringLiteral("broken.det")),
                                          file(QStringLiteral("never.det")), file(QStringLiteral("scan")))
                                     .toUtf8());
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module,
                                QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"DET\" 1)"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"SCAN\" 3)"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"BROKEN\" \""))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("line "))) << result.out.toStdString();
  EXPECT_EQ(readFile(file(QStringLiteral("out.det"))), fixture);
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("never.det"))));
}
} // namespace
