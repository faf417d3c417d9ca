#include "VyWebviewModuleRegistry.h"

#include "cvyregistrationsteps.h"
#include "cvywebview.h"
#include "webview/Module/CVyWebEngineFactory.h"

namespace
{
// The module keeps nothing of its own while loaded but the step taken.
struct State
{};
CVyModuleRegistration<State> s_registration;

void registerAll(State&, CVyRegistrationSteps& steps)
{
  if (CWebviewManager* manager = CWebviewManager::GetManager()) {
    manager->SetFactory(VyWebviewModuleRegistry::Factory());
    steps.Done([] {
      if (CWebviewManager* manager = CWebviewManager::GetManager())
        manager->SetFactory(nullptr);
    });
  }
  // Qt WebEngine starts with its first view; Qt 5 has no public call to start or stop it.
}
} // namespace

namespace VyWebviewModuleRegistry
{
void Init() { s_registration.Init(&registerAll); }

void Uninit() { s_registration.Uninit(); }

bool IsInitialized() { return s_registration.Get() != nullptr; }

CVyWebEngineFactory* Factory()
{
  static CVyWebEngineFactory factory;
  return &factory;
}
} // namespace VyWebviewModuleRegistry
