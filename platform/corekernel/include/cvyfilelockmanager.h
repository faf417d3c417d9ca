#pragma once

#include <QString>

#include "corekernel_export.h"

// Edit locks of drawings between program instances. A lock is an exclusive flock() on the
// drawing's lock-info file (CVyDwlFileManager) held open by this process, so another process sees
// it, and the system drops it when the holder ends, crashed or not. Within the process a lock is
// shared by everyone who takes it for the same path. Thread-safe.
class COREKERNEL_EXPORT CVyFileLockManager
{
public:
  static void Init();
  // Releases every lock this process still holds.
  static void Uninit();
  static CVyFileLockManager* Get();

  // A ticket (> 0) for the lock of the drawing at path, or 0 when another process holds it or the
  // lock-info file cannot be written. The lock-info file gets this user, machine and time.
  unsigned long long Lock(const QString& drawingPath);
  // Gives back one ticket; the lock ends with the last one.
  void Unlock(unsigned long long ticket);
  // The ticket is still valid (not given back, no Uninit since).
  bool IsHeld(unsigned long long ticket) const;
  // This process holds the lock of the drawing.
  bool IsLockedHere(const QString& drawingPath) const;
  // Another process holds the lock of the drawing.
  bool IsLockedElsewhere(const QString& drawingPath) const;

  CVyFileLockManager(const CVyFileLockManager&) = delete;
  CVyFileLockManager& operator=(const CVyFileLockManager&) = delete;

private:
  CVyFileLockManager();
  ~CVyFileLockManager();
  void releaseAll();
  struct Private;
  Private* d;
};
