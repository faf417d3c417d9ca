/*
 * Asks the start check anew before each view, so a success also clears the reason left by an
 * earlier refusal.
 */
#include "webview/Module/CVyWebEngineFactory.h"

#include "webview/View/CVyWebEngineStartCheck.h"
#include "webview/View/CVyWebEngineView.h"

CVyWebEngineFactory::~CVyWebEngineFactory() = default;

CVyWebView* CVyWebEngineFactory::CreateView(CWebviewManager* manager)
{
  m_whyNoView = CVyWebEngineStartCheck::Refusal();
  if (!m_whyNoView.isEmpty())
    return nullptr;
  return new CVyWebEngineView(manager);
}
