/*
 * Watches the open sheet set files, guards writing with lock files, and reloads or rewrites a
 * sheet set when its file changes on disk. For a watched file a .ds$ copy is kept open, and a .dbl
 * file beside it marks a write in progress; both maps are keyed by these derived names.
 * CVyDWLFileWriteLocker is the scoped side: the outermost instance takes the lock, and
 * acceptChanges saves and stamps the file's time and size. fileModified checks that stamp to tell
 * this process's saves from others'.
 */
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "vysafefile.h"

namespace
{
// Drops the extension with its dot: /work/plan.dst gives /work/plan, and so the lock names
// /work/plan.ds$ and /work/plan.dbl. Files that differ just in extension share both names.
QString base(const QString& path)
{
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? path : path.left(dot);
}

QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

// Only sheet sets open in a palette are watched: one not built yet has none.
CVyPaletteSheetGroup* palette()
{
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  return controller ? controller->GetBuiltWidget() : nullptr;
}

// Compares paths exactly, so another spelling of the same file finds nothing. The pointer returned
// is not counted: it lasts as long as another owner keeps the database.
dst::OdSmDatabase* openDatabaseOf(const QString& path)
{
  if (CVyPaletteSheetGroup* p = palette()) {
    for (const dst::OdSmDatabasePtr& db : p->getOpenedSheetSetDbs())
      if (!db.isNull() && qs(db->getFileName()) == path)
        return db.get();
  }
  return nullptr;
}

bool readable(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

QString ownerLine()
{
  return QStringLiteral("Owner = %1 %2").arg(QSysInfo::machineHostName()).arg(static_cast<qint64>(getpid()));
}

// The host and pid of the owner line of a lock file; false when it has none.
bool lockOwner(const QString& lockPath, QString& host, qint64& pid)
{
  QFile file(lockPath);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QList<QByteArray> lines = file.readAll().split('\n');
  // The owner line is the eighth that lockText writes, blank lines included. "Owner = " has 8
  // characters, so "Owner = ws1 4242 1700" leaves "ws1 4242 1700": host ws1, pid 4242, and the
  // time is ignored.
  if (lines.size() < 8 || !lines[7].startsWith("Owner = "))
    return false;
  const QStringList words = QString::fromLocal8Bit(lines[7].mid(8)).split(QLatin1Char(' '));
  if (words.size() < 2)
    return false;
  bool ok = false;
  host = words[0];
  pid = words[1].toLongLong(&ok);
  return ok;
}
} // namespace

CVySheetGroupFileWatcher* CVySheetGroupFileWatcher::s_pDSTFileWatcher = nullptr;

CVySheetGroupFileWatcher::CVySheetGroupFileWatcher() = default;

CVySheetGroupFileWatcher::~CVySheetGroupFileWatcher()
{
  // Deleting the QFile closes the .ds$ copy but leaves it on disk, while the write locks below are
  // removed from disk as well.
  for (auto& entry : m_inUse)
    delete entry.second;
  const std::map<QString, int> locks = m_locks;
  for (const auto& entry : locks) {
    ::close(entry.second);
    QFile::remove(entry.first);
  }
}

CVySheetGroupFileWatcher* CVySheetGroupFileWatcher::GetWatcher()
{
  if (!s_pDSTFileWatcher)
    s_pDSTFileWatcher = new CVySheetGroupFileWatcher();
  return s_pDSTFileWatcher;
}

CVySheetGroupFileWatcher* CVySheetGroupFileWatcher::Instance() { return s_pDSTFileWatcher; }

void CVySheetGroupFileWatcher::Destroy()
{
  delete s_pDSTFileWatcher;
  s_pDSTFileWatcher = nullptr;
}

QString CVySheetGroupFileWatcher::getDstFileLockerName(const QString& path) { return base(path) + QStringLiteral(".ds$"); }

QString CVySheetGroupFileWatcher::getWriteLockerName(const QString& path) { return base(path) + QStringLiteral(".dbl"); }

QByteArray CVySheetGroupFileWatcher::lockText(const QDateTime& when)
{
  QString user = QString::fromLatin1(qgetenv("USER"));
  if (user.isEmpty())
    user = QString::fromLatin1(qgetenv("USERNAME"));
  const QString text = QStringLiteral("[UserInfo]\n\nUserName = %1\n\nMachine = %2\n\nDate Time = %3\n%4 %5\n")
                         .arg(user, QSysInfo::machineHostName(),
                              QLocale::system().toString(when, QStringLiteral("dd MMM yyyy hh:mm:ss")), ownerLine())
                         .arg(when.toSecsSinceEpoch());
  return text.toLocal8Bit();
}

void CVySheetGroupFileWatcher::addFileToWatcher(const QString& path)
{
  if (isDstFileInUse(path))
    return;
  addPath(path);
  // The folder is watched too, because a lock file appearing or going changes the folder and not
  // the sheet set file.
  addPath(QFileInfo(path).absolutePath());
  setDstFileInUse(path, true);
  // Connecting again on each added file would run the handlers several times for one change.
  if (!m_connected) {
    connect(this, &QFileSystemWatcher::fileChanged, this, &CVySheetGroupFileWatcher::fileModified);
    connect(this, &QFileSystemWatcher::directoryChanged, this, &CVySheetGroupFileWatcher::directoryModified);
    m_connected = true;
  }
  // A lock found when watching starts is dropped only when it is ours or its owner is gone.
  if (holdsLock(path))
    unlockDwlForWrite(path);
  else
    removeStaleLock(path);
}

void CVySheetGroupFileWatcher::removeFileFromWatcher(const QString& path)
{
  if (!isDstFileInUse(path))
    return;
  // Dropped from the map first, so that the loop below sees just the other files. The keys lie in
  // the sheet sets' own folders: with /p/a.dst and /p/b.dst watched, removing the first still
  // finds /p/b.ds$ and keeps the watch on /p.
  setDstFileInUse(path, false);
  removePath(path);
  const QString folder = QFileInfo(path).absolutePath();
  bool shared = false;
  for (const auto& entry : m_inUse)
    shared = shared || QFileInfo(entry.first).absolutePath() == folder;
  if (!shared)
    removePath(folder);
  if (m_inUse.empty() && m_connected) {
    disconnect(this, &QFileSystemWatcher::fileChanged, this, &CVySheetGroupFileWatcher::fileModified);
    disconnect(this, &QFileSystemWatcher::directoryChanged, this, &CVySheetGroupFileWatcher::directoryModified);
    m_connected = false;
  }
}

bool CVySheetGroupFileWatcher::isDstFileInUse(const QString& path) const
{
  return m_inUse.count(getDstFileLockerName(path)) != 0;
}

void CVySheetGroupFileWatcher::setDstFileInUse(const QString& path, bool inUse)
{
  const QString copy = getDstFileLockerName(path);
  auto found = m_inUse.find(copy);
  if (!inUse) {
    if (found != m_inUse.end()) {
      delete found->second;
      m_inUse.erase(found);
    }
    return;
  }
  if (found != m_inUse.end())
    return;
  // QFile::copy does not overwrite, hence the removal first. An old copy that cannot be removed is
  // opened as it stands.
  if (!QFileInfo::exists(copy) || QFile::remove(copy))
    if (!QFile::copy(path, copy))
      return;
  auto* file = new QFile(copy);
  if (!file->open(QIODevice::ReadOnly)) {
    delete file;
    return;
  }
  // Reached with an open file only, so an entry means a held copy; after a failure above the path
  // still counts as not in use and can be added again.
  m_inUse[copy] = file;
}

bool CVySheetGroupFileWatcher::isFileLockedForWrite(const QString& path) const
{
  // True for this process's own lock as well; isHeldElsewhere leaves that one out. A lock whose
  // owner is gone counts as no lock.
  return QFileInfo::exists(getWriteLockerName(path)) && (holdsLock(path) || !isStaleLock(path));
}

bool CVySheetGroupFileWatcher::isHeldElsewhere(const QString& path) const
{
  return !holdsLock(path) && isFileLockedForWrite(path);
}

bool CVySheetGroupFileWatcher::holdsLock(const QString& path) const
{
  return m_locks.count(getWriteLockerName(path)) != 0;
}

bool CVySheetGroupFileWatcher::isStaleLock(const QString& path)
{
  QString host;
  qint64 pid = 0;
  // A pid means nothing on another host, so such a lock, like one without a readable owner line,
  // is taken as still held. Zero and negative pids are turned away because kill would address
  // process groups with them.
  if (!lockOwner(getWriteLockerName(path), host, pid) || host != QSysInfo::machineHostName() || pid <= 0)
    return false;
  // Signal 0 sends nothing and just tests for the process. ESRCH means it is gone; EPERM means it
  // runs under another user, so the lock stands.
  return pid != getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool CVySheetGroupFileWatcher::removeStaleLock(const QString& path)
{
  return isStaleLock(path) && QFile::remove(getWriteLockerName(path));
}

bool CVySheetGroupFileWatcher::lockDwlForWrite(const QString& path)
{
  const QString lock = getWriteLockerName(path);
  if (holdsLock(path))
    return true;
  const QByteArray name = QFile::encodeName(lock);
  // O_EXCL makes creating the file the act of locking: of two instances trying at once, one
  // succeeds and the other gets EEXIST.
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  // One retry after a stale lock is removed. If another instance gets in between, O_EXCL fails
  // this open too and the caller is told false.
  if (fd < 0 && errno == EEXIST && removeStaleLock(path))
    fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  const QByteArray text = lockText(QDateTime::currentDateTime());
  std::string error;
  // A lock file left half written would have no owner line and so could not be recognised as stale
  // later; it is removed on failure.
  if (!VySafeFile::writeAll(fd, text.constData(), static_cast<std::size_t>(text.size()), &error) || ::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(name.constData());
    return false;
  }
  m_locks[lock] = fd;
  return true;
}

void CVySheetGroupFileWatcher::unlockDwlForWrite(const QString& path)
{
  const QString lock = getWriteLockerName(path);
  auto found = m_locks.find(lock);
  // Locks that this process did not take are not in the map, so another instance's file is left
  // alone.
  if (found == m_locks.end())
    return;
  ::close(found->second);
  m_locks.erase(found);
  QFile::remove(lock);
}

// A file that is there is reloaded once it can be read, unless the change was this process's own
// save. A file that is gone is saved again if its sheet set is still open. When either fails, the
// user is asked whether to close the sheet set.
void CVySheetGroupFileWatcher::fileModified(const QString& path)
{
  // A save by rename replaces the file watched: the new one is watched again.
  if (QFileInfo::exists(path) && isDstFileInUse(path) && !files().contains(path))
    addPath(path);
  if (QFileInfo::exists(path)) {
    const CSheetgroupsHelper::RetryPolicy policy = CSheetgroupsHelper::retryPolicy();
    // The writer may still have the file in hand, so opening it is tried several times with a
    // pause between.
    for (int attempt = 0; attempt < policy.attempts; ++attempt) {
      if (readable(path)) {
        if (CVyDWLFileWriteLocker::checkIfWasChangedByThisInstance(path))
          return;
        // Queued so that the reload runs after this slot has returned. The path is captured by
        // value because the reference may not last that long, and the call is dropped if the
        // watcher is destroyed first.
        QTimer::singleShot(0, this, [path] {
          if (CVyPaletteSheetGroup* p = palette())
            p->reloadSmDb(path);
        });
        return;
      }
      if (policy.pause)
        policy.pause(policy.pauseMs);
      else
        QThread::msleep(static_cast<unsigned long>(policy.pauseMs));
    }
    handleInaccessible(path);
    return;
  }
  dst::OdSmDatabase* db = openDatabaseOf(path);
  if (!db)
    return;
  const bool locked = CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db);
  if (locked)
    unlockDwlForWrite(path);
  // A sheet set file deleted while open is written again from memory.
  if (CSheetgroupsHelper::saveSmDb(db) && readable(path)) {
    // addFileToWatcher returns at once for a file in use, so it is removed first; adding it again
    // also renews the .ds$ copy. Adding releases a lock held by this process, which is why the
    // lock is taken after it.
    removeFileFromWatcher(path);
    addFileToWatcher(path);
    if (locked)
      lockDwlForWrite(path);
    return;
  }
  handleInaccessible(path);
}

void CVySheetGroupFileWatcher::handleInaccessible(const QString& path)
{
  // The watch ends whatever the answer is: after a No the sheet set stays open, but changes to its
  // file are no longer followed.
  removeFileFromWatcher(path);
  dst::OdSmDatabase* db = openDatabaseOf(path);
  CVyPaletteSheetGroup* p = palette();
  if (!db || !p)
    return;
  const QString text = QCoreApplication::translate(
    "CVySheetGroupFileWatcher", "The drawing sheet set is not accessible at this time. Do you like to close it?");
  if (p->askYesNo(text))
    p->closeSheetGroup(db);
}

void CVySheetGroupFileWatcher::directoryModified(const QString&)
{
  CVyPaletteSheetGroup* p = palette();
  if (!p)
    return;
  // The changed folder does not matter here: the icon shows the current sheet set's lock, this
  // process's own included, and is unlocked when there is no current one.
  const QString current = p->getCurrentSheetSetPath();
  p->updateOpenedSheetSetLockIcon(!current.isEmpty() && isFileLockedForWrite(current));
}

int CVyDWLFileWriteLocker::sm_iInstanceCount = 0;
dst::OdSmDatabase* CVyDWLFileWriteLocker::sm_pSmDbCurrentlyLocked = nullptr;
std::map<QString, CVyDWLFileWriteLocker::Stamp> CVyDWLFileWriteLocker::sm_mLastModified;

// Nested instances share the outermost one's lock and take none themselves, even for another
// database. The count rises also when locking fails, so that it matches the destructor.
CVyDWLFileWriteLocker::CVyDWLFileWriteLocker(dst::OdSmDatabase* db) : m_db(db)
{
  if (sm_iInstanceCount == 0 && db &&
      CVySheetGroupFileWatcher::GetWatcher()->lockDwlForWrite(qs(db->getFileName())))
    sm_pSmDbCurrentlyLocked = db;
  ++sm_iInstanceCount;
}

CVyDWLFileWriteLocker::~CVyDWLFileWriteLocker()
{
  // The count still includes this instance, so 1 means the last one is going. Instance is used
  // because a destroyed watcher has already removed its locks and should not be created again for
  // this.
  if (sm_iInstanceCount == 1 && sm_pSmDbCurrentlyLocked) {
    if (CVySheetGroupFileWatcher* watcher = CVySheetGroupFileWatcher::Instance())
      watcher->unlockDwlForWrite(qs(sm_pSmDbCurrentlyLocked->getFileName()));
    sm_pSmDbCurrentlyLocked = nullptr;
  }
  --sm_iInstanceCount;
}

// Saves for the outermost instance alone, and once the inner ones are gone: with a count of 2 it
// returns false.
bool CVyDWLFileWriteLocker::acceptChanges()
{
  // Without the lock another instance may be writing: nothing is saved over its work.
  if (sm_iInstanceCount != 1 || !m_db || sm_pSmDbCurrentlyLocked != m_db)
    return false;
  if (!CSheetgroupsHelper::saveSmDb(m_db))
    return false;
  const QString path = qs(m_db->getFileName());
  const QFileInfo info(path);
  // Read after the save, since an earlier stamp would carry the old time and the watcher would
  // reload this process's own work.
  sm_mLastModified[path] = Stamp{info.lastModified().toMSecsSinceEpoch(), info.size()};
  return true;
}

bool CVyDWLFileWriteLocker::checkIfWasChangedByThisInstance(const QString& path)
{
  auto found = sm_mLastModified.find(path);
  if (found == sm_mLastModified.end())
    return false;
  const QFileInfo info(path);
  // With a stamp of 5000 ms and 1200 bytes, a file at 5000 and 1200 is our own save, while one at
  // 5200, or at 5000 with 1300 bytes, is another's. The size catches a write within the same clock
  // tick.
  return found->second.modifiedMs >= info.lastModified().toMSecsSinceEpoch() && found->second.size == info.size();
}

bool CVyDWLFileWriteLocker::checkIfCurrentlyLocked(const dst::OdSmDatabase* db)
{
  return db && sm_pSmDbCurrentlyLocked == db;
}

// An empty result means that nobody else holds the lock; otherwise it is a message ready to show.
QString CVyDWLFileWriteLocker::heldElsewhereReason(const dst::OdSmDatabase* db)
{
  if (!db || checkIfCurrentlyLocked(db))
    return QString();
  const QString path = qs(db->getFileName());
  if (!CVySheetGroupFileWatcher::GetWatcher()->isHeldElsewhere(path))
    return QString();
  QString user, machine;
  QFile file(CVySheetGroupFileWatcher::getWriteLockerName(path));
  // The seven lines are short; a large file is not read whole.
  if (file.open(QIODevice::ReadOnly))
    for (const QByteArray& line : file.read(4096).split('\n')) {
      const QString text = QString::fromLocal8Bit(line).trimmed();
      if (text.startsWith(QLatin1String("UserName = ")))
        user = text.mid(11);
      else if (text.startsWith(QLatin1String("Machine = ")))
        machine = text.mid(10);
    }
  // Trimming turns an empty "UserName = " into "UserName =", which no longer matches the prefix,
  // so a lock without a user name gets the general message, as does one that cannot be read.
  if (user.isEmpty())
    return QCoreApplication::translate("CVySheetGroupFileWatcher",
                                       "The sheet set is being changed by another user. Try again later.");
  // Both names are filled in by one arg call, so a "%2" inside the user name is not replaced.
  return QCoreApplication::translate("CVySheetGroupFileWatcher",
                                     "The sheet set is being changed by %1 on %2. Try again later.")
    .arg(user, machine);
}
