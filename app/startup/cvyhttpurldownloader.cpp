/*
 * Fetches an http or https address into a local file and sets localFile only on success, so a
 * failed call leaves the caller's value alone.
 */
#include "startup/cvyhttpurldownloader.h"

#include <QFile>
#include <QUrl>

#include "startup/httpservices.h"

bool CVyHttpUrlDownloader::Download(const CVyString& url, CVyString& localFile)
{
  const QUrl target(url.toQString(), QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  const QString file = HTTPServices::CreateDownloadFile(target);
  if (file.isEmpty())
    return false;
  HTTPServices service;
  // Zero is success; after any other result the file is removed so that no partial download stays.
  if (service.GetFile(url, CVyString(file)) != 0) {
    QFile::remove(file);
    return false;
  }
  localFile = CVyString(file);
  return true;
}
