/*
 * Connects the trees of a palette's two view tabs to their models and carries out the operations
 * of the model view menu. The palette can swap the model in a tree, so methods ask the tree for
 * its present model at each use instead of keeping one. A right click stores the row as the
 * current item and builds a menu from a table; the chosen operation comes later through the event
 * loop, where run() first checks that the row still exists. Operations that change the sheet set
 * hold a CVyDWLFileWriteLocker and save through acceptChanges(). Placing hands over a record of
 * identifiers and then sends a command. Live objects are kept in one list, through which the
 * process-wide sheet updater finds the newest.
 */
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"
#include "Sheetgroups/Palette/CVyPaletteViewTabs.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTreeView>

#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "ResBuf.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Palette/CVyMVPlaceOnSheetPreviewTracker.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"

namespace
{
// The view tabs alive, oldest first: the sheet updater serves the newest.
std::vector<CVyPaletteViewTabs*>& liveViewTabs()
{
  // Built at the first call. The constructor appends and the destructor erases, so an entry does
  // not outlive its object.
  static std::vector<CVyPaletteViewTabs*> live;
  return live;
}

// The read and the write of the last location must use the same group and key, or the folder
// stored would not be found again.
const wchar_t* const kGroup = L"PaperSetManagerSettings";

QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }

QWidget* mainWidget()
{
  // Null when the services are absent or the main frame is not a QWidget, so callers must test it
  // before use.
  CVySystemServices* services = GetVySystemServices();
  return services ? dynamic_cast<QWidget*>(services->GetMainFrame()) : nullptr;
}

CVySettings* settings()
{
  // Each link of the chain services, profiles, profile, settings may be null; the first one
  // missing makes the result null, and no setting is then read or written.
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

QString readLastLocation()
{
  CVySettings* store = settings();
  if (!store)
    return QString();
  // The setting is a convenience, so an OdError on reading and an absent value both end as an
  // empty start folder.
  try {
    const OdResBufPtr value =
      store->Read(CVyString(kGroup), CVyString(L"LastModelViewLoc"), CVySettings::kText);
    return value.isNull() ? QString() : qs(value->getString());
  } catch (const OdError&) {
    return QString();
  }
}

void writeLastLocation(const QString& folder)
{
  // Without a settings store the folder is simply not remembered.
  if (CVySettings* store = settings()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(od(folder));
    store->Write(CVyString(kGroup), CVyString(L"LastModelViewLoc"), value);
  }
}

CVyPaletteViewTabs::FolderChooser& folderChooser()
{
  // An empty std::function tests false, so setting an empty chooser brings back the Qt dialog.
  static CVyPaletteViewTabs::FolderChooser s_chooser;
  return s_chooser;
}

QString chooseFolder(const QString& start)
{
  // A chooser that was put in takes precedence over the window test below, so it also works
  // without a main window. Its answer is returned as it is, while the dialog's answer is turned to
  // native separators.
  if (folderChooser())
    return folderChooser()(start);
  QWidget* parent = mainWidget();
  if (!parent || !parent->isVisible())
    return QString(); // nobody answers a folder chooser in a batch run
  const QString folder = QFileDialog::getExistingDirectory(
    parent, QString(), start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder);
}

void warn(const QString& text) { CVyMessageBox::warning(nullptr, QString(), text); }

bool lockedForWrite(dst::OdSmDatabase* db)
{
  // Both halves are needed: the watcher reports a lock on the file, and the second test takes out
  // the case where the locker class reports this database as currently locked. A null database
  // counts as not locked.
  return db && CVySheetGroupFileWatcher::GetWatcher()->isFileLockedForWrite(qs(db->getFileName())) &&
         !CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db);
}

// Drops onto a tree come only from the tree itself.
class OwnDropsOnly : public QObject
{
public:
  // The tree is also the QObject parent, so the filter is deleted with it and m_view does not
  // outlive its object.
  OwnDropsOnly(QTreeView* view) : QObject(view), m_view(view) {}
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so this one cast serves
      // the three event types.
      auto* drop = static_cast<QDropEvent*>(event);
      // The source is null for a drag from another application, so that is refused as well.
      // Returning true ends the handling here; otherwise the tree would go on to process the
      // event.
      if (drop->source() != m_view) {
        drop->ignore();
        return true;
      }
      break;
    }
    default:
      break;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QTreeView* m_view;
};

bool liveIn(const CVyUIModelViewTabItem* root, const CVyUIModelViewTabItem* item)
{
  // Searches depth first from the root's children; the root itself does not count as found. The
  // sought pointer is compared but not dereferenced, which lets run() ask about a row that may
  // already be deleted.
  if (!root || !item)
    return false;
  for (const CVyUIModelViewTabItem* child : root->getChildren())
    if (child == item || liveIn(child, item))
      return true;
  return false;
}

} // namespace

void CVyPaletteViewTabs::SetFolderChooser(const FolderChooser& chooser) { folderChooser() = chooser; }
QString CVyPaletteViewTabs::chooseLocationFolder(const QString& start) { return chooseFolder(start); }
QString CVyPaletteViewTabs::lastModelViewLocation() { return readLastLocation(); }

// ---- the menu table -------------------------------------------------------------------------------

std::vector<CVyPaletteViewTabs::MenuRow> CVyPaletteViewTabs::menuRows(const CVyUIModelViewTabItem* item,
                                                                      const MenuState& state,
                                                                      std::vector<Operation>* operations)
{
  // How a row is enabled or hidden beyond its kind mask. The expand and collapse rules can drop a
  // row altogether; the others just grey it.
  enum Rule
  {
    kAlways,
    kExpandRule,
    kCollapseRule,
    kNotLocked,
    kPlace,
    kPackAndGoRule,
  };
  struct Row
  {
    int mask;
    const char* label;
    bool needsDocument;
    Operation operation;
    Rule rule;
  };
  // The order here is the order in the menu, and a null label makes a separator. Masks select by
  // bit: a ModelView row (16) matches Drawing | ModelView (8 + 16 = 24) and gets Open, a separator
  // and Place on Sheet. Folder and MissingFolder occur in no mask, so those rows get no menu.
  static const Row table[] = {
    {Location, "Expand", false, kExpand, kExpandRule},
    {Location, "Collapse", false, kCollapse, kCollapseRule},
    {Location | MissingLocation, "Add New Location...", true, kAddLocation, kNotLocked},
    {Location | MissingLocation, "Remove Location", true, kRemoveLocation, kNotLocked},
    {Drawing | ModelView, "Open", false, kOpen, kAlways},
    {Drawing, "Open Read-Only", false, kOpenReadOnly, kAlways},
    {Drawing | ModelView, nullptr, false, kNone, kAlways},
    {Drawing | ModelView, "Place on Sheet", true, kPlaceOnSheet, kPlace},
    {Drawing, "See Model Space Views", false, kExpand, kAlways},
    {Drawing, nullptr, false, kNone, kAlways},
    {Drawing, "Pack and Go...", false, kPackAndGo, kPackAndGoRule},
  };
  std::vector<MenuRow> rows;
  // Invalid has a bit of its own that no mask holds; the early return states the case outright.
  if (!item || item->itemType() == Invalid)
    return rows;
  const bool hasChildren = item->childrenCount() > 0;
  for (const Row& row : table) {
    // A Placeholder has the value 0, so this test drops it for every mask.
    if (!(row.mask & item->itemType()))
      continue;
    bool enabled = true;
    switch (row.rule) {
    case kAlways:
      break;
    case kExpandRule:
      // The continue goes on with the next table row, so neither a menu row nor an operation is
      // added. Expand and Collapse therefore exclude each other: an expanded location shows just
      // Collapse, greyed when it has no children.
      if (state.expanded)
        continue; // hidden
      enabled = hasChildren;
      break;
    case kCollapseRule:
      if (!state.expanded)
        continue;
      enabled = hasChildren;
      break;
    case kNotLocked:
      enabled = !state.locked;
      break;
    case kPlace:
      enabled = !state.locked && state.document && !state.readOnly;
      break;
    case kPackAndGoRule:
      enabled = !state.packAndGoOff;
      break;
    }
    // Applied after the rule, and it can only turn a row off: Remove Location on an unlocked sheet
    // set is still greyed while no document is active.
    if (row.needsDocument && !state.document)
      enabled = false;
    // Separators are reported as enabled whatever the rule said. The row and its operation are
    // pushed together, so equal positions belong together; showMVContextMenu relies on this. The
    // operations vector is appended to, not cleared, so the caller should pass an empty one.
    rows.push_back({row.label ? tr(row.label) : QString(), row.label ? enabled : true});
    if (operations)
      operations->push_back(row.operation);
  }
  return rows;
}

// ---- the tabs -------------------------------------------------------------------------------------

CVyPaletteViewTabs::CVyPaletteViewTabs(CVySheetGroupPalettePanel* palette, QTreeView* sheetViews,
                                       QTreeView* modelViews)
  : m_palette(palette), m_sheetViews(sheetViews), m_modelViews(modelViews)
{
  // Either tree may be null; the methods that use one test for it again.
  if (m_modelViews) {
    m_modelViews->setDragEnabled(true);
    m_modelViews->setDragDropMode(QAbstractItemView::DragOnly);
    m_modelViews->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click opens the drawing, so it must not also toggle the row, which would read the
    // drawing's views through the expanded signal.
    m_modelViews->setExpandsOnDoubleClick(false);
    // The expanded signal is what triggers reading from disk, whether the user clicks the arrow or
    // rmbMVExpand() opens the row. The model is looked up when the signal comes, because the tree
    // may have been given another one since.
    QObject::connect(m_modelViews, &QTreeView::expanded, m_modelViews, [this](const QModelIndex& index) {
      if (CVyModelViewTabModel* model = currentModelViews())
        model->expandItem(index);
    });
    // Qt emits this signal only under the Qt::CustomContextMenu policy; the constructor leaves the
    // tree's policy as it finds it.
    QObject::connect(m_modelViews, &QWidget::customContextMenuRequested, m_modelViews,
                     [this](const QPoint& position) { showMVContextMenu(position); });
    QObject::connect(m_modelViews, &QTreeView::doubleClicked, m_modelViews, [this](const QModelIndex& index) {
      CVyModelViewTabModel* model = currentModelViews();
      // Rows of other kinds are let through here, since rmbMVOpenDrawing() returns for anything
      // but a drawing or a model view.
      m_pCurrentModelViewItem = model ? model->itemOf(index) : nullptr;
      rmbMVOpenDrawing(false);
    });
  }
  if (m_sheetViews) {
    m_sheetViews->setDragEnabled(true);
    m_sheetViews->setAcceptDrops(true);
    m_sheetViews->setDropIndicatorShown(true);
    m_sheetViews->setDragDropMode(QAbstractItemView::DragDrop);
    m_sheetViews->setDefaultDropAction(Qt::MoveAction);
    auto* guard = new OwnDropsOnly(m_sheetViews);
    // The filter goes on the viewport, because that is the widget of a scroll area that receives
    // the drag and drop events; on the tree itself it would not see them first.
    m_sheetViews->viewport()->installEventFilter(guard);
    m_guards.push_back(guard);
    QObject::connect(m_sheetViews, &QWidget::customContextMenuRequested, m_sheetViews,
                     [this](const QPoint& position) { showSVContextMenu(position); });
    QObject::connect(m_sheetViews, &QTreeView::doubleClicked, m_sheetViews, [this](const QModelIndex& index) {
      CVySheetViewsTabModel* model = currentSheetViews();
      CVyUISheetViewsTabItem* item = model ? model->itemOf(index) : nullptr;
      // The item kinds are tested as bits, so a double click on a row of any other kind does
      // nothing here.
      if (item && (item->itemType() &
                   (SVClassView | SVClassViewUnavailable | SVSheetView | SVSheetViewUnavailable))) {
        m_pCurrentSheetViewItem = item;
        openSheetViewInMode(false);
      }
    });
  }
  wireNewViewClassButton();
  liveViewTabs().push_back(this);
}

CVyPaletteViewTabs::~CVyPaletteViewTabs()
{
  std::vector<CVyPaletteViewTabs*>& live = liveViewTabs();
  // Without this the sheet updater could call into a destroyed object. Removing by value keeps the
  // order, so back() is then the newest of those left.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void CVyPaletteViewTabs::InstallSeams()
{
  installSheetSetDialogs();
  // The object is picked when the updater is called, not when it is installed, so tabs may come
  // and go in between. With none alive the result is false.
  CVySheetViewsRefresh::SetSheetUpdater([](dst::OdSmSheet* sheet, OdDbDatabase* drawing) {
    const std::vector<CVyPaletteViewTabs*>& live = liveViewTabs();
    return !live.empty() && live.back()->updateSheetViews(sheet, drawing);
  });
  CVyMVPlaceOnSheetPreviewTracker::install();
}

void CVyPaletteViewTabs::RemoveSeams()
{
  // Empty functions replace the ones put in, so that no callback from this module stays behind.
  CVySheetViewsRefresh::SetSheetUpdater({});
  CVyMVPlaceOnSheetTracker::SetMaker({});
  CVyDlgSheetGroupProperty::SetSheetViewDialogs({});
  CVySheetGroupInterfaceImpl::SetImportLayoutRunner({});
}

namespace
{
void expandAsRemembered(QTreeView* view, CVySheetViewsTabModel* model, const QModelIndex& parent,
                        CVyUISheetViewsTabItem* item)
{
  // A parent is expanded before its children are visited, and the index just made for it becomes
  // the parent of theirs. The items hold the remembered state, since a tree given a new model
  // starts collapsed.
  for (int row = 0; row < item->childrenCount(); ++row) {
    CVyUISheetViewsTabItem* child = item->childAt(row);
    const QModelIndex index = model->index(row, 0, parent);
    view->setExpanded(index, child->isExpanded());
    expandAsRemembered(view, model, index, child);
  }
}
} // namespace

void CVyPaletteViewTabs::wireNewViewClassButton()
{
  // The tab's "New View Class" tool button: a new class under the sheet set. The kit makes the
  // button's widget when the panel is first laid out.
  if (m_newClassButton)
    return;
  QWidget* panel = m_palette->widget();
  auto* button = panel ? panel->findChild<QAbstractButton*>(QStringLiteral("tbNewViewClass")) : nullptr;
  if (!button)
    return;
  // Held as a QPointer, which turns null when the button is destroyed; the next modelsShown() then
  // finds and wires the new one. While it is set, the early return prevents a second connection,
  // which would open the dialog twice for one click.
  m_newClassButton = button;
  QObject::connect(
    button, &QAbstractButton::clicked, button,
    [this] {
      // With no current item the dialog works on the sheet set, not on a row left over from an
      // earlier click.
      m_pCurrentSheetViewItem = nullptr;
      execNewViewClassDlg();
    },
    Qt::QueuedConnection);
}

void CVyPaletteViewTabs::modelsShown()
{
  // Tried again here because the button may not have existed yet in the constructor.
  wireNewViewClassButton();
  // Both pointers may refer to items of models that are no longer shown, so they are dropped
  // before anything can use them.
  m_pCurrentModelViewItem = nullptr;
  m_pCurrentSheetViewItem = nullptr;
  CVySheetViewsTabModel* model = currentSheetViews();
  if (model && model->getRootNode())
    expandAsRemembered(m_sheetViews, model, QModelIndex(), model->getRootNode());
}

QAbstractItemModel* CVyPaletteViewTabs::makeModel(dst::OdSmDatabase* db, int tab)
{
  // Tab 0 gets the model views; any other number gets the sheet views, arranged by the present
  // filter. The new model has no QObject parent set here, so the caller must see to its lifetime.
  if (tab == 0)
    return new CVyModelViewTabModel(dst::OdSmDatabasePtr(db));
  auto* model = new CVySheetViewsTabModel(m_sheetViews, dst::OdSmDatabasePtr(db));
  model->setRootNode(m_filter == 1 ? ViewByDrawingSheet : ViewByClass, false);
  return model;
}

void CVyPaletteViewTabs::setFilter(int filter)
{
  // Any value other than 1 is taken as 0, the arrangement by class.
  m_filter = filter == 1 ? 1 : 0;
  // The models of all opened sheet sets are rebuilt, not just the one shown, so that switching
  // sheet sets later keeps the same arrangement.
  for (const auto& entry : m_palette->openedSheetSets())
    if (auto* model = dynamic_cast<CVySheetViewsTabModel*>(entry.sheetViews)) {
      const bool shown = m_sheetViews && m_sheetViews->model() == model;
      if (shown) {
        model->setRootNode(m_filter == 1 ? ViewByDrawingSheet : ViewByClass, false);
        // The rows on display belonged to the former root, so the tree is reset first;
        // modelsShown() then clears the current items and expands the new rows as remembered.
        m_sheetViews->reset();
        modelsShown();
      } else {
        model->setRootNode(m_filter == 1 ? ViewByDrawingSheet : ViewByClass, false);
      }
    }
}

CVyModelViewTabModel* CVyPaletteViewTabs::currentModelViews() const
{
  return m_modelViews ? dynamic_cast<CVyModelViewTabModel*>(m_modelViews->model()) : nullptr;
}

CVySheetViewsTabModel* CVyPaletteViewTabs::currentSheetViews() const
{
  return m_sheetViews ? dynamic_cast<CVySheetViewsTabModel*>(m_sheetViews->model()) : nullptr;
}

QModelIndex CVyPaletteViewTabs::getSelectedModelViewItemIndex() const
{
  if (!m_modelViews || !m_modelViews->selectionModel())
    return QModelIndex();
  const QModelIndexList selected = m_modelViews->selectionModel()->selectedIndexes();
  // Anything but exactly one selected index gives an invalid index.
  return selected.size() == 1 ? selected.front() : QModelIndex();
}

CVyPaletteViewTabs::MenuState CVyPaletteViewTabs::stateOf(const CVyUIModelViewTabItem* item) const
{
  MenuState state;
  CVyDocument* document = ACTIVE_DOCUMENT();
  state.document = document != nullptr;
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  state.readOnly = file && file->IsReadOnly();
  state.locked = lockedForWrite(m_palette->getCurrentSmDb().get());
  CVyModelViewTabModel* model = currentModelViews();
  // The const_cast is needed because indexOf() takes a non-const item; the state is only read
  // here.
  if (model && item && m_modelViews)
    state.expanded = m_modelViews->isExpanded(model->indexOf(const_cast<CVyUIModelViewTabItem*>(item)));
  // Listeners are asked just for drawings, the one kind with a Pack and Go row. The flag starts
  // false, so the row stays enabled unless a listener sets it.
  if (item && item->itemType() == Drawing)
    if (auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface())) {
      bool off = false;
      service->Fire_OnRMBAboutToPopup(off);
      state.packAndGoOff = off;
    }
  return state;
}

QMenu* CVyPaletteViewTabs::showMVContextMenu(const QPoint& position, bool runMenu)
{
  CVyModelViewTabModel* model = currentModelViews();
  if (!model || !m_modelViews)
    return nullptr;
  const QModelIndex index = m_modelViews->indexAt(position);
  if (!index.isValid())
    return nullptr;
  // Stored as the current item because the chosen operation runs after this method has returned
  // and works on this member.
  m_pCurrentModelViewItem = model->itemOf(index);
  if (!m_pCurrentModelViewItem || m_pCurrentModelViewItem->itemType() == Invalid)
    return nullptr;
  std::vector<Operation> operations;
  const std::vector<MenuRow> rows =
    menuRows(m_pCurrentModelViewItem, stateOf(m_pCurrentModelViewItem), &operations);
  if (rows.empty())
    return nullptr;
  auto* menu = new QMenu(m_palette->widget());
  menu->setObjectName(QStringLiteral("modelViewMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (size_t i = 0; i < rows.size(); ++i) {
    // The loop counter moves on for separators too, so operations[i] stays in step with rows[i].
    if (rows[i].label.isEmpty()) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(rows[i].label);
    action->setEnabled(rows[i].enabled);
    // Copied into a local so that the lambda holds the value; the operations vector is gone by the
    // time the action is triggered.
    const Operation operation = operations[i];
    // After the menu has closed: an operation may open dialogs and documents.
    QObject::connect(
      action, &QAction::triggered, m_modelViews, [this, operation] { run(operation); }, Qt::QueuedConnection);
  }
  // popup() returns at once, unlike exec(), so the menu is still open when the pointer is
  // returned. It deletes itself on closing, so a caller must not keep the pointer beyond that.
  if (runMenu)
    menu->popup(m_modelViews->viewport()->mapToGlobal(position));
  return menu;
}

void CVyPaletteViewTabs::run(Operation operation)
{
  // The row may have gone with a rebuild while the menu was open.
  CVyModelViewTabModel* model = currentModelViews();
  // A stale pointer is cleared instead of followed. Adding a location goes on regardless, since it
  // needs the sheet set and not the row.
  if (!model || !liveIn(model->getRootNode(), m_pCurrentModelViewItem)) {
    m_pCurrentModelViewItem = nullptr;
    if (operation != kAddLocation)
      return;
  }
  switch (operation) {
  case kExpand:
    rmbMVExpand(true);
    break;
  case kCollapse:
    rmbMVExpand(false);
    break;
  case kAddLocation:
    clickedMVAddNewLocation();
    break;
  case kRemoveLocation:
    rmbMVRemoveLocation();
    break;
  case kOpen:
    rmbMVOpenDrawing(false);
    break;
  case kOpenReadOnly:
    rmbMVOpenDrawing(true);
    break;
  case kPlaceOnSheet:
    rmbMVPlaceOnSheet();
    break;
  case kPackAndGo:
    rmbMVPackAndGo();
    break;
  case kNone:
    break;
  }
}

void CVyPaletteViewTabs::rmbMVExpand(bool expand)
{
  CVyModelViewTabModel* model = currentModelViews();
  // Expanding also reads a row not loaded yet, through the expanded signal. The same path serves
  // See Model Space Views on a drawing.
  if (model && m_modelViews && m_pCurrentModelViewItem)
    m_modelViews->setExpanded(model->indexOf(m_pCurrentModelViewItem), expand);
  m_pCurrentModelViewItem = nullptr;
}

void CVyPaletteViewTabs::clickedMVAddNewLocation()
{
  CVyModelViewTabModel* model = currentModelViews();
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  if (!model || db.isNull() || db->getSheetSet().isNull())
    return;
  // The lock is taken before the folder is asked for and lasts until the method returns, so it
  // covers the dialog, the change and the save.
  CVyDWLFileWriteLocker locker(db.get());
  const QString folder = chooseFolder(readLastLocation());
  if (folder.isEmpty())
    return;
  if (!model->getRootNode()) {
    m_pCurrentModelViewItem = nullptr;
    return;
  }
  // The sheet set is changed first and the tree row added only when that succeeds, so a refused
  // duplicate leaves no second row.
  if (!CSheetgroupsPlacement::addModelViewFileReference(db->getSheetSet()->getResources().get(),
                                                        CVyString(folder))) {
    warn(tr("This location already exists."));
    return;
  }
  model->addLocation(folder);
  if (!locker.acceptChanges())
    warn(tr("The sheet set could not be saved."));
  writeLastLocation(folder);
  m_pCurrentModelViewItem = nullptr;
}

void CVyPaletteViewTabs::rmbMVRemoveLocation()
{
  CVyModelViewTabModel* model = currentModelViews();
  dst::OdSmDatabasePtr db = m_palette->getCurrentSmDb();
  if (!model || !m_pCurrentModelViewItem || db.isNull() || db->getSheetSet().isNull())
    return;
  CVyDWLFileWriteLocker locker(db.get());
  // A copy, because data() returns a reference into the item and the text is needed after
  // removeItem() has taken the row away.
  const QString text = m_pCurrentModelViewItem->data();
  model->removeItem(m_pCurrentModelViewItem);
  m_pCurrentModelViewItem = nullptr;
  dst::OdSmResourcesPtr resources = db->getSheetSet()->getResources();
  dst::OdSmEnum<dst::OdSmFileReference> it = resources->getEnumerator();
  // The stored name is brought to native separators before comparing: on Windows "C:/Plans/Base"
  // matches a row reading "C:\Plans\Base". The first match is removed and saved, and the loop ends
  // there, so the enumerator is not used after the removal.
  for (dst::OdSmFileReferencePtr reference = it.next(); !reference.isNull(); reference = it.next())
    if (QDir::toNativeSeparators(qs(reference->getFileName())) == text) {
      resources->remove(reference);
      if (!locker.acceptChanges())
        warn(tr("The sheet set could not be saved."));
      break;
    }
}

OdDbObjectId CVyPaletteViewTabs::getViewObjectId(CVyDocument* document, const OdString& handle)
{
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db || handle.isEmpty())
    return OdDbObjectId();
  OdDbViewTablePtr table = OdDbViewTable::cast(db->getViewTableId().openObject().get());
  if (table.isNull())
    return OdDbObjectId();
  // Handles are compared as text. Erased records are passed over, and a handle with no match gives
  // a null id.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(it->getRecordId().openObject().get());
    if (!view.isNull() && !view->isErased() && view->objectId().getHandle().ascii() == handle)
      return view->objectId();
  }
  return OdDbObjectId();
}

void CVyPaletteViewTabs::rmbMVOpenDrawing(bool readOnly)
{
  CVyUIModelViewTabItem* item = m_pCurrentModelViewItem;
  // Cleared before any work, so each way out leaves no current item behind, and opening a document
  // cannot find an old one.
  m_pCurrentModelViewItem = nullptr;
  if (!item || (item->itemType() != Drawing && item->itemType() != ModelView))
    return;
  if (readOnly && item->itemType() != Drawing)
    return;
  const bool isView = item->itemType() == ModelView;
  // A model view row keeps its view's handle in path(), so the drawing's file comes from its
  // parent; a drawing row holds the file itself and has no handle to zoom to.
  const QString file = isView ? (item->parent() ? item->parent()->path() : QString()) : item->path();
  const QString handle = isView ? item->path() : QString();
  if (!CSheetgroupsHelper::checkFileExists(file))
    return;
  CVyDocument* document = CSheetgroupsHelper::openDrawingFileInMode(CVyString(file), readOnly);
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db)
    return;
  // Made before the switch to model space and the zoom, and alive until the method ends, so both
  // fall within its scope.
  const CSheetgroupsHelper::KeepModifiedState unchanged(document);
  if (!db->IsModelLayoutActive())
    db->setTILEMODE(true);
  if (!handle.isEmpty())
    CSheetgroupsHelper::zoomViewInDocument(document, getViewObjectId(document, od(handle)), false);
}

void CVyPaletteViewTabs::rmbMVPlaceOnSheet()
{
  CVyUIModelViewTabItem* item = m_pCurrentModelViewItem;
  m_pCurrentModelViewItem = nullptr;
  if (!item || (item->itemType() != Drawing && item->itemType() != ModelView) ||
      SheetSetChangeGuard::refused(m_palette->getCurrentSmDb().get(), mainWidget()))
    return;
  CVyDWLFileWriteLocker locker(m_palette->getCurrentSmDb().get());
  CVyModelViewTabModel* model = currentModelViews();
  // Goes the same way as a drag: the item becomes a value, is looked up again from it and is
  // stored as the pending model view. This must precede the command, which reads that record; if
  // it fails, nothing is sent.
  if (!model || !takeDraggedModelView(CVyModelViewTabModel::valueOf(item)))
    return;
  // The panel is disabled while the command is sent and enabled again afterwards; a return added
  // between the two calls would leave it disabled.
  m_palette->setPanelEnabled(false);
  CSheetgroupsHelper::isCommandMode = true;
  CSheetgroupsHelper::sendCommand({{5005, QStringLiteral("_SSMPLACEONSHEET")}, {5000, QString()}});
  m_palette->setPanelEnabled(true);
  // What the placing wrote into the sheet set is saved with the lock held here.
  locker.acceptChanges();
}

void CVyPaletteViewTabs::rmbMVPackAndGo()
{
  CVyUIModelViewTabItem* item = m_pCurrentModelViewItem;
  m_pCurrentModelViewItem = nullptr;
  // The kind is not tested here; the menu table offers this operation for drawings, whose path()
  // is the drawing file.
  if (!item)
    return;
  CSheetgroupsHelper::sendCommand({{5005, QStringLiteral("_SSMPACKANDGO")},
                                   {5010, QStringLiteral("1")},
                                   {5005, item->path()},
                                   {5000, QString()}});
}

void CVyPaletteViewTabs::refreshModelViews(bool onlyWhenNotEmpty)
{
  if (CVyModelViewTabModel* model = currentModelViews())
    model->onRefresh(m_modelViews, onlyWhenNotEmpty);
}

bool CVyPaletteViewTabs::takeDraggedModelView(qint64 value)
{
  CVyModelViewTabModel* model = currentModelViews();
  CVyUIModelViewTabItem* item = model ? model->itemOfValue(value) : nullptr;
  if (!item)
    return false;
  // Identifiers, not the row: the command finds the drawing and the view again when it runs.
  CSheetgroupsPlacement::PendingModelView pending;
  // For a view, the file is the parent's path and the handle the row's own; for a drawing, handle
  // and name stay empty. A value that names no row returned false above and left the earlier
  // pending record untouched.
  if (item->itemType() == ModelView) {
    pending.drawingPath = item->parent() ? item->parent()->path() : QString();
    pending.viewHandle = item->path();
    pending.viewName = item->data();
  } else {
    pending.drawingPath = item->path();
  }
  CSheetgroupsPlacement::pendingModelView = pending;
  return true;
}

bool CVyPaletteViewTabs::updateSheetViews(dst::OdSmSheet* sheet, OdDbDatabase* drawing)
{
  if (!sheet || !drawing)
    return false;
  for (const auto& entry : m_palette->openedSheetSets()) {
    auto* model = dynamic_cast<CVySheetViewsTabModel*>(entry.sheetViews);
    // Matching is by sheet set database, so a sheet set that is open but not on display is updated
    // as well. The first matching model ends the search.
    if (!model || model->database() != sheet->getDatabase())
      continue;
    model->updateSheetViews(dst::OdSmSheetPtr(sheet),
                            CVySheetViewsTabModel::namedViewsOfLayout(drawing, sheet->getLayout().get()));
    emit model->layoutChanged();
    // Only for the model on display: its rows are expanded again as remembered and the current
    // items, which the update may have replaced, are cleared.
    if (m_sheetViews && m_sheetViews->model() == model)
      modelsShown();
    return true;
  }
  return false;
}

OdString CVyPaletteViewTabs::uniqueTitle(const OdString& title, const dst::OdSmComponent* view) const
{
  CVySheetViewsTabModel* model = currentSheetViews();
  CVyUISheetViewsTabItem* root = model ? model->classRoot() : nullptr;
  OdString candidate = title;
  // Each candidate is built from the original title, so the numbers do not pile up: with "Plan"
  // and "Plan (2)" taken the result is "Plan (3)". A free title comes back unchanged, and the view
  // passed in does not block its own title.
  for (int n = 2; HasNamedSheetView(root, candidate, view); ++n)
    candidate = od(QStringLiteral("%1 (%2)").arg(qs(title)).arg(n));
  return candidate;
}
