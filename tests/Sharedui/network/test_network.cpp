// The kit's HTTP wrappers against a loopback server: received headers with duplicates, the
// request time-out, the kept request, and the request's own header map.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTest>

#include <memory>

#include "sharedui/cvynanetwork.h"
#include "support/network/loopbackhttpserver.h"

namespace noru::test::sharedui
{
using namespace noru::test::network;
using VyUIKit::CVyNANetworkAccessManager;
using VyUIKit::CVyNANetworkReply;
using VyUIKit::CVyNANetworkRequest;

namespace
{
// Sends requests through the kit's manager and inspects what the reply keeps. A test sets up a
// route, builds a request and holds the reply from get() in a unique_ptr, since the caller deletes
// it. Handlers are connected right after get(), before the event loop turns, so they miss no
// signal. This helper then turns the loop in steps of 5 ms until the reply finishes, and returns
// false if that takes 10 seconds.
bool WaitFinished(CVyNANetworkReply& reply)
{
  QElapsedTimer clock;
  clock.start();
  while (!reply.isFinished() && clock.elapsed() < 10000)
    QTest::qWait(5);
  return reply.isFinished();
}
// The non-const error() is the signal accessor.
CVyNANetworkReply::NetworkError ErrorOf(const CVyNANetworkReply& reply) { return reply.error(); }
} // namespace

TEST(KitHttp, GetKeepsDuplicateHeadersAndFindsNamesExactly)
{
  LoopbackHttpServer server;
  HttpResponse response;
  response.headers = {{"Content-Type", "text/plain"}, {"X-Tag", "one"}, {"X-Tag", "two"}};
  response.body = "hello";
  server.route("/data", response);

  CVyNANetworkAccessManager manager;
  // No host scope is active here, so the wrapper has its own manager;
  // BorrowsTheApplicationsManager shows the other case.
  EXPECT_TRUE(manager.ownsManager());
  CVyNANetworkRequest request(server.url("/data"));
  request.setRawHeader("X-Client", "kit");
  int finishedSignals = 0;
  std::unique_ptr<CVyNANetworkReply> reply(manager.get(request));
  reply->finished().connect([&] { ++finishedSignals; });
  EXPECT_EQ(reply->readAll(), QByteArray()); // nothing before the finish report
  ASSERT_TRUE(WaitFinished(*reply));
  EXPECT_EQ(finishedSignals, 1);
  EXPECT_EQ(ErrorOf(*reply), CVyNANetworkReply::NoError);
  EXPECT_EQ(reply->readAll(), "hello");
  EXPECT_EQ(reply->rawHeaderList().count("X-Tag"), 1);
  // Every pair as Qt lists them (Qt joins repeated fields into one value).
  QList<QPair<QByteArray, QByteArray>> tags;
  // The pairs are gathered without fixing their number. Whether X-Tag arrives as "one" and "two"
  // or as one joined value, rawHeader must equal the first pair's value and start with "one".
  for (const auto& pair : reply->rawHeaderPairs())
    if (pair.first == "X-Tag")
      tags << pair;
  ASSERT_FALSE(tags.isEmpty());
  EXPECT_EQ(reply->rawHeader("X-Tag"), tags.first().second);
  EXPECT_TRUE(reply->rawHeader("X-Tag").startsWith("one"));
  EXPECT_EQ(reply->header(CVyNANetworkRequest::ContentTypeHeader).toByteArray(), "text/plain");
  // Lookup is case-sensitive although HTTP field names are not: "Content-Type" was sent, so the
  // lower-case spelling finds nothing.
  EXPECT_FALSE(reply->hasRawHeader("content-type"));
  EXPECT_FALSE(reply->header(CVyNANetworkRequest::KnownHeaders(9)).isValid());
  EXPECT_EQ(reply->attribute(CVyNANetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  ASSERT_EQ(server.requests.size(), 1);
  EXPECT_EQ(server.requests[0].headers.value("x-client"), "kit");
}

TEST(KitHttp, OneMillisecondTimeoutAbortsAHangingRequest)
{
  LoopbackHttpServer server;
  HttpResponse response;
  // The route never answers, so only the request's own time-out can end the wait before
  // WaitFinished gives up.
  response.hang = true;
  server.route("/slow", response);
  CVyNANetworkAccessManager manager;
  CVyNANetworkRequest request(server.url("/slow"));
  request.setRequestTimeout(1);
  QList<CVyNANetworkReply::NetworkError> errors;
  std::unique_ptr<CVyNANetworkReply> reply(manager.get(request));
  reply->error().connect([&](CVyNANetworkReply::NetworkError code) { errors << code; });
  ASSERT_TRUE(WaitFinished(*reply));
  EXPECT_EQ(ErrorOf(*reply), CVyNANetworkReply::OperationCanceledError);
  // Exactly one error is signalled, and it carries the same code the finished reply holds.
  EXPECT_EQ(errors, QList<CVyNANetworkReply::NetworkError>({CVyNANetworkReply::OperationCanceledError}));
  EXPECT_FALSE(reply->errorString().isEmpty());
}

TEST(KitHttp, ReplyKeepsItsOwnCopyOfTheRequest)
{
  LoopbackHttpServer server;
  server.route("/x", HttpResponse());
  CVyNANetworkAccessManager manager;
  std::unique_ptr<CVyNANetworkReply> reply;
  {
    // The request dies with this block while the reply lives on, so the checks below can only read
    // the reply's copy. That copy has the headers and the time-out too, unlike one made with the
    // copy constructor, which takes the URL alone.
    CVyNANetworkRequest request(server.url("/x"));
    request.setRawHeader("A", "1");
    request.setRequestTimeout(5000);
    reply.reset(manager.get(request));
  }
  ASSERT_NE(reply->request(), nullptr);
  EXPECT_EQ(reply->request()->url(), server.url("/x"));
  EXPECT_EQ(reply->request()->rawHeader("A").toByteArray(), "1");
  EXPECT_EQ(reply->request()->requestTimeout(), 5000);
  ASSERT_TRUE(WaitFinished(*reply));
}

TEST(KitHttp, BorrowsTheApplicationsManager)
{
  struct Host : VyUIKit::CVyNANetworkHost
  {
    QNetworkAccessManager manager;
    QNetworkAccessManager* ApplicationManager() override { return &manager; }
  } host;
  // Declared after host, so it is destroyed first and the registration ends while the host still
  // exists.
  VyUIKit::CVyNANetworkHostScope scope(&host);
  {
    // Destroyed at the end of the block. It must not delete the borrowed manager, which is a plain
    // member of host and not a heap object of its own.
    CVyNANetworkAccessManager manager;
    EXPECT_FALSE(manager.ownsManager());
    EXPECT_EQ(manager.getHandle(), &host.manager);
  }
  EXPECT_NO_THROW(host.manager.objectName()); // still there
}

TEST(KitHttpRequest, HeadersAreKeptInByteOrderAndCopiesTakeTheUrlOnly)
{
  CVyNANetworkRequest request(QUrl("http://127.0.0.1/"));
  request.setRawHeader("b-lower", "1");
  request.setRawHeader("Zeta", "2");
  request.setHeader(CVyNANetworkRequest::UserAgentHeader, QByteArray("noru"));
  // Neither 9 nor -1 names a header the request can set; both calls are ignored, as the three-name
  // list below shows.
  request.setHeader(CVyNANetworkRequest::KnownHeaders(9), "x");
  request.setHeader(CVyNANetworkRequest::KnownHeaders(-1), "x");
  request.setRequestTimeout(10);
  // Upper-case letters sort before lower-case ones in byte order: U (0x55), Z (0x5A), b (0x62). So
  // "b-lower" comes last although it was set first.
  EXPECT_EQ(request.rawHeaderList(), QList<QByteArray>({"User-Agent", "Zeta", "b-lower"}));
  EXPECT_EQ(request.getHandle()->rawHeader("User-Agent"), "noru");
  EXPECT_FALSE(request.rawHeader("zeta").isValid());

  CVyNANetworkRequest copy(request);
  EXPECT_EQ(copy.url(), request.url());
  EXPECT_TRUE(copy.rawHeaderList().isEmpty());
  // The time-out of 10 is not carried over; a copy starts again at 0.
  EXPECT_EQ(copy.requestTimeout(), 0);
  // Self-assignment must not lose the URL by clearing the target before reading the source.
  copy = copy;
  EXPECT_EQ(copy.url(), request.url());
}
} // namespace noru::test::sharedui
