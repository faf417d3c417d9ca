#include "startup/cvysessionimpl.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QCoreApplication>

#include <atomic>
#include <cstdint>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvylogging.h"

namespace
{
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString userNameFromHome()
{
  const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
  if (homes.isEmpty())
    return QStringLiteral("user");
  const QString last = native(homes.first()).split(QDir::separator(), Qt::KeepEmptyParts).last();
  return last.isEmpty() ? QStringLiteral("user") : last;
}

QString timeText(const char* format) { return QDateTime::currentDateTime().toString(QLatin1String(format)); }

// A number of the calling thread's own, never given to another thread (an ended thread's id may
// be given again; these are not).
std::uint64_t threadNumber()
{
  static std::atomic<std::uint64_t> last{0};
  thread_local const std::uint64_t number = ++last;
  return number;
}
} // namespace

CVySessionImpl::CVySessionImpl() = default;

CVySessionImpl::~CVySessionImpl()
{
  // A session destroyed while registered must not stay reachable through the kernel.
  if (vySession() == this)
    vySetSession(nullptr);
  stopKernelLog();
  closeHistory();
  closeLog();
}

int CVySessionImpl::Start(const QString& crashFolder)
{
  m_sRootFolder = native(crashFolder);
  m_sUserName = userNameFromHome();
  m_sUserFolder = native(QStringLiteral("%1/%2").arg(m_sRootFolder, m_sUserName));
  const QString sessions = native(QStringLiteral("%1/%2").arg(m_sUserFolder, QStringLiteral("sessions")));
  if (!QFileInfo::exists(sessions))
    QDir().mkpath(sessions);

  const QString address =
    QStringLiteral("%1").arg(reinterpret_cast<quintptr>(this), 16, 16, QLatin1Char('0'));
  m_sSessionFolder =
    native(QStringLiteral("%1/bad/session_%2_%3").arg(sessions, timeText("yyyyMMddhhmmss"), address));
  QDir().mkpath(m_sSessionFolder);

  closeLog();
  m_pLogFile = new QFile(native(QStringLiteral("%1/log.txt").arg(m_sSessionFolder)));
  // Appending: the kernel's log lines go into the same file through a handle of their own.
  if (m_pLogFile->open(QIODevice::ReadWrite | QIODevice::Append)) {
    m_logStream.setDevice(m_pLogFile);
    m_logStream << QStringLiteral("started at %1").arg(timeText("yyyy-MM-dd hh:mm:ss"));
    m_logStream.flush();
    m_sLogPath = m_pLogFile->fileName();
    VyLogging::CVyLogging::instance()->SetLogFile(m_sLogPath);
  }

  m_sHistoryPath = CVyString(native(QStringLiteral("%1/history.txt").arg(m_sSessionFolder)));
  m_bRunning = true;
  vySetSession(this);
  return RTNORM;
}

int CVySessionImpl::End()
{
  vySetSession(nullptr);

  stopKernelLog();
  if (m_pLogFile && m_pLogFile->isWritable()) {
    m_logStream << QStringLiteral("\r\nended at %1").arg(timeText("yyyy-MM-dd hh:mm:ss"));
    m_logStream.flush();
  }
  closeLog();
  closeHistory();

  if (m_bRunning && !m_sSessionFolder.isEmpty()) {
    const QFileInfo session(m_sSessionFolder);
    QDir sessions(session.absolutePath());
    if (sessions.cdUp() &&
        (sessions.exists(QStringLiteral("good")) || sessions.mkdir(QStringLiteral("good")))) {
      const QString good = QFileInfo(sessions.filePath(QStringLiteral("good"))).absoluteFilePath();
      const QString target = native(QStringLiteral("%1/%2").arg(good, session.fileName()));
      // A failed move leaves the folder under "bad"; the run is over either way.
      if (QDir().rename(m_sSessionFolder, target))
        m_sSessionFolder = target;
    }
  }
  m_bRunning = false;
  return RTNORM;
}

CVyString CVySessionImpl::GetCmdHistoryFileName()
{
  // Whoever asks for the file is about to read it: it holds every record so far.
  FlushHistory();
  return m_sHistoryPath;
}

void CVySessionImpl::CmdHistory(const CVyString& text)
{
  // Records are UTF-8; a plain ASCII one (the usual command and its answers) needs no
  // conversion through QString.
  const std::wstring& wide = text.str();
  const std::size_t start = m_pendingHistory.size();
  // Grown only when the record does not fit: the buffer kept between writes usually has room.
  if (m_pendingHistory.capacity() - start < wide.size())
    m_pendingHistory.reserve(start + wide.size());
  for (const wchar_t c : wide) {
    if (c <= 0 || c >= 0x80) {
      m_pendingHistory.resize(start);
      m_pendingHistory += text.toQString().toUtf8().toStdString();
      break;
    }
    m_pendingHistory.push_back(static_cast<char>(c));
  }
  // Records wait for one write: at the end of the run of commands (the timer's turn comes when
  // the event loop runs again), when the file is asked for, at the end and when much is waiting.
  constexpr std::size_t kMaxPending = 64 * 1024;
  if (m_pendingHistory.size() >= kMaxPending || !scheduleHistoryFlush())
    FlushHistory();
}

bool CVySessionImpl::scheduleHistoryFlush()
{
  // The timer lives in the application's thread (made there, never moved): running there, it
  // already waits to write. That thread is told by the number it was given, as asking Qt for the
  // current thread costs more than the record.
  if (m_historyTimer && m_historyTimer->isActive() && QCoreApplication::instance() &&
      m_historyTimerThread == threadNumber())
    return true;
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() != application->thread())
    return false;
  if (!m_historyTimer) {
    m_historyTimer = std::make_unique<QTimer>();
    m_historyTimer->setSingleShot(true);
    m_historyTimer->setInterval(500);
    QObject::connect(m_historyTimer.get(), &QTimer::timeout, [this] { FlushHistory(); });
    m_historyTimerThread = threadNumber();
  }
  if (m_historyTimer->thread() != QThread::currentThread())
    return false;
  if (!m_historyTimer->isActive())
    m_historyTimer->start();
  return true;
}

void CVySessionImpl::FlushHistory()
{
  if (m_pendingHistory.empty())
    return;
  if (!m_pHistoryFile) {
    m_pHistoryFile = new QFile(m_sHistoryPath.toQString());
    // Unbuffered: what is flushed is in the file at once. A history that does not open makes
    // the writes fail silently.
    m_pHistoryFile->open(QIODevice::ReadWrite | QIODevice::Text | QIODevice::Unbuffered);
  }
  m_pHistoryFile->write(m_pendingHistory.data(), static_cast<qint64>(m_pendingHistory.size()));
  m_pendingHistory.clear();
}

QTextStream& CVySessionImpl::VyLog() { return m_logStream; }

CVyString CVySessionImpl::GetSessionFolder() { return CVyString(m_sSessionFolder); }

void CVySessionImpl::stopKernelLog()
{
  VyLogging::CVyLogging* logging = VyLogging::CVyLogging::instance();
  if (!m_sLogPath.isEmpty() && logging->LogFile() == m_sLogPath)
    logging->SetLogFile(QString());
}

void CVySessionImpl::closeLog()
{
  if (!m_pLogFile)
    return;
  m_logStream.flush();
  m_logStream.setDevice(nullptr);
  m_pLogFile->close();
  delete m_pLogFile;
  m_pLogFile = nullptr;
}

void CVySessionImpl::closeHistory()
{
  FlushHistory();
  if (m_historyTimer)
    m_historyTimer->stop();
  if (m_pHistoryFile)
    m_pHistoryFile->close();
  delete m_pHistoryFile;
  m_pHistoryFile = nullptr;
}
