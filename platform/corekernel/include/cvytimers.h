#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "cvystring.h"
#include "corekernel_export.h"

// What a timer has measured. Durations of the doubles in milliseconds, of the integers in
// nanoseconds.
struct CVyIncrementalTimerInfo
{
  int calls = 0;
  double totalMs = 0.0;
  double averageMs = 0.0;
  double maximumMs = 0.0;
  std::int64_t totalNs = 0;
  std::int64_t minimumNs = 0;
  std::int64_t maximumNs = 0;
};

// One named accumulating timer; owned by the manager. Thread-safe.
class COREKERNEL_EXPORT CVyIncrementalTimer
{
public:
  explicit CVyIncrementalTimer(const QString& name);
  ~CVyIncrementalTimer();

  QString name() const;
  void reset();
  void getInfo(CVyIncrementalTimerInfo& info) const;
  void addMeasurement(std::int64_t nanoseconds);
  void setEnabled(bool enabled);
  bool isEnabled() const;

private:
  struct Private;
  std::unique_ptr<Private> d;
};

// The process's timers by name. Nothing is measured until the manager is enabled (-perfmon).
class COREKERNEL_EXPORT CVyIncrementalTimerManager
{
public:
  static CVyIncrementalTimerManager* instance();

  static void enable(bool enabled);
  static bool isEnabled();
  // The timer of that key; with create false an unknown key gives null. reset clears a timer
  // that is found.
  static CVyIncrementalTimer* getTimer(const QString& key, bool create = true, bool reset = false);
  static void resetAll();
  // Switches every timer, and the ones made later, on or off.
  static void enableAll(bool enabled);
};

// Measures its own lifetime into the timer of its name while the manager is enabled. The flags
// are accepted for the callers' sake and change nothing.
class COREKERNEL_EXPORT CVyIncrementalTimerHelper
{
public:
  explicit CVyIncrementalTimerHelper(const QString& name, bool flag1 = true, bool flag2 = true,
                                     bool flag3 = false);
  explicit CVyIncrementalTimerHelper(const char* name, bool flag1 = true, bool flag2 = true,
                                     bool flag3 = false);
  explicit CVyIncrementalTimerHelper(const CVyString& name, bool flag1 = true, bool flag2 = true,
                                     bool flag3 = false);
  ~CVyIncrementalTimerHelper();

  CVyIncrementalTimerHelper(const CVyIncrementalTimerHelper&) = delete;
  CVyIncrementalTimerHelper& operator=(const CVyIncrementalTimerHelper&) = delete;

private:
  CVyIncrementalTimer* m_timer = nullptr;
  std::int64_t m_start = 0;
};
