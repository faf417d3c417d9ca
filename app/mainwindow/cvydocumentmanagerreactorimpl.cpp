#include "mainwindow/cvydocumentmanagerreactorimpl.h"

#include <QMdiSubWindow>
#include <QSignalBlocker>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "mainwindow/cvyworkspaceimpl.h"
#include "startup/cvyapplication.h"

namespace
{
CVyDocumentWindowImpl* windowOf(CVyDocument* document)
{
  return document ? qobject_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow()) : nullptr;
}

// The window manager of the main window; null before the main window exists and after it went.
CVyDocumentWindowManager* windowManager()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* frame = hub ? dynamic_cast<CVyMainWindowImpl*>(hub->GetMainFrame()) : nullptr;
  return frame ? frame->GetDocumentWindowManager() : nullptr;
}

bool startedHidden()
{
  CVyApplication* app = GetApp();
  return app && app->GetStartupSwitches().IsHidden();
}

// The document's window shows for the first time while this lives: its device may make the
// first picture's geometry meanwhile on other threads.
class FirstShow
{
public:
  explicit FirstShow(CVyDocument* document)
    : m_device(document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr)
  {
    if (m_device)
      m_device->BeginFirstShow();
  }
  ~FirstShow()
  {
    if (m_device)
      m_device->EndFirstShow();
  }
  FirstShow(const FirstShow&) = delete;
  FirstShow& operator=(const FirstShow&) = delete;

private:
  CVyDisplayDevice* m_device;
};

int documentCount()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  return documents ? documents->GetDocumentCount() : 0;
}
} // namespace

void CVyDocumentManagerReactorImpl::DocumentCreated(CVyDocument* document)
{
  CVyDocumentWindowImpl* window = windowOf(document);
  if (!window)
    return;
  if (CVyDocumentWindowManager* manager = windowManager())
    if (manager->AddWindow(window))
      window->ArrangeWindows();
  if (QWidget* area = window->GetOverallWindow()) {
    area->setEnabled(true);
    area->setCursor(Qt::BlankCursor);
    area->update();
  }
}

void CVyDocumentManagerReactorImpl::DocumentToBeDeactivated(CVyDocument* document)
{
  CVyDocumentWindowImpl* window = windowOf(document);
  if (window && window->parentWidget())
    window->parentWidget()->setEnabled(false);
}

void CVyDocumentManagerReactorImpl::DocumentActivated(CVyDocument*)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVyDocumentWindowImpl* window = windowOf(active);
  if (!window)
    return;
  QWidget* frame = window->parentWidget();
  if (CVyDocumentWindowManager* manager = windowManager()) {
    const QSignalBlocker blocker(manager);
    if (frame && !frame->isVisible() && !startedHidden()) {
      const FirstShow showing(active);
      if (manager->IsTopLevelMode()) {
        frame->show();
      } else {
        // Still the one active before this document: a maximized drawing keeps the next one
        // maximized too.
        CVyWorkspaceImpl* workspace = manager->GetWorkspace();
        QMdiSubWindow* previous = workspace ? workspace->activeSubWindow() : nullptr;
        if (documentCount() <= 1 || !previous || previous->isMaximized()) {
          // A hidden sub-window shows at its normal size before it maximizes, and a drawing's
          // view draws at once at every size it is given: it draws once, maximized, as it shows.
          // The view itself shows only then, so that its surface is made once, at that size.
          const bool updates = frame->updatesEnabled();
          frame->setUpdatesEnabled(false);
          QWidget* view = window->GetOverallWindow();
          const bool showView = view && !view->isHidden();
          if (showView)
            view->hide();
          frame->showMaximized();
          if (showView)
            view->show();
          frame->setUpdatesEnabled(updates);
          if (updates)
            frame->repaint();
        } else {
          frame->show();
        }
      }
    }
    manager->SetActiveSubWindow(window);
  }
  if (frame)
    frame->setEnabled(true);
  if (!active->GetVyDatabase())
    return;
  CVySystemServices* services = GetVySystemServices();
  if (CVyMainFrame* main = services ? services->GetMainFrame() : nullptr)
    if (auto* bar = dynamic_cast<CVyStatusBarImpl*>(main->GetStatusBar()))
      bar->UpdateButtons(active);
  if (QWidget* area = window->GetOverallWindow()) {
    area->setEnabled(true);
    if (CVyTestUtils::IsGUIEnabled())
      area->setFocus(Qt::OtherFocusReason);
    area->setCursor(Qt::ArrowCursor);
    area->setCursor(Qt::BlankCursor);
    area->update();
  }
  if (CVyDocumentWindowManager* manager = windowManager())
    if (manager->IsTopLevelMode())
      QMetaObject::invokeMethod(window, "ArrangeWindows", Qt::QueuedConnection);
}

void CVyDocumentManagerReactorImpl::DocumentDestroyed(CVyDocument* document, const CVyString&)
{
  CVyDocumentWindowImpl* window = windowOf(document);
  CVyDocumentWindowManager* manager = windowManager();
  if (window && manager && GetApp())
    manager->RemoveWindow(window);
}
