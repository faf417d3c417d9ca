// Creating, rebuilding and refreshing a sheet list table, the overwritten-cells question, the
// open check of its sheet set and its data link.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTableWidget>

#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbExtension.h"
#include "DbXrecord.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Sheetlist/CVyDlgSheetListTable.h"
#include "Sheetgroups/Sheetlist/CVySheetListTableTracker.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"

using namespace dst;

namespace
{
// Builds a sheet list table from the dialog's settings, or refreshes one from the settings stored
// in it, and ties its cells to a data link. Both paths run one sequence: find the linked range,
// ask about overwritten cells, unlink the range, fill it through updateTable, store the settings
// with the table, then tie the range to its link again. Cancelling at the question comes before
// the first change to an existing table. Sheet set, drawing and insertion point come from
// replaceable functions where these are set, otherwise from the palette and the active document.
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgSheetListTable", text); }

const wchar_t* const kLinkDictionary = L"ACAD_DATALINK";
// Key in the link's extension dictionary, under which a record points back to the table.
const wchar_t* const kTocTable = L"ADSK_TOC_TABLE";

// The three function-local statics here are built on first use and shared by all dialogs. An empty
// function means the built-in way is taken, so setting an empty one restores it.
CVyDlgSheetListTable::SheetSetFinder& finder()
{
  static CVyDlgSheetListTable::SheetSetFinder f;
  return f;
}
CVyDlgSheetListTable::DrawingProvider& drawingProvider()
{
  static CVyDlgSheetListTable::DrawingProvider p;
  return p;
}
CVyDlgSheetListTable::PointAsker& pointAsker()
{
  static CVyDlgSheetListTable::PointAsker a;
  return a;
}

QWidget* mainWidget()
{
  CVySystemServices* services = GetVySystemServices();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

// Hands on whatever code AskPoint returns; the caller treats everything but kNormal as a reason to
// drop the new table.
int askPointInDocument(const QString& prompt, CVySheetListTableTracker& tracker, OdGePoint3d& point)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (!io)
    return CVyDlgSheetListTable::kError;
  return io->AskPoint(io->GetPrompt(CVyString(prompt)), nullptr, &tracker, true, point);
}

// The library's own answers, for a program without an installed extension.
struct PlainExtension : CVyDbExtension
{
  // Runs the function at once on the calling thread, so it has finished when this returns.
  void ExecuteInMainThread(std::function<void()> fn) override { fn(); }
};

// The style a table of a drawing without a usable table style gets: its first table style, else
// a "Standard" made on demand (under another name when that name holds something else).
OdDbObjectId standardTableStyle(OdDbDatabase* db, bool& made)
{
  // Set to true only when a style is added below, so that the caller can erase it again if the
  // insertion is abandoned.
  made = false;
  OdDbDictionaryPtr styles =
    OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
  if (styles.isNull())
    return OdDbObjectId();
  for (OdDbDictionaryIteratorPtr it = styles->newIterator(); !it->done(); it->next())
    if (!OdDbTableStyle::cast(it->objectId().openObject()).isNull())
      return it->objectId();
  QString name = QStringLiteral("Standard");
  // Reached only when no entry of the dictionary is a table style, so a name found here belongs to
  // another object and must not be replaced. With "Standard" taken the style becomes "Standard 1",
  // then "Standard 2".
  for (int n = 1; styles->has(od(name)); ++n)
    name = QStringLiteral("Standard %1").arg(n);
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  style->setDatabaseDefaults(db);
  made = true;
  return styles->setAt(od(name), style);
}

// The cells leave their link before they are filled; the link keeps the table among its
// targets, so that the link is found again (and keeps its name) when the cells are tied to it.
void unlinkKeepingTarget(OdDbTable* table, const OdCellRange& range)
{
  // An empty range has no cell to ask for a link, and the casts below would turn -1 into a huge
  // index.
  if (range.m_topRow < 0 || range.m_leftColumn < 0)
    return;
  try {
    const OdUInt32 row = static_cast<OdUInt32>(range.m_topRow),
                   column = static_cast<OdUInt32>(range.m_leftColumn);
    // The id is read before the removal, because afterwards the cell no longer leads to its link.
    const OdDbObjectId linkId = table->getDataLink(row, column);
    table->removeDataLink(row, column);
    // Adding the target back is what lets updateDataLinkDict recognise the link by its targets.
    // Without it a second link under a numbered name would be made on each refresh. A table
    // outside a drawing has a null id and is not added.
    if (OdDbDataLinkPtr link = OdDbDataLink::cast(linkId.openObject(OdDb::kForWrite)))
      if (!table->objectId().isNull())
        link->addTarget(table->objectId());
  } catch (const OdError&) {
  }
}

OdSmComponent* sheetSetNode(OdSmDatabase* db) { return db ? db->getSheetSet().get() : nullptr; }
} // namespace

void CVyDlgSheetListTable::setSheetSetFinder(const SheetSetFinder& f) { finder() = f; }
void CVyDlgSheetListTable::setDrawingProvider(const DrawingProvider& provider)
{
  drawingProvider() = provider;
}
void CVyDlgSheetListTable::setPointAsker(const PointAsker& asker) { pointAsker() = asker; }

OdDbDatabase* CVyDlgSheetListTable::activeDrawing()
{
  if (drawingProvider())
    return drawingProvider()();
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// Compares ids without regard to case and returns null when nothing matches. The item is reset
// first and stays null unless the replacement function or the panel's tree supplies one, so
// callers must be ready for a sheet set without an item.
OdSmDatabasePtr CVyDlgSheetListTable::findOpenSheetSet(const QString& id, CVyUISheetGroupTreeItem*& item)
{
  item = nullptr;
  if (id.isEmpty())
    return OdSmDatabasePtr();
  if (finder())
    return finder()(id, item);
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  // Looked for among the sheet sets open in the palette: one not built yet has none.
  CVyPaletteSheetGroup* palette = controller ? controller->GetBuiltWidget() : nullptr;
  if (!palette)
    return OdSmDatabasePtr();
  if (auto* panel = dynamic_cast<CVySheetGroupPalettePanel*>(palette)) {
    for (const CVySheetGroupPalettePanel::OpenedSheetSet& entry : panel->openedSheetSets()) {
      OdSmComponent* node = sheetSetNode(entry.db.get());
      if (node && qs(node->getObjectId()).compare(id, Qt::CaseInsensitive) == 0) {
        // The first child of the root stands for the sheet set; a tree that is still empty gives
        // the sheet set without an item.
        if (entry.sheetList && entry.sheetList->getRootNode() &&
            entry.sheetList->getRootNode()->childrenCount() > 0)
          item = entry.sheetList->getRootNode()->childAt(0);
        return entry.db;
      }
    }
    return OdSmDatabasePtr();
  }
  // A palette of another kind offers its open databases but no tree, so the item stays null on
  // this path.
  for (const OdSmDatabasePtr& db : palette->getOpenedSheetSetDbs()) {
    OdSmComponent* node = sheetSetNode(db.get());
    if (node && qs(node->getObjectId()).compare(id, Qt::CaseInsensitive) == 0)
      return db;
  }
  return OdSmDatabasePtr();
}

// The order of the rows becomes the order of the table's columns. The type travels as a number in
// the item's user data, apart from the visible text, while the heading is the text of the second
// cell and may be empty.
QList<CVySheetListColumn> CVyDlgSheetListTable::columnSettings() const
{
  QList<CVySheetListColumn> columns;
  if (!m_columns)
    return columns;
  for (int row = 0; row < m_columns->rowCount(); ++row) {
    QTableWidgetItem* type = m_columns->item(row, 0);
    QTableWidgetItem* heading = m_columns->item(row, 1);
    // A row without cells (a saved type the list no longer offers) is left out.
    if (!type)
      continue;
    CVySheetListColumn column;
    column.type = type->data(Qt::UserRole + 1).toInt();
    column.label = type->text();
    column.heading = heading ? heading->text() : QString();
    columns << column;
  }
  return columns;
}

bool CVyDlgSheetListTable::showSubheader() const { return m_subheader && m_subheader->isChecked(); }

// Tells the user when m_db is null and hands the null on, so the caller must set m_db first and
// stop on a null result.
OdSmDatabasePtr CVyDlgSheetListTable::CheckSheetSetIsOpened()
{
  if (m_db.isNull()) {
    CVyMessageBox::warning(
      nullptr, QString(),
      tr("Corresponding drawing sheet set is currently not open. Table cannot be updated."), QMessageBox::Ok,
      QMessageBox::NoButton);
    return OdSmDatabasePtr();
  }
  return m_db;
}

// Returns whether the cells may be overwritten. The action is written only when the question is
// asked, so callers must preset it to kUpdateContent. Cancelling gives false with kCancelled, and
// accepting the second choice gives false with kRetainContent; callers therefore have to look at
// the action to tell these two apart.
bool CVyDlgSheetListTable::ShowCellDataOverWrittenMsg(OdDbTable* table, const OdCellRange& range, int& action)
{
  if (!table || range.m_topRow < 0 || range.m_leftColumn < 0)
    return true;
  bool changed = false;
  // The linked range can reach past a table that has since lost rows or columns. A bottom row of
  // 12 in a table of 10 rows is cut to 9, which keeps cellState on existing cells.
  const OdInt32 lastRow = std::min<OdInt32>(range.m_bottomRow, static_cast<OdInt32>(table->numRows()) - 1);
  const OdInt32 lastColumn =
    std::min<OdInt32>(range.m_rightColumn, static_cast<OdInt32>(table->numColumns()) - 1);
  // One modified cell is enough for the question, so both loops end at the first one found.
  for (OdInt32 r = range.m_topRow; r <= lastRow && !changed; ++r)
    for (OdInt32 c = range.m_leftColumn; c <= lastColumn && !changed; ++c)
      changed = table->cellState(static_cast<OdUInt32>(r), static_cast<OdUInt32>(c)) &
                OdDb::kCellStateContentModifiedAfterUpdate;
  if (!changed)
    return true;
  // Starts at the first choice, so that only an explicit second choice counts as retaining the
  // content.
  CVyDlgDrawingSheetOrFileMissingUI::UserAction answer = CVyDlgDrawingSheetOrFileMissingUI::kFirstChoice;
  CVyDlgDrawingSheetOrFileMissingUI question(
    mainWidget(), tr("Some data-linked cells have been overwritten."), tr("Update the content"),
    tr("Retain the overwritten content"), answer);
  question.setWindowTitle(tr("Table - Overwritten Data-Linked Cells"));
  const int result = question.exec();
  if (result == QDialog::Rejected) {
    action = kCancelled;
    return false;
  }
  action = answer == CVyDlgDrawingSheetOrFileMissingUI::kSecondChoice ? kRetainContent : kUpdateContent;
  return result != QDialog::Accepted || action != kRetainContent;
}

// A null table means a new one, which is filled, shown at the cursor and appended to the drawing.
// Otherwise the given table is refilled, and row and column name a cell inside its linked range.
// When the user abandons a new table, the pointer comes back null.
int CVyDlgSheetListTable::CreateAndInsertTable(OdDbTablePtr& table, int row, int column)
{
  OdDbDatabase* db = activeDrawing();
  if (!db)
    return kError;
  OdDbTableStylePtr style = getCurrentTableStylePtr();
  const QList<CVySheetListColumn> columns = columnSettings();
  std::vector<OdSmComponentPtr> components;
  if (m_tree)
    m_tree->getAllCheckedTreeItemsForSheetTable(components, showSubheader());
  const int K = columns.size();
  const int N = static_cast<int>(components.size());
  // Row 0 is the title and stays outside the link; row 1 holds the headings and the components
  // follow. With 5 components and 3 columns the range is rows 1 to 6 and columns 0 to 2, in a
  // table of 7 rows by 3 columns. No columns at all still gives one.
  OdCellRange range(1, 0, N + 1, std::max(K, 1) - 1);
  bool overwrite = true;
  const bool isNew = table.isNull();
  if (isNew) {
    table = OdDbTable::createObject();
    table->setDatabaseDefaults(db);
    table->setSize(static_cast<OdUInt32>(N + 2), static_cast<OdUInt32>(std::max(K, 1)));
    if (!style.isNull())
      table->setFlowDirection(style->flowDirection());
  } else {
    try {
      range = table->getDataLinkRange(static_cast<OdUInt32>(row), static_cast<OdUInt32>(column));
    } catch (const OdError&) {
      // A cell without a link may be reported by an error or by a negative range; both end in the
      // same fallback below.
      range = OdCellRange();
    }
    if (range.m_topRow < 0) // no link at that cell: all but the title
      range = OdCellRange(1, 0, static_cast<OdInt32>(table->numRows()) - 1,
                          static_cast<OdInt32>(table->numColumns()) - 1);
    int action = kUpdateContent;
    overwrite = ShowCellDataOverWrittenMsg(table, range, action);
    // Must come before the unlinking, so that a cancelled question leaves the table and its link
    // untouched.
    if (action == kCancelled)
      return kCancel;
    unlinkKeepingTarget(table, range);
    // The direction is taken over only when the style changes, so one set on the table itself
    // survives a refill in the same style. The comparison has to precede setTableStyle, after
    // which the two would be equal.
    if (!style.isNull() && table->tableStyle() != style->objectId())
      table->setFlowDirection(style->flowDirection());
  }
  OdDbObjectId styleId = !style.isNull() ? style->objectId() : db->getCTABLESTYLE();
  bool madeStyle = false;
  // Neither the chosen nor the drawing's current id is certain to open as a table style, so a
  // usable one is looked up or made before it is set.
  if (OdDbTableStyle::cast(styleId.openObject()).isNull())
    styleId = standardTableStyle(db, madeStyle);
  table->setTableStyle(styleId);
  updateTable(table, range, columns, components, overwrite, m_title, db);

  if (isNew) {
    // The table is not in the drawing yet; its layout is worked out here so that the extents and
    // grid shown at the cursor match its final size.
    table->generateLayout();
    OdGeExtents3d extents;
    table->getGeomExtents(extents);
    CVyDocument* document = ACTIVE_DOCUMENT();
    CVySheetListTableTracker tracker(document);
    // The plane follows the user coordinate system, so the dragged table lies as the user is
    // working.
    tracker.SetWorkingPlane(OdGePlane(db->getUCSORG(), db->getUCSXDIR(), db->getUCSYDIR()));
    if (extents.isValidExtents()) {
      tracker.setPolyline(extents.minPoint(), extents.maxPoint());
      tracker.setGrid(table.get());
    }
    OdGePoint3d point;
    const QString prompt = tr("Specify insertion point");
    const int result =
      pointAsker() ? pointAsker()(prompt, tracker, point) : askPointInDocument(prompt, tracker, point);
    if (result != kNormal) {
      table.release(); // never part of the drawing
      // A style made just for this table would otherwise stay behind in the drawing after a
      // cancelled insertion.
      if (madeStyle)
        if (OdDbObjectPtr made = styleId.openObject(OdDb::kForWrite))
          made->erase();
      return result;
    }
    table->setPosition(point);
    CVyDatabase* vy = dynamic_cast<CVyDatabase*>(db);
    // The active block is asked for where the database can tell it; a plain database falls back to
    // the block of its active layout.
    const OdDbObjectId space = vy ? vy->GetActiveBlockId() : db->getActiveLayoutBTRId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject(OdDb::kForWrite));
    if (block.isNull()) {
      table.release();
      return kError;
    }
    // Appending gives the table its object id. The link's targets and the record pointing back to
    // the table need that id, so this has to precede updateDataLinkDict.
    block->appendOdDbEntity(table);
  }
  // The flag is passed inverted: true means that subheaders are left out.
  CVySheetListTableData::attachExtensionDictToTable(table, m_title, columns, !showSubheader(),
                                                    [this](OdResBuf* anchor) {
                                                      if (m_tree)
                                                        m_tree->addXRecordData(anchor);
                                                    });
  updateDataLinkDict(table, db, m_db, range);
  // Comes last, so that the table's graphics are rebuilt from the final cells and style.
  table->recomputeTableBlock(true);
  return kNormal;
}

// Works from the sheets, columns and subheader choice saved with the table, not from the dialog's
// controls. The result is kCancel both when the sheet set is not open and when the user cancels
// the question.
int CVyDlgSheetListTable::UpdateSheetListTable(OdDbTable* table, int row, int column)
{
  if (!table)
    return kError;
  CVySheetListSelection selection;
  CVySheetListTableData::readSelection(table, selection);
  CVyUISheetGroupTreeItem* item = nullptr;
  m_db = findOpenSheetSet(selection.sheetSetId, item);
  if (CheckSheetSetIsOpened().isNull())
    return kCancel;
  // Lives until the function returns, so it covers reading the sheets and storing the settings,
  // and the early return on cancel ends it too.
  CVyDWLFileWriteLocker locker(m_db);
  // The saved checks are put into the tree first, because the components and the stored records
  // are both collected from it further down.
  if (m_tree)
    m_tree->showTreeForSheetListTable(sheetSetNode(m_db), selection.checked, false);
  QList<CVySheetListColumn> columns;
  CVySheetListTableData::readColumns(table, columns);

  OdCellRange range;
  try {
    range = table->getDataLinkRange(static_cast<OdUInt32>(row), static_cast<OdUInt32>(column));
  } catch (const OdError&) {
    range = OdCellRange();
  }
  if (range.m_topRow < 0)
    range = OdCellRange(1, 0, static_cast<OdInt32>(table->numRows()) - 1,
                        static_cast<OdInt32>(table->numColumns()) - 1);
  int action = kUpdateContent;
  const bool overwrite = ShowCellDataOverWrittenMsg(table, range, action);
  if (action == kCancelled)
    return kCancel;
  unlinkKeepingTarget(table, range);
  std::vector<OdSmComponentPtr> components;
  if (m_tree)
    m_tree->getAllCheckedTreeItemsForSheetTable(components, selection.showSubheader);
  // A title edited in the drawing survives the refresh.
  const CVyString title(qs(table->textString(0, 0)));
  // The table's own drawing goes first, since it need not be the active one.
  OdDbDatabase* db = table->database() ? table->database() : activeDrawing();
  updateTable(table, range, columns, components, overwrite, title, db);
  CVySheetListTableData::attachExtensionDictToTable(table, title, columns, !selection.showSubheader,
                                                    [this](OdResBuf* anchor) {
                                                      if (m_tree)
                                                        m_tree->addXRecordData(anchor);
                                                    });
  updateDataLinkDict(table, db, m_db, range);
  table->recomputeTableBlock(true);
  return kNormal;
}

// Returns the name itself while it is free, and also when there is no dictionary. With "Plan" and
// "Plan (1)" taken the result is "Plan (2)".
QString CVyDlgSheetListTable::uniqueDataLinkName(OdDbDictionary* links, const QString& name)
{
  if (!links || !links->has(od(name)))
    return name;
  for (int n = 1;; ++n) {
    const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    if (!links->has(od(candidate)))
      return candidate;
  }
}

// Finds the link that already has this table among its targets, or makes one, then rewrites its
// settings and ties the range to it. The table must already be in the drawing, since it is
// recognised by its object id.
void CVyDlgSheetListTable::updateDataLinkDict(OdDbTable* table, OdDbDatabase* db, OdSmDatabase* sheetSet,
                                              const OdCellRange& range)
{
  if (!table || !db)
    return;
  OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  if (nod.isNull())
    return;
  OdDbObjectId dictId = nod->getAt(kLinkDictionary);
  // An entry that is missing or is no dictionary is replaced by a new one. The parent is open for
  // reading and is raised to writing just for that moment.
  if (dictId.isNull() || OdDbDictionary::cast(dictId.openObject()).isNull()) {
    nod->upgradeOpen();
    dictId = nod->setAt(kLinkDictionary, OdDbDictionary::createObject());
    nod->downgradeOpen();
  }
  OdDbDictionaryPtr links = OdDbDictionary::cast(dictId.openObject(OdDb::kForWrite));
  if (links.isNull())
    return;
  const OdDbObjectId tableId = table->objectId();
  OdSmComponent* node = sheetSetNode(sheetSet);
  const QString sheetSetName = node ? qs(node->getName()) : QString();

  OdDbDataLinkPtr link;
  QString name;
  for (OdDbDictionaryIteratorPtr it = links->newIterator(); !it->done(); it->next()) {
    OdDbDataLinkPtr candidate = OdDbDataLink::cast(it->objectId().openObject(OdDb::kForWrite));
    if (candidate.isNull() || tableId.isNull())
      continue;
    OdDbObjectIdArray targets;
    candidate->getTargets(targets);
    // Matching by target instead of by name keeps a link found even after its sheet set has been
    // renamed.
    if (targets.contains(tableId)) {
      link = candidate;
      name = qs(it->name());
      break;
    }
  }
  const bool isNew = link.isNull();
  if (isNew) {
    link = OdDbDataLink::createObject();
    name = uniqueDataLinkName(links, sheetSetName.isEmpty() ? QStringLiteral("Sheet Set") : sheetSetName);
  }
  link->setUpdateOption(OdDbDataLink::kUpdateOptionSkipFormat);
  link->setDataAdapterId(L"AcSmTocDataAdapter2");
  // A new link has to enter the dictionary before its extension dictionary is created and its
  // object id is used below. A link found above keeps its entry and name.
  if (isNew)
    links->setAt(od(name), link);
  OdDbObjectIdArray targets;
  targets.append(tableId);
  targets.append(OdDbObjectId());
  PlainExtension fallback;
  CVyDbExtension* extension = GetVyDbExtension();
  // The fallback is a local of this function, so this pointer must not be kept beyond it.
  CVyDbExtension* ext = extension ? extension : &fallback;
  ext->SetDataLinkTargetIds(link, targets);
  ext->SetDataLinkDirection(link, 1);
  ext->SetDataLinkOption(link, 1);
  ext->SetDataLinkPathOption(link, 3);
  link->setToolTip(od(tr("Sheet List Table\n") + tr("Sheet Set Name: ") + sheetSetName));
  link->setConnectionString(L"SheetSet?Drawing?Layout");

  link->createExtensionDictionary();
  OdDbDictionaryPtr ext2 = OdDbDictionary::cast(link->extensionDictionary().openObject(OdDb::kForWrite));
  if (!ext2.isNull()) {
    OdDbXrecordPtr record = OdDbXrecord::cast(ext2->getAt(kTocTable, OdDb::kForWrite));
    // On a refresh the existing record is refilled in place; only a new one has to be added to the
    // dictionary.
    const bool fresh = record.isNull();
    if (fresh)
      record = OdDbXrecord::createObject();
    // Group code 330 is a soft pointer in DXF, so the record refers to the table without owning
    // it.
    OdResBufPtr pointer = OdResBuf::newRb(330);
    pointer->setObjectId(tableId);
    record->setFromRbChain(pointer);
    if (fresh)
      ext2->setAt(kTocTable, record);
  }
  // Only a range wholly inside the table is linked: a bottom row of 6 needs at least 7 rows. In
  // other cases, and when setDataLink throws, the filled cells stay as they are without a link.
  if (range.m_topRow >= 0 && range.m_leftColumn >= 0 &&
      range.m_bottomRow < static_cast<OdInt32>(table->numRows()) &&
      range.m_rightColumn < static_cast<OdInt32>(table->numColumns())) {
    try {
      table->setDataLink(range, link->objectId(), true);
    } catch (const OdError&) {
    }
  }
}
