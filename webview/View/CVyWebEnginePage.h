#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include "cvywebview.h"
#include "webview/View/webview_export.h"

// A page that hands clicked links to the system's browser instead of following them. All-links
// mode (flag clear): every clicked link; predicate mode (flag set): a clicked link the predicate
// answers true for. Only http, https and mailto addresses are handed on; a clicked link of
// another scheme is neither handed on nor followed.
class WEBVIEW_EXPORT CVyWebEnginePage : public QWebEnginePage
{
  Q_OBJECT

public:
  explicit CVyWebEnginePage(QWidget* parent);
  CVyWebEnginePage(CVyWebView::LinkPredicate predicate, bool predicateMode, QObject* parent);

  bool IsPredicateMode() const { return m_predicateMode; }
  bool HasPredicate() const { return static_cast<bool>(m_predicate); }

  // Whether an address may go to the system's browser.
  static bool MayHandOn(const QUrl& url);

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

private:
  CVyWebView::LinkPredicate m_predicate;
  bool m_predicateMode = false;
};
