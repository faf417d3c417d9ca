#pragma once

// A small HTTP/1.1 server on the loopback interface for tests of the program's network access:
// it records every request and answers with what the handler returns (or not at all).
#include <functional>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include "cvyresources.h"
#include "support/fakesystemservices.h"

class CVyNetworkAccessManager;
class QTcpSocket;

namespace noru::test::network
{
struct HttpRequest
{
  QByteArray method;
  QByteArray target; // path and query as sent
  QMap<QByteArray, QByteArray> headers; // names in lower case
  QByteArray body;
};

struct HttpResponse
{
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // No answer at all: the connection stays open until the client gives up.
  bool hang = false;
  // Not negative: the Content-Length sent instead of the body's, with the connection left open.
  int declaredLength = -1;
};

class LoopbackHttpServer : public QObject
{
public:
  LoopbackHttpServer();
  ~LoopbackHttpServer() override;

  // "http://127.0.0.1:PORT" + path.
  QUrl url(const QString& path) const;
  quint16 port() const { return m_server.serverPort(); }
  // Answers by target (path and query); unknown targets get 404.
  void route(const QByteArray& target, const HttpResponse& response);
  void setHandler(std::function<HttpResponse(const HttpRequest&)> handler);

  QList<HttpRequest> requests;

private:
  void onConnection();
  void onReadable(QTcpSocket* socket);

  QTcpServer m_server;
  QMap<QByteArray, HttpResponse> m_routes;
  std::function<HttpResponse(const HttpRequest&)> m_handler;
  QMap<QTcpSocket*, QByteArray> m_pending;
};

// Resources of a build that may go online.
class OnlineResources : public CVyResourcesImpl
{
public:
  OnlineResources();
  bool MayGoOnline() const override { return online; }
  CVyString GetProbeHost() const override { return probeHost; }
  CVyString GetWebServiceUrl() const override { return webServiceUrl; }
  bool online = true;
  CVyString probeHost;
  CVyString webServiceUrl;
};

// The hub double handing out one access manager, with a status bar that records.
class NetworkTestHub : public FakeSystemServices
{
public:
  NetworkTestHub();
  CVyNetworkAccessManager* GetVyNetworkAccessManager() override { return manager; }
  CVyNetworkAccessManager* manager = nullptr;
  FakeStatusBar statusBar;
  FakeMainFrame frame;
};

// Installs the resources and the hub for its lifetime, clears proxies from the environment and
// gives Qt's process-wide proxy state a known start.
class NetworkTestScope
{
public:
  NetworkTestScope();
  ~NetworkTestScope();
  OnlineResources* resources;
  NetworkTestHub hub;

private:
  CVyResources* m_previous;
  SystemServicesScope m_hubScope;
};
} // namespace noru::test::network
