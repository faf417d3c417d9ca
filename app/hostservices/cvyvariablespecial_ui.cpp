#include <memory>


#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "hostservices/cvyvariableshost.h"
#include "cvyvariablespecial.h"

namespace
{
// 1 while a frame of the palette's name is shown.
short PaletteState(const wchar_t* paletteName) { return VyVariablesHost().IsPaletteShown(CVyString(paletteName)) ? 1 : 0; }

CVyUI* UIManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}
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
  return VyVariablesHost().IsLayerManagerShown() ? 1 : 0;
}

template <>
short CVyVariableImpl::get<4469, short>(const CVySysVariable<4469, short>&) // CLISTATE
{
  return VyVariablesHost().IsCommandWindowShown() ? 1 : 0;
}

template <>
short CVyVariableImpl::get<4434, short>(const CVySysVariable<4434, short>&) // CLEANSCREENSTATE
{
  return VyVariablesHost().IsCleanScreen() ? 1 : 0;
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

  VyVariablesHost().SaveWorkspaceState(current);
  OdDbDatabase* db = ActiveDatabase();
  OdEditorImplPtr editor = Editor();
  Announce(editor.get(), db, name, false);
  ui->SetCurrentWorkspace(found);
  ui->Update(false);
  Announce(editor.get(), db, name, true);
  return true;
}
