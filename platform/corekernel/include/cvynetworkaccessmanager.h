#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QMetaObject>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QObject>

#include "corekernel_export.h"
#include "cvystring.h"

class QNetworkReply;

// Receiver of a reply's end and progress. Replies belong to the access manager; a receiver
// reads them and never deletes them.
class COREKERNEL_EXPORT CVyNetworkReply
{
public:
  virtual ~CVyNetworkReply();
  virtual void finishedRequest(QNetworkReply* reply) = 0;
  virtual void downloadProgress(qint64 bytesReceived, qint64 bytesTotal) = 0;
};

// The program's one HTTP client. get and post answer the reply, or null when nothing was sent
// (the build may not go online, or there is no client). Main thread only.
class COREKERNEL_EXPORT CVyNetworkAccessManager : public QObject
{
  Q_OBJECT

public:
  // One form field of a POST.
  struct Parameter
  {
    CVyString name;
    QByteArray value;
  };

  // One request and its options.
  struct AccessData
  {
    CVyNetworkReply* pReceiver = nullptr; // not owned; may be null
    QNetworkRequest request;
    std::vector<Parameter> parameters;
    bool bSynchronous = false;  // get/post return once the reply has ended
    bool bNoTimeout = false;    // the reply is never aborted by the reply timeout
    bool bGet = false;          // set by get and post themselves
    bool bNoLoginPrompt = false;
    bool bNoParameters = false; // a POST sends no form body built from parameters
    bool bRetryWithSystemProxy = false;
    QByteArray body;            // non-empty: the raw POST body instead of the form
  };

  explicit CVyNetworkAccessManager(QObject* parent = nullptr);
  ~CVyNetworkAccessManager() override;

  virtual QNetworkReply* post(const AccessData& data) = 0;
  virtual QNetworkReply* get(const AccessData& data) = 0;
  virtual QNetworkProxy proxy() = 0;
  virtual void setProxy(const QNetworkProxy& proxy) = 0;
  // True when a working route to the web was found.
  virtual bool findProxyServer() = 0;
  // 5100 accepted, -5002 cancelled.
  virtual int showDialog() = 0;
  virtual void setUseSystemProxyConfiguration(bool use) = 0;
  virtual bool usesSystemProxyConfiguration() = 0;
  virtual QMetaObject::Connection connectToProxyUpdated(std::function<void(const QNetworkProxy&)> slot) = 0;

signals:
  void proxyUpdated(QNetworkProxy proxy);
};
