// The sheet list table: a new table lists the ticked sheets under its title and header, carries
// its record and a data link named after the sheet set ("Alpha", then "Alpha (1)"); a refresh
// asks once about cells changed by hand and keeps them on "Retain the overwritten content"; the
// fill spares changed cells, sizes columns (at least 12.5 in a metric drawing), keeps the column
// range inside the table and reports drawings it cannot read; the preview is drawn in a scratch
// drawing; the placement outline follows the cursor; the column list's editors.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbTable.h"
#include "DbHostAppServices.h"
#include "DbXrecord.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"
#include "Sheetgroups/Sheetlist/CVyCellEditDelegate.h"
#include "Sheetgroups/Sheetlist/CVyDlgSheetListTable.h"
#include "Sheetgroups/Sheetlist/CVySheetListTableTracker.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "cvyscriptedanswers.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

using namespace dst;

namespace
{
// Both conversions go through std::wstring, so no character is squeezed through an 8-bit encoding
// on the way between the SDK's strings and Qt's.
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }
// Upper case is the one form in which ids are compared here: the ticked map's keys, the ids read
// back from a table's record and the finder set in SetUp rely on it.
QString idOf(const OdSmPersist* p) { return qs(p->getObjectId()).toUpper(); }

// Every test starts with a new drawing and the set "Alpha": two sheets in the subset "Floors" and
// one directly under the set. The dialog gets its drawing, its insertion point and its sheet set
// through static hooks, which outlive a dialog and have to be set and cleared around each test.
class SheetListTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  // Runs against the order of SetUpTestSuite: the open sheet sets are closed while the sheet set
  // library is still initialised, and the base class goes last.
  static void TearDownTestSuite()
  {
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    m_db = newDrawing();
    // The hook captures a plain pointer and so holds no reference to the drawing; it is valid just
    // as long as m_db is, which is why TearDown clears it.
    OdDbDatabase* drawing = m_db.get();
    CVyDlgSheetListTable::setDrawingProvider([drawing] { return drawing; });
    // Stands in for the user's pick. It notes the prompt and the outline's vertex count (-1 when
    // the tracker has no outline), and hands out the point (5,5,0) even when m_pointAnswer says
    // the pick was cancelled, so the dialog has to go by the returned status.
    CVyDlgSheetListTable::setPointAsker(
      [this](const QString& prompt, CVySheetListTableTracker& tracker, OdGePoint3d& point) {
        m_prompts << prompt;
        m_outlineVertices = tracker.outline().isNull() ? -1 : static_cast<int>(tracker.outline()->numVerts());
        point = OdGePoint3d(5, 5, 0);
        return m_pointAnswer;
      });
    m_set = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(path("Alpha.dst")));
    m_set->getSheetSet()->setName(L"Alpha");
    m_subset = m_set->getSheetSet()->createSubset(L"Floors", L"");
    m_set->getSheetSet()->insertComponent(m_subset);
    // Of these strings the tests look for the title "Ground" and the number "1" in the table's
    // cells.
    m_first =
      CSheetgroupsHelper::addSheetToOdSmDatabase(m_set, m_subset, CVyString("/x/a.dxf"), CVyString("L1"),
                                                 CVyString("Ground"), CVyString("1"), CVyString("1F"));
    m_second =
      CSheetgroupsHelper::addSheetToOdSmDatabase(m_set, m_subset, CVyString("/x/a.dxf"), CVyString("L2"),
                                                 CVyString("Roof"), CVyString("2"), CVyString("2F"));
    // The parent here is the sheet set itself, not "Floors", so a selection can mix sheets from
    // two levels.
    m_own = CSheetgroupsHelper::addSheetToOdSmDatabase(m_set, m_set->getSheetSet(), CVyString("/x/b.dxf"),
                                                       CVyString("L1"), CVyString("Site"), CVyString("3"),
                                                       CVyString("3F"));
    OdSmDatabasePtr set = m_set;
    // Captures this, so m_open is read at each call: a test can "close" the set halfway through by
    // clearing the flag. A different id gives a null pointer as well, and the tree item is always
    // null, so a refresh has to manage without one.
    CVyDlgSheetListTable::setSheetSetFinder([this](const QString& id, CVyUISheetGroupTreeItem*& item) {
      item = nullptr;
      return m_open && idOf(m_set->getSheetSet()) == id.toUpper() ? m_set : OdSmDatabasePtr();
    });
    // Answers queued by an earlier test would otherwise be taken by this one's dialogs.
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
  }
  void TearDown() override
  {
    // The hooks capture this or a plain drawing pointer. Left in place they would dangle as soon
    // as the fixture is destroyed.
    CVyDlgSheetListTable::setDrawingProvider({});
    CVyDlgSheetListTable::setPointAsker({});
    CVyDlgSheetListTable::setSheetSetFinder({});
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  // The drawing's table style "Standard", made current.
  OdDbObjectId makeStyle()
  {
    OdDbDictionaryPtr styles = m_db->getTableStyleDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    OdDbTableStylePtr style = OdDbTableStyle::createObject();
    style->setDatabaseDefaults(m_db);
    const OdDbObjectId id = styles->setAt(L"Standard", style);
    // Tables built by hand in the tests take their style from CTABLESTYLE, so they call makeStyle
    // first.
    m_db->setCTABLESTYLE(id);
    return id;
  }

  // A new table through the dialog with these sheets ticked; its id.
  OdDbObjectId insertTable(const std::vector<OdSmSheet*>& ticked)
  {
    // Only ticked sheets get an entry. The table's record is still expected to list the others, as
    // false.
    CVyDlgSheetListTable::CheckedMap checked;
    for (OdSmSheet* sheet : ticked)
      checked[idOf(sheet)] = true;
    CVyDlgSheetListTable dialog(nullptr, m_set, nullptr, OdDbTablePtr(), checked);
    OdDbTablePtr table;
    // This check doesn't stop the test. After a failure the caller may get a null id, so it should
    // check that before opening the table.
    EXPECT_EQ(dialog.CreateAndInsertTable(table, 0, 0), CVyDlgSheetListTable::kNormal);
    return table.isNull() ? OdDbObjectId() : table->objectId();
  }
  static OdDbDictionaryPtr links(OdDbDatabase* db)
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    // The result is null when the drawing has no data link dictionary yet; a caller that can meet
    // that case has to check.
    return OdDbDictionary::cast(nod->getAt(L"ACAD_DATALINK", OdDb::kForRead));
  }
  // Answers the overwritten-cells question with a click on a choice (0 the first, 1 the second),
  // then OK; -1 cancels.
  static void answerQuestion(int choice)
  {
    CVyScriptedAnswer answer;
    // The choice is captured by value because the function runs later, when the dialog comes up.
    // It returns 0 for a cancel or for a dialog of another class and 1 after the click, the values
    // of QDialog's Rejected and Accepted.
    answer.apply = [choice](QDialog* dialog) {
      auto* question = dynamic_cast<CVyDlgDrawingSheetOrFileMissingUI*>(dialog);
      if (!question || choice < 0)
        return 0;
      (choice == 0 ? question->firstChoice() : question->secondChoice())->click();
      return 1;
    };
    // The answer is queued under the dialog's class name, so this has to be called before the
    // refresh that asks.
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgDrawingSheetOrFileMissingUI"), answer);
  }
  // Changes a linked cell as a user does in the table editor.
  static void editByHand(const OdDbObjectId& id, OdUInt32 row, OdUInt32 column, const OdString& text)
  {
    OdDbTablePtr table = id.safeOpenObject(OdDb::kForWrite);
    // The state is set before the text: the cell has to count as linked at the moment its text
    // changes, so that the refresh finds a linked cell changed by hand.
    table->setCellState(row, column, OdDb::kCellStateLinked);
    table->setTextString(row, column, text);
  }

  // Declared first and so destroyed last: the directory is removed after the sheet set and the
  // drawing have been released.
  QTemporaryDir m_dir;
  OdDbDatabasePtr m_db;
  OdSmDatabasePtr m_set;
  OdSmSubsetPtr m_subset;
  OdSmSheetPtr m_first, m_second, m_own;
  bool m_open = true;
  int m_pointAnswer = CVyDlgSheetListTable::kNormal;
  QStringList m_prompts;
  // Starts at -2, so "the point was never asked for" differs from -1, "asked without an outline",
  // and from 0, an outline without vertices.
  int m_outlineVertices = -2;
};

TEST_F(SheetListTest, ANewTableListsTheTickedSheetsWithItsRecordAndADataLinkNamedAfterTheSheetSet)
{
  // The second sheet is left out, so the rows must show "1" followed directly by "3".
  const OdDbObjectId id = insertTable({m_first.get(), m_own.get()});
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(m_prompts, QStringList{QStringLiteral("Specify insertion point")});
  EXPECT_EQ(m_outlineVertices, 4);
  OdDbTablePtr table = id.safeOpenObject();
  EXPECT_EQ(table->ownerId(), m_db->getActiveLayoutBTRId());
  EXPECT_TRUE(table->position().isEqualTo(OdGePoint3d(5, 5, 0)));
  // One title row, one header row and two sheets make four.
  ASSERT_EQ(table->numRows(), 4u);
  ASSERT_EQ(table->numColumns(), 2u);
  EXPECT_EQ(qs(table->textString(0, 0)), QStringLiteral("Drawing Sheet List Table"));
  EXPECT_EQ(qs(table->textString(1, 0)), QStringLiteral("Drawing Sheet Number"));
  EXPECT_EQ(qs(table->textString(1, 1)), QStringLiteral("Drawing Sheet Title"));
  EXPECT_EQ(qs(table->valueText(2, 0)), QStringLiteral("1"));
  EXPECT_EQ(qs(table->valueText(2, 1)), QStringLiteral("Ground"));
  EXPECT_EQ(qs(table->valueText(3, 0)), QStringLiteral("3"));
  EXPECT_EQ(qs(table->valueText(3, 1)), QStringLiteral("Site"));
  EXPECT_TRUE(table->isMergedCell(0, 1));
  // Asking for one cell gives the whole linked range: header to last sheet, rows 1 to 3 and
  // columns 0 to 1. Title row 0 lies outside it, so its text can be edited without touching linked
  // cells.
  EXPECT_EQ(table->getDataLinkRange(2, 1), OdCellRange(1, 0, 3, 1));

  CVySheetListSelection selection;
  ASSERT_TRUE(CVySheetListTableData::readSelection(table, selection));
  EXPECT_EQ(selection.sheetSetId, idOf(m_set->getSheetSet()));
  EXPECT_TRUE(selection.checked.at(idOf(m_first)));
  // The unticked sheet is in the record with the value false; at() would fail here if the record
  // held ticked sheets alone.
  EXPECT_FALSE(selection.checked.at(idOf(m_second)));
  QList<CVySheetListColumn> columns;
  EXPECT_EQ(CVySheetListTableData::readColumns(table, columns), 2);

  OdDbDictionaryPtr dictionary = links(m_db);
  ASSERT_FALSE(dictionary.isNull());
  OdDbDataLinkPtr link = OdDbDataLink::cast(dictionary->getAt(L"Alpha", OdDb::kForRead));
  ASSERT_FALSE(link.isNull());
  EXPECT_EQ(qs(link->dataAdapterId()), QStringLiteral("AcSmTocDataAdapter2"));
  EXPECT_EQ(qs(link->connectionString()), QStringLiteral("SheetSet?Drawing?Layout"));
  EXPECT_EQ(qs(link->getToolTip()), QStringLiteral("Sheet List Table\nSheet Set Name: Alpha"));
  EXPECT_EQ(link->updateOption(), 0x20000);
  EXPECT_EQ(link->updateDirection(), 1);
  EXPECT_EQ(link->option(), 1);
  EXPECT_EQ(link->pathOption(), 3);
  // Table and link refer to each other in both directions: the link lists the table among its
  // targets, and a record in the link's extension dictionary points back at the table.
  OdDbObjectIdArray targets;
  link->getTargets(targets);
  EXPECT_TRUE(targets.contains(id));
  OdDbDictionaryPtr extension = link->extensionDictionary().safeOpenObject();
  OdDbXrecordPtr back = OdDbXrecord::cast(extension->getAt(L"ADSK_TOC_TABLE", OdDb::kForRead));
  ASSERT_FALSE(back.isNull());
  OdResBufPtr chain = back->rbChain();
  ASSERT_FALSE(chain.isNull());
  // 330 is the DXF group code of a soft pointer. The record holds this one id and nothing after
  // it.
  EXPECT_EQ(chain->restype(), 330);
  EXPECT_EQ(chain->getObjectId(m_db), id);
  EXPECT_TRUE(chain->next().isNull());

  // A second table of the same sheet set, and a third.
  insertTable({m_second.get()});
  // Nothing is ticked, yet a table and a link are still made. With "Alpha" and "Alpha (1)" taken,
  // the name goes on to "Alpha (2)".
  insertTable({});
  dictionary = links(m_db);
  EXPECT_TRUE(dictionary->has(L"Alpha (1)"));
  EXPECT_TRUE(dictionary->has(L"Alpha (2)"));
}

TEST_F(SheetListTest, TheTableItsRecordAndItsLinkSurviveASaveAndARead)
{
  const OdDbObjectId id = insertTable({m_first.get(), m_second.get()});
  const std::string bytes = noru::test::writeDxfBytes(m_db, OdDb::vAC32);
  // Created without default content, as everything checked below has to come from the bytes read.
  OdDbDatabasePtr back = host().createDatabase(false);
  noru::test::readDxfBytes(back, bytes);
  OdDbDataLinkPtr link = OdDbDataLink::cast(links(back)->getAt(L"Alpha", OdDb::kForRead));
  ASSERT_FALSE(link.isNull());
  EXPECT_EQ(link->updateDirection(), 1);
  EXPECT_EQ(link->option(), 1);
  EXPECT_EQ(link->pathOption(), 3);
  // Object ids belong to one database, so the table is found again by its handle, which the file
  // keeps.
  OdDbTablePtr table = OdDbTable::cast(back->getOdDbObjectId(id.getHandle()).openObject());
  ASSERT_FALSE(table.isNull());
  EXPECT_EQ(table->numRows(), 4u);
  EXPECT_EQ(qs(table->valueText(3, 1)), QStringLiteral("Roof"));
  // Both ids are from the drawing read back, which shows that the cell's link was resolved to the
  // new link object and not just stored.
  EXPECT_EQ(table->getDataLink(2, 0), link->objectId());
  CVySheetListSelection selection;
  EXPECT_TRUE(CVySheetListTableData::readSelection(table, selection));
  EXPECT_EQ(selection.sheetSetId, idOf(m_set->getSheetSet()));
}

TEST_F(SheetListTest, ACancelledPointLeavesTheDrawingAsItWas)
{
  m_pointAnswer = CVyDlgSheetListTable::kCancel;
  CVyDlgSheetListTable::CheckedMap checked{{idOf(m_first), true}};
  CVyDlgSheetListTable dialog(nullptr, m_set, nullptr, OdDbTablePtr(), checked);
  OdDbTablePtr table;
  EXPECT_EQ(dialog.CreateAndInsertTable(table, 0, 0), CVyDlgSheetListTable::kCancel);
  EXPECT_TRUE(table.isNull());
  OdDbBlockTableRecordPtr space = m_db->getActiveLayoutBTRId().safeOpenObject();
  // An iterator that is done at once means an empty space: no half-made table stays behind after
  // the cancel.
  EXPECT_TRUE(space->newIterator()->done());
  OdDbDictionaryPtr dictionary = links(m_db);
  // A missing dictionary and an empty one are both accepted; what matters is that no link was left
  // in it.
  EXPECT_TRUE(dictionary.isNull() || dictionary->numEntries() == 0);
}

TEST_F(SheetListTest, ARefreshAsksOnceAboutHandEditedCellsAndHonoursTheAnswer)
{
  struct Case
  {
    const char* what;
    int choice; // 0 update, 1 retain, -1 cancel
    int status;
    QString edited;  // the edited title cell afterwards
    QString renamed; // the other sheet's title cell afterwards
  };
  const Case cases[] = {
    {"retain", 1, CVyDlgSheetListTable::kNormal, "by hand", "Plaza"},
    {"update", 0, CVyDlgSheetListTable::kNormal, "Ground floor", "Plaza"},
    {"cancel", -1, CVyDlgSheetListTable::kCancel, "by hand", "Site"},
  };
  // Each round adds another table to the same drawing and set, so the titles are put back first:
  // the round before renamed them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_first->setTitle(L"Ground");
    m_own->setTitle(L"Site");
    const OdDbObjectId id = insertTable({m_first.get(), m_own.get()});
    // Two cells are changed, one sheet title and one header, so that a question for each cell
    // would show up as a second question.
    editByHand(id, 2, 1, L"by hand");
    editByHand(id, 1, 0, L"No.");
    // The titles change after the insertion, so each cell has an old, a new and perhaps a
    // hand-written text, and the result tells which one won.
    m_first->setTitle(L"Ground floor");
    m_own->setTitle(L"Plaza");
    answerQuestion(c.choice);
    CVyScriptedAnswers::ClearDefaultedQuestions();
    OdDbTablePtr table = id.safeOpenObject(OdDb::kForWrite);
    // Built without a sheet set: the refresh has to find it by the id in the table's record,
    // through the finder hook.
    CVyDlgSheetListTable refresh;
    EXPECT_EQ(refresh.UpdateSheetListTable(table, 2, 0), c.status);
    // An answer left over would mean the question never came. A defaulted question, checked next,
    // would mean it came again after the queued answer was used up.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty()) << "asked once, not more, not less";
    EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty()) << "asked once, not more";
    EXPECT_EQ(qs(table->valueText(2, 1)), c.edited);
    // This cell was not edited, so it follows the sheet set under either choice: "Site" becomes
    // "Plaza" even with "retain". Only the cancel leaves it at "Site".
    EXPECT_EQ(qs(table->valueText(3, 1)), c.renamed);
    if (c.status == CVyDlgSheetListTable::kNormal)
      EXPECT_FALSE(table->getDataLink(3, 1).isNull());
    else
      EXPECT_EQ(table->getDataLinkRange(2, 0), OdCellRange(1, 0, 3, 1)) << "the link stays when cancelled";
  }
}

TEST_F(SheetListTest, ARefreshFollowsTheSheetSetAndWarnsWhenItIsClosed)
{
  const OdDbObjectId id = insertTable({m_first.get()});
  {
    // The block closes the table before it is opened again for the refresh.
    OdDbTablePtr table = id.safeOpenObject(OdDb::kForWrite);
    table->setTextString(0, 0, L"Index"); // the title edited in the drawing
  }
  CVyDlgSheetListTable refresh;
  OdDbTablePtr table = id.safeOpenObject(OdDb::kForWrite);
  // No answer is queued: row 0 is outside the linked range, so the edited title is no reason to
  // ask. It is kept and taken over into the record.
  EXPECT_EQ(refresh.UpdateSheetListTable(table, 1, 0), CVyDlgSheetListTable::kNormal);
  EXPECT_EQ(qs(table->textString(0, 0)), QStringLiteral("Index"));
  CVySheetListSelection selection;
  CVySheetListTableData::readSelection(table, selection);
  EXPECT_EQ(selection.title, QStringLiteral("Index"));
  EXPECT_TRUE(links(m_db)->has(L"Alpha")) << "the link is reused, not made again";
  EXPECT_EQ(links(m_db)->numEntries(), 1u);

  // From here the finder returns null, as for a set that isn't open. The refresh has to stop
  // before it touches rows or link.
  m_open = false;
  const OdUInt32 rows = table->numRows();
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Ok);
  CVyDlgSheetListTable closed;
  EXPECT_EQ(closed.UpdateSheetListTable(table, 1, 0), CVyDlgSheetListTable::kCancel);
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty()) << "the warning was shown";
  EXPECT_EQ(table->numRows(), rows);
  EXPECT_FALSE(table->getDataLink(1, 0).isNull());
  // A null table gives kError, not the kCancel of a set that can't be found.
  EXPECT_EQ(CVyDlgSheetListTable().UpdateSheetListTable(nullptr, 0, 0), CVyDlgSheetListTable::kError);
}

TEST_F(SheetListTest, TheFillSparesChangedCellsKeepsTheRangeInsideAndReportsUnreadableDrawings)
{
  makeStyle();
  OdDbTablePtr table = OdDbTable::createObject();
  table->setDatabaseDefaults(m_db);
  table->setTableStyle(m_db->getCTABLESTYLE());
  // One row too many and one column too few for the content below, so the fill has to both delete
  // and insert: 6 by 2 becomes 5 by 3.
  table->setSize(6, 2);
  OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(table);
  table->setTextString(1, 0, L"kept");
  // Marks the header cell as changed by hand, so the heading "Plot" must not replace "kept".
  table->setCellState(1, 0, OdDb::kCellStateContentModifiedAfterUpdate);
  // Makes the "Plot" column differ between the sheets: "Y" for the first, "N" for this one.
  m_second->setDoNotPlot(true);
  const QList<CVySheetListColumn> columns{
    {"Plot", kCellSheetPlot, ""}, {"Author", kCellDrawingAuthor, ""}, {"Title", kCellSheetTitle, ""}};
  // The subset in front of its sheets becomes a subheader row, merged across all the columns.
  const std::vector<OdSmComponentPtr> components{
    OdSmComponentPtr(m_subset.get()), OdSmComponentPtr(m_first.get()), OdSmComponentPtr(m_second.get())};
  OdCellRange range(1, 0, 5, 1);
  CVyDlgSheetListTable::updateTable(table, range, columns, components, false, CVyString("List"), m_db);
  // The range is handed back adjusted: from row 1 come the header, the subheader and two sheets,
  // so it ends at row 4, and three settings end at column 2.
  EXPECT_EQ(range, OdCellRange(1, 0, 4, 2));
  EXPECT_EQ(table->numRows(), 5u);
  EXPECT_EQ(table->numColumns(), 3u);
  EXPECT_EQ(qs(table->textString(1, 0)), QStringLiteral("kept"));
  EXPECT_EQ(qs(table->textString(1, 1)), QStringLiteral("Author"));
  EXPECT_EQ(qs(table->textString(2, 0)), QStringLiteral("Floors"));
  EXPECT_TRUE(table->isMergedCell(2, 2));
  EXPECT_EQ(qs(table->textString(3, 0)), QStringLiteral("Y"));
  EXPECT_EQ(qs(table->textString(4, 0)), QStringLiteral("N"));
  // The author has to come from the drawing file itself. It can't be read, so the cell shows the
  // error text while the other cells of the row are filled as usual.
  EXPECT_EQ(qs(table->textString(3, 1)), QStringLiteral("#ERROR"));
  EXPECT_EQ(qs(table->valueText(4, 2)), QStringLiteral("Roof"));
  EXPECT_EQ(table->cellState(3, 0), OdDb::kCellStateContentLocked);
  // 1.0 is the lower of the two minimum widths, so this holds for either measurement.
  for (OdUInt32 c = 0; c < 3; ++c)
    EXPECT_GE(table->columnWidth(c), 1.0);

  // Fewer settings than columns: the range starts where it is; with none the table keeps a column.
  OdCellRange all(1, 0, 4, 2);
  EXPECT_NO_THROW(CVyDlgSheetListTable::updateTable(table, all, {}, {}, true, CVyString("List"), m_db));
  EXPECT_GE(table->numColumns(), 1u);
  EXPECT_GE(all.m_leftColumn, 0);
  // Without sheets the range shrinks to a single row, the header's.
  EXPECT_EQ(all.m_topRow, all.m_bottomRow);
  // A range reaching past the table is taken inside it.
  OdCellRange stale(1, 0, 40, 9);
  EXPECT_NO_THROW(
    CVyDlgSheetListTable::updateTable(table, stale, columns, components, true, CVyString("List"), m_db));
  // Rows 1 to 40 and columns 0 to 9 are cut down to the table before the fill, which then restores
  // the title, the header and three component rows: 5 rows, 3 columns.
  EXPECT_EQ(table->numColumns(), 3u);
  EXPECT_EQ(table->numRows(), 5u);
}

TEST_F(SheetListTest, ColumnsAreNeverNarrowerThanTheDrawingsMinimum)
{
  makeStyle();
  for (const auto& [measurement, minimum] :
       {std::pair<OdDb::MeasurementValue, double>{OdDb::kMetric, 12.5},
        std::pair<OdDb::MeasurementValue, double>{OdDb::kEnglish, 1.0}}) {
    m_db->setMEASUREMENT(measurement);
    OdDbTablePtr table = OdDbTable::createObject();
    table->setDatabaseDefaults(m_db);
    table->setTableStyle(m_db->getCTABLESTYLE());
    table->setSize(3, 1);
    OdCellRange range(1, 0, 2, 0);
    // An empty heading and a column of no type give no text to widen the column, so its width is
    // exactly the minimum for the measurement of the drawing passed in.
    CVyDlgSheetListTable::updateTable(table, range, {{"", kCellNone, ""}}, {OdSmComponentPtr(m_first.get())},
                                      true, CVyString(), m_db);
    EXPECT_DOUBLE_EQ(table->columnWidth(0), minimum);
  }
}

TEST_F(SheetListTest, SubheadersShowTheSubsetPath)
{
  OdSmSubsetPtr inner = m_subset->createSubset(L"East", L"");
  m_subset->insertComponent(inner);
  CVyString text;
  // The path runs from the outermost subset inwards, joined by ": ". The sheet set's own name is
  // not part of it, so the set itself gives an empty text.
  CVyDlgSheetListTable::getMergeCellText(inner, text);
  EXPECT_EQ(text.toQString(), QStringLiteral("Floors: East"));
  CVyString none;
  CVyDlgSheetListTable::getMergeCellText(m_set->getSheetSet(), none);
  EXPECT_TRUE(none.toQString().isEmpty());
}

TEST_F(SheetListTest, ThePreviewIsDrawnInAScratchDrawing)
{
  makeStyle();
  CVyDlgSheetListTable::CheckedMap checked;
  CVyDlgSheetListTable dialog(nullptr, m_set, nullptr, OdDbTablePtr(), checked);
  dialog.subheaderBox()->setChecked(true);
  dialog.columnList()->item(0, 1)->setText(QStringLiteral("A much longer first heading"));
  // Every object added to a database takes a handle from this seed, so an unchanged seed shows
  // that the preview left the drawing alone.
  const OdDbHandle seed = m_db->handseed();
  OdDbTableStylePtr style = dialog.getCurrentTableStylePtr();
  ASSERT_FALSE(style.isNull());
  // Kept to check that the preview doesn't change the text height in the user's own style.
  const double height = style->textHeight(OdDb::kDataRow);
  OdDbDatabasePtr preview = dialog.generateTablePreview(style, 2, 8);
  ASSERT_FALSE(preview.isNull());
  EXPECT_NE(preview.get(), m_db.get());
  EXPECT_EQ(m_db->handseed(), seed) << "nothing was added to the user's drawing";
  EXPECT_DOUBLE_EQ(style->textHeight(OdDb::kDataRow), height);
  OdDbBlockTableRecordPtr model = preview->getModelSpaceId().safeOpenObject();
  OdDbTablePtr table = OdDbTable::cast(model->newIterator()->entity());
  ASSERT_FALSE(table.isNull());
  EXPECT_EQ(table->numRows(), 8u);
  EXPECT_EQ(qs(table->textString(0, 0)), QStringLiteral("Drawing Sheet List Table"));
  EXPECT_EQ(qs(table->textString(1, 0)), QStringLiteral("A much longer first heading"));
  EXPECT_EQ(qs(table->textString(1, 1)), QStringLiteral("Drawing Sheet Title"));
  // The eight rows are the title, the header and two groups of a subheader with two data rows, so
  // the subheaders fall on rows 2 and 5.
  for (OdUInt32 row : {2u, 5u}) {
    EXPECT_TRUE(table->isMergedCell(row, 1));
    EXPECT_EQ(qs(table->textString(row, 0)), QStringLiteral("Subheader"));
  }
  for (OdUInt32 row : {3u, 4u, 6u, 7u})
    EXPECT_EQ(qs(table->textString(row, 1)), QStringLiteral("Data"));
  // The preview's columns are equally wide, although the first heading is much longer than the
  // second.
  EXPECT_DOUBLE_EQ(table->columnWidth(0), table->columnWidth(1));
  EXPECT_FALSE(preview->getLWDISPLAY());
}

TEST_F(SheetListTest, TheOutlineFollowsTheCursorAlongTheWorkingPlane)
{
  CVySheetListTableTracker tracker;
  tracker.setPolyline(OdGePoint3d(0, -4, 0), OdGePoint3d(10, 0, 0));
  ASSERT_FALSE(tracker.outline().isNull());
  ASSERT_EQ(tracker.outline()->numVerts(), 4u);
  OdGePoint3d corner;
  tracker.outline()->getPointAt(2, corner);
  EXPECT_TRUE(corner.isEqualTo(OdGePoint3d(10, 0, 0)));
  // The outline moves by the step from the last cursor position, at first the origin: (0,-4) plus
  // (3,3) gives (3,-1). Repeating the same point is a step of zero; adding the cursor itself each
  // time would end at (6,2).
  tracker.setValue(OdGePoint3d(3, 3, 0));
  tracker.setValue(OdGePoint3d(3, 3, 0));
  tracker.outline()->getPointAt(0, corner);
  EXPECT_TRUE(corner.isEqualTo(OdGePoint3d(3, -1, 0))) << "moved once, by the cursor";

  // A plane turned by 45 degrees: the edges run along its axes, not the world's.
  CVySheetListTableTracker turned;
  // The square root of one half makes both axes of the turned plane unit vectors.
  const double h = std::sqrt(0.5);
  turned.SetWorkingPlane(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d(h, h, 0), OdGeVector3d(-h, h, 0)));
  turned.setPolyline(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0));
  ASSERT_EQ(turned.outline()->numVerts(), 4u);
  OdGePoint3d p1, p3;
  turned.outline()->getPointAt(1, p1);
  turned.outline()->getPointAt(3, p3);
  // The diagonal (2,0) splits along the plane's axes into (1,1) and (1,-1), and these are the two
  // corners between its ends. The tolerance allows for the rounding of the root.
  EXPECT_TRUE(p1.isEqualTo(OdGePoint3d(1, -1, 0), OdGeTol(1e-9))) << p1.x << "," << p1.y;
  EXPECT_TRUE(p3.isEqualTo(OdGePoint3d(1, 1, 0), OdGeTol(1e-9))) << p3.x << "," << p3.y;

  CVySheetListTableTracker flat;
  flat.setPolyline(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  // Corners at the same height span no rectangle: the outline object is there, but it has no
  // vertices.
  EXPECT_EQ(flat.outline()->numVerts(), 0u);
}

// The lines between rows and columns lie at the rows' heights and the columns' widths, the column's
// line broken by the merged title; they move with the outline.
TEST_F(SheetListTest, TheOutlineShowsTheRowsAndColumnsAtTheirSizes)
{
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(4, 2);
  // The heights add up to 5 and the widths below to 8, the size of the outline set further down,
  // so grid and outline fit.
  const double heights[] = {2, 1, 1, 1};
  for (OdUInt32 row = 0; row < 4; ++row)
    table->setRowHeight(row, heights[row]);
  table->setColumnWidth(0, 3);
  table->setColumnWidth(1, 5);
  table->mergeCells(0, 0, 0, 1);
  CVySheetListTableTracker tracker;
  tracker.setPolyline(OdGePoint3d(0, -5, 0), OdGePoint3d(8, 0, 0));
  tracker.setGrid(table.get());
  auto lines = [&tracker]() {
    QStringList each;
    for (const OdDbLinePtr& line : tracker.grid())
      each << QStringLiteral("%1,%2-%3,%4")
                .arg(line->startPoint().x)
                .arg(line->startPoint().y)
                .arg(line->endPoint().x)
                .arg(line->endPoint().y);
    return each;
  };
  // Only inner lines are listed, rows first. The heights 2, 1, 1 put them at -2, -3 and -4; the
  // column line at 3 starts at -2, below the merged title, and ends at the bottom, -5.
  EXPECT_EQ(lines(), (QStringList{QStringLiteral("0,-2-8,-2"), QStringLiteral("0,-3-8,-3"),
                                  QStringLiteral("0,-4-8,-4"), QStringLiteral("3,-2-3,-5")}));
  tracker.setValue(OdGePoint3d(10, 1, 0));
  EXPECT_EQ(lines(), (QStringList{QStringLiteral("10,-1-18,-1"), QStringLiteral("10,-2-18,-2"),
                                  QStringLiteral("10,-3-18,-3"), QStringLiteral("13,-1-13,-4")}));

  // Rows flowing upwards lie above the table's position; without a table there are no lines.
  table->setFlowDirection(OdDb::kBtoT);
  tracker.setGrid(table.get());
  ASSERT_EQ(tracker.grid().size(), 4u);
  // The title row is now at the bottom and 2 high, so the first line is 2 above the table's
  // position. A grid set anew does not carry over the cursor's earlier move.
  EXPECT_DOUBLE_EQ(tracker.grid().front()->startPoint().y, 2.0);
  tracker.setGrid(nullptr);
  EXPECT_TRUE(tracker.grid().empty());
}

TEST_F(SheetListTest, TheColumnListEditsTypesAndHeadingsAndTabWalksTheCells)
{
  CVyDlgSheetListTable::CheckedMap checked;
  CVyDlgSheetListTable dialog(nullptr, m_set, nullptr, OdDbTablePtr(), checked);
  QTableWidget* list = dialog.columnList();
  ASSERT_EQ(list->rowCount(), 2);
  auto* delegate = dynamic_cast<CVyCellEditDelegate*>(list->itemDelegateForColumn(0));
  ASSERT_NE(delegate, nullptr);
  QStyleOptionViewItem option;
  const QModelIndex type = list->model()->index(1, 0);
  // The editor is a child of the viewport but owned here; deleting a child widget takes it off its
  // parent, so it isn't deleted twice.
  std::unique_ptr<QWidget> editor(delegate->createEditor(list->viewport(), option, type));
  auto* combo = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), static_cast<int>(dialog.getColumnDataType().size()));
  delegate->setEditorData(combo, type);
  EXPECT_EQ(combo->currentText(), QStringLiteral("Drawing Sheet Title"));
  // A heading typed by hand, to show that picking another type replaces it with the type's name.
  list->item(1, 1)->setText(QStringLiteral("changed"));
  combo->setCurrentText(QStringLiteral("Drawing Author"));
  delegate->setModelData(combo, list->model(), type);
  EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("Drawing Author"));
  // The type is kept as a number in the item's data beside its text, and the two have to change
  // together.
  EXPECT_EQ(list->item(1, 0)->data(Qt::UserRole + 1).toInt(), static_cast<int>(kCellDrawingAuthor));
  EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("Drawing Author"));
  std::unique_ptr<QWidget> text(delegate->createEditor(list->viewport(), option, list->model()->index(0, 1)));
  EXPECT_NE(qobject_cast<QLineEdit*>(text.get()), nullptr);

  list->setCurrentCell(0, 0);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  // Tab goes along the row and then to the start of the next: (0,0), (0,1), (1,0). True means the
  // key was used up; at the last cell it returns false, so that the focus can move on.
  EXPECT_TRUE(delegate->onKeyPressEvent(&tab));
  EXPECT_EQ(list->currentIndex(), list->model()->index(0, 1));
  EXPECT_TRUE(delegate->onKeyPressEvent(&tab));
  EXPECT_EQ(list->currentIndex(), list->model()->index(1, 0));
  list->setCurrentCell(1, 1);
  EXPECT_FALSE(delegate->onKeyPressEvent(&tab)) << "leaves the list for the Add button";

  // One row left: the list never empties through the buttons.
  list->setCurrentCell(1, 0);
  // Deleting one of two rows leaves a single one, which can be neither deleted nor moved, so all
  // three buttons are off.
  dialog.OnDeleteBtnClick();
  EXPECT_EQ(list->rowCount(), 1);
  EXPECT_FALSE(dialog.deleteButton()->isEnabled());
  EXPECT_FALSE(dialog.moveUpButton()->isEnabled());
  EXPECT_FALSE(dialog.moveDownButton()->isEnabled());
}
} // namespace
