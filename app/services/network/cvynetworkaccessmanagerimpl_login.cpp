// Login prompts of web servers and proxies.
#include "services/cvynetworkaccessmanagerimpl.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "cvydlgproxydetail.h"
#include "cvyproxydialogtype.h"

namespace
{
// Reply timers wait while a prompt is open; nested prompts restore what was there before.
class IgnoreAborts
{
public:
  IgnoreAborts() : m_outer(CVyNetworkAccessManagerImpl::s_bIgnoreAborts)
  {
    CVyNetworkAccessManagerImpl::s_bIgnoreAborts = true;
  }
  ~IgnoreAborts() { CVyNetworkAccessManagerImpl::s_bIgnoreAborts = m_outer; }

private:
  bool m_outer;
};

} // namespace

void CVyNetworkAccessManagerImpl::authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
  const auto found = m_replies.find(reply);
  if (found != m_replies.end() && found->second.first.bNoLoginPrompt)
    return;

  IgnoreAborts waiting;
  CVyDlgProxyDetail dialog(true, getParent());
  dialog.setTitle(tr("Authentication Required"));
  dialog.setDescription(
    tr("Specify username and password for \"%1\".").arg(reply ? reply->url().toString().toHtmlEscaped() : QString()));
  if (dialog.exec() == 1 && authenticator) {
    authenticator->setUser(dialog.getUsername());
    authenticator->setPassword(dialog.getPassword());
  }
}

void CVyNetworkAccessManagerImpl::proxyAuthenticationRequired(const QNetworkProxy& proxy,
                                                              QAuthenticator* authenticator)
{
  IgnoreAborts waiting;
  QNetworkProxy current = m_pManager->proxy();

  // Stored credentials answer once without asking; if the proxy asks again they were wrong.
  if (!s_bBlocked) {
    if (!proxy.user().isEmpty() && !proxy.password().isEmpty()) {
      if (authenticator) {
        authenticator->setUser(proxy.user());
        authenticator->setPassword(proxy.password());
      }
      s_bBlocked = true;
      return;
    }
    if (!current.user().isEmpty() && !current.password().isEmpty()) {
      setProxy(current);
      s_bBlocked = true;
      return;
    }
  }

  CVyDlgProxyDetail dialog(false, getParent());
  dialog.setTitle(tr("Proxy Authentication Required"));
  dialog.setDescription(tr("Connect to proxy server"));
  dialog.setHost(current.hostName());
  dialog.setPort(current.port());
  dialog.setUsername(current.user());
  dialog.setType(VyProxyDialogType(proxy.type()));
  if (dialog.exec() == 1) {
    if (authenticator) {
      authenticator->setUser(dialog.getUsername());
      authenticator->setPassword(dialog.getPassword());
    }
    current.setHostName(dialog.getHost());
    current.setPort(quint16(dialog.getPort()));
    current.setUser(dialog.getUsername());
    current.setPassword(dialog.getPassword());
    VyApplyProxyDialogType(current, dialog.getType());
    setProxy(current, true);
  } else {
    m_bProxyLoginDeclined = true;
  }
  s_bBlocked = false;
}
