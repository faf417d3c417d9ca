#include "cvyfilelockmanager.h"

#include <cerrno>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#include "cvydwlfilemanager.h"
#include "cvyutilsbase.h"

namespace
{
QString lockKey(const QString& drawingPath)
{
  return QDir::cleanPath(QFileInfo(drawingPath).absoluteFilePath());
}

// Opens and locks the lock-info file; -1 when another process holds it. A holder may delete the
// file between our open and our lock: then the lock is on a file nobody else can see, so retry.
int lockInfoFile(const QByteArray& path)
{
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Never through a link, nor into a file with other names: the lock's file is written.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
      return -1;
    struct stat own;
    if (::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode) || own.st_nlink != 1) {
      ::close(fd);
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
}

// A released lock takes its lock-info file with it: a file left behind would tell other programs
// the drawing is still being edited. Removed while still locked, so no opener locks it meanwhile.
void releaseLockInfo(const QString& key, int fd)
{
  const QByteArray dwl = QFile::encodeName(CVyDwlFileManager::GetDwlFileName(key).toQString());
  struct stat opened;
  struct stat named;
  if (::fstat(fd, &opened) == 0 && ::lstat(dwl.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
      opened.st_ino == named.st_ino)
    ::unlink(dwl.constData());
  ::close(fd);
}

std::mutex g_instanceMutex;
CVyFileLockManager* g_instance = nullptr;
} // namespace

struct CVyFileLockManager::Private
{
  struct Held
  {
    int fd = -1;
    int tickets = 0;
  };
  mutable std::mutex mutex;
  std::map<QString, Held> held;
  std::map<unsigned long long, QString> tickets;
  unsigned long long nextTicket = 1;
};

CVyFileLockManager::CVyFileLockManager() : d(new Private) {}

CVyFileLockManager::~CVyFileLockManager()
{
  releaseAll();
  delete d;
}

void CVyFileLockManager::Init() { Get(); }

void CVyFileLockManager::Uninit()
{
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (g_instance)
    g_instance->releaseAll();
}

CVyFileLockManager* CVyFileLockManager::Get()
{
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  // Lives to the end of the process: file data may release locks during static destruction.
  if (!g_instance)
    g_instance = new CVyFileLockManager;
  return g_instance;
}

void CVyFileLockManager::releaseAll()
{
  std::lock_guard<std::mutex> lock(d->mutex);
  for (auto& entry : d->held)
    releaseLockInfo(entry.first, entry.second.fd);
  d->held.clear();
  d->tickets.clear();
}

unsigned long long CVyFileLockManager::Lock(const QString& drawingPath)
{
  if (drawingPath.isEmpty())
    return 0;
  const QString key = lockKey(drawingPath);
  std::lock_guard<std::mutex> lock(d->mutex);
  auto it = d->held.find(key);
  if (it == d->held.end()) {
    const QByteArray dwl = QFile::encodeName(CVyDwlFileManager::GetDwlFileName(key).toQString());
    const int fd = lockInfoFile(dwl);
    if (fd < 0)
      return 0;
    const QString user = CVyUtilsBase::getUserName();
    const QString info =
      QStringLiteral("user=%1\nmachine=%2\ntime=%3\npid=%4\n")
        .arg(user, QSysInfo::machineHostName(),
             QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy hh:mm:ss")))
        .arg(QCoreApplication::applicationPid());
    const QByteArray bytes = info.toUtf8();
    // A lock whose information could not be written still holds; ReadDwlFile then answers nothing.
    if (::ftruncate(fd, 0) == 0)
      (void)!::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    it = d->held.emplace(key, Private::Held{fd, 0}).first;
  }
  ++it->second.tickets;
  const unsigned long long ticket = d->nextTicket++;
  d->tickets.emplace(ticket, key);
  return ticket;
}

void CVyFileLockManager::Unlock(unsigned long long ticket)
{
  std::lock_guard<std::mutex> lock(d->mutex);
  auto t = d->tickets.find(ticket);
  if (t == d->tickets.end())
    return;
  auto it = d->held.find(t->second);
  d->tickets.erase(t);
  if (it != d->held.end() && --it->second.tickets <= 0) {
    releaseLockInfo(it->first, it->second.fd);
    d->held.erase(it);
  }
}

bool CVyFileLockManager::IsHeld(unsigned long long ticket) const
{
  std::lock_guard<std::mutex> lock(d->mutex);
  return d->tickets.count(ticket) != 0;
}

bool CVyFileLockManager::IsLockedHere(const QString& drawingPath) const
{
  if (drawingPath.isEmpty())
    return false;
  std::lock_guard<std::mutex> lock(d->mutex);
  return d->held.count(lockKey(drawingPath)) != 0;
}

bool CVyFileLockManager::IsLockedElsewhere(const QString& drawingPath) const
{
  if (drawingPath.isEmpty() || IsLockedHere(drawingPath))
    return false;
  const QByteArray dwl =
    QFile::encodeName(CVyDwlFileManager::GetDwlFileName(lockKey(drawingPath)).toQString());
  const int fd = ::open(dwl.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}
