#include "customisation/cvyuiimpl.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QShortcut>
#include <QToolBar>
#include <QUuid>

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

#include "startup/cvyapplication.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"

namespace
{
constexpr int kDeferredUpdateEvent = 1285;

CVyMainWindowImpl* MainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

// Walks a list of items fixed when the iterator was made.
class CVyUIListIterator : public CVyUIIterator
{
public:
  explicit CVyUIListIterator(std::vector<void*> items) : m_items(std::move(items)) {}
  bool Done() const override { return m_position >= m_items.size(); }
  void Next() override
  {
    if (!Done())
      ++m_position;
  }
  void Rewind() override { m_position = 0; }
  void* GetItem() const override { return Done() ? nullptr : m_items[m_position]; }

private:
  std::vector<void*> m_items;
  size_t m_position = 0;
};
} // namespace

CVyUIImpl::CVyUIImpl() = default;

CVyUIImpl::~CVyUIImpl() = default;

bool CVyUIImpl::AddWorkspace(CVyUIWorkspaceImpl* workspace)
{
  if (!workspace || GetWorkspace(workspace->GetName()))
    return false;
  m_workspaces.emplace_back(workspace);
  return true;
}

CVyUIWorkspace* CVyUIImpl::GetWorkspace(const CVyString& name)
{
  for (const auto& workspace : m_workspaces) {
    if (workspace->GetName() == name)
      return workspace.get();
  }
  return nullptr;
}

CVyUIIterator* CVyUIImpl::CreateWorkspaceIterator()
{
  std::vector<void*> items;
  for (const auto& workspace : m_workspaces)
    items.push_back(static_cast<CVyUIWorkspace*>(workspace.get()));
  return new CVyUIListIterator(std::move(items));
}

bool CVyUIImpl::SetCurrentWorkspace(CVyUIWorkspace* workspace)
{
  m_currentWorkspace = workspace;
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (mainWindow && (mainWindow->isFullScreen() || m_cleanScreen)) {
    m_cleanScreen = false;
    mainWindow->setWindowState(mainWindow->GetPreviousFullScreenWindowState());
  }
  return true;
}

void CVyUIImpl::Update(bool)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow)
    return;
  // Several updates in a row are served by one rebuild.
  QCoreApplication::removePostedEvents(mainWindow, kDeferredUpdateEvent);
  QCoreApplication::postEvent(mainWindow, new QEvent(static_cast<QEvent::Type>(kDeferredUpdateEvent)));
}

void CVyUIImpl::SetCleanScreenState(bool clean)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow || clean == m_cleanScreen)
    return;
  if (clean) {
    for (CVyDockWidgetImpl* frame : mainWindow->GetDockWidgetList()) {
      if (!frame->GetObjectName().equalNoCase(CVyString(L"CommandWindow")))
        frame->GetVyWidget()->hide();
    }
    mainWindow->SetPreviousFullScreenWindowState(mainWindow->windowState());
    mainWindow->setWindowState(Qt::WindowNoState);
    mainWindow->setWindowState(Qt::WindowFullScreen);
  } else {
    mainWindow->setWindowState(mainWindow->GetPreviousFullScreenWindowState());
  }
  m_cleanScreen = clean;
}

bool CVyUIImpl::LoadResourceFile(const CVyString&, CVyUIGroup** group)
{
  if (group)
    *group = nullptr;
  return false;
}

CVyUIIterator* CVyUIImpl::CreateGroupIterator() { return new CVyUIListIterator({}); }

CVyString CVyUIImpl::CreateUniqueID() { return QUuid::createUuid().toString(); }

CVyString CVyUIImpl::ToolbarObjectName(CVyUIGroup* group, CVyUIToolbarItem* item)
{
  CVyString name = group ? group->GetName() : CVyString();
  name += L"_";
  if (item)
    name += item->GetUID();
  return name;
}

namespace
{
short currentLOCKUI()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host ? host->getLOCKUI() : 0;
}

QToolBar* findToolBar(QMainWindow* window, const CVyString& objectName)
{
  const QString name = objectName.toQString();
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    if (bar->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return bar;
  }
  return nullptr;
}

// Bit 1 locks docked toolbars, bit 4 floating ones; while the docked ones are locked a floating
// toolbar may not dock either.
void applyLOCKUI(QToolBar* bar, short lockui)
{
  if (bar->isFloating()) {
    bar->setMovable(!(lockui & 4));
    bar->setAllowedAreas((lockui & 1) ? Qt::NoToolBarArea : Qt::AllToolBarAreas);
  } else {
    bar->setMovable(!(lockui & 1));
  }
}
} // namespace

void CVyUIImpl::OnLOCKUIChanged()
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow)
    return;
  const short lockui = currentLOCKUI();
  std::unique_ptr<CVyUIIterator> groups(CreateGroupIterator());
  for (; groups && !groups->Done(); groups->Next()) {
    auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
    CVyUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
    // The count is read again after each item: a toolbar may change its group's collection.
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
      CVyUIToolbarItem* item = toolbars->GetItem(i);
      if (QToolBar* bar = item ? findToolBar(mainWindow, ToolbarObjectName(group, item)) : nullptr)
        applyLOCKUI(bar, lockui);
    }
  }
}

namespace
{
bool hasShortcutFor(QWidget* widget, const QKeySequence& key)
{
  for (QShortcut* shortcut : widget->findChildren<QShortcut*>()) {
    if (shortcut->key() == key)
      return true;
  }
  return false;
}

// A shortcut on the widget for the key, named by its portable text like every runtime shortcut;
// it goes with the widget, and with the original when that goes first.
QShortcut* makeCopy(QWidget* widget, const QKeySequence& key, QObject* original)
{
  auto* copy = new QShortcut(key, widget, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  copy->setObjectName(key.toString(QKeySequence::PortableText));
  QObject::connect(original, &QObject::destroyed, copy, &QObject::deleteLater);
  return copy;
}
} // namespace

void CVyUIImpl::CreateShortcutsForWidget(QWidget* widget)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!widget || !mainWindow || widget == mainWindow)
    return;
  // The shortcut objects of the main window: the customisation's keys and the fixed function keys.
  for (QShortcut* original : mainWindow->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QKeySequence key = original->key();
    if (key.isEmpty() || hasShortcutFor(widget, key))
      continue;
    QShortcut* copy = makeCopy(widget, key, original);
    copy->setAutoRepeat(original->autoRepeat());
    // The original's own handlers run, as if it had been pressed in the main window; a disabled
    // original stays quiet here too.
    QObject::connect(copy, &QShortcut::activated, original, [original] {
      if (original->isEnabled())
        emit original->activated();
    });
    QObject::connect(copy, &QShortcut::activatedAmbiguously, original, [original] {
      if (original->isEnabled())
        emit original->activatedAmbiguously();
    });
  }
  // The keys of the main window's own actions.
  for (QAction* action : mainWindow->actions()) {
    for (const QKeySequence& key : action->shortcuts()) {
      if (key.isEmpty() || hasShortcutFor(widget, key))
        continue;
      QShortcut* copy = makeCopy(widget, key, action);
      QObject::connect(copy, &QShortcut::activated, action, [action] {
        if (action->isEnabled())
          action->trigger();
      });
    }
  }
}
