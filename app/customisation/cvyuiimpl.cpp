#include "customisation/cvyuiimpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUuid>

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
