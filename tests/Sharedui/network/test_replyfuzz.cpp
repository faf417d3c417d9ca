// Mutated HTTP answers from a raw loopback server: every request ends, and what the kit reply
// keeps of the headers stays consistent (each name listed once, lookups give the first pair).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <random>

#include "sharedui/cvynanetwork.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyNANetworkAccessManager;
using VyUIKit::CVyNANetworkReply;
using VyUIKit::CVyNANetworkRequest;

namespace
{
// A well-formed answer whose repeated Set-Cookie and differently cased X-Note fields put
// duplicates and exact-name lookup to work. In each later round Mutate damages a fresh copy,
// RawServer writes it out and closes the connection, and the test compares the reply's names,
// pairs and lookups with one another. The server lives on the test's own thread, so it answers
// only while the test turns the event loop.
const QByteArray kFixture = "HTTP/1.1 200 OK\r\n"
                            "Content-Type: text/plain\r\n"
                            "Set-Cookie: a=1\r\n"
                            "Set-Cookie: b=2\r\n"
                            "X-Note: first\r\n"
                            "x-note: second\r\n"
                            "Content-Length: 5\r\n"
                            "Connection: close\r\n"
                            "\r\n"
                            "hello";

// Makes one to four random edits on its own copy, so the fixture stays intact. An edit can empty
// the bytes; the loop then stops, because the modulo that picks a position would divide by zero.
QByteArray Mutate(QByteArray bytes, std::mt19937& random)
{
  const char pieces[] = {'\r', '\n', ':', ' ', '\0', 'A', '\xff', '9'};
  const int edits = 1 + int(random() % 4);
  for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
    const int at = int(random() % bytes.size());
    switch (random() % 4) {
    case 0: bytes[at] = char(random() % 256); break;
    case 1: bytes.insert(at, pieces[random() % sizeof(pieces)]); break;
    // Takes out 1 to 8 bytes; near the end QByteArray removes just what is left.
    case 2: bytes.remove(at, 1 + int(random() % 8)); break;
    default: bytes.truncate(at); break;
    }
  }
  return bytes;
}

// Answers each connection with the current bytes, then closes it.
class RawServer
{
public:
  RawServer()
  {
    // Port 0 lets the system pick a free port, which url() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
      // One signal can stand for several waiting connections, so the queue is drained.
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          socket->readAll();
          socket->write(answer);
          // Closes only after the bytes still waiting have been written.
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }
  bool listening() const { return m_server.isListening(); }

  // Read when a request arrives, not when it is sent, so it must be set before get() and left
  // alone until the reply finishes.
  QByteArray answer;

private:
  QTcpServer m_server;
};
} // namespace

TEST(KitHttpFuzz, MutatedAnswersEndAndKeepConsistentHeaders)
{
  RawServer server;
  ASSERT_TRUE(server.listening());
  CVyNANetworkAccessManager manager;
  CVyNANetworkRequest request(server.url());
  // Shorter than the 5000 ms the loop below waits, so a stalled answer has to be ended by the kit
  // before the test gives up.
  request.setRequestTimeout(2000);
  // The fixed seed gives the same edits on every run, so the round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(20261219);
  for (int round = 0; round < 2000; ++round) {
    server.answer = round == 0 ? kFixture : Mutate(kFixture, random);
    std::unique_ptr<CVyNANetworkReply> reply(manager.get(request));
    ASSERT_NE(reply, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (!reply->isFinished() && clock.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(reply->isFinished()) << "round " << round;

    const auto& pairs = reply->rawHeaderPairs();
    const QList<QByteArray> names = reply->rawHeaderList();
    // indexOf returns the first position of a name, so a name listed at 1 and again at 3 would
    // fail at i = 3.
    for (int i = 0; i < names.size(); ++i)
      ASSERT_EQ(names.indexOf(names[i]), i) << "round " << round;
    for (const auto& pair : pairs) {
      ASSERT_TRUE(names.contains(pair.first));
      ASSERT_TRUE(reply->hasRawHeader(pair.first));
    }
    for (const QByteArray& name : names) {
      auto first = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
      ASSERT_EQ(reply->rawHeader(name), first->second);
    }
    reply->readAll();
    if (round == 0) {
      EXPECT_EQ(reply->rawHeader("Content-Type"), "text/plain");
      EXPECT_FALSE(reply->hasRawHeader("content-type"));
    }
  }
}
} // namespace noru::test::sharedui
