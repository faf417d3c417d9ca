// A seam's default that answers because nothing filled the seam leaves one log line, "no host
// installed for NAME", the first time it is used; an installed host leaves none.
#include <QBuffer>

#include <gtest/gtest.h>

#include "cvylogging.h"
#include "services/cvynetworkcookiestore.h"
#include "services/cvynohostinstalled.h"
#include "services/cvypathshost.h"
#include "services/cvyprofilemanagerhost.h"
#include "services/cvysettingsxmlreader.h"
#include "services/cvyurldownloader.h"
#include "cvysystemserviceshost.h"

namespace noru::test::services
{
namespace
{
// Counts entries equal to the whole line, not lines that contain it. That is why "test seam" is
// not also found in the line for "other test seam".
int linesFor(const char* name)
{
  const QString line = QStringLiteral("no host installed for ") + QString::fromLatin1(name);
  return VyLogging::CVyLogging::instance()->recentLines().count(line);
}

TEST(NoHostInstalled, EachDefaultLogsOnceWhenItIsUsed)
{
  VyLogging::CVyLogging::instance()->clearRecentLines();
  struct Case
  {
    // Must match the name in the log line exactly, since linesFor builds the expected text from
    // it.
    const char* name;
    std::function<void()> use;
  };
  // The defaults differ in what they return: null, false, an empty factory, or for the paths host
  // a real object. Each must leave its line regardless.
  const Case cases[] = {
    {"CVyUrlDownloader", [] { EXPECT_EQ(CVyUrlDownloader::Get(), nullptr); }},
    {"CVyProfileManagerHost", [] { EXPECT_EQ(CVyProfileManagerHost::Installed(), nullptr); }},
    {"CVySettingsXmlReader",
     [] {
       QBuffer empty;
       QSettings::SettingsMap map;
       EXPECT_FALSE(CVySettingsXmlReader::Read(empty, map));
     }},
    {"CVyNetworkCookieStore", [] { EXPECT_FALSE(static_cast<bool>(CVyNetworkCookieStore::factory())); }},
    {"CVyPathsHost", [] { EXPECT_NE(GetVyPathsHost(), nullptr); }},
    {"CVySystemServicesHost::GetIO", [] { EXPECT_EQ(CVySystemServicesHost().GetIO(), nullptr); }},
    {"CVySystemServicesHost::StopATFBomb", [] { CVySystemServicesHost().StopATFBomb(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.use();
    // The second use shows that the default still answers but logs nothing more.
    c.use();
    EXPECT_EQ(linesFor(c.name), 1);
  }
}

TEST(NoHostInstalled, AnInstalledHostLeavesNoLine)
{
  struct Downloader : CVyUrlDownloader
  {
    // Only there to make the class concrete; the test never downloads.
    bool Download(const CVyString&, CVyString&) override { return false; }
  } downloader;
  VyLogging::CVyLogging::instance()->clearRecentLines();
  // Declared after the downloader, so it ends first, while the object it refers to still exists.
  const CVyUrlDownloaderScope scope(&downloader);
  EXPECT_EQ(CVyUrlDownloader::Get(), &downloader);
  // Filters by the common start of the line, so a report under any name would fail the test.
  EXPECT_TRUE(VyLogging::CVyLogging::instance()->recentLines().filter(QStringLiteral("no host installed")).isEmpty());
}

TEST(NoHostInstalled, ANameIsReportedOnlyOnce)
{
  VyLogging::CVyLogging::instance()->clearRecentLines();
  VyNoHostInstalled("test seam");
  VyNoHostInstalled("test seam");
  // Being reported once is counted per name: a new name still gets its own line.
  VyNoHostInstalled("other test seam");
  EXPECT_EQ(linesFor("test seam"), 1);
  EXPECT_EQ(linesFor("other test seam"), 1);
}
} // namespace
} // namespace noru::test::services
