/*
 * Answers the palette, window and workspace variables from the live state of the user interface,
 * so the value object passed to each getter goes unread. The state getters ask the installed
 * variables host and give 1 or 0. WSCURRENT goes through the UI manager: its getter names the
 * current workspace, and its setter finds a workspace by name, saves the state of the one being
 * left and switches between two announcements.
 */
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
short PaletteState(const wchar_t* paletteName)
{
  return VyVariablesHost().IsPaletteShown(CVyString(paletteName)) ? 1 : 0;
}

// Null without a hub, so both WSCURRENT accessors test the result before using it.
CVyUI* UIManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}
} // namespace

template <>
short CVyVariableImpl::get<kAppVar_OPMSTATE, short>(const CVySysVariable<kAppVar_OPMSTATE, short>&)
{
  return PaletteState(L"PropertyWindow");
}

template <>
short CVyVariableImpl::get<kAppVar_CLOUDSTORAGESTATE, short>(
  const CVySysVariable<kAppVar_CLOUDSTORAGESTATE, short>&)
{
  return PaletteState(L"cloud storage");
}

template <>
short CVyVariableImpl::get<kAppVar_COMMENTSPALETTESTATE, short>(
  const CVySysVariable<kAppVar_COMMENTSPALETTESTATE, short>&)
{
  return PaletteState(L"cloudcommenting");
}

template <>
short CVyVariableImpl::get<kAppVar_DRAWINGCOMPARESTATE, short>(
  const CVySysVariable<kAppVar_DRAWINGCOMPARESTATE, short>&)
{
  return PaletteState(L"drawingcompare");
}

template <>
short CVyVariableImpl::get<kAppVar_ADCSTATE, short>(const CVySysVariable<kAppVar_ADCSTATE, short>&)
{
  return PaletteState(L"Design Resources");
}

template <>
short CVyVariableImpl::get<kAppVar_DRSTATE, short>(const CVySysVariable<kAppVar_DRSTATE, short>&)
{
  return PaletteState(L"DrawingRecoveryManager");
}

template <>
short CVyVariableImpl::get<kAppVar_SSMSTATE, short>(const CVySysVariable<kAppVar_SSMSTATE, short>&)
{
  return PaletteState(L"Sheet Set Manager");
}

template <>
short CVyVariableImpl::get<kAppVar_LAYERMANAGERSTATE, short>(
  const CVySysVariable<kAppVar_LAYERMANAGERSTATE, short>&)
{
  // The host has a question of its own for this palette, so no palette name is passed.
  return VyVariablesHost().IsLayerManagerShown() ? 1 : 0;
}

template <>
short CVyVariableImpl::get<kAppVar_CLISTATE, short>(const CVySysVariable<kAppVar_CLISTATE, short>&)
{
  return VyVariablesHost().IsCommandWindowShown() ? 1 : 0;
}

template <>
short CVyVariableImpl::get<kAppVar_CLEANSCREENSTATE, short>(
  const CVySysVariable<kAppVar_CLEANSCREENSTATE, short>&)
{
  return VyVariablesHost().IsCleanScreen() ? 1 : 0;
}

template <>
OdString CVyVariableImpl::get<kAppVar_WSCURRENT, OdString>(const CVySysVariable<kAppVar_WSCURRENT, OdString>&)
{
  CVyUI* ui = UIManager();
  CVyUIWorkspace* current = ui ? ui->GetCurrentWorkspace() : nullptr;
  // An empty string stands for no hub, no UI manager or no current workspace.
  return current ? OdString(current->GetName()) : OdString();
}

// The value is always the current workspace's name: the member is never written, and no undo
// record is kept.
template <>
bool CVyVariableImpl::set<kAppVar_WSCURRENT, OdString>(CVySysVariable<kAppVar_WSCURRENT, OdString>*,
                                                       OdString value, const CVyString& name, bool,
                                                       OdString*) // WSCURRENT
{
  CVyUI* ui = UIManager();
  CVyUIWorkspace* current = ui ? ui->GetCurrentWorkspace() : nullptr;
  // This test also proves that ui is not null for the calls further down.
  if (!current)
    return false;
  const CVyString wanted(value);
  // Naming the current workspace in any letter case succeeds at once, even inside the block
  // editor, with nothing saved or announced.
  if (current->GetName().equalNoCase(wanted))
    return true;
  // Inside the block editor the service has told the user; the switch is refused, so that the
  // caller does not take it for done.
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  if (blocks &&
      blocks->AlertChangingVariableIsNotAllowedInsideEditor(ACTIVE_DOCUMENT(), CVyString(L"WSCURRENT")))
    return false;

  // The iterator belongs to this function. The first workspace whose name matches wins, and a null
  // iterator simply finds nothing.
  std::unique_ptr<CVyUIIterator> it(ui->CreateWorkspaceIterator());
  CVyUIWorkspace* found = nullptr;
  for (; it && !it->Done(); it->Next()) {
    auto* workspace = static_cast<CVyUIWorkspace*>(it->GetItem());
    if (workspace && workspace->GetName().equalNoCase(wanted)) {
      found = workspace;
      break;
    }
  }
  // An unknown name is refused before any state is saved or announced, so a failed set leaves no
  // trace.
  if (!found)
    return false;

  // This must come before SetCurrentWorkspace, while the palettes still stand as the old workspace
  // had them.
  VyVariablesHost().SaveWorkspaceState(current);
  OdDbDatabase* db = ActiveDatabase();
  OdEditorImplPtr editor = Editor();
  Announce(editor.get(), db, name, false);
  ui->SetCurrentWorkspace(found);
  ui->Update(false);
  Announce(editor.get(), db, name, true);
  return true;
}
