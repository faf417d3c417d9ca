#pragma once

#include "RxModule.h"
#include "webview/Module/CVyWebEngineFactory.h"
#include "webview/Module/VyWebviewModuleRegistry.h"
#include "webview/View/webview_export.h"

// The "Webview" module's object: everything is done by the registry (VyWebviewModuleRegistry);
// tests run the class as an object of their own.
class WEBVIEW_EXPORT CWebviewModule : public OdRxModule
{
public:
  void initApp() override { VyWebviewModuleRegistry::Init(); }
  void uninitApp() override { VyWebviewModuleRegistry::Uninit(); }

  bool IsInitialised() const { return VyWebviewModuleRegistry::IsInitialized(); }
  CVyWebEngineFactory* GetFactory() { return VyWebviewModuleRegistry::Factory(); }
};
