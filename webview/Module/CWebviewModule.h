#pragma once

#include "RxModule.h"
#include "webview/Module/CVyWebEngineFactory.h"
#include "webview/View/webview_export.h"

// The "Webview" module: while it is initialised the kernel's web widget manager makes its views
// with this module's factory.
class WEBVIEW_EXPORT CWebviewModule : public OdRxModule
{
public:
  CWebviewModule();
  ~CWebviewModule() override;

  void initApp() override;
  void uninitApp() override;

  bool IsInitialised() const { return m_initialised; }
  CVyWebEngineFactory* GetFactory() { return &m_factory; }

private:
  bool m_initialised = false;
  CVyWebEngineFactory m_factory;
};
