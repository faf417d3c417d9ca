#include "program/cvyprogramvariableshost.h"

#include <QObject>
#include <QWidget>

#include "cvyaccessors.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "startup/cvyapplication.h"
#include "mainwindow/cvycommandwindow.h"
#include "cvydatabasehistory.h"
#include "documents/cvydatabaseimpl.h"
#include "cvydisplaydevicebase.h"
#include "docking/cvydockwidgetimpl.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvyhistorystacks.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "cvysystemservices.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "cvyviewimpl.h"
#include "cvycachedcast.h"

namespace
{
CVyMainWindowImpl* MainWindow()
{
  CVyApplication* application = GetApp();
  return application ? application->GetMainFrameImpl() : nullptr;
}

// The first dock frame of the palette's name (letter case ignored), or null; with visibleOnly a
// hidden frame of that name does not end the search, another one may be shown.
CVyDockWidgetImpl* FindPalette(CVyMainWindowImpl* mainWindow, const CVyString& name, bool visibleOnly)
{
  for (CVyDockWidgetImpl* entry : mainWindow->GetDockWidgetList()) {
    CVyDockWidgetImpl* frame = mainWindow->GetDockWidget(entry->GetVyWidget());
    if (frame && frame->GetObjectName().equalNoCase(name) &&
        (!visibleOnly || frame->GetVyWidget()->isVisible()))
      return frame;
  }
  return nullptr;
}

// The Layer Manager palette found by the last search; emptied when its widget goes.
CVyDockWidgetImpl* pLayerManager = nullptr;

CVyUIImpl* UIManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyUIImpl*>(hub->GetVyUI()) : nullptr;
}

CVyDocumentImpl* ActiveDocumentImpl() { return dynamic_cast<CVyDocumentImpl*>(ACTIVE_DOCUMENT()); }

CVyRefEditHistory* EditHistory(const CVyString& name)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyDatabaseHistory* histories = db ? db->GetDatabaseHistory() : nullptr;
  return histories ? VyCachedCast<CVyRefEditHistory>(histories->Get(name)) : nullptr;
}
} // namespace

bool CVyProgramVariablesHost::IsPaletteShown(const CVyString& paletteName)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  return mainWindow && FindPalette(mainWindow, paletteName, true);
}

bool CVyProgramVariablesHost::IsLayerManagerShown()
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow) {
    pLayerManager = nullptr;
    return false;
  }
  if (!pLayerManager) {
    pLayerManager = FindPalette(mainWindow, CVyString(L"LayerManager"), false);
    if (!pLayerManager)
      return false;
    QWidget* widget = pLayerManager->GetVyWidget();
    QObject::connect(
      widget, &QObject::destroyed, widget, [] { pLayerManager = nullptr; }, Qt::DirectConnection);
  }
  return pLayerManager->GetVyWidget()->isVisible();
}

bool CVyProgramVariablesHost::IsCommandWindowShown()
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  CVyCommandWindow* commandWindow = mainWindow ? mainWindow->GetCommandWindow() : nullptr;
  return commandWindow && commandWindow->isVisible();
}

bool CVyProgramVariablesHost::IsCleanScreen()
{
  // Without a UI manager there is no clean-screen mode.
  const CVyUIImpl* ui = UIManager();
  return ui && ui->GetCleanScreenState();
}

void CVyProgramVariablesHost::SaveWorkspaceState(CVyUIWorkspace* workspace)
{
  if (auto* workspaceImpl = dynamic_cast<CVyUIWorkspaceImpl*>(workspace))
    workspaceImpl->GetDockableWindows()->UpdateCurrentState();
}

bool CVyProgramVariablesHost::GetEditName(const CVyString& history, bool blockName, CVyString& name)
{
  CVyRefEditHistory* edits = EditHistory(history);
  if (!edits)
    return false;
  name = blockName ? edits->GetBEDITNAME() : edits->GetREFEDITNAME();
  return true;
}

bool CVyProgramVariablesHost::SetEditName(const CVyString& history, bool blockName, const CVyString& name)
{
  CVyRefEditHistory* edits = EditHistory(history);
  if (!edits)
    return false;
  if (blockName)
    edits->SetBEDITNAME(name);
  else
    edits->SetREFEDITNAME(name);
  return true;
}

bool CVyProgramVariablesHost::GetActiveViewSize(OdGePoint2d& size)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* db = document ? dynamic_cast<CVyDatabaseImpl*>(document->GetVyDatabase()) : nullptr;
  const CVyViewImpl* view = db ? db->GetGsView(db->GetActiveViewportId()) : nullptr;
  if (!view)
    return false;
  size = OdGePoint2d(view->GetDeviceWidth(), view->GetDeviceHeight());
  return true;
}

bool CVyProgramVariablesHost::IsViewportMaximized()
{
  CVyDocumentImpl* document = ActiveDocumentImpl();
  CVyDisplayDeviceBase* device = document ? document->GetVyDisplayDevice() : nullptr;
  return device && device->GetMaximizedView();
}

short CVyProgramVariablesHost::GetActionRecorderState()
{
  CVyDocumentImpl* document = ActiveDocumentImpl();
  const CVyActionRecorderImpl* recorder = document ? document->GetActionRecorder() : nullptr;
  if (!recorder)
    return 0;
  if (recorder->IsRecording())
    return 1;
  return recorder->IsPlaying() ? 2 : 0;
}
