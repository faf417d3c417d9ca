#pragma once

#include "webview/View/webview_export.h"

class CVyWebEngineFactory;

// What the web view module puts into the kernel while it is loaded: its factory, with which the
// kernel's web widget manager makes every view. Init twice changes nothing; Uninit takes the
// factory off the manager again.
namespace VyWebviewModuleRegistry
{
WEBVIEW_EXPORT void Init();
WEBVIEW_EXPORT void Uninit();
WEBVIEW_EXPORT bool IsInitialized();
// The module's factory; it lives as long as the process (a view made with it may outlive a load).
WEBVIEW_EXPORT CVyWebEngineFactory* Factory();
} // namespace VyWebviewModuleRegistry
