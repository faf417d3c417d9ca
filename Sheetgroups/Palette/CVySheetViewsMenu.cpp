// The "Sheet Views" tab's context menu and the operations behind it.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTreeView>

#include "EdEditorImpl.h"
#include "DbExtension.h"
#include "DbLayout.h"
#include "ResBuf.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Dialogs/CVyDlgImportLayout.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"
#include "Sheetgroups/Palette/CVyDlgAddModelViewLocation.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewBlocks.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewNewClassView.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewRenameRenumber.h"
#include "Sheetgroups/Palette/CVyPaletteViewTabs.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyimbraqtgate.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }

// The start and the end event carry this same text, so a listener can match the two.
const wchar_t* const kRenameRenumberSVModelessOperationContext = L"RENAME_RENUMBER_SHEET_VIEW";

QWidget* mainWidget()
{
  CVySystemServices* services = GetVySystemServices();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

// True when the watcher reports the set's file locked and CVyDWLFileWriteLocker does not report
// this database as locked at present. Without the second test a lock taken here would disable the
// palette's own menu. A null database counts as not locked.
bool lockedForWrite(dst::OdSmDatabase* db)
{
  return db && CVySheetGroupFileWatcher::GetWatcher()->isFileLockedForWrite(qs(db->getFileName())) &&
         !CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db);
}

// Tests against a mask of the four view kinds, which works because each kind is a single bit; the
// menu table relies on the same property.
bool isViewKind(int kind)
{
  return kind & (SVClassView | SVClassViewUnavailable | SVSheetView | SVSheetViewUnavailable);
}

// Searches the tree depth first and compares addresses only. The item is never dereferenced, so a
// pointer to a row that has already been deleted may be passed in.
bool liveBelow(const CVyUISheetViewsTabItem* root, const CVyUISheetViewsTabItem* item)
{
  if (!root || !item)
    return false;
  if (root == item)
    return true;
  for (const CVyUISheetViewsTabItem* child : root->getChildren())
    if (liveBelow(child, item))
      return true;
  return false;
}

// Prefers the resolved path and falls back to the stored one, so a message can still name a file
// that was not found. The reference must not be null.
QString referenceFile(const dst::OdSmFileReference* reference)
{
  const OdString resolved = reference->resolveFileName();
  return qs(resolved.isEmpty() ? reference->getFileName() : resolved);
}

// Posts the event through the main thread and does nothing when there is no editor. Each call with
// true needs a later call with false, so early returns belong before the start.
void fireModeless(bool start)
{
  CVyDbExtension::StaticExecuteInMainThread([start] {
    if (OdEditorPtr editor = odedEditor()) {
      if (start)
        editor->fire_modelessOperationWillStart(OdString(kRenameRenumberSVModelessOperationContext));
      else
        editor->fire_modelessOperationEnded(OdString(kRenameRenumberSVModelessOperationContext));
    }
  });
}

// The result is dropped on purpose: a failed save has already been told to the user and its reload
// queued, so the operations have nothing more to undo.
void saveOrSay(CVyDWLFileWriteLocker& locker, const dst::OdSmDatabase* db)
{
  SheetSetChangeGuard::saveOrTakeBack(locker, db, mainWidget());
}

// The sheet that shows a view made the active drawing at its layout (opened where it is not);
// false, said with the sheet's name, when its drawing cannot be opened or lacks the layout.
bool showSheet(const QString& file, const OdString& layoutName, const QString& title)
{
  CVyDocument* document = nullptr;
  // The file is tested first, so a missing drawing takes the same path as one that fails to open:
  // document stays null and the message below is shown.
  if (QFileInfo(file).isFile())
    document = CSheetgroupsHelper::openDrawingFileInMode(CVyString(file), false);
  if (!document) {
    CVyMessageBox::warning(mainWidget(), QString(),
                           QCoreApplication::translate(
                             "CVyPaletteSheetGroup", "The view label block cannot be placed: the drawing of "
                                                     "drawing sheet %1 cannot be opened.\n\nFile name: %2")
                             .arg(title, QDir::toNativeSeparators(file)),
                           QMessageBox::Ok);
    return false;
  }
  CVyDatabase* db = document->GetVyDatabase();
  // With no layout name to go to, having the drawing open is enough and counts as success.
  if (layoutName.isEmpty() || !db)
    return true;
  try {
    OdDbLayoutPtr current = OdDbLayout::cast(db->currentLayoutId().openObject());
    // The layout is switched only when another one is current; the tabs are then refreshed, since
    // the switch is made on the database and not through them.
    if (current.isNull() || current->getLayoutName() != layoutName) {
      db->setCurrentLayout(layoutName);
      if (CVyIMBRAQTGate* gate = GetVyIMBRAQTGate())
        gate->UpdateLayoutTabs(document);
    }
  } catch (const OdError&) {
    // A layout name the drawing does not have arrives here as an OdError. The drawing stays open,
    // but the caller must not go on to place a block on the wrong layout.
    CVyMessageBox::warning(
      mainWidget(), QString(),
      QCoreApplication::translate("CVyPaletteSheetGroup",
                                  "The layout of drawing sheet %1 cannot be found in its drawing.")
        .arg(title),
      QMessageBox::Ok);
    return false;
  }
  return true;
}
} // namespace

// ---- the menu table -------------------------------------------------------------------------------

std::vector<CVyPaletteViewTabs::SVMenuRow> CVyPaletteViewTabs::svMenuRows(int kind, const SVMenuState& state)
{
  // How a row's state follows from SVMenuState. The first rule ignores the state; the others can
  // disable a row, and the two callout rules can also hide it.
  enum Rule
  {
    kAlways,
    kNotLocked,
    kRemoveClassRule,
    kCalloutMenuRule,
    kCalloutActionRule,
    kFileRule,
  };
  // One line of the table: mask holds the item kinds that show the row, and a null label makes it
  // a separator. needsDocument disables an ordinary row while no document is active, on top of
  // what its rule says.
  struct Row
  {
    int mask;
    const char* label;
    bool needsDocument;
    SVOperation operation;
    Rule rule;
  };
  // Table order is menu order. A kind of 0x002, for example, matches the masks 0x002, 0x002, 0x003
  // and 0x013 and so gets Rename, Remove Class, a separator and Properties. Three labels share
  // kSVViewClass, which is why the label text travels on to runSV().
  static const Row table[] = {
    {0x001, "New View Class...", true, kSVViewClass, kNotLocked},
    {0x002, "Rename...", true, kSVViewClass, kNotLocked},
    {0x002, "Remove Class", true, kSVRemoveClass, kRemoveClassRule},
    {0x003, nullptr, false, kSVNone, kAlways},
    {0x013, "Properties...", true, kSVViewClass, kNotLocked},
    {0x18C, "Display", false, kSVDisplay, kNotLocked},
    {0x18C, "Rename && Renumber...", true, kSVRenameRenumber, kNotLocked},
    {0x18C, nullptr, false, kSVNone, kAlways},
    {0x180, "Set Class", true, kSVSetClassMenu, kNotLocked},
    {0x18C, "Place Callout Block", true, kSVCalloutMenu, kCalloutMenuRule},
    {0x18C, "Place Callout Block", true, kSVAddCalloutBlocks, kCalloutActionRule},
    {0x18C, "Place View Label Block", true, kSVPlaceViewLabel, kNotLocked},
    {0x060, "Open", false, kSVDisplay, kFileRule},
    {0x060, "Open Read-Only", false, kSVOpenReadOnly, kFileRule},
  };
  std::vector<SVMenuRow> rows;
  // Accepts exactly one bit below SVUnknown. For 0x004, 0x004 & 0x003 is 0 and passes; for 0x003,
  // 0x003 & 0x002 is 0x002 and gives an empty menu. A combined kind would otherwise collect the
  // rows of several item types.
  if (kind <= 0 || kind >= SVUnknown || (kind & (kind - 1)) != 0)
    return rows;
  for (const Row& row : table) {
    if (!(row.mask & kind))
      continue;
    int itemState = 1; // 0 disabled, 1 enabled, 2 hidden
    switch (row.rule) {
    case kAlways:
      break;
    case kNotLocked:
      itemState = state.locked ? 0 : 1;
      break;
    // A class that still holds views keeps its row, but disabled; only an empty class in an
    // unlocked set can be removed.
    case kRemoveClassRule:
      itemState = !state.locked && state.classEmpty ? 1 : 0;
      break;
    // This rule and the next complement each other, so exactly one "Place Callout Block" row
    // appears. With a document, no lock and callout blocks it is the submenu; with no blocks it is
    // the plain action; with no document or a lock it is the plain action, disabled.
    case kCalloutMenuRule:
      itemState = state.document && !state.locked && state.hasCallouts ? 1 : 2;
      break;
    case kCalloutActionRule:
      itemState = !state.document || state.locked ? 0 : (state.hasCallouts ? 2 : 1);
      break;
    case kFileRule:
      itemState = state.fileExists ? 1 : 0;
      break;
    }
    if (itemState == 2)
      continue;
    // These two operations open a submenu, so neither a lock nor a missing document greys them. A
    // class picked from the submenu while the set is locked is turned down later, in runSV().
    const bool submenu = row.operation == kSVSetClassMenu || row.operation == kSVCalloutMenu;
    bool enabled = itemState == 1;
    if (submenu)
      enabled = true; // a submenu is only shown or hidden
    else if (row.needsDocument && !state.document)
      enabled = false;
    // A separator is passed on as a row with an empty label, which showSVContextMenu() tests for;
    // its enabled flag carries no meaning.
    rows.push_back({row.label ? tr(row.label) : QString(), row.label ? enabled : true, row.operation});
  }
  return rows;
}

// Gathers what the menu rules need in one snapshot. It is true only for the moment the menu is
// built, so runSV() checks the lock again. A null item leaves the item fields at their defaults.
CVyPaletteViewTabs::SVMenuState CVyPaletteViewTabs::svStateOf(const CVyUISheetViewsTabItem* item) const
{
  SVMenuState state;
  state.document = ACTIVE_DOCUMENT() != nullptr;
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  state.locked = lockedForWrite(db.get());
  if (!db.isNull() && !db->getSheetSet().isNull())
    if (dst::OdSmCalloutBlocksPtr blocks = db->getSheetSet()->getCalloutBlocks(); !blocks.isNull())
      state.hasCallouts = !blocks->getEnumerator().next().isNull();
  if (item) {
    state.classEmpty = item->childrenCount() == 0;
    // Only a sheet item sets fileExists, and it means that the layout's file name resolves to
    // something. openSheetViewInMode() makes its own test of the file before opening it.
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(item->node().get()))
      state.fileExists = !sheet->getLayout().isNull() && !sheet->getLayout()->resolveFileName().isEmpty();
  }
  return state;
}

// Looks in both arrangements, the class tree and the sheet tree, because the item may belong to
// either whichever one is shown.
bool CVyPaletteViewTabs::svItemLive(const CVyUISheetViewsTabItem* item) const
{
  CVySheetViewsTabModel* model = currentSheetViews();
  return model && item && (liveBelow(model->classRoot(), item) || liveBelow(model->sheetRoot(), item));
}

// Builds the menu for the row under position and makes that row the current item, which the
// operations then work on. Returns null when there is no usable row. With runMenu false the menu
// is built and returned without being shown.
QMenu* CVyPaletteViewTabs::showSVContextMenu(const QPoint& position, bool runMenu)
{
  CVySheetViewsTabModel* model = currentSheetViews();
  if (!model || !m_sheetViews)
    return nullptr;
  const QModelIndex index = m_sheetViews->indexAt(position);
  if (index.row() < 0 || index.column() < 0 || !index.model())
    return nullptr;
  m_pCurrentSheetViewItem = model->itemOf(index);
  if (!m_pCurrentSheetViewItem || m_pCurrentSheetViewItem->itemType() == SVUnknown)
    return nullptr;
  const std::vector<SVMenuRow> rows =
    svMenuRows(m_pCurrentSheetViewItem->itemType(), svStateOf(m_pCurrentSheetViewItem));
  if (rows.empty())
    return nullptr;
  auto* menu = new QMenu(m_palette->widget());
  menu->setObjectName(QStringLiteral("sheetViewMenu"));
  // The menu deletes itself when it closes, and its actions go with it, so nothing may keep a
  // pointer to them past that point.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // After the menu has closed: an operation may open dialogs and documents.
  auto connectRun = [this](QAction* action, SVOperation operation, const QStringList& data) {
    // The text is copied now because the queued call runs when the action may no longer exist. The
    // tree view is the context object, so a pending call is dropped if the view is destroyed.
    const QString text = action->text();
    QObject::connect(
      action, &QAction::triggered, m_sheetViews,
      [this, operation, text, data] { runSV(operation, text, data); }, Qt::QueuedConnection);
  };
  for (const SVMenuRow& row : rows) {
    if (row.label.isEmpty()) {
      menu->addSeparator();
      continue;
    }
    if (row.operation == kSVSetClassMenu) {
      QMenu* sub = menu->addMenu(row.label);
      sub->setObjectName(QStringLiteral("setClassMenu"));
      auto* view = dynamic_cast<dst::OdSmSheetView*>(m_pCurrentSheetViewItem->node().get());
      QString current =
        view && !view->getCategory().isNull() ? qs(view->getCategory()->getName()) : QString();
      // A view without a category is shown as "None", so the entry of that name gets the check
      // mark if the model lists one.
      if (current.isEmpty())
        current = QCoreApplication::translate("CSheetgroupsHelper", "None");
      for (const QString& name : model->getCaterories()) {
        QAction* action = sub->addAction(name);
        action->setCheckable(true);
        action->setChecked(name == current);
        // The class name needs no data entry: it is the action's text, and runSV() hands that to
        // rmbSVSetClass().
        connectRun(action, kSVSetClassMenu, QStringList());
      }
      continue;
    }
    if (row.operation == kSVCalloutMenu) {
      QMenu* sub = menu->addMenu(row.label);
      sub->setObjectName(QStringLiteral("placeCalloutMenu"));
      const auto blocks = m_pCurrentSheetViewItem->getCalloutBlocks(m_palette->getCurrentSmDb().get());
      // Two empty strings stand for "choose blocks first". A real entry carries the block's name
      // and its drawing, and rmbSVPlaceCallout() tells the two apart by the empty drawing.
      if (blocks.empty())
        connectRun(sub->addAction(tr("Select Blocks...")), kSVCalloutMenu, QStringList{QString(), QString()});
      for (const auto& block : blocks)
        connectRun(sub->addAction(block.first), kSVCalloutMenu, QStringList{block.first, block.second});
      continue;
    }
    QAction* action = menu->addAction(row.label);
    action->setEnabled(row.enabled);
    connectRun(action, row.operation, QStringList());
  }
  // popup() returns at once, unlike exec(), so the caller gets the menu back while it is still
  // open.
  if (runMenu)
    menu->popup(m_sheetViews->viewport()->mapToGlobal(position));
  return menu;
}

// Runs one chosen menu entry after the menu has closed. The item and the lock are checked again
// here because both may have changed since the menu was built; either failure clears the current
// item and ends the operation.
void CVyPaletteViewTabs::runSV(SVOperation operation, const QString& text, const QStringList& data)
{
  // The item may have gone with a rebuild while the menu was open.
  if (!svItemLive(m_pCurrentSheetViewItem)) {
    m_pCurrentSheetViewItem = nullptr;
    return;
  }
  // The lock may have been taken by another instance since the menu was shown.
  const bool changes = operation == kSVViewClass || operation == kSVRemoveClass || operation == kSVRenameRenumber ||
                       operation == kSVSetClassMenu || operation == kSVAddCalloutBlocks;
  if (changes && SheetSetChangeGuard::refused(m_palette->getCurrentSmDb().get(), mainWidget())) {
    m_pCurrentSheetViewItem = nullptr;
    return;
  }
  switch (operation) {
  case kSVViewClass:
    rmbSVNewViewClass(text);
    break;
  case kSVRemoveClass:
    rmbSVRemoveClass();
    break;
  case kSVDisplay:
    openSheetViewInMode(false);
    break;
  case kSVOpenReadOnly:
    openSheetViewInMode(true);
    break;
  case kSVRenameRenumber:
    rmbSVRenameRenumber();
    break;
  case kSVSetClassMenu:
    rmbSVSetClass(text);
    break;
  case kSVCalloutMenu:
    rmbSVPlaceCallout(data);
    break;
  case kSVAddCalloutBlocks:
    rmbSVAddCalloutBlocks();
    break;
  case kSVPlaceViewLabel:
    rmbSVPlaceViewLable();
    break;
  case kSVNone:
    break;
  }
}

// ---- the operations -------------------------------------------------------------------------------

void CVyPaletteViewTabs::rmbSVNewViewClass(const QString& actionText)
{
  CVyUISheetViewsTabItem* item = m_pCurrentSheetViewItem;
  if (!item) {
    m_pCurrentSheetViewItem = nullptr;
    return;
  }
  // The operation is the same for three labels, so the translated text decides. "Properties..." on
  // a sheet set item opens the set's own properties; on a class, or with the other two labels, the
  // class dialog opens.
  if (actionText == tr("Properties...") &&
      (item->itemType() == SVClassSheetSet || item->itemType() == SVSheetSet))
    m_palette->rmbSheetSetProperty();
  else
    execNewViewClassDlg();
  m_pCurrentSheetViewItem = nullptr;
}

// Shared by the menu, the tool button and the "Select Blocks..." entry. The current item tells the
// dialog what to work on, so a caller must set it, or leave it null for the sheet set itself.
void CVyPaletteViewTabs::execNewViewClassDlg()
{
  CVySheetViewsTabModel* model = currentSheetViews();
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  if (!model || db.isNull()) {
    m_pCurrentSheetViewItem = nullptr;
    return;
  }
  // The tool button: the sheet set item of the shown arrangement.
  if (!m_pCurrentSheetViewItem && model->getRootNode() && model->getRootNode()->childrenCount() > 0)
    m_pCurrentSheetViewItem = model->getRootNode()->childAt(0);
  {
    // The locker is created before the dialog and held while it is open, and it goes at the end of
    // this block, before the model's signal. The save happens only when the dialog returns 1, the
    // accepted result.
    CVyDWLFileWriteLocker locker(db.get());
    CVyDlgSheetViewNewClassView dialog(mainWidget(), m_pCurrentSheetViewItem, model);
    if (dialog.exec() == 1)
      saveOrSay(locker, db.get());
  }
  // Sent after a cancel too. After a failed save the rows are still the old ones here, because the
  // reload waits for the event loop.
  emit model->layoutChanged();
  m_pCurrentSheetViewItem = nullptr;
}

void CVyPaletteViewTabs::rmbSVRemoveClass()
{
  CVySheetViewsTabModel* model = currentSheetViews();
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  if (m_pCurrentSheetViewItem && model && !db.isNull()) {
    // The locker must exist before the model changes anything, since the save that follows is made
    // through it.
    CVyDWLFileWriteLocker locker(db.get());
    model->removeClassItem(m_pCurrentSheetViewItem);
    saveOrSay(locker, db.get());
  }
  m_pCurrentSheetViewItem = nullptr;
}

// Lets the user rename and renumber views, starting from the current one, between a modeless start
// and end event. Items that are not views are turned away before the start event, so the pair
// stays complete.
void CVyPaletteViewTabs::rmbSVRenameRenumber()
{
  CVyUISheetViewsTabItem* item = m_pCurrentSheetViewItem;
  CVySheetViewsTabModel* model = currentSheetViews();
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  if (!item || !model || db.isNull() || !isViewKind(item->itemType())) {
    m_pCurrentSheetViewItem = nullptr;
    return;
  }
  fireModeless(true);
  {
    CVyDWLFileWriteLocker locker(db.get());
    CVyDlgSheetViewRenameRenumber dialog(mainWidget(), item, m_sheetViews, model);
    dialog.exec();
    if (dialog.IsSheetSetSaveRequired()) {
      // Sorting changes the order of rows already on display, so it is wrapped in the two layout
      // signals; attached views use them to refresh and to keep their indexes right.
      emit model->layoutAboutToBeChanged();
      if (item->parent())
        item->parent()->sortChildren();
      emit model->layoutChanged();
      saveOrSay(locker, db.get());
      // Listeners are told which views changed only when the interface is this implementation;
      // with another one the step is skipped.
      if (auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface()))
        service->Fire_OnViewNameChanged(dialog.changedViews());
    }
  }
  fireModeless(false);
  m_pCurrentSheetViewItem = nullptr;
}

// Entry point for a caller that knows only the view's handle. It finds the row, makes it current
// and goes on as if the menu had been used; an empty or unknown handle does nothing.
void CVyPaletteViewTabs::renameRenumberSV(const OdString& viewHandle)
{
  CVySheetViewsTabModel* model = currentSheetViews();
  if (!model || viewHandle.isEmpty())
    return;
  CVyUISheetViewsTabItem* item = GetCurrentItem(model->getRootNode(), viewHandle);
  if (!item)
    return;
  m_pCurrentSheetViewItem = item;
  rmbSVRenameRenumber();
}

void CVyPaletteViewTabs::rmbSVSetClass(const QString& className)
{
  CVySheetViewsTabModel* model = currentSheetViews();
  if (model && m_pCurrentSheetViewItem && !className.isEmpty())
    model->setCaterories(m_pCurrentSheetViewItem, className);
  m_pCurrentSheetViewItem = nullptr;
}

void CVyPaletteViewTabs::rmbSVPlaceCallout(const QStringList& block)
{
  if (!m_pCurrentSheetViewItem || block.isEmpty()) {
    m_pCurrentSheetViewItem = nullptr;
    return;
  }
  // value() gives an empty string for a missing entry, so a list with one element is handled like
  // one with an empty drawing.
  const QString name = block.value(0), drawing = block.value(1);
  if (drawing.isEmpty()) {
    // "Select Blocks...": the class's callout blocks are chosen in its dialog.
    if (m_filter == 0 && m_pCurrentSheetViewItem->parent())
      m_pCurrentSheetViewItem = m_pCurrentSheetViewItem->parent();
    execNewViewClassDlg();
  } else {
    // The block is already chosen, so only the command has to be sent. The locker covers the
    // sending and is gone when this branch ends.
    CVyDWLFileWriteLocker locker(m_palette->getCurrentSmDb().get());
    sendPlacing(QStringLiteral("_SSMCALLOUT"), name, drawing);
  }
  m_pCurrentSheetViewItem = nullptr;
}

void CVyPaletteViewTabs::rmbSVAddCalloutBlocks()
{
  // The blocks go to all categories, so the row the menu was opened on plays no part and is
  // cleared first.
  m_pCurrentSheetViewItem = nullptr;
  CVySheetViewsTabModel* model = currentSheetViews();
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  if (!model || db.isNull())
    return;
  CVyDlgSheetViewListOfBlocks dialog(nullptr, {});
  CVyDWLFileWriteLocker locker(db.get());
  if (dialog.exec() == QDialog::Accepted) {
    model->setCalloutBlocksToAllCategories(dialog.getAddedBlocks());
    saveOrSay(locker, db.get());
  }
}

// Places the set's default label block for the current view. If the set has none, or its reference
// gives no file, the user picks one, and that choice is stored as the new default before placing.
void CVyPaletteViewTabs::rmbSVPlaceViewLable()
{
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  if (!m_pCurrentSheetViewItem || db.isNull() || db->getSheetSet().isNull()) {
    m_pCurrentSheetViewItem = nullptr;
    return;
  }
  CVyDWLFileWriteLocker locker(db.get());
  dst::OdSmSheetSetPtr set = db->getSheetSet();
  QString drawing, name;
  if (dst::OdSmDbBlockRecordReferencePtr label = set->getDefLabelBlk(); !label.isNull()) {
    drawing = referenceFile(label.get());
    name = qs(label->getName());
  }
  if (drawing.isEmpty()) {
    CVyDlgSheetViewSelectBlock dialog(nullptr, QString(), false);
    if (dialog.exec() != QDialog::Accepted)
      return; // the item stays current; nothing stored or placed
    // The new reference is initialised with the sheet set and made the default before its file,
    // name and handle are filled in; the save comes last, so all three are part of it.
    dst::OdSmDbBlockRecordReferencePtr label = dst::OdSmDbBlockRecordReference::createObject();
    label->initNew(set.get());
    set->setDefLabelBlk(label.get());
    drawing = dialog.getDrawingFileName();
    QString handle;
    name.clear();
    // A name and a handle are taken only when exactly one block was selected. With none or several
    // both stay empty and only the drawing is stored.
    if (dialog.getSelectedBlockName().size() == 1) {
      name = dialog.getSelectedBlockName().front().first;
      handle = dialog.getSelectedBlockName().front().second;
    }
    label->setFileName(od(drawing));
    label->setName(od(name));
    label->setAcDbHandle(od(handle));
    saveOrSay(locker, db.get());
  }
  // A label names its view: it goes on the sheet that shows the view, not on whatever is current.
  sendPlacing(QStringLiteral("_VIEWLABLE"), name, drawing, true);
  m_pCurrentSheetViewItem = nullptr;
}

// Queues a placing command for the current view. With onViewSheet the sheet that shows the view is
// brought up first, and nothing is sent if that fails. An item that is not a view, or a view
// without a named view, ends it silently.
void CVyPaletteViewTabs::sendPlacing(const QString& command, const QString& block, const QString& drawing,
                                     bool onViewSheet)
{
  auto* view = m_pCurrentSheetViewItem
                 ? dynamic_cast<dst::OdSmSheetView*>(m_pCurrentSheetViewItem->node().get())
                 : nullptr;
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  CVySystemServices* services = GetVySystemServices();
  if (!view || view->getNamedView().isNull() || db.isNull() || !services)
    return;
  CVyDWLFileWriteLocker locker(db.get());
  // Identifiers, not the row: the command finds the sheet set and the view again when it runs,
  // and opening a drawing rebuilds the palette's rows.
  const CSheetgroupsPlacement::PendingSheetView pending{qs(db->getFileName()),
                                                        qs(view->getNamedView()->getAcDbHandle())};
  if (onViewSheet) {
    // Title, layout name and file are all read before showSheet(), since opening a drawing can
    // replace the rows. A view that is on no sheet uses its own name as title and the drawing of
    // its named view as file.
    dst::OdSmSheetPtr sheet = CSheetgroupsPlacement::sheetOfView(view);
    const QString title =
      sheet.isNull() ? qs(view->getName()) : CSheetgroupsHelper::getSheetTitle(sheet.get()).toQString();
    dst::OdSmDbLayoutReferencePtr layout =
      sheet.isNull() ? dst::OdSmDbLayoutReferencePtr() : sheet->getLayout();
    const OdString layoutName = layout.isNull() ? OdString() : layout->getName();
    QString file = layout.isNull() ? QString() : referenceFile(layout.get());
    if (file.isEmpty())
      file = referenceFile(view->getNamedView().get());
    m_pCurrentSheetViewItem = nullptr;
    if (!showSheet(file, layoutName, title))
      return;
  }
  // The panel is disabled while the command is handed over and enabled again at the end. There is
  // no return between the two calls, and a new one would leave the panel disabled.
  m_palette->setPanelEnabled(false);
  // Set only now, after the sheet has been shown, so a failed opening leaves no view waiting for a
  // later command. It must be in place before the command is sent, because the command reads it.
  CSheetgroupsPlacement::pendingSheetView = pending;
  CSheetgroupsHelper::isCommandMode = true;
  // The chain is command, block name, drawing file and a closing element of type 5000. An empty
  // block name still takes its place, so the drawing stays the third element.
  OdResBufPtr head = OdResBuf::newRb(5005);
  head->setString(od(command));
  OdResBufPtr name = OdResBuf::newRb(5005);
  name->setString(od(block));
  OdResBufPtr file = OdResBuf::newRb(5005);
  file->setString(od(drawing));
  head->setNext(name);
  name->setNext(file);
  file->setNext(OdResBuf::newRb(5000));
  CVySystemServices::CVyExpressionParserData parse;
  parse.hiddenCommandAllowed = true;
  services->SendStringToExecute(&parse, head);
  m_palette->setPanelEnabled(true);
}

// Opens the drawing behind a view or a sheet and goes to it: a view is zoomed to, a sheet has its
// layout made current. The reference found first, a named view or a layout, supplies the file for
// both.
void CVyPaletteViewTabs::openSheetViewInMode(bool readOnly)
{
  CVyUISheetViewsTabItem* item = m_pCurrentSheetViewItem;
  if (!item)
    return;
  const int kind = item->itemType();
  OdSmartPtr<dst::OdSmDbObjectReference> reference;
  dst::OdSmSheetPtr sheet;
  const bool isView = isViewKind(kind);
  if (isView) {
    auto* view = dynamic_cast<dst::OdSmSheetView*>(item->node().get());
    if (!view)
      return;
    reference = OdSmartPtr<dst::OdSmDbObjectReference>(view->getNamedView().get());
    sheet = CSheetgroupsPlacement::sheetOfView(view);
  } else if (kind == SVSheet || kind == SVSheetUnavailable) {
    sheet = dst::OdSmSheetPtr(dynamic_cast<dst::OdSmSheet*>(item->node().get()));
    if (sheet.isNull())
      return;
    reference = OdSmartPtr<dst::OdSmDbObjectReference>(sheet->getLayout().get());
  } else {
    return;
  }
  if (reference.isNull())
    return;
  // From here on only copies and smart pointers are used, because opening the drawing can rebuild
  // the rows and delete the item.
  m_pCurrentSheetViewItem = nullptr;
  const QString file = referenceFile(reference.get());
  const OdString handle = reference->getAcDbHandle();
  if (!QFileInfo(file).isFile()) {
    // The sheet is looked up for this message only, so a view that is on no sheet is still opened
    // and merely shows an empty title here.
    const QString title =
      sheet.isNull() ? QString() : CSheetgroupsHelper::getSheetTitle(sheet.get()).toQString();
    const QString text =
      isView
        ? tr(
            "The drawing file that contains this view on drawing sheet %1 can not be found.\n\nFile name: %2")
            .arg(title, QDir::toNativeSeparators(file))
        : tr("The drawing file associated with the drawing sheet '%1' is missing.").arg(title);
    CVyMessageBox::warning(mainWidget(), QString(), text, QMessageBox::Ok);
    return;
  }
  CVyDocument* document = CSheetgroupsHelper::openDrawingFileInMode(CVyString(file), readOnly);
  if (!document)
    return;
  // Created after the opening and before the zoom or layout switch, and it lives until the
  // function returns, so both of them fall within its scope.
  const CSheetgroupsHelper::KeepModifiedState unchanged(document);
  if (isView) {
    CSheetgroupsHelper::zoomViewInDocument(document, getViewObjectId(document, handle), true);
  } else if (CVyDatabase* db = document->GetVyDatabase()) {
    try {
      db->setCurrentLayout(reference->getName());
    } catch (const OdError&) {
      return; // the layout has gone from the drawing; it stays open as it is
    }
    if (CVyIMBRAQTGate* gate = GetVyIMBRAQTGate())
      gate->UpdateLayoutTabs(document);
  }
}

// ---- the sheet set properties dialog's choosers ----------------------------------------------------

void CVyPaletteViewTabs::installSheetSetDialogs()
{
  CVyDlgSheetGroupProperty::SheetViewDialogs dialogs;
  dialogs.modelViewLocations = [](QWidget* parent, QStringList& locations) {
    CVyDlgAddModelViewLocation dialog(parent, locations);
    if (dialog.exec() != QDialog::Accepted)
      return false;
    locations = dialog.getModelViewAddedLocations();
    return true;
  };
  dialogs.labelBlock = [](QWidget* parent, QString& file, QList<QPair<QString, QString>>& blocks) {
    CVyDlgSheetViewSelectBlock dialog(parent, file, false);
    if (dialog.exec() != QDialog::Accepted)
      return false;
    file = dialog.getDrawingFileName();
    // The earlier blocks are replaced, not added to, and only after the dialog has been accepted.
    blocks.clear();
    for (const auto& block : dialog.getSelectedBlockName())
      blocks << block;
    return true;
  };
  dialogs.calloutBlocks = [](QWidget* parent, std::vector<CVyDlgSheetGroupProperty::CalloutEntry>& blocks) {
    CVyDlgSheetViewListOfBlocks dialog(parent, blocks);
    if (dialog.exec() != QDialog::Accepted)
      return false;
    blocks = dialog.getAddedBlocks();
    return true;
  };
  CVyDlgSheetGroupProperty::SetSheetViewDialogs(dialogs);
  CVySheetGroupInterfaceImpl::SetImportLayoutRunner(
    [](bool import, const QStringList& paths, const QStringList& names,
       const std::vector<dst::OdSmDatabasePtr>& sheetSets, QList<QStringList>& layouts, bool& prefix) {
      // The main widget is looked up each time the runner is called, so registering it does not
      // depend on the main frame existing yet.
      CVyDlgImportLayout dialog(mainWidget(), sheetSets, import);
      dialog.setDrawingFileListToTable(paths, names);
      if (dialog.exec() != QDialog::Accepted)
        return false;
      layouts = dialog.getImportableLayouts();
      prefix = dialog.isCheckBoxChecked();
      return true;
    });
}
