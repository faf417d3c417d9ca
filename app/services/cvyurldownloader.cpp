#include "services/cvyurldownloader.h"

namespace
{
CVyUrlDownloader* g_downloader = nullptr;
}

CVyUrlDownloader* CVyUrlDownloader::Get() { return g_downloader; }

CVyUrlDownloaderScope::CVyUrlDownloaderScope(CVyUrlDownloader* downloader) : m_previous(g_downloader)
{
  g_downloader = downloader;
}

CVyUrlDownloaderScope::~CVyUrlDownloaderScope() { g_downloader = m_previous; }
