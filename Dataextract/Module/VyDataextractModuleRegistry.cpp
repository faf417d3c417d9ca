#include "VyDataextractModuleRegistry.h"

#include "Dataextract/Commands/cvycommanddataextraction.h"
#include "Dataextract/Commands/cvycommanddatalinkupdate.h"
#include "Dataextract/Commands/cvyqtcommanddataextraction.h"
#include "Dataextract/Output/cvydxereactor.h"

#include "EdCommandStack.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvyproperties.h"
#include "cvyregistrationsteps.h"
#include "cvysystemservices.h"

#include <memory>
#include <vector>

namespace
{
template <class T>
T* once()
{
  static OdStaticRxObject<T> object;
  return &object;
}

// The commands, in their registration order.
const std::vector<OdEdCommand*>& commands()
{
  static const std::vector<OdEdCommand*> list = {
    once<CVyQtCommandDataExtraction>(), once<CVyCommandDataExtraction>(), once<CVyCommandDatalinkUpdate>()};
  return list;
}

CVyDocumentManager* documents()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// The module's own members, alive from Init to Uninit.
struct State
{
  OdStaticRxObject<CVyDXEReactor> reactor;
  CVyRegistrationSteps steps;
};
std::unique_ptr<State> s_state;
} // namespace

namespace VyDataextractModuleRegistry
{
void Init()
{
  if (s_state)
    return;
  auto made = std::make_unique<State>();
  State& state = *made;
  // A step that fails takes back those before it and raises again: nothing of the module stays.
  state.steps.Run([&state](CVyRegistrationSteps& steps) {
    // Every entity's general properties (layer, colour ...) become columns of an extraction.
    vyEntityPropertiesHold();
    steps.Done([] { vyEntityPropertiesRelease(); });
    steps.AddCommands(commands());
    if (CVyDocumentManager* manager = documents()) {
      manager->AddReactor(&state.reactor);
      steps.Done([&state] {
        if (CVyDocumentManager* manager = documents()) {
          manager->RemoveReactor(&state.reactor);
          state.reactor.detachAll(manager);
        }
      });
      // Drawings already open get the database reactor too.
      state.reactor.attachAll(manager);
    }
  });
  s_state = std::move(made);
}

void Uninit()
{
  if (!s_state)
    return;
  s_state->steps.RollBack();
  s_state.reset();
}

bool IsInitialized() { return s_state != nullptr; }

CVyDXEReactor* Reactor() { return s_state ? &s_state->reactor : nullptr; }

const std::vector<OdEdCommand*>& Commands() { return commands(); }
} // namespace VyDataextractModuleRegistry
