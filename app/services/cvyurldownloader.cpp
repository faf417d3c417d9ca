#include "services/cvyurldownloader.h"
#include "services/cvynohostinstalled.h"

namespace
{
CVyUrlDownloader* g_downloader = nullptr;
}

CVyUrlDownloader* CVyUrlDownloader::Get()
{
  if (!g_downloader)
    VyNoHostInstalled("CVyUrlDownloader");
  return g_downloader;
}

CVyUrlDownloaderScope::CVyUrlDownloaderScope(CVyUrlDownloader* downloader) : m_previous(g_downloader)
{
  g_downloader = downloader;
}

CVyUrlDownloaderScope::~CVyUrlDownloaderScope() { g_downloader = m_previous; }
