// The sheet list table in the running program. A sheet set "Alpha" is opened in the palette
// (SSMATTACHDST), two of its sheets are selected in the "Drawing Sheet List" tree, and
// "_EDITSHEETLISTTABLE" "_INSERT" is sent as the palette's insert action sends it: the dialog
// "Drawing Sheet List Table" is answered OK and a point given at "Specify insertion point". The
// saved drawing, read back by ezdxf, holds a table of four rows, its record and the data links
// "Alpha" and, for a second table, "Alpha (1)". A later run refreshes the table by handle
// ("_EDIT" with mode 0) after a sheet was retitled and a linked cell changed by hand: the question
// about overwritten cells comes once, "Retain the overwritten content" keeps that cell, and
// "Data links updated successfully." is written; with the sheet set closed the table is left as
// it was and the user is told why.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 40000;

class SheetListTableRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QStringList& drawings)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kBoundMs;
    QStringList arguments{QStringLiteral("-nologo"),
                          QStringLiteral("-ld"),
                          QStringLiteral("NoruTestSheetPlace.tx"),
                          QStringLiteral("-ld"),
                          QStringLiteral("NoruTestSheetList.tx"),
                          QStringLiteral("-b"),
                          QStringLiteral("run.scr")};
    arguments << drawings;
    const RunResult result = run(arguments, options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    return result;
  }
  QByteArray path(const char* name) const { return file(QString::fromLatin1(name)).toUtf8(); }
  static QStringList linesStarting(const QString& out, const QString& prefix)
  {
    QStringList lines;
    for (const QString& line : out.split(QLatin1Char('\n')))
      if (line.trimmed().startsWith(prefix))
        lines << line.trimmed();
    return lines;
  }

  // The sheet drawing with the paper layouts Plan, Section and Detail, and the sheet set "Alpha"
  // with a sheet for each; then the first table inserted and saved as list.dxf.
  RunResult insertTables()
  {
    EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                       "d = ezdxf.new('R2018')\n"
                       "for name in ('Plan', 'Section', 'Detail'):\n"
                       "    d.layouts.new(name).add_line((0, 0), (1, 1))\n"
                       "d.saveas(sys.argv[1])\n"
                       "print('made')\n",
                       {file(QStringLiteral("sheets.dxf"))}),
              QStringList{QStringLiteral("made")});
    const QByteArray dst = path("Alpha.dst");
    return runScript("NORUTESTADDSHEET\n" + dst + "\n*\nPlan\nGround plan\nA-1\n" + "NORUTESTADDSHEET\n" +
                       dst + "\n*\nSection\nSection AA\nA-2\n" + "NORUTESTADDSHEET\n" + dst +
                       "\n*\nDetail\nDetail 1\nA-3\n" + "_SSMATTACHDST\n" + dst +
                       "\nNORUTESTSELECTSHEETS\nGround plan|Section AA\n" +
                       "NORUTESTANSWER\nCVyDlgSheetListTable\n1\n0\n_EDITSHEETLISTTABLE\n_INSERT\n10,10\n" +
                       "NORUTESTSELECTSHEETS\nDetail 1\n" +
                       "NORUTESTANSWER\nCVyDlgSheetListTable\n1\n0\n_EDITSHEETLISTTABLE\n_INSERT\n200,10\n" +
                       "NORUTESTTABLES\n_SAVEAS\nDXF\n2018\n" + path("list.dxf") + "\n",
                     {file(QStringLiteral("sheets.dxf"))});
  }
};

TEST_F(SheetListTableRun, InsertedTablesListTheSelectedSheetsWithTheirRecordAndDataLinks)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult inserted = insertTables();
  EXPECT_EQ(linesStarting(inserted.out, QStringLiteral("selected")),
            (QStringList{QStringLiteral("selected 2"), QStringLiteral("selected 1")}))
    << inserted.out.toStdString();
  const QStringList tables = linesStarting(inserted.out, QStringLiteral("table "));
  ASSERT_EQ(tables.size(), 2) << inserted.out.toStdString();
  EXPECT_TRUE(tables[0].endsWith(QStringLiteral(" 4x2"))) << tables[0].toStdString();
  EXPECT_TRUE(tables[1].endsWith(QStringLiteral(" 3x2"))) << tables[1].toStdString();
  const QStringList cells = linesStarting(inserted.out, QStringLiteral("cell "));
  for (const char* expected : {"cell 2 0 A-1", "cell 2 1 Ground plan", "cell 3 0 A-2", "cell 3 1 Section AA"})
    EXPECT_TRUE(cells.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                               << inserted.out.toStdString();
  EXPECT_FALSE(inserted.out.contains(QStringLiteral("Data links updated successfully.")));
  ASSERT_TRUE(QFile::exists(file(QStringLiteral("list.dxf")))) << inserted.out.toStdString();

  const QStringList read =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for t in d.modelspace().query('ACAD_TABLE'):\n"
             "    table = t.xtags.get_subclass('AcDbTable')\n"
             "    print('table', table.get_first_value(91), table.get_first_value(92))\n"
             "    if t.has_extension_dict:\n"
             "        x = t.get_extension_dict().get('ASDK_XREC_TOC2')\n"
             "        if x is not None:\n"
             "            tags = list(x.tags)\n"
             "            print('record', tags[0].value, [v for c, v in tags if c == 94][0], [v for c, v in "
             "tags if c == 95][0])\n"
             "links = d.rootdict.get('ACAD_DATALINK')\n"
             "for name in sorted(links.keys() if links is not None else []):\n"
             "    print('link', name)\n",
             {file(QStringLiteral("list.dxf"))});
  EXPECT_TRUE(read.contains(QStringLiteral("table 4 2"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("table 3 2"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("record TOC_XRECORD2 2 4"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("link Alpha"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("link Alpha (1)"))) << read.join('\n').toStdString();
}

TEST_F(SheetListTableRun, ARefreshByHandleRetainsTheHandEditedCellAndIsRefusedWithTheSheetSetClosed)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult inserted = insertTables();
  const QStringList tables = linesStarting(inserted.out, QStringLiteral("table "));
  ASSERT_FALSE(tables.isEmpty()) << inserted.out.toStdString();
  const QByteArray handle = tables[0].section(QLatin1Char(' '), 1, 1).toUtf8();

  const RunResult refreshed =
    runScript("_SSMATTACHDST\n" + path("Alpha.dst") + "\nNORUTESTRETITLE\nSection AA\nSection BB\n" +
                "NORUTESTEDITCELL\n" + handle + "\n2\n1\nby hand\n" +
                "NORUTESTANSWER\nCVyDlgDrawingSheetOrFileMissingUI\n1\n2\n" + "_EDITSHEETLISTTABLE\n_EDIT\n" +
                handle + "\n2\n0\n0\nNORUTESTTABLES\n_SAVEAS\nDXF\n2018\n" + path("refreshed.dxf") + "\n",
              {file(QStringLiteral("list.dxf"))});
  EXPECT_TRUE(refreshed.out.contains(QStringLiteral("retitled"))) << refreshed.out.toStdString();
  EXPECT_EQ(refreshed.out.count(QStringLiteral("Data links updated successfully.")), 1)
    << refreshed.out.toStdString();
  const QStringList cells = linesStarting(refreshed.out, QStringLiteral("cell "));
  EXPECT_TRUE(cells.contains(QStringLiteral("cell 2 1 by hand"))) << refreshed.out.toStdString();
  EXPECT_TRUE(cells.contains(QStringLiteral("cell 3 1 Section BB"))) << refreshed.out.toStdString();
  EXPECT_FALSE(refreshed.err.contains(QStringLiteral("CVyDlgDrawingSheetOrFileMissingUI: 1")))
    << "the question was asked: " << refreshed.err.toStdString();

  // The sheet set not open: the table stays as it was.
  const RunResult closed =
    runScript("NORUTESTCLOSESETS\n_EDITSHEETLISTTABLE\n_EDIT\n" + handle + "\n2\n0\n0\nNORUTESTTABLES\n",
              {file(QStringLiteral("refreshed.dxf"))});
  EXPECT_TRUE((closed.out + closed.err)
                .contains(QStringLiteral(
                  "Corresponding drawing sheet set is currently not open. Table cannot be updated.")))
    << closed.out.toStdString() << closed.err.toStdString();
  EXPECT_FALSE(closed.out.contains(QStringLiteral("Data links updated successfully.")));
  EXPECT_TRUE(
    linesStarting(closed.out, QStringLiteral("cell ")).contains(QStringLiteral("cell 3 1 Section BB")));
}
} // namespace
