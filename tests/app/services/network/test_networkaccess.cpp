// The access manager against a loopback server: form bodies are percent-encoded, a timed-out
// request is retried once through the system's proxy when asked to, timers wait while a prompt
// is open, replies and timers are freed, logins are prompted (or not), and the URL log keeps no
// secrets.
#include <gtest/gtest.h>

#include <QAuthenticator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "cvydlgproxydetail.h"
#include "cvyscriptedanswers.h"
#include "network/cvynetworkreplytimer.h"
#include "cvysession.h"
#include "services/cvynetworkaccessmanagerimpl.h"
#include "services/cvyproxywatcher.h"
#include "services/cvyuserdatafolder.h"
#include "support/network/loopbackhttpserver.h"

using namespace noru::test;
using namespace noru::test::network;

namespace
{
// Short enough for quick tests of the timeout, long enough for a loopback answer on a busy machine.
const int kTimeout = 1000;

struct RecordingReceiver : CVyNetworkReply
{
  void finishedRequest(QNetworkReply* reply) override
  {
    replies.append(reply);
    errors.append(reply->error());
    statuses.append(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
  }
  void downloadProgress(qint64, qint64) override { ++progress; }
  QList<QPointer<QNetworkReply>> replies;
  QList<QNetworkReply::NetworkError> errors;
  QList<int> statuses;
  int progress = 0;
};

class NetworkAccessTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    UserAppDataOverride::Refresh();
    CVyNetworkAccessManagerImpl::setReplyTimeout(kTimeout);
    CVyNetworkAccessManagerImpl::s_bIgnoreAborts = false;
    CVyNetworkAccessManagerImpl::s_bBlocked = false;
    CVyScriptedAnswers::Clear();
    manager = std::make_unique<CVyNetworkAccessManagerImpl>();
    scope.hub.manager = manager.get();
  }
  void TearDown() override
  {
    manager.reset();
    CVyNetworkAccessManagerImpl::setReplyTimeout(20000);
    CVyNetworkAccessManagerImpl::s_bIgnoreAborts = false;
    CVyScriptedAnswers::Clear();
  }

  CVyNetworkAccessManager::AccessData record(const QString& path, bool synchronous = false)
  {
    CVyNetworkAccessManager::AccessData data;
    data.request = QNetworkRequest(server.url(path));
    data.bSynchronous = synchronous;
    data.pReceiver = &receiver;
    return data;
  }

  static bool waitUntil(const std::function<bool()>& done, int ms = 5000)
  {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
      QTest::qWait(10);
    return done();
  }

  NetworkTestScope scope;
  LoopbackHttpServer server;
  RecordingReceiver receiver;
  std::unique_ptr<CVyNetworkAccessManagerImpl> manager;
};

TEST_F(NetworkAccessTest, PostBodiesArePercentEncodedFormsOrTheRawBody)
{
  server.setHandler([](const HttpRequest&) { return HttpResponse{}; });
  struct Case
  {
    const char* what;
    std::vector<CVyNetworkAccessManager::Parameter> parameters;
    QByteArray body;
    bool noParameters;
    bool isGet;
    QByteArray method;
    QByteArray sent;
  };
  const std::vector<Case> cases = {
    {"plain values", {{L"a", "1"}, {L"b", "2"}}, {}, false, false, "POST", "a=1&b=2"},
    {"separators inside values", {{L"a", "1"}, {L"b", "2&c"}}, {}, false, false, "POST", "a=1&b=2%26c"},
    {"names and blanks", {{L"x y", "p=q r"}}, {}, false, false, "POST", "x%20y=p%3Dq%20r"},
    // UTF-8 text is encoded once: each byte once, not the bytes' Latin-1 reading again.
    {"non-ASCII values", {{L"city", "K\xC3\xB6ln"}}, {}, false, false, "POST", "city=K%C3%B6ln"},
    {"non-ASCII names", {{L"gr\u00F6\u00DFe", "1"}}, {}, false, false, "POST", "gr%C3%B6%C3%9Fe=1"},
    {"raw bytes stay bytes", {{L"b", "\xFF"}}, {}, false, false, "POST", "b=%FF"},
    {"raw body wins", {{L"a", "1"}}, "<raw/>", false, false, "POST", "<raw/>"},
    {"no parameters", {{L"a", "1"}}, {}, true, false, "POST", ""},
    {"get ignores both", {{L"a", "1"}}, "x", false, true, "GET", ""},
  };
  for (const Case& c : cases) {
    server.requests.clear();
    auto data = record(QStringLiteral("/form"), true);
    data.parameters = c.parameters;
    data.body = c.body;
    data.bNoParameters = c.noParameters;
    QNetworkReply* reply = c.isGet ? manager->get(data) : manager->post(data);
    ASSERT_NE(reply, nullptr) << c.what;
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << c.what;
    ASSERT_EQ(server.requests.size(), 1) << c.what;
    EXPECT_EQ(server.requests[0].method, c.method) << c.what;
    EXPECT_EQ(server.requests[0].body, c.sent) << c.what;
    if (!c.isGet) {
      EXPECT_EQ(server.requests[0].headers.value("content-type"), "application/x-www-form-urlencoded") << c.what;
    }
    reply->deleteLater();
  }
}

TEST_F(NetworkAccessTest, ABuildThatMayNotGoOnlineSendsNothing)
{
  scope.resources->online = false;
  EXPECT_EQ(manager->get(record(QStringLiteral("/x"), true)), nullptr);
  EXPECT_EQ(manager->post(record(QStringLiteral("/x"))), nullptr);
  QTest::qWait(50);
  EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(NetworkAccessTest, ATimedOutRequestIsRetriedOnceThroughTheSystemProxyWhenAsked)
{
  int count = 0;
  server.setHandler([&count](const HttpRequest&) {
    HttpResponse response;
    response.hang = ++count == 1;
    response.body = "second";
    return response;
  });
  auto data = record(QStringLiteral("/slow"));
  data.bRetryWithSystemProxy = true;
  QPointer<QNetworkReply> first = manager->get(data);
  ASSERT_TRUE(first);
  ASSERT_TRUE(waitUntil([&] { return !receiver.replies.isEmpty(); }));
  QTest::qWait(2 * kTimeout);

  ASSERT_EQ(receiver.replies.size(), 1);
  EXPECT_EQ(receiver.errors[0], QNetworkReply::NoError);
  EXPECT_EQ(receiver.statuses[0], 200);
  EXPECT_EQ(server.requests.size(), 2);
  // Both replies are freed once their end was handled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first);
  EXPECT_TRUE(receiver.replies[0].isNull());
  EXPECT_TRUE(manager->findChildren<CVyNetworkReplyTimer*>().isEmpty()) << "timers left behind";
}

TEST_F(NetworkAccessTest, WithoutTheRetryFlagTheReceiverHearsOfTheAbortedReply)
{
  server.setHandler([](const HttpRequest&) {
    HttpResponse response;
    response.hang = true;
    return response;
  });
  manager->get(record(QStringLiteral("/slow")));
  ASSERT_TRUE(waitUntil([&] { return !receiver.replies.isEmpty(); }));
  QTest::qWait(2 * kTimeout);
  ASSERT_EQ(receiver.replies.size(), 1);
  EXPECT_EQ(receiver.errors[0], QNetworkReply::OperationCanceledError);
  EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(NetworkAccessTest, TimersWaitWhileAPromptIsOpenAndWithoutTimeout)
{
  server.setHandler([](const HttpRequest&) {
    HttpResponse response;
    response.hang = true;
    return response;
  });
  auto untimed = record(QStringLiteral("/untimed"));
  untimed.bNoTimeout = true;
  QPointer<QNetworkReply> free = manager->get(untimed);

  CVyNetworkAccessManagerImpl::s_bIgnoreAborts = true;
  QPointer<QNetworkReply> waiting = manager->get(record(QStringLiteral("/prompted")));
  QTest::qWait(4 * kTimeout);
  ASSERT_TRUE(free && waiting);
  EXPECT_TRUE(free->isRunning());
  EXPECT_TRUE(waiting->isRunning());

  // Stored credentials answering silently no longer keep timers from firing.
  CVyNetworkAccessManagerImpl::s_bIgnoreAborts = false;
  CVyNetworkAccessManagerImpl::s_bBlocked = true;
  ASSERT_TRUE(waitUntil([&] { return receiver.replies.size() == 1; }));
  EXPECT_EQ(receiver.errors[0], QNetworkReply::OperationCanceledError);
  ASSERT_TRUE(free);
  EXPECT_TRUE(free->isRunning());
  free->abort();
  CVyNetworkAccessManagerImpl::s_bBlocked = false;
}

TEST_F(NetworkAccessTest, ASynchronousRequestAfterADeclinedProxyLoginIsNotRetried)
{
  server.setHandler([](const HttpRequest&) {
    HttpResponse response;
    response.hang = true;
    return response;
  });
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 0);
  QAuthenticator authenticator;
  manager->proxyAuthenticationRequired(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("p"), 1),
                                       &authenticator);
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());

  QNetworkReply* reply = manager->get(record(QStringLiteral("/slow"), true));
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
  EXPECT_EQ(server.requests.size(), 1);
  EXPECT_TRUE(scope.hub.messages.isEmpty());
}

TEST_F(NetworkAccessTest, ServerLoginsArePromptedUnlessTheRequestSaysNo)
{
  server.setHandler([](const HttpRequest& request) {
    HttpResponse response;
    if (request.headers.value("authorization") != "Basic " + QByteArray("bob:secret").toBase64()) {
      response.status = 401;
      response.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"cad\"")));
    } else {
      response.body = "welcome";
    }
    return response;
  });

  auto quiet = record(QStringLiteral("/quiet"), true);
  quiet.bNoLoginPrompt = true;
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 1, QStringList{"bob", "secret"});
  QNetworkReply* refused = manager->get(quiet);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->error(), QNetworkReply::AuthenticationRequiredError);
  EXPECT_EQ(CVyScriptedAnswers::Leftovers().size(), 1) << "no prompt for a quiet request";

  QString description;
  CVyScriptedAnswer answer;
  answer.apply = [&description](QDialog* dialog) {
    auto* login = static_cast<CVyDlgProxyDetail*>(dialog);
    description = login->getDescription();
    login->setUsername(QStringLiteral("bob"));
    login->setPassword(QStringLiteral("secret"));
    return 1;
  };
  CVyScriptedAnswers::Clear();
  CVyScriptedAnswers::Push(CVyScriptedAnswers::kProxyLogin, answer);
  QNetworkReply* accepted = manager->get(record(QStringLiteral("/login?a=1&b=2"), true));
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->error(), QNetworkReply::NoError);
  EXPECT_EQ(accepted->readAll(), "welcome");
  EXPECT_TRUE(description.contains(QStringLiteral("a=1&amp;b=2"))) << description.toStdString();
  EXPECT_FALSE(CVyNetworkAccessManagerImpl::s_bIgnoreAborts);
}

TEST_F(NetworkAccessTest, StoredProxyCredentialsAnswerOnceThenTheUserIsAsked)
{
  const QNetworkProxy asking(QNetworkProxy::HttpProxy, QStringLiteral("proxy.example"), 3128,
                             QStringLiteral("ann"), QStringLiteral("pw"));
  QAuthenticator first;
  manager->proxyAuthenticationRequired(asking, &first);
  EXPECT_EQ(first.user(), QStringLiteral("ann"));
  EXPECT_EQ(first.password(), QStringLiteral("pw"));
  EXPECT_TRUE(CVyNetworkAccessManagerImpl::s_bBlocked);

  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 1,
                                 QVariantMap{{"host", "proxy.example"}, {"port", 3128}, {"user", "ann"},
                                             {"password", "new"}, {"type", 2}});
  QSignalSpy updated(manager.get(), &CVyNetworkAccessManager::proxyUpdated);
  QAuthenticator second;
  manager->proxyAuthenticationRequired(asking, &second);
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
  EXPECT_EQ(second.password(), QStringLiteral("new"));
  EXPECT_FALSE(CVyNetworkAccessManagerImpl::s_bBlocked);
  EXPECT_FALSE(CVyNetworkAccessManagerImpl::s_bIgnoreAborts);
  ASSERT_EQ(updated.count(), 1);
  EXPECT_EQ(manager->proxy().type(), QNetworkProxy::HttpProxy);
  EXPECT_EQ(manager->proxy().hostName(), QStringLiteral("proxy.example"));
  EXPECT_FALSE(manager->usesSystemProxyConfiguration());
}

TEST_F(NetworkAccessTest, TheOneArgumentSetProxyYieldsToTheSystemConfiguration)
{
  QSignalSpy updated(manager.get(), &CVyNetworkAccessManager::proxyUpdated);
  int heard = 0;
  manager->connectToProxyUpdated([&heard](const QNetworkProxy&) { ++heard; });
  const QNetworkProxy wanted(QNetworkProxy::Socks5Proxy, QStringLiteral("socks.example"), 1080);

  manager->setUseSystemProxyConfiguration(true);
  manager->setProxy(wanted);
  EXPECT_EQ(updated.count(), 0);
  EXPECT_FALSE(QFile::exists(manager->getConfigFilename()));

  manager->setProxy(wanted, true);
  EXPECT_EQ(updated.count(), 1);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(manager->usesSystemProxyConfiguration());
  EXPECT_EQ(manager->proxy().hostName(), QStringLiteral("socks.example"));
  EXPECT_TRUE(QFile::exists(manager->getConfigFilename()));
}

TEST_F(NetworkAccessTest, DiscoveryFindsAWorkingRouteOrWarnsAndKeepsTheProxy)
{
  scope.resources->probeHost = CVyString(QStringLiteral("127.0.0.1:%1").arg(server.port()));
  server.route("/", HttpResponse{});
  EXPECT_TRUE(manager->findProxyServer());
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_EQ(server.requests[0].headers.value("user-agent"), "CAD Browser 1.0");

  HttpResponse silent;
  silent.hang = true;
  server.route("/", silent);
  manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy), true);
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Ok);
  EXPECT_FALSE(manager->findProxyServer());
  EXPECT_EQ(server.requests.size(), 3) << "the probe is tried once more through the system's proxy";
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty()) << "one warning";
  EXPECT_EQ(manager->proxy().type(), QNetworkProxy::NoProxy);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(manager->GetNetworkAccessManager()->findChildren<QNetworkReply*>().isEmpty());

  scope.resources->online = false;
  EXPECT_FALSE(manager->findProxyServer());
  EXPECT_EQ(server.requests.size(), 3);
}

TEST_F(NetworkAccessTest, TheWatchersServerPromptNamesTheUrlTwice)
{
  server.route("/w?x=1&y=2", HttpResponse{});
  QNetworkAccessManager plain;
  std::unique_ptr<QNetworkReply> reply(plain.get(QNetworkRequest(server.url(QStringLiteral("/w?x=1&y=2")))));
  QString description;
  CVyScriptedAnswer answer;
  answer.apply = [&description](QDialog* dialog) {
    description = static_cast<CVyDlgProxyDetail*>(dialog)->getDescription();
    return 0;
  };
  CVyScriptedAnswers::Push(CVyScriptedAnswers::kProxyLogin, answer);
  QAuthenticator authenticator;
  CVyProxyWatcher::get()->onAuthenticationRequired(reply.get(), &authenticator);
  const QString url = server.url(QStringLiteral("/w?x=1&amp;y=2")).toString();
  EXPECT_EQ(description, QStringLiteral("Enter username and password for \"%1\" at %1").arg(url));
  EXPECT_TRUE(authenticator.user().isEmpty());
}

class FolderSession : public CVySession
{
public:
  explicit FolderSession(const QString& folder) : m_folder(folder) {}
  CVyString GetCmdHistoryFileName() override { return CVyString(); }
  void CmdHistory(const CVyString&) override {}
  QTextStream& VyLog() override { return m_log; }
  CVyString GetSessionFolder() override { return m_folder; }

private:
  QString m_folder;
  QTextStream m_log;
};

TEST(NetworkUrlLog, LogsIntoTheSessionFolderWithoutSecrets)
{
  const QString workingLog = QDir::current().filePath(QStringLiteral("net_access.txt"));
  const bool hadWorkingLog = QFile::exists(workingLog);
  CVyNetworkAccessManagerImpl::RecordUrl(QUrl(QStringLiteral("http://u:p@host.example/a?token=1")));
  EXPECT_EQ(QFile::exists(workingLog), hadWorkingLog) << "no log beside the working folder";

  QTemporaryDir folder;
  FolderSession session(folder.path());
  vySetSession(&session);
  CVyNetworkAccessManagerImpl::RecordUrl(QUrl(QStringLiteral("https://u:p@host.example/a/b?token=1#f")));
  CVyNetworkAccessManagerImpl::RecordUrl(QUrl(QStringLiteral("http://host.example/c")));
  vySetSession(nullptr);

  QFile log(folder.filePath(QStringLiteral("net_access.txt")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = log.readAll().split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].contains(": Requested access to https://host.example/a/b")) << lines[0].constData();
  EXPECT_FALSE(lines[0].contains("token")) << lines[0].constData();
  EXPECT_FALSE(lines[0].contains("u:p")) << lines[0].constData();
  EXPECT_TRUE(lines[1].endsWith(": Requested access to http://host.example/c")) << lines[1].constData();
  EXPECT_EQ(log.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}
} // namespace
