// The data extraction engine in the running program, driven by an add-in named with -ld: a
// settings file read into fresh records and written again gives the same bytes (and a damaged
// one is reported with its position), a folder scan through a link to its own parent lists
// each drawing once, and a collection from drawings that batch runs saved (nested blocks placed
// by -INSERTBLOCK, other insertion units), a folder and the current drawing with an array gives
// the objects with their placements; a listed DWG file is reported and left out.
#include <QDir>
#include <QFile>

#include <algorithm>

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
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestDataExtract.so"), target));
    return target;
  }

  RunResult batch(const QString& name, const QByteArray& script, const QStringList& extra = {})
  {
    write(name, script);
    RunOptions options;
    options.timeoutMs = 60000;
    return run(QStringList{QStringLiteral("-nologo")} + extra + QStringList{QStringLiteral("-b"), name},
               options);
  }

  // The drawings of a collection: blocks.dxf (block "outer" holding a line and a reference to
  // block "inner", which holds a line), metric.dxf (a line, INSUNITS metres).
  void makeDrawings()
  {
    QDir().mkpath(file(QStringLiteral("src/sub")));
    const auto saved = [&](const char* name, const QByteArray& steps, const QString& as) {
      const RunResult made =
        batch(QLatin1String(name), steps + "_SAVEAS\nDXF\n2018\n" + as.toUtf8() + "\n_EXIT\n");
      ASSERT_FALSE(made.timedOut);
      ASSERT_EQ(made.exitCode, 0) << made.err.toStdString() << made.out.toStdString();
      ASSERT_TRUE(QFile::exists(as)) << made.out.toStdString();
    };
    saved("inner.scr", "_LINE\n0,0\n1,0\n\n", file(QStringLiteral("inner.dxf")));
    saved("outer.scr",
          "_-INSERTBLOCK\n" + file(QStringLiteral("inner.dxf")).toUtf8() + "\n_LINE\n5,5\n6,6\n\n",
          file(QStringLiteral("outer.dxf")));
    saved("blocks.scr", "_-INSERTBLOCK\n" + file(QStringLiteral("outer.dxf")).toUtf8() + "\n",
          file(QStringLiteral("src/blocks.dxf")));
    saved("metric.scr", "_SETVAR\nINSUNITS\n6\n_LINE\n0,0\n2,0\n\n", file(QStringLiteral("src/metric.dxf")));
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

TEST_F(DataextractRunTest, ACollectionGathersBlocksOfDrawingsAFolderAndTheCurrentDrawingsArray)
{
  const QString module = addIn();
  makeDrawings();
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(QFile::link(file(QStringLiteral("src")), file(QStringLiteral("src/sub/up"))));
  writeFile(file(QStringLiteral("old.dwg")), QByteArray("AC1032") + QByteArray(200, '\0'));
  // The current drawing: an array of 27 circles; the blocks drawing is listed and found again.
  const QString call =
    QStringLiteral("(princ (strcat \"<<\" (DX-COLLECT \"ask\" \"%1\" \"%2\" \"%3\") \">>\"))\n")
      .arg(file(QStringLiteral("src")), QDir::toNativeSeparators(file(QStringLiteral("old.dwg"))),
           QDir::toNativeSeparators(file(QStringLiteral("src/blocks.dxf"))));
  const RunResult result =
    batch(QStringLiteral("collect.scr"),
          "_CIRCLE\n0,0\n1\n_ARRAY\nL\n\nR\n0,0\n3\n3\n3\n10\n10\n5\n" + call.toUtf8() + "_QUIT\nN\n",
          {QStringLiteral("-ld"), module});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const int from = result.out.lastIndexOf(QStringLiteral("<<result"));
  const int to = result.out.indexOf(QStringLiteral(">>"), from);
  ASSERT_TRUE(from >= 0 && to > from) << result.out.toStdString() << result.err.toStdString();
  QStringList objects = result.out.mid(from + 2, to - from - 2).split(QLatin1Char('|'));
  const QString summary = objects.takeFirst();
  // Two drawings read (the blocks drawing once) and the current one; the DWG file refused.
  EXPECT_EQ(summary, QStringLiteral("result 1 unread 1 drawings 3 nonuniform 0")) << result.out.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("old.dwg"))) << result.err.toStdString();
  // The question about the metric drawing's units came once; the batch run answered it.
  EXPECT_EQ(result.err.count(QStringLiteral("Drawing Unit Mismatch")), 1) << result.err.toStdString();

  QStringList circles;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      for (int l = 0; l < 3; ++l)
        circles << QStringLiteral("CIRCLE %1.000,%2.000,%3.000").arg(10 * c).arg(10 * r).arg(5 * l);
  QStringList expected = QStringList{QStringLiteral("INSERT outer 0.000,0.000,0.000"),
                                     QStringLiteral("INSERT inner 0.000,0.000,0.000"),
                                     QStringLiteral("LINE 0.000,0.000,0.000 1.000,0.000,0.000"),
                                     QStringLiteral("LINE 5.000,5.000,0.000 6.000,6.000,0.000"),
                                     // Two metres in the current drawing's millimetres.
                                     QStringLiteral("LINE 0.000,0.000,0.000 2000.000,0.000,0.000")} +
                         circles;
  QStringList sortedObjects = objects;
  std::sort(sortedObjects.begin(), sortedObjects.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sortedObjects.join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());
  // The blocks drawing's objects come in block order: each reference before what its block holds.
  const int outer = objects.indexOf(QStringLiteral("INSERT outer 0.000,0.000,0.000"));
  EXPECT_EQ(objects.indexOf(QStringLiteral("INSERT inner 0.000,0.000,0.000")), outer + 1);
}
} // namespace
