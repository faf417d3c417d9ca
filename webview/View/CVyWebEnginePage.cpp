#include "webview/View/CVyWebEnginePage.h"

#include <QDesktopServices>
#include <QWidget>

#include "cvylogging.h"

CVyWebEnginePage::CVyWebEnginePage(QWidget* parent) : QWebEnginePage(parent) {}

CVyWebEnginePage::CVyWebEnginePage(CVyWebView::LinkPredicate predicate, bool predicateMode, QObject* parent)
  : QWebEnginePage(parent), m_predicate(std::move(predicate)), m_predicateMode(predicateMode)
{}

bool CVyWebEnginePage::MayHandOn(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                           scheme == QLatin1String("mailto"));
}

bool CVyWebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool)
{
  if (m_predicateMode) {
    if (!m_predicate)
      return true;
    // The predicate hears every request, whatever its kind.
    if (!m_predicate(url) || type != NavigationTypeLinkClicked)
      return true;
  } else if (type != NavigationTypeLinkClicked) {
    return true;
  }
  // A page's link must not start whatever program the desktop has for a scheme (file, smb, a
  // custom handler): only web and mail addresses leave the view.
  if (!MayHandOn(url)) {
    vyLog(QStringLiteral("Web view: a link of scheme \"%1\" is not opened").arg(url.scheme()));
    return false;
  }
  QDesktopServices::openUrl(url);
  return false;
}

QWebEnginePage* CVyWebEnginePage::createWindow(WebWindowType)
{
  // The new page belongs to this page's view, so it goes with the view rather than being lost.
  return new CVyWebEnginePage(m_predicate, true, parent() ? parent() : static_cast<QObject*>(this));
}
