/*
 * Lets a later start of the program pass its arguments to the instance already running, over a
 * local socket. The socket's path is made from a private folder, the instance name, a key for the
 * user data folder and the user id, so starts that differ in one of these do not normally meet.
 * Send() writes one length-prefixed frame; the listener collects it, checks it with Decode(),
 * answers with a single byte and then emits the arguments. Both ends check that the other belongs
 * to the same user before the frame is sent or read.
 */
#include "startup/cvysingleinstancechannel.h"

#include <cerrno>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextCodec>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cvylogging.h"
#include "services/cvyuserdatafolder.h"

namespace
{
// The one lookup shared by both ends of the channel; while it is empty, the kernel is asked.
CVySingleInstanceChannel::PeerUid& peerUidLookup()
{
  static CVySingleInstanceChannel::PeerUid lookup;
  return lookup;
}

bool kernelPeerUid(qintptr descriptor, uid_t& uid)
{
  struct ucred credentials = {};
  socklen_t size = sizeof(credentials);
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return false;
  uid = credentials.uid;
  return true;
}

bool peerIsOwnUser(qintptr descriptor)
{
  // A peer whose user id cannot be found out counts as a stranger.
  uid_t uid = 0;
  const auto& lookup = peerUidLookup();
  const bool known = lookup ? lookup(descriptor, uid) : kernelPeerUid(descriptor, uid);
  return known && uid == getuid();
}

// A folder of the user's own that nobody else may enter; no symbolic link.
bool isPrivateFolder(const QString& path)
{
  // lstat does not follow a link, so a link to a good folder fails the directory test. The mask
  // 077 covers the group and other bits: mode 0700 passes, 0750 leaves 050 and fails.
  struct stat info = {};
  if (lstat(QFile::encodeName(path).constData(), &info) != 0)
    return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

QString safeName(const QString& name)
{
  // Everything but ASCII letters and digits becomes an underscore, so "my app/1" gives "my_app_1"
  // and a slash in the name cannot lead to another folder.
  QString out;
  for (QChar c : name)
    out += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
  return out;
}

// Reads four bytes, highest first: 00 00 01 02 gives 258. The caller must have made sure that four
// bytes are there. Reading them as unsigned keeps bytes above 127 from turning negative.
quint32 readLength(const QByteArray& bytes, int at)
{
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
  return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

void appendLength(QByteArray& bytes, quint32 value)
{
  bytes.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

const char kAccepted = '\x01';
constexpr int kReadTimeoutMs = 5000;
} // namespace

CVySingleInstanceChannel::CVySingleInstanceChannel(const QString& instanceName, QObject* parent)
  : QObject(parent), m_instanceName(instanceName)
{}

CVySingleInstanceChannel::~CVySingleInstanceChannel()
{
  if (m_server)
    m_server->close();
}

void CVySingleInstanceChannel::SetPeerUidForTesting(PeerUid peerUid) { peerUidLookup() = std::move(peerUid); }

QString CVySingleInstanceChannel::RuntimeFolder()
{
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && isPrivateFolder(runtime))
    return runtime;
  const QString own = QDir::tempPath() + QStringLiteral("/noru-") + QString::number(getuid());
  const QByteArray path = QFile::encodeName(own);
  // A folder that already exists is no failure here, since this is the usual case after the first
  // start; the check below decides whether it may be used.
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    return QString();
  // Someone else's folder of that name, or one left open to others, is never used.
  return isPrivateFolder(own) ? own : QString();
}

QString CVySingleInstanceChannel::UserDataKey()
{
  // The folder as it will be, whether or not it exists yet; the product part is the same for
  // every start of this program, so the XDG data folder alone tells users' folders apart.
  QString folder =
    CVyUserDataFolder::Resolve(qEnvironmentVariable("VY_VELKRANE_APPDATA_DIR"), QStringLiteral("noru"));
  if (folder.isEmpty())
    return QStringLiteral("none");
  folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
  // The canonical path is empty for a folder that does not exist, and then the cleaned absolute
  // path is hashed instead.
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  const QByteArray digest = QCryptographicHash::hash(
    QFile::encodeName(canonical.isEmpty() ? folder : canonical), QCryptographicHash::Sha256);
  // Sixteen hex digits, the first eight bytes of the digest, keep the socket path short.
  return QString::fromLatin1(digest.toHex().left(16));
}

QString CVySingleInstanceChannel::ServerName(const QString& instanceName)
{
  // Listener and sender both build the name here, so they must see the same environment to meet.
  // An empty result means there is no private folder, and both give up on it.
  const QString folder = RuntimeFolder();
  if (folder.isEmpty())
    return QString();
  return folder + QLatin1Char('/') + safeName(instanceName) + QLatin1Char('-') + UserDataKey() +
         QLatin1Char('-') + QString::number(getuid());
}

QByteArray CVySingleInstanceChannel::Encode(const QStringList& arguments)
{
  // The body is the argument count, then a length and the UTF-8 bytes for each argument. For the
  // single argument "ab" it takes 4 + 4 + 2 = 10 bytes, and the frame, with 10 in front, takes 14.
  QByteArray body;
  appendLength(body, static_cast<quint32>(arguments.size()));
  for (const QString& argument : arguments) {
    const QByteArray utf8 = argument.toUtf8();
    appendLength(body, static_cast<quint32>(utf8.size()));
    body.append(utf8);
  }
  QByteArray frame;
  appendLength(frame, static_cast<quint32>(body.size()));
  return frame + body;
}

bool CVySingleInstanceChannel::Decode(const QByteArray& frame, QStringList& arguments)
{
  // The caller's list stays empty unless the whole frame proves well formed. Eight bytes is the
  // least a frame can have: its length and a count of zero.
  arguments.clear();
  if (frame.size() < 8 || frame.size() > kMaxFrameBytes)
    return false;
  if (readLength(frame, 0) != static_cast<quint32>(frame.size() - 4))
    return false;
  const quint32 count = readLength(frame, 4);
  if (count > static_cast<quint32>(kMaxArguments))
    return false;
  QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
  int at = 8;
  QStringList out;
  for (quint32 i = 0; i < count; ++i) {
    if (frame.size() - at < 4)
      return false;
    const quint32 size = readLength(frame, at);
    at += 4;
    // Compared before the conversion to int, so a huge length is refused instead of turning
    // negative. The check above leaves at least zero bytes after the length, so the subtraction
    // cannot wrap.
    if (size > static_cast<quint32>(frame.size() - at))
      return false;
    // A fresh state for each argument: a character cut off at its end shows up as remaining and is
    // refused, not completed from the next argument.
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(frame.constData() + at, static_cast<int>(size), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0 || text.contains(QChar(0)))
      return false;
    out << text;
    at += static_cast<int>(size);
  }
  // Bytes left over after the last argument make the frame malformed.
  if (at != frame.size())
    return false;
  arguments = out;
  return true;
}

bool CVySingleInstanceChannel::IsListening() const { return m_server && m_server->isListening(); }

bool CVySingleInstanceChannel::Listen()
{
  const QString name = ServerName(m_instanceName);
  if (name.isEmpty()) {
    vyLog(QStringLiteral("Single instance: no private runtime folder; not listening"));
    return false;
  }
  {
    // A live server of the same user keeps its socket; only a stale one is removed.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200)) {
      // The running server sees this as a connection that closes without a message.
      probe.abort();
      return false;
    }
  }
  QLocalServer::removeServer(name);
  m_server = std::make_unique<QLocalServer>();
  // Has to be set before listen(), which creates the socket with these access rights.
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(name)) {
    vyLog(QStringLiteral("Single instance: cannot listen on %1: %2").arg(name, m_server->errorString()));
    m_server.reset();
    return false;
  }
  connect(m_server.get(), &QLocalServer::newConnection, this, &CVySingleInstanceChannel::onNewConnection);
  return true;
}

void CVySingleInstanceChannel::refuse(QLocalSocket* socket, const QString& reason)
{
  vyLog(QStringLiteral("Single instance: connection refused: %1").arg(reason));
  emit connectionRefused(reason);
  socket->abort();
  socket->deleteLater();
}

void CVySingleInstanceChannel::onNewConnection()
{
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    if (!peerIsOwnUser(socket->socketDescriptor())) {
      refuse(socket, QStringLiteral("the peer is another user"));
      continue;
    }
    // A frame may arrive in pieces, so each new portion calls onReadyRead() again until the frame
    // is whole.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never sends its list does not keep its connection.
    QTimer::singleShot(kReadTimeoutMs, socket, [this, socket] {
      if (!socket->property("vyDone").toBool())
        refuse(socket, QStringLiteral("the message did not arrive in time"));
    });
    // Data that came in before the connection above was made may give no further signal, so it is
    // read now.
    if (socket->bytesAvailable() > 0)
      onReadyRead(socket);
  }
}

void CVySingleInstanceChannel::onReadyRead(QLocalSocket* socket)
{
  if (socket->property("vyDone").toBool())
    return;
  // Only peeked at, so the length is still there when the rest of the frame has yet to come.
  const QByteArray seen = socket->peek(4);
  if (seen.size() < 4)
    return;
  const quint32 rest = readLength(seen, 0);
  // Checked before waiting for the rest, so an oversized message is refused on its first four
  // bytes. The length does not count itself, hence the 4 taken off the limit.
  if (rest > static_cast<quint32>(kMaxFrameBytes - 4)) {
    refuse(socket, QStringLiteral("the message is too long"));
    return;
  }
  if (socket->bytesAvailable() < static_cast<qint64>(rest) + 4)
    return;
  const QByteArray frame = socket->read(static_cast<qint64>(rest) + 4);
  QStringList arguments;
  // One connection carries one message: bytes beyond the frame are refused as well.
  if (!Decode(frame, arguments) || socket->bytesAvailable() > 0) {
    refuse(socket, QStringLiteral("the message is malformed"));
    return;
  }
  // Marked before the answer goes out, so that neither a late readyRead nor the timeout handles
  // this connection again. The arguments are emitted last, after the answer is on its way, so the
  // sender need not wait for the slots that handle them.
  socket->setProperty("vyDone", true);
  socket->write(&kAccepted, 1);
  socket->flush();
  socket->disconnectFromServer();
  emit argumentsReceived(arguments);
}

bool CVySingleInstanceChannel::Send(const QString& instanceName, const QStringList& arguments, int timeoutMs)
{
  const QString name = ServerName(instanceName);
  if (name.isEmpty())
    return false;
  const QByteArray frame = Encode(arguments);
  // The same limits the listener applies, so a list it would refuse is not sent.
  if (frame.size() > kMaxFrameBytes || arguments.size() > kMaxArguments)
    return false;
  QElapsedTimer clock;
  clock.start();
  // One time budget for all the waits: with 1000 ms and 300 spent connecting, 700 remain. It stops
  // at zero because Qt takes a wait of -1 as one without a limit.
  auto left = [&] { return static_cast<int>(qMax<qint64>(0, timeoutMs - clock.elapsed())); };
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(left()))
    return false;
  // The listener must be this user's too.
  if (!peerIsOwnUser(socket.socketDescriptor())) {
    socket.abort();
    return false;
  }
  socket.write(frame);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(left()))
      return false;
  }
  while (socket.bytesAvailable() < 1) {
    if (left() == 0 || !socket.waitForReadyRead(left()))
      return false;
  }
  char answer = 0;
  // A refused message ends the connection without this byte, so true means that the listener
  // decoded the list, not that it has acted on it.
  return socket.read(&answer, 1) == 1 && answer == kAccepted;
}
