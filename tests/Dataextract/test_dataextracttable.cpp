// The extraction table and its data links: layout with and without headers (merged title,
// locked data cells, doubled backslashes, header row suppressed on the table only), the question
// of a large table at its bound, the rewrite in place that spares an edited cell when the user
// says No, and the data link of a settings file with its target list.
#include <gtest/gtest.h>

#include "Dataextract/Output/cdataextracthelper.h"
#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbTable.h"
#include "DbTableStyle.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using Rows = std::vector<std::vector<CVyString>>;
using Headers = std::vector<CVyString>;

// Supplies a new drawing with a table style "Standard" and a title; the refined data settings keep
// their defaults, which sort by column 0.
class DataextractTable : public noru::test::DbTest
{
protected:
  void SetUp() override
  {
    db = newDrawing();
    OdDbDictionaryPtr styles =
      OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
    OdDbTableStylePtr standard = OdDbTableStyle::createObject();
    standard->setDatabaseDefaults(db);
    styles->setAt(OdString(L"Standard"), standard);
    style.tableStyle = CVyString(L"Standard");
    style.title = CVyString(L"Parts");
  }
  // The questions are static and the tests' lambdas capture locals by reference, so they must be
  // reset before another test can call them.
  void TearDown() override { CDataextractHelper::setTableQuestions(CDataextractHelper::TableQuestions()); }

  // The table has to be in the drawing before it can be linked. Model space is closed again on
  // return.
  OdDbObjectId append(OdDbTable* table)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(table);
  }

  // Rows of two cells: the row number as text, counted from 1, and the word Line.
  static Rows rows(int count)
  {
    Rows out;
    for (int i = 0; i < count; ++i)
      out.push_back({CVyString(QString::number(i + 1)), CVyString(L"Line")});
    return out;
  }

  OdDbDatabasePtr db;
  CVyRefinedDataSettings refined;
  CVyTableStyleSettings style;
};

TEST_F(DataextractTable, TheLayoutMergesTheTitleLocksTheDataAndSuppressesTheHeaderOnTheTableOnly)
{
  for (const bool headers : {true, false}) {
    SCOPED_TRACE(headers ? "headers" : "no headers");
    style.propertyNamesAsHeaders = headers;
    // The counts 2, 1, 5 are out of order on purpose, and the last row has an empty name.
    Rows data{{CVyString(L"2"), CVyString(L"a\\b")},
              {CVyString(L"1"), CVyString(L"c")},
              {CVyString(L"5"), CVyString()}};
    Headers columns{CVyString(L"Count"), CVyString(L"Name")};
    OdDbTablePtr table = OdDbTable::createObject();
    ASSERT_EQ(CDataextractHelper::createTableInternally(table, data, columns, refined, style, db), 5100);
    // Title, header and three data rows make five; without the header row there are four.
    ASSERT_EQ(table->numRows(), headers ? 5u : 4u);
    ASSERT_EQ(table->numColumns(), 2u);
    OdCellRange merged;
    // Asked for its second cell, the title row answers with the whole merged range.
    EXPECT_TRUE(table->isMergedCell(0, 1, &merged));
    EXPECT_EQ(merged, OdCellRange(0, 0, 0, 1));
    EXPECT_EQ(table->textString(0, 0), OdString(L"Parts"));
    EXPECT_EQ(table->cellState(0, 0), 0) << "the title stays editable";
    // First data row: 2 below title and header, 1 below the title alone.
    const OdUInt32 first = headers ? 2 : 1;
    if (headers)
      EXPECT_EQ(table->textString(1, 1), OdString(L"Name"));
    // Sorted by the count column (the refined data's sort column 0).
    EXPECT_EQ(table->textString(first, 1), OdString(L"c"));
    // After sorting, the counts run 1, 2, 5, so the row of count 2 with the backslash is the
    // second data row.
    EXPECT_EQ(QString::fromStdWString(std::wstring(table->textString(first + 1, 1).c_str())),
              QStringLiteral("a\\\\b"))
      << "a backslash starts a format code";
    EXPECT_EQ(table->cellState(first + 1, 1), OdDb::kCellStateContentLocked);
    EXPECT_EQ(table->textString(first + 2, 0), OdString(L"5"));
    EXPECT_EQ(table->isHeaderSuppressed(), !headers);
    // The style is opened itself, because the flag on the table must not have been passed on to
    // it.
    OdDbTableStylePtr shared = OdDbTableStyle::cast(table->tableStyle().openObject());
    ASSERT_FALSE(shared.isNull());
    EXPECT_FALSE(shared->isHeaderSuppressed()) << "other tables share the style";
  }
}

TEST_F(DataextractTable, TheTitleAndHeaderRowsKeepTheirPlacesInAnyCellStyle)
{
  // The title row in the header style, the header row in the data style: no row is lost or doubled.
  style.firstRowCellStyle = 2;
  // In these settings 2 gives _HEADER and 3 gives _DATA, as the cell styles below show.
  style.secondRowCellStyle = 3;
  Rows data{{CVyString(L"2"), CVyString(L"Circle")}, {CVyString(L"3"), CVyString(L"Line")}};
  Headers columns{CVyString(L"Count"), CVyString(L"Name")};
  OdDbTablePtr table = OdDbTable::createObject();
  ASSERT_EQ(CDataextractHelper::createTableInternally(table, data, columns, refined, style, db), 5100);
  // Title, header and two data rows. Choosing the rows' place by their cell style would break this
  // count or the texts below.
  ASSERT_EQ(table->numRows(), 4u);
  EXPECT_EQ(table->cellStyle(0, 0), OdString(L"_HEADER"));
  EXPECT_EQ(table->cellStyle(1, 0), OdString(L"_DATA"));
  EXPECT_EQ(table->textString(0, 0), OdString(L"Parts"));
  EXPECT_EQ(table->textString(1, 0), OdString(L"Count"));
  EXPECT_EQ(table->textString(2, 1), OdString(L"Circle"));
  EXPECT_EQ(table->textString(3, 1), OdString(L"Line"));
  // The header comes out as an ordinary quoted line although its row has the data style, and lines
  // end in CR LF.
  const QByteArray csv = CDataextractHelper::csvText(*table);
  EXPECT_TRUE(csv.contains("\"Count\",\"Name\"\r\n\"2\",\"Circle\"\r\n\"3\",\"Line\"\r\n")) << csv.toStdString();
}

TEST_F(DataextractTable, OnlyATableOfMoreThanTwoThousandCellsIsAskedAboutAndNoRefusesIt)
{
  int asked = 0;
  CDataextractHelper::TableQuestions questions;
  questions.largeTable = [&asked] {
    ++asked;
    return false;
  };
  CDataextractHelper::setTableQuestions(questions);
  struct Case
  {
    int rows;
    int asked;
    int result;
  };
  // Title and header count too: 998 rows make (998 + 2) x 2 = 2000 cells and nobody is asked; 999
  // rows make 2002 and the question comes.
  for (const Case c : {Case{998, 0, 5100}, Case{999, 1, -5001}}) {
    asked = 0;
    Rows data = rows(c.rows);
    Headers columns{CVyString(L"Count"), CVyString(L"Name")};
    OdDbTablePtr table = OdDbTable::createObject();
    // Starts as the opposite of what is expected, so the call has to write the flag in both cases,
    // not merely leave it alone.
    bool declined = !c.asked;
    EXPECT_EQ(CDataextractHelper::createTableInternally(table, data, columns, refined, style, db, &declined),
              c.result)
      << c.rows;
    EXPECT_EQ(asked, c.asked) << c.rows;
    // The user's No is told apart from a layout that cannot be made.
    EXPECT_EQ(declined, c.asked == 1) << c.rows;
  }
  // A table style the drawing lacks refuses the layout, with nobody having declined.
  style.tableStyle = CVyString(L"Missing");
  // Two rows stay far below the bound, so the question cannot be the cause of the refusal.
  Rows data = rows(2);
  Headers columns{CVyString(L"Count"), CVyString(L"Name")};
  OdDbTablePtr table = OdDbTable::createObject();
  bool declined = true;
  EXPECT_EQ(CDataextractHelper::createTableInternally(table, data, columns, refined, style, db, &declined),
            -5001);
  EXPECT_FALSE(declined);
}

TEST_F(DataextractTable, TheRewriteInPlaceSparesAnEditedCellWhenTheUserSaysNo)
{
  Rows data = rows(2);
  Headers columns{CVyString(L"Count"), CVyString(L"Name")};
  OdDbTablePtr table = OdDbTable::createObject();
  ASSERT_EQ(CDataextractHelper::createTableInternally(table, data, columns, refined, style, db), 5100);
  const OdDbObjectId id = append(table);
  // The settings path is attached first, since the data link is found from it.
  CDataextractHelper::attachTableXData(table, CVyString(L"/work/parts.det"));
  CDataextractHelper::linkTableCells(table, CDataextractHelper::getDatalinkFromTable(table));
  // The user edits a linked cell.
  table->setCellState(2, 1, table->cellState(2, 1) & ~OdDb::kCellStateContentLocked);
  // Cell (2, 1) is the name in the first data row, below title and header. Its content lock was
  // taken off just before, as these cells are locked when the table is made.
  table->setTextString(2, 1, OdString(L"by hand"));
  ASSERT_TRUE(CDataextractHelper::IsCellModifiedAfterUpdate(table));

  // No has to come first: it leaves the edited cell in place, so the second pass still has one to
  // ask about. After a Yes there would be none.
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "Yes" : "No");
    int asked = 0;
    CDataextractHelper::TableQuestions questions;
    questions.overwriteEdited = [&] {
      ++asked;
      return overwrite;
    };
    CDataextractHelper::setTableQuestions(questions);
    Rows changed{{CVyString(L"7"), CVyString(L"Arc")}, {CVyString(L"8"), CVyString(L"Circle")}};
    Headers same = columns;
    // The same table object is passed again, which makes this a rewrite and not a new layout.
    ASSERT_EQ(CDataextractHelper::createTableInternally(table, changed, same, refined, style, db), 5100);
    EXPECT_EQ(asked, 1);
    // The neighbour in the same row was not edited, so it takes the new value even after No:
    // sparing works by cell, not by row.
    EXPECT_EQ(table->textString(2, 0), OdString(L"7"));
    EXPECT_EQ(table->textString(2, 1), overwrite ? OdString(L"Arc") : OdString(L"by hand"));
    EXPECT_EQ(table->textString(3, 1), OdString(L"Circle"));
    // After No the spared cell still counts as edited, so the next rewrite asks again.
    EXPECT_EQ(CDataextractHelper::IsCellModifiedAfterUpdate(table), !overwrite);
    EXPECT_TRUE(table->cellState(3, 1) & OdDb::kCellStateContentLocked);
  }
  (void)id;
}

TEST_F(DataextractTable, ADataLinkPerSettingsFileListsItsTablesNewestFirstAndDropsErasedOnes)
{
  // Adds a small table to the drawing and attaches it to the link of the given path.
  const auto newTable = [&](const wchar_t* path) {
    OdDbTablePtr table = OdDbTable::createObject();
    table->setDatabaseDefaults(db);
    table->setSize(2, 2);
    const OdDbObjectId id = append(table);
    CDataextractHelper::attachTableXData(table, CVyString(path));
    // Called for its effect: it makes the link if there is none yet and enters the table in its
    // target list.
    CDataextractHelper::getDatalinkFromTable(table);
    return id;
  };
  const OdDbObjectId first = newTable(L"/work/Parts.det");
  // Differs from the first path in case only, and must end up in the same link.
  const OdDbObjectId second = newTable(L"/WORK/parts.DET");
  const OdDbObjectId none = newTable(L"");
  OdDbDictionaryPtr links = OdDbDictionary::cast(CDataextractHelper::getDatalinkDict(db, false).openObject());
  ASSERT_FALSE(links.isNull());
  EXPECT_EQ(links->numEntries(), 1u) << "an empty path is attached to no link";
  // The entry is named after the file name alone, spelled as in the first path; the full path is
  // kept as the connection string.
  OdDbDataLinkPtr link = OdDbDataLink::cast(links->getAt(OdString(L"Parts.det")).openObject());
  ASSERT_FALSE(link.isNull());
  EXPECT_EQ(link->connectionString(), OdString(L"/work/Parts.det"));
  EXPECT_EQ(CDataextractHelper::targetTables(link), (std::vector<OdDbObjectId>{second, first}));
  // Both are closed here because the calls below work on the same objects, and they are opened
  // again afterwards to see the result.
  link.release();
  links.release();
  EXPECT_EQ(CDataextractHelper::templatePathOf(none.openObject()), CVyString());

  second.openObject(OdDb::kForWrite)->erase();
  // The erased table leaves the target list. The link itself stays, because the first table still
  // uses it.
  CDataextractHelper::removeDatalink(db, CVyString(L"/work/parts.det"));
  links = OdDbDictionary::cast(CDataextractHelper::getDatalinkDict(db, false).openObject());
  link = OdDbDataLink::cast(links->getAt(OdString(L"Parts.det")).openObject());
  ASSERT_FALSE(link.isNull()) << "the link stays";
  EXPECT_EQ(CDataextractHelper::targetTables(link), std::vector<OdDbObjectId>{first});
}
} // namespace
