#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// The local channel between a second start and the running instance of the same user: a local
// socket in the user's private runtime folder (mode 0700, owned by the user), a server that only
// the user may reach, a peer-credential check of every connection and a length-prefixed list of
// UTF-8 arguments. The receiver answers one byte once it took a list. Main thread only.
class CVySingleInstanceChannel : public QObject
{
  Q_OBJECT

public:
  // Answers the uid of the process at the other end of a connected local socket; false when it
  // cannot be told. The default reads the kernel's peer credentials (SO_PEERCRED).
  using PeerUid = std::function<bool(qintptr descriptor, uid_t& uid)>;

  explicit CVySingleInstanceChannel(const QString& instanceName, QObject* parent = nullptr);
  ~CVySingleInstanceChannel() override;

  // Opens the listening side; false when another instance of the user already listens or the
  // socket cannot be made (the reason is logged).
  bool Listen();
  bool IsListening() const;

  // Hands the arguments to the running instance of this user; true once it confirmed them within
  // the time-out. False without a running instance, on a foreign peer or on a time-out.
  static bool Send(const QString& instanceName, const QStringList& arguments, int timeoutMs);

  // The socket path of an instance name for the current user and user-data folder; empty when
  // the private runtime folder cannot be had. Starts with different user-data folders
  // (VY_VELKRANE_APPDATA_DIR) never meet, even in one runtime folder.
  static QString ServerName(const QString& instanceName);
  // A short digest of the user-data folder the start would use.
  static QString UserDataKey();
  // $XDG_RUNTIME_DIR when it is the user's own and closed to others, else a folder of the
  // user's own in the temporary folder, made with mode 0700; empty when neither is safe.
  static QString RuntimeFolder();

  // The wire form: a 32-bit length of the rest, a 32-bit count, then per argument a 32-bit length
  // and its UTF-8 bytes (big-endian lengths).
  static QByteArray Encode(const QStringList& arguments);
  // Strict reading of one whole frame: false on a wrong length, too many or too long arguments,
  // bytes left over or text that is not UTF-8.
  static bool Decode(const QByteArray& frame, QStringList& arguments);
  static constexpr int kMaxArguments = 1024;
  static constexpr int kMaxFrameBytes = 1 << 20;

  // Tests replace the peer-credential lookup of both sides.
  static void SetPeerUidForTesting(PeerUid peerUid);

signals:
  void argumentsReceived(const QStringList& arguments);
  // A connection was refused (foreign user, bad frame).
  void connectionRefused(const QString& reason);

private:
  void onNewConnection();
  void onReadyRead(QLocalSocket* socket);
  void refuse(QLocalSocket* socket, const QString& reason);

  QString m_instanceName;
  std::unique_ptr<QLocalServer> m_server;
};
