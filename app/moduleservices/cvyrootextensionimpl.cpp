/*
 * Appends exception and API call records to text logs and drives the veto bits of the editor
 * reactors. Both log writers stop early unless the debug mode has the log bit, ask LogFolder for a
 * folder private to the user, open the file through openLog, write one record and close it again,
 * so no descriptor is held between calls. What carries over from one API record to the next is
 * bFirstAPICall. AllowVeto sets a bit that IsVeto later clears, so the two work as a pair.
 */
#include "moduleservices/cvyrootextensionimpl.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyeditor.h"
#include "cvyhostappservices.h"
#include "cvysession.h"
#include "cvysystemservices.h"

namespace
{
// Used as a mask, so the other bits do not matter: 0x41 turns the logs on, 0x3F does not.
constexpr int kLogsBit = 0x40;

// The API log this process made; false again once the file is gone.
std::atomic<bool> bFirstAPICall{false};

bool logsOn()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host && (host->getDEBUGMODE() & kLogsBit) != 0;
}

QString toQ(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

// A folder only this user can change: owned by the user, not writable by group or others, no link.
bool isPrivateFolder(const QString& folder)
{
  struct stat info;
  const QByteArray path = QFile::encodeName(folder);
  // lstat describes a link itself, so a link to a good folder fails S_ISDIR. Mode 0755 passes,
  // 0775 fails on S_IWGRP.
  return !folder.isEmpty() && ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens for appending (creating with 0600 unless exclusive is false and the file is there) without
// following a link; -1 when the file cannot be had that way.
int openLog(const QString& path, bool exclusive)
{
  const QByteArray name = QFile::encodeName(path);
  int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  // Together with O_CREAT this makes the open fail when the name exists, which closes the gap
  // between pathExists and the creation.
  if (exclusive)
    flags |= O_EXCL;
  const int fd = ::open(name.constData(), flags, 0600);
  if (fd < 0)
    return -1;
  struct stat info;
  // Checked on the descriptor, not on the path, so the file that was checked is the file that gets
  // written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const QByteArray& bytes)
{
  qint64 done = 0;
  // write may take fewer bytes than offered; the loop goes on from there. Empty input returns true
  // without a write.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n <= 0)
      return false;
    done += n;
  }
  return true;
}

bool pathExists(const QString& path)
{
  struct stat info;
  // lstat again, so that a dangling link counts as present.
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

template <class Fn>
void forEachEditorReactor(const OdEdCommandStackReactorArray& reactors, Fn fn)
{
  const unsigned int count = reactors.size();
  for (unsigned int i = 0; i < count; ++i) {
    const OdEdCommandStackReactorPtr& entry = reactors.at(i);
    if (entry.isNull() || !CVyEditorReactor::desc())
      continue;
    // queryX hands out a counted reference, which release() gives back after fn; fn must not keep
    // the reactor.
    if (OdRxObject* found = entry->queryX(CVyEditorReactor::desc())) {
      fn(*static_cast<CVyEditorReactor*>(found));
      found->release();
    }
  }
}
} // namespace

QString CVyRootExtensionImpl::LogFolder()
{
  if (CVySession* session = vySession()) {
    const QString folder = QString::fromStdWString(std::wstring(session->GetSessionFolder().c_str()));
    if (isPrivateFolder(folder))
      return folder;
  }
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (data.isEmpty())
    return QString();
  const QString folder = data + QStringLiteral("/logs");
  QDir().mkpath(folder);
  // Narrows a folder that was there before with wider rights. The result is not looked at, because
  // the final check decides.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return isPrivateFolder(folder) ? folder : QString();
}

bool CVyRootExtensionImpl::AllowVeto(const OdEdCommandStackReactorArray& reactors)
{
  forEachEditorReactor(reactors, [](CVyEditorReactor& reactor) {
    reactor.SetVetoBits(reactor.GetVetoBits() | CVyEditorReactor::kVetoAllowed);
  });
  return true;
}

bool CVyRootExtensionImpl::IsVeto(const OdEdCommandStackReactorArray& reactors)
{
  bool vetoed = false;
  // Every reactor is reset, also after the first veto.
  forEachEditorReactor(reactors, [&](CVyEditorReactor& reactor) {
    if (!vetoed)
      vetoed = (reactor.GetVetoBits() & CVyEditorReactor::kVetoed) != 0;
    // This clears kVetoAllowed too, so AllowVeto has to run again before the next round.
    reactor.SetVetoBits(0);
  });
  return vetoed;
}

void CVyRootExtensionImpl::ExceptionCallback(const OdError* error, const OdString* file, const OdString* line)
{
  if (!error || error->code() == eOk)
    return;
  const OdString text = error->description();
  ExceptionCallback(&text, file, line);
}

void CVyRootExtensionImpl::ExceptionCallback(const OdString* message, const OdString* file, const OdString* line)
{
  if (!message || !logsOn())
    return;
  const QString folder = LogFolder();
  if (folder.isEmpty())
    return;
  // One record is one line of tab-separated parts: date, file and line where given, then the
  // message.
  QString record = QStringLiteral("%1").arg(QDateTime::currentDateTime().toString(Qt::TextDate));
  if (file)
    record += QStringLiteral("\tFile %1").arg(toQ(*file));
  if (line)
    record += QStringLiteral("\tLine %1").arg(toQ(*line));
  record += QStringLiteral("\t%1").arg(toQ(*message));
  record += QLatin1Char('\n');
  const int fd = openLog(folder + QLatin1Char('/') + QLatin1String(ExceptionLogName()), false);
  if (fd < 0)
    return;
  writeAll(fd, record.toLocal8Bit());
  ::close(fd);
}

void CVyRootExtensionImpl::LogAPIInfo(const char* interfaceName, const char* logFileName, const OdString* moreInfo)
{
  if (!interfaceName || !logFileName || !logsOn())
    return;
  // The caller names a file, not a place: only its last part is kept.
  const QString name = QFileInfo(QString::fromLatin1(logFileName)).fileName();
  // By now "../x/api.txt" has become "api.txt". A trailing slash leaves an empty name, and the dot
  // names are folders.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return;
  const QString folder = LogFolder();
  if (folder.isEmpty())
    return;
  const QString path = folder + QLatin1Char('/') + name;
  // The log was deleted while the process ran: it is started again with a date line.
  if (bFirstAPICall && !pathExists(path))
    bFirstAPICall = false;
  QString record;
  int fd = -1;
  if (bFirstAPICall)
    fd = openLog(path, false);
  else {
    // A file of that name that this process did not make keeps the log off.
    if (pathExists(path))
      return;
    fd = openLog(path, true);
    if (fd < 0)
      return;
    record = QDateTime::currentDateTime().toString(Qt::TextDate) + QLatin1Char('\n');
    // Set only after the open worked, so a failed attempt is made again on the next call.
    bFirstAPICall = true;
  }
  if (fd < 0)
    return;
  record += QStringLiteral("\tAPI Name: %1").arg(QString::fromLatin1(interfaceName));
  if (moreInfo)
    record += QStringLiteral("\t\t\tMore Info: %1").arg(toQ(*moreInfo));
  record += QLatin1Char('\n');
  writeAll(fd, record.toLocal8Bit());
  ::close(fd);
}
