#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include "cvynetworkaccessmanager.h"
#include "cvystring.h"

// Downloads one URL into one local file through the program's access manager (its proxies,
// prompts, timeout and cookies) and returns when the download has ended. Redirects (301, 302)
// are resolved against the answering URL and followed up to kMaxRedirects times, to http and
// https only and never from https to http. The file is replaced in one step, so a failed write
// keeps what was there. User input is held back meanwhile; the status bar shows the progress.
// One download at a time, main thread only.
class HTTPServices : public QObject, public CVyNetworkReply
{
  Q_OBJECT

public:
  static constexpr int kMaxRedirects = 10;
  static constexpr qint32 kFailed = qint32(0x80004005);

  HTTPServices();
  ~HTTPServices() override;

  // 0 when the download ended and its body (if any) was written; kFailed otherwise, at once for
  // an invalid URL, during painting and when nothing could be sent.
  qint32 GetFile(CVyString url, CVyString localFile);

  void finishedRequest(QNetworkReply* reply) override;
  void downloadProgress(qint64 bytesReceived, qint64 bytesTotal) override;

  // A new, empty file for a download of url in the user's private download folder (made
  // owner-only): a hash of the URL and its cleaned last path part, never overwriting a file.
  // Empty for a URL without a usable file name ("", ".", "..") or when it cannot be made.
  static QString CreateDownloadFile(const QUrl& url);

signals:
  void singleQueryDone();

private:
  bool sendRequest(const QUrl& url);
  void showProgress(const QString& text);

  bool m_received = false;
  bool m_failed = false;
  QByteArray m_body;
  int m_redirects = 0;
  bool m_done = false;
};
