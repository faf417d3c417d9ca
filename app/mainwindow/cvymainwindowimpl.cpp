#include "mainwindow/cvymainwindowimpl.h"

#include "docking/newcvypalettewidget.h"
#include "docking/oldcvypalettewidget.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QTimer>
#include <QGuiApplication>
#include <QShortcut>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>

#include "DbHostAppServices.h"
#include "RxInit.h"
#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvydynamicinputtracker.h"
#include "cvyeditor.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "cvytestutils.h"
#include "cvypropertieswindow.h"
#include "cvysystemservices.h"
#include "docking/cvydockwidgetimpl.h"
#include "docking/cvydockwidgetmac.h"
#include "docking/newcvydockwidgetwin.h"
#include "docking/oldcvydockwidgetwin.h"
#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvycommandwindowoutput.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvymenubarimpl.h"
#include "mainwindow/cvyoptiontoolbar.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "mainwindow/cvycustompropertieswidgetmanagerimpl.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvydropgeometry.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "mainwindow/cvyworkspaceimpl.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "cvyresources.h"
#include "startup/cvyapplication.h"
#include "startup/cvymacstyle.h"
#include "startup/vycustomevents.h"
#include "cvymainwindowhelpers.h"

namespace
{
constexpr int kLargestSize = 16777215; // QWIDGETSIZE_MAX

// The menu index of every dock name for the life of the process, so that a panel added again
// keeps its place in the menus.
std::map<CVyString, int>& DockMenuIndices()
{
  static std::map<CVyString, int> indices;
  return indices;
}

// The restore flags of hideApplicationWindows: tool matrix, properties, command, options.
bool s_restore[4] = {false, false, false, false};

const QSize kMinimumWindowSize(640, 480);

// The DEBUGMODE2 bit that chooses the old palette frames.
constexpr int kOldPalettesBit = 67108864;

bool OldPalettesChosen()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host && (host->getDEBUGMODE2() & kOldPalettesBit) != 0;
}
} // namespace

namespace
{
// The interface style the user chose with COLORTHEME (the style switch sets it for the next
// start): the dark one stores theme 3 with the hub and draws with the application style.
void ApplyInterfaceStyle()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVyResources* resources = GetVyResources();
  CVyHostAppServices* host = VyMainWindow::HostServices();
  const bool dark = resources && resources->IsOfficeStyle() && host && host->getCOLORTHEME() != 0;
  hub->SetRibbonTheme(static_cast<CVyUIStyle::UIStyle>(dark ? 3 : 0));
  if (!dark)
    return;
  auto* style = new CVyMacStyle;
  style->setTheme(17);
  style->setDialogsIgnored(true);
  style->setScrollBarsIgnored(false);
  style->setMDIWindowTitleIgnored(true);
  QApplication::setStyle(style);
}
} // namespace

// Resources of a static library are registered by name from outside any namespace.
static void loadShellImages()
{
  static const bool loaded = [] {
    Q_INIT_RESOURCE(shell);
    return true;
  }();
  (void)loaded;
}

CVyMainWindowImpl::CVyMainWindowImpl(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
  loadShellImages();
  VyDocking::LoadImages();
  ApplyInterfaceStyle();
  if (CVyApplication* application = GetApp())
    application->SetMainFrameImpl(this);
  setFocusPolicy(focusPolicy());
  m_initialized = false;
  m_useOldPalettes = OldPalettesChosen();

  m_documentWindowManager = new CVyDocumentWindowManager(this, false);
  // Geometry dragged between drawings comes back as this hidden command.
  VyDropData::RegisterCommand();

  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(ProgramName());

  m_commandWindow = new CVyCommandWindow(nullptr);
  m_commandWindowOutput = std::make_unique<CVyCommandWindowOutput>(m_commandWindow);
  m_propertiesWindow = new CVyPropertiesWindow(nullptr);
  m_propertiesWindow->SetDisabledOnCommand(true);
  SetCustomPropertiesWidgetManager(new CVyCustomPropertiesWidgetManagerImpl);

  m_matrixToolbar = new CVyMatrixToolbar(this);
  // The menu bar belongs to the window; the UI manager fills it.
  m_menuBar = new CVyMenuBarImpl(this);
  setMenuBar(m_menuBar);
  m_toolBars = std::make_unique<CVyToolBarsImpl>(this);
  m_statusBar = new CVyStatusBarImpl(this);
  setStatusBar(m_statusBar);
  m_layoutChangeTimer = new QTimer(this);
  m_layoutChangeTimer->setSingleShot(true);
  m_layoutChangeTimer->setInterval(1000);
  connect(m_layoutChangeTimer, &QTimer::timeout, this, [this] {
    // What the user arranges is kept as it changes; a window nobody sees arranges nothing.
    const QString platform = QGuiApplication::platformName();
    if (isVisible() && GetInitialized() && platform != QLatin1String("offscreen") &&
        platform != QLatin1String("minimal"))
      SaveLayout(true);
    emit layoutChanged();
  });
  m_optionToolBar = new CVyOptionToolBar(nullptr);
  m_optionToolBar->setObjectName(QStringLiteral("CVyOptionToolBar"));

  setDockNestingEnabled(false);
  setDockOptions(QMainWindow::ForceTabbedDocks);
  setProperty("Dockwidgets_Always_Show_TabBar", true);

  const CVyString noIcon;
  // Without a stored layout (a first run) the palettes show docked right as tabs and the command
  // window at the bottom; a layout the UI manager restores later sets them as they were left.
  m_propertiesDock = AddDockableWidget(
    m_propertiesWindow, Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
    tr("Properties"), CVyString(L"PropertyWindow"), 282, 142, -1, -1, -1, -1, true, false, false, noIcon);
  m_commandDock = AddDockableWidget(
    m_commandWindow, Qt::BottomDockWidgetArea, Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
    tr("Command Window"), CVyString(L"CommandWindow"), 344, 18, -1, -1, -1, 120, true, false, false, noIcon);
  m_optionsDock =
    AddDockableWidget(m_optionToolBar, Qt::TopDockWidgetArea, Qt::TopDockWidgetArea, tr("Options Toolbar"),
                      CVyString(L"OptionToolBar"), -1, -1, -1, -1, -1, -1, false, false, false, noIcon);
  m_optionToolBar->SetDockWidget(dynamic_cast<CVyDockWidgetImpl*>(m_optionsDock));
  m_commandWindow->SetOptionToolBar(m_optionToolBar);
  // The key the command window's close question names brings it back (and closes it again).
  auto* commandKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_9), this);
  commandKey->setObjectName(QStringLiteral("Ctrl+9"));
  connect(commandKey, &QShortcut::activated, this,
          [this] { ShowCommandWindow(!m_commandDock || !m_commandDock->isVisible()); });
  m_matrixDock = AddDockableWidget(
    m_matrixToolbar, Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
    tr("Tool Matrix"), CVyString(L"MatrixToolbarWindow"), -1, -1, -1, -1, -1, -1, true, false, false, noIcon);
  if (auto* matrixDock = qobject_cast<QDockWidget*>(m_matrixDock)) {
    auto* matrix = static_cast<CVyMatrixToolbar*>(m_matrixToolbar);
    connect(matrixDock, &QDockWidget::topLevelChanged, matrix, &CVyMatrixToolbar::onDockWidgetTopLevel);
    connect(matrixDock, &QDockWidget::visibilityChanged, matrix, &CVyMatrixToolbar::visibilityChanged);
    connect(matrixDock, &QDockWidget::dockLocationChanged, matrix, &CVyMatrixToolbar::onDockLocationChanged);
    // The palette frames tell when they hide themselves and when they join or leave a tab group:
    // a tab group is as wide as its widest palette needs, so a tabbed matrix keeps the expanded
    // view rather than leave a blank strip beside its small columns. A closed palette keeps its
    // place in the group but shares no tab, and a restored one hides only after it was tabbed, so
    // the group is looked at once the event loop has settled it.
    auto followTabs = [this, matrix, matrixDock] {
      const QList<QDockWidget*> tabbed = tabifiedDockWidgets(matrixDock);
      const bool shared =
        std::any_of(tabbed.begin(), tabbed.end(), [](const QDockWidget* other) { return !other->isHidden(); });
      if (shared != matrix->IsTabified())
        matrix->onDockWidgetTabified(shared);
    };
    auto followTabsLater = [matrix, followTabs](bool) { QTimer::singleShot(0, matrix, followTabs); };
    if (auto* palette = qobject_cast<NewCVyPaletteWidget*>(matrixDock)) {
      connect(palette, &NewCVyPaletteWidget::autohideStateChanged, matrix,
              &CVyMatrixToolbar::onAutohideStateChanged);
      connect(palette, &NewCVyPaletteWidget::tabified, matrix, followTabsLater);
    } else if (auto* old = qobject_cast<OldCVyPaletteWidget*>(matrixDock)) {
      connect(old, &OldCVyPaletteWidget::autohideStateChanged, matrix,
              &CVyMatrixToolbar::onAutohideStateChanged);
      connect(old, &OldCVyPaletteWidget::tabified, matrix, followTabsLater);
    }
    // The stored layout was applied before anyone listened.
    followTabsLater(true);
  }

  setAcceptDrops(true);
  setAnimated(false);
  connect(m_documentWindowManager, &CVyDocumentWindowManager::subWindowActivated, this,
          &CVyMainWindowImpl::OnActiveDocumentChanged);
  if (layout())
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
  if (qApp)
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &CVyMainWindowImpl::onApplicationStateChanged);

  setAttribute(Qt::WA_InputMethodEnabled, true);
  m_windowBlocked = false;
  m_previousFullScreenState = windowState();
  setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
  setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
}

CVyMainWindowImpl::~CVyMainWindowImpl()
{
  // The toolbars go while the whole window still stands.
  m_toolBars.reset();
  VyDropData::UnregisterCommand();
  // Only the registry this window made is taken back; a module's own stays.
  CVyCustomPropertiesWidgetManager* manager = GetCustomPropertiesWidgetManager();
  if (dynamic_cast<CVyCustomPropertiesWidgetManagerImpl*>(manager)) {
    SetCustomPropertiesWidgetManager(nullptr);
    delete manager;
  }
  // Readers of the palette states ask the application; they must not reach a dying window.
  CVyApplication* application = GetApp();
  if (application && application->GetMainFrameImpl() == this)
    application->SetMainFrameImpl(nullptr);
}

QString CVyMainWindowImpl::ProgramName() const
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  return host ? QString::fromStdWString(host->program().str()) : QCoreApplication::applicationName();
}

QMenuBar* CVyMainWindowImpl::GetMenuBar() { return m_menuBar; }
CVyStatusBar* CVyMainWindowImpl::GetStatusBar() { return m_statusBar; }

CVyMainFrame::CVyToolBars* CVyMainWindowImpl::GetToolBars() { return m_toolBars.get(); }

WId CVyMainWindowImpl::GetWindowHandle() const { return const_cast<CVyMainWindowImpl*>(this)->winId(); }

QWidget* CVyMainWindowImpl::GetWorkspace() { return GetWorkspaceImpl(); }

CVyWorkspaceImpl* CVyMainWindowImpl::GetWorkspaceImpl() const
{
  return m_documentWindowManager ? m_documentWindowManager->GetWorkspace() : nullptr;
}

QWidget* CVyMainWindowImpl::GetCommandLine()
{
  return m_commandWindow ? m_commandWindow->GetCommandLine() : nullptr;
}

WId CVyMainWindowImpl::GetCommandLineWindowHandle() { return m_commandWindow ? m_commandWindow->winId() : 0; }

WId CVyMainWindowImpl::GetCommandHistoryWindowHandle() { return 0; }

CVyString CVyMainWindowImpl::GetInput() const
{
  return m_commandWindow ? m_commandWindow->GetCommandLine()->GetUserInput() : CVyString();
}

bool CVyMainWindowImpl::IsTextWindowVisible() const
{
  return m_commandWindow && m_commandWindow->IsTextWindowVisible();
}

void CVyMainWindowImpl::ClearCommandWindow()
{
  if (m_commandWindow)
    m_commandWindow->ClearCommandWindow();
}

void CVyMainWindowImpl::ShowTextWindow(bool show)
{
  if (m_commandWindow)
    m_commandWindow->ShowSecondWindow(show);
}

void CVyMainWindowImpl::SetInput(const CVyString& text)
{
  if (QWidget* line = GetCommandLine())
    QCoreApplication::postEvent(line, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, text.toQString()));
}

void CVyMainWindowImpl::ShowPropertiesWindow(bool show)
{
  if (!m_propertiesDock)
    return;
  if (show) {
    m_propertiesDock->show();
    m_propertiesDock->raise();
    if (QWidget* line = GetCommandLine())
      line->activateWindow();
  } else {
    m_propertiesDock->hide();
  }
}

void CVyMainWindowImpl::ShowCommandWindow(bool show)
{
  if (!m_commandDock)
    return;
  if (show)
    m_commandDock->show();
  else
    m_commandDock->close();
}

void CVyMainWindowImpl::ShowMatrixToolbarWindow(bool show)
{
  if (!m_matrixToolbar || !m_matrixDock)
    return;
  if (show) {
    m_matrixDock->show();
    m_matrixDock->raise();
  } else {
    m_matrixDock->hide();
  }
}

void CVyMainWindowImpl::ShowOptionToolbar(bool show)
{
  if (m_optionsDock)
    m_optionsDock->setVisible(show);
}

int CVyMainWindowImpl::GetCommandWindowInfo(CVyCommandWindowInfo& info) const
{
  if (m_commandWindow)
    return m_commandWindow->GetInfo(info);
  info = CVyCommandWindowInfo();
  return 5100;
}

QWidget* CVyMainWindowImpl::AddDockableWidget(QWidget* widget, int area, int allowedAreas,
                                              const CVyString& title, const CVyString& name, int minWidth,
                                              int minHeight, int maxWidth, int maxHeight, int width,
                                              int height, bool visible, bool forceVisibleRestart,
                                              bool visibleOnNoDocument, const CVyString& iconPath)
{
  minWidth = std::max(minWidth, 0);
  minHeight = std::max(minHeight, 0);
  if (maxWidth < 0)
    maxWidth = kLargestSize;
  if (maxHeight < 0)
    maxHeight = kLargestSize;

  // Frames keep their names in lower case.
  CVyString key = name;
  key.makeLower();
  const std::vector<CVyDockWidgetImpl*> frames = GetDockWidgetList();
  for (CVyDockWidgetImpl* frame : frames) {
    if (frame->GetObjectName().compare(key) != 0)
      continue;
    frame->SetInternalWidget(widget);
    if (QWidget* frameWidget = frame->GetVyWidget()) {
      frameWidget->setWindowTitle(title.toQString());
      if (auto* dock = qobject_cast<QDockWidget*>(frameWidget))
        dock->setAllowedAreas(static_cast<Qt::DockWidgetAreas>(allowedAreas));
    }
    return frame->GetVyWidget();
  }
  if (!widget)
    return nullptr;

  std::map<CVyString, int>& indices = DockMenuIndices();
  int index = static_cast<int>(frames.size());
  auto stored = indices.find(key);
  if (stored != indices.end())
    index = stored->second;
  for (bool taken = true; taken;) {
    taken = false;
    for (CVyDockWidgetImpl* frame : frames) {
      QWidget* frameWidget = frame->GetVyWidget();
      QVariant value = frameWidget ? frameWidget->property("index") : QVariant();
      if (value.isValid() && value.toInt() == index) {
        ++index;
        taken = true;
        break;
      }
    }
  }
  indices[key] = index;

  // Drawings in windows of their own: panels are free-standing tool windows.
  if (m_documentWindowManager && m_documentWindowManager->IsTopLevelMode()) {
    auto* window = new CVyDockWidgetMac(this);
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    window->SetObjectName(name);
    window->hide();
    window->SetForceVisibleRestart(forceVisibleRestart);
    window->setWindowTitle(title.toQString());
    window->SetVisibleOnNoDocument(visibleOnNoDocument);
    window->SetInternalWidget(widget);
    window->setProperty("index", index);
    window->setMinimumSize(minWidth, minHeight);
    window->setMaximumSize(maxWidth, maxHeight);
    window->resize(width < 0 ? minWidth : width, height < 0 ? minHeight : height);
    if (!ApplyStoredRecord(window))
      window->setVisible(visible || forceVisibleRestart);
    return window;
  }

  if (m_useOldPalettes)
    return AddOldPalette(widget, area, allowedAreas, title, name, index, QSize(minWidth, minHeight),
                         QSize(maxWidth, maxHeight), QSize(width, height), visible || forceVisibleRestart,
                         forceVisibleRestart, visibleOnNoDocument, iconPath);

  // The set-up order the frames rely on.
  auto* frame = new NewCVyDockWidgetWin(this);
  frame->SetObjectName(name);
  frame->hide();
  frame->SetForceVisibleRestart(forceVisibleRestart);
  frame->setWindowTitle(title.toQString());
  if (!iconPath.isEmpty())
    frame->SetDockIcon(QIcon(iconPath.toQString()));
  frame->SetVisibleOnNoDocument(visibleOnNoDocument);
  widget->setAttribute(Qt::WA_LayoutUsesWidgetRect);
  widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  frame->SetInternalWidget(widget);
  frame->setAllowedAreas(static_cast<Qt::DockWidgetAreas>(allowedAreas));
  frame->setProperty("index", index);
  frame->setMinimumSize(minWidth, minHeight);
  frame->setMaximumSize(maxWidth, maxHeight);
  addDockWidget(static_cast<Qt::DockWidgetArea>(area), frame);
  frame->installEventFilter(this);
  connect(frame, &QDockWidget::dockLocationChanged, this, &CVyMainWindowImpl::NoteLayoutChange);
  const int w = width < 0 ? minWidth : width;
  const int h = height < 0 ? minHeight : height;
  frame->resize(w, h);
  // A stored record puts the frame where the user left it and decides its size and visibility.
  if (ApplyStoredRecord(frame))
    return frame;
  // The caller's visibility holds for a panel the saved layout has no record of; a frame waits
  // for the window to show.
  if (visible || forceVisibleRestart)
    VyDocking::ShowWithMainWindow(frame, this);
  // A docked frame gets its size from the window's layout: the command window shows several
  // lines of history, not just its line.
  if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
    if (h > 0)
      resizeDocks({frame}, {h}, Qt::Vertical);
  } else if (w > 0) {
    resizeDocks({frame}, {w}, Qt::Horizontal);
  }
  return frame;
}

QWidget* CVyMainWindowImpl::AddOldPalette(QWidget* widget, int area, int allowedAreas, const CVyString& title,
                                          const CVyString& name, int index, const QSize& minimum,
                                          const QSize& maximum, const QSize& size, bool visible,
                                          bool forceVisibleRestart, bool visibleOnNoDocument,
                                          const CVyString& iconPath)
{
  auto* frame = new OldCVyDockWidgetWin(this);
  frame->SetObjectName(name);
  frame->hide();
  frame->SetForceVisibleRestart(forceVisibleRestart);
  frame->setWindowTitle(title.toQString());
  if (!iconPath.isEmpty())
    frame->SetDockIcon(QIcon(iconPath.toQString()));
  frame->SetVisibleOnNoDocument(visibleOnNoDocument);
  frame->SetInternalWidget(widget);
  frame->setAllowedAreas(static_cast<Qt::DockWidgetAreas>(allowedAreas));
  frame->setProperty("index", index);
  frame->setMinimumSize(minimum);
  frame->setMaximumSize(maximum);
  addDockWidget(static_cast<Qt::DockWidgetArea>(area), frame);
  frame->installEventFilter(this);
  connect(frame, &QDockWidget::dockLocationChanged, this, &CVyMainWindowImpl::NoteLayoutChange);
  const int w = size.width() < 0 ? minimum.width() : size.width();
  const int h = size.height() < 0 ? minimum.height() : size.height();
  frame->resize(w, h);
  if (ApplyStoredRecord(frame))
    return frame;
  if (visible)
    VyDocking::ShowWithMainWindow(frame, this);
  if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
    if (h > 0)
      resizeDocks({frame}, {h}, Qt::Vertical);
  } else if (w > 0) {
    resizeDocks({frame}, {w}, Qt::Horizontal);
  }
  return frame;
}

bool CVyMainWindowImpl::ApplyStoredRecord(CVyDockWidgetImpl* frame)
{
  CVyMainWindowLayout* layout = vyMainWindowLayout(CVyMainWindowLayout::DocumentLayout);
  if (!layout || !layout->dockWidgetData(frame->GetObjectName()))
    return false;
  layout->applyTo(this, CVyMainWindowLayout::DockWidgets, frame);
  return true;
}

std::vector<CVyDockWidgetImpl*> CVyMainWindowImpl::GetDockWidgetList() const
{
  std::vector<CVyDockWidgetImpl*> frames;
  for (QWidget* child : findChildren<QWidget*>())
    if (CVyDockWidgetImpl* frame = CVyDockWidgetImpl::FromWidget(child))
      frames.push_back(frame);
  return frames;
}

CVyDockWidgetImpl* CVyMainWindowImpl::GetDockWidget(QWidget* widget) const
{
  return CVyDockWidgetImpl::FromWidget(widget);
}

CVyDockWidgetImpl* CVyMainWindowImpl::GetDockWidgetByInternalWidget(const QWidget* content) const
{
  for (CVyDockWidgetImpl* frame : GetDockWidgetList())
    if (frame->GetInternalWidget() == content)
      return frame;
  return nullptr;
}

int CVyMainWindowImpl::DockWidgetArea(CVyDockWidgetImpl* frame) const
{
  auto* dock = frame ? qobject_cast<QDockWidget*>(frame->GetVyWidget()) : nullptr;
  return dock ? static_cast<int>(dockWidgetArea(dock)) : 0;
}

bool CVyMainWindowImpl::RemoveDockableWidget(QWidget* frameWidget)
{
  CVyDockWidgetImpl* frame = GetDockWidget(frameWidget);
  if (!frame)
    return false;
  if (QWidget* content = frame->GetInternalWidget())
    content->setParent(nullptr);
  frame->SetInternalWidget(nullptr);
  if (auto* dock = qobject_cast<QDockWidget*>(frame->GetVyWidget()))
    removeDockWidget(dock);
  frame->GetVyWidget()->setParent(nullptr);
  return true;
}

void CVyMainWindowImpl::hideApplicationWindows(bool hide)
{
  QWidget* docks[4] = {m_matrixDock, m_propertiesDock, m_commandDock, m_optionsDock};
  for (int i = 0; i < 4; ++i) {
    CVyDockWidgetImpl* frame = GetDockWidget(docks[i]);
    if (!frame)
      continue;
    QWidget* frameWidget = frame->GetVyWidget();
    if (hide) {
      if (frame->IsOnTop() && frameWidget->isVisible() && frameWidget->isWindow()) {
        frameWidget->hide();
        s_restore[i] = true;
      }
    } else if (s_restore[i]) {
      frameWidget->show();
      s_restore[i] = false;
    }
  }
}

void CVyMainWindowImpl::SetTitleSuffix(const CVyString& suffix)
{
  setWindowTitle(ProgramName() + suffix.toQString());
}

void CVyMainWindowImpl::OnActiveDocumentChanged(QWidget* activated)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  if (!activated || (active && active->GetVyDocumentWindow() == activated))
    return;
  CVyDocument* document = CVyWorkspaceImpl::DocumentOfWindow(activated);
  if (!document)
    return;
  if (active && active->GetVyDatabase() && VyMainWindow::IsQuiescent(active))
    CVyWorkspaceImpl::SendActivation(static_cast<unsigned short>(document->GetVyNumber()));
}

void CVyMainWindowImpl::onApplicationStateChanged(Qt::ApplicationState state)
{
  VyMainWindow::ForEachEditorReactor([state](CVyEditorReactor* reactor) {
    if (state & Qt::ApplicationActive)
      reactor->applicationActivated();
    else if (state & Qt::ApplicationInactive)
      reactor->applicationDeactivated();
  });
}

void CVyMainWindowImpl::keyPressEvent(QKeyEvent* event)
{
  QMainWindow::keyPressEvent(event);
  if (event->isAccepted())
    return;
  const int key = event->key();
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
  QWidget* line = GetCommandLine();
  // A key the line does not take comes back up to this window: it is not relayed twice. Only
  // that key: a command it starts waits in a loop of its own, where the next keys come here too.
  static QEvent* relaying = nullptr;
  if ((!event->text().isEmpty() || arrow) && line && line->isEnabled() && event != relaying) {
    if (CVyTestUtils::IsGUIEnabled())
      line->setFocus(Qt::OtherFocusReason);
    QEvent* const outer = relaying;
    relaying = event;
    QCoreApplication::sendEvent(line, event);
    relaying = outer;
  } else if (line && !line->isEnabled()) {
    // With the command line off for an in-place edit (a note being typed), the keys go to the
    // active drawing's input trackers, which do the editing.
    CVyDocument* active = ACTIVE_DOCUMENT();
    if (auto* inputPoints = active ? dynamic_cast<CVyInputPointManagerImpl*>(active->GetVyUserIO()) : nullptr) {
      inputPoints->UpdateTrackers(event);
      event->accept();
      // The trackers draw what was typed on the drawing's next paint.
      if (QWidget* window = active->GetVyDocumentWindow())
        for (QWidget* part : window->findChildren<QWidget*>())
          part->update();
    }
  }
}

void CVyMainWindowImpl::inputMethodEvent(QInputMethodEvent* event)
{
  QMainWindow::inputMethodEvent(event);
  QWidget* line = GetCommandLine();
  if (event->isAccepted() || !line || !line->isEnabled())
    return;
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  const bool dynamicInput = active && host && host->getDYNMODE() > 0 &&
                            CVyDynamicInputTracker::GetTracker(active) && QApplication::focusWidget() != line;
  if (!dynamicInput) {
    // The window must not take the composition itself while the focus moves to the line.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (CVyTestUtils::IsGUIEnabled())
      line->setFocus(Qt::OtherFocusReason);
    setAttribute(Qt::WA_InputMethodEnabled, true);
  }
  static QEvent* relaying = nullptr;
  if (event == relaying)
    return;
  QEvent* const outer = relaying;
  relaying = event;
  QCoreApplication::sendEvent(line, event);
  relaying = outer;
}

void CVyMainWindowImpl::NoteLayoutChange()
{
  if (m_layoutChangeTimer)
    m_layoutChangeTimer->start();
}

bool CVyMainWindowImpl::eventFilter(QObject* watched, QEvent* event)
{
  switch (event->type()) {
  case QEvent::Move:
  case QEvent::Resize:
  case QEvent::Show:
  case QEvent::Hide:
    NoteLayoutChange();
    break;
  default:
    break;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool CVyMainWindowImpl::SaveLayout(bool toFile)
{
  CVyMainWindowLayout* layout = vyMainWindowLayout(CVyMainWindowLayout::DocumentLayout);
  CVySettingsImpl* settings = GetSettingsImpl();
  if (!layout || !settings)
    return false;
  const int mode = CVyMainWindowLayout::DockWidgets | CVyMainWindowLayout::Geometry;
  // The toolbars are taken from the window only while a drawing's interface shows them: with
  // none open, the layout kept what they were when the last drawing closed.
  // Nor the toolbars or the palettes while the clean screen (full screen) has put them away:
  // the layout holds what they were when it began.
  const bool cleanScreen = isFullScreen();
  const int toolBars =
    CVyToolBarsImpl::CurrentState() == 1 && !cleanScreen ? int(CVyMainWindowLayout::ToolBars) : 0;
  const int taken = cleanScreen ? int(CVyMainWindowLayout::Geometry) : mode;
  layout->getFrom(this, taken | toolBars, CVyMainWindowLayout::DocumentLayout);
  layout->save(settings, mode | CVyMainWindowLayout::ToolBars);
  if (!toFile)
    return true;
  CVyProfileManagerImpl* profiles = CVyProfileManagerImpl::Instance();
  CVyProfileImpl* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile && profile->Flush();
}

void CVyMainWindowImpl::moveEvent(QMoveEvent* event)
{
  QMainWindow::moveEvent(event);
  NoteLayoutChange();
  const long handle = static_cast<long>(static_cast<qint32>(GetWindowHandle()));
  VyMainWindow::ForEachEditorReactor(
    [handle](CVyEditorReactor* reactor) { reactor->mainFrameMovedOrResized(handle, true); });
}

void CVyMainWindowImpl::resizeEvent(QResizeEvent* event)
{
  QMainWindow::resizeEvent(event);
  NoteLayoutChange();
  ApplyMinimumSize(event->size());
  const long handle = static_cast<long>(static_cast<qint32>(GetWindowHandle()));
  VyMainWindow::ForEachEditorReactor(
    [handle](CVyEditorReactor* reactor) { reactor->mainFrameMovedOrResized(handle, false); });
}

void CVyMainWindowImpl::ApplyMinimumSize(const QSize& size)
{
  if (m_settingMinimumSize)
    return;
  const QSize m = kMinimumWindowSize;
  if (size.width() < m.width() || size.height() < m.height()) {
    m_rememberedMinimumSize = minimumSize();
    m_settingMinimumSize = true;
    setMinimumSize(m);
    m_settingMinimumSize = false;
  } else if (size.width() > m.width() && size.height() > m.height() &&
             m_rememberedMinimumSize != minimumSize()) {
    m_settingMinimumSize = true;
    setMinimumSize(m_rememberedMinimumSize);
    m_settingMinimumSize = false;
    m_rememberedMinimumSize = QSize(0, 0);
    update();
  }
}

void CVyMainWindowImpl::closeEvent(QCloseEvent* event)
{
  // The application's filter turns 1284 into the orderly quit; a running operation stops first.
  event->ignore();
  if (CVySystemServices* hub = GetVySystemServices())
    hub->SetUserBreak(true);
  QCoreApplication::postEvent(this, new CVyCustomEvent(VyCustomEvents::QuitRequest, ACTIVE_DOCUMENT()));
}
