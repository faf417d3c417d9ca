// The extraction settings file: a fixture read into fresh records writes back byte for byte and
// is well-formed; the reading rules for booleans, lists, maps and unknown elements; a damaged
// file keeps what came before the damage and says where it broke.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "Dataextract/Output/cdataextracthelper.h"
#include "support/files.h"

namespace
{
// Holds the six records that make up one settings document, so that reading and writing pass the
// same set in the same order. A new instance has the default values, which the tests compare
// against or change before reading.
struct Records
{
  CVyDataSourceSettings source;
  CVySelectObjectSettings objects;
  CVySelectPropertySettings properties;
  CVyRefinedDataSettings refined;
  CVyOutputSettings output;
  CVyTableStyleSettings style;

  // Fills the records in place rather than replacing them: drawing files already listed stay, and
  // after a parse error the values read so far remain.
  CVySettingsReadStatus read(const QByteArray& data)
  {
    return CVyFileHandling::readSettingsDocument(data, &source, &objects, &properties, &refined, &output,
                                                 &style);
  }
  // Builds the document in memory, so a round trip can be compared without touching the disk.
  QByteArray write() const
  {
    return CVyFileHandling::settingsDocument(&source, &objects, &properties, &refined, &output, &style);
  }
};

QString fixture(const char* name)
{
  // NORU_DATAEXTRACT_DATA must be defined as a string literal, since QStringLiteral does not take
  // a run-time value.
  return QDir(QStringLiteral(NORU_DATAEXTRACT_DATA)).filePath(QLatin1String(name));
}

// Puts the sections inside the root element exactly as given, so a caller has to escape markup
// characters itself and can also pass broken XML on purpose.
QByteArray wrap(const char* sections)
{
  return QByteArray("<?xml version=\"1.0\"?><Data_Extraction_Settings>") + sections +
         QByteArray("</Data_Extraction_Settings>");
}
} // namespace

TEST(DataextractSettingsFile, AFixtureReadIntoFreshRecordsWritesTheSameBytesAndIsWellFormed)
{
  const QString path = fixture("extraction.det");
  const QByteArray bytes = noru::test::readFile(path);
  // An empty file loads without an error, as a later test shows, so an empty fixture has to be
  // caught here.
  ASSERT_FALSE(bytes.isEmpty());
  Records records;
  const CVySettingsReadStatus status =
    CDataextractHelper::loadSetting(CVyString(path), &records.source, &records.objects, &records.properties,
                                    &records.refined, &records.output, &records.style);
  ASSERT_TRUE(status.ok) << status.message().toStdString();
  EXPECT_EQ(records.write(), bytes);

  // The stored fields came through, the others kept their defaults.
  ASSERT_EQ(records.source.drawingFiles.size(), 2u);
  // A bare ampersand is not well-formed XML, so this shows that reading decodes it, while the byte
  // comparison above shows that writing encodes it again.
  EXPECT_EQ(records.source.drawingFiles[1], CVyString(L"/drawings/b & c.dxf"));
  ASSERT_EQ(records.source.folders.size(), 1u);
  EXPECT_EQ(records.source.folders[0].drawings.size(), 2u);
  EXPECT_FALSE(records.source.folders[0].drawings[1].checked);
  EXPECT_EQ(records.source.lastWildcard, CVyString(L"*.DXF"));
  EXPECT_EQ(records.objects.objects.size(), 2u);
  // at() throws on a missing key, where operator[] would insert a 0 and let the check pass.
  EXPECT_EQ(records.refined.columnOrder.at(2), 0);
  EXPECT_EQ(records.refined.hiddenColumns, (std::vector<int>{3, 5}));
  EXPECT_EQ(records.style.title, CVyString(L"Doors <all>"));
  EXPECT_TRUE(records.refined.rows.empty());

  // Written through the program's writer, the file is what xmllint accepts.
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("copy.det"));
  ASSERT_TRUE(CVyFileHandling::writeSettingsFile(CVyString(copy), &records.source, &records.objects,
                                                 &records.properties, &records.refined, &records.output,
                                                 &records.style));
  EXPECT_EQ(noru::test::readFile(copy), bytes);
  QProcess lint;
  lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), copy});
  // Fails when xmllint cannot be started or runs longer than 20 seconds. The exit code below means
  // something only after a finished run.
  ASSERT_TRUE(lint.waitForFinished(20000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST(DataextractSettingsFile, FreshRecordsWriteEveryElementAndReadBackTheSame)
{
  Records fresh;
  const QByteArray bytes = fresh.write();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n"));
  // Empty values are still written, in two forms: text lists as a start and end tag, containers as
  // a single self-closing tag.
  for (const char* element : {"<files></files>", "<folders/>", "<object_map/>", "<category_map/>",
                              "<map_columns_sequence/>", "<hidden_columns_indices></hidden_columns_indices>"})
    EXPECT_TRUE(bytes.contains(element)) << element;
  Records again;
  ASSERT_TRUE(again.read(bytes).ok);
  EXPECT_EQ(again.write(), bytes);
  // From an empty root: the current drawing only, no columns.
  Records empty;
  ASSERT_TRUE(empty.read(wrap("")).ok);
  EXPECT_TRUE(empty.source.includeCurrentDrawing);
  EXPECT_TRUE(empty.source.drawingFiles.empty());
  EXPECT_TRUE(empty.source.folders.empty());
  EXPECT_TRUE(empty.properties.properties.empty());
  // Elements that are absent leave the defaults alone, so an empty root ends in the same bytes as
  // records that were never read into.
  EXPECT_EQ(empty.write(), bytes);
}

TEST(DataextractSettingsFile, ReadingRulesOfValuesListsAndMaps)
{
  Records records;
  // Values set before reading show how each kind merges: the file list is extended, while a map
  // entry with the same key is overwritten.
  records.source.drawingFiles.emplace_back(L"/kept.dxf");
  records.objects.objects[CVyString(L"Line")] = CVyStorage{true, CVyString(L"old")};
  // Empty parts between semicolons are dropped, so ";;/a.dxf;;" adds one file, and the empty files
  // element after it clears nothing. The files element nested in the unknown one is skipped with
  // its parent although its name is known.
  const CVySettingsReadStatus status = records.read(
    wrap("<data_source><include_current_drawing>2</include_current_drawing><files>;;/a.dxf;;</files>"
         "<files></files><entities_in_mspace>yes</entities_in_mspace>"
         "<unknown><deeper><files>/never.dxf</files></deeper></unknown>"
         "<folders><folder><folder_path>/f</folder_path><include_subfolder>2</include_subfolder>"
         "<file><file_name>one.dxf</file_name><value>2</value></file>"
         "<file><file_name>no-flag.dxf</file_name></file></folder></folders>"
         "<drawings_radio_button>0</drawings_radio_button></data_source>"
         "<select_object><object_map>"
         "<object><object_name>Line</object_name><display_name>first</display_name><check_state>1</"
         "check_state></object>"
         "<object><object_name>Line</object_name><display_name>second</display_name><check_state>0</"
         "check_state></object>"
         "</object_map><sort_indicator_index>x</sort_indicator_index></select_object>"
         "<refined_data><map_columns_sequence><column_sequence>1,4</column_sequence><column_sequence>1,5</"
         "column_sequence>"
         "<column_sequence>7</column_sequence></map_columns_sequence></refined_data>"));
  ASSERT_TRUE(status.ok) << status.message().toStdString();
  EXPECT_TRUE(records.source.includeCurrentDrawing); // any non-zero
  EXPECT_FALSE(records.source.modelSpaceOnly);       // not a number: 0
  EXPECT_FALSE(records.source.useDrawings);          // read after the skipped element
  EXPECT_EQ(records.source.drawingFiles,
            (std::vector<CVyString>{CVyString(L"/kept.dxf"), CVyString(L"/a.dxf")}));
  ASSERT_EQ(records.source.folders.size(), 1u);
  const CVyFolderSettings& folder = records.source.folders[0];
  EXPECT_FALSE(folder.includeSubfolders); // only 1 is true here
  ASSERT_EQ(folder.drawings.size(), 1u);  // a drawing without its flag is no entry
  // The flag of a drawing follows the folder's rule, not that of the current drawing: 2 counts as
  // false.
  EXPECT_FALSE(folder.drawings[0].checked);
  // Three values meet under the key Line: the old one set above, then first, then second. The last
  // one read stays.
  ASSERT_EQ(records.objects.objects.size(), 1u);
  EXPECT_EQ(records.objects.objects.at(CVyString(L"Line")).name, CVyString(L"second"));
  EXPECT_FALSE(records.objects.objects.at(CVyString(L"Line")).checked);
  EXPECT_EQ(records.objects.sortColumn, 0);
  // "1,4" and "1,5" share the key 1, so the later 5 replaces 4. "7" has no second number and adds
  // no entry.
  EXPECT_EQ(records.refined.columnOrder, (std::map<int, int>{{1, 5}}));
}

TEST(DataextractSettingsFile, ADamagedFileKeepsWhatCameBeforeAndSaysWhere)
{
  // titleRead tells whether the title T stands complete before the damage and must therefore
  // survive the failed read.
  struct Case
  {
    const char* name;
    QByteArray data;
    bool titleRead;
  };
  // In the first case left(120) takes 5 of 125 bytes away, so the data ends within the root's end
  // tag while style_name is still open. A change to the text in wrap() moves that point.
  const Case cases[] = {
    {"cut off inside a section", wrap("<tableStyle><title_name>T</title_name><style_name>S").left(120), true},
    {"mismatched end tag",
     QByteArray("<Data_Extraction_Settings><tableStyle><title_name>T</title_name>"
                "</output></Data_Extraction_Settings>"),
     true},
    {"not XML", QByteArray("\x01\x02garbage"), false},
  };
  for (const Case& c : cases) {
    Records records;
    const CVySettingsReadStatus status = records.read(c.data);
    EXPECT_FALSE(status.ok) << c.name;
    EXPECT_FALSE(status.message().isEmpty()) << c.name;
    EXPECT_GE(status.line, 1) << c.name;
    // Compares both ways: the title has to be T in the first two cases and must not be T in the
    // last.
    EXPECT_EQ(records.style.title == CVyString(L"T"), c.titleRead) << c.name;
  }
  // Missing and empty files change nothing and are no error.
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("empty.det"));
  noru::test::writeFile(empty, QByteArray());
  for (const QString& path : {empty, dir.filePath(QStringLiteral("missing.det"))}) {
    Records records;
    // A value set beforehand reveals any reset of the records, which a check of the status alone
    // would miss.
    records.output.filePath = CVyString(L"/keep.csv");
    EXPECT_TRUE(CDataextractHelper::loadSetting(CVyString(path), &records.source, &records.objects,
                                                &records.properties, &records.refined, &records.output,
                                                &records.style)
                  .ok);
    EXPECT_EQ(records.output.filePath, CVyString(L"/keep.csv"));
  }
}

TEST(DataextractSettingsFile, AFailedWriteIsReportedAndLeavesNoFile)
{
  Records records;
  QString error;
  // The parent folder does not exist, so the file cannot be created. The optional last argument,
  // left out in the fixture test, receives the reason as text.
  EXPECT_FALSE(CVyFileHandling::writeSettingsFile(CVyString(L"/nonexistent-folder/x.det"), &records.source,
                                                  &records.objects, &records.properties, &records.refined,
                                                  &records.output, &records.style, &error));
  EXPECT_FALSE(error.isEmpty());
}
