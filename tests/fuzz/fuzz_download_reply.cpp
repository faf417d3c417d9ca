// The replies of a download through the program's access manager on any bytes: a URL, then
// replies separated by a NUL byte, each "STATUS ERROR LENGTH\nLOCATION\nBODY" (the status code,
// the network error, the announced length, the redirect target as the server gave it, and the
// body). The downloader follows the redirects it may, writes the last 200 body to its own file
// or fails and leaves no file, never a crash, a hang or a sanitizer finding.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstdint>
#include <deque>

#include "cvynetworkaccessmanager.h"
#include "fuzzfiles.h"
#include "startup/cvyhttpurldownloader.h"
#include "support/fakesystemservices.h"

namespace
{
// A finished reply as the network layer hands it over: status, target, error and body.
class Reply : public QNetworkReply
{
public:
  Reply(const QUrl& url, const QByteArray& head, const QByteArray& location, const QByteArray& body) : m_body(body)
  {
    const QList<QByteArray> fields = head.split(' ');
    setUrl(url);
    setOperation(QNetworkAccessManager::GetOperation);
    if (!fields.value(0).isEmpty())
      setAttribute(QNetworkRequest::HttpStatusCodeAttribute, fields.value(0).toInt());
    if (!location.isEmpty())
      setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl(QString::fromUtf8(location)));
    const int error = fields.value(1).toInt();
    if (error)
      setError(static_cast<NetworkError>(error), QStringLiteral("failed"));
    length = fields.value(2).toLongLong();
    open(QIODevice::ReadOnly);
  }
  void abort() override {}
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }
  qint64 length = 0;
  QByteArray m_body;

protected:
  qint64 readData(char* data, qint64 max) override
  {
    const qint64 n = qMin<qint64>(max, m_body.size() - m_read);
    if (n <= 0)
      return -1;
    memcpy(data, m_body.constData() + m_read, static_cast<size_t>(n));
    m_read += n;
    return n;
  }

private:
  qint64 m_read = 0;
};

// Answers each request with the input's next reply, later, from the event loop, as the real
// manager does; past the last one the server is gone.
class Manager : public CVyNetworkAccessManager
{
public:
  std::deque<QByteArray> replies;
  QByteArray lastBody;
  bool lastOk = false;

  QNetworkReply* post(const AccessData&) override { return nullptr; }
  QNetworkReply* get(const AccessData& data) override
  {
    QByteArray text = replies.empty() ? QByteArray("0 1") : replies.front();
    if (!replies.empty())
      replies.pop_front();
    const int head = text.indexOf('\n');
    const int second = head < 0 ? -1 : text.indexOf('\n', head + 1);
    const QByteArray status = head < 0 ? text : text.left(head);
    const QByteArray location = head < 0 ? QByteArray() : text.mid(head + 1, second < 0 ? -1 : second - head - 1);
    const QByteArray body = second < 0 ? QByteArray() : text.mid(second + 1);
    auto* reply = new Reply(data.request.url(), status, location, body);
    lastOk = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 &&
             reply->error() == QNetworkReply::NoError;
    lastBody = body;
    CVyNetworkReply* receiver = data.pReceiver;
    QMetaObject::invokeMethod(
      this,
      [receiver, reply] {
        if (receiver) {
          receiver->downloadProgress(reply->m_body.size(), reply->length);
          receiver->finishedRequest(reply);
        }
        reply->deleteLater();
      },
      Qt::QueuedConnection);
    return reply;
  }
  QNetworkProxy proxy() override { return QNetworkProxy(); }
  void setProxy(const QNetworkProxy&) override {}
  bool findProxyServer() override { return false; }
  int showDialog() override { return -5002; }
  void setUseSystemProxyConfiguration(bool) override {}
  bool usesSystemProxyConfiguration() override { return false; }
  QMetaObject::Connection connectToProxyUpdated(std::function<void(const QNetworkProxy&)>) override
  {
    return QMetaObject::Connection();
  }
};

class Hub : public noru::test::FakeSystemServices
{
public:
  Manager manager;
  CVyNetworkAccessManager* GetVyNetworkAccessManager() override { return &manager; }
};

Hub* hub = nullptr;
noru::test::FakeStatusBar* bar = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("XDG_CACHE_HOME", QFile::encodeName(noru::fuzz::scratch().filePath(QStringLiteral("cache"))));
  static QApplication application(*argc, *argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Velkrane"));
  QCoreApplication::setApplicationName(QStringLiteral("noru-fuzz"));
  bar = new noru::test::FakeStatusBar;
  hub = new Hub;
  hub->mainFrame = new noru::test::FakeMainFrame(bar);
  SetVySystemServices(hub);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  QList<QByteArray> parts = bytes.split('\0');
  const QString url = QString::fromUtf8(parts.takeFirst());
  hub->manager.replies.assign(parts.begin(), parts.end());
  hub->manager.lastOk = false;
  bar->events.clear();

  CVyString local;
  CVyHttpUrlDownloader downloader;
  const bool done = downloader.Download(CVyString(url), local);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (done) {
    // What was written is the body of the reply that ended the download.
    QFile file(local.toQString());
    if (!hub->manager.lastOk || !file.open(QIODevice::ReadOnly) || file.readAll() != hub->manager.lastBody)
      __builtin_trap();
    file.close();
    QFile::remove(local.toQString());
  }
  // A failed download leaves no file behind.
  const QDir downloads(noru::fuzz::scratch().filePath(QStringLiteral("cache/Velkrane/noru-fuzz/downloads")));
  if (!downloads.entryList(QDir::Files).isEmpty())
    __builtin_trap();
  return 0;
}
