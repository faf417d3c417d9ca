// Extraction tables in the running program, from batch scripts: -EXTRACTDATA with a settings file
// whose sources are the current drawing and a drawing of an earlier run asks for the insertion
// point, inserts the table (merged title, header, locked data cells), writes the CSV file and ties
// the table to its settings file ("PE_DXE_TABLE" on the table, a data link named after the .det
// listing the table in "PE_TARGET_OBJ"), all read back by ezdxf. EXTRACTDATA in a script asks the
// same questions and leaves the file alone when the overwrite is declined; erasing the table drops
// it from its link; UPDATEDATALINK after the source changed rewrites the cells and spares a cell
// edited by hand when the user says No; a table of more than 2000 cells the user declines is no
// failure and makes nothing. The test add-in (-ld) edits a cell, answers the message box and
// lists the tables' cells.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DataextractTableRun : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    ProgramRunTest::SetUp();
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    QDir().mkpath(file(QStringLiteral("appdata")));
    m_addIn = file(QStringLiteral("appdata/NoruTestDataExtract.so"));
    QFile::remove(m_addIn);
    ASSERT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestDataExtract.so"), m_addIn));
    // The source drawing of an earlier run: one line.
    const RunResult made = batch("_LINE\n0,0\n1,0\n\n_SAVEAS\nDXF\n2018\n" + path("src.dxf") + "\n_EXIT\n");
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString() << made.out.toStdString();
    ASSERT_TRUE(QFile::exists(file(QStringLiteral("src.dxf"))));
    writeFile(file(QStringLiteral("lines.det")), settings());
  }

  QByteArray path(const char* name) const { return file(QString::fromLatin1(name)).toUtf8(); }

  // Lines of the current drawing and of src.dxf, counted by layer, to a table and lines.csv.
  QByteArray settings() const
  {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n  <data_source>\n"
           "    <drawings_radio_button>1</drawings_radio_button>\n"
           "    <include_current_drawing>1</include_current_drawing>\n"
           "    <extract_from_blocks>1</extract_from_blocks>\n    "
           "<entities_in_mspace>1</entities_in_mspace>\n"
           "    <files>" +
           path("src.dxf") +
           "</files>\n  </data_source>\n  <select_object>\n    "
           "<disp_all_entity_types>1</disp_all_entity_types>\n"
           "    <object_map>\n      <object>\n        <object_name>Line</object_name>\n"
           "        <display_name>Line</display_name>\n        <check_state>1</check_state>\n      "
           "</object>\n"
           "    </object_map>\n  </select_object>\n  <select_properties>\n    <property_map>\n"
           "      <property>\n        <object_name>Layer</object_name>\n        "
           "<display_name>Layer</display_name>\n"
           "        <check_state>1</check_state>\n      </property>\n    </property_map>\n"
           "  </select_properties>\n  <refined_data>\n    <combine_similar_row>1</combine_similar_row>\n"
           "    <column_count>1</column_count>\n    <column_name>1</column_name>\n  </refined_data>\n"
           "  <output>\n    <insert_table>1</insert_table>\n    <external_output>1</external_output>\n"
           "    <filepath>" +
           path("lines.csv") +
           "</filepath>\n  </output>\n  <tableStyle>\n    <title_name>Lines</title_name>\n"
           "    <style_name>Standard</style_name>\n    <title_cell>1</title_cell>\n    "
           "<header_cell>2</header_cell>\n"
           "    <data_cell>3</data_cell>\n    <show_header>1</show_header>\n  </tableStyle>\n"
           "</Data_Extraction_Settings>\n";
  }

  RunResult batch(const QByteArray& script, const QStringList& drawings = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 60000;
    QStringList arguments{QStringLiteral("-nologo")};
    if (!m_addIn.isEmpty())
      arguments << QStringLiteral("-ld") << m_addIn;
    arguments << QStringLiteral("-b") << QStringLiteral("run.scr") << drawings;
    const RunResult result = run(arguments, options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    return result;
  }

  // What DX-CELLS printed between "<<" and ">>" (the script's own echo left out).
  static QString cells(const QString& out)
  {
    const QRegularExpression printed(QStringLiteral("<<([^\"]*?)>>"));
    QRegularExpressionMatchIterator it = printed.globalMatch(out);
    QString last;
    while (it.hasNext())
      last = it.next().captured(1);
    return last;
  }

  // The current drawing with one line saved, then the extraction; saved as table.dxf.
  RunResult extract()
  {
    return batch("_LINE\n0,0\n5,5\n\n_SAVEAS\nDXF\n2018\n" + path("cur.dxf") + "\n-EXTRACTDATA\n\n" +
                 path("lines.det") +
                 "\n10,10\n(princ (strcat \"<<\" (DX-CELLS) \">>\"))\n_SAVEAS\nDXF\n2018\n" +
                 path("table.dxf") + "\n_EXIT\n");
  }

  QStringList readBack(const char* name)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "for t in d.modelspace().query('ACAD_TABLE'):\n"
                    "    tags = t.xtags.get_subclass('AcDbTable')\n"
                    "    print('table', t.dxf.handle, tags.get_first_value(91), tags.get_first_value(92))\n"
                    "    across = [v for c, v in tags if c == 175]\n"
                    "    print('title across', across[0])\n"
                    "    x = t.get_xdata('PE_DXE_TABLE')\n"
                    "    print('xdata', '|'.join(str(v) for c, v in x))\n"
                    "links = d.rootdict.get('ACAD_DATALINK')\n"
                    "for name in sorted(links.keys() if links is not None else []):\n"
                    "    link = links.get(name)\n"
                    "    x = link.get_xdata('PE_TARGET_OBJ') if link.has_xdata('PE_TARGET_OBJ') else []\n"
                    "    print('link', name, '|'.join(str(v) for c, v in x))\n",
                    {file(QString::fromLatin1(name))});
  }

  QString m_addIn;
};

TEST_F(DataextractTableRun, MinusExtractDataInsertsATableTiedToItsSettingsFileAndWritesTheCsv)
{
  const RunResult run = extract();
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Invalid template path."))) << run.out.toStdString();
  // The empty answer is refused and the path asked again, the question shown each time.
  const QString question = QStringLiteral("Enter the template file path for the extraction: ");
  EXPECT_TRUE(run.out.contains(QStringLiteral("-EXTRACTDATA\n") + question.trimmed() + QStringLiteral("\n")))
    << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Invalid template path.\n") + question +
                               file(QStringLiteral("lines.det"))))
    << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Specify insertion point"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Created file %1.").arg(file(QStringLiteral("lines.csv")))))
    << run.out.toStdString();

  // Title (unlocked), header and the data row of both drawings' lines, locked and linked.
  const QStringList table = cells(run.out).split(QLatin1Char('|'));
  ASSERT_EQ(table.size(), 1 + 9) << cells(run.out).toStdString();
  EXPECT_TRUE(table[0].endsWith(QStringLiteral(" 3x3"))) << table[0].toStdString();
  EXPECT_EQ(table[1], QStringLiteral("Lines/0"));
  EXPECT_EQ(table.mid(4, 3),
            (QStringList{QStringLiteral("Count/5"), QStringLiteral("Name/5"), QStringLiteral("Layer/5")}));
  EXPECT_EQ(table.mid(7, 3),
            (QStringList{QStringLiteral("2/5"), QStringLiteral("Line/5"), QStringLiteral("0/5")}));

  const QByteArray csv = readFile(file(QStringLiteral("lines.csv")));
  EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"Count\",\"Name\",\"Layer\"\r\n")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"2\",\"Line\",\"0\"\r\n")) << csv.toStdString();

  const QStringList read = readBack("table.dxf");
  const QString handle = table[0].section(QLatin1Char(' '), 0, 0);
  EXPECT_TRUE(read.contains(QStringLiteral("table %1 3 3").arg(handle))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("title across 3"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(
    QStringLiteral("xdata TemplatePath|%1|IsDXETable|1").arg(file(QStringLiteral("lines.det")))))
    << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("link lines.det TargetObjHandle|%1").arg(handle)))
    << read.join('\n').toStdString();
}

TEST_F(DataextractTableRun, ALargeTableTheUserDeclinesMakesNothingAndIsNoFailure)
{
  // 700 lines of their own rows, three columns each: more than 2000 cells.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "for i in range(700): d.modelspace().add_line((0, i), (10, i))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('written')\n",
                     {file(QStringLiteral("many.dxf"))}),
            QStringList{QStringLiteral("written")});
  writeFile(file(QStringLiteral("lines.det")),
            settings().replace("<combine_similar_row>1", "<combine_similar_row>0"));
  const RunResult run = batch("(DX-ANSWER \"No\")\n-EXTRACTDATA\n" + path("lines.det") +
                                "\n_SAVEAS\nDXF\n2018\n" + path("declined.dxf") + "\n_EXIT\n",
                              {file(QStringLiteral("many.dxf"))});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
  EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("could not be created"))) << run.out.toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("Specify insertion point"))) << run.out.toStdString();
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("lines.csv"))));
  EXPECT_TRUE(readBack("declined.dxf").filter(QStringLiteral("table ")).isEmpty());
}

// A script extracting about 5000 cells to a file only: a table only for the file is not asked
// about its size; the file holds every row and no table is made.
TEST_F(DataextractTableRun, AScriptExtractsALargeTableToAFileOnly)
{
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "for i in range(1700): d.modelspace().add_line((0, i), (10, i))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('written')\n",
                     {file(QStringLiteral("many.dxf"))}),
            QStringList{QStringLiteral("written")});
  writeFile(file(QStringLiteral("lines.det")), settings()
                                                 .replace("<combine_similar_row>1", "<combine_similar_row>0")
                                                 .replace("<insert_table>1", "<insert_table>0"));
  const RunResult run = batch("-EXTRACTDATA\n" + path("lines.det") + "\n_SAVEAS\nDXF\n2018\n" +
                                path("fileonly.dxf") + "\n_EXIT\n",
                              {file(QStringLiteral("many.dxf"))});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("The command failed."))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Created file %1.").arg(file(QStringLiteral("lines.csv")))))
    << run.out.toStdString();
  const QByteArray csv = readFile(file(QStringLiteral("lines.csv")));
  // The title, the header and a row per line of both drawings (1700 and src.dxf's one).
  EXPECT_EQ(csv.count("\r\n"), 2 + 1701) << csv.left(400).toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("Table exceeds 2000 cells"))) << run.out.toStdString();
  EXPECT_TRUE(readBack("fileonly.dxf").filter(QStringLiteral("table ")).isEmpty());
}

// A damaged settings file: the reason with its line and column on the command line, and no table
// is laid out from what was read before the damage.
TEST_F(DataextractTableRun, ADamagedSettingsFileIsReportedWithItsPlaceAndMakesNothing)
{
  const QByteArray whole = settings();
  writeFile(file(QStringLiteral("cut.det")), whole.left(whole.indexOf("<select_properties>") + 30));
  const RunResult run = batch("-EXTRACTDATA\n" + path("cut.det") + "\n_EXIT\n");
  // The command failed, which ends the script and the run with a failure.
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString() << run.out.toStdString();
  const QRegularExpression said(
    QStringLiteral("The data extraction file .*cut\\.det could not be read: .* \\(line \\d+, column \\d+\\)"));
  EXPECT_TRUE(said.match(run.out).hasMatch()) << run.out.toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("could not be created"))) << run.out.toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("Specify insertion point"))) << run.out.toStdString();
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("lines.csv"))));
}

// A folder of sources with an unreadable drawing: one line names it and why, no box and no
// recovery question come, and the other drawing's lines are extracted.
TEST_F(DataextractTableRun, AnUnreadableSourceIsNamedOnceAndTheOthersAreExtracted)
{
  QDir().mkpath(file(QStringLiteral("srcs")));
  ASSERT_TRUE(QFile::copy(file(QStringLiteral("src.dxf")), file(QStringLiteral("srcs/good.dxf"))));
  writeFile(file(QStringLiteral("srcs/bad.dxf")), "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  QByteArray det = settings().replace("<insert_table>1", "<insert_table>0");
  det.replace("<files>" + path("src.dxf") + "</files>",
              "<folders>\n      <folder>\n        <folder_path>" + path("srcs") +
                "</folder_path>\n        <auto_include_new_dwg>1</auto_include_new_dwg>\n"
                "        <include_subfolder>0</include_subfolder>\n        <utilize_wildcard>1</utilize_wildcard>\n"
                "        <wild-card>*.dxf</wild-card>\n      </folder>\n    </folders>");
  det.replace("<include_current_drawing>1", "<include_current_drawing>0");
  writeFile(file(QStringLiteral("lines.det")), det);
  const RunResult run = batch("-EXTRACTDATA\n" + path("lines.det") + "\n_EXIT\n");
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
  const QString all = run.out + run.err;
  // Once on the command line (the log on standard error keeps it too).
  EXPECT_EQ(run.out.count(QStringLiteral("bad.dxf cannot be read")), 1) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("(message)"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("Unable to open file"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("requires recovery"))) << all.toStdString();
  const QByteArray csv = readFile(file(QStringLiteral("lines.csv")));
  EXPECT_TRUE(csv.contains("\"1\",\"Line\",\"0\"\r\n")) << csv.toStdString();
}

TEST_F(DataextractTableRun, ExtractDataInAScriptKeepsTheFileWhenTheOverwriteIsDeclinedAndErasingUnlists)
{
  ASSERT_EQ(extract().exitCode, 0);
  writeFile(file(QStringLiteral("lines.csv")), "kept");
  const RunResult again = batch("_EXTRACTDATA\n" + path("lines.det") + "\n40,10\nNo\nERASE\nL\n\n" +
                                  "_SAVEAS\nDXF\n2018\n" + path("erased.dxf") + "\n_EXIT\n",
                                {file(QStringLiteral("table.dxf"))});
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString() << again.out.toStdString();
  EXPECT_TRUE(again.out.contains(
    QStringLiteral("This external file %1 already exist.").arg(file(QStringLiteral("lines.csv")))))
    << again.out.toStdString();
  EXPECT_FALSE(again.out.contains(QStringLiteral("Created file"))) << again.out.toStdString();
  EXPECT_EQ(readFile(file(QStringLiteral("lines.csv"))), QByteArray("kept"));

  // The second table went with ERASE; the first stays listed, the link stays.
  const QStringList before = readBack("table.dxf");
  const QStringList after = readBack("erased.dxf");
  QString first;
  for (const QString& line : before)
    if (line.startsWith(QStringLiteral("table ")))
      first = line.section(QLatin1Char(' '), 1, 1);
  ASSERT_FALSE(first.isEmpty()) << before.join('\n').toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("link lines.det TargetObjHandle|%1").arg(first)))
    << after.join('\n').toStdString();
  EXPECT_EQ(after.filter(QStringLiteral("table ")).size(), 1) << after.join('\n').toStdString();
}

TEST_F(DataextractTableRun, ACopiedTableJoinsItsDataLink)
{
  const RunResult first = extract();
  ASSERT_EQ(first.exitCode, 0) << first.out.toStdString();
  const QString original = cells(first.out).section(QLatin1Char(' '), 0, 0);
  const RunResult copied = batch("_COPY\n_L\n\n0,0\n100,0\n\n_SAVEAS\nDXF\n2018\n" + path("copied.dxf") +
                                   "\n_EXIT\n",
                                 {file(QStringLiteral("table.dxf"))});
  ASSERT_EQ(copied.exitCode, 0) << copied.err.toStdString() << copied.out.toStdString();
  const QStringList read = readBack("copied.dxf");
  QStringList handles;
  for (const QString& line : read)
    if (line.startsWith(QStringLiteral("table ")))
      handles << line.section(QLatin1Char(' '), 1, 1);
  ASSERT_EQ(handles.size(), 2) << read.join('\n').toStdString();
  handles.removeAll(original);
  ASSERT_EQ(handles.size(), 1) << read.join('\n').toStdString();
  // The newest first.
  EXPECT_TRUE(read.contains(
    QStringLiteral("link lines.det TargetObjHandle|%1|TargetObjHandle|%2").arg(handles[0], original)))
    << read.join('\n').toStdString();
}

TEST_F(DataextractTableRun, UpdateDataLinkRewritesTheCellsAfterTheSourceChangedAndSparesAnEditedCell)
{
  const RunResult first = extract();
  ASSERT_EQ(first.exitCode, 0) << first.out.toStdString();
  const QString handle = cells(first.out).section(QLatin1Char(' '), 0, 0);
  ASSERT_FALSE(handle.isEmpty());
  // A line more in the source drawing.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "d.modelspace().add_line((0, 5), (3, 5))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('added')\n",
                     {file(QStringLiteral("src.dxf"))}),
            QStringList{QStringLiteral("added")});
  // The Name cell edited by hand; the update's question answered No.
  const RunResult updated =
    batch("(princ (DX-EDITCELL \"" + handle.toUtf8() + "\" \"2\" \"1\" \"by hand\"))\n(DX-ANSWER \"No\")\n" +
            "UPDATEDATALINK\n(princ (strcat \"<<\" (DX-CELLS) \">>\"))\n_SAVEAS\nDXF\n2018\n" +
            path("updated.dxf") + "\n_EXIT\n",
          {file(QStringLiteral("table.dxf"))});
  EXPECT_EQ(updated.exitCode, 0) << updated.err.toStdString() << updated.out.toStdString();
  EXPECT_TRUE(updated.out.contains(QStringLiteral("Data link(s) updated."))) << updated.out.toStdString();
  const QStringList table = cells(updated.out).split(QLatin1Char('|'));
  ASSERT_EQ(table.size(), 10) << cells(updated.out).toStdString();
  EXPECT_EQ(table[7], QStringLiteral("3/5")) << "the new count";
  EXPECT_TRUE(table[8].startsWith(QStringLiteral("by hand/"))) << table[8].toStdString();
  EXPECT_EQ(table[9], QStringLiteral("0/5"));

  // Saved and read again, a second update (answered Yes) overwrites the edited cell.
  const RunResult again =
    batch("(DX-ANSWER \"Yes\")\nUPDATEDATALINK\n(princ (strcat \"<<\" (DX-CELLS) \">>\"))\n_EXIT\nNo\n",
          {file(QStringLiteral("updated.dxf"))});
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString() << again.out.toStdString();
  const QStringList overwritten = cells(again.out).split(QLatin1Char('|'));
  ASSERT_EQ(overwritten.size(), 10) << again.out.toStdString();
  EXPECT_EQ(overwritten[8], QStringLiteral("Line/5"));
}

TEST_F(DataextractTableRun, UpdateDataLinkReportsALinkWhoseSettingsFileIsGoneAndKeepsItsTable)
{
  ASSERT_EQ(extract().exitCode, 0);
  ASSERT_TRUE(QFile::remove(file(QStringLiteral("lines.det"))));
  const RunResult updated = batch("UPDATEDATALINK\n(princ (strcat \"<<\" (DX-CELLS) \">>\"))\n_EXIT\nNo\n",
                                  {file(QStringLiteral("table.dxf"))});
  EXPECT_EQ(updated.exitCode, 0) << updated.err.toStdString() << updated.out.toStdString();
  EXPECT_TRUE(updated.out.contains(QStringLiteral("could not be updated"))) << updated.out.toStdString();
  EXPECT_FALSE(updated.out.contains(QStringLiteral("Data link(s) updated."))) << updated.out.toStdString();
  EXPECT_EQ(cells(updated.out).split(QLatin1Char('|')).value(7), QStringLiteral("2/5"));
}
} // namespace
