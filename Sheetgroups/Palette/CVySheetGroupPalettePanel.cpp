/*
 * Runs the sheet set palette: it builds the dock content, keeps the list of open sheet sets and
 * shows one of them at a time in three tabs with a details and a preview pane. Opening, switching,
 * reloading and closing work on m_opened, whose entries hold a database with its three models, and
 * on m_current, a raw pointer to the database being shown, or null. changeModels moves the views
 * from one entry's models to another's, and a closed entry's models are deleted after that. The
 * dock may be reserved in the main window before the palette exists; the constructor then takes it
 * over.
 */
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanelUi.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include "ResBuf.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Palette/CSheetgroupsWidgetHelper.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"
#include "Sheetgroups/Palette/CVyPaletteViewTabs.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/Widgets/CVySheetPreview.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhelp.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuicontainerviews.h"
#include "sharedui/cvyuidockwidget.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitoolbutton.h"
#include "sharedui/cvyuitreeview.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
// The settings group under which the palette's own keys are read and written.
const wchar_t* const kGroup = L"PaperSetManagerSettings";

QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }

CVyMainFrame* mainFrame()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

QWidget* mainWidget()
{
  CVyMainFrame* frame = mainFrame();
  return frame ? dynamic_cast<QWidget*>(frame) : nullptr;
}

// Without services the result is 0, which the tests for a dark theme below treat as light.
int ribbonTheme()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? static_cast<int>(services->GetRibbonTheme()) : 0;
}

CVyHostAppServices* hostServices()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

CVyProfile* currentProfile()
{
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  return profiles ? profiles->ProfileGetCurrent() : nullptr;
}

// Looked up anew on every call and not kept, so reads and writes go to the profile that is current
// at that moment.
CVySettings* settings()
{
  CVyProfile* profile = currentProfile();
  return profile ? profile->GetSettings() : nullptr;
}

QString readText(const wchar_t* key)
{
  CVySettings* store = settings();
  if (!store)
    return QString();
  try {
    const OdResBufPtr value = store->Read(CVyString(kGroup), CVyString(key), CVySettings::kText);
    return value.isNull() ? QString() : qs(value->getString());
  } catch (const OdError&) {
    return QString(); // a value of another kind reads as none
  }
}

// A missing store, a missing value and a value of another kind all read as 0, so a caller cannot
// tell them from a stored 0.
int readInt(const wchar_t* key)
{
  CVySettings* store = settings();
  if (!store)
    return 0;
  try {
    const OdResBufPtr value = store->Read(CVyString(kGroup), CVyString(key), CVySettings::kInt32);
    return value.isNull() ? 0 : value->getInt32();
  } catch (const OdError&) {
    return 0;
  }
}

// Without a current profile the value is dropped silently, as in writeInt.
void writeText(const wchar_t* key, const QString& text)
{
  if (CVySettings* store = settings()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(od(text));
    store->Write(CVyString(kGroup), CVyString(key), value);
  }
}

void writeInt(const wchar_t* key, int number)
{
  if (CVySettings* store = settings()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
    value->setInt32(number);
    store->Write(CVyString(kGroup), CVyString(key), value);
  }
}

QString nameOf(const dst::OdSmDatabase* db)
{
  dst::OdSmSheetSetPtr sheetSet = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  return sheetSet.isNull() ? QString() : qs(sheetSet->getName());
}

QString fileOf(const dst::OdSmDatabase* db)
{
  return db ? QDir::toNativeSeparators(qs(db->getFileName())) : QString();
}

// Makes a path absolute and gives it native separators, so that two spellings of one file can be
// compared as text. Links are not resolved and letter case is kept.
QString samePath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The Qt widget behind a toolkit view. Null when the view is missing or its handle is of another
// class, so callers test the result before using it.
template <class T>
T* qt(CVyUIObject* view)
{
  return view ? qobject_cast<T*>(view->getHandle()) : nullptr;
}

CVyPaletteSheetGroup* paletteOfController()
{
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  return controller ? controller->GetBuiltWidget() : nullptr;
}

// One maker shared by all palettes, built on first use. While it is empty, makeTabModel falls back
// to empty models.
CVySheetGroupPalettePanel::TabModelMaker& tabModelMaker()
{
  static CVySheetGroupPalettePanel::TabModelMaker s_maker;
  return s_maker;
}

// Here tab 0 means the model views and 1 the sheet views, which differs from the tab widget, where
// the sheet views are 1 and the model views 2. The result is not null, even when the maker has no
// model to give, and belongs to the caller.
QAbstractItemModel* makeTabModel(dst::OdSmDatabase* db, int tab)
{
  if (tabModelMaker())
    if (QAbstractItemModel* model = tabModelMaker()(db, tab))
      return model;
  return new QStandardItemModel();
}

// Drops onto the sheet list come only from the sheet list itself: another view's or another
// program's drag is turned away before the model sees it.
class SheetListDropGuard : public QObject
{
public:
  SheetListDropGuard(QTreeView* view) : QObject(view), m_view(view) {}

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // For a drag from another program source() is null, so it fails this test as well.
      if (drop->source() != m_view) {
        drop->ignore();
        // Returning true ends the event here; the view does not get to handle it.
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
} // namespace

void CVySheetGroupPalettePanel::SetTabModelMaker(const TabModelMaker& maker) { tabModelMaker() = maker; }

QString CVySheetGroupPalettePanel::PanelIconPath(int theme)
{
  return theme > 1 ? QStringLiteral(":/sheetgroupmanagerimages/icons/dark/sheet_group_manager.svg")
                   : QStringLiteral(":/sheetgroupmanagerimages/icons/light/sheet_group_manager.svg");
}

namespace
{
// The frame and view put in the main window before a palette is built, and the watcher of its
// first showing.
struct ReservedDock
{
  std::unique_ptr<CVyUIVerticalLayout> view;
  std::unique_ptr<CVyUIDockWidget> dock;
  // Becomes null by itself when the view deletes the watcher, which is its child.
  QPointer<QObject> watcher;
};

// Never destroyed at exit: its frame and view may have gone with the main window by then.
ReservedDock& reservedDock()
{
  static ReservedDock* s_reserved = new ReservedDock();
  return *s_reserved;
}

class FirstShowWatcher : public QObject
{
public:
  FirstShowWatcher(QWidget* view, std::function<void()> shown) : QObject(view), m_shown(std::move(shown))
  {
    view->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Show && m_shown) {
      // Called once: the palette built by it takes the frame over and lets this go.
      const std::function<void()> shown = std::move(m_shown);
      m_shown = nullptr;
      // The palette built by this call disposes of the watcher with deleteLater() rather than at
      // once, so this object still exists for the line after the block.
      shown();
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> m_shown;
};

CVyUIVerticalLayout* makeView()
{
  auto* view = new CVyUIVerticalLayout();
  view->setObjectName(QStringLiteral("VyPaletteSheetGroup"));
  return view;
}

// Right at first, left or right allowed; hidden until SHEETSET unless the saved layout says.
CVyUIDockWidget* addDock(CVyMainFrame* frame, CVyUIVerticalLayout* view)
{
  const QString title = QCoreApplication::translate("CVySheetGroupController", "Sheet Set Manager");
  return frame->AddDockableWidget(view, 2, 3, CVyString(title), CVyString(L"Sheet Set Manager"), 410, 300, -1,
                                  -1, -1, -1, false, false, true,
                                  CVyString(CVySheetGroupPalettePanel::PanelIconPath(ribbonTheme())));
}

// Leaves the pointer empty, so a second call for the same dock returns at once.
void removeDock(std::unique_ptr<CVyUIDockWidget>& dock)
{
  if (!dock)
    return;
  if (CVyMainFrame* frame = mainFrame())
    frame->RemoveDockableWidget(dock.get());
  // The frame stays with the main window; the content goes with the view below.
  if (auto* dockFrame = qobject_cast<QWidget*>(dock->getHandle()))
    dockFrame->hide();
  dock.reset();
}
} // namespace

// Puts an empty view in a dock before there is a palette; shown is called when that view first
// appears. Does nothing without a main frame or while a dock is already reserved.
void CVySheetGroupPalettePanel::ReserveDock(const std::function<void()>& shown)
{
  ReservedDock& reserved = reservedDock();
  CVyMainFrame* frame = mainFrame();
  if (!frame || reserved.dock)
    return;
  reserved.view.reset(makeView());
  reserved.dock.reset(addDock(frame, reserved.view.get()));
  if (QWidget* view = qt<QWidget>(reserved.view.get()))
    reserved.watcher = new FirstShowWatcher(view, shown);
}

void CVySheetGroupPalettePanel::ReleaseDock()
{
  ReservedDock& reserved = reservedDock();
  // The watcher goes first, so a show event during the removal cannot start building a palette. If
  // it is already gone, data() is null and the delete does nothing. The dock then goes before the
  // view it displays.
  delete reserved.watcher.data();
  removeDock(reserved.dock);
  reserved.view.reset();
}

CVySheetGroupPalettePanel::CVySheetGroupPalettePanel() : m_ui(new Ui())
{
  // A reserved frame and view are taken over as they are: the frame may be showing already.
  ReservedDock& reserved = reservedDock();
  // The constructor may be running inside this watcher's own event filter, so deletion waits for
  // the event loop.
  if (reserved.watcher)
    reserved.watcher->deleteLater();
  // Cleared at once although the object lives a little longer, so ReleaseDock cannot delete it a
  // second time.
  reserved.watcher.clear();
  m_dock = std::move(reserved.dock);
  // The view has to exist before setupUi, which adds its layouts to it.
  m_view = reserved.view ? std::move(reserved.view) : std::unique_ptr<CVyUIVerticalLayout>(makeView());
  // Runs before the view tabs are made, because they are given two of the trees built here.
  // Whatever setupUi calls must therefore not count on m_viewTabs.
  setupUi();
  // The sheet views and model views tabs make their models, unless a test put in its own.
  m_viewTabs.reset(new CVyPaletteViewTabs(this, sheetViewsView(), modelViewsView()));
  m_viewTabs->setFilter(m_svFilter);
  if (!tabModelMaker()) {
    // The maker holds a bare pointer to the tabs object. m_ownsTabMaker records that it was put in
    // here, so that the destructor takes it out again.
    CVyPaletteViewTabs* tabs = m_viewTabs.get();
    SetTabModelMaker([tabs](dst::OdSmDatabase* db, int tab) { return tabs->makeModel(db, tab); });
    m_ownsTabMaker = true;
  }
  if (m_ui->tbAddNewLocation)
    m_ui->tbAddNewLocation->clicked().connect([this](bool) { m_viewTabs->clickedMVAddNewLocation(); });
  // "Preview not available" is the palette's own notice.
  CVySheetPreview::setNotAvailableHandler([this](CVyPreviewWidget*, QWidget*) { showPreviewNotAvailable(); });
  startPollTimer();
  if (m_dock) {
    // Built while its frame shows: the content shows and is laid out with it now, as a palette
    // built before the frame showed would be, not on a later pass of the event loop.
    QWidget* content = widget();
    if (content && content->isVisible()) {
      // Shows the children that were simply not shown yet. One that was hidden on purpose carries
      // the explicit show/hide mark and stays hidden.
      for (QWidget* child : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)))
          child->show();
      if (QLayout* layout = content->layout())
        layout->activate();
    }
    return;
  }
  // No dock had been reserved, so one is added now around the finished content.
  if (CVyMainFrame* frame = mainFrame())
    m_dock.reset(addDock(frame, m_view.get()));
}

void CVySheetGroupPalettePanel::InstallSeams() { CVyPaletteViewTabs::InstallSeams(); }

void CVySheetGroupPalettePanel::RemoveSeams() { CVyPaletteViewTabs::RemoveSeams(); }

// Takes the palette down from the outside in: callbacks that hold this object, the stored
// settings, the timer and file watches, then views, models and dock.
CVySheetGroupPalettePanel::~CVySheetGroupPalettePanel()
{
  CVySheetPreview::setNotAvailableHandler({});
  // Joined with the same separator that setupUi splits by. Settings are written while the tab
  // widget still exists.
  writeText(L"RecentItems", m_recentItems.join(QLatin1Char(';')));
  writeInt(L"LastTabWidgetIndex", m_ui->tabs ? m_ui->tabs->currentIndex() : 0);
  writeInt(L"LastSVFilterIndex", m_svFilter);
  // Its timeout calls refreshSheetList, which uses the models, so the timer goes before them.
  delete m_pollTimer;
  m_pollTimer = nullptr;
  for (const OpenedSheetSet& entry : m_opened)
    if (!entry.db.isNull())
      CVySheetGroupFileWatcher::GetWatcher()->removeFileFromWatcher(qs(entry.db->getFileName()));
  // The views let go of the models before the models go.
  for (CVyUITreeView* tree : {m_ui->sheetListTree, m_ui->sheetViewsTree, m_ui->modelViewTree})
    if (auto* view = qt<QTreeView>(tree))
      view->setModel(nullptr);
  for (OpenedSheetSet& entry : m_opened) {
    delete entry.sheetList;
    delete entry.modelViews;
    delete entry.sheetViews;
  }
  m_opened.clear();
  delete m_emptySheetList;
  delete m_emptyModelViews;
  delete m_emptySheetViews;
  // A maker set from elsewhere stays in place. The palette's own one has to go before m_viewTabs,
  // which it points to.
  if (m_ownsTabMaker)
    SetTabModelMaker(TabModelMaker());
  removeDock(m_dock);
  m_view.reset();
  m_viewTabs.reset();
}

QTreeView* CVySheetGroupPalettePanel::sheetViewsView() const { return qt<QTreeView>(m_ui->sheetViewsTree); }

QTreeView* CVySheetGroupPalettePanel::modelViewsView() const { return qt<QTreeView>(m_ui->modelViewTree); }

bool CVySheetGroupPalettePanel::takeDraggedModelView(qint64 value)
{
  return m_viewTabs && m_viewTabs->takeDraggedModelView(value);
}

bool CVySheetGroupPalettePanel::isOwnModelViewDrag(const QMimeData* data) const
{
  return CVyModelViewTabModel::isOwnDrag(data);
}

// Builds the content from top to bottom and then connects it. The order matters in places: trees
// exist before their models are set, the recent list is read before setupWidgetItems sets the
// state of its button, and the stored tab is chosen last, when all it switches is in place.
void CVySheetGroupPalettePanel::setupUi()
{
  Ui& ui = *m_ui;
  const bool dark = ribbonTheme() >= 2;
  ui.vlMainLayout = new CVyUIVerticalLayout();
  ui.vlMainLayout->setObjectName(QStringLiteral("vlMainLayout"));
  ui.hlButtonArea = new CVyUIHorizontalLayout();
  ui.hlButtonArea->setObjectName(QStringLiteral("hlButtonArea"));
  struct ButtonRow
  {
    // A reference to the member of Ui, so the loop below creates the button and stores it in one
    // step.
    CVyUIToolButton*& button;
    const char* name;
    const char* tip;
    int icon;
    int width;
  };
  const ButtonRow rows[] = {
    {ui.tbNewSheetGroup, "tbNewSheetGroup", "New Drawing Sheet Set", 8, 30},
    {ui.tbOpenSheetGroup, "tbOpenSheetGroup", "Open Drawing Sheet Set", 7, 30},
    {ui.tbToggleDetails, "tbToggleDetails", "Details View Toggle", 21, 30},
    {ui.tbTogglePreview, "tbTogglePreview", "Toggle Preview", 9, 30},
    {ui.tbRefresh, "tbRefresh", "Refresh", 10, 30},
    {ui.tbRecent, "tbRecent", "Recent", 11, 40},
    {ui.tbPublish, "tbPublish", "Publish", 18, 40},
    {ui.tbAddNewLocation, "tbAddNewLocation", "Add New Location", 24, 30},
    {ui.tbSVFilter, "tbSVFilter", "View by Class", 31, 40},
    {ui.tbNewViewClass, "tbNewViewClass", "New View Class", 42, 30},
    {ui.tbNamedSelections, "tbNamedSelections", "Drawing Sheet Selections", 19, 40},
    {ui.tbHelp, "tbHelp", "Help", 12, 30},
  };
  for (const ButtonRow& row : rows) {
    row.button = new CVyUIToolButton();
    row.button->setObjectName(QString::fromLatin1(row.name));
    row.button->setToolTip(tr(row.tip));
    row.button->setIcon(CSheetgroupsHelper::getIcon(row.icon, false));
    row.button->setMinimumWidth(row.width);
    row.button->setMaximumWidth(row.width);
    ui.hlButtonArea->addView(row.button, 0);
  }
  ui.tbNamedSelections->setText(QString());
  ui.tbToggleDetails->setCheckable(true);
  ui.tbTogglePreview->setCheckable(true);
  ui.labelSpacer = new CVyUILabel();
  ui.labelSpacer->setObjectName(QStringLiteral("labelSpacer"));
  ui.labelSpacer->setMinimumWidth(0);
  ui.labelSpacer->setProperty("weight", 1);
  ui.hlButtonArea->addView(ui.labelSpacer, 1);
  ui.hlButtonArea->setSpacing(6);
  ui.hlButtonArea->setMaximumHeight(30);

  ui.cbOpenSheetGroups = new CVyUIComboBox();
  ui.cbOpenSheetGroups->setObjectName(QStringLiteral("cbOpenSheetGroups"));
  ui.cbOpenSheetGroups->setMaximumHeight(25);
  ui.cbOpenSheetGroups->setProperty("weight", 1);

  m_view->addView(ui.vlMainLayout, 1);
  ui.vlMainLayout->addView(ui.hlButtonArea, 0);
  ui.vlMainLayout->addView(ui.cbOpenSheetGroups, 0);
  ui.vlMainLayout->setContentsMargins(10, 10, 10, 10);

  // The tabs with their trees.
  ui.tabs = new CVyUITabWidget();
  ui.tabs->setObjectName(QStringLiteral("tabSheetGroups"));
  CVyUIVerticalLayout* pages[3] = {new CVyUIVerticalLayout(), new CVyUIVerticalLayout(),
                                   new CVyUIVerticalLayout()};
  ui.sheetListTree = new CVyUITreeView();
  ui.sheetListTree->setObjectName(QStringLiteral("sheetListTree"));
  ui.sheetViewsTree = new CVyUITreeView();
  ui.sheetViewsTree->setObjectName(QStringLiteral("sheetViewsTree"));
  ui.modelViewTree = new CVyUITreeView();
  ui.modelViewTree->setObjectName(QStringLiteral("modelViewTree"));
  // The order of trees and titles fixes the tab numbers used elsewhere: 0 the sheet list, 1 the
  // sheet views, 2 the model views. It must match the table in onTabWidgetCurrentTabChanged.
  CVyUITreeView* trees[3] = {ui.sheetListTree, ui.sheetViewsTree, ui.modelViewTree};
  const char* titles[3] = {"Drawing Sheet List", "Sheet Views", "Model Views"};
  for (int i = 0; i < 3; ++i) {
    pages[i]->setContentsMargins(0, 0, 1, 1);
    pages[i]->setMinimumHeight(100);
    pages[i]->addView(trees[i], 1);
    ui.tabs->addTab(pages[i], tr(titles[i]));
  }
  if (auto* list = qt<QTreeView>(ui.sheetListTree)) {
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    // A double click goes to sheetGroupItemDoubleClicked, so the tree must not fold or unfold on
    // it as well.
    list->setExpandsOnDoubleClick(false);
    m_dropGuard = new SheetListDropGuard(list);
    // Qt delivers drag events to the viewport of a scroll area, so a filter on the tree itself
    // would not see them there. The source they report is still the tree.
    list->viewport()->installEventFilter(m_dropGuard);
    QObject::connect(list, &QTreeView::doubleClicked, list,
                     [this](const QModelIndex& index) { sheetGroupItemDoubleClicked(index); });
    QObject::connect(list, &QTreeView::customContextMenuRequested, list,
                     [this](const QPoint& at) { showSLContextMenu(at); });
    QObject::connect(list, &QTreeView::pressed, list,
                     [this, list](const QModelIndex& index) { mousePressed(index, list); });
  }
  if (auto* views = qt<QTreeView>(ui.sheetViewsTree)) {
    views->setHeaderHidden(true);
    views->setRootIsDecorated(false);
    views->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  if (auto* models = qt<QTreeView>(ui.modelViewTree)) {
    models->setHeaderHidden(true);
    models->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  if (auto* tabs = qt<QTabWidget>(ui.tabs)) {
    tabs->setStyleSheet(
      dark ? QStringLiteral(
               "QTabWidget::tab-bar { left: 0px; }QTabBar::tab { color: rgb( 207, 207, 207 ); "
               "background: rgb( 53, 53, 53 ); }QTabBar::tab:selected { color: rgb( 207, 207, 207 ); "
               "background: rgb( 32, 32, 32 ); }QTabBar QToolButton{ background-color: rgb( "
               "53,53,53 ); border:0;}")
           : QStringLiteral("QTabWidget::pane { border-top: 2px; }QTabWidget::tab-bar { left: 0px; }QTabBar "
                            "QToolButton{ background-color: rgb( 224, 220, 220 ); border:0;}"));
    tabs->setUsesScrollButtons(true);
  }

  // The details and preview panes, each under a header row with a close button.
  auto pane = [&](CVyUIVerticalLayout*& target, const char* name, const char* title,
                  const std::function<void()>& onClose) {
    // target refers to the member of Ui passed in, so the pane is stored there as it is built.
    target = new CVyUIVerticalLayout();
    target->setObjectName(QString::fromLatin1(name));
    target->setSpacing(0);
    target->setMinimumHeight(100);
    auto* header = new CVyUIHorizontalLayout();
    header->setContentsMargins(5, 5, 0, 5);
    header->setMaximumHeight(25);
    header->setBorderWidth(1.0f);
    auto* label = new CVyUILabel();
    label->setText(tr(title));
    label->setProperty("weight", 1);
    auto* close = new CVyUIPushButton();
    close->setMaximumWidth(16);
    QImage image = QApplication::style()->standardPixmap(QStyle::SP_TitleBarCloseButton).toImage();
    // Inverts the colours but not the transparency, so the area around the cross stays clear.
    if (dark)
      image.invertPixels();
    close->setIcon(QIcon(QPixmap::fromImage(image)));
    if (auto* button = qt<QPushButton>(close))
      button->setFlat(true);
    close->clicked().connect([onClose](bool) { onClose(); });
    header->addView(label, 1);
    header->addView(close, 0);
    target->addView(header, 0);
    // Panes start closed, in step with their tool buttons, which start unchecked.
    target->setVisible(false);
  };
  // The cross in the header calls the same toggle as the tool button, so the button's checked
  // state follows when the pane is closed from there.
  pane(ui.detailsPane, "detailsPane", "Details", [this] { clickedDetailsToggleBtn(); });
  pane(ui.previewPane, "previewPane", "Preview", [this] { clickedPreview(); });
  ui.vlMainLayout->addView(ui.tabs, 1);
  ui.vlMainLayout->addView(ui.detailsPane, 0);
  ui.vlMainLayout->addView(ui.previewPane, 0);

  // Menu buttons: a click opens the menu, which is built as it opens.
  auto menuButton = [this](CVyUIToolButton* button, void (CVySheetGroupPalettePanel::*fill)(QMenu*)) {
    auto* qtButton = qt<QToolButton>(button);
    if (!qtButton)
      return;
    auto* menu = new QMenu(qtButton);
    qtButton->setMenu(menu);
    qtButton->setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(menu, &QMenu::aboutToShow, qtButton, [this, menu, fill] {
      menu->clear();
      (this->*fill)(menu);
    });
    // In this popup mode the arrow alone opens the menu; this makes a click on the rest of the
    // button open it too.
    button->clicked().connect([qtButton](bool) { qtButton->showMenu(); });
  };
  menuButton(ui.tbPublish, &CVySheetGroupPalettePanel::showPublishMenu);
  menuButton(ui.tbRecent, &CVySheetGroupPalettePanel::showRecentMenu);
  // Stays off until setToolButtonsState finds an open sheet set and an active drawing.
  ui.tbPublish->setEnabled(false);

  // Skipping empty parts turns an empty setting into no entries at all instead of one blank one.
  for (const QString& part : readText(L"RecentItems").split(QLatin1Char(';'), QString::SkipEmptyParts))
    m_recentItems << part;
  // An empty path fills the combo and sets the button states without touching the recent list or
  // the file watcher.
  setupWidgetItems(QString());
  ui.cbOpenSheetGroups->setEnabled(false);
  ui.cbOpenSheetGroups->currentIndexChanged().connect([this](int index) { clickedOpenedSGMItems(index); });

  // A stored number other than 0 counts as 1, so the filter holds one of two values: a stored 5
  // becomes 1.
  m_svFilter = readInt(L"LastSVFilterIndex") != 0 ? 1 : 0;
  setSVFilterState();
  menuButton(ui.tbSVFilter, &CVySheetGroupPalettePanel::showFilterMenu);
  menuButton(ui.tbNamedSelections, &CVySheetGroupPalettePanel::showSelectionsMenu);

  // The list is a plain Qt widget, so it goes into the Qt layout behind the pane, below the header
  // row added earlier.
  if (auto* box = qobject_cast<QWidget*>(ui.detailsPane->getHandle())) {
    ui.detailsList = new QListWidget();
    ui.detailsList->setObjectName(QStringLiteral("detailsList"));
    ui.detailsList->setWordWrap(true);
    ui.detailsList->setTextElideMode(Qt::ElideNone);
    ui.detailsList->setTabKeyNavigation(true);
    ui.detailsList->setStyleSheet(QStringLiteral(
      "QListWidget::item:selected { color: #ffffff; background: #0074cc; } QAbstractScrollArea::corner { "
      "background: transparent; }"));
    if (auto* layout = qobject_cast<QBoxLayout*>(box->layout()))
      layout->addWidget(ui.detailsList, 1);
  }
  if (auto* box = qobject_cast<QWidget*>(ui.previewPane->getHandle())) {
    ui.previewWidget = new CVyPreviewWidget();
    ui.previewWidget->setObjectName(QStringLiteral("previewWidget"));
    ui.previewBlank = new QWidget();
    ui.previewNotAvailable = new QLabel(tr("Preview not available"));
    if (auto* layout = qobject_cast<QBoxLayout*>(box->layout())) {
      layout->addWidget(ui.previewWidget, 1);
      layout->addWidget(ui.previewNotAvailable, 1, Qt::AlignCenter);
      layout->addWidget(ui.previewBlank, 1);
    }
    ui.previewWidget->hide();
  }

  ui.tbNewSheetGroup->clicked().connect([](bool) { if (CVySystemServices* hub = GetVySystemServices()) hub->SendStringToExecute(CVyString(L"^C^C_NEWSHEETSET")); });
  ui.tbOpenSheetGroup->clicked().connect([this](bool) { openSheetGroup(); });
  ui.tbToggleDetails->clicked().connect([this](bool) { clickedDetailsToggleBtn(); });
  ui.tbTogglePreview->clicked().connect([this](bool) { clickedPreview(); });
  ui.tbRefresh->clicked().connect([this](bool) { clickedRefresh(); });
  ui.tbHelp->clicked().connect([this](bool) { clickedHelp(); });
  // Connected after the three tabs were added, so adding them does not run the handler on a
  // half-built palette.
  ui.tabs->currentChanged().connect([this](int index) { onTabWidgetCurrentTabChanged(index); });

  ensureEmptyModels();
  if (auto* list = qt<QTreeView>(ui.sheetListTree))
    list->setModel(m_emptySheetList);
  if (auto* views = qt<QTreeView>(ui.sheetViewsTree))
    views->setModel(m_emptySheetViews);
  if (auto* models = qt<QTreeView>(ui.modelViewTree))
    models->setModel(m_emptyModelViews);

  // A stored 1 or 2 reaches the handler through the change signal. Tab 0 is already current and
  // would give no signal, so the handler is called directly; numbers outside the range are treated
  // the same way.
  const int tab = readInt(L"LastTabWidgetIndex");
  if (tab > 0 && tab < 3)
    ui.tabs->setCurrentIndex(tab);
  else
    onTabWidgetCurrentTabChanged(0);
}

void CVySheetGroupPalettePanel::ensureEmptyModels()
{
  if (!m_emptySheetList)
    m_emptySheetList = new CVyUISheetGroupTreeModel();
  if (!m_emptyModelViews)
    m_emptyModelViews = new QStandardItemModel();
  if (!m_emptySheetViews)
    m_emptySheetViews = new QStandardItemModel();
}

QWidget* CVySheetGroupPalettePanel::panelFrame() const
{
  return m_dock ? qobject_cast<QWidget*>(m_dock->getHandle()) : nullptr;
}

QWidget* CVySheetGroupPalettePanel::widget() const { return qt<QWidget>(m_view.get()); }

QTreeView* CVySheetGroupPalettePanel::sheetListView() const { return qt<QTreeView>(m_ui->sheetListTree); }

// Null while no sheet set is current.
CVyUISheetGroupTreeModel* CVySheetGroupPalettePanel::currentSheetListModel() const
{
  const int index = currentIndex();
  return index < 0 ? nullptr : m_opened[index].sheetList;
}

// Gives milliseconds, or -1 when no timer is running because polling is off.
int CVySheetGroupPalettePanel::pollInterval() const { return m_pollTimer ? m_pollTimer->interval() : -1; }

bool CVySheetGroupPalettePanel::isPanelVisible() const
{
  // The user may have closed the frame with its own button: the frame's state is asked.
  QWidget* frame = panelFrame();
  auto* content = widget();
  // isHidden() asks for the widgets' own state, so a main window that is not on screen does not
  // make the palette count as closed.
  return frame && content && !frame->isHidden() && !content->isHidden();
}

void CVySheetGroupPalettePanel::showPanel()
{
  QWidget* frame = panelFrame();
  if (!frame)
    return;
  // The content may have been hidden apart from its frame, so both are shown.
  m_view->setVisible(true);
  frame->setVisible(true);
  m_dock->raise();
}

void CVySheetGroupPalettePanel::hidePanel()
{
  if (QWidget* frame = panelFrame())
    frame->setVisible(false);
}

void CVySheetGroupPalettePanel::setPanelEnabled(bool enabled)
{
  if (m_view)
    m_view->setEnabled(enabled);
}

bool CVySheetGroupPalettePanel::askYesNo(const QString& text)
{
  return CVyMessageBox::question(mainWidget(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

// Returns 0 when the dialog is dismissed, 2 for kSecondChoice and 1 otherwise. Both answers come
// with an accepted dialog, so a dismissal must not be read as one of them.
int CVySheetGroupPalettePanel::askLostAssociation(const QString& text)
{
  CVyDlgDrawingSheetOrFileMissingUI::UserAction action = CVyDlgDrawingSheetOrFileMissingUI::kFirstChoice;
  CVyDlgDrawingSheetOrFileMissing dialog(
    mainWidget(), text, QCoreApplication::translate("CVySheetGroupInterfaceImpl", "Remove association"),
    QCoreApplication::translate("CVySheetGroupInterfaceImpl", "Ignore the lost association"), true, action,
    CVyDlgDrawingSheetOrFileMissing::kLostAssociation);
  if (dialog.exec() != QDialog::Accepted)
    return 0;
  return action == CVyDlgDrawingSheetOrFileMissingUI::kSecondChoice ? 2 : 1;
}

// ---- the open sheet sets -------------------------------------------------------------------------

int CVySheetGroupPalettePanel::indexOf(const QString& path) const
{
  // Both sides go through samePath, so a relative path or other separators still find the open
  // set.
  const QString wanted = samePath(path);
  for (size_t i = 0; i < m_opened.size(); ++i)
    if (!m_opened[i].db.isNull() && samePath(qs(m_opened[i].db->getFileName())) == wanted)
      return static_cast<int>(i);
  return -1;
}

// Searched on every call, because positions shift when an entry is erased; an index must not be
// kept across closeEntry. The answer is -1 when nothing is current.
int CVySheetGroupPalettePanel::currentIndex() const
{
  if (!m_current)
    return -1;
  for (size_t i = 0; i < m_opened.size(); ++i)
    if (m_opened[i].db.get() == m_current)
      return static_cast<int>(i);
  return -1;
}

// The status values sent from here are 0 after opening, 1 while closing and 4 after a layout was
// renamed.
void CVySheetGroupPalettePanel::emitOdSmDbListUpdated(dst::OdSmDatabase* db, int status)
{
  // The listeners first (the service trims its caches), then the service's observers.
  const std::vector<ListListener> listeners = m_listeners;
  // Walks a copy, so a listener may add or remove listeners while it is being called.
  for (const ListListener& listener : listeners)
    if (listener)
      listener(db, status);
  if (auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface()))
    service->Fire_OnSheetListChanged(status);
}

// Returns 0 when nothing could be opened, 1 when the set was already open and has been made
// current, and 2 when it was opened now.
int CVySheetGroupPalettePanel::openSheetGroupFromFile(const QString& given)
{
  if (given.isEmpty())
    return 0;
  const QString path = samePath(given);
  int index = indexOf(path);
  int result = 1;
  if (index < 0) {
    if (!CSheetgroupsHelper::checkFileExists(path)) {
      // A file that is gone also leaves the recent list. The entries there were added in the same
      // samePath form, so a plain text comparison finds it.
      m_recentItems.removeOne(path);
      if (m_recentItems.isEmpty() && m_ui->tbRecent)
        m_ui->tbRecent->setEnabled(false);
      return 0;
    }
    dst::OdSmDatabasePtr db = CSheetgroupsHelper::openOdSmDatabase(CVyString(path));
    if (db.isNull())
      return 0; // no entry without a database
    OpenedSheetSet entry;
    entry.db = db;
    // Added before the listeners are told, so they already find the set among the open ones. Its
    // models are still null here and are made by makeCurrent.
    m_opened.push_back(entry);
    emitOdSmDbListUpdated(db.get(), 0);
    // With a path given, this also starts watching the file and moves it to the front of the
    // recent list.
    setupWidgetItems(path);
    index = static_cast<int>(m_opened.size()) - 1;
    result = 2;
  }
  makeCurrent(static_cast<size_t>(index));
  if (m_forceShow)
    if (CVySheetGroupController* controller = CVySheetGroupController::Instance())
      controller->ShowSheetGroupPalette();
  refreshSheetList(false);
  return result;
}

void CVySheetGroupPalettePanel::openSheetGroup()
{
  // Nobody answers a file chooser in a batch run.
  QWidget* parent = mainWidget();
  if (!parent || !parent->isVisible())
    return;
  QString folder = readText(L"DstLastOpenLoc");
  // The remembered folder may have been deleted or renamed since. The default one is created if
  // needed, so that the chooser has a folder to start in.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = CSheetgroupsHelper::getDefaultSheetGroupLocation().toQString();
    QDir().mkpath(folder);
  }
  const QString path = QFileDialog::getOpenFileName(parent, tr("Open Drawing Sheet Set"), folder,
                                                    tr("Drawing Sheet Set (*.dst)"));
  if (path.isEmpty())
    return;
  // Stored before opening, so the folder is remembered even if the file turns out not to open.
  writeText(L"DstLastOpenLoc", QFileInfo(path).absolutePath());
  writeText(L"DstLastOpenFile", path);
  openSheetGroupFromFile(path);
}

void CVySheetGroupPalettePanel::setupWidgetItems(const QString& path)
{
  Ui& ui = *m_ui;
  // Rebuilding the list is no choice of the user's.
  const bool handle = m_handleComboChange;
  // The former value is put back afterwards instead of true, so a caller that had already switched
  // handling off finds it still off.
  m_handleComboChange = false;
  ui.cbOpenSheetGroups->clear();
  for (const OpenedSheetSet& entry : m_opened)
    ui.cbOpenSheetGroups->addItem(nameOf(entry.db.get()), qs(entry.db->getFileName()));
  // Rows were added in the order of m_opened, so an index there is also the row in the combo.
  const int current = currentIndex();
  if (current >= 0)
    ui.cbOpenSheetGroups->setCurrentIndex(current);
  m_handleComboChange = handle;
  // The rebuilt rows have no lock mark: it is put back while another still holds the set.
  m_lockShown = false;
  // updateOpenedSheetSetLockIcon returns at once when the state it is given is already recorded,
  // so the flag had to be reset for the mark to come back.
  if (m_current)
    updateOpenedSheetSetLockIcon(CVySheetGroupFileWatcher::GetWatcher()->isHeldElsewhere(fileOf(m_current)));
  if (!path.isEmpty()) {
    CVySheetGroupFileWatcher::GetWatcher()->addFileToWatcher(path);
    // Removing before adding avoids duplicates and keeps the newest first: opening c with a, b, c
    // in the list gives c, a, b.
    m_recentItems.removeOne(path);
    m_recentItems.prepend(path);
  }
  ui.tbRecent->setEnabled(!m_recentItems.isEmpty());
}

// Shows the entry at index, making its models the first time it is shown. For the set already
// current, the combo box alone is brought up to date. An index beyond the list is ignored.
void CVySheetGroupPalettePanel::makeCurrent(size_t index)
{
  if (index >= m_opened.size())
    return;
  OpenedSheetSet& entry = m_opened[index];
  if (entry.db.get() != m_current) {
    const int old = currentIndex();
    // A copy of the entry being left. With none current, the empty list model stands in, so that
    // changeModels detaches the view from that one.
    OpenedSheetSet from;
    if (old >= 0)
      from = m_opened[old];
    else
      from.sheetList = m_emptySheetList;
    // The three models are made together, so a null sheetList tells that none of them exists yet.
    if (!entry.sheetList) {
      entry.sheetList = new CVyUISheetGroupTreeModel(entry.db.get());
      entry.modelViews = makeTabModel(entry.db.get(), 0);
      entry.sheetViews = makeTabModel(entry.db.get(), 1);
    }
    changeModels(from, entry);
    m_current = entry.db.get();
    // The selected items belong to the model that has just been left.
    m_selected.clear();
    m_pressed = nullptr; // the items it pointed at are gone or not shown
    if (m_ui->detailsList)
      m_ui->detailsList->clear();
  }
  const bool handle = m_handleComboChange;
  // Setting the row from code would otherwise reach clickedOpenedSGMItems as if the user had
  // chosen it.
  m_handleComboChange = false;
  m_ui->cbOpenSheetGroups->setCurrentIndex(static_cast<int>(index));
  m_handleComboChange = handle;
  m_ui->cbOpenSheetGroups->setEnabled(m_ui->cbOpenSheetGroups->count() > 0);
  m_ui->cbOpenSheetGroups->setToolTip(nameOf(entry.db.get()));
}

// Moves the three views from one entry's models to another's. Nothing is deleted here, so a caller
// may drop the old models once this returns. A null model in to is replaced by the matching empty
// one, which must exist by then.
void CVySheetGroupPalettePanel::changeModels(const OpenedSheetSet& from, const OpenedSheetSet& to)
{
  QTreeView* list = sheetListView();
  if (!list)
    return;
  if (from.sheetList) {
    // The expansion belongs to the view and is lost with setModel, so it has to be saved while the
    // old model is still shown.
    saveModelIndexExpandCollapseState(list, QModelIndex(), from.sheetList, from.sheetList->getRootNode());
    QObject::disconnect(m_ui->sheetListSelection);
    from.sheetList->clearPreviousSelectionList();
    from.sheetList->setView(nullptr);
  }
  list->setModel(to.sheetList ? static_cast<QAbstractItemModel*>(to.sheetList) : m_emptySheetList);
  if (auto* views = qt<QTreeView>(m_ui->sheetViewsTree))
    views->setModel(to.sheetViews ? to.sheetViews : m_emptySheetViews);
  if (auto* models = qt<QTreeView>(m_ui->modelViewTree))
    models->setModel(to.modelViews ? to.modelViews : m_emptyModelViews);
  if (m_viewTabs)
    m_viewTabs->modelsShown();
  // setModel gives a view a new selection model, so connections to the former one no longer report
  // anything.
  connectTabSelections();
  if (to.sheetList && to.sheetList->getRootNode()) {
    to.sheetList->setView(list);
    restoreModelIndexExpandCollapseState(list, QModelIndex(), to.sheetList, to.sheetList->getRootNode());
    CVyUISheetGroupTreeModel* model = to.sheetList;
    // Kept so that the next switch can break it. The lambda holds this model, which must not be
    // called for another entry's selection.
    m_ui->sheetListSelection =
      QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [this, model] {
        // Runs first, because the list read on the next line is the one the model has just brought
        // up to date.
        model->itemSelectionChanged();
        m_selected = model->previousSelection();
        updateDetailsAndPreview(0);
      });
  }
}

void CVySheetGroupPalettePanel::connectTabSelections()
{
  // The other tabs' selections fill the details and preview too.
  QObject::disconnect(m_ui->sheetViewsSelection);
  // Old connections are broken before new ones are made; otherwise a second call on the same model
  // would fill the panes twice for one selection.
  QObject::disconnect(m_ui->modelViewsSelection);
  if (auto* views = qt<QTreeView>(m_ui->sheetViewsTree); views && views->selectionModel())
    m_ui->sheetViewsSelection =
      QObject::connect(views->selectionModel(), &QItemSelectionModel::selectionChanged, views,
                       [this] { updateDetailsAndPreview(1); });
  if (auto* models = qt<QTreeView>(m_ui->modelViewTree); models && models->selectionModel())
    m_ui->modelViewsSelection =
      QObject::connect(models->selectionModel(), &QItemSelectionModel::selectionChanged, models,
                       [this] { updateDetailsAndPreview(2); });
}

void CVySheetGroupPalettePanel::clickedOpenedSGMItems(int index)
{
  // An index of -1 means no row, as after clearing the combo.
  if (index < 0 || !m_handleComboChange)
    return;
  const QString path = m_ui->cbOpenSheetGroups->itemData(index).toString();
  // The set is in the list already, so this normally just makes it current.
  if (!path.isEmpty())
    openSheetGroupFromFile(path);
}

// Replaces the database of an open set with one read afresh from its file. True means the new one
// is in place; a set that is not open here gives false.
bool CVySheetGroupPalettePanel::reloadSmDb(const QString& given)
{
  const QString path = QDir::toNativeSeparators(given);
  if (m_opened.empty())
    return false;
  int index = -1;
  // Compared as text after changing the separators. Unlike indexOf, this does not make a relative
  // path absolute, so the full path has to be given.
  for (size_t i = 0; i < m_opened.size() && index < 0; ++i)
    if (fileOf(m_opened[i].db.get()) == path)
      index = static_cast<int>(i);
  if (index < 0)
    return false;
  // This reference keeps the old database alive through the steps below, whatever happens to the
  // entry.
  dst::OdSmDatabasePtr old = m_opened[index].db;
  const OdString file = old->getFileName();
  // The file is read on its own first: only a file that reads well replaces what is open.
  {
    // A manager of its own, so the trial read leaves the shared manager and its open databases
    // alone.
    dst::OdSmSheetSetMgrPtr probe = dst::OdSmSheetSetMgr::createObject();
    const CSheetgroupsHelper::RetryPolicy policy = CSheetgroupsHelper::retryPolicy();
    bool readable = false;
    for (int attempt = 0; attempt < std::max(1, policy.attempts) && !readable; ++attempt) {
      try {
        dst::OdSmDatabasePtr copy = probe->openDatabase(file);
        readable = !copy.isNull();
        probe->closeAll();
      } catch (const OdError&) {
        // Pauses between attempts but not after the last: with three attempts there are at most
        // two pauses. The policy may bring its own way to wait; otherwise the thread sleeps.
        if (attempt + 1 < policy.attempts) {
          if (policy.pause)
            policy.pause(policy.pauseMs);
          else
            QThread::msleep(static_cast<unsigned long>(policy.pauseMs));
        }
      }
    }
    if (!readable)
      return false; // the entry keeps its database
  }
  const bool isCurrent = old.get() == m_current;
  OpenedSheetSet& entry = m_opened[index];
  QTreeView* list = sheetListView();
  // Expansion and selection are dealt with while the old items still exist; after the reload they
  // can no longer be looked up.
  if (isCurrent && entry.sheetList && entry.sheetList->getRootNode()) {
    saveModelIndexExpandCollapseState(list, QModelIndex(), entry.sheetList, entry.sheetList->getRootNode());
    m_selected.clear();
    m_pressed = nullptr; // the items it pointed at are gone or not shown
    CSheetgroupsWidgetHelper::clearSelection(list);
  }
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  manager->closeDatabase(old);
  dst::OdSmDatabasePtr fresh = CSheetgroupsHelper::openOdSmDatabase(CVyString(qs(file)));
  if (fresh.isNull())
    return false;
  entry.db = fresh;
  if (isCurrent)
    m_current = fresh.get();
  // The list model stays and is given the new database, so the view keeps its model and its
  // selection connection. The tab models, in contrast, are replaced below.
  if (entry.sheetList) {
    entry.sheetList->reloadFromDb(fresh.get());
    if (isCurrent)
      restoreModelIndexExpandCollapseState(list, QModelIndex(), entry.sheetList,
                                           entry.sheetList->getRootNode());
    emit entry.sheetList->layoutChanged();
  }
  // The other tabs' models are made again for the new database.
  if (entry.modelViews || entry.sheetViews) {
    // The old models are set aside and deleted at the end, after the views have been moved to the
    // new ones.
    QAbstractItemModel* oldViews = entry.modelViews;
    QAbstractItemModel* oldSheetViews = entry.sheetViews;
    entry.modelViews = makeTabModel(fresh.get(), 0);
    entry.sheetViews = makeTabModel(fresh.get(), 1);
    if (isCurrent) {
      if (auto* views = qt<QTreeView>(m_ui->sheetViewsTree))
        views->setModel(entry.sheetViews);
      if (auto* models = qt<QTreeView>(m_ui->modelViewTree))
        models->setModel(entry.modelViews);
      if (m_viewTabs)
        m_viewTabs->modelsShown();
      connectTabSelections();
    }
    delete oldViews;
    delete oldSheetViews;
  }
  // The rows show the sheet sets' names, and the name in the file just read may be another.
  setupWidgetItems(QString());
  return true;
}

std::vector<dst::OdSmDatabasePtr> CVySheetGroupPalettePanel::getOpenedSheetSetDbs() const
{
  std::vector<dst::OdSmDatabasePtr> dbs;
  for (const OpenedSheetSet& entry : m_opened)
    if (!entry.db.isNull())
      dbs.push_back(entry.db);
  return dbs;
}

dst::OdSmDatabasePtr CVySheetGroupPalettePanel::getCurrentSmDb() const
{
  return dst::OdSmDatabasePtr(m_current);
}

QString CVySheetGroupPalettePanel::getCurrentSheetSetPath() const { return fileOf(m_current); }

void CVySheetGroupPalettePanel::closeSheetGroup(dst::OdSmDatabase* db)
{
  for (size_t i = 0; i < m_opened.size(); ++i)
    if (m_opened[i].db.get() == db) {
      closeEntry(i);
      // The list has changed, so the loop must not go on with its index.
      return;
    }
}

void CVySheetGroupPalettePanel::rmbCloseSheetGroup()
{
  const int index = currentIndex();
  if (index >= 0)
    closeEntry(static_cast<size_t>(index));
}

// Removes an entry, moves the views to another set or to the empty models, tells the listeners and
// then closes the database. The index is not checked, so it must come from a search just made.
void CVySheetGroupPalettePanel::closeEntry(size_t index)
{
  // A copy, because the database and the models are still needed after the entry has been erased.
  const OpenedSheetSet entry = m_opened[index];
  const bool wasCurrent = entry.db.get() == m_current;
  m_opened.erase(m_opened.begin() + static_cast<long>(index));
  if (wasCurrent)
    m_current = nullptr; // the entry is no longer in the list
  setupWidgetItems(QString());
  if (!m_opened.empty()) {
    if (wasCurrent) {
      // The closed one's models are still shown: they are let go of as another takes their place.
      OpenedSheetSet& last = m_opened.back();
      // Made here as in makeCurrent, since changeModels would put the empty models in place of
      // missing ones.
      if (!last.sheetList) {
        last.sheetList = new CVyUISheetGroupTreeModel(last.db.get());
        last.modelViews = makeTabModel(last.db.get(), 0);
        last.sheetViews = makeTabModel(last.db.get(), 1);
      }
      // makeCurrent cannot make this switch itself: m_current is null by now, so it would take the
      // empty model for the one being left. With the switch done here and m_current set, it has
      // just the combo left to update.
      changeModels(entry, last);
      m_current = last.db.get();
      makeCurrent(m_opened.size() - 1);
    } else {
      makeCurrent(m_opened.size() - 1);
    }
  } else {
    ensureEmptyModels();
    // An entry without models makes changeModels fall back to the empty ones.
    OpenedSheetSet empty;
    changeModels(entry, empty);
    m_ui->cbOpenSheetGroups->setEnabled(m_ui->cbOpenSheetGroups->count() > 0);
    m_ui->cbOpenSheetGroups->setToolTip(QString());
  }
  m_selected.clear();
  m_pressed = nullptr; // the items it pointed at are gone or not shown
  // The listeners are told while the database is still open, so the pointer they receive can be
  // used. The watch ends next, and the database is closed after that.
  emitOdSmDbListUpdated(entry.db.get(), 1);
  CVySheetGroupFileWatcher::GetWatcher()->removeFileFromWatcher(qs(entry.db->getFileName()));
  CSheetgroupsHelper::getSheetSetMgr()->closeDatabase(entry.db.get());
  // No view shows these models any longer, so they can go now.
  delete entry.sheetList;
  delete entry.modelViews;
  delete entry.sheetViews;
  if (m_ui->detailsList)
    m_ui->detailsList->clear();
  setToolButtonsState();
}

// Reads the two settings and sets up polling to match. A status of 0 turns status checks off,
// another value turns them on, and 2 adds the timer. It can be called again after a change of the
// settings.
void CVySheetGroupPalettePanel::startPollTimer()
{
  CVyHostAppServices* host = hostServices();
  const int status = host ? host->getSSMSHEETSTATUS() : 0;
  m_sheetStatusOn = status != 0;
  if (status == 2) {
    // host is not null here, since without it the status would be 0.
    const int seconds = host->getSSMPOLLTIME();
    // An existing timer is used again, so its timeout stays connected once.
    if (!m_pollTimer) {
      m_pollTimer = new QTimer();
      QObject::connect(m_pollTimer, &QTimer::timeout, m_pollTimer, [this] { refreshSheetList(false); });
    }
    // The setting is in seconds and the timer wants milliseconds: 60 becomes 60000.
    m_pollTimer->setInterval(seconds * 1000);
    m_pollTimer->start();
  } else {
    delete m_pollTimer;
    m_pollTimer = nullptr;
  }
}

void CVySheetGroupPalettePanel::refreshSheetList(bool force)
{
  setToolButtonsState();
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!model)
    return;
  // Passes on true when the caller insists or when status checking is switched on, so with it off
  // the timed and opening refreshes pass false.
  model->onRefresh(force || m_sheetStatusOn);
  // Goes straight to the service's observers; the palette's own listeners are not called for a
  // refresh.
  if (auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface()))
    service->Fire_OnSheetListChanged(6);
}

void CVySheetGroupPalettePanel::updateOpenedSheetSetLockIcon(bool locked)
{
  if (locked == m_lockShown)
    return;
  m_lockShown = locked;
  CVyUIComboBox* combo = m_ui->cbOpenSheetGroups;
  const int index = combo->currentIndex();
  if (index < 0)
    return;
  QIcon icon;
  if (locked) {
    icon = CSheetgroupsHelper::getIcon(22, false);
  } else if (m_current) {
    const QString name = nameOf(m_current);
    if (name != combo->currentText()) {
      combo->setItemText(index, name);
      combo->setEnabled(combo->count() > 0);
      combo->setToolTip(name);
    }
  }
  combo->setItemIcon(index, icon);
}

void CVySheetGroupPalettePanel::setLocation(const QString& folder)
{
  if (!m_current)
    return;
  dst::OdSmSheetSetPtr sheetSet = m_current->getSheetSet();
  // The guard is asked before the lock is taken, so a refused change leaves the set untouched.
  if (sheetSet.isNull() || SheetSetChangeGuard::refused(m_current, mainWidget()))
    return;
  // The lock spans the whole change, and the change is accepted while it is still held.
  CVyDWLFileWriteLocker locker(m_current);
  dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
  location->setFileName(od(folder));
  sheetSet->getResources()->add(location);
  locker.acceptChanges();
}

// ---- buttons, menus and tabs ---------------------------------------------------------------------

void CVySheetGroupPalettePanel::setToolButtonsState()
{
  Ui& ui = *m_ui;
  const bool none = m_opened.empty();
  // none means no open sheet set; idle also covers a set without an active drawing. Publishing and
  // adding a location need both, while selections and the filter need just a set.
  const bool idle = none || !ACTIVE_DOCUMENT();
  ui.tbPublish->setEnabled(!idle);
  ui.tbNamedSelections->setEnabled(!none);
  ui.tbAddNewLocation->setEnabled(!idle);
  ui.tbSVFilter->setEnabled(!none);
  // A view class can be made while viewing by class, not while viewing by sheet.
  ui.tbNewViewClass->setEnabled(!idle && m_svFilter != 1);
}

void CVySheetGroupPalettePanel::setSVFilterState()
{
  // Tooltip and icon show the filter now in force, not the one a click would bring.
  const bool bySheet = m_svFilter == 1;
  m_ui->tbSVFilter->setToolTip(tr(bySheet ? "View by Drawing Sheet" : "View by Class"));
  m_ui->tbSVFilter->setIcon(CSheetgroupsHelper::getIcon(bySheet ? 32 : 31, false));
  setToolButtonsState();
}

void CVySheetGroupPalettePanel::onTabWidgetCurrentTabChanged(int index)
{
  Ui& ui = *m_ui;
  struct Shown
  {
    bool location, publish, selections, refresh, filter, viewClass;
  };
  // One row for each tab, with the columns in the order of the fields of Shown. Row 1, the sheet
  // views, shows the filter and view class buttons and hides the other four.
  static const Shown table[3] = {
    {false, true, true, true, false, false},
    {false, false, false, false, true, true},
    {true, false, false, true, false, false},
  };
  // An index outside the table, such as -1, leaves the buttons as they are.
  if (index >= 0 && index < 3) {
    const Shown& row = table[index];
    ui.tbAddNewLocation->setVisible(row.location);
    ui.tbPublish->setVisible(row.publish);
    ui.tbNamedSelections->setVisible(row.selections);
    ui.tbRefresh->setVisible(row.refresh);
    ui.tbSVFilter->setVisible(row.filter);
    ui.tbNewViewClass->setVisible(row.viewClass);
  }
  if (index == 1)
    setToolButtonsState();
  // Setting the index may bring this method back through the change signal; the test ends that
  // after one round.
  if (ui.tabs->currentIndex() != index)
    ui.tabs->setCurrentIndex(index);
  updateDetailsAndPreview(index);
}

void CVySheetGroupPalettePanel::clickedDetailsToggleBtn()
{
  const bool show = !m_ui->detailsPane->isVisible();
  m_ui->detailsPane->setVisible(show);
  // The pane is not kept up to date on purpose by this method while closed, so it is filled for
  // the current tab as it opens.
  if (show)
    updateDetailsAndPreview(m_ui->tabs->currentIndex());
  m_ui->tbToggleDetails->setChecked(show);
}

void CVySheetGroupPalettePanel::clickedPreview()
{
  const bool show = !m_ui->previewPane->isVisible();
  m_ui->previewPane->setVisible(show);
  if (show)
    updateDetailsAndPreview(m_ui->tabs->currentIndex());
  // Set from the new state and not toggled, so the button stays right when the pane's own cross
  // was used.
  m_ui->tbTogglePreview->setChecked(show);
}

void CVySheetGroupPalettePanel::clickedHelp()
{
  CVyProfile* profile = currentProfile();
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  // Without a help service or a profile's system files, the click does nothing.
  if (CVyHelp* help = GetVyHelp())
    if (files)
      help->Help(files->GetHelpFile(), 134372, false, nullptr, 16);
}

void CVySheetGroupPalettePanel::clickedRefresh()
{
  // Tab 2 has its own refresh. The other two share that of the sheet list, forced here even when
  // status checking is off.
  if (m_ui->tabs->currentIndex() != 2)
    refreshSheetList(true);
  else if (m_viewTabs)
    m_viewTabs->refreshModelViews(true);
}

void CVySheetGroupPalettePanel::showRecentMenu(QMenu* menu)
{
  // New files are put in front, so the oldest ones fall off the end: with twelve entries the last
  // two go.
  while (m_recentItems.size() > 10)
    m_recentItems.removeLast();
  for (const QString& path : m_recentItems) {
    QAction* action = menu->addAction(path);
    // The path is captured by value, because the list it comes from may change before the call.
    // With widget() as its context, the delayed call is dropped if the content is gone by then.
    QObject::connect(action, &QAction::triggered, menu, [this, path] {
      // After the menu has closed: opening may ask and may change this list.
      QTimer::singleShot(0, widget(), [this, path] { openSheetGroupFromFile(path); });
    });
  }
}

void CVySheetGroupPalettePanel::showFilterMenu(QMenu* menu)
{
  const struct
  {
    const char* text;
    int icon;
    int filter;
  } rows[] = {{"View by Class", 31, 0}, {"View by Drawing Sheet", 32, 1}};
  for (const auto& row : rows) {
    QAction* action = menu->addAction(CSheetgroupsHelper::getIcon(row.icon, false), tr(row.text));
    const int filter = row.filter;
    // The chosen value is kept first, so the tooltip, icon and button states set next follow it;
    // then the tabs are told. The destructor stores it for the next session.
    QObject::connect(action, &QAction::triggered, menu, [this, filter] {
      m_svFilter = filter;
      setSVFilterState();
      if (m_viewTabs)
        m_viewTabs->setFilter(filter);
    });
  }
}

void CVySheetGroupPalettePanel::showPreviewNotAvailable()
{
  // The three widgets share one place in the pane, so showing the notice means hiding the other
  // two.
  if (m_ui->previewNotAvailable)
    m_ui->previewNotAvailable->show();
  if (m_ui->previewWidget)
    m_ui->previewWidget->hide();
  if (m_ui->previewBlank)
    m_ui->previewBlank->hide();
}

namespace
{
QString odText(const OdString& s) { return QString::fromStdWString(s.c_str()); }
OdString odOf(const QString& s) { return OdString(s.toStdWString().c_str()); }

// The same file, however the path is written.
bool sameFile(const QString& a, const QString& b)
{
  // An empty path would become the working folder when made absolute, and two empty ones would
  // then look alike.
  if (a.isEmpty() || b.isEmpty())
    return false;
  // Dots are cleaned out as well: /p/x/../a.dwg and /p/a.dwg count as the same file. Letter case
  // still matters.
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// Whether the sheet shows that layout: the drawing, and the layout's handle (its name where either
// side has no handle).
bool showsLayout(const dst::OdSmSheet* sheet, const QString& drawing, const QString& layout,
                 const QString& handle)
{
  const dst::OdSmDbLayoutReferencePtr reference = sheet->getLayout();
  if (reference.isNull())
    return false;
  // When the reference cannot be resolved, the name stored in it is compared instead.
  const OdString resolved = reference->resolveFileName();
  if (!sameFile(odText(resolved.isEmpty() ? reference->getFileName() : resolved), drawing))
    return false;
  const QString held = odText(reference->getAcDbHandle());
  // The handle decides when both sides have one, since a layout keeps it through a rename. A sheet
  // that still holds the old name is then found all the same, and the name is not looked at.
  if (!held.isEmpty() && !handle.isEmpty())
    return held.compare(handle, Qt::CaseInsensitive) == 0;
  return odText(reference->getName()).compare(layout, Qt::CaseInsensitive) == 0;
}

// The first sheet of that layout, depth first, with the subset that holds it.
dst::OdSmSheetPtr findSheet(dst::OdSmSubset* subset, const QString& drawing, const QString& layout,
                            const QString& handle, dst::OdSmSubsetPtr* owner)
{
  // A nested subset is searched completely before the components after it, so with two sheets of
  // one layout the earlier in tree order is returned. owner may be null; it is set on a match and
  // otherwise left as it was.
  auto components = subset->getSheetEnumerator();
  while (dst::OdSmComponentPtr component = components.next()) {
    if (auto* inner = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      if (dst::OdSmSheetPtr found = findSheet(inner, drawing, layout, handle, owner); !found.isNull())
        return found;
    } else if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get())) {
      if (showsLayout(sheet, drawing, layout, handle)) {
        if (owner)
          *owner = dst::OdSmSubsetPtr(subset);
        return dst::OdSmSheetPtr(sheet);
      }
    }
  }
  return dst::OdSmSheetPtr();
}

// Characters no sheet view number or title may hold (they end up in names and field codes).
bool hasForbiddenCharacter(const QString& text)
{
  static const QString forbidden = QStringLiteral("<>/\\\":;?*|,=`");
  // Control characters are refused too: A-101 passes, while A/101 or a text with a tab does not.
  for (const QChar c : text)
    if (forbidden.contains(c) || c.unicode() < 0x20)
      return true;
  return false;
}
} // namespace

namespace
{
CVyUISheetGroupTreeItem* findItem(CVyUISheetGroupTreeItem* item, const QString& drawing,
                                  const QString& layout, const QString& handle)
{
  if (!item)
    return nullptr;
  // Children come before the item itself. The match is made by showsLayout, as in findSheet, so
  // tree and database are searched by the same rule.
  for (int i = 0; i < item->childrenCount(); ++i)
    if (CVyUISheetGroupTreeItem* found = findItem(item->childAt(i), drawing, layout, handle))
      return found;
  auto* sheet = item->getItemType() == kItemSheet ? dynamic_cast<dst::OdSmSheet*>(item->node()) : nullptr;
  return sheet && showsLayout(sheet, drawing, layout, handle) ? item : nullptr;
}
} // namespace

CVyUISheetGroupTreeItem* CVySheetGroupPalettePanel::findSheetItem(const QString& drawing,
                                                                  const QString& layout,
                                                                  const QString& handle) const
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!model || drawing.isEmpty())
    return nullptr;
  return findItem(model->getRootNode(), drawing, layout, handle);
}

// Writes a layout's new name into the sheet that shows it, in the current set only. The fourth
// argument is not used. Nothing happens without an open set, a new name or a matching sheet.
void CVySheetGroupPalettePanel::renameSheet(const CVyString& drawing, const CVyString& oldLayout,
                                            const CVyString& handle, const CVyString&,
                                            const CVyString& newLayout)
{
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  if (db.isNull() || db->getSheetSet().isNull() || newLayout.toQString().isEmpty())
    return;
  // The old name counts where the sheet or the caller has no handle; otherwise the sheet is found
  // by handle.
  dst::OdSmSheetPtr sheet = findSheet(db->getSheetSet().get(), drawing.toQString(), oldLayout.toQString(),
                                      handle.toQString(), nullptr);
  if (sheet.isNull())
    return;
  {
    // The inner block releases the lock before the list is refreshed and the listeners are told.
    CVyDWLFileWriteLocker locker(db.get());
    sheet->getLayout()->setName(odOf(newLayout.toQString()));
    if (!locker.acceptChanges())
      qWarning("The sheet set %s could not be saved.", qPrintable(fileOf(db.get())));
  }
  refreshSheetList(true);
  emitOdSmDbListUpdated(db.get(), 4);
}

void CVySheetGroupPalettePanel::renameRenumberSV(const OdString& viewHandle)
{
  if (m_viewTabs)
    m_viewTabs->renameRenumberSV(viewHandle);
}

// Sets the number, the title or both of the sheet view with that handle. A null pointer leaves
// that part alone.
void CVySheetGroupPalettePanel::renameRenumberSV(const OdString& viewHandle, const OdString* number,
                                                 const OdString* title, bool makeUnique)
{
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  if (db.isNull() || viewHandle.isEmpty() || (!number && !title))
    return;
  // Both texts are checked before anything is written, so one bad text stops the whole change and
  // not just its own half.
  if ((number && hasForbiddenCharacter(odText(*number))) || (title && hasForbiddenCharacter(odText(*title))))
    return;
  dst::OdSmSheetViewPtr view;
  // The handle belongs to the named view in the drawing, not to an object of the sheet set, so the
  // objects are gone through until a sheet view refers to it. Letter case in the handle does not
  // matter.
  auto objects = db->enumerate();
  while (dst::OdSmPersistPtr object = objects.next()) {
    auto* candidate = dynamic_cast<dst::OdSmSheetView*>(object.get());
    if (candidate && !candidate->getNamedView().isNull() &&
        odText(candidate->getNamedView()->getAcDbHandle()).compare(odText(viewHandle), Qt::CaseInsensitive) ==
          0) {
      view = dst::OdSmSheetViewPtr(candidate);
      break;
    }
  }
  if (view.isNull())
    return;
  {
    CVyDWLFileWriteLocker locker(db.get());
    // The title is made unique when that is asked for and the view tabs exist; otherwise it is
    // stored as given.
    if (number)
      view->setNumber(*number);
    // A unique title leaves the view itself out of the test.
    if (title)
      view->setTitle(makeUnique && m_viewTabs ? m_viewTabs->uniqueTitle(*title, view.get()) : *title);
    if (!locker.acceptChanges())
      qWarning("The sheet set %s could not be saved.", qPrintable(fileOf(db.get())));
  }
  std::map<OdString, std::pair<OdString, OdString>> names;
  // Read back from the view and not taken from the arguments, so observers get the title as it was
  // made unique and also the part that did not change.
  names[viewHandle] = std::make_pair(view->getNumber(), view->getTitle());
  if (m_viewTabs)
    if (QAbstractItemModel* shown = m_viewTabs->currentSheetViews())
      emit shown->layoutChanged();
  if (auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface()))
    service->Fire_OnViewNameChanged(names);
}

// Selects the first top item of the sheet list, or nothing when the list is empty. The former
// selection is dropped in both cases.
void CVySheetGroupPalettePanel::selectTreeItems()
{
  m_selected.clear();
  m_pressed = nullptr;
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  QTreeView* view = sheetListView();
  if (!model || !model->getRootNode() || model->getRootNode()->childrenCount() == 0) {
    if (view && view->selectionModel())
      view->selectionModel()->clearCurrentIndex();
    return;
  }
  CVyUISheetGroupTreeItem* top = model->getRootNode()->childAt(0);
  // Set directly, so the selection holds even when no view is showing this model.
  m_selected = {top};
  m_pressed = top;
  // An index means something only to the model that made it, so the view must be showing this one.
  if (view && view->selectionModel() && view->model() == model)
    view->selectionModel()->setCurrentIndex(model->indexOf(top), QItemSelectionModel::ClearAndSelect);
}
