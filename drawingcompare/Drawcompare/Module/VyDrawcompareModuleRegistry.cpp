#include "VyDrawcompareModuleRegistry.h"

#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcompare/Core/CVyExternalImplementationNoru.h"
#include "Drawcompare/Panel/CVyDlgDrawingCompare.h"
#include "Drawcompare/commands/CVyDrawingCompareCommands.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "EdCommandStack.h"
#include "Editor.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvyeditor.h"
#include "cvymainframe.h"
#include "cvyregistrationsteps.h"
#include "cvysystemservices.h"

#include <vector>

namespace
{
// The commands, in their registration order.
const std::vector<OdEdCommand*>& commands()
{
  static const std::vector<OdEdCommand*> list = {VyStaticObject<CVyCommandDrawingCompare>(),
                                                 VyStaticObject<CVyCommandHideDrawingCompare>()};
  return list;
}

// The main window's coming and going: the panel's dock frame goes with it.
class EditorEvents : public CVyEditorReactor
{
public:
  void mainFrameCreated(QWidget*) override { dockEnabled(true); }
  void mainFrameDestroyed(QWidget*) override { dockEnabled(false); }
  static void dockEnabled(bool on);
};

// The module's own members, alive from Init to Uninit.
struct State
{
  // Gone without Uninit, as static destructors end a program that exit() ends while the module is
  // set up: the engine lets the host go first, or the controller's last clearing would take the
  // preview back through it; the host outlives the controller (declared first).
  ~State()
  {
    CDrawcomparecoreUtils* core = CDrawcomparecoreUtils::Get();
    if (host && core && core->getExternalImplementation() == host.get())
      core->setExternalImplementation(nullptr);
  }
  OdStaticRxObject<EditorEvents> editor;
  std::unique_ptr<CVyExternalImplementationNoru> host;
  std::unique_ptr<CDrawcompareUtils> controller;
};
CVyModuleRegistration<State> s_registration;

void EditorEvents::dockEnabled(bool on)
{
  if (State* state = s_registration.Get())
    if (state->controller)
      state->controller->SetDockWidgetEnabled(on);
}

CDrawcomparecoreUtils* engine() { return CDrawcomparecoreUtils::Get(); }

// Adds the command when no command of its global name is known yet, an undefined one included
// (the stack refuses a name that one holds).
void addIfFree(OdEdCommand* command, CVyRegistrationSteps& steps)
{
  OdEdCommandStackPtr stack = odedRegCmds();
  const int known = OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal | OdEdCommandStack::kUndefed;
  if (stack.isNull() || !stack->lookupCmd(command->globalName(), known, OdString()).isNull())
    return;
  steps.AddCommand(command);
}

void registerAll(State& state, CVyRegistrationSteps& steps)
{
  if (CDrawcomparecoreUtils* core = engine()) {
    core->rxInit();
    steps.Done([] {
      if (CDrawcomparecoreUtils* core = engine())
        core->rxUninit();
    });
  }
  if (OdEditorPtr editor = odedEditor()) {
    editor->addReactor(&state.editor);
    steps.Done([&state] {
      if (OdEditorPtr editor = odedEditor())
        editor->removeReactor(&state.editor);
    });
  }
  // The controller goes first: its Clear empties the engine's cache, which takes the preview off
  // screen through the host.
  steps.Done([&state] {
    state.controller.reset();
    if (CDrawcomparecoreUtils* core = engine())
      core->setExternalImplementation(nullptr);
    state.host.reset();
  });
  state.controller = std::make_unique<CDrawcompareUtils>();
  state.controller->SetPanelFactory([] { return std::make_unique<CVyDlgDrawingCompare>(); });
  state.host = std::make_unique<CVyExternalImplementationNoru>();
  if (CDrawcomparecoreUtils* core = engine())
    core->setExternalImplementation(state.host.get());
  for (OdEdCommand* command : commands())
    addIfFree(command, steps);
}
} // namespace

namespace VyDrawcompareModuleRegistry
{
void Init()
{
  if (s_registration.Get())
    return;
  s_registration.Init(&registerAll);
  CVySystemServices* services = GetVySystemServices();
  if (services && services->GetMainFrame())
    EditorEvents::dockEnabled(true);
}

void Uninit() { s_registration.Uninit(); }

bool IsInitialized() { return s_registration.Get() != nullptr; }

CVyExternalImplementationNoru* Host()
{
  return s_registration.Get() ? s_registration.Get()->host.get() : nullptr;
}
} // namespace VyDrawcompareModuleRegistry
