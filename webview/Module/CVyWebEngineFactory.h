#pragma once

#include "cvywebview.h"
#include "webview/View/webview_export.h"

// The factory the module hands the kernel's manager: every view is a Qt WebEngine view.
class WEBVIEW_EXPORT CVyWebEngineFactory : public CWebviewFactory
{
public:
  ~CVyWebEngineFactory() override;
  // A new view made with the manager; the caller owns it. Null, with the reason in WhyNoView,
  // when the engine would refuse to start (its refusal ends the whole program).
  CVyWebView* CreateView(CWebviewManager* manager) override;
  QString WhyNoView() const override { return m_whyNoView; }

private:
  QString m_whyNoView;
};
