#include "sharedui/cvynanetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimerEvent>
#include <map>

#include "UI/Impl/cvyuiobjectimpl.h"

namespace VyUIKit
{
namespace
{
CVyNANetworkHost* g_pNetworkHost = nullptr;
constexpr int kDefaultTimeout = 30000;
} // namespace

CVyNANetworkHost::~CVyNANetworkHost() = default;
CVyNANetworkHost* CVyNANetworkHost::Get() { return g_pNetworkHost; }
CVyNANetworkHostScope::CVyNANetworkHostScope(CVyNANetworkHost* host) : m_pPrevious(g_pNetworkHost)
{
  g_pNetworkHost = host;
}
CVyNANetworkHostScope::~CVyNANetworkHostScope() { g_pNetworkHost = m_pPrevious; }

// Request.

class CVyNANetworkRequestImpl
{
public:
  explicit CVyNANetworkRequestImpl(CVyNANetworkRequest* pub, const QUrl& url) : m_pPublic(pub), m_url(url) {}
  CVyNANetworkRequest* m_pPublic;
  QUrl m_url;
  // Byte-wise ascending names, one value each.
  std::map<QByteArray, QByteArray> m_headers;
  int m_timeout = 0;
};

CVyNANetworkRequest::CVyNANetworkRequest(const QUrl& url)
  : m_pImpl(std::make_unique<CVyNANetworkRequestImpl>(this, url)), m_pRequest(new QNetworkRequest(url))
{}

CVyNANetworkRequest::CVyNANetworkRequest(const CVyNANetworkRequest& other)
  : CVyNANetworkRequest(other.m_pImpl->m_url)
{}

CVyNANetworkRequest& CVyNANetworkRequest::operator=(const CVyNANetworkRequest& other)
{
  if (this == &other)
    return *this;
  const QUrl url = other.m_pImpl->m_url;
  delete m_pRequest;
  m_pImpl = std::make_unique<CVyNANetworkRequestImpl>(this, url);
  m_pRequest = new QNetworkRequest(url);
  return *this;
}

CVyNANetworkRequest::~CVyNANetworkRequest() { delete m_pRequest; }

void CVyNANetworkRequest::CopyAllFrom(const CVyNANetworkRequest& other)
{
  *this = other;
  m_pImpl->m_headers = other.m_pImpl->m_headers;
  m_pImpl->m_timeout = other.m_pImpl->m_timeout;
  if (m_pRequest && other.m_pRequest)
    *m_pRequest = *other.m_pRequest;
}

QUrl CVyNANetworkRequest::url() const { return m_pImpl->m_url; }

void CVyNANetworkRequest::setUrl(const QUrl& url)
{
  m_pImpl->m_url = url;
  if (m_pRequest)
    m_pRequest->setUrl(url);
}

QByteArray CVyNANetworkRequest::HeaderName(int header)
{
  static const char* const names[] = {"Content-Type", "Content-Length",      "Location",
                                      "Last-Modified", "Cookie",             "Set-Cookie",
                                      "Content-Disposition", "User-Agent", "Server"};
  if (header < 0 || header >= int(sizeof(names) / sizeof(names[0])))
    return QByteArray();
  return QByteArray(names[header]);
}

void CVyNANetworkRequest::setHeader(KnownHeaders header, const QVariant& value)
{
  const QByteArray name = HeaderName(header);
  if (!name.isEmpty())
    setRawHeader(name, value.toByteArray());
}

QVariant CVyNANetworkRequest::header(KnownHeaders header) const
{
  const QByteArray name = HeaderName(header);
  return name.isEmpty() ? QVariant() : rawHeader(name);
}

void CVyNANetworkRequest::setRawHeader(const QByteArray& name, const QByteArray& value)
{
  m_pImpl->m_headers[name] = value;
  if (m_pRequest)
    m_pRequest->setRawHeader(name, value);
}

QVariant CVyNANetworkRequest::rawHeader(const QByteArray& name) const
{
  auto it = m_pImpl->m_headers.find(name);
  return it == m_pImpl->m_headers.end() ? QVariant() : QVariant(it->second);
}

QList<QByteArray> CVyNANetworkRequest::rawHeaderList() const
{
  QList<QByteArray> names;
  for (const auto& entry : m_pImpl->m_headers)
    names.append(entry.first);
  return names;
}

void CVyNANetworkRequest::setRequestTimeout(int milliseconds) { m_pImpl->m_timeout = milliseconds; }
int CVyNANetworkRequest::requestTimeout() const { return m_pImpl->m_timeout; }

void CVyNANetworkRequest::setHandle(QNetworkRequest* request)
{
  if (request == m_pRequest)
    return;
  // The request owns its Qt request, the one it is given too.
  delete m_pRequest;
  m_pRequest = request;
}

QNetworkRequest* CVyNANetworkRequest::getHandle() const { return m_pRequest; }

// Reply.

class CVyNANetworkReplyImpl : public CVyUIObjectImpl
{
public:
  explicit CVyNANetworkReplyImpl(CVyNANetworkReply* pub)
    : CVyUIObjectImpl(pub), m_downloadProgress(pub), m_uploadProgress(pub), m_encrypted(pub), m_error(pub),
      m_finished(pub)
  {}

  QNetworkReply* Reply() const { return m_pReply.data(); }

  CVyUISignal<void(long long, long long)> m_downloadProgress;
  CVyUISignal<void(long long, long long)> m_uploadProgress;
  CVyUISignal<void()> m_encrypted;
  CVyUISignal<void(CVyNANetworkReply::NetworkError)> m_error;
  CVyUISignal<void()> m_finished;
  std::unique_ptr<CVyNANetworkRequest> m_pRequest;
  bool m_finishedFlag = false;
  CVyNANetworkReply::NetworkError m_errorCode = CVyNANetworkReply::NoError;
  QString m_errorText;
  QPointer<QIODevice> m_pBody;
  QPointer<QNetworkReply> m_pReply;
  QList<QByteArray> m_headerNames;
  QList<QPair<QByteArray, QByteArray>> m_headerPairs;
};

namespace
{
CVyNANetworkReplyImpl* ReplyImpl(CVyUIObjectImpl* impl) { return static_cast<CVyNANetworkReplyImpl*>(impl); }
} // namespace

CVyNANetworkReply::CVyNANetworkReply(QObject* reply)
{
  auto* impl = new CVyNANetworkReplyImpl(this);
  SetImpl(impl);
  setHandle(reply);
  auto* qtReply = qobject_cast<QNetworkReply*>(reply);
  if (!qtReply)
    return;
  impl->m_pReply = qtReply;
  QObject::connect(qtReply, &QNetworkReply::downloadProgress, qtReply,
                   [impl](qint64 received, qint64 total) { impl->m_downloadProgress.Emit(received, total); });
  QObject::connect(qtReply, &QNetworkReply::uploadProgress, qtReply,
                   [impl](qint64 sent, qint64 total) { impl->m_uploadProgress.Emit(sent, total); });
  QObject::connect(qtReply, &QNetworkReply::encrypted, qtReply, [impl] { impl->m_encrypted.Emit(); });
  QObject::connect(qtReply, &QNetworkReply::errorOccurred, qtReply,
                   [impl, qtReply](QNetworkReply::NetworkError code) {
                     impl->m_errorCode = CVyNANetworkReply::NetworkError(code);
                     impl->m_errorText = qtReply->errorString();
                     impl->m_pBody = qtReply;
                     impl->m_error.Emit(impl->m_errorCode);
                   });
  QObject::connect(qtReply, &QNetworkReply::finished, qtReply, [impl, qtReply] {
    const QList<QPair<QByteArray, QByteArray>> pairs = qtReply->rawHeaderPairs();
    impl->m_finishedFlag = true;
    impl->m_pBody = qtReply;
    impl->m_headerPairs = pairs;
    for (const auto& pair : pairs)
      if (!impl->m_headerNames.contains(pair.first))
        impl->m_headerNames.append(pair.first);
    impl->m_finished.Emit();
  });
}

CVyNANetworkReply::~CVyNANetworkReply()
{
  if (QNetworkReply* reply = ReplyImpl(GetImpl())->Reply()) {
    // The kit's handlers die with this object; the Qt reply may still report.
    QObject::disconnect(reply, nullptr, reply, nullptr);
    reply->deleteLater();
  }
  setHandle(nullptr);
}

void CVyNANetworkReply::setRequest(const CVyNANetworkRequest& request)
{
  auto copy = std::make_unique<CVyNANetworkRequest>(request.url());
  copy->CopyAllFrom(request);
  ReplyImpl(GetImpl())->m_pRequest = std::move(copy);
}

const CVyNANetworkRequest* CVyNANetworkReply::request() const { return ReplyImpl(GetImpl())->m_pRequest.get(); }
bool CVyNANetworkReply::isFinished() const { return ReplyImpl(GetImpl())->m_finishedFlag; }
bool CVyNANetworkReply::isRunning() const { return !isFinished(); }
CVyNANetworkReply::NetworkError CVyNANetworkReply::error() const { return ReplyImpl(GetImpl())->m_errorCode; }
QString CVyNANetworkReply::errorString() const { return ReplyImpl(GetImpl())->m_errorText; }

qint64 CVyNANetworkReply::bytesAvailable() const
{
  QIODevice* body = ReplyImpl(GetImpl())->m_pBody;
  return body ? body->bytesAvailable() : 0;
}

QByteArray CVyNANetworkReply::readAll()
{
  QIODevice* body = ReplyImpl(GetImpl())->m_pBody;
  return body ? body->readAll() : QByteArray();
}

qint64 CVyNANetworkReply::pos() const
{
  QIODevice* body = ReplyImpl(GetImpl())->m_pBody;
  return body ? body->pos() : 0;
}

bool CVyNANetworkReply::seek(qint64 position)
{
  QIODevice* body = ReplyImpl(GetImpl())->m_pBody;
  return body && body->seek(position);
}

QVariant CVyNANetworkReply::attribute(CVyNANetworkRequest::Attribute attribute) const
{
  QNetworkReply* reply = ReplyImpl(GetImpl())->Reply();
  return reply ? reply->attribute(QNetworkRequest::Attribute(attribute)) : QVariant();
}

QVariant CVyNANetworkReply::header(CVyNANetworkRequest::KnownHeaders header) const
{
  const QByteArray name = CVyNANetworkRequest::HeaderName(header);
  if (name.isEmpty() || !hasRawHeader(name))
    return QVariant();
  return QVariant(rawHeader(name));
}

bool CVyNANetworkReply::hasRawHeader(const QByteArray& name) const
{
  for (const auto& pair : ReplyImpl(GetImpl())->m_headerPairs)
    if (pair.first == name)
      return true;
  return false;
}

QByteArray CVyNANetworkReply::rawHeader(const QByteArray& name) const
{
  for (const auto& pair : ReplyImpl(GetImpl())->m_headerPairs)
    if (pair.first == name)
      return pair.second;
  return QByteArray();
}

QList<QByteArray> CVyNANetworkReply::rawHeaderList() const { return ReplyImpl(GetImpl())->m_headerNames; }

const QList<QPair<QByteArray, QByteArray>>& CVyNANetworkReply::rawHeaderPairs() const
{
  return ReplyImpl(GetImpl())->m_headerPairs;
}

void CVyNANetworkReply::abort()
{
  if (QNetworkReply* reply = ReplyImpl(GetImpl())->Reply())
    reply->abort();
}

CVyUISignal<void(long long, long long)>& CVyNANetworkReply::downloadProgress()
{
  return ReplyImpl(GetImpl())->m_downloadProgress;
}
CVyUISignal<void(long long, long long)>& CVyNANetworkReply::uploadProgress()
{
  return ReplyImpl(GetImpl())->m_uploadProgress;
}
CVyUISignal<void()>& CVyNANetworkReply::encrypted() { return ReplyImpl(GetImpl())->m_encrypted; }
CVyUISignal<void(CVyNANetworkReply::NetworkError)>& CVyNANetworkReply::error() { return ReplyImpl(GetImpl())->m_error; }
CVyUISignal<void()>& CVyNANetworkReply::finished() { return ReplyImpl(GetImpl())->m_finished; }

// Manager.

class CVyNANetworkAccessManagerImpl : public CVyUIObjectImpl
{
public:
  explicit CVyNANetworkAccessManagerImpl(CVyUIObject* pub) : CVyUIObjectImpl(pub) {}
  ~CVyNANetworkAccessManagerImpl() override
  {
    if (m_own)
      delete m_pManager.data();
  }
  QPointer<QNetworkAccessManager> m_pManager;
  bool m_own = false;
};

namespace
{
CVyNANetworkAccessManagerImpl* ManagerImpl(CVyUIObjectImpl* impl)
{
  return static_cast<CVyNANetworkAccessManagerImpl*>(impl);
}
} // namespace

CVyNANetworkAccessManager::CVyNANetworkAccessManager()
{
  auto* impl = new CVyNANetworkAccessManagerImpl(this);
  SetImpl(impl);
  CVyNANetworkHost* host = CVyNANetworkHost::Get();
  impl->m_pManager = host ? host->ApplicationManager() : nullptr;
  if (!impl->m_pManager) {
    impl->m_pManager = new QNetworkAccessManager;
    impl->m_own = true;
  }
  setHandle(impl->m_pManager);
}

CVyNANetworkAccessManager::~CVyNANetworkAccessManager() { setHandle(nullptr); }

bool CVyNANetworkAccessManager::ownsManager() const { return ManagerImpl(GetImpl())->m_own; }

CVyNANetworkReply* CVyNANetworkAccessManager::Wrap(QNetworkReply* reply, const CVyNANetworkRequest& request)
{
  const int timeout = request.requestTimeout() >= 1 ? request.requestTimeout() : kDefaultTimeout;
  if (reply) {
    auto* guard = new CVyNANetworkReplyTimeout(reply, timeout);
    QObject::connect(reply, &QNetworkReply::finished, reply, [guard] { guard->Stop(); });
  }
  auto* kitReply = new CVyNANetworkReply(reply);
  kitReply->setRequest(request);
  return kitReply;
}

namespace
{
// A request without a Qt request still goes out for its URL.
QNetworkRequest QtRequest(const CVyNANetworkRequest& request)
{
  return request.getHandle() ? *request.getHandle() : QNetworkRequest(request.url());
}
} // namespace

CVyNANetworkReply* CVyNANetworkAccessManager::get(const CVyNANetworkRequest& request)
{
  QNetworkAccessManager* manager = ManagerImpl(GetImpl())->m_pManager;
  return Wrap(manager ? manager->get(QtRequest(request)) : nullptr, request);
}

CVyNANetworkReply* CVyNANetworkAccessManager::post(const CVyNANetworkRequest& request, QIODevice* body)
{
  QNetworkAccessManager* manager = ManagerImpl(GetImpl())->m_pManager;
  return Wrap(manager ? manager->post(QtRequest(request), body) : nullptr, request);
}

CVyNANetworkReply* CVyNANetworkAccessManager::post(const CVyNANetworkRequest& request, const QByteArray& body)
{
  QNetworkAccessManager* manager = ManagerImpl(GetImpl())->m_pManager;
  return Wrap(manager ? manager->post(QtRequest(request), body) : nullptr, request);
}

CVyNANetworkReply* CVyNANetworkAccessManager::put(const CVyNANetworkRequest& request, QIODevice* body)
{
  QNetworkAccessManager* manager = ManagerImpl(GetImpl())->m_pManager;
  return Wrap(manager ? manager->put(QtRequest(request), body) : nullptr, request);
}

CVyNANetworkReply* CVyNANetworkAccessManager::put(const CVyNANetworkRequest& request, const QByteArray& body)
{
  QNetworkAccessManager* manager = ManagerImpl(GetImpl())->m_pManager;
  return Wrap(manager ? manager->put(QtRequest(request), body) : nullptr, request);
}

CVyNANetworkReply* CVyNANetworkAccessManager::deleteResource(const CVyNANetworkRequest& request)
{
  QNetworkAccessManager* manager = ManagerImpl(GetImpl())->m_pManager;
  return Wrap(manager ? manager->deleteResource(QtRequest(request)) : nullptr, request);
}

// Time-out.

CVyNANetworkReplyTimeout::CVyNANetworkReplyTimeout(QNetworkReply* reply, int milliseconds) : QObject(reply)
{
  if (reply && reply->isRunning())
    m_timer.start(milliseconds, this);
}

CVyNANetworkReplyTimeout::~CVyNANetworkReplyTimeout() { m_timer.stop(); }

bool CVyNANetworkReplyTimeout::isTimerActive() const { return m_timer.isActive(); }

void CVyNANetworkReplyTimeout::Stop() { m_timer.stop(); }

void CVyNANetworkReplyTimeout::timerEvent(QTimerEvent* event)
{
  if (event->timerId() != m_timer.timerId()) {
    QObject::timerEvent(event);
    return;
  }
  m_timer.stop();
  if (auto* reply = qobject_cast<QNetworkReply*>(parent()))
    if (reply->isRunning())
      reply->abort();
}
} // namespace VyUIKit
