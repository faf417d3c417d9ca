#include "VyWebviewModuleRegistry.h"

#include "cvyregistrationsteps.h"
#include "cvywebview.h"
#include "webview/Module/CVyWebEngineFactory.h"

#include <memory>

namespace
{
// What Init did, while loaded.
std::unique_ptr<CVyRegistrationSteps> s_steps;
} // namespace

namespace VyWebviewModuleRegistry
{
void Init()
{
  if (s_steps)
    return;
  auto made = std::make_unique<CVyRegistrationSteps>();
  made->Run([](CVyRegistrationSteps& steps) {
    if (CWebviewManager* manager = CWebviewManager::GetManager()) {
      manager->SetFactory(Factory());
      steps.Done([] {
        if (CWebviewManager* manager = CWebviewManager::GetManager())
          manager->SetFactory(nullptr);
      });
    }
  });
  s_steps = std::move(made);
  // Qt WebEngine starts with its first view; Qt 5 has no public call to start or stop it.
}

void Uninit()
{
  if (!s_steps)
    return;
  s_steps->RollBack();
  s_steps.reset();
}

bool IsInitialized() { return s_steps != nullptr; }

CVyWebEngineFactory* Factory()
{
  static CVyWebEngineFactory factory;
  return &factory;
}
} // namespace VyWebviewModuleRegistry
