// Downloads through the access manager from a loopback server: redirects resolve and are
// bounded, every request says who it is, failures keep the old file, and download files are
// private and never overwrite one another.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "services/cvynetworkaccessmanagerimpl.h"
#include "startup/httpservices.h"
#include "support/network/loopbackhttpserver.h"
#include "support/network/networkmanagertest.h"

using namespace noru::test::network;

namespace
{
// An unreadable or absent file reads as "<missing>", so a comparison can tell a target that was
// never written from one that is empty.
QByteArray contentsOf(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a void function and returns from this helper alone. The calling test goes on
// after a failed open, with the failure recorded.
void writeTo(const QString& path, const QByteArray& text)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

// The location goes into the header as raw bytes, so a test can hand out a relative path, a full
// address or a foreign scheme unchanged.
HttpResponse redirect(int status, const QByteArray& location)
{
  HttpResponse response;
  response.status = status;
  response.headers.append(qMakePair(QByteArray("Location"), location));
  return response;
}

class DownloadTest : public NetworkManagerTest
{
protected:
  DownloadTest() : NetworkManagerTest(1500) {}
  void SetUp() override
  {
    // The base class sets up first. The target is just a path in the temporary folder; no file
    // exists there until a download or writeTo makes one.
    NetworkManagerTest::SetUp();
    target = folder.filePath(QStringLiteral("out.dxf"));
  }

  // Each call uses a new service, so nothing carries over between downloads. The result is 0 on
  // success and HTTPServices::kFailed in the failing cases below.
  qint32 download(const QString& path)
  {
    HTTPServices service;
    return service.GetFile(CVyString(server.url(path).toString()), CVyString(target));
  }

  QTemporaryDir folder;
  QString target;
};

TEST_F(DownloadTest, ARedirectThenOkWritesTheTargetsBody)
{
  // The first hop gives an absolute address, the second a relative one. "relative/file.dxf" seen
  // from /moved resolves to /relative/file.dxf, which makes three requests in all.
  server.route("/start", redirect(302, server.url(QStringLiteral("/moved")).toEncoded()));
  server.route("/moved", redirect(301, "relative/file.dxf"));
  server.route("/relative/file.dxf", ok("0\nEOF\n"));

  ASSERT_EQ(download(QStringLiteral("/start")), 0);
  EXPECT_EQ(contentsOf(target), "0\nEOF\n");
  ASSERT_EQ(server.requests.size(), 3);
  for (const HttpRequest& request : server.requests)
    EXPECT_EQ(request.headers.value("user-agent"), "CAD Browser 1.0") << request.target.constData();
  const QStringList events = scope.hub.statusBar.events;
  ASSERT_FALSE(events.isEmpty());
  // The status bar names the address first asked for, later the resolved one the redirects led to,
  // and is stopped at the end.
  EXPECT_EQ(events.first(), QStringLiteral("start Downloading file: ") + server.url(QStringLiteral("/start")).toString());
  EXPECT_TRUE(events.contains(QStringLiteral("start Downloading file: ") +
                              server.url(QStringLiteral("/relative/file.dxf")).toString()))
    << events.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(events.last(), QStringLiteral("stop"));
}

TEST_F(DownloadTest, FailuresKeepTheOldFile)
{
  struct Case
  {
    const char* what;
    HttpResponse response;
  };
  const std::vector<Case> cases = {
    {"303", redirect(303, "/elsewhere")},
    {"307", redirect(307, "/elsewhere")},
    {"404", [] { HttpResponse r; r.status = 404; r.body = "gone"; return r; }()},
    {"redirect out of the web", redirect(302, "file:///etc/passwd")},
    {"redirect to ftp", redirect(302, "ftp://127.0.0.1/x")},
    {"no answer", [] { HttpResponse r; r.hang = true; return r; }()},
    {"timeout after the headers", [] { HttpResponse r; r.body = "0\nSEC"; r.declaredLength = 500; return r; }()},
  };
  for (const Case& c : cases) {
    // The old text is written again for each case, so damage done in one case cannot hide or fake
    // the result of the next.
    writeTo(target, "old drawing");
    server.route("/file", c.response);
    // The redirect's goal answers properly. If a 303 or 307 were followed, the download would
    // succeed and the target would hold "other".
    server.route("/elsewhere", ok("other"));
    EXPECT_EQ(download(QStringLiteral("/file")), HTTPServices::kFailed) << c.what;
    EXPECT_EQ(contentsOf(target), "old drawing") << c.what;
  }
}

TEST_F(DownloadTest, ARedirectLoopEndsAfterTheLimit)
{
  server.route("/loop", redirect(302, "/loop"));
  EXPECT_EQ(download(QStringLiteral("/loop")), HTTPServices::kFailed);
  // The first request is not a redirect, so the server sees it plus kMaxRedirects followed ones.
  EXPECT_EQ(server.requests.size(), HTTPServices::kMaxRedirects + 1);
}

TEST_F(DownloadTest, NothingIsSentForBadUrlsOrWithoutTheWeb)
{
  HTTPServices service;
  // The bracket of the IPv6 host is never closed, so the address does not parse.
  EXPECT_EQ(service.GetFile(CVyString(L"http://[::1"), CVyString(target)), HTTPServices::kFailed);
  scope.resources->online = false;
  EXPECT_EQ(download(QStringLiteral("/file")), HTTPServices::kFailed);
  // The empty request list shows that both calls gave up before reaching the server, not that the
  // server turned them down.
  EXPECT_TRUE(server.requests.isEmpty());
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(DownloadTest, AnEmptyBodyGivesAnEmptyFileAndAnUnwritableTargetFails)
{
  server.route("/empty", ok(QByteArray()));
  ASSERT_EQ(download(QStringLiteral("/empty")), 0);
  // An empty result means the file exists with no bytes; an absent one would read as "<missing>".
  EXPECT_EQ(contentsOf(target), QByteArray());

  server.route("/full", ok("data"));
  target = folder.path(); // a folder cannot be replaced by a file
  EXPECT_EQ(download(QStringLiteral("/full")), HTTPServices::kFailed);
  EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

// A finished reply as the access manager hands it over, for answers a loopback server cannot give.
class CannedReply : public QNetworkReply
{
public:
  // The setters are protected in QNetworkReply, so a subclass has to fill in the status and the
  // redirect target. The reply is already finished when the service gets it.
  CannedReply(const QUrl& url, int status, const QUrl& location)
  {
    setUrl(url);
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::RedirectionTargetAttribute, location);
    open(QIODevice::ReadOnly);
    setFinished(true);
  }
  // QNetworkReply leaves abort abstract; there is no transfer here to stop.
  void abort() override {}

protected:
  // -1 tells the reader that there is no body.
  qint64 readData(char*, qint64) override { return -1; }
};

TEST_F(DownloadTest, ARedirectFromHttpsToHttpIsNotFollowed)
{
  server.route("/plain", ok("data"));
  const QUrl plain = server.url(QStringLiteral("/plain"));
  // Only the scheme differs; host and port stay those of the loopback server, so a followed
  // redirect would turn up in its request list.
  QUrl secure = plain;
  secure.setScheme(QStringLiteral("https"));

  HTTPServices service;
  QSignalSpy done(&service, &HTTPServices::singleQueryDone);
  CannedReply downgrade(secure, 302, plain);
  service.finishedRequest(&downgrade);
  EXPECT_EQ(done.count(), 1) << "the download ends";
  // Requests run from the event loop. Without this wait the list would be empty even if a request
  // had been started.
  QTest::qWait(50);
  EXPECT_TRUE(server.requests.isEmpty());

  // Here the scheme stays http and the location is relative, so the redirect is followed and the
  // end signal comes only with the real answer.
  CannedReply same(plain, 302, QUrl(QStringLiteral("/plain")));
  service.finishedRequest(&same);
  EXPECT_EQ(done.count(), 1) << "still waiting for the followed request";
  ASSERT_TRUE(done.wait(5000));
  EXPECT_EQ(server.requests.size(), 1);
}

TEST(DownloadFiles, ArePrivateUniqueAndNeverDotNames)
{
  struct Case
  {
    const char* url;
    const char* suffix; // empty: refused
  };
  // Names are taken from the decoded address: "b%20c%3Bd%22.dxf" becomes b c;d".dxf and each
  // unsuitable character turns into an underscore. In "b%2F..%2F..%2Fd.dxf" the decoded slashes
  // count as separators, so just d.dxf is left.
  const std::vector<Case> cases = {
    {"http://h.example/a/plan.dxf", "_plan.dxf"},
    {"http://h.example/a/b%20c%3Bd%22.dxf", "_b_c_d_.dxf"},
    {"http://h.example/a/b%2F..%2F..%2Fd.dxf", "_d.dxf"},
    {"http://h.example/a/", ""},
    {"http://h.example/a/.", ""},
    {"http://h.example/a/..", ""},
    {"http://h.example", ""},
  };
  for (const Case& c : cases) {
    const QUrl url(QString::fromLatin1(c.url));
    const QString first = HTTPServices::CreateDownloadFile(url);
    if (!*c.suffix) {
      EXPECT_TRUE(first.isEmpty()) << c.url << " gave " << first.toStdString();
      continue;
    }
    ASSERT_FALSE(first.isEmpty()) << c.url;
    EXPECT_TRUE(first.endsWith(QString::fromLatin1(c.suffix))) << first.toStdString();
    const QFileInfo folder(QFileInfo(first).path());
    // The mask picks out the read rights of group and others and the right of others to enter the
    // folder; none may be set.
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
    const QString second = HTTPServices::CreateDownloadFile(url);
    // The same address is asked for twice. Both files must exist already, so the name is taken by
    // creating the file, and both lie in one folder.
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFile::exists(first) && QFile::exists(second));
    EXPECT_EQ(QFileInfo(first).path(), QFileInfo(second).path());
  }
}
} // namespace
