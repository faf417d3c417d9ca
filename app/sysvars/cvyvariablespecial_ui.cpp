#include <memory>

#include <QObject>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvyapplication.h"
#include "cvycustblockutils.h"
#include "cvydockwidgetimpl.h"
#include "cvycommandwindow.h"
#include "cvymainwindowimpl.h"
#include "cvysystemservices.h"
#include "cvyuiimpl.h"
#include "cvyuiworkspaceimpl.h"
#include "cvyvariablespecial.h"

namespace
{
CVyMainWindowImpl* MainWindow()
{
  CVyApplication* application = GetApp();
  return application ? application->GetMainFrameImpl() : nullptr;
}

// The first dock frame of the palette's name (letter case ignored), or null; with visibleOnly a
// hidden frame of that name does not end the search, another one may be shown.
CVyDockWidgetImpl* FindPalette(CVyMainWindowImpl* mainWindow, const wchar_t* paletteName, bool visibleOnly)
{
  const CVyString name(paletteName);
  for (CVyDockWidgetImpl* entry : mainWindow->GetDockWidgetList()) {
    CVyDockWidgetImpl* frame = mainWindow->GetDockWidget(entry->GetVyWidget());
    if (frame && frame->GetObjectName().equalNoCase(name) &&
        (!visibleOnly || frame->GetVyWidget()->isVisible()))
      return frame;
  }
  return nullptr;
}

// 1 while a frame of the palette's name is shown.
short PaletteState(const wchar_t* paletteName)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  return mainWindow && FindPalette(mainWindow, paletteName, true) ? 1 : 0;
}

CVyUI* UIManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

// The Layer Manager palette found by the last search; emptied when its widget goes.
CVyDockWidgetImpl* pLayerManager = nullptr;
} // namespace

template <>
short CVyVariableImpl::get<4447, short>(const CVySysVariable<4447, short>&) // OPMSTATE
{
  return PaletteState(L"PropertyWindow");
}

template <>
short CVyVariableImpl::get<4448, short>(const CVySysVariable<4448, short>&) // CLOUDSTORAGESTATE
{
  return PaletteState(L"cloud storage");
}

template <>
short CVyVariableImpl::get<4449, short>(const CVySysVariable<4449, short>&) // COMMENTSPALETTESTATE
{
  return PaletteState(L"cloudcommenting");
}

template <>
short CVyVariableImpl::get<4450, short>(const CVySysVariable<4450, short>&) // DRAWINGCOMPARESTATE
{
  return PaletteState(L"drawingcompare");
}

template <>
short CVyVariableImpl::get<4466, short>(const CVySysVariable<4466, short>&) // ADCSTATE
{
  return PaletteState(L"Design Resources");
}

template <>
short CVyVariableImpl::get<4471, short>(const CVySysVariable<4471, short>&) // DRSTATE
{
  return PaletteState(L"DrawingRecoveryManager");
}

template <>
short CVyVariableImpl::get<4480, short>(const CVySysVariable<4480, short>&) // SSMSTATE
{
  return PaletteState(L"Sheet Set Manager");
}

template <>
short CVyVariableImpl::get<4472, short>(const CVySysVariable<4472, short>&) // LAYERMANAGERSTATE
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow) {
    pLayerManager = nullptr;
    return 0;
  }
  if (!pLayerManager) {
    pLayerManager = FindPalette(mainWindow, L"LayerManager", false);
    if (!pLayerManager)
      return 0;
    QWidget* widget = pLayerManager->GetVyWidget();
    QObject::connect(
      widget, &QObject::destroyed, widget, [] { pLayerManager = nullptr; }, Qt::DirectConnection);
  }
  return pLayerManager->GetVyWidget()->isVisible() ? 1 : 0;
}

template <>
short CVyVariableImpl::get<4469, short>(const CVySysVariable<4469, short>&) // CLISTATE
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow)
    return 0;
  CVyCommandWindow* commandWindow = mainWindow->GetCommandWindow();
  return commandWindow && commandWindow->isVisible() ? 1 : 0;
}

template <>
short CVyVariableImpl::get<4434, short>(const CVySysVariable<4434, short>&) // CLEANSCREENSTATE
{
  // Without a UI manager there is no clean-screen mode.
  const CVyUIImpl* ui = dynamic_cast<CVyUIImpl*>(UIManager());
  return ui && ui->GetCleanScreenState() ? 1 : 0;
}

template <>
OdString CVyVariableImpl::get<4490, OdString>(const CVySysVariable<4490, OdString>&) // WSCURRENT
{
  CVyUI* ui = UIManager();
  CVyUIWorkspace* current = ui ? ui->GetCurrentWorkspace() : nullptr;
  return current ? OdString(current->GetName()) : OdString();
}

// The value is always the current workspace's name: the member is never written, and no undo
// record is kept.
template <>
bool CVyVariableImpl::set<4490, OdString>(CVySysVariable<4490, OdString>*, OdString value,
                                          const CVyString& name, bool, OdString*) // WSCURRENT
{
  CVyUI* ui = UIManager();
  CVyUIWorkspace* current = ui ? ui->GetCurrentWorkspace() : nullptr;
  if (!current)
    return false;
  const CVyString wanted(value);
  if (current->GetName().equalNoCase(wanted))
    return true;
  // Inside the block editor the service has told the user; the switch is refused, so that the
  // caller does not take it for done.
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  if (blocks &&
      blocks->AlertChangingVariableIsNotAllowedInsideEditor(ACTIVE_DOCUMENT(), CVyString(L"WSCURRENT")))
    return false;

  std::unique_ptr<CVyUIIterator> it(ui->CreateWorkspaceIterator());
  CVyUIWorkspace* found = nullptr;
  for (; it && !it->Done(); it->Next()) {
    auto* workspace = static_cast<CVyUIWorkspace*>(it->GetItem());
    if (workspace && workspace->GetName().equalNoCase(wanted)) {
      found = workspace;
      break;
    }
  }
  if (!found)
    return false;

  if (auto* currentImpl = dynamic_cast<CVyUIWorkspaceImpl*>(current))
    currentImpl->GetDockableWindows()->UpdateCurrentState();
  OdDbDatabase* db = ActiveDatabase();
  OdEditorImplPtr editor = Editor();
  Announce(editor.get(), db, name, false);
  ui->SetCurrentWorkspace(found);
  ui->Update(false);
  Announce(editor.get(), db, name, true);
  return true;
}
