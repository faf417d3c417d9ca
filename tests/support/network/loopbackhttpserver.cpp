#include "loopbackhttpserver.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpSocket>

#include "cvyaccessors.h"

namespace noru::test::network
{
namespace
{
QByteArray reasonOf(int status)
{
  switch (status) {
  case 200: return "OK";
  case 301: return "Moved Permanently";
  case 302: return "Found";
  case 303: return "See Other";
  case 307: return "Temporary Redirect";
  case 401: return "Unauthorized";
  case 404: return "Not Found";
  default: return "Status";
  }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
  // Port 0 lets the system pick a free port, so servers of tests running side by side do not
  // collide; url() reads the chosen one back.
  m_server.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { m_server.close(); }

QUrl LoopbackHttpServer::url(const QString& path) const
{
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpServer::route(const QByteArray& target, const HttpResponse& response) { m_routes[target] = response; }

void LoopbackHttpServer::setHandler(std::function<HttpResponse(const HttpRequest&)> handler)
{
  m_handler = std::move(handler);
}

void LoopbackHttpServer::onConnection()
{
  // One signal may stand for several waiting connections, hence the loop until none is left.
  while (QTcpSocket* socket = m_server.nextPendingConnection()) {
    socket->setParent(this);
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      m_pending.remove(socket);
      socket->deleteLater();
    });
  }
}

// A request may come in pieces, and several may come in one read. An incomplete one stays in
// m_pending for the next readyRead; after a complete one the loop looks for another.
void LoopbackHttpServer::onReadable(QTcpSocket* socket)
{
  QByteArray& buffer = m_pending[socket];
  buffer += socket->readAll();
  for (;;) {
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
      return;
    HttpRequest request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
      const int colon = lines[i].indexOf(':');
      if (colon > 0)
        request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    const int length = request.headers.value("content-length", "0").toInt();
    // The 4 is the blank line's "\r\n\r\n": with headerEnd 50 and Content-Length 10, 64 bytes must
    // be there.
    if (buffer.size() < headerEnd + 4 + length)
      return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    requests.append(request);

    HttpResponse response;
    // Once a handler is set, the routes are not consulted.
    if (m_handler)
      response = m_handler(request);
    else if (m_routes.contains(request.target))
      response = m_routes.value(request.target);
    else
      response.status = 404;
    if (response.hang)
      continue;

    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonOf(response.status) + "\r\n";
    for (const auto& header : response.headers)
      answer += header.first + ": " + header.second + "\r\n";
    // With declaredLength 100 and a body of 10 bytes, the client is left waiting for 90 more.
    const int sentLength = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
    answer += "Content-Length: " + QByteArray::number(sentLength) + "\r\n\r\n" + response.body;
    socket->write(answer);
  }
}

OnlineResources::OnlineResources() : CVyResourcesImpl(QCoreApplication::applicationDirPath()) {}

NetworkTestHub::NetworkTestHub() : frame(&statusBar) { mainFrame = &frame; }

NetworkTestScope::NetworkTestScope()
  : resources(new OnlineResources), m_previous(GetVyResources()), m_hubScope(&hub)
{
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"})
    qunsetenv(name);
  QNetworkProxyFactory::setUseSystemConfiguration(false);
  QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  SetVyResources(resources);
}

NetworkTestScope::~NetworkTestScope()
{
  // The earlier resources go back first, so the global pointer does not refer to the deleted
  // object.
  SetVyResources(m_previous);
  delete resources;
  QNetworkProxyFactory::setUseSystemConfiguration(false);
  QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}
} // namespace noru::test::network
