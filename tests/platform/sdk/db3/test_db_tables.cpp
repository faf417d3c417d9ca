// Tables, table styles, fields and data links: their behaviour, their DXF files as ezdxf reads
// them, and the reader against damaged files of that content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>

#include "DbAnnotationScale.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbMText.h"
#include "DbObjectFields.h"
#include "DbTable.h"
#include "DbTableStyle.h"
#include "DbText.h"
#include "DbPlotSettings.h"
#include "DbViewport.h"
#include "DbXrefGraph.h"
#include "OdError.h"
#include "ResBuf.h"
#include "SummInfo.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::DbTest;

// The match is on a whole fact line, so "cell 8 1" is not satisfied by "cell 8 12" and a failing
// check means the exact text is absent.
bool has(const std::vector<std::string>& facts, const std::string& fact)
{
  return std::find(facts.begin(), facts.end(), fact) != facts.end();
}

// Fixture of the table tests. gtest builds a new one for every test, so each starts from a new
// drawing in db. addTable builds on addStyle, addField and addLink, and the texts, sizes and cell
// positions they use are repeated literally in the tests, so changing one here means changing the
// expectations too.
class TableTest : public DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  // The title height 0.3 and the middle-center alignment are what the round-trip test expects to
  // get back through the table, which sets neither itself. Passing true asks for the style
  // dictionary to be made where the drawing has none.
  OdDbObjectId addStyle(const OdString& name)
  {
    OdDbDictionaryPtr styles = db->getTableStyleDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    OdDbTableStylePtr style = OdDbTableStyle::createObject();
    style->setDatabaseDefaults(db);
    style->setTextHeight(0.3, OdDb::kTitleRow);
    style->setAlignment(OdDb::kMiddleCenter, OdDb::kAllRowTypes);
    return styles->setAt(name, style);
  }
  // The field joins the drawing first and is evaluated there, so by the time a table or a parent
  // field refers to the returned id it already holds a value, such as "Layer 0" for the code
  // addTable uses.
  OdDbObjectId addField(const OdString& code)
  {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(code);
    const OdDbObjectId id = db->addOdDbObject(field);
    field->evaluate(OdDbField::kOnDemand, db);
    return id;
  }
  // The adapter and the description are fixed; the name and the connection are what the tests tell
  // links apart by, and both show up in the checker's "datalink" fact.
  OdDbObjectId addLink(const OdString& name, const OdString& connection)
  {
    OdDbDataLinkManager links(db);
    return links.createDataLink(L"AcExcel", name, L"prices", connection);
  }
  // Three rows of four columns: a merged title, a header and a data row with a field and a link.
  OdDbObjectId addTable()
  {
    const OdDbObjectId style = addStyle(L"Plain");
    const OdDbObjectId field = addField(L"Layer %<\\AcVar CLAYER>%");
    const OdDbObjectId link = addLink(L"Prices", L"prices.xlsx!Sheet1!A1:B2");
    OdDbTablePtr table = OdDbTable::createObject();
    table->setTableStyle(style);
    // The size has to come before the merge and the texts, because an index outside the grid is
    // refused with eInvalidIndex.
    table->setSize(3, 4);
    table->setPosition(OdGePoint3d(10, 20, 0));
    // mergeCells takes rows before columns (first row, last row, first column, last column), while
    // OdCellRange takes top, left, bottom, right. This call merges row 0 over columns 0 to 3; for
    // this merge the two orders happen to give the same four numbers.
    table->mergeCells(0, 0, 0, 3);
    table->setTextString(0, 0, L"Parts");
    const wchar_t* heads[] = {L"No", L"Name", L"Count", L"Price"};
    for (OdUInt32 c = 0; c < 4; ++c)
      table->setTextString(1, c, heads[c]);
    table->setTextString(2, 0, L"1");
    // Cell (2, 1) gets its content from the field, so textString gives the field's code and
    // valueText its result.
    table->setFieldId(2, 1, field);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    table->setLayer(db->getLayerZeroId());
    // Appending gives the table its object id. It comes before setDataLink because the link lists
    // the tables it feeds by id, which the round-trip test reads back with getTargets.
    const OdDbObjectId id = ms->appendOdDbEntity(table);
    // Covers row 2, columns 2 and 3. Both cells come out linked and content-locked, and no text is
    // put in them, so they add nothing to the texts of the table's block.
    table->setDataLink(OdCellRange(2, 2, 2, 3), link, true);
    // The layout is generated last, from the finished cells; an earlier call would draw the block
    // without what is set after it.
    table->generateLayout();
    return id;
  }

  OdDbDatabasePtr db;
};

// The same bytes are checked twice: by ezdxf, as a reader independent of this SDK, and by reading
// them into a second drawing. An error made alike by the SDK's writer and reader would pass the
// second check but not the first.
TEST_F(TableTest, ATableWithAMergedTitleRowWritesItsCellsAndReadsBack)
{
  const OdDbObjectId id = addTable();
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_TABLES_CHECKER);
  // An empty list means the checker could not run, for instance where ezdxf is not installed. The
  // test then goes on with the SDK's own reader instead of failing.
  if (!facts.empty()) {
    const std::string all = ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "errors 0")) << all;
    EXPECT_TRUE(has(facts, "fixes 0")) << all;
    EXPECT_TRUE(has(facts, "table 3 4 *T1")) << all;
    EXPECT_TRUE(has(facts, "merge 0 columns 4")) << all;
    // The checker numbers cells row by row: index = row * 4 + column. Cell 7 is row 1, column 3
    // ("Price"), and cell 9 is row 2, column 1, the one with the field.
    for (const char* f : {"cell 0 Parts", "cell 4 No", "cell 7 Price", "cell 8 1", "cell 9 Layer 0",
                          "cellfield 9", "tablelink", "field Layer %<\\AcVar CLAYER>% = Layer 0",
                          "datalink Prices prices.xlsx!Sheet1!A1:B2 targets 1", "tablestyle Plain"})
      EXPECT_TRUE(has(facts, f)) << f << " in " << all;
    // The block draws the grid and the texts.
    EXPECT_NE(std::find_if(facts.begin(), facts.end(),
                           [](const std::string& f) {
                             // rfind with position 0 can match at the start of the string and
                             // nowhere else, so this is a prefix test. The number after the block
                             // name must differ from 0, which rules out a block written empty.
                             return f.rfind("tableblock *T1 ", 0) == 0 && f != "tableblock *T1 0";
                           }),
              facts.end())
      << all;
  }
  OdDbDatabasePtr copy = newDrawing();
  noru::test::readDxfBytes(copy, bytes);
  OdDbBlockTableRecordPtr ms = copy->getModelSpaceId().safeOpenObject();
  OdDbTablePtr table;
  // The cast gives null for an entity of another class, so the loop goes on until the first table
  // or the end of model space. A missing table is caught by the ASSERT below, before the pointer
  // is used.
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done() && table.isNull(); it->step())
    table = OdDbTable::cast(it->entity());
  ASSERT_FALSE(table.isNull());
  EXPECT_EQ(table->numRows(), 3u);
  EXPECT_EQ(table->numColumns(), 4u);
  OdCellRange merge;
  // Asking for a cell inside the merge, not its corner, shows that the whole range is reported
  // from wherever it is hit. The ASSERT keeps an unfilled range from being compared.
  ASSERT_TRUE(table->isMergedCell(0, 2, &merge));
  EXPECT_EQ(merge, OdCellRange(0, 0, 0, 3));
  EXPECT_FALSE(table->isMergedCell(1, 0));
  EXPECT_EQ(table->textString(0, 0), OdString(L"Parts"));
  // No cell style was set by hand: the names follow from the row, row 0 being the title, row 1 the
  // header and row 2 data.
  EXPECT_EQ(table->cellStyle(0, 0), OdString(L"_TITLE"));
  EXPECT_EQ(table->cellStyle(1, 3), OdString(L"_HEADER"));
  EXPECT_EQ(table->cellStyle(2, 0), OdString(L"_DATA"));
  EXPECT_EQ(table->textString(2, 1), OdString(L"Layer %<\\AcVar CLAYER>%"));
  EXPECT_EQ(table->valueText(2, 1), OdString(L"Layer 0"));
  // The table has no height or alignment of its own here; both values come from the style "Plain",
  // so they prove that the table still finds its style after the read.
  EXPECT_DOUBLE_EQ(table->textHeight(0, 0), 0.3);
  EXPECT_EQ(table->alignment(OdDb::kDataRow), OdDb::kMiddleCenter);
  // Compared for equality, not by mask, so an additional state bit picked up on the way through
  // the file fails too.
  EXPECT_EQ(table->cellState(2, 3), OdDb::kCellStateLinked | OdDb::kCellStateContentLocked);
  const OdDbObjectId link = table->getDataLink(2, 2);
  OdDbDataLinkPtr l = OdDbDataLink::cast(link.openObject());
  ASSERT_FALSE(l.isNull());
  EXPECT_EQ(l->name(), OdString(L"Prices"));
  OdDbObjectIdArray targets;
  EXPECT_EQ(l->getTargets(targets), 1u);
  // The id belongs to the copy. It shows that the link's target was translated to the table just
  // read, not left at the id of the source drawing.
  EXPECT_EQ(targets[0], table->objectId());
  EXPECT_EQ(table->getDataLinkRange(2, 3), OdCellRange(2, 2, 2, 3));
  EXPECT_EQ(OdDbTableStyle::cast(table->tableStyle().openObject())->getName(), OdString(L"Plain"));
  // The copy writes the same cells again.
  EXPECT_EQ(noru::test::writeDxfBytes(copy, OdDb::kDHL_1032).find("Parts") != std::string::npos, true);
  (void)id;
}

// Starts at 3 rows by 4 columns with a merge over rows 1-2 and columns 1-2, and follows that merge
// and the text "corner" in cell (2, 3) through insertions and deletions. The table is not added to
// a drawing; these operations do not need one.
TEST_F(TableTest, RowsColumnsAndMergesMoveTogether)
{
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(3, 4);
  table->mergeCells(1, 2, 1, 2);
  table->setTextString(2, 3, L"corner");
  // Two rows go in above row 0, making five: the merge moves to rows 3-4 and "corner" from (2, 3)
  // to (4, 3).
  table->insertRows(0, 0.7, 2);
  OdCellRange merge;
  ASSERT_TRUE(table->isMergedCell(3, 1, &merge));
  EXPECT_EQ(merge, OdCellRange(3, 1, 4, 2));
  EXPECT_EQ(table->textString(4, 3), OdString(L"corner"));
  // Column 2 lies inside the merge, so the merge grows from columns 1-2 to 1-3 instead of being
  // split. "corner" lies right of the new column and moves from column 3 to 4.
  table->insertColumns(2, 1.0);
  EXPECT_TRUE(table->isMergedCell(3, 3, &merge));
  EXPECT_EQ(merge, OdCellRange(3, 1, 4, 3));
  EXPECT_EQ(table->textString(4, 4), OdString(L"corner"));
  // Takes the upper row of the merge and leaves four rows. The merge shrinks to row 3, and
  // deleting columns 1 and 2 next reduces it to one cell, while "corner" ends up at (3, 2).
  table->deleteRows(3, 1);
  // A merge left one cell is none.
  table->deleteColumns(1, 2);
  EXPECT_FALSE(table->isMergedCell(3, 1));
  EXPECT_EQ(table->textString(3, 2), OdString(L"corner"));
  // Faults are refused and change nothing.
  const struct
  {
    const char* what;
    // The lambdas hold the table by reference and run in the loop below, not here, so deleteRows
    // sees the row count of that moment, 4, and asks for the whole table to go.
    std::function<void()> act;
    OdResult expected;
  } refusals[] = {
    {"row past the end", [&] { table->textString(9, 0); }, eInvalidIndex},
    {"column past the end", [&] { table->setTextString(0, 9, L"x"); }, eInvalidIndex},
    {"a single cell merge", [&] { table->mergeCells(0, 0, 0, 0); }, eInvalidInput},
    {"the last row deleted", [&] { table->deleteRows(0, table->numRows()); }, eInvalidInput},
    {"zero rows", [&] { table->setSize(0, 2); }, eInvalidInput},
    {"a negative height", [&] { table->setRowHeight(0, -1.0); }, eInvalidInput},
    {"an unknown cell style", [&] { table->setCellStyle(0, 0, L"_BOGUS"); }, eInvalidInput},
  };
  for (const auto& r : refusals) {
    // Written out instead of EXPECT_THROW because the code of the error is checked as well as its
    // type. An exception of another type is not caught here and fails the test through gtest.
    try {
      r.act();
      ADD_FAILURE() << r.what << " was taken";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), r.expected) << r.what;
    }
  }
  // Three original rows plus two inserted less one deleted. The refused deleteRows and setSize
  // must not have changed the count.
  EXPECT_EQ(table->numRows(), 4u);
}

// Follows a linked cell through its states: locked, unlocked by hand, edited, and freed when the
// link is removed.
TEST_F(TableTest, LinkedCellsAreLockedUntilTheLinkGoes)
{
  const OdDbObjectId id = addTable();
  OdDbTablePtr table = id.safeOpenObject(OdDb::kForWrite);
  EXPECT_THROW(table->setTextString(2, 2, L"edit"), OdError);
  // Setting the state to linked alone drops the lock bit. The edit then succeeds, and the table
  // itself adds the bit that marks content changed since the last update.
  table->setCellState(2, 2, OdDb::kCellStateLinked);
  table->setTextString(2, 2, L"edit");
  EXPECT_EQ(table->cellState(2, 2), OdDb::kCellStateLinked | OdDb::kCellStateContentModifiedAfterUpdate);
  const OdDbObjectId link = table->getDataLink(2, 2);
  // Removing the link also changes the cells of the table, so the pointer that holds it open for
  // writing is let go first, and the table is opened again afterwards.
  table.release();
  OdDbDataLinkManager links(db);
  EXPECT_EQ(links.dataLinkCount(), 1u);
  EXPECT_EQ(links.removeDataLink(link), eOk);
  EXPECT_EQ(links.dataLinkCount(), 0u);
  table = id.safeOpenObject();
  EXPECT_TRUE(table->getDataLink(2, 3).isNull());
  // Cell (2, 3) lost its link and its lock although the link was asked for through cell (2, 2):
  // the removal reaches the whole range. The text edited in (2, 2) stays.
  EXPECT_EQ(table->cellState(2, 3), 0);
  EXPECT_EQ(table->textString(2, 2), OdString(L"edit"));
  EXPECT_THROW(links.createDataLink(L"AcExcel", L"", L"", L""), OdError);
}

// A field evaluator of the tests: "%<\Test NAME>%" gives "[NAME]", "%<\Test fail>%" fails.
class TestEvaluator : public OdFdFieldEvaluator
{
public:
  // The id is the first word of a code, after the backslash; the engine picks the evaluator by it
  // and hands over the rest as arguments. "%<\Test A>%" arrives in evaluate as "A".
  OdString evaluatorId() const override { return L"Test"; }
  void evaluate(const OdString& arguments, const OdDbField*, OdDbDatabase*,
                OdFdFieldResult& result) const override
  {
    ++calls;
    // On failure a status is set but no value. The field then shows its own code, as the "fail"
    // case of the test expects.
    if (arguments == L"fail") {
      result.setEvaluationStatus(OdDbField::kOtherError, 7, L"asked to fail");
      return;
    }
    result.setFieldValue(OdString(L"[") + arguments + L"]");
    result.setEvaluationStatus(OdDbField::kSuccess);
  }
  // Mutable because evaluate is const. The count lets the test prove that a disabled field does
  // not reach its evaluator.
  mutable int calls = 0;
};

TEST_F(TableTest, FieldCodesEvaluateThroughTheirEvaluators)
{
  OdStaticRxObject<TestEvaluator> evaluator;
  // The engine is shared by the whole process and gets a pointer to a local object, so the
  // evaluator must be unregistered before this test returns. Keep the checks in between as EXPECT:
  // an ASSERT would return early and leave the engine pointing at a dead object.
  OdFdFieldEngine::instance().registerEvaluator(&evaluator);
  struct Case
  {
    const wchar_t* code;
    const wchar_t* value;
    int status;
  };
  // Where evaluation fails, the expected value is the code itself, unchanged; text outside the
  // marks passes through, and one code may hold several fields.
  const Case cases[] = {
    {L"%<\\Test A>%", L"[A]", OdDbField::kSuccess},
    {L"x %<\\Test A>% and %<\\Test B>%.", L"x [A] and [B].", OdDbField::kSuccess},
    {L"plain text", L"plain text", OdDbField::kSuccess},
    {L"%<\\AcVar CLAYER>%", L"0", OdDbField::kSuccess},
    {L"%<\\Test fail>%", L"%<\\Test fail>%", OdDbField::kOtherError},
    {L"%<\\Nobody here>%", L"%<\\Nobody here>%", OdDbField::kEvaluatorNotFound},
    {L"%<\\AcVar NOSUCHVARIABLE>%", L"%<\\AcVar NOSUCHVARIABLE>%", OdDbField::kInvalidCode},
  };
  for (const Case& c : cases) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(c.code);
    // evaluate gives eOk for the failing codes too. How the evaluation went is told by
    // evaluationStatus, so a caller has to look at both.
    EXPECT_EQ(field->evaluate(OdDbField::kOnDemand, db), eOk);
    EXPECT_EQ(field->getValue(), OdString(c.value)) << OdString(c.code).toUtf8();
    EXPECT_EQ(field->evaluationStatus(), c.status) << OdString(c.code).toUtf8();
    EXPECT_EQ(field->getFieldCode(OdDbField::kFieldCode), OdString(c.code));
  }
  // A disabled field keeps its value; a code whose marks do not pair is refused.
  OdDbFieldPtr field = OdDbField::createObject();
  field->setFieldCode(L"%<\\Test A>%");
  field->setEvaluationOption(OdDbField::kDisable);
  const int before = evaluator.calls;
  EXPECT_EQ(field->evaluate(OdDbField::kOnDemand, db), eInvalidInput);
  EXPECT_EQ(evaluator.calls, before);
  // The three ways marks can fail to pair: opened and not closed, closed without being opened, and
  // opened again inside an open one. After the refusals the field still has its earlier code.
  for (const wchar_t* bad : {L"%<\\Test A", L"A>%", L"%<\\Test %<\\Test B>%"})
    EXPECT_THROW(field->setFieldCode(bad), OdError) << OdString(bad).toUtf8();
  EXPECT_EQ(field->getFieldCode(), OdString(L"%<\\Test A>%"));
  // Children: "_FldIdx" stands for a child field's value.
  const OdDbObjectId child = addField(L"%<\\Test inner>%");
  OdDbFieldPtr parent = OdDbField::createObject();
  // The number is the position in the array given to setChildren, so 0 stands for the first child,
  // whose value is "[inner]".
  parent->setFieldCode(L"outer %<\\_FldIdx 0>%");
  OdDbObjectIdArray children;
  children.append(child);
  parent->setChildren(children);
  parent->setData(L"note", L"kept");
  db->addOdDbObject(parent);
  parent->evaluate(OdDbField::kOnDemand, db);
  EXPECT_EQ(parent->getValue(), OdString(L"outer [inner]"));
  // Stored under "note" and asked for as "NOTE": data names are matched without regard to case.
  EXPECT_EQ(parent->getData(L"NOTE"), OdString(L"kept"));
  OdFdFieldEngine::instance().unregisterEvaluator(L"Test");
  // Unregistering takes away this evaluator and leaves the built-in one, which other tests rely
  // on.
  EXPECT_TRUE(OdFdFieldEngine::instance().findEvaluator(L"Test").isNull());
  EXPECT_FALSE(OdFdFieldEngine::instance().findEvaluator(L"AcVar").isNull());
}

// An evaluator that notes whether the drawing was being read when it was asked.
class LoadingEvaluator : public OdFdFieldEvaluator
{
public:
  OdString evaluatorId() const override { return L"Loading"; }
  // The value tells when the evaluation took place: "read" while a drawing is being loaded,
  // "asked" at other times. A null drawing counts as not loading.
  void evaluate(const OdString&, const OdDbField*, OdDbDatabase* pDb, OdFdFieldResult& result) const override
  {
    ++calls;
    whileLoading = pDb && pDb->isDatabaseLoading();
    result.setFieldValue(whileLoading ? OdString(L"read") : OdString(L"asked"));
    result.setEvaluationStatus(OdDbField::kSuccess);
  }
  mutable int calls = 0;
  mutable bool whileLoading = false;
};

// Gives the current local date in strftime's notation, as the expected value for a date field. The
// characters are widened one by one, which is right for ASCII text; a pattern must also fit the
// 64-character buffer.
std::wstring today(const char* pattern)
{
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = {};
  std::strftime(text, sizeof text, pattern, &local);
  return std::wstring(text, text + std::strlen(text));
}

TEST_F(TableTest, DateAndDrawingPropertyFieldsAndFieldsEvaluatedWhileADrawingIsRead)
{
  // The Filename field is expected to give the last part of this path, "plan.dxf", without the
  // directories.
  db->setFilename(L"/work/sheets/plan.dxf");
  OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db);
  info->setAuthor(L"R. Berg");
  // The author was set on an object obtained from the drawing; it is put back explicitly so that
  // the drawing has it before the fields are evaluated.
  oddbPutSummaryInfo(info);
  struct Case
  {
    const wchar_t* code;
    // Held by value, not as a pointer like code: the dates are temporaries returned by today() and
    // would be gone before the loop reads them.
    std::wstring value;
    int status;
  };
  // Field formats and strftime patterns differ in notation: "yyyy-MM-dd" pairs with "%Y-%m-%d" and
  // "MMMM" with "%B". For the default format, std::stoi removes the leading zero, turning "07"
  // into 7.
  const Case cases[] = {
    {L"%<\\AcVar Date \\f \"yyyy-MM-dd\">%", today("%Y-%m-%d"), OdDbField::kSuccess},
    {L"%<\\AcVar Date \\f \"dd/MM/yy\">%", today("%d/%m/%y"), OdDbField::kSuccess},
    {L"%<\\AcVar Date \\f \"MMMM\">%", today("%B"), OdDbField::kSuccess},
    // No format: M/d/yyyy, without leading zeros.
    {L"%<\\AcVar Date>%", std::to_wstring(std::stoi(today("%m"))) + L"/" + std::to_wstring(std::stoi(today("%d"))) +
                             L"/" + today("%Y"),
     OdDbField::kSuccess},
    {L"%<\\AcVar Filename>%", L"plan.dxf", OdDbField::kSuccess},
    {L"%<\\AcVar Author>%", L"R. Berg", OdDbField::kSuccess},
    {L"%<\\AcVar Keywords>%", L"", OdDbField::kSuccess},
  };
  for (const Case& c : cases) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(c.code);
    ASSERT_EQ(field->evaluate(OdDbField::kOnDemand, db), eOk);
    EXPECT_EQ(field->evaluationStatus(), c.status) << OdString(c.code).toUtf8();
    EXPECT_EQ(field->getValue(), OdString(c.value.c_str())) << OdString(c.code).toUtf8();
  }

  // A text's field is evaluated while its drawing is read, and the text shows it.
  OdStaticRxObject<LoadingEvaluator> evaluator;
  OdFdFieldEngine::instance().registerEvaluator(&evaluator);
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setDatabaseDefaults(db);
  text->setContents(L"stored");
  model->appendOdDbEntity(text);
  OdDbFieldPtr field = OdDbField::createObject();
  field->setFieldCode(L"%<\\Loading now>%");
  // Attaches the field to the text under the name "TEXT"; this is the link the reader follows to
  // put the field's value in place of "stored".
  odDbSetField(text.get(), L"TEXT", field.get());
  // The field, the text and the model space are closed here, before the drawing is written.
  field = OdDbFieldPtr();
  text = OdDbMTextPtr();
  model = OdDbBlockTableRecordPtr();
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
  OdDbDatabasePtr read = host().createDatabase(false);
  // Attaching or writing may already have asked the evaluator. Starting again from zero makes the
  // count of 1 below belong to the read alone.
  evaluator.calls = 0;
  noru::test::readDxfBytes(read, bytes);
  EXPECT_EQ(evaluator.calls, 1);
  EXPECT_TRUE(evaluator.whileLoading);
  EXPECT_FALSE(read->isDatabaseLoading());
  OdDbBlockTableRecordPtr readModel = read->getModelSpaceId().safeOpenObject();
  std::vector<OdString> contents;
  for (OdDbObjectIteratorPtr it = readModel->newIterator(); !it->done(); it->step())
    if (OdDbMTextPtr t = OdDbMText::cast(it->objectId().openObject()); !t.isNull())
      contents.push_back(t->contents());
  // One text is expected, showing "read". "stored" would mean that the field was not evaluated or
  // its value not passed on, and "asked" that it was evaluated outside the load.
  EXPECT_EQ(contents, std::vector<OdString>{OdString(L"read")});
  OdFdFieldEngine::instance().unregisterEvaluator(L"Loading");
}

// The reader takes damaged files of tables, fields and links: a clear refusal or a drawing, never
// a crash or a hang.
TEST_F(TableTest, DamagedTableFilesAreRefusedOrRead)
{
  addTable();
  // The rest of this content: scales and the current one, a viewport with a frozen layer, a page
  // setup and an external reference.
  OdDbObjectContextCollection scales(db);
  // The list is filled before the current scale is set, because a drawing with a list refuses a
  // scale that is not in it.
  scales.addContext(L"1:1", 1, 1);
  scales.addContext(L"1:20", 1, 20);
  db->setCANNOSCALE(L"1:20");
  {
    // The inner block closes these objects when it ends, before the drawing is written. The
    // viewport is appended before it freezes layers.
    OdDbViewportPtr vp = OdDbViewport::createObject();
    vp->setLayer(db->getLayerZeroId());
    OdDbBlockTableRecordPtr ps = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    ps->appendOdDbEntity(vp);
    OdDbObjectIdArray frozen;
    frozen.append(db->getLayerZeroId());
    vp->freezeLayersInViewport(frozen);
    vp->setCustomScale(0.05);
    OdDbDictionaryPtr setups = db->getPlotSettingsDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    OdDbPlotSettingsPtr setup = OdDbPlotSettings::createObject();
    OdDbPlotSettingsValidator::instance()->setPlotCfgName(setup, L"DWG To PDF.pc3");
    setups->setAt(L"PDF", setup);
    OdDbXRefManExt::addNewXRefDefBlock(db, L"/nowhere/part.dxf", L"Part", false);
  }
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  // The part of the file the mutations go to: from the first object of this content on.
  const std::size_t from = std::min(bytes.find("ACAD_TABLE"), bytes.find("\nPart\n"));
  ASSERT_NE(from, std::string::npos);
  int read = 0, refused = 0;
  for (unsigned seed = 1; seed <= 2500; ++seed) {
    // The generator is seeded with the round's number, so the damage done in a round does not
    // depend on the rounds before it and one round can be run alone.
    std::mt19937 rng(seed);
    std::string damaged = bytes;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position is computed from the current size because earlier edits change the length.
      // What lies before from stays whole, so the damage lands in the content under test and not
      // in the header.
      const std::size_t at = from + rng() % (damaged.size() - from);
      switch (rng() % 4) {
      case 0:
        // Fifteen characters that matter to the format: digits, sign, point, line end and two
        // letters. A line end put in the middle of a value shifts the pairing of codes and values
        // for what follows.
        damaged[at] = static_cast<char>("0123456789-.\nAZ"[rng() % 15]);
        break;
      case 1:
        damaged.erase(at, 1 + rng() % 16);
        break;
      case 2:
        // Copies 1 to 40 characters from elsewhere in the same region, which gives misplaced but
        // plausible groups, such as a repeated handle or half a record.
        damaged.insert(at, damaged.substr(from + rng() % (damaged.size() - from), 1 + rng() % 40));
        break;
      default: {
        // A number made very large or negative.
        const std::size_t nl = damaged.find('\n', at);
        // The insertion goes to the start of the next line, so "12" becomes "-12" or "9999912".
        // That line may be a group code as well as a value. Nothing is done on the last line.
        if (nl != std::string::npos && nl + 1 < damaged.size())
          damaged.insert(nl + 1, rng() % 2 ? "-" : "99999");
        break;
      }
      }
    }
    OdDbDatabasePtr target = newDrawing();
    // OdError is the refusal that is accepted; another exception ends the test as a failure. The
    // write is inside the block too, so a drawing that was read but cannot be written adds to both
    // counters.
    try {
      noru::test::readDxfBytes(target, damaged);
      ++read;
      // What was read writes again.
      noru::test::writeDxfBytes(target, OdDb::kDHL_1032);
    } catch (const OdError&) {
      ++refused;
    }
  }
  // Both outcomes have to occur. Without a refusal the edits would be too mild to test anything,
  // and without a successful read the paths after parsing would go unused.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}
} // namespace

namespace
{
TEST_F(TableTest, CannoscaleSwitchesBetweenTheScalesOfTheListAndFilesCarryIt)
{
  // The collection is taken before the drawing has any scale, and the scales added through it
  // afterwards are the ones the drawing switches between.
  OdDbObjectContextCollection scales =
    OdDbObjectContextManager(db).contextCollection(L"ACDB_ANNOTATIONSCALES");
  // Without a list a drawing takes any "paper:drawing" name.
  EXPECT_THROW(db->setCANNOSCALE(L"half"), OdError);
  scales.addContext(L"1:1", 1, 1);
  scales.addContext(L"1:50", 1, 50);
  // A name already in the list and a scale with zero paper units are refused, and the count of 2
  // shows that neither left an entry behind.
  EXPECT_THROW(scales.addContext(L"1:50", 1, 50), OdError);
  EXPECT_THROW(scales.addContext(L"bad", 0, 50), OdError);
  EXPECT_EQ(scales.count(), 2u);
  scales.setCurrentContext(L"1:50");
  EXPECT_EQ(db->getCANNOSCALE(), OdString(L"1:50"));
  // The value is paper units over drawing units: 1 / 50 = 0.02. The drawing and the collection's
  // current scale have to agree on it.
  EXPECT_DOUBLE_EQ(db->getCANNOSCALEVALUE(), 0.02);
  EXPECT_DOUBLE_EQ(scales.currentContext()->getScale(), 0.02);
  // By name as a variable, in the list's spelling; a scale the list lacks is refused.
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(L"1:1");
  db->setSysVar(L"CANNOSCALE", rb);
  EXPECT_EQ(db->getSysVar(L"CANNOSCALE")->getString(), OdString(L"1:1"));
  rb->setString(L"1:7");
  // "1:7" is well formed, but now there is a list and it lacks this scale. The refusal leaves
  // "1:1" current, as the next check shows.
  EXPECT_THROW(db->setSysVar(L"CANNOSCALE", rb), OdError);
  EXPECT_EQ(db->getCANNOSCALE(), OdString(L"1:1"));
  EXPECT_EQ(scales.removeContext(L"1:1"), eInvalidInput); // the current one stays
  db->setCANNOSCALE(L"1:50");
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_TABLES_CHECKER);
  if (!facts.empty()) {
    const std::string all = ::testing::PrintToString(facts);
    for (const char* f : {"errors 0", "fixes 0", "scale 1:1", "scale 1:50", "cannoscale 1:50"})
      EXPECT_TRUE(has(facts, f)) << f << " in " << all;
  }
  OdDbDatabasePtr copy = newDrawing();
  noru::test::readDxfBytes(copy, bytes);
  EXPECT_EQ(copy->getCANNOSCALE(), OdString(L"1:50"));
  OdDbObjectContextCollection copied(copy);
  EXPECT_EQ(copied.count(), 2u);
  EXPECT_DOUBLE_EQ(copied.getContext(L"1:50")->getDrawingUnits(), 50.0);
  // The same scale that could not be removed above goes here, because the file made "1:50" the
  // current one.
  EXPECT_EQ(copied.removeContext(L"1:1"), eOk);
  EXPECT_EQ(copied.count(), 1u);
}
} // namespace

namespace
{
// Gives a block reference two scales, takes one away and expects the other, and no more, after a
// write and a read.
TEST_F(TableTest, BlockReferencesCarryAnnotationScalesThroughAFile)
{
  OdDbObjectContextCollection scales(db);
  scales.addContext(L"1:1", 1, 1);
  scales.addContext(L"1:20", 1, 20);
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr mark = OdDbBlockTableRecord::createObject();
  mark->setName(L"Mark");
  const OdDbObjectId markId = blocks->add(mark);
  blocks.release();
  mark.release();
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(markId);
  ref->setLayer(db->getLayerZeroId());
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId refId = ms->appendOdDbEntity(ref);
  ms.release();
  // The interface is found through the object but takes the object again in each call, so it holds
  // no scales of its own.
  OdDbObjectContextInterfacePtr contexts = OdDbObjectContextInterface::of(ref);
  ASSERT_FALSE(contexts.isNull());
  EXPECT_TRUE(contexts->supportsCollection(ref, L"ACDB_ANNOTATIONSCALES"));
  EXPECT_EQ(contexts->addContext(ref, *scales.getContext(L"1:20")), eOk);
  EXPECT_EQ(contexts->addContext(ref, *scales.getContext(L"1:20")), eOk); // once only
  EXPECT_EQ(contexts->addContext(ref, *scales.getContext(L"1:1")), eOk);
  // This scale has a null id and is not in the drawing's list. It is refused because a reference
  // can carry only scales that its drawing has.
  OdDbAnnotationScalePtr foreign = OdDbAnnotationScale::createObject();
  foreign->set(L"1:3", 1, 3, OdDbObjectId(), false);
  EXPECT_EQ(contexts->addContext(ref, *foreign), eInvalidInput);
  EXPECT_EQ(contexts->removeContext(ref, *scales.getContext(L"1:1")), eOk);
  ref.release();
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_TABLES_CHECKER);
  if (!facts.empty()) {
    EXPECT_TRUE(has(facts, "errors 0")) << ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "fixes 0")) << ::testing::PrintToString(facts);
  }
  OdDbDatabasePtr copy = newDrawing();
  noru::test::readDxfBytes(copy, bytes);
  OdDbBlockTableRecordPtr cms = copy->getModelSpaceId().safeOpenObject();
  OdDbBlockReferencePtr back;
  for (OdDbObjectIteratorPtr it = cms->newIterator(); !it->done() && back.isNull(); it->step())
    back = OdDbBlockReference::cast(it->entity());
  ASSERT_FALSE(back.isNull());
  OdDbObjectIdArray carried;
  // One scale in the copy shows two things: the second addContext of "1:20" made no duplicate, and
  // the removed "1:1" was not written.
  ASSERT_EQ(OdDbObjectContextInterface::of(back)->contexts(back, carried), 1u);
  EXPECT_EQ(OdDbScalePtr(carried[0].safeOpenObject())->scaleName(), OdString(L"1:20"));
  // The scale is looked up in the copy's own list, since scales belong to a drawing; the one from
  // db would be a different object.
  EXPECT_TRUE(OdDbObjectContextInterface::of(back)->hasContext(
    back, *OdDbObjectContextCollection(copy).getContext(L"1:20")));
  (void)refId;
}
} // namespace

namespace
{
// What another program writes into a table or a table style and this one does not read stays in
// the file until the object is edited.
TEST_F(TableTest, ForeignGroupsOfTablesAndStylesStayUntilEdited)
{
  addTable();
  std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
  // The line ends on both sides keep "AcDbTable" from matching inside "AcDbTableStyle" or
  // "AcDbTableRecord". The insertion goes directly behind the marker's line, so the new code and
  // value form a whole group inside that class's data.
  for (const char* marker : {"\nAcDbTable\n", "\nAcDbTableStyle\n"}) {
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    bytes.insert(at + std::strlen(marker), "302\nFOREIGN_VALUE\n");
  }
  OdDbDatabasePtr copy = newDrawing();
  noru::test::readDxfBytes(copy, bytes);
  std::string again = noru::test::writeDxfBytes(copy, OdDb::kDHL_1032);
  std::size_t count = 0;
  for (std::size_t at = again.find("FOREIGN_VALUE"); at != std::string::npos;
       at = again.find("FOREIGN_VALUE", at + 1))
    ++count;
  // One for the table and one for the style: both objects were read and written without being
  // changed.
  EXPECT_EQ(count, 2u);
  // An edit writes the table from what it holds.
  OdDbBlockTableRecordPtr ms = copy->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    if (OdDbTablePtr table = OdDbTable::cast(it->entity(OdDb::kForWrite)))
      table->setTextString(1, 1, L"Renamed");
  // The edited table and its block are closed before the drawing is written a second time.
  ms.release();
  again = noru::test::writeDxfBytes(copy, OdDb::kDHL_1032);
  EXPECT_NE(again.find("Renamed"), std::string::npos);
  count = 0;
  for (std::size_t at = again.find("FOREIGN_VALUE"); at != std::string::npos;
       at = again.find("FOREIGN_VALUE", at + 1))
    ++count;
  EXPECT_EQ(count, 1u); // the style's, not edited
}
} // namespace

namespace
{
// Empties the table's block and lets composeForLoad fill it from the cells, without touching the
// cells themselves.
TEST_F(TableTest, ComposeForLoadBuildsTheBlockAgain)
{
  const OdDbObjectId id = addTable();
  OdDbTablePtr table = id.safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr block = table->blockTableRecord().safeOpenObject(OdDb::kForWrite);
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    it->entity(OdDb::kForWrite)->erase();
  // A new iterator passes over erased entities, so an empty walk proves that the block has nothing
  // left to draw.
  EXPECT_TRUE(block->newIterator()->done());
  // The block is closed before the table is asked to fill it, and opened again afterwards to look
  // at the result.
  block.release();
  table->composeForLoad(OdDb::kDxf, OdDb::kDHL_1032);
  block = table->blockTableRecord().safeOpenObject();
  int texts = 0;
  // The grid is drawn with other entities, for which the cast gives null, so the count is of the
  // cell texts alone.
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    texts += OdDbText::cast(it->entity()).isNull() ? 0 : 1;
  EXPECT_EQ(texts, 7); // the title, four heads, "1" and the field; the linked cells are empty
  EXPECT_TRUE(table->isMergedCell(0, 3));
}
} // namespace
