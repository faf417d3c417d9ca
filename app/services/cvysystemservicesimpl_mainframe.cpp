// The hub's main-window hooks, the add-in registry's start and stop, and the nested locking of
// the user interface.
#include "cvysystemservicesimpl.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QWidget>

#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvyui.h"
#include "cvyuimenumac.h"

// Disabling calls not yet matched by an enabling one; process-wide, not tied to a hub or a
// document.
int CVySystemServicesImpl_DisableUI_count = 0;

int CVySystemServicesImpl::DisableUICount() { return CVySystemServicesImpl_DisableUI_count; }
void CVySystemServicesImpl::ResetDisableUICount() { CVySystemServicesImpl_DisableUI_count = 0; }

void CVySystemServicesImpl::OnMainFrameCreated()
{
  const bool hasFrame = GetMainFrame() != nullptr;
  m_host->RunStep(CVyHubStep::ProfileManagerMainFrameCreated);
  if (hasFrame)
    m_host->RunStep(CVyHubStep::LoadDocumentWindowSettings);
  if (CVyUI* ui = GetVyUI())
    ui->LoadInterface();
  if (hasFrame)
    m_host->RunStep(CVyHubStep::CreateMenuAndToolBars);
  m_host->RunStep(CVyHubStep::MainWindowLayoutsFromWorkspace);
  m_host->RunStep(CVyHubStep::LoadUISettings);
  m_host->RunStep(CVyHubStep::LoadToolBarLayout);
  m_host->RunStep(CVyHubStep::ApplyMainWindowLayout);
  m_host->RunStep(CVyHubStep::SwitchUILayout);
  // Taking the state and giving it straight back settles the docks and toolbars just placed.
  if (CVyMainFrame* frame = GetMainFrame()) {
    if (auto* window = qobject_cast<QMainWindow*>(frame->GetVyWidget())) {
      const QByteArray state = window->saveState(0);
      window->restoreState(state, 0);
    }
  }
  // Reactors that follow these modes learn their values once the window can show them.
  for (const wchar_t* name : {L"DYNASNAP", L"OSMODE", L"DYNMODE"})
    fireEditorVariableEvents(OdString(name), true);
  fireEditorVariableEvents(OdString(L"LOCKUI"), false);
}

void CVySystemServicesImpl::OnMainFrameAboutToDestroy()
{
  if (GetMainFrame())
    m_host->RunStep(CVyHubStep::SaveDocumentWindowSettings);
  m_host->RunStep(CVyHubStep::DestroyDocuments);
  m_host->RunStep(CVyHubStep::ProfileManagerMainFrameAboutToDestroy);
  m_host->RunStep(CVyHubStep::SaveUIInterface);
}

void CVySystemServicesImpl::OnArxDllInitialized() { m_host->RunStep(CVyHubStep::InitializeApplications); }
void CVySystemServicesImpl::OnArxDllUninitialized() { m_host->RunStep(CVyHubStep::UninitializeApplications); }

void CVySystemServicesImpl::DisableUI(bool disable, bool withCommandWindow, bool withDrawingTabs,
                                      bool withStatusBar)
{
  int& count = CVySystemServicesImpl_DisableUI_count;
  // Only the outermost disabling call and the enabling call that brings the count back to 0
  // touch the user interface. An enabling call without a disabling one leaves the count at -1,
  // so the next disabling call only brings it back to 0.
  if (!disable)
    --count;
  if (count != 0) {
    if (disable)
      ++count;
    return;
  }

  CVySystemServicesHost::LockableParts parts;
  if (GetMainFrame() && m_host->GetLockableParts(parts)) {
    for (const CVySystemServicesHost::LockableDock& dock : parts.docks) {
      if (!withCommandWindow && dock.objectName.compare(QLatin1String("CommandWindow"), Qt::CaseInsensitive) == 0)
        continue;
      if (dock.frame)
        dock.frame->setDisabled(disable);
      if (dock.holdsCommandWindow && dock.secondCommandLine)
        dock.secondCommandLine->setDisabled(disable);
    }
    if (parts.window)
      parts.window->setContextMenuPolicy(disable ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    if (withStatusBar && parts.statusBar)
      parts.statusBar->setDisabled(disable);
    // Before the host services exist FILETABSTATE has its default, 1.
    const CVyHostAppServices* host = dynamic_cast<CVyHostAppServices*>(GetHostAppServices());
    if (withDrawingTabs && parts.drawingTabs && (!host || host->getFILETABSTATE() != 0))
      parts.drawingTabs->setDisabled(disable);
  }

  m_host->SetToolBarsDisabled(disable);

  if (!isActiveX()) {
    CVyUI* ui = GetVyUI();
    if (disable && withCommandWindow) {
      if (ui)
        ui->setBlockAppleMenuActions(true);
      CVyUIMenuMac::instance()->setMenusDisabled(true);
    } else {
      CVyUIMenuMac::instance()->setMenusDisabled(false);
      if (ui)
        ui->setBlockAppleMenuActions(false);
    }
  }

  if (QWidget* tabBar = m_host->GetActiveDocumentTabBar())
    tabBar->setDisabled(disable);

  if (disable)
    ++count;
}
