// The "Drawing Sheet List" tab's operations: its context menu, opening sheets, the details and
// preview of the selected sheet, new sheets and subsets, properties, import, removal, the
// commands handed on, and following a drawing's layouts.
#include <functional>
#include <map>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QDateTime>
#include <QTreeView>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbHostAppServices.h"
#include "ResBuf.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSelectSheetCreationTemplate.h"
#include "Sheetgroups/Dialogs/CVyDlgSubGroupProperty.h"
#include "Sheetgroups/Palette/CSheetgroupsWidgetHelper.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"
#include "Sheetgroups/Palette/CVyDlgNewSheet.h"
#include "Sheetgroups/Palette/CVyPaletteViewTabs.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanelUi.h"
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/Widgets/CVySheetPreview.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvydwlfilemanager.h"
#include "cvyfilelockmanager.h"
#include "cvyimbraqtgate.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"

namespace
{
// The conversions between the database's strings and Qt's go through wide strings. Both qs and od
// stop at the first null character because they hand over c_str().
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
// The context must be the one the QT_TRANSLATE_NOOP labels in rmbOptions are marked with. A text
// marked under another context would not be found here and would show untranslated.
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }
QString trService(const char* text)
{
  // A second context, used by openSheet for the texts about missing drawings and sheets. Moving a
  // text between tr and trService loses its translation, since the lookup is by context and text
  // together.
  return QCoreApplication::translate("CVySheetGroupInterfaceImpl", text);
}

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

QString nameOf(const dst::OdSmDatabase* db)
{
  // A null database, or one without a sheet set, gives an empty name, so callers can put the
  // result straight into a message.
  dst::OdSmSheetSetPtr sheetSet = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  return sheetSet.isNull() ? QString() : qs(sheetSet->getName());
}

void sayNotSaved(const dst::OdSmDatabase* db)
{
  CVyMessageBox::warning(
    mainWindow(), QString(),
    tr("The drawing sheet set \"%1\" could not be saved.").arg(QFileInfo(qs(db->getFileName())).fileName()));
}

void saveOrSay(CVyDWLFileWriteLocker& locker, const dst::OdSmDatabase* db)
{
  // When the lock does not accept the changes, the user is told first and then the guard takes
  // back what was changed in memory, so the palette does not go on showing edits the file never
  // received. Callers make all their edits before calling this.
  if (!locker.acceptChanges()) {
    sayNotSaved(db);
    SheetSetChangeGuard::takeBack(db);
  }
}

// The drawing a layout reference stands for: its resolved file, its stored name when nothing
// resolves, in native separators.
QString drawingOf(const dst::OdSmFileReference* reference)
{
  // The result serves as a comparison key as well as a path: refersTo and processDrawingDbUpdated
  // compare it with == against a name also brought to native separators. Dropping the conversion
  // on one side would make equal files look different.
  if (!reference)
    return QString();
  QString file = qs(reference->resolveFileName());
  if (file.isEmpty())
    file = qs(reference->getFileName());
  return QDir::toNativeSeparators(file);
}

dst::OdSmSheet* sheetOf(const CVyUISheetGroupTreeItem* item)
{
  // The item type is tested before the cast, and a null item is accepted. Callers take a null
  // result to mean "not a sheet" and need no test of their own.
  return item && item->getItemType() == kItemSheet ? dynamic_cast<dst::OdSmSheet*>(item->node()) : nullptr;
}

bool hasSheetAsDecendent(const std::vector<CVyUISheetGroupTreeItem*>& items)
{
  // Depth-first search that counts the given items themselves, not just what lies below them. A
  // selected sheet answers true at once, a subset holding an empty subset and a sheet answers true
  // through the recursion, and a subset with no sheet at any depth answers false. Null entries are
  // skipped.
  for (CVyUISheetGroupTreeItem* item : items) {
    if (!item)
      continue;
    if (item->getItemType() == kItemSheet)
      return true;
    std::vector<CVyUISheetGroupTreeItem*> children;
    for (int i = 0; i < item->childrenCount(); ++i)
      children.push_back(item->childAt(i));
    if (hasSheetAsDecendent(children))
      return true;
  }
  return false;
}

void expandCollapseAll(QTreeView* view, CVyUISheetGroupTreeModel* model, CVyUISheetGroupTreeItem* item,
                       bool expand)
{
  // Works on the children of the item and leaves the item itself alone, so the caller decides
  // about the top row. The walk follows the model's items, not the visible rows, so nested subsets
  // are reached even after their parent has been collapsed.
  for (int i = 0; i < item->childrenCount(); ++i) {
    CVyUISheetGroupTreeItem* child = item->childAt(i);
    if (child->getItemType() != kItemSubset)
      continue;
    // The open state is held twice, in the view and in the item, and both are set together here
    // and in the rmbExpand and rmbCollapse handlers. Setting one alone would let them disagree.
    view->setExpanded(model->indexOf(child), expand);
    child->setExpanded(expand);
    expandCollapseAll(view, model, child, expand);
  }
}

// The state of an Expand (expand set) or Collapse row for the item.
ItemState expandCollapseState(const CVyUISheetGroupTreeItem* item, CVyUISheetGroupTreeModel* model,
                              QTreeView* view, bool expand)
{
  if (!item || !model || !view)
    return kItemHidden;
  const bool expanded = view->isExpanded(model->indexOf(const_cast<CVyUISheetGroupTreeItem*>(item)));
  // A row asking for the state the item already has is hidden, so of Expand and Collapse one shows
  // at a time. For a collapsed subset with three sheets, expanded is false: the Collapse row
  // matches and is hidden, the Expand row goes on to the child count, finds 3 and is enabled. With
  // no children it would show greyed.
  if (expanded == expand)
    return kItemHidden;
  return item->childrenCount() > 0 ? kItemEnabled : kItemDisabled;
}

// The rules deciding a row's state.
enum Rule
{
  kAlways,
  kSheetOperations,
  kExpandRule,
  kCollapseRule,
  kHasSheet,
  // The order of these values matters. showSLContextMenu treats the range from kNotLocked to
  // kNotLockedSelectedSheet as the rules of entries that change the sheet set, and asks the change
  // guard again when such an entry is clicked. A new rule for a changing entry has to go inside
  // that range, any other outside it.
  kNotLocked,
  kNotLockedSetOrSubset,
  kNotLockedHasDescendentSheet,
  kNotLockedNoChildren,
  kNotLockedSelectedSheet,
  kPackAndGoRule,
  kSheetListTableRule,
};

using Handler = void (CVySheetGroupPalettePanel::*)();

// One row of the context menu. Rows are data, so an entry is added by adding a row, with a new
// rule if none of the existing ones fits.
struct MenuOption
{
  // Bits of the selection kinds the row appears for, tested with & against the kind worked out in
  // showSLContextMenu. A mask of 12 is 8 + 4, so it matches kinds 4 and 8 and is skipped for 1 and
  // 2. The value 16 is treated apart, as the place of the publish submenu.
  short mask;
  const char* label; // null: a separator
  bool needsDocument;
  Handler handler; // null with a label: an entry whose operation is not here
  Rule rule;
};

// The rows stand in the order they appear in the menu, separators included. Labels are stored
// untranslated and translated when a menu is built. The doubled ampersand in the rename entry is
// Qt's way of writing a literal one, as a single one would mark a shortcut key.
const std::vector<MenuOption>& rmbOptions()
{
  using P = CVySheetGroupPalettePanel;
  static const std::vector<MenuOption> rows = {
    {1, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Expand All"), false, &P::rmbExpandAll, kAlways},
    {1, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Collapse All"), false, &P::rmbCollapseAll, kAlways},
    {1, nullptr, false, nullptr, kAlways},
    {1, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Close Drawing Sheet Set"), false, &P::rmbCloseSheetGroup,
     kSheetOperations},
    {2, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Expand"), false, &P::rmbExpand, kExpandRule},
    {2, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Collapse"), false, &P::rmbCollapse, kCollapseRule},
    {12, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Open"), false, nullptr, kHasSheet},
    {12, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Open Read-Only"), false, nullptr, kHasSheet},
    {8, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Save Drawing Sheet Selection..."), true, &P::actSaveDSSelection,
     kNotLocked},
    {7, nullptr, false, nullptr, kAlways},
    {7, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "New Drawing Sheet..."), true, &P::rmbNewSheet, kNotLocked},
    {3, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "New Subset..."), true, &P::rmbNewSubgroup,
     kNotLockedSetOrSubset},
    {7, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Import Sheet..."), true, &P::rmbImportSheet, kNotLocked},
    {7, nullptr, false, nullptr, kAlways},
    {1, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Resave All Drawing Sheets"), true, &P::rmbResaveAllSheets,
     kNotLockedHasDescendentSheet},
    {2, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Rename Subset..."), true, &P::rmbProperties, kNotLocked},
    {2, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Remove Subset"), true, &P::rmbRemoveSheetSetItem,
     kNotLockedNoChildren},
    {4, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Rename && Renumber..."), true, &P::rmbRenameAndRenumber, kNotLocked},
    {4, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Remove Drawing Sheet"), true, &P::rmbRemoveSheetSetItem,
     kNotLocked},
    {8, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Remove Drawing Sheets"), true, &P::rmbRemoveSheets,
     kNotLockedSelectedSheet},
    {16, nullptr, false, nullptr, kAlways},
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Pack and Go..."), true, &P::rmbPackAndGo, kPackAndGoRule},
    {15, nullptr, false, nullptr, kAlways},
    {15, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Insert Drawing Sheet List Table..."), true,
     &P::rmbInsertSheetListTable, kSheetListTableRule},
    {7, nullptr, false, nullptr, kAlways},
    {7, QT_TRANSLATE_NOOP("CVyPaletteSheetGroup", "Properties..."), true, &P::rmbProperties, kNotLocked},
  };
  return rows;
}

// Looks at the given items alone, unlike hasSheetAsDecendent. A selected subset full of sheets
// answers false, which is why the Open rows need a sheet to be selected itself.
bool anySheet(const std::vector<CVyUISheetGroupTreeItem*>& items)
{
  for (CVyUISheetGroupTreeItem* item : items)
    if (sheetOf(item))
      return true;
  return false;
}

// Who holds a drawing for writing: not writable for this user, or its edit lock held by another
// process.
bool drawingHeldElsewhere(const QString& path)
{
  // isWritable is also false for a file that does not exist, so a missing drawing counts as held.
  // Without a lock manager the write permission alone decides.
  if (!QFileInfo(path).isWritable())
    return true;
  CVyFileLockManager* locks = CVyFileLockManager::Get();
  return locks && locks->IsLockedElsewhere(path);
}

CVyDocument* openDocument(const QString& path, bool readOnly)
{
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  if (!documents)
    return nullptr;
  VyOpenDocumentArgs args;
  args.mode = readOnly ? 0 : 32;
  args.flags = readOnly ? 2 : 0;
  args.documentNumber = -1;
  args.passThrough = readOnly ? 2 : 0;
  // Raised just around the call, so that code running while the document opens can tell that the
  // open comes from a sheet set. It has to be lowered before returning, or later ordinary opens
  // would be taken for this one.
  CSheetgroupsHelper::isSSMOpenDwgSheet = true;
  CVyDocument* document = documents->OpenDocument(
    CVyString(path), nullptr, static_cast<unsigned long>(reinterpret_cast<quintptr>(&args)), OdString());
  CSheetgroupsHelper::isSSMOpenDwgSheet = false;
  return document;
}

// The document to show the sheet in; null when the user declined or the open failed.
CVyDocument* documentForSheet(CVyDocument* found, const QString& file, bool readOnly)
{
  if (found)
    return found;
  // The question is asked just when the drawing would be opened for writing and is not open yet.
  // Anything but Yes, closing the box included, returns null, and the caller then leaves this
  // sheet unopened.
  if (!readOnly && drawingHeldElsewhere(file)) {
    CVyString user, when;
    CVyDwlFileManager::ReadDwlFile(CVyString(file), user, when);
    const QString text =
      tr("%1 is actively in use by: \n%2 at %3.\nWould you like to open the file read-only?")
        .arg(file, user.toQString(), when.toQString());
    if (CVyMessageBox::information(mainWindow(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::NoButton) != QMessageBox::Yes)
      return nullptr;
    // After the user agrees to read-only, a document already open in that mode is reused. The
    // earlier search in openSheet looked for the writable mode and could not have found it.
    if (CVyDocument* open = CSheetgroupsHelper::getOpenedDocumentInMode(CVyString(file), true))
      return open;
    readOnly = true;
  }
  return openDocument(file, readOnly);
}
} // namespace

// ---- the menu ------------------------------------------------------------------------------------

void CVySheetGroupPalettePanel::setSelectedSheetListItems(const std::vector<CVyUISheetGroupTreeItem*>& items,
                                                          CVyUISheetGroupTreeItem* pressed)
{
  // Sets from outside what showSLContextMenu otherwise reads from the view: the items the handlers
  // work on, and the pressed item that expanding and importing start from. The pointers are not
  // owned, and removeSheetItems drops those it deletes.
  m_selected = items;
  m_pressed = pressed;
}

QListWidget* CVySheetGroupPalettePanel::detailsList() const { return m_ui->detailsList; }
QWidget* CVySheetGroupPalettePanel::previewWidget() const { return m_ui->previewWidget; }

void CVySheetGroupPalettePanel::releaseSLMenu()
{
  // To be called once the menu is finished with: it lets go of the submenu held for the menu and
  // of the selection the actions work on. The pressed item is left as it is.
  m_selected.clear();
  m_menuKeep.clear();
}

QMenu* CVySheetGroupPalettePanel::showSLContextMenu(const QPoint& position, bool run)
{
  // Fills the menu in one pass over rmbOptions. With run set, the menu is shown, deleted and null
  // is returned. With run clear, the caller gets the menu, and the selection and submenu stay held
  // until releaseSLMenu. Null also comes back when no set is current, the position hits no item or
  // nothing is selected.
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  QTreeView* view = sheetListView();
  if (!m_current || !model || !view)
    return nullptr;
  const QString file = qs(m_current->getFileName());
  CVySheetGroupFileWatcher* watcher = CVySheetGroupFileWatcher::GetWatcher();
  // A lock its dead owner left behind holds nothing.
  CVySheetGroupFileWatcher::removeStaleLock(file);
  // Asked after the stale lock is removed, since a left-over lock would otherwise grey the
  // changing rows. The answer is kept in a member so that the rules of one menu all go by the same
  // state.
  m_currentSetLocked = watcher->isFileLockedForWrite(file);
  // Both are emptied before the position is tested, so a click beside the rows leaves no item from
  // an earlier menu behind.
  m_pressed = nullptr;
  m_selected.clear();
  const QModelIndex at = view->indexAt(position);
  if (!at.isValid())
    return nullptr;
  m_pressed = model->itemOf(at);
  if (view->selectionModel())
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
      if (index.isValid())
        if (CVyUISheetGroupTreeItem* item = model->itemOf(index))
          m_selected.push_back(item);
  if (m_selected.empty())
    return nullptr;
  // Several selected items give one common kind, whatever their types are. A single item gives its
  // own type, which the row masks are then tested against.
  const short kind = m_selected.size() > 1 ? kItemMultiple : m_selected.front()->getItemType();
  auto* menu = new QMenu(widget());
  menu->setObjectName(QStringLiteral("sheetListMenu"));
  const bool document = ACTIVE_DOCUMENT() != nullptr;
  m_menuKeep.clear();
  for (const MenuOption& row : rmbOptions()) {
    // Handled before the kind test below, so the publish submenu is asked for whatever is
    // selected. createPublishSubmenues is told the kind and may return null, which leaves just the
    // separator.
    if (row.mask == 16) {
      menu->addSeparator();
      // Kept by the palette, not parented to the menu: the shared pointer owns it.
      std::shared_ptr<QMenu> publish = createPublishSubmenues(!document, kind, nullptr);
      if (publish) {
        if (publish->title().isEmpty())
          publish->setTitle(tr("Publish"));
        menu->addMenu(publish.get());
        // Without this copy the submenu would be destroyed at the end of the block, and its entry
        // would vanish from the menu before it is shown.
        m_menuKeep.push_back(publish);
      }
      continue;
    }
    if ((row.mask & kind) == 0)
      continue;
    const auto state = static_cast<ItemState>(ruleState(row.rule));
    if (state == kItemHidden)
      continue;
    if (!row.label) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(tr(row.label));
    // A row can be greyed for two reasons: its rule disables it, or it needs an open document and
    // there is none. Expanding, closing the set and opening sheets work without a document.
    action->setEnabled(state != kItemDisabled && (document || !row.needsDocument));
    const Handler handler = row.handler;
    // The untranslated label is what the lambda tells the two Open entries apart by, as their rows
    // carry no handler. Comparing the action's visible text would fail in any translated
    // interface.
    const QString label = QString::fromLatin1(row.label);
    // The lock may have been taken by another instance since the menu was shown.
    const bool changes = row.rule >= kNotLocked && row.rule <= kNotLockedSelectedSheet;
    // The menu is the context object, so the connection ends when the menu is deleted. The handler
    // reads m_selected and m_pressed at the time of the click, so both must still be filled then.
    QObject::connect(action, &QAction::triggered, menu, [this, handler, label, changes] {
      if (changes && SheetSetChangeGuard::refused(m_current, mainWindow()))
        return;
      if (handler)
        (this->*handler)();
      else if (label == QLatin1String("Open"))
        openSheet(false);
      else if (label == QLatin1String("Open Read-Only"))
        openSheet(true);
    });
  }
  if (!run)
    return menu;
  menu->exec(view->viewport()->mapToGlobal(position));
  delete menu;
  // Comes after exec, because a chosen action runs before exec returns and needs the selection. It
  // also comes after the menu is deleted, so the submenu outlives the menu that shows it.
  releaseSLMenu();
  return nullptr;
}

// Takes and returns plain int because the Rule enumeration is local to this file; the result is an
// ItemState. It relies on m_currentSetLocked, m_selected and m_pressed having been set for the
// menu being built.
int CVySheetGroupPalettePanel::ruleState(int rule) const
{
  // A lock greys a row whatever its own condition says, and a failed condition greys it too.
  // Neither hides it, so the menu keeps its shape when the set is locked.
  const auto notLocked = [this](bool condition) {
    return !m_currentSetLocked && condition ? kItemEnabled : kItemDisabled;
  };
  switch (static_cast<Rule>(rule)) {
  case kAlways:
    return kItemEnabled;
  case kSheetOperations:
    return m_sheetOperationsEnabled ? kItemEnabled : kItemDisabled;
  case kExpandRule:
  case kCollapseRule:
    // The one rule that can hide a row. It looks at the pressed item, where the rules below look
    // at the selection.
    return expandCollapseState(m_pressed, currentSheetListModel(), sheetListView(), rule == kExpandRule);
  case kHasSheet:
    return anySheet(m_selected) ? kItemEnabled : kItemDisabled;
  case kNotLocked:
    return notLocked(true);
  case kNotLockedSetOrSubset: {
    const short first = m_selected.empty() ? kItemNone : m_selected.front()->getItemType();
    return notLocked(first == kItemSheetSet || first == kItemSubset);
  }
  case kNotLockedHasDescendentSheet:
    return notLocked(hasSheetAsDecendent(m_selected));
  case kNotLockedNoChildren:
    // A subset can be removed only once it is empty. rmbRemoveSheetSetItem relies on this: it
    // removes a subset without asking, while it asks for a sheet.
    return notLocked(!m_selected.empty() && m_selected.front()->childrenCount() == 0);
  case kNotLockedSelectedSheet:
    return notLocked(anySheet(m_selected));
  case kPackAndGoRule: {
    // Listeners can veto the entry by setting the flag. They are notified each time this rule is
    // evaluated, even when the set is locked and the row would be grey anyway. Without the service
    // there is no veto.
    bool vetoed = false;
    if (auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface()))
      service->Fire_OnRMBAboutToPopup(vetoed);
    return notLocked(!vetoed && hasSheetAsDecendent(m_selected));
  }
  case kSheetListTableRule: {
    CVyDocument* document = ACTIVE_DOCUMENT();
    CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
    // A table can go only into a layout, so the row is greyed while the drawing shows model space,
    // which is what TILEMODE being on means.
    if (m_currentSetLocked || !db || db->getTILEMODE())
      return kItemDisabled;
    OdDbLayoutPtr layout;
    try {
      layout = OdDbLayout::cast(db->currentLayoutId().openObject(OdDb::kForRead));
    } catch (const OdError&) {
      return kItemDisabled;
    }
    if (layout.isNull())
      return kItemDisabled;
    const CVyString file(QDir::toNativeSeparators(qs(db->getFilename())));
    // Searches the opened sheet sets for the one that already has the drawing's current layout as
    // a sheet. The first match decides, and the row is enabled just when that set is the current
    // one. If the layout is a sheet of another set, or of none, the row is greyed.
    for (const OpenedSheetSet& entry : m_opened) {
      if (!entry.sheetList || !entry.sheetList->getRootNode() ||
          entry.sheetList->getRootNode()->childrenCount() == 0)
        continue;
      dst::OdSmDbLayoutReferencePtr reference;
      if (CSheetgroupsHelper::IsSheetUnavailableForImport(entry.sheetList->getRootNode()->childAt(0)->node(),
                                                          layout.get(), file, reference))
        return entry.db.get() == m_current ? kItemEnabled : kItemDisabled;
    }
    return kItemDisabled;
  }
  }
  return kItemEnabled;
}

void CVySheetGroupPalettePanel::rmbExpandAll()
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  QTreeView* view = sheetListView();
  if (!model || !view || !model->getRootNode() || model->getRootNode()->childrenCount() == 0)
    return;
  CVyUISheetGroupTreeItem* top = model->getRootNode()->childAt(0);
  // The top item is opened by hand because expandCollapseAll starts with its children.
  view->setExpanded(model->indexOf(top), true);
  top->setExpanded(true);
  expandCollapseAll(view, model, top, true);
}

void CVySheetGroupPalettePanel::rmbCollapseAll()
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  QTreeView* view = sheetListView();
  if (!model || !view || !model->getRootNode() || model->getRootNode()->childrenCount() == 0)
    return;
  // Unlike rmbExpandAll, the top item is left as it is, so the collapsed subsets stay visible
  // under it instead of the whole tree folding into one row.
  expandCollapseAll(view, model, model->getRootNode()->childAt(0), false);
}

void CVySheetGroupPalettePanel::rmbExpand()
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  // Works on the pressed item, the same one expandCollapseState judged the row by, and not on the
  // selection.
  if (model && sheetListView() && m_pressed) {
    sheetListView()->setExpanded(model->indexOf(m_pressed), true);
    m_pressed->setExpanded(true);
  }
}

void CVySheetGroupPalettePanel::rmbCollapse()
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (model && sheetListView() && m_pressed) {
    sheetListView()->setExpanded(model->indexOf(m_pressed), false);
    m_pressed->setExpanded(false);
  }
}

void CVySheetGroupPalettePanel::mousePressed(const QModelIndex& index, QTreeView* view)
{
  if (!view)
    return;
  // With the right button down, dragging and dropping are switched off so that opening the context
  // menu cannot start a drag. The next press with another button switches them back on. The
  // pressed item is left alone here, as showSLContextMenu finds it itself.
  if (QApplication::mouseButtons() & Qt::RightButton) {
    view->setDragEnabled(false);
    view->setAcceptDrops(false);
    view->setDropIndicatorShown(false);
    return;
  }
  // A press in another view or beside the rows leaves this null, and an import then falls back to
  // the top item of the tree.
  m_pressed = nullptr;
  if (view == sheetListView() && index.isValid())
    if (CVyUISheetGroupTreeModel* model = currentSheetListModel())
      m_pressed = model->itemOf(index);
  view->setDragEnabled(true);
  view->setAcceptDrops(true);
  view->setDropIndicatorShown(true);
}

// ---- opening sheets ------------------------------------------------------------------------------

void CVySheetGroupPalettePanel::sheetGroupItemDoubleClicked(const QModelIndex& index)
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  CVyUISheetGroupTreeItem* item = model ? model->itemOf(index) : nullptr;
  if (!item || item->getItemType() != kItemSheet)
    return;
  // openSheet works from the selection, so the one item is put there for the call. The selection
  // is emptied afterwards, because the item may be gone if the user chose to remove a missing
  // sheet.
  m_selected = {item};
  openSheet(false);
  m_selected.clear();
}

void CVySheetGroupPalettePanel::openSheet(bool readOnly)
{
  // For each selected sheet, finds its drawing and layout, opens the document, and offers to
  // remove or reassign the sheet when either is missing. Activation waits until the loop has
  // ended, so with several sheets all their documents open but the last one that succeeded is made
  // active, on its layout.
  if (m_selected.empty())
    return;
  CVyDocument* toActivate = nullptr;
  QString layoutToActivate;
  // A copy, because removeSheetItems takes items out of m_selected while this loop is still
  // running.
  const std::vector<CVyUISheetGroupTreeItem*> items = m_selected;
  for (CVyUISheetGroupTreeItem* item : items) {
    dst::OdSmSheet* sheet = sheetOf(item);
    if (!sheet || !m_current)
      continue;
    dst::OdSmDbLayoutReferencePtr reference = sheet->getLayout();
    if (reference.isNull())
      continue;
    const QString file = drawingOf(reference.get());
    QString layoutName = qs(reference->getName());
    // An open document is preferred to the file on disk, as it shows layouts not yet saved. A
    // document open in the other mode is not found here, and the drawing is then read from disk
    // for the check.
    CVyDocument* found = CSheetgroupsHelper::getOpenedDocumentInMode(CVyString(file), readOnly);
    OdDbDatabasePtr loaded;
    OdDbDatabase* db = found ? found->GetVyDatabase() : nullptr;
    if (!db && QFileInfo(file).isFile()) {
      loaded = CVySheetSetPublishList::loadDrawing(CVyString(file));
      db = loaded.get();
    }
    // 0 means nothing is missing, 1 the drawing, 2 the layout in a drawing that could be read. The
    // value picks both the message and the form of the dialog below, so a file that exists but
    // cannot be loaded is reported as a missing drawing.
    int missing = db ? 0 : 1;
    if (db) {
      // Taken before the lookup, which can write a new handle into the reference when it finds the
      // layout by name. Read afterwards, the change could not be noticed and would not be saved.
      const QString handleBefore = qs(reference->getAcDbHandle());
      const OdDbObjectId id = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(db, reference.get());
      OdDbLayoutPtr layout = id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject(OdDb::kForRead));
      if (layout.isNull()) {
        missing = 2;
      } else {
        // The layout may have been renamed in the drawing since the sheet was made. The drawing's
        // name is then used to activate it, while the name stored in the reference is not touched
        // here.
        if (qs(layout->getLayoutName()).compare(layoutName, Qt::CaseInsensitive) != 0)
          layoutName = qs(layout->getLayoutName());
        // A sheet found by its layout's name now points at that layout's handle: kept.
        if (qs(reference->getAcDbHandle()) != handleBefore) {
          // Under another's lock the reference keeps the handle the file has.
          if (!CVyDWLFileWriteLocker::heldElsewhereReason(m_current).isEmpty()) {
            reference->setAcDbHandle(od(handleBefore));
          } else {
            CVyDWLFileWriteLocker locker(m_current);
            locker.acceptChanges();
          }
        }
        loaded = OdDbDatabasePtr();
        // If the user declines or the open fails, this sheet is passed over and a document found
        // for an earlier one stays the one to activate.
        if (CVyDocument* document = documentForSheet(found, file, readOnly)) {
          toActivate = document;
          layoutToActivate = layoutName;
        }
        continue;
      }
    }
    loaded = OdDbDatabasePtr();
    const QString stored = QDir::toNativeSeparators(qs(reference->getFileName()));
    const QString message =
      missing == 1
        ? trService("The drawing file \"%1\" associated with the drawing sheet set \"%2\" is missing.")
            .arg(stored, nameOf(m_current))
        : trService(
            "The sheet associated with the drawing sheet \"%1\" from the drawing file \"%2\", which is "
            "associated with the drawing sheet set \"%3\", is missing.")
            .arg(qs(reference->getName()), stored, nameOf(m_current));
    CVyDlgDrawingSheetOrFileMissingUI::UserAction action = CVyDlgDrawingSheetOrFileMissingUI::kFirstChoice;
    CVyDlgDrawingSheetOrFileMissing dialog(
      mainWindow(), message, trService("Remove this drawing sheet from the Drawing Sheet Set"),
      trService("Associate a new sheet with this drawing sheet"), true, action,
      missing == 1 ? CVyDlgDrawingSheetOrFileMissing::kDrawingMissing
                   : CVyDlgDrawingSheetOrFileMissing::kSheetMissing);
    // Closing the dialog leaves the sheet in the set unchanged. After acceptance, the second
    // choice assigns another layout, and the first choice falls through to the removal at the end
    // of the loop.
    if (dialog.exec() != QDialog::Accepted)
      continue;
    if (action == CVyDlgDrawingSheetOrFileMissingUI::kSecondChoice) {
      // The import dialog as a chooser (nothing imported): the one layout chosen becomes this
      // sheet's layout; none or several change nothing.
      auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface());
      // Holds a reference to the sheet while the import dialog runs. The current set and the
      // sheet's layout are tested again afterwards, since both may have changed in the meantime.
      const dst::OdSmSheetPtr kept(sheet);
      const QList<QStringList> chosen =
        service ? service->ImportLayoutDialog(false, CVyString(), QStringList()) : QList<QStringList>();
      if (chosen.size() == 1 && chosen.front().size() >= 3 && m_current && !kept->getLayout().isNull()) {
        dst::OdSmDatabase* db = m_current;
        CVyDWLFileWriteLocker locker(db);
        dst::OdSmDbLayoutReferencePtr layout = kept->getLayout();
        // An entry holds the drawing, the layout name and the handle in this order, the same order
        // importLayoutToCurrentSheetSet reads. All three are replaced together, or the reference
        // would mix the old layout with the new one.
        layout->setFileName(od(chosen.front()[0]));
        layout->setName(od(chosen.front()[1]));
        layout->setAcDbHandle(od(chosen.front()[2]));
        saveOrSay(locker, db);
        refreshSheetList(false);
      }
      continue;
    }
    // Taken out of the saved sheet set too, as every other removal is.
    removeSheetItems({item});
  }
  if (toActivate) {
    CVySystemServices* services = GetVySystemServices();
    if (CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr)
      documents->SetActiveDocument(toActivate);
    // Created before the layout is switched and kept to the end of the block, so it covers the
    // switch. Showing a sheet should not by itself mark the drawing as modified.
    const CSheetgroupsHelper::KeepModifiedState unchanged(toActivate);
    if (CVyDatabase* db = toActivate->GetVyDatabase()) {
      try {
        OdDbHostAppServices* host = db->appServices();
        OdDbLayoutManagerPtr manager = host ? host->layoutManager() : OdDbLayoutManagerPtr();
        if (!manager.isNull())
          manager->setCurrentLayout(od(layoutToActivate), db);
        else
          db->setCurrentLayout(od(layoutToActivate));
      } catch (const OdError&) {
      }
    }
    // Comes after the layout switch, so the tabs are brought up to date with the layout now
    // current.
    if (CVyIMBRAQTGate* gate = GetVyIMBRAQTGate())
      gate->UpdateLayoutTabs(toActivate);
  }
  refreshSheetList(false);
}

// The items and their sheets taken out of the tree, the sheet views and the sheet set, saved.
void CVySheetGroupPalettePanel::removeSheetItems(const std::vector<CVyUISheetGroupTreeItem*>& items,
                                                 bool save)
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!model || !m_current || items.empty())
    return;
  dst::OdSmDatabase* db = m_current;
  CVyDWLFileWriteLocker locker(db);
  // Collected as owning pointers before any item is deleted, as the sheet views are told which
  // sheets go and the tree items can no longer be asked later.
  std::vector<dst::OdSmSheetPtr> sheets;
  for (CVyUISheetGroupTreeItem* item : items)
    if (dst::OdSmSheet* sheet = sheetOf(item))
      sheets.emplace_back(sheet);
  if (m_viewTabs && !sheets.empty())
    if (CVySheetViewsTabModel* views = m_viewTabs->currentSheetViews())
      views->removeItems(sheets);
  // The items go with their selection; what pointed at them is let go.
  for (CVyUISheetGroupTreeItem* item : items) {
    // A removed item must not stay in the selection. The pressed item is also dropped when it lies
    // anywhere below a removed one.
    m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), item), m_selected.end());
    if (m_pressed == item || (m_pressed && m_pressed->isDecendentOf(item)))
      m_pressed = nullptr;
  }
  // The order matters here: the view's selection and the model's list of earlier selections are
  // emptied first, then the model detaches the items, and only then are they deleted. Deleting
  // earlier would leave the view or model pointing at freed items.
  CSheetgroupsWidgetHelper::clearSelection(sheetListView());
  model->clearPreviousSelectionList();
  model->removeItems(items);
  for (CVyUISheetGroupTreeItem* item : items)
    delete item;
  // updateForDatabase passes false because it holds a lock of its own and saves and refreshes
  // once, after all its changes. A caller that passes false must do the same.
  if (!save)
    return;
  saveOrSay(locker, db);
  refreshSheetList(false);
  emitOdSmDbListUpdated(db, 3);
}

// ---- details and preview -------------------------------------------------------------------------

void CVySheetGroupPalettePanel::updateDetailsAndPreview(int tab)
{
  Ui& ui = *m_ui;
  // The neutral state is set first: no "not available" notice, a blank preview. The early returns
  // below then leave that behind.
  if (ui.previewNotAvailable)
    ui.previewNotAvailable->hide();
  if (ui.previewBlank)
    ui.previewBlank->show();
  QTreeView* view = tab == 0   ? sheetListView()
                    : tab == 1 ? sheetViewsView()
                    : tab == 2 ? modelViewsView()
                               : nullptr;
  if (!view)
    return;
  // Bit 1 stands for a visible preview pane, bit 2 for a visible details pane. Both give 1 + 2 =
  // 3. With neither visible the value is 0 and the method returns, so no drawing is loaded for
  // something nobody sees.
  const int mode = (ui.previewPane && ui.previewPane->isVisible() ? 1 : 0) +
                   (ui.detailsPane && ui.detailsPane->isVisible() ? 2 : 0);
  if (mode == 0)
    return;
  const QModelIndexList selected =
    view->selectionModel() ? view->selectionModel()->selectedIndexes() : QModelIndexList();
  QModelIndex index;
  // With no selection or several items the index stays invalid. The tab's own method is then
  // called with a null item, which clears the panes instead of leaving the details of an earlier
  // selection.
  if (selected.size() == 1) {
    if (!selected.front().isValid())
      return;
    index = selected.front();
  }
  if (tab == 0) {
    CVyUISheetGroupTreeModel* model = currentSheetListModel();
    updateSheetListPreviewDetails(mode, index.isValid() && model ? model->itemOf(index) : nullptr);
    return;
  }
  if (tab == 1) {
    CVySheetViewsTabModel* model = m_viewTabs ? m_viewTabs->currentSheetViews() : nullptr;
    updateSheetViewPreviewDetails(mode, index.isValid() && model ? model->itemOf(index) : nullptr);
    return;
  }
  CVyModelViewTabModel* model = m_viewTabs ? m_viewTabs->currentModelViews() : nullptr;
  updateModelViewPreviewDetails(mode, index.isValid() && model ? model->itemOf(index) : nullptr);
}

void CVySheetGroupPalettePanel::updateSheetViewPreviewDetails(int mode, CVyUISheetViewsTabItem* item)
{
  Ui& ui = *m_ui;
  CVySheetPreview::clearDetailsAndPreview(ui.previewWidget, ui.previewBlank, ui.detailsList);
  if (!item)
    return;
  const quint32 kind = item->itemType();
  // A sheet row in this tab shows the same details and preview as in the sheet list. The
  // unavailable kinds are handled like the available ones, here and for the views below.
  if (kind == SVSheet || kind == SVSheetUnavailable) {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(item->node().get()))
      CVySheetPreview::updatePreviewAndDetails(mode, sheet, ui.previewWidget, ui.previewBlank,
                                               ui.detailsList);
    return;
  }
  if (kind != SVClassView && kind != SVSheetView && kind != SVClassViewUnavailable &&
      kind != SVSheetViewUnavailable)
    return;
  auto* view = dynamic_cast<dst::OdSmSheetView*>(item->node().get());
  dst::OdSmDbViewReferencePtr named = view ? view->getNamedView() : dst::OdSmDbViewReferencePtr();
  if (named.isNull())
    return;
  const QString drawing = drawingOf(named.get());
  if ((mode & 2) && ui.detailsList) {
    CVyString user;
    ui.detailsList->addItem(tr("Status: ") +
                            CSheetgroupsHelper::getFileStatusString(CVyString(drawing), user).toQString());
    ui.detailsList->addItem(tr("Sheet View: ") + qs(view->getTitle()));
    dst::OdSmViewCategoryPtr category = view->getCategory();
    ui.detailsList->addItem(tr("View Class: ") + (category.isNull() ? QString() : qs(category->getName())));
    // The sheet is two steps up: the view's owner is a container, and that container's owner is
    // the sheet. If either step fails, the lines about the sheet and its file are left out and the
    // rest still shows.
    dst::OdSmPersist* views = view->getOwner();
    auto* sheet = views ? dynamic_cast<dst::OdSmSheet*>(views->getOwner()) : nullptr;
    if (sheet) {
      const QFileInfo info(drawing);
      ui.detailsList->addItem(tr("On Drawing Sheet: ") +
                              CSheetgroupsHelper::getSheetTitle(sheet).toQString());
      ui.detailsList->addItem(tr("File Name: ") + info.fileName());
      ui.detailsList->addItem(tr("Location: ") + QDir::toNativeSeparators(info.absolutePath()));
    }
  }
  // No picture is drawn for a single view in this tab, so a visible preview pane gets the notice.
  if (mode & 1)
    showPreviewNotAvailable();
}

void CVySheetGroupPalettePanel::updateModelViewPreviewDetails(int mode, CVyUIModelViewTabItem* item)
{
  Ui& ui = *m_ui;
  CVySheetPreview::clearDetailsAndPreview(ui.previewWidget, ui.previewBlank, ui.detailsList);
  if (!item)
    return;
  const quint16 kind = item->itemType();
  QString location, view;
  bool withDrawing = false;
  // The place of the path depends on the kind of row. A location row keeps it as its text, a
  // folder or drawing row as its path, and a model view row keeps the view's name there, with the
  // drawing's path on its parent. Other kinds leave the panes cleared.
  if (kind == Location || kind == MissingLocation) {
    location = item->data();
  } else if (kind == Folder || kind == MissingFolder || kind == Drawing) {
    location = QDir::toNativeSeparators(item->path());
    withDrawing = kind == Drawing;
  } else if (kind == ModelView && item->parent()) {
    location = QDir::toNativeSeparators(item->parent()->path());
    view = item->path();
    withDrawing = true;
  } else {
    return;
  }
  OdDbDatabasePtr drawing;
  // Loaded once for both uses below, the name of the last editor and the picture. It stays null
  // when the file is missing, and the preview then shows the notice.
  if (withDrawing && QFileInfo(location).isFile())
    drawing = CVySheetSetPublishList::loadDrawing(CVyString(location));
  if ((mode & 2) && ui.detailsList) {
    const QFileInfo info(location);
    CVyString user;
    if (kind == Drawing) {
      ui.detailsList->addItem(
        tr("Status: %1").arg(CSheetgroupsHelper::getFileStatusString(CVyString(location), user).toQString()));
      ui.detailsList->addItem(tr("File Name: %1").arg(item->data()));
    }
    ui.detailsList->addItem(tr("Location: %1").arg(location));
    if (kind == Drawing) {
      ui.detailsList->addItem(
        tr("File Size: %1").arg(CSheetgroupsHelper::fileFormatSize(info.size()).toQString()));
      ui.detailsList->addItem(tr("Last Saved: %1").arg(info.lastModified().toString(Qt::TextDate)));
      ui.detailsList->addItem(
        tr("Last Edited By: %1")
          .arg(CSheetgroupsHelper::getDwgFileLastEditedUserName(drawing.get(), CVyString(location))
                 .toQString()));
    }
  }
  // With both panes visible, a folder or location row has mode 3 and no drawing, so the condition
  // fails and the preview stays blank. With the preview alone, mode is 1, the condition holds and
  // the notice appears. Rows with a drawing come in either way.
  if ((mode & 1) && (!(mode & 2) || withDrawing)) {
    if (drawing.isNull())
      showPreviewNotAvailable();
    else
      CVySheetPreview::updatePreview(drawing.get(), ui.previewWidget, ui.previewBlank,
                                     CVySheetPreview::kModelView, view);
  }
}

void CVySheetGroupPalettePanel::updateSheetListPreviewDetails(int mode, CVyUISheetGroupTreeItem* item)
{
  Ui& ui = *m_ui;
  // sheetOf also answers null for a null item, a subset or the set itself, and all of these clear
  // the panes.
  dst::OdSmSheet* sheet = sheetOf(item);
  if (!sheet) {
    CVySheetPreview::clearDetailsAndPreview(ui.previewWidget, ui.previewBlank, ui.detailsList);
    return;
  }
  CVySheetPreview::updatePreviewAndDetails(mode, sheet, ui.previewWidget, ui.previewBlank, ui.detailsList);
}

// ---- new sheets and subsets ----------------------------------------------------------------------

void CVySheetGroupPalettePanel::rmbNewSheet()
{
  // newSheetCreation leaves the new sheet's item as the selection, and openSheet then opens it for
  // editing. If no item came back, the selection is empty and openSheet returns at once.
  if (newSheetCreation())
    openSheet(false);
  m_selected.clear();
}

bool CVySheetGroupPalettePanel::newSheetCreation()
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!m_current || !model)
    return false;
  dst::OdSmDatabase* db = m_current;
  // Held from here through the dialogs until the save at the end. Each early return leaves without
  // accepting changes.
  CVyDWLFileWriteLocker locker(db);
  if (m_selected.size() != 1)
    return false;
  CVyUISheetGroupTreeItem* item = m_selected.front();
  // With a sheet selected, this gives the subset around it, so the new sheet and its template
  // settings go by that subset.
  dst::OdSmSubsetPtr subset = item->getNearestOdSmSubset();
  if (subset.isNull())
    return false;
  const bool prompt = subset->getPromptForDwt();
  QString layoutName = item->getTemplateName(kInfoLayoutName);
  QString templateFile = item->getTemplateName(kInfoFile);
  // usable means the template file exists and has the named layout; initialised means that layout
  // is also ready for use. initialised can be true just when usable is, which leaves three cases
  // for the choice below.
  bool usable = false, initialised = false;
  if (!layoutName.isEmpty() && !templateFile.isEmpty() && QFileInfo(templateFile).isFile()) {
    OdDbDatabasePtr drawing = CVySheetSetPublishList::loadDrawing(CVyString(templateFile));
    const OdDbObjectId id = drawing.isNull() ? OdDbObjectId() : drawing->findLayoutNamed(od(layoutName));
    if (!id.isNull() && !OdDbLayout::cast(id.openObject(OdDb::kForRead)).isNull()) {
      usable = true;
      initialised = CSheetgroupsHelper::isLayoutInitialized(id);
    }
  }
  // Replaces the template file and layout name used further down. With store set, the choice is
  // also recorded on the subset, so that the next new sheet there finds it without asking.
  const auto pick = [&](bool store) {
    CVyDlgSelectSheetCreationTemplate picker(mainWindow(), QString(), QString());
    if (picker.exec() != QDialog::Accepted)
      return false;
    templateFile = picker.getFileName();
    layoutName = picker.getName();
    if (store)
      CSheetgroupsHelper::createSmDbLayoutReference(subset.get(), CVyString(layoutName),
                                                    CVyString(templateFile));
    return true;
  };
  const auto ask = [](const char* text) {
    return CVyMessageBox::question(mainWindow(), QString(), tr(text), QMessageBox::Ok | QMessageBox::Cancel,
                                   QMessageBox::NoButton) == QMessageBox::Ok;
  };
  // A ready template is used as it is, unless the subset wants a prompt each time. A layout that
  // is not initialised, or no usable template without a prompt setting, first explains itself and
  // then stores the choice on the subset. No usable template with the prompt set goes straight to
  // the picker and stores nothing. Cancelling any step ends the creation.
  if (usable && initialised) {
    if (prompt && !pick(false))
      return false;
  } else if (usable) {
    if (!ask(
          "The specified sheet in the drawing sheet creation template is not initialized. Click OK to browse "
          "to a drawing sheet creation template file.") ||
        !pick(true))
      return false;
  } else if (!prompt) {
    if (!ask("To create a new drawing sheet, you must first specify a template (DWT) file. Click OK to "
             "browse to "
             "a drawing sheet creation template file.") ||
        !pick(true))
      return false;
  } else if (!pick(false)) {
    return false;
  }
  // Goes into the dialog as the selected item and is read back afterwards as the tree item of the
  // new sheet. Null at that point means the tree got no item, and it is refreshed instead.
  CVyUISheetGroupTreeItem* made = item;
  CVyDlgNewSheet dialog(made, db, model, templateFile, layoutName);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  if (!dialog.sheet().isNull() && m_viewTabs)
    if (CVySheetViewsTabModel* views = m_viewTabs->currentSheetViews())
      if (views->addViewsFromSheet(dialog.sheet(), nullptr))
        emit views->layoutChanged();
  m_selected.clear();
  if (made)
    m_selected = {made};
  else
    refreshSheetList(false);
  saveOrSay(locker, db);
  emitOdSmDbListUpdated(db, 2);
  return true;
}

void CVySheetGroupPalettePanel::rmbNewSubgroup() { newSubgroupCreation(); }

bool CVySheetGroupPalettePanel::newSubgroupCreation()
{
  // Returns true when the user cancels the dialog as well, so true does not mean that a subset was
  // made. False means there was no suitable place for one.
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!m_current || !model || m_selected.empty())
    return false;
  dst::OdSmDatabase* db = m_current;
  CVyDWLFileWriteLocker locker(db);
  CVyUISheetGroupTreeItem* item = m_selected.front();
  // Stays null for a selected sheet, which cannot hold a subset. A sheet set is itself accepted as
  // a parent subset.
  dst::OdSmSubsetPtr parent;
  if (item->getItemType() == kItemSheetSet)
    parent = db->getSheetSet();
  else if (item->getItemType() == kItemSubset)
    parent = dst::OdSmSubsetPtr(dynamic_cast<dst::OdSmSubset*>(item->node()));
  if (parent.isNull())
    return false;
  // Collects the names of the subsets directly under the parent. Sheets and deeper subsets do not
  // count, so the same name may occur in another branch.
  QStringList names;
  dst::OdSmEnum<dst::OdSmComponent> components = parent->getSheetEnumerator();
  for (dst::OdSmComponentPtr c = components.next(); !c.isNull(); c = components.next())
    if (dynamic_cast<dst::OdSmSubset*>(c.get()))
      names << qs(c->getName());
  QString name;
  // Takes the lowest free number. With "New Subset (0)" and "New Subset (2)" present, 0 is taken
  // and 1 is free, so the name becomes "New Subset (1)". The loop ends because the list of names
  // is finite.
  for (int n = 0;; ++n) {
    name = tr("New Subset (%1)").arg(n);
    if (!names.contains(name))
      break;
  }
  dst::OdSmSubsetPtr subset = parent->createSubset(od(name), OdString());
  // The new subset starts with the parent's template and sheet location, written as references of
  // its own. Where the parent has none, empty names are stored.
  dst::OdSmDbLayoutReferencePtr layout = parent->getDefDwtLayout();
  CSheetgroupsHelper::createSmDbLayoutReference(
    subset.get(), CVyString(layout.isNull() ? QString() : qs(layout->getName())),
    CVyString(layout.isNull() ? QString() : qs(layout->getFileName())));
  dst::OdSmFileReferencePtr location = parent->getNewSheetLocation();
  CSheetgroupsHelper::createSmFileReference(
    subset.get(), CVyString(location.isNull() ? QString() : qs(location->getFileName())));
  // These two settings are copied from a parent subset. Directly under the sheet set they keep the
  // values createSubset gave them.
  if (item->getItemType() == kItemSubset) {
    subset->setPromptForDwt(parent->getPromptForDwt());
    subset->setOverrideSheetPublish(parent->getOverrideSheetPublish());
  }
  CVyDlgSubGroupProperty dialog(mainWindow(), subset.get(), parent.get());
  if (dialog.exec() != QDialog::Accepted) {
    // A cancelled subset is not kept in the sheet set.
    parent->removeComponent(subset.get());
    return true;
  }
  parent->insertComponent(subset.get());
  model->addChild(item, subset.get(), -1);
  refreshSheetList(false);
  saveOrSay(locker, db);
  return true;
}

// ---- properties, import, removal, commands -------------------------------------------------------

void CVySheetGroupPalettePanel::rmbProperties()
{
  // Also serves the "Rename Subset..." entry, which reaches the subset case. With several items
  // selected there is no single object to edit and nothing happens.
  if (m_selected.size() != 1 || !m_current)
    return;
  CVyUISheetGroupTreeItem* item = m_selected.front();
  switch (item->getItemType()) {
  case kItemSheetSet:
    rmbSheetSetProperty();
    break;
  case kItemSubset: {
    auto* parent = item->parent() ? dynamic_cast<dst::OdSmSubset*>(item->parent()->node()) : nullptr;
    rmbSubsetProperty(dynamic_cast<dst::OdSmSubset*>(item->node()), parent);
    break;
  }
  case kItemSheet:
    sheetPropertiesOf(item);
    break;
  default:
    break;
  }
}

void CVySheetGroupPalettePanel::sheetPropertiesOf(CVyUISheetGroupTreeItem* item)
{
  dst::OdSmSheet* sheet = sheetOf(item);
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!sheet || !model || !m_current)
    return;
  // Kept in a local variable so that the name shown, the lock and the save all refer to one sheet
  // set, even if the current one changes while the dialog is open.
  dst::OdSmDatabase* db = m_current;
  CVyDWLFileWriteLocker locker(db);
  auto* parent = item->parent() ? dynamic_cast<dst::OdSmSubset*>(item->parent()->node()) : nullptr;
  CVyDlgSheetProperty dialog(mainWindow(), sheet, parent, nameOf(db));
  if (dialog.exec() != QDialog::Accepted)
    return;
  // When the dialog pointed the sheet at another drawing, the model gets the old and new paths in
  // native separators, the form in which drawings are compared elsewhere.
  if (dialog.getOldFileName() != dialog.getNewFileName())
    model->sheetDataUpdated(QDir::toNativeSeparators(dialog.getOldFileName()),
                            QDir::toNativeSeparators(dialog.getNewFileName()));
  refreshSheetList(false);
  saveOrSay(locker, db);
}

void CVySheetGroupPalettePanel::rmbImportSheet()
{
  if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    service->ExecuteImportLayoutDialog(true, CVyString(), QStringList());
}

void CVySheetGroupPalettePanel::importLayoutToCurrentSheetSet(const QList<QStringList>& layouts,
                                                              bool prefixWithFileName)
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!m_current || !model || !model->getRootNode())
    return;
  // New sheets go where the user last pressed. Without such an item they go under the top item,
  // which is what updateForDatabase and addSheet aim for by clearing m_pressed beforehand.
  if (!m_pressed && model->getRootNode()->childrenCount() > 0)
    m_pressed = model->getRootNode()->childAt(0);
  // The pressed item is cleared on this way out as well as at the end, so that a later import does
  // not start from a forgotten position.
  if (layouts.isEmpty() || !m_pressed || SheetSetChangeGuard::refused(m_current, mainWindow())) {
    m_pressed = nullptr;
    return;
  }
  CVyDWLFileWriteLocker locker(m_current);
  bool viewsAdded = false;
  for (const QStringList& layout : layouts) {
    // An entry needs drawing, layout name and handle. Shorter ones are skipped without ending the
    // import of the rest.
    if (layout.size() < 3 || !m_pressed)
      continue;
    const QString& file = layout[0];
    // The extension goes and inner dots stay. For plan.v2.dwg and the layout A1, completeBaseName
    // gives plan.v2 and the title becomes "plan.v2 - A1". Without the prefix it is "A1".
    const QString title = prefixWithFileName
                            ? QStringLiteral("%1 - %2").arg(QFileInfo(file).completeBaseName(), layout[1])
                            : layout[1];
    dst::OdSmSubsetPtr subset = m_pressed->getNearestOdSmSubset();
    if (subset.isNull())
      continue;
    dst::OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
      m_current, subset.get(), CVyString(file), CVyString(layout[1]), CVyString(title), CVyString(),
      CVyString(layout[2]));
    if (sheet.isNull())
      continue;
    CVyUISheetGroupTreeItem* made = nullptr;
    // A sheet cannot hold sheets, so the new one goes beside the pressed sheet, right after it. As
    // m_pressed then moves to the new item, a pressed sheet at index 2 gives positions 3, 4 and 5
    // for three layouts, which keeps their order.
    if (m_pressed->getItemType() == kItemSheet && m_pressed->parent())
      made = model->addChild(m_pressed->parent(), sheet.get(), m_pressed->itemIndexInParent() + 1);
    else
      made = model->addChild(m_pressed, sheet.get(), -1);
    if (made)
      m_pressed = made;
    // If the drawing is open for writing, the link to the sheet is also entered in its database. A
    // drawing that is not open is left alone.
    CVyDocument* document = CSheetgroupsHelper::getOpenedDocumentInMode(CVyString(file), false);
    CVyDatabase* drawing = document ? document->GetVyDatabase() : nullptr;
    if (drawing && !sheet->getLayout().isNull())
      CSheetgroupsHelper::addToSheetSetDataDict(drawing, CVyString(file), sheet->getLayout().get());
    if (m_viewTabs)
      if (CVySheetViewsTabModel* views = m_viewTabs->currentSheetViews())
        viewsAdded = views->addViewsFromSheet(sheet, drawing) || viewsAdded;
  }
  if (viewsAdded && m_viewTabs && m_viewTabs->currentSheetViews())
    emit m_viewTabs->currentSheetViews()->layoutChanged();
  m_pressed = nullptr;
  // Called inside the caller's lock, whose acceptance saves.
  locker.acceptChanges();
}

void CVySheetGroupPalettePanel::rmbRemoveSheetSetItem()
{
  if (m_selected.size() != 1 || !m_current)
    return;
  CVyUISheetGroupTreeItem* item = m_selected.front();
  // The item is held in a local variable from here, so the selection is already empty while the
  // question is on screen and also when the user says no.
  m_selected.clear();
  if (item->getItemType() == kItemSheet) {
    const QString text =
      tr("Are you sure that you want to remove \"%1\" drawing sheet from \"%2\" Drawing Sheet "
         "Set?\n(The sheet and the drawing file will not be deleted.)")
        .arg(item->data(), nameOf(m_current));
    if (CVyMessageBox::warning(mainWindow(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) != QMessageBox::Yes)
      return;
  } else if (item->getItemType() != kItemSubset) {
    return;
  }
  removeSheetItems({item});
}

void CVySheetGroupPalettePanel::rmbRemoveSheets()
{
  if (m_selected.empty() || !m_current)
    return;
  // From a mixed selection just the sheets are taken; subsets in it stay, whatever they contain.
  // Both the count in the question and the removal use this filtered list.
  std::vector<CVyUISheetGroupTreeItem*> sheets;
  for (CVyUISheetGroupTreeItem* item : m_selected)
    if (sheetOf(item))
      sheets.push_back(item);
  if (sheets.empty())
    return;
  const QString what = sheets.size() == 1 ? QStringLiteral("\"%1\" drawing sheet").arg(sheets.front()->data())
                                          : QStringLiteral("%1 drawing sheets").arg(sheets.size());
  const QString text =
    tr("Are you sure that you want to remove %1 from \"%2\" Drawing Sheet Set?\n(The sheet and "
       "the drawing file will not be deleted.)")
      .arg(what, nameOf(m_current));
  if (CVyMessageBox::warning(mainWindow(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes) != QMessageBox::Yes)
    return;
  removeSheetItems(sheets);
}

void CVySheetGroupPalettePanel::rmbPackAndGo()
{
  CSheetgroupsHelper::sendCommand({{5005, QStringLiteral("_SSMPACKANDGO")}, {5010, "2"}});
}

void CVySheetGroupPalettePanel::rmbInsertSheetListTable()
{
  CSheetgroupsHelper::sendCommand(
    {{5005, QStringLiteral("_EDITSHEETLISTTABLE")}, {5005, QStringLiteral("_INSERT")}});
  m_selected.clear();
  m_pressed = nullptr;
}

// ---- following drawings --------------------------------------------------------------------------

namespace
{
// Whether some sheet below the item refers to the drawing.
bool refersTo(const CVyUISheetGroupTreeItem* item, const QString& drawing)
{
  // A sheet item answers for itself, any other asks its children and stops at the first hit. The
  // comparison is exact, case included, so the caller must pass the path in native separators.
  if (const dst::OdSmSheet* sheet = sheetOf(item))
    return !sheet->getLayout().isNull() && drawingOf(sheet->getLayout().get()) == drawing;
  for (int i = 0; i < item->childrenCount(); ++i)
    if (refersTo(item->childAt(i), drawing))
      return true;
  return false;
}

bool processDrawingDbUpdated(const QString& drawing, std::map<QString, QString>& layouts,
                             CVyUISheetGroupTreeItem* item, std::vector<CVyUISheetGroupTreeItem*>& gone)
{
  // Pairs the sheets of the drawing with its layouts. Given 2A "Plan" and 3B "Detail", a sheet
  // with handle 2A named "Old" is renamed "Plan", a sheet with handle 9F named "Detail" gets
  // handle 3B, and a sheet matching neither goes to gone. Paired layouts are erased, so what is
  // left in the map has no sheet yet.
  const SheetListTabItemType kind = item->getItemType();
  if (kind == kItemSheetSet || kind == kItemSubset) {
    bool changed = false;
    for (int i = 0; i < item->childrenCount(); ++i)
      changed = processDrawingDbUpdated(drawing, layouts, item->childAt(i), gone) || changed;
    return changed;
  }
  dst::OdSmSheet* sheet = sheetOf(item);
  dst::OdSmDbLayoutReferencePtr reference = sheet ? sheet->getLayout() : dst::OdSmDbLayoutReferencePtr();
  if (reference.isNull() || drawingOf(reference.get()) != drawing)
    return false;
  const QString handle = qs(reference->getAcDbHandle());
  const QString name = qs(reference->getName());
  for (auto it = layouts.begin(); it != layouts.end(); ++it) {
    if (it->first == handle) {
      const bool renamed = it->second != name;
      if (renamed)
        reference->setName(od(it->second));
      // Erasing invalidates the iterator, so both branches return at once instead of going on with
      // the loop.
      layouts.erase(it);
      return renamed;
    }
    if (it->second == name) {
      reference->setAcDbHandle(od(it->first));
      layouts.erase(it);
      return true;
    }
  }
  // Just noted here and removed later by the caller. Removing it now would shift the child indexes
  // the callers up the recursion are counting through.
  gone.push_back(item);
  return true;
}
} // namespace

void CVySheetGroupPalettePanel::updateForDatabase(OdSmartPtr<CVyDatabase> drawingDb)
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!m_current || !model || !model->getRootNode() || drawingDb.isNull() ||
      model->getRootNode()->childrenCount() == 0)
    return;
  CVyUISheetGroupTreeItem* top = model->getRootNode()->childAt(0);
  // Brought to the form drawingOf returns, as refersTo compares the two as text.
  const QString drawing = QDir::toNativeSeparators(qs(drawingDb->getFilename()));
  // A drawing no sheet of this set refers to is none of its business.
  if (drawing.isEmpty() || !refersTo(top, drawing))
    return;
  dst::OdSmDatabase* db = m_current;
  CVyDWLFileWriteLocker locker(db);
  std::map<QString, QString> layouts;
  // Nothing has been changed up to the end of this block, so an unreadable layout dictionary ends
  // the update with the set as it was. Going on with a partial list would make sheets of the
  // unread layouts look removed.
  try {
    OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(drawingDb->getLayoutDictionaryId().openObject(OdDb::kForRead));
    if (dictionary.isNull())
      return;
    for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead));
      // The model tab has a layout object too, but it is no sheet, and keeping it would add it to
      // the set as one.
      if (layout.isNull() || layout->modelType())
        continue;
      layouts[qs(layout->objectId().getHandle().ascii())] = qs(layout->getLayoutName());
    }
  } catch (const OdError&) {
    return;
  }
  std::vector<CVyUISheetGroupTreeItem*> gone;
  bool changed = processDrawingDbUpdated(drawing, layouts, top, gone);
  // Layouts still in the map belong to no sheet. As the drawing already has a sheet in this set,
  // its new layouts are added as sheets too, with the drawing's name in front of the title.
  if (!layouts.empty()) {
    QList<QStringList> added;
    for (const auto& [handle, name] : layouts)
      added << QStringList{drawing, name, handle};
    // Cleared so that the sheets go under the top item and not to wherever the user last pressed.
    m_pressed = nullptr;
    importLayoutToCurrentSheetSet(added, true);
    changed = true;
  }
  if (!gone.empty()) {
    // Called without saving, so that renaming, adding and removing end in the single save below.
    removeSheetItems(gone, false);
    changed = true;
  }
  if (changed) {
    saveOrSay(locker, db);
    refreshSheetList(false);
  }
}

void CVySheetGroupPalettePanel::addSheet(const CVyString& drawing, const CVyString& layout,
                                         const CVyString& handle)
{
  // Held as an owning pointer, so the database lasts through the import, the save and the
  // notification.
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (db.isNull() || !model || drawing.toQString().isEmpty() || layout.toQString().isEmpty())
    return;
  // A layout that already is a sheet is left alone.
  if (!findSheetItem(drawing.toQString(), layout.toQString(), handle.toQString())) {
    CVyDWLFileWriteLocker locker(db.get());
    // As in updateForDatabase, the sheet goes to the top item and not to the last pressed one.
    m_pressed = nullptr;
    importLayoutToCurrentSheetSet({QStringList{drawing.toQString(), layout.toQString(), handle.toQString()}},
                                  true);
    saveOrSay(locker, db.get());
  }
  refreshSheetList(false);
  emitOdSmDbListUpdated(db.get(), 2);
}

void CVySheetGroupPalettePanel::removeSheet(const CVyString& drawing, const CVyString& layout,
                                            const CVyString& handle, bool ask)
{
  if (!m_current)
    return;
  CVyUISheetGroupTreeItem* item = findSheetItem(drawing.toQString(), layout.toQString(), handle.toQString());
  // A layout that is no sheet of the current set is passed over silently, before any question is
  // asked.
  if (!item)
    return;
  // With ask false the removal goes ahead without a question, so the caller must be sure of it.
  // The saving and refreshing are done by removeSheetItems in both cases.
  if (ask) {
    const QString text =
      tr("Are you sure that you want to remove \"%1\" drawing sheet from \"%2\" Drawing Sheet "
         "Set?\n(The sheet and the drawing file will not be deleted.)")
        .arg(item->data(), nameOf(m_current));
    if (CVyMessageBox::warning(mainWindow(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) != QMessageBox::Yes)
      return;
  }
  removeSheetItems({item});
}
