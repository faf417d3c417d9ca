#pragma once

#include <QBasicTimer>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <QVariant>
#include <memory>

#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace VyUIKit
{
class CVyNANetworkRequestImpl;
class CVyNANetworkReply;

// Where kit network managers borrow the application's Qt manager (its proxy and authentication).
// Without a host, or when it yields none, each kit manager makes its own.
class SHAREDUI_EXPORT CVyNANetworkHost
{
public:
  virtual ~CVyNANetworkHost();
  virtual QNetworkAccessManager* ApplicationManager() { return nullptr; }
  static CVyNANetworkHost* Get();
};

class SHAREDUI_EXPORT CVyNANetworkHostScope
{
public:
  explicit CVyNANetworkHostScope(CVyNANetworkHost* host);
  ~CVyNANetworkHostScope();
  CVyNANetworkHostScope(const CVyNANetworkHostScope&) = delete;
  CVyNANetworkHostScope& operator=(const CVyNANetworkHostScope&) = delete;

private:
  CVyNANetworkHost* m_pPrevious;
};

// One request: URL, headers and time-out. Queries answer from the kit's values; the Qt request is
// only written. A copy takes the URL only.
class SHAREDUI_EXPORT CVyNANetworkRequest
{
public:
  enum KnownHeaders : int
  {
    ContentTypeHeader,
    ContentLengthHeader,
    LocationHeader,
    LastModifiedHeader,
    CookieHeader,
    SetCookieHeader,
    ContentDispositionHeader,
    UserAgentHeader,
    ServerHeader
  };
  // Qt's QNetworkRequest::Attribute numbering.
  enum Attribute : int
  {
    HttpStatusCodeAttribute = 0,
    HttpReasonPhraseAttribute = 1,
    RedirectionTargetAttribute = 2
  };

  explicit CVyNANetworkRequest(const QUrl& url = QUrl());
  CVyNANetworkRequest(const CVyNANetworkRequest& other);
  CVyNANetworkRequest& operator=(const CVyNANetworkRequest& other);
  ~CVyNANetworkRequest();

  QUrl url() const;
  void setUrl(const QUrl& url);
  void setHeader(KnownHeaders header, const QVariant& value);
  QVariant header(KnownHeaders header) const;
  void setRawHeader(const QByteArray& name, const QByteArray& value);
  QVariant rawHeader(const QByteArray& name) const;
  QList<QByteArray> rawHeaderList() const;
  // Milliseconds; 0 or less means 30000.
  void setRequestTimeout(int milliseconds);
  int requestTimeout() const;
  void setHandle(QNetworkRequest* request);
  QNetworkRequest* getHandle() const;

  // The name of a known header, or empty for a code outside the table.
  static QByteArray HeaderName(int header);

private:
  friend class CVyNANetworkReply;
  // Everything, headers and time-out included: what a reply keeps of its request.
  void CopyAllFrom(const CVyNANetworkRequest& other);

  std::unique_ptr<CVyNANetworkRequestImpl> m_pImpl;
  QNetworkRequest* m_pRequest = nullptr;
};

// The result of one request; the caller owns it. Body, headers and error are readable from the
// first error or finish report on.
class SHAREDUI_EXPORT CVyNANetworkReply : public CVyUIObject
{
public:
  // Qt's QNetworkReply::NetworkError numbering.
  enum NetworkError : int
  {
    NoError = 0,
    ConnectionRefusedError = 1,
    RemoteHostClosedError = 2,
    HostNotFoundError = 3,
    TimeoutError = 4,
    OperationCanceledError = 5
  };

  explicit CVyNANetworkReply(QObject* reply);
  ~CVyNANetworkReply() override;

  // Keeps a copy: the caller's request may go before the reply does.
  void setRequest(const CVyNANetworkRequest& request);
  const CVyNANetworkRequest* request() const;
  bool isFinished() const;
  bool isRunning() const;
  NetworkError error() const;
  QString errorString() const;
  qint64 bytesAvailable() const;
  QByteArray readAll();
  qint64 pos() const;
  bool seek(qint64 position);
  QVariant attribute(CVyNANetworkRequest::Attribute attribute) const;
  QVariant header(CVyNANetworkRequest::KnownHeaders header) const;
  bool hasRawHeader(const QByteArray& name) const;
  QByteArray rawHeader(const QByteArray& name) const;
  QList<QByteArray> rawHeaderList() const;
  const QList<QPair<QByteArray, QByteArray>>& rawHeaderPairs() const;
  void abort();

  CVyUISignal<void(long long, long long)>& downloadProgress();
  CVyUISignal<void(long long, long long)>& uploadProgress();
  CVyUISignal<void()>& encrypted();
  CVyUISignal<void(NetworkError)>& error();
  CVyUISignal<void()>& finished();
};

// Issues requests through the application's Qt manager or one of its own.
class SHAREDUI_EXPORT CVyNANetworkAccessManager : public CVyUIObject
{
public:
  CVyNANetworkAccessManager();
  ~CVyNANetworkAccessManager() override;

  CVyNANetworkReply* get(const CVyNANetworkRequest& request);
  CVyNANetworkReply* post(const CVyNANetworkRequest& request, QIODevice* body);
  CVyNANetworkReply* post(const CVyNANetworkRequest& request, const QByteArray& body);
  CVyNANetworkReply* put(const CVyNANetworkRequest& request, QIODevice* body);
  CVyNANetworkReply* put(const CVyNANetworkRequest& request, const QByteArray& body);
  CVyNANetworkReply* deleteResource(const CVyNANetworkRequest& request);
  bool ownsManager() const;

private:
  CVyNANetworkReply* Wrap(QNetworkReply* reply, const CVyNANetworkRequest& request);
};

// Aborts its parent Qt reply when it runs past the time-out.
class SHAREDUI_EXPORT CVyNANetworkReplyTimeout : public QObject
{
public:
  CVyNANetworkReplyTimeout(QNetworkReply* reply, int milliseconds);
  ~CVyNANetworkReplyTimeout() override;
  bool isTimerActive() const;
  void Stop();

protected:
  void timerEvent(QTimerEvent* event) override;

private:
  QBasicTimer m_timer;
};
} // namespace VyUIKit
