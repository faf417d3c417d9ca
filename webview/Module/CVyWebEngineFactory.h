#pragma once

#include "cvywebview.h"
#include "webview/View/webview_export.h"

// The factory the module hands the kernel's manager: every view is a Qt WebEngine view.
class WEBVIEW_EXPORT CVyWebEngineFactory : public CWebviewFactory
{
public:
  ~CVyWebEngineFactory() override;
  // A new view made with the manager; the caller owns it.
  CVyWebView* CreateView(CWebviewManager* manager) override;
};
