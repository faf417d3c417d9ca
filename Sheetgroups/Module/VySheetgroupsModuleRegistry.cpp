#include "VySheetgroupsModuleRegistry.h"

#include "EdCommandStack.h"
#include "Editor.h"
#include "RxDynamicLinker.h"
#include "StaticRxObject.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Module/CVySSMReactors.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/commands/CVySheetGroupCommands.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvylogging.h"
#include "cvyregistrationsteps.h"
#include "cvysystemservices.h"

#include <QString>

namespace
{
// The commands, in their registration order.
const std::vector<OdEdCommand*>& commands()
{
  static const std::vector<OdEdCommand*> list = {
    VyStaticObject<CVyCommandSheetGroup>(),        VyStaticObject<CVyCommandHideSheetGroup>(),
    VyStaticObject<CVyCommandNewSheetGroup>(),     VyStaticObject<CVyCommandOpenSheetGroup>(),
    VyStaticObject<CVyCommandDropDst>(),           VyStaticObject<CVyCommandSSMPlaceOnSheet>(),
    VyStaticObject<CVyCommandSSMPlaceCallout>(),   VyStaticObject<CVyCommandSSMPlaceViewLable>(),
    VyStaticObject<CVyCommandEditSheetListTable>()};
  return list;
}

CVyDocumentManager* documents()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? services->GetVyDocumentManager() : nullptr;
}

// The module's own members, alive from Init to Uninit.
struct State
{
  OdStaticRxObject<CVySSMEditorReactor> editorReactor;
  OdStaticRxObject<CVySSMDocumentManagerReactor> documentReactor;
  // Without the sheet sets: only the commands, saying why.
  bool refused = false;
};
CVyModuleRegistration<State> s_registration;
// Set while the palette maker in place is this module's own (a test may install its own first).
bool s_ownPaletteMaker = false;

// Says on standard error and in the log that the module cannot work without the required module;
// the reason, without the "noru: " mark.
QString refuse()
{
  const QString text = QStringLiteral("Sheetgroups needs the %1 module, which could not be loaded")
                         .arg(QString::fromWCharArray(VySheetgroupsModuleRegistry::kRequiredModule));
  VyReportModuleRefusal(text);
  return text;
}

// Loads the sheet set classes unless they are there; they stay loaded for the rest of the process
// once this module needed them. False when they cannot be loaded.
bool loadSheetSets()
{
  using VySheetgroupsModuleRegistry::kRequiredModule;
  if (!odrxDynamicLinker()->getModule(kRequiredModule).isNull())
    return true;
  OdRxModulePtr sheetSets = odrxDynamicLinker()->loadModule(kRequiredModule, true);
  if (sheetSets.isNull())
    return false;
  sheetSets->addRef();
  return true;
}

// Without the sheet sets nothing of the module works: its commands only say why, so that a user
// who types one learns what is missing instead of meeting an unknown command.
void registerRefusal(CVyRegistrationSteps& steps)
{
  CVySheetGroupCommandBase::SetUnavailableReason(refuse());
  steps.Done([] { CVySheetGroupCommandBase::SetUnavailableReason(QString()); });
  steps.AddCommands(commands());
}

void registerAll(State& state, CVyRegistrationSteps& steps)
{
  CVySheetGroupCommandBase::SetUnavailableReason(QString());
  if (!CVyPaletteSheetGroup::HasMaker()) {
    CVyPaletteSheetGroup::SetMaker([] { return new CVySheetGroupPalettePanel(); });
    s_ownPaletteMaker = true;
    steps.Done([] {
      CVyPaletteSheetGroup::SetMaker({});
      s_ownPaletteMaker = false;
    });
  }
  // The model's ways to the palette's dialogs, tracker and sheet views tab.
  CVySheetGroupPalettePanel::InstallSeams();
  steps.Done([] { CVySheetGroupPalettePanel::RemoveSeams(); });
  // A main window still open when the module goes takes its service with it; this goes once the
  // commands and reactors are gone.
  steps.Done([&state] {
    state.editorReactor.mainFrameDestroyed(nullptr);
    CVySheetGroupController::Destroy();
    CVySheetGroupInterfaceImpl::DestroyEventHandler();
  });
  steps.AddCommands(commands());
  if (OdEditorPtr editor = odedEditor()) {
    editor->addReactor(&state.editorReactor);
    steps.Done([&state] {
      if (OdEditorPtr editor = odedEditor())
        editor->removeReactor(&state.editorReactor);
    });
  }
  if (CVyDocumentManager* manager = documents()) {
    manager->AddReactor(&state.documentReactor);
    steps.Done([&state] {
      if (CVyDocumentManager* manager = documents()) {
        manager->RemoveReactor(&state.documentReactor);
        state.documentReactor.DetachAll(manager);
      }
    });
  }
}
} // namespace

namespace VySheetgroupsModuleRegistry
{
void Init()
{
  s_registration.Init([](State& state, CVyRegistrationSteps& steps) {
    state.refused = !loadSheetSets();
    if (state.refused)
      registerRefusal(steps);
    else
      registerAll(state, steps);
  });
}

void Uninit() { s_registration.Uninit(); }

bool IsInitialized() { return s_registration.Get() && !s_registration.Get()->refused; }

bool IsRefused() { return s_registration.Get() && s_registration.Get()->refused; }

bool OwnsPaletteMaker() { return s_ownPaletteMaker; }

CVySSMEditorReactor* EditorReactor()
{
  return IsInitialized() ? &s_registration.Get()->editorReactor : nullptr;
}

CVySSMDocumentManagerReactor* DocumentReactor()
{
  return IsInitialized() ? &s_registration.Get()->documentReactor : nullptr;
}

const std::vector<OdEdCommand*>& Commands() { return commands(); }
} // namespace VySheetgroupsModuleRegistry
