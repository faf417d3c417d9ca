#include "webview/Module/CVyWebEngineFactory.h"

#include "webview/View/CVyWebEngineView.h"

CVyWebEngineFactory::~CVyWebEngineFactory() = default;

CVyWebView* CVyWebEngineFactory::CreateView(CWebviewManager* manager)
{
  return new CVyWebEngineView(manager);
}
