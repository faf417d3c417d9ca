#include "crashreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>

#include <signal.h>
#include <unistd.h>
#include "vysafefileqt.h"

namespace
{
const QString kRecordName = QStringLiteral("crash_handler.json");

struct HandlerState
{
  std::mutex mutex;
  qint64 pid = 0;
};

HandlerState& state()
{
  static HandlerState s_state;
  return s_state;
}

QString fromWide(const std::wstring& text) { return QString::fromStdWString(text); }

// The folder receives reports that may hold drawing data: it must belong to this user and be
// closed to everyone else. A folder of another user is refused rather than reused.
bool makePrivateFolder(const QString& folder)
{
  if (folder.isEmpty() || !QDir().mkpath(folder))
    return false;
  const QFileInfo info(folder);
  if (!info.isDir() || info.ownerId() != ::getuid())
    return false;
  return QFile::setPermissions(folder,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool writeRecord(const QString& path, const QString& handler, const CrashHandlerParameters& parameters)
{
  QJsonObject table;
  for (const auto& [key, value] : parameters)
    table.insert(QString::fromStdString(key), QString::fromStdString(value));
  QJsonObject record;
  record.insert(QStringLiteral("pid"), static_cast<qint64>(QCoreApplication::applicationPid()));
  record.insert(QStringLiteral("handler"), handler);
  record.insert(QStringLiteral("parameters"), table);

  // Checked before it replaces the old record, which a failed write (a full disk) leaves whole.
  return VySafeFile::writeFileOrReport(path, QJsonDocument(record).toJson(QJsonDocument::Indented), 0600);
}

void stopLocked(HandlerState& s)
{
  if (s.pid > 0)
    ::kill(static_cast<pid_t>(s.pid), SIGTERM);
  s.pid = 0;
}
} // namespace

std::wstring CrashHandlerParametersFile(const std::wstring& crashFolder)
{
  return QDir(fromWide(crashFolder)).filePath(kRecordName).toStdWString();
}

CrashHandlerParameters ReadCrashHandlerParameters(const std::wstring& crashFolder)
{
  CrashHandlerParameters parameters;
  QFile file(fromWide(CrashHandlerParametersFile(crashFolder)));
  if (!file.open(QIODevice::ReadOnly))
    return parameters;
  const QJsonObject table =
    QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("parameters")).toObject();
  for (auto it = table.begin(); it != table.end(); ++it)
    parameters[it.key().toStdString()] = it.value().toString().toStdString();
  return parameters;
}

bool StartCrashHandler(const std::wstring& handlerPath, const std::wstring& crashFolder,
                       const CrashHandlerParameters& parameters)
{
  HandlerState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // A second start replaces the first: one handler watches the process.
  stopLocked(s);

  const QString folder = fromWide(crashFolder);
  const QString handler = fromWide(handlerPath);
  if (!makePrivateFolder(folder))
    return false;
  const QString record = fromWide(CrashHandlerParametersFile(crashFolder));
  if (!writeRecord(record, handler, parameters))
    return false;

  const QFileInfo program(handler);
  if (handler.isEmpty() || !program.isFile() || !program.isExecutable())
    return false;
  qint64 pid = 0;
  const QStringList arguments{QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                              QStringLiteral("--parameters"), record};
  if (!QProcess::startDetached(program.absoluteFilePath(), arguments, folder, &pid) || pid <= 0)
    return false;
  s.pid = pid;
  return true;
}

void StopCrashHandler()
{
  HandlerState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  stopLocked(s);
}

bool IsCrashHandlerRunning()
{
  HandlerState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.pid > 0 && ::kill(static_cast<pid_t>(s.pid), 0) == 0;
}

namespace
{
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kFatalSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);

std::atomic<CrashCallback> s_callback{nullptr};
// Once per process: a second failure inside the callback must not run it again.
std::atomic<bool> s_called{false};
std::atomic<bool> s_outOfMemory{false};
struct sigaction s_previous[kFatalSignalCount];
std::terminate_handler s_previousTerminate = nullptr;
bool s_installed = false;

// The callback saves what it can; should it wait on something that never comes (a dialog, a
// thread that is gone), the process still ends: SIGALRM's default ends it.
constexpr unsigned int kCallbackSeconds = 60;

void onFatalSignal(int signal)
{
  const CrashCallback callback = s_callback.load();
  if (callback && !s_called.exchange(true)) {
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(kCallbackSeconds);
    CrashFailure failure;
    failure.signal = signal;
    failure.outOfMemory = s_outOfMemory.load();
    callback(failure);
  }
  // The process ends as it would have without us.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

// An uncaught exception ends in abort(); an uncaught allocation failure is told as such.
void onTerminate()
{
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
      s_outOfMemory = true;
    } catch (...) {
    }
  }
  std::abort();
}

void install()
{
  if (s_installed)
    return;
  struct sigaction action = {};
  action.sa_handler = &onFatalSignal;
  sigemptyset(&action.sa_mask);
  // SA_NODEFER: the callback may itself fail; the guard above keeps it to one call.
  action.sa_flags = SA_NODEFER;
  for (int i = 0; i < kFatalSignalCount; ++i)
    ::sigaction(kFatalSignals[i], &action, &s_previous[i]);
  s_previousTerminate = std::set_terminate(&onTerminate);
  s_installed = true;
}

void uninstall()
{
  if (!s_installed)
    return;
  for (int i = 0; i < kFatalSignalCount; ++i)
    ::sigaction(kFatalSignals[i], &s_previous[i], nullptr);
  std::set_terminate(s_previousTerminate);
  s_installed = false;
}
} // namespace

void SetCrashCallback(CrashCallback callback)
{
  HandlerState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s_callback = callback;
  if (callback)
    install();
  else
    uninstall();
}

CrashCallback GetCrashCallback() { return s_callback.load(); }
