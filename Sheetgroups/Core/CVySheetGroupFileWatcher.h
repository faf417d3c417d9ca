#pragma once

#include <map>

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QString>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"

class QFile;

// Watches the open sheet set files and their folders: keeps an in-use copy (".ds$") of each
// open while it is watched, holds this instance's write locks (".dbl"), reloads a sheet set that
// another program changed and offers to close one that can no longer be read. Another's lock is
// never deleted and nothing is saved under it; a sheet set deleted while open is written again
// from memory. Saves go through the sheet set module's safe write (temporary file, sync, rename).
class SHEETGROUPS_EXPORT CVySheetGroupFileWatcher : public QFileSystemWatcher
{
  Q_OBJECT

public:
  static CVySheetGroupFileWatcher* GetWatcher();
  static CVySheetGroupFileWatcher* Instance();
  static void Destroy();

  void addFileToWatcher(const QString& path);
  void removeFileFromWatcher(const QString& path);
  bool isDstFileInUse(const QString& path) const;
  void setDstFileInUse(const QString& path, bool inUse);
  // True while someone holds the lock: this instance, or the owner its file names unless that is a
  // process of this host that no longer runs (a lock file of another program counts as held).
  bool isFileLockedForWrite(const QString& path) const;
  // Held, and not by this instance: changes are refused meanwhile.
  bool isHeldElsewhere(const QString& path) const;
  // Takes the lock by creating its file exclusively; a lock left by a process of this host that
  // no longer runs is taken over. False when another holds it or the file cannot be made.
  bool lockDwlForWrite(const QString& path);
  // Releases and deletes the lock, but only one this instance holds.
  void unlockDwlForWrite(const QString& path);
  bool holdsLock(const QString& path) const;
  // The lock file was left by a process of this host that no longer runs.
  static bool isStaleLock(const QString& path);
  // Deletes the lock file when it is stale.
  static bool removeStaleLock(const QString& path);

  static QString getDstFileLockerName(const QString& path);
  static QString getWriteLockerName(const QString& path);
  // The seven lines another program reads, then this instance's owner line.
  static QByteArray lockText(const QDateTime& when);

public slots:
  void fileModified(const QString& path);
  void directoryModified(const QString& path);

private:
  CVySheetGroupFileWatcher();
  ~CVySheetGroupFileWatcher() override;
  void handleInaccessible(const QString& path);

  std::map<QString, QFile*> m_inUse;
  std::map<QString, int> m_locks; // lock file path -> open descriptor
  bool m_connected = false;
  static CVySheetGroupFileWatcher* s_pDSTFileWatcher;
};

// The scope every change to a sheet set is made under: the outermost one takes the write lock
// and releases it; acceptChanges saves and records the file's time and size, so that the
// notification the own save causes is known as this instance's.
class SHEETGROUPS_EXPORT CVyDWLFileWriteLocker
{
public:
  explicit CVyDWLFileWriteLocker(dst::OdSmDatabase* db);
  ~CVyDWLFileWriteLocker();
  CVyDWLFileWriteLocker(const CVyDWLFileWriteLocker&) = delete;
  CVyDWLFileWriteLocker& operator=(const CVyDWLFileWriteLocker&) = delete;

  // Saves at the outermost level while the lock is held; false otherwise or when saving failed.
  bool acceptChanges();

  static bool checkIfWasChangedByThisInstance(const QString& path);
  static bool checkIfCurrentlyLocked(const dst::OdSmDatabase* db);
  // Why a change of the sheet set cannot be made now: another instance holds its lock (who and
  // where, from the lock file). Empty when the set is free or this instance holds it.
  static QString heldElsewhereReason(const dst::OdSmDatabase* db);

private:
  dst::OdSmDatabase* m_db;
  static int sm_iInstanceCount;
  static dst::OdSmDatabase* sm_pSmDbCurrentlyLocked;
  struct Stamp
  {
    qint64 modifiedMs = 0;
    qint64 size = 0;
  };
  static std::map<QString, Stamp> sm_mLastModified;
};
