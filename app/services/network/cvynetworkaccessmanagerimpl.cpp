/*
 * Sends web requests through one QNetworkAccessManager and tries a request again over the system's
 * proxy when the way to the server failed. get() and post() meet in request(), which registers
 * each reply with a copy of its data and a timeout timer. A synchronous request waits in a nested
 * event loop and its reply goes back to the caller; an asynchronous one ends in finished(), which
 * hands the reply to the receiver and then deletes it. Both kinds pass through finished(), which
 * drops their entries. A proxy change also reaches the whole application, is saved and is
 * announced by proxyUpdated.
 */
#include "services/cvynetworkaccessmanagerimpl.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTextStream>
#include <QUrl>

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyresources.h"
#include "cvysession.h"
#include "cvysystemservices.h"
#include "cvynetworkreplytimer.h"
#include "services/cvynetworkcookiestore.h"

bool CVyNetworkAccessManagerImpl::s_bIgnoreAborts = false;
bool CVyNetworkAccessManagerImpl::s_bBlocked = false;

namespace
{
// In milliseconds, so 20 seconds; one value shared by all managers of the process.
int g_replyTimeout = 20000;

// Failures on the way to the server (and timeout aborts), the ones another proxy may cure.
bool isRouteFailure(QNetworkReply::NetworkError error)
{
  // Answers from a server, such as "not found", do not count: they go to the caller without a
  // second try.
  return error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::OperationCanceledError;
}

bool urlLogRequested()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return false;
  auto* host = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices());
  // The whole value is compared, not a bit of it: 2049 does not switch the log on.
  return host && host->getDEBUGMODE() == 2048;
}
} // namespace

int CVyNetworkAccessManagerImpl::replyTimeout() { return g_replyTimeout; }

void CVyNetworkAccessManagerImpl::setReplyTimeout(int milliseconds) { g_replyTimeout = milliseconds; }

CVyNetworkAccessManagerImpl::CVyNetworkAccessManagerImpl() : m_pManager(new QNetworkAccessManager)
{
  connect(m_pManager, &QNetworkAccessManager::finished, this, &CVyNetworkAccessManagerImpl::finished);
  connect(m_pManager, &QNetworkAccessManager::authenticationRequired, this,
          &CVyNetworkAccessManagerImpl::authenticationRequired);
  connect(m_pManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
          &CVyNetworkAccessManagerImpl::proxyAuthenticationRequired);
}

CVyNetworkAccessManagerImpl::~CVyNetworkAccessManagerImpl()
{
  // Deleting the manager also deletes its unfinished replies. The signals are cut and the timers
  // stopped first, so that no reply calls back into this half-destroyed object and no timer
  // outlives the reply it watches.
  disconnect(m_pManager, nullptr, this, nullptr);
  for (auto& timer : m_timers) {
    timer.second->disable();
    delete timer.second;
  }
  m_timers.clear();
  m_replies.clear();
  delete m_pManager;
}

QNetworkReply* CVyNetworkAccessManagerImpl::get(const AccessData& data) { return request(data, true); }

QNetworkReply* CVyNetworkAccessManagerImpl::post(const AccessData& data) { return request(data, false); }

// Null means that nothing was sent or that the second try could not be sent, so callers must
// check. A synchronous caller gets a finished reply, possibly with an error, and has to delete it;
// an asynchronous caller must leave the deletion to finished().
QNetworkReply* CVyNetworkAccessManagerImpl::request(const AccessData& data, bool isGet)
{
  const CVyResources* resources = GetVyResources();
  if (!resources || !resources->MayGoOnline())
    return nullptr;

  // The copy notes the kind of request, so that send() can repeat it later from the record alone.
  AccessData record = data;
  record.bGet = isGet;
  QNetworkReply* reply = send(record);
  if (!reply)
    return nullptr;
  registerReply(reply, record, false);
  if (!record.bSynchronous)
    return reply;

  waitFor(reply);
  if (!isRouteFailure(reply->error()) || m_bProxyLoginDeclined)
    return reply;

  // Read before setUpProxy() replaces it, to be put back if the second try fails too. After a
  // success the system's proxy stays set.
  const QNetworkProxy remembered = m_pManager->proxy();
  if (!setUpProxy(record))
    return reply;
  QNetworkReply* second = send(record);
  if (!second)
    return nullptr;
  // The caller gets the second reply, so the first has no other owner left.
  reply->deleteLater();
  registerReply(second, record, true);
  waitFor(second);
  if (second->error() != QNetworkReply::NoError) {
    setProxy(remembered);
    showNetworkWarning();
  }
  return second;
}

QNetworkReply* CVyNetworkAccessManagerImpl::send(const AccessData& data)
{
  return data.bGet ? getInternal(data) : postInternal(data);
}

QNetworkReply* CVyNetworkAccessManagerImpl::getInternal(const AccessData& data)
{
  if (!m_pManager)
    return nullptr;
  if (urlLogRequested())
    RecordUrl(data.request.url());
  return m_pManager->get(data.request);
}

QNetworkReply* CVyNetworkAccessManagerImpl::postInternal(const AccessData& data)
{
  if (!m_pManager)
    return nullptr;
  if (urlLogRequested())
    RecordUrl(data.request.url());

  // A form body: names (UTF-8) and value bytes percent-encoded once, so "&" and "=" inside a
  // value stay data and non-ASCII text arrives as the bytes it was given.
  QByteArray body;
  // A name "a b" with the value "x&y" is sent as "a%20b=x%26y".
  if (!data.bNoParameters) {
    for (std::size_t i = 0; i < data.parameters.size(); ++i) {
      if (i)
        body += '&';
      body += data.parameters[i].name.toQString().toUtf8().toPercentEncoding();
      body += '=';
      body += data.parameters[i].value.toPercentEncoding();
    }
  }
  // A ready-made body replaces the form fields altogether. Its caller should set the content type
  // as well, since a request without one is labelled as a form below.
  if (!data.body.isEmpty())
    body = data.body;

  QNetworkRequest request = data.request;
  if (!request.header(QNetworkRequest::ContentTypeHeader).isValid())
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  return m_pManager->post(request, body);
}

void CVyNetworkAccessManagerImpl::registerReply(QNetworkReply* reply, const AccessData& data, bool retried)
{
  // finished() ignores replies that are not in this map. The retried mark limits each request to
  // one repetition.
  m_replies[reply] = Entry(data, retried);
  auto* timer = new CVyNetworkReplyTimer(reply, data.bNoTimeout);
  timer->setParent(this);
  m_timers[reply] = timer;
}

void CVyNetworkAccessManagerImpl::release(QNetworkReply* reply)
{
  m_replies.erase(reply);
  auto timer = m_timers.find(reply);
  if (timer == m_timers.end())
    return;
  timer->second->disable();
  // It may be inside its own timeout (an abort ends the reply at once).
  timer->second->deleteLater();
  m_timers.erase(timer);
}

void CVyNetworkAccessManagerImpl::waitFor(QNetworkReply* reply)
{
  // The event loop below can start another synchronous request. Saving the outer reply lets the
  // inner wait restore it: A waits, B runs and ends, and A is the current one again.
  QNetworkReply* const outer = m_pSyncReply;
  m_pSyncReply = reply;
  const auto progress = connect(reply, &QNetworkReply::downloadProgress, this,
                                &CVyNetworkAccessManagerImpl::downloadProgress);
  // A reply that has already finished does not emit finished again, so the loop would never quit.
  if (!reply->isFinished()) {
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  disconnect(progress);
  m_pSyncReply = outer;
}

void CVyNetworkAccessManagerImpl::finished(QNetworkReply* pReply)
{
  if (!pReply)
    return;
  const auto found = m_replies.find(pReply);
  if (found == m_replies.end())
    return;
  // A copy, because release() erases the map entry while the record is still needed for the retry
  // and the receiver.
  const Entry entry = found->second;
  const AccessData& record = entry.first;

  if (record.bSynchronous) {
    // Only the bookkeeping ends here; the reply itself belongs to the caller waiting in waitFor().
    release(pReply);
    return;
  }

  if (isRouteFailure(pReply->error()) && !entry.second) {
    m_previousProxy = m_pManager->proxy();
    if (!m_bProxyLoginDeclined && setUpProxy(record)) {
      release(pReply);
      // Without bRetryWithSystemProxy nothing is sent again: the receiver gets the first, failed
      // reply and the proxy just found is not put back.
      QNetworkReply* again = record.bRetryWithSystemProxy ? send(record) : nullptr;
      if (again) {
        registerReply(again, record, true);
        setProxy(m_previousProxy);
      } else {
        // No second request: the receiver hears of the first one, so that nobody waits for ever.
        if (record.bRetryWithSystemProxy)
          setProxy(m_previousProxy);
        if (record.pReceiver)
          record.pReceiver->finishedRequest(pReply);
      }
      pReply->deleteLater();
      return;
    }
  }

  if (pReply->error() != QNetworkReply::NoError && entry.second)
    setProxy(m_previousProxy);
  release(pReply);
  if (record.pReceiver)
    record.pReceiver->finishedRequest(pReply);
  // The receiver must read what it needs inside finishedRequest(). Deletion is deferred because
  // this slot runs within the reply's own finished signal.
  pReply->deleteLater();
}

void CVyNetworkAccessManagerImpl::downloadProgress(qint64 iBytesReceived, qint64 iTotalBytes)
{
  // When the call does not come from a reply's signal, the progress counts for the synchronous
  // request now waiting.
  auto* reply = qobject_cast<QNetworkReply*>(sender());
  if (!reply)
    reply = m_pSyncReply;
  const auto found = m_replies.find(reply);
  if (!reply || found == m_replies.end())
    return;
  if (CVyNetworkReply* receiver = found->second.first.pReceiver)
    receiver->downloadProgress(iBytesReceived, iTotalBytes);
}

bool CVyNetworkAccessManagerImpl::setUpProxy(const AccessData& data)
{
  const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(
    QNetworkProxyQuery(data.request.url(), QNetworkProxyQuery::UrlRequest));
  if (proxies.isEmpty())
    return false;
  // Only the first proxy of the system's list is tried. True means that the list had one, not that
  // it was applied: setProxy() changes nothing while the system configuration is in use.
  setProxy(proxies.first());
  return true;
}

QNetworkProxy CVyNetworkAccessManagerImpl::proxy() { return m_pManager ? m_pManager->proxy() : QNetworkProxy(); }

void CVyNetworkAccessManagerImpl::setProxy(const QNetworkProxy& proxy)
{
  if (!m_pManager || usesSystemProxyConfiguration())
    return;
  m_pManager->setProxy(proxy);
  QNetworkProxy::setApplicationProxy(proxy);
  saveSettings();
  emit proxyUpdated(proxy);
}

void CVyNetworkAccessManagerImpl::setProxy(const QNetworkProxy& proxy, bool force)
{
  // With force the given proxy wins over the system configuration, which is then switched off;
  // without it a system configuration in use stays untouched.
  if (!m_pManager || (!force && usesSystemProxyConfiguration()))
    return;
  m_pManager->setProxy(proxy);
  QNetworkProxy::setApplicationProxy(proxy);
  setUseSystemProxyConfiguration(false);
  saveSettings();
  emit proxyUpdated(proxy);
}

void CVyNetworkAccessManagerImpl::setUseSystemProxyConfiguration(bool use)
{
  QNetworkProxyFactory::setUseSystemConfiguration(use);
}

bool CVyNetworkAccessManagerImpl::usesSystemProxyConfiguration()
{
  return QNetworkProxyFactory::usesSystemConfiguration();
}

QMetaObject::Connection
CVyNetworkAccessManagerImpl::connectToProxyUpdated(std::function<void(const QNetworkProxy&)> slot)
{
  // The slot runs inside setProxy(), before that returns. The connection lasts as long as this
  // manager, so a caller whose slot captures something shorter-lived must disconnect the returned
  // handle first.
  return connect(
    this, &CVyNetworkAccessManager::proxyUpdated, this,
    [slot = std::move(slot)](const QNetworkProxy& proxy) {
      if (slot)
        slot(proxy);
    },
    Qt::DirectConnection);
}

QList<QNetworkCookie> CVyNetworkAccessManagerImpl::GetCookies() const
{
  // A cookie jar of another type gives an empty list.
  auto* store = m_pManager ? dynamic_cast<CVyNetworkCookieStore*>(m_pManager->cookieJar()) : nullptr;
  return store ? store->Cookies() : QList<QNetworkCookie>();
}

QWidget* CVyNetworkAccessManagerImpl::getParent()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

void CVyNetworkAccessManagerImpl::RecordUrl(const QUrl& url)
{
  // Only into the private session folder: the log must not land in a shared or working folder,
  // and it keeps no passwords or query tokens.
  CVySession* session = vySession();
  const QString folder = session ? session->GetSessionFolder().toQString() : QString();
  if (folder.isEmpty() || !QDir(folder).exists())
    return;
  QFile file(QDir(folder).filePath(QStringLiteral("net_access.txt")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    return;
  // Set at each opening, as a newly created file starts with the process's default rights, which
  // may let others read it.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QTextStream out(&file);
  out << QDateTime::currentDateTime().toString(Qt::TextDate) << ": Requested access to "
      << url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString() << '\n';
}

void CVyNetworkAccessManagerImpl::showNetworkWarning()
{
  // Shown by request() when the second synchronous try fails; an asynchronous failure reaches only
  // the receiver.
  CVyMessageBox::warning(
    getParent(), tr("Network Access Manager"),
    tr("Warning: Unable to send requests to the web. This can be caused by a proxy server or your firewall. "
       "If you are using a proxy server, you can adjust the details in Options -> System Options -> General -> "
       "Proxy server settings."),
    CVyMessageBox::Ok, CVyMessageBox::NoButton);
}
