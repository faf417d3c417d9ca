/*
 * Creates web views through a factory, and loads the "Webview" module when a view is asked for and
 * no factory is set. Each view made with a manager counts itself in and out there, and
 * UnloadModule leaves the module loaded while that count is above zero.
 */
#include "cvywebview.h"

#include "OdError.h"
#include "RxDynamicLinker.h"
#include "cvylogging.h"

const wchar_t* const CWebviewManager::kModuleName = L"Webview";

CVyWebView::CVyWebView(CWebviewManager* manager) : m_manager(manager)
{
  if (m_manager)
    ++m_manager->m_liveViews;
}

CVyWebView::~CVyWebView()
{
  if (m_manager)
    --m_manager->m_liveViews;
}

CWebviewFactory::~CWebviewFactory() = default;

CWebviewManager* CWebviewManager::GetManager()
{
  static CWebviewManager manager;
  return &manager;
}

void CWebviewManager::SetFactory(CWebviewFactory* factory) { m_factory = factory; }

CVyWebView* CWebviewManager::CreateView()
{
  // Cleared first, so that a reason left by an earlier call is not taken for one from this call.
  m_lastFailure.clear();
  if (!m_factory) {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) {
      vyLog(QStringLiteral("Web view: the module loader is not running, so there is no web view"));
      return nullptr;
    }
    // Loaded whatever the resources say about going online: the views ask before every load.
    try {
      linker->loadModule(OdString(kModuleName), false);
    } catch (const OdError& error) {
      m_lastFailure = QStringLiteral("the \"Webview\" module could not be loaded: %1")
                        .arg(QString::fromWCharArray(error.description().c_str()));
      vyLog(QStringLiteral("Web view: ") + m_lastFailure);
      return nullptr;
    }
    // The load can succeed without SetFactory having been called, so the pointer is tested again
    // before use.
    if (!m_factory) {
      vyLog(QStringLiteral("Web view: the \"Webview\" module gave no view factory"));
      return nullptr;
    }
  }
  CVyWebView* view = m_factory->CreateView(this);
  if (!view) {
    // The factory explains its own refusal; an empty reason is not logged, and the caller still
    // gets null.
    m_lastFailure = m_factory->WhyNoView();
    if (!m_lastFailure.isEmpty())
      vyLog(QStringLiteral("Web view: ") + m_lastFailure);
  }
  return view;
}

void CWebviewManager::UnloadModule()
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker || linker->getModule(OdString(kModuleName)).isNull())
    return;
  if (m_liveViews > 0) {
    // Unloading would take the code of the living views' destructors along; the module stays
    // initialised, so its factory stays valid and set.
    vyLog(QStringLiteral("Web view: %1 view(s) still open, the \"Webview\" module stays loaded")
            .arg(m_liveViews));
    return;
  }
  if (!linker->unloadModule(OdString(kModuleName)))
    vyLog(QStringLiteral("Web view: the \"Webview\" module is still held and stays loaded"));
}
