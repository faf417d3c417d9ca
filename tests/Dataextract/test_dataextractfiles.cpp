// The text files of an extraction table: CSV and TXT bytes against golden files (byte order mark,
// doubled quotes, halved backslashes, CR LF, the text file without the title row), the reading
// order of a bottom-up table, the choice by suffix, and Python's csv module reading the result;
// the value texts of a full turn, a transparency and the colour names.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "Dataextract/Output/cdataextracthelper.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbTable.h"
#include "support/files.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
// Fills one small table whose cells hold the awkward cases (quotes, backslashes, empty cells, a
// block) and checks the text that CDataextractHelper writes from it. The bytes are compared with
// golden files and read back by Python, then the same table is turned bottom-up and written under
// various suffixes. The last test leaves the table aside and checks how single values become text
// in the units of the drawing.
QString golden(const char* name)
{
  return QDir(QStringLiteral(NORU_DATAEXTRACT_DATA)).filePath(QLatin1String(name));
}

class DataextractFiles : public noru::test::DbTest
{
protected:
  void SetUp() override
  {
    db = newDrawing();
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr frame = OdDbBlockTableRecord::createObject();
    frame->setName(L"Frame");
    const OdDbObjectId frameId = blocks->add(frame);
    table = OdDbTable::createObject();
    table->setSize(4, 3);
    // The literal in the Note column is a, two backslashes, b. The file holds one backslash, which
    // the JSON printed by Python shows as two again.
    const wchar_t* cells[4][3] = {
      {L"Doors", L"", L""}, {L"Name", L"Count", L"Note"}, {L"Door \"A\"", L"2", L"a\\\\b"}, {L"", L"1", L""}};
    for (OdUInt32 r = 0; r < 4; ++r)
      for (OdUInt32 c = 0; c < 3; ++c)
        table->setTextString(r, c, cells[r][c]);
    // Done after the loop, which writes text to all twelve cells. This cell then holds a block
    // instead and is written as Block: and the block's name.
    table->setCellType(3, 0, OdDb::kBlockCell);
    table->setBlockTableRecordId(3, 0, frameId);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(table);
  }

  OdDbDatabasePtr db;
  OdDbTablePtr table;
};
} // namespace

TEST_F(DataextractFiles, CsvAndTxtBytesEqualTheGoldenFilesAndPythonReadsThem)
{
  EXPECT_EQ(CDataextractHelper::csvText(*table), noru::test::readFile(golden("doors.csv")));
  EXPECT_EQ(CDataextractHelper::txtText(*table), noru::test::readFile(golden("doors.txt")));

  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("Doors.CSV"));
  ASSERT_TRUE(CDataextractHelper::createExternalFile(*table, CVyString(csv)));
  EXPECT_EQ(noru::test::readFile(csv), noru::test::readFile(golden("doors.csv")));
  QProcess python;
  // newline='' leaves the CR LF to the csv module, and utf-8-sig drops the byte order mark, which
  // would otherwise stick to the first cell.
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import csv,sys,json\n"
                               "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                               "  print(json.dumps(list(csv.reader(f))))"),
                csv});
  ASSERT_TRUE(python.waitForFinished(20000));
  EXPECT_EQ(python.readAllStandardOutput().trimmed(),
            QByteArray(R"([["Doors", " ", " "], ["Name", "Count", "Note"], ["Door \"A\"", "2", "a\\b"], )"
                       R"(["Block:Frame", "1", " "]])"));
}

TEST_F(DataextractFiles, ABottomUpTableIsWrittenLastRowFirst)
{
  table->setFlowDirection(OdDb::kBtoT);
  // mid(3) skips the three bytes of the UTF-8 byte order mark. The fifth piece is the empty one
  // after the last line feed, and each line keeps its CR.
  const QList<QByteArray> csv = CDataextractHelper::csvText(*table).mid(3).split('\n');
  ASSERT_EQ(csv.size(), 5); // four lines, each ended by CR LF
  EXPECT_EQ(csv[0], QByteArray("\"Block:Frame\",\"1\", \r"));
  EXPECT_EQ(csv[3], QByteArray("\"Doors\", , \r"));
  const QList<QByteArray> txt = CDataextractHelper::txtText(*table).split('\n');
  // The row is left out by position, not by content: here the block row goes, while Doors, the
  // title, is written last. Three lines and the empty end make four pieces.
  ASSERT_EQ(txt.size(), 4); // the first row in reading order is left out
  EXPECT_EQ(txt[1], QByteArray("Name\tCount\tNote\r"));
  EXPECT_EQ(txt[2], QByteArray("Doors\t \t \r"));
}

TEST_F(DataextractFiles, TheSuffixChoosesTheWriterAndAFailureAnswersFalse)
{
  QTemporaryDir dir;
  // Letter case of the suffix does not matter. An unknown or absent one gives false and must leave
  // no file behind.
  const struct
  {
    const char* name;
    bool written;
  } cases[] = {{"a.csv", true}, {"b.Txt", true}, {"c.TXT", true}, {"d.xls", false}, {"e", false}};
  for (const auto& c : cases) {
    const QString path = dir.filePath(QLatin1String(c.name));
    EXPECT_EQ(CDataextractHelper::createExternalFile(*table, CVyString(path)), c.written) << c.name;
    EXPECT_EQ(QFile::exists(path), c.written) << c.name;
  }
  QString error;
  EXPECT_FALSE(
    CDataextractHelper::createExternalFile(*table, CVyString(L"/nonexistent-folder/x.csv"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(DataextractFiles, FullTurnTransparencyAndColourTexts)
{
  // A full turn must not fold to zero: 360 degrees, 400 grads or 2 pi radians, rounded to the four
  // places set by AUPREC. As a surveyor's bearing it is due east.
  const struct
  {
    int aunits;
    const wchar_t* text;
  } turns[] = {{0, L"360"}, {1, L"360d"}, {2, L"400g"}, {3, L"6.2832r"}, {4, L"N 90d E"}};
  db->setAUPREC(4);
  for (const auto& t : turns) {
    db->setAUNITS(static_cast<OdInt16>(t.aunits));
    EXPECT_EQ(CDataextractHelper::getOda2PIString(db), CVyString(t.text)) << t.aunits;
  }

  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(line);
  // The number is an alpha value, 255 being opaque, and the text is the percentage seen through:
  // 100 - 127 / 255 * 100 = 50.2, written as 50.
  const struct
  {
    OdCmTransparency transparency;
    const wchar_t* text;
  } transparencies[] = {{OdCmTransparency(OdUInt8(127)), L"50"},
                        {OdCmTransparency(OdUInt8(255)), L"0"},
                        {OdCmTransparency(OdUInt8(0)), L"100"},
                        {OdCmTransparency(OdCmTransparency::kByLayer), L"ByLayer"},
                        {OdCmTransparency(OdCmTransparency::kByBlock), L"ByBlock"}};
  for (const auto& t : transparencies) {
    line->setTransparency(t.transparency);
    EXPECT_EQ(CDataextractHelper::ConvertTransparencyToText(line), CVyString(t.text));
  }
  EXPECT_EQ(CDataextractHelper::ConvertTransparencyToText(nullptr), CVyString());

  // This is no general change of case: "red" gets its capital, but "RED" and a colour given by
  // numbers pass unchanged.
  const struct
  {
    const wchar_t* in;
    const wchar_t* out;
  } colours[] = {{L"BYLAYER", L"ByLayer"}, {L"BYBLOCK", L"ByBlock"}, {L"red", L"Red"},
                 {L"Red", L"Red"},         {L"white", L"White"},     {L"ByLayer", L"ByLayer"},
                 {L"RED", L"RED"},         {L"255,0,0", L"255,0,0"}};
  for (const auto& c : colours)
    EXPECT_EQ(CDataextractHelper::colourText(CVyString(c.in)), CVyString(c.out))
      << CVyString(c.in).ansi_str();
}
