// Files named by URL in a file search: an image is downloaded once from a loopback server into
// the user's private download folder; a plain search downloads only while remote access is not
// restricted; a failed download leaves nothing behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "StaticRxObject.h"
#include "cvysystemservicesimpl.h"
#include "services/cvynetworkaccessmanagerimpl.h"
#include "services/cvyurldownloader.h"
#include "startup/cvyhttpurldownloader.h"
#include "support/network/loopbackhttpserver.h"
#include "support/network/networkmanagertest.h"
#include "support/services/hubtestsupport.h"

using namespace noru::test::network;
using noru::test::services::HostServices;
using noru::test::services::RecordingHost;

namespace
{
class UrlHub : public CVySystemServicesImpl
{
public:
  explicit UrlHub(CVySystemServicesHost* host) : CVySystemServicesImpl(host) {}
  OdDbHostAppServices* GetHostAppServices() override { return &hostServices; }
  void Write(const CVyString& text, CVyDocument*) override { written << text.toQString(); }
  OdStaticRxObject<HostServices> hostServices;
  QStringList written;
};

class UrlSearchTest : public NetworkManagerTest
{
protected:
  UrlSearchTest() : NetworkManagerTest(2000) {}
  void SetUp() override
  {
    NetworkManagerTest::SetUp();
    server.route("/img/logo.png", ok("PNGDATA"));
    server.route("/lib/part.shx", ok("SHAPES"));
  }
  CVyString url(const char* path) const { return CVyString(server.url(QString::fromLatin1(path)).toString()); }

  CVyHttpUrlDownloader downloader;
  CVyUrlDownloaderScope downloaderScope{&downloader};
  RecordingHost host;
};

TEST_F(UrlSearchTest, AnImageByUrlIsDownloadedOnceIntoAPrivateFolder)
{
  QString first;
  {
    UrlHub hub(&host);
    first = hub.FindFile(url("/img/logo.png"), true, nullptr, 4).toQString();
    ASSERT_FALSE(first.isEmpty());
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PNGDATA"));
    EXPECT_TRUE(QFileInfo(first).fileName().endsWith(QStringLiteral("_logo.png")));
    const QFileInfo folder(QFileInfo(first).absolutePath());
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(hub.FindFile(url("/img/logo.png"), true, nullptr, 4).toQString(), first);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(hub.written.isEmpty());
  }
  // The hub removes its downloads when it goes.
  EXPECT_FALSE(QFileInfo::exists(first));
}

TEST_F(UrlSearchTest, APlainSearchDownloadsOnlyWithoutRestrictedRemoteAccess)
{
  UrlHub hub(&host);
  ASSERT_TRUE(hub.hostServices.getSECUREREMOTEACCESS());
  EXPECT_TRUE(hub.FindFile(url("/lib/part.shx"), false, nullptr, 0).isEmpty());
  EXPECT_TRUE(server.requests.isEmpty());
  hub.hostServices.setSECUREREMOTEACCESS(false);
  hub.SetFileNameCacheEnabled(false);
  const QString local = hub.FindFile(url("/lib/part.shx"), false, nullptr, 0).toQString();
  EXPECT_TRUE(local.endsWith(QStringLiteral("_part.shx"))) << local.toStdString();
  EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(UrlSearchTest, AFailedDownloadLeavesNoFileAndFallsBackToTheBareName)
{
  UrlHub hub(&host);
  CVyString local;
  EXPECT_NE(hub.GetFileByHTTPRef(url("/missing/photo.jpg"), local), 0);
  EXPECT_EQ(local, url("/missing/photo.jpg"));
  // A URL with a second "http://" inside, and names without a scheme, are not fetched.
  EXPECT_NE(hub.GetFileByHTTPRef(CVyString(L"https://a.example/x?u=http://b.example/y.png"), local), 0);
  EXPECT_NE(hub.GetFileByHTTPRef(CVyString(L"plain.png"), local), 0);
  EXPECT_EQ(server.requests.size(), 1);
  const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                       QStringLiteral("/downloads"));
  EXPECT_TRUE(downloads.entryList({QStringLiteral("*_photo.jpg")}, QDir::Files).isEmpty());
}
} // namespace
