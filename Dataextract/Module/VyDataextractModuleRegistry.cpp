/*
 * Registers the module's commands, entity properties and document reactor as a list of steps that
 * can be undone. registerAll performs a step and then gives the steps object the action that takes
 * it back. The registration object owns the State with the reactor, so Reactor and IsInitialized
 * depend on whether that State exists.
 */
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

#include <vector>

namespace
{
// The commands, in their registration order.
const std::vector<OdEdCommand*>& commands()
{
  // Built on the first call and then kept, so registration and Commands() hand out the same
  // command objects.
  static const std::vector<OdEdCommand*> list = {VyStaticObject<CVyQtCommandDataExtraction>(),
                                                 VyStaticObject<CVyCommandDataExtraction>(),
                                                 VyStaticObject<CVyCommandDatalinkUpdate>()};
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
};
CVyModuleRegistration<State> s_registration;

void registerAll(State& state, CVyRegistrationSteps& steps)
{
  // Every entity's general properties (layer, colour ...) become columns of an extraction.
  vyEntityPropertiesHold();
  steps.Done([] { vyEntityPropertiesRelease(); });
  steps.AddCommands(commands());
  if (CVyDocumentManager* manager = documents()) {
    manager->AddReactor(&state.reactor);
    // The manager is looked up again when the step is undone, since it may be gone by then. The
    // captured state must outlive this action, because the reactor sits inside it.
    steps.Done([&state] {
      if (CVyDocumentManager* manager = documents()) {
        manager->RemoveReactor(&state.reactor);
        state.reactor.detachAll(manager);
      }
    });
    // Drawings already open get the database reactor too.
    state.reactor.attachAll(manager);
  }
}
} // namespace

namespace VyDataextractModuleRegistry
{
void Init() { s_registration.Init(&registerAll); }

void Uninit() { s_registration.Uninit(); }

bool IsInitialized() { return s_registration.Get() != nullptr; }

CVyDXEReactor* Reactor() { return s_registration.Get() ? &s_registration.Get()->reactor : nullptr; }

const std::vector<OdEdCommand*>& Commands() { return commands(); }
} // namespace VyDataextractModuleRegistry
