#include "sharedui/cvynawebsocket.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QWebSocket>

#include "UI/Impl/cvyuiobjectimpl.h"
#include "sharedui/cvynanetwork.h"

namespace VyUIKit
{
class CVyNAWebSocketImpl : public CVyUIObjectImpl
{
public:
  explicit CVyNAWebSocketImpl(CVyNAWebSocket* pub)
    : CVyUIObjectImpl(pub), m_connected(pub), m_error(pub), m_disconnected(pub), m_textMessageReceived(pub)
  {}

  CVyUISignal<void()> m_connected;
  CVyUISignal<void(int)> m_error;
  CVyUISignal<void()> m_disconnected;
  CVyUISignal<void(const QString&)> m_textMessageReceived;
  QPointer<QWebSocket> m_pSocket;
};

namespace
{
CVyNAWebSocketImpl* Impl(CVyUIObjectImpl* impl) { return static_cast<CVyNAWebSocketImpl*>(impl); }
} // namespace

CVyNAWebSocket::CVyNAWebSocket(const QString& origin, CVyNAWebSocketProtocol::Version version)
{
  auto* impl = new CVyNAWebSocketImpl(this);
  SetImpl(impl);
  auto* socket = new QWebSocket(origin, QWebSocketProtocol::Version(version), nullptr);
  impl->m_pSocket = socket;
  setHandle(socket);
  QObject::connect(socket, &QWebSocket::connected, socket, [impl] { impl->m_connected.Emit(); });
  QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), socket,
                   [impl](QAbstractSocket::SocketError code) { impl->m_error.Emit(int(code)); });
  QObject::connect(socket, &QWebSocket::disconnected, socket, [impl] { impl->m_disconnected.Emit(); });
  QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                   [impl](const QString& message) { impl->m_textMessageReceived.Emit(message); });
}

CVyNAWebSocket::~CVyNAWebSocket()
{
  if (QWebSocket* socket = Impl(GetImpl())->m_pSocket) {
    // Closing on the way out must not reach handlers of an object being destroyed.
    QObject::disconnect(socket, nullptr, socket, nullptr);
    setHandle(nullptr);
    delete socket;
  }
}

void CVyNAWebSocket::open(const CVyNANetworkRequest& request)
{
  QWebSocket* socket = Impl(GetImpl())->m_pSocket;
  if (!socket)
    return;
  if (QNetworkRequest* qtRequest = request.getHandle())
    socket->open(*qtRequest);
  else
    socket->open(request.url());
}

void CVyNAWebSocket::close(CVyNAWebSocketProtocol::CloseCode code, const QString& reason)
{
  if (QWebSocket* socket = Impl(GetImpl())->m_pSocket)
    socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

qint64 CVyNAWebSocket::sendTextMessage(const QString& message)
{
  QWebSocket* socket = Impl(GetImpl())->m_pSocket;
  return socket ? socket->sendTextMessage(message) : 0;
}

CVyUISignal<void()>& CVyNAWebSocket::connected() { return Impl(GetImpl())->m_connected; }
CVyUISignal<void(int)>& CVyNAWebSocket::error() { return Impl(GetImpl())->m_error; }
CVyUISignal<void()>& CVyNAWebSocket::disconnected() { return Impl(GetImpl())->m_disconnected; }
CVyUISignal<void(const QString&)>& CVyNAWebSocket::textMessageReceived()
{
  return Impl(GetImpl())->m_textMessageReceived;
}
} // namespace VyUIKit
