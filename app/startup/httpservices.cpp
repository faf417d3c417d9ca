/*
 * Downloads a web address into a local file while the caller waits, and reserves fresh file names
 * for downloads. GetFile sends a request and runs a nested event loop; finishedRequest stores the
 * outcome and ends that loop through singleQueryDone, after which GetFile writes the body to disk.
 * A redirect sends the next request while the same loop keeps waiting. The flags, body and hop
 * count are members shared by these steps, so one object serves one download at a time.
 */
#include "startup/httpservices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>

#include "cvyaccessors.h"
#include "cvyeventprocessor.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "vysafefileqt.h"

namespace
{
CVyStatusBar* statusBar()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

bool isWebScheme(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

HTTPServices::HTTPServices() = default;

HTTPServices::~HTTPServices() = default;

qint32 HTTPServices::GetFile(CVyString url, CVyString localFile)
{
  const QString urlText = url.toQString();
  const QUrl target(urlText, QUrl::TolerantMode);
  // The wait below dispatches events, which must not happen in the middle of painting.
  if (!target.isValid() || CVyEventHelperInfo::Get()->IsPaintEvent())
    return kFailed;

  m_received = false;
  m_failed = false;
  m_done = false;
  m_redirects = 0;
  m_body.clear();

  auto* loop = new QEventLoop(this);
  connect(this, &HTTPServices::singleQueryDone, loop, &QEventLoop::quit);
  if (!sendRequest(target)) {
    delete loop;
    return kFailed;
  }

  CVyStatusBar* bar = statusBar();
  if (bar)
    bar->StartProgressor(CVyString(tr("Downloading file: %1").arg(urlText)));
  // A request that finished inside sendRequest has already emitted its signal, and a quit before
  // exec is lost, so the loop would wait for ever. User input stays queued meanwhile.
  if (!m_done)
    loop->exec(QEventLoop::ExcludeUserInputEvents);
  // Looked up again, since the window may have gone while the loop dispatched events.
  if ((bar = statusBar()))
    bar->StopProgressor();
  delete loop;

  if (m_failed)
    return kFailed;
  if (m_received) {
    if (!VySafeFile::writeFile(localFile.toQString(), m_body))
      return kFailed;
  }
  return 0;
}

bool HTTPServices::sendRequest(const QUrl& url)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyNetworkAccessManager* manager = hub ? hub->GetVyNetworkAccessManager() : nullptr;
  if (!manager)
    return false;
  CVyNetworkAccessManager::AccessData data;
  data.pReceiver = this;
  data.request = QNetworkRequest(url);
  data.request.setRawHeader("User-Agent", "CAD Browser 1.0");
  data.bRetryWithSystemProxy = true;
  return manager->get(data) != nullptr;
}

void HTTPServices::finishedRequest(QNetworkReply* reply)
{
  // Without a reply the status is 0, which leads to the last branch, so the null pointer is never
  // used.
  const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
  if (status == 301 || status == 302) {
    // Relative targets are common; a redirect may not leave the web or drop https.
    const QUrl target = reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    const bool downgrade = reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                           target.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    // The count is raised last, so only acceptable targets use up a hop. Going from http to https
    // passes; https to http fails.
    if (target.isValid() && isWebScheme(target) && !downgrade && ++m_redirects <= kMaxRedirects) {
      if (sendRequest(target)) {
        if (CVyStatusBar* bar = statusBar())
          bar->StartProgressor(CVyString(tr("Downloading file: %1").arg(target.toString())));
        // No signal here: the waiting loop goes on until the new request finishes.
        return;
      }
    }
    m_failed = true;
  } else if (status == 200 && reply->error() == QNetworkReply::NoError) {
    m_body = reply->readAll();
    m_received = true;
  } else {
    m_failed = true;
  }
  m_done = true;
  emit singleQueryDone();
}

void HTTPServices::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
  // An unknown length arrives as -1; leaving here also avoids a division by zero.
  if (bytesTotal <= 0)
    return;
  // Whole percent: 1 of 3 bytes shows 33.
  if (CVyStatusBar* bar = statusBar())
    bar->MeterProgress(double(bytesReceived * 100 / bytesTotal));
}

QString HTTPServices::CreateDownloadFile(const QUrl& url)
{
  QString name = url.fileName(QUrl::FullyDecoded);
  // Only the last part, in characters any file system takes.
  for (QChar& c : name) {
    // Decoding can bring back separators, so "a%2Fb.dwg" ends as "a_b.dwg".
    if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')))
      c = QLatin1Char('_');
  }
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return QString();

  const QString folder =
    QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/downloads");
  if (!QDir().mkpath(folder) ||
      !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    return QString();

  // 16 hex digits of the address's hash keep equal names from different addresses apart.
  const QString hash = QString::fromLatin1(
    QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex().left(16));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate = folder + QLatin1Char('/') + hash +
                              (attempt ? QStringLiteral("-%1").arg(attempt) : QString()) + QLatin1Char('_') +
                              name;
    QFile file(candidate);
    // NewOnly fails on an existing file, so testing and claiming the name are one step. The empty
    // file stays behind for the caller to fill or remove. Repeats get "-1" to "-99" after the
    // hash, then the result is empty.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      file.close();
      return candidate;
    }
  }
  return QString();
}
