#include "mainwindow/cvymainwindowimpl.h"

#include "startup/cvyapplication.h"
#include "mainwindow/cvycommandwindow.h"
#include "docking/cvydockwidgetimpl.h"

CVyMainWindowImpl::CVyMainWindowImpl(QWidget* parent) : QMainWindow(parent)
{
  auto* frame = new CVyDockWidgetImpl(CVyString(L"CommandWindow"), this);
  m_commandWindow = new CVyCommandWindow(frame);
  frame->SetInternalWidget(m_commandWindow);
  addDockWidget(Qt::BottomDockWidgetArea, frame);
}

CVyMainWindowImpl::~CVyMainWindowImpl()
{
  // Readers of the palette states ask the application; they must not reach a dying window.
  CVyApplication* application = GetApp();
  if (application && application->GetMainFrameImpl() == this)
    application->SetMainFrameImpl(nullptr);
}

std::vector<CVyDockWidgetImpl*> CVyMainWindowImpl::GetDockWidgetList() const
{
  const QList<CVyDockWidgetImpl*> frames = findChildren<CVyDockWidgetImpl*>();
  return std::vector<CVyDockWidgetImpl*>(frames.begin(), frames.end());
}

CVyDockWidgetImpl* CVyMainWindowImpl::GetDockWidget(QWidget* widget) const
{
  return qobject_cast<CVyDockWidgetImpl*>(widget);
}
