// The kit's web socket against a loopback echo server: connect, one text message each way,
// close, and a refused connection reported as Qt's socket error.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>

#include "sharedui/cvynanetwork.h"
#include "sharedui/cvynawebsocket.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyNANetworkRequest;
using VyUIKit::CVyNAWebSocket;
namespace Protocol = VyUIKit::CVyNAWebSocketProtocol;

namespace
{
// Polls instead of blocking, because the sockets live on this thread and their signals arrive only
// while its event loop runs; each qWait(5) gives the loop that time. The 10-second limit turns a
// lost signal into a failed assertion instead of a hang.
bool WaitFor(const std::function<bool()>& done)
{
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000)
    QTest::qWait(5);
  // Asks once more, so a condition that came true during the last wait still counts even if the
  // time has run out.
  return done();
}

// Echoes every text message back, upper-cased so that an echo differs from what was sent.
class EchoServer
{
public:
  EchoServer() : m_server("echo", QWebSocketServer::NonSecureMode)
  {
    // Port 0 lets the system choose a free port, so parallel runs do not collide. url() reads the
    // chosen port back, so it is meaningful only after listen() has succeeded.
    m_listening = m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QWebSocketServer::newConnection, &m_server, [this] {
      QWebSocket* peer = m_server.nextPendingConnection();
      // The peer is also the context object, so the connection ends with it and the lambda cannot
      // run with a dangling pointer.
      QObject::connect(peer, &QWebSocket::textMessageReceived, peer,
                       [peer](const QString& text) { peer->sendTextMessage(text.toUpper()); });
      // Deferred deletion, since the peer is still emitting this signal when the slot runs.
      QObject::connect(peer, &QWebSocket::disconnected, peer, &QObject::deleteLater);
    });
  }
  bool listening() const { return m_listening; }
  QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort())); }

private:
  QWebSocketServer m_server;
  bool m_listening = false;
};
} // namespace

TEST(KitWebSocket, TalksToALoopbackServerAndReportsTheClose)
{
  EchoServer server;
  ASSERT_TRUE(server.listening());
  CVyNAWebSocket socket("noru", Protocol::VersionLatest);
  QStringList events;
  // All four handlers are connected before open(), so an early signal cannot be missed.
  socket.connected().connect([&] { events << "connected"; });
  socket.textMessageReceived().connect([&](const QString& text) { events << "text:" + text; });
  socket.disconnected().connect([&] { events << "disconnected"; });
  socket.error().connect([&](int code) { events << QString("error:%1").arg(code); });

  socket.open(CVyNANetworkRequest(server.url()));
  ASSERT_TRUE(WaitFor([&] { return events.contains("connected"); }));
  EXPECT_GT(socket.sendTextMessage("hello"), 0);
  ASSERT_TRUE(WaitFor([&] { return events.contains("text:HELLO"); }));
  socket.close(Protocol::CloseCodeNormal, "done");
  ASSERT_TRUE(WaitFor([&] { return events.contains("disconnected"); }));
  // Comparing the whole list also checks the order, that nothing arrived twice and that no
  // "error:" entry slipped in.
  EXPECT_EQ(events, QStringList({"connected", "text:HELLO", "disconnected"}));
}

TEST(KitWebSocket, RefusedConnectionArrivesAsTheSocketErrorCode)
{
  // A port that was just free: nothing listens on it any more.
  quint16 port = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  CVyNAWebSocket socket("noru", Protocol::VersionLatest);
  QList<int> errors;
  int connected = 0;
  socket.error().connect([&](int code) { errors << code; });
  socket.connected().connect([&] { ++connected; });
  socket.open(CVyNANetworkRequest(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port))));
  ASSERT_TRUE(WaitFor([&] { return !errors.isEmpty(); }));
  // The handler receives a plain int, so the Qt enumerator is cast for the comparison.
  EXPECT_EQ(errors.first(), int(QAbstractSocket::ConnectionRefusedError));
  EXPECT_EQ(connected, 0);
}

TEST(KitWebSocket, BlockedSignalsStayQuietAndDestroyingAnOpenSocketIsSafe)
{
  EchoServer server;
  ASSERT_TRUE(server.listening());
  auto socket = std::make_unique<CVyNAWebSocket>("noru", Protocol::VersionLatest);
  auto* qtSocket = qobject_cast<QWebSocket*>(socket->getHandle());
  ASSERT_NE(qtSocket, nullptr);
  bool open = false;
  // Listens on the Qt socket itself, because the kit's own signals are blocked below and could not
  // tell when the connection is up.
  QObject::connect(qtSocket, &QWebSocket::connected, qtSocket, [&] { open = true; });
  int kitEvents = 0;
  socket->connected().connect([&] { ++kitEvents; });
  socket->blockSignals(true);
  socket->open(CVyNANetworkRequest(server.url()));
  ASSERT_TRUE(WaitFor([&] { return open; }));
  EXPECT_EQ(kitEvents, 0);
  socket.reset(); // closes and deletes the Qt socket without reaching the kit's handlers
  // Runs the event loop while the server and the captured variables are still alive, so anything
  // the teardown queued happens inside this test.
  QTest::qWait(20);
}
} // namespace noru::test::sharedui
