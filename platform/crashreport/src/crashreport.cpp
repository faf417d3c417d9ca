#include "crashreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

#include <mutex>

#include <signal.h>
#include <unistd.h>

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

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
  return file.commit();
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
