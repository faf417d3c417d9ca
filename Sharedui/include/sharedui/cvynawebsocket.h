#pragma once

#include <QString>

#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
class CVyNANetworkRequest;

// Qt's QWebSocketProtocol numbering.
namespace CVyNAWebSocketProtocol
{
enum Version : int
{
  VersionUnknown = -1,
  Version0 = 0,
  Version4 = 4,
  Version5 = 5,
  Version6 = 6,
  Version7 = 7,
  Version8 = 8,
  Version13 = 13,
  VersionLatest = Version13
};

enum CloseCode : int
{
  CloseCodeNormal = 1000,
  CloseCodeGoingAway = 1001,
  CloseCodeProtocolError = 1002,
  CloseCodeDatatypeNotSupported = 1003,
  CloseCodeReserved1004 = 1004,
  CloseCodeMissingStatusCode = 1005,
  CloseCodeAbnormalDisconnection = 1006,
  CloseCodeWrongDatatype = 1007,
  CloseCodePolicyViolated = 1008,
  CloseCodeTooMuchData = 1009,
  CloseCodeMissingExtension = 1010,
  CloseCodeBadOperation = 1011,
  CloseCodeTlsHandshakeFailed = 1015
};
} // namespace CVyNAWebSocketProtocol

// One web socket connection; the Qt socket is the handle and dies with this object. Secure
// sockets keep Qt's certificate checks.
class SHAREDUI_EXPORT CVyNAWebSocket : public CVyUIObject
{
public:
  CVyNAWebSocket(const QString& origin, CVyNAWebSocketProtocol::Version version);
  ~CVyNAWebSocket() override;

  void open(const CVyNANetworkRequest& request);
  void close(CVyNAWebSocketProtocol::CloseCode code, const QString& reason);
  // The bytes the socket took, as Qt counts them.
  qint64 sendTextMessage(const QString& message);

  CVyUISignal<void()>& connected();
  // Qt's QAbstractSocket::SocketError code.
  CVyUISignal<void(int)>& error();
  CVyUISignal<void()>& disconnected();
  CVyUISignal<void(const QString&)>& textMessageReceived();
};
} // namespace VyUIKit
