#pragma once

#include "cvystring.h"

// Downloads a file that a drawing or a search names by URL. The hub's file search asks the
// installed downloader; without one nothing is downloaded and such names stay unresolved.
class CVyUrlDownloader
{
public:
  virtual ~CVyUrlDownloader() = default;
  // Downloads url into a new file of the user's private download folder; true with that file's
  // path in localFile, false (localFile untouched) when the download failed.
  virtual bool Download(const CVyString& url, CVyString& localFile) = 0;

  // The installed downloader, or null.
  static CVyUrlDownloader* Get();
};

// Installs a downloader for its lifetime and puts the previous one back.
class CVyUrlDownloaderScope
{
public:
  explicit CVyUrlDownloaderScope(CVyUrlDownloader* downloader);
  ~CVyUrlDownloaderScope();
  CVyUrlDownloaderScope(const CVyUrlDownloaderScope&) = delete;
  CVyUrlDownloaderScope& operator=(const CVyUrlDownloaderScope&) = delete;

private:
  CVyUrlDownloader* m_previous;
};
