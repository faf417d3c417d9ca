#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include <QtGlobal>

#include "DbHostAppServices.h"
#include "cvystring.h"

class CVyStatusBar;
class QThread;

// A status bar that can also show work whose end is unknown. The progress meter uses it for
// operations that set no positive limit; a status bar without it shows no progress for them.
class CVyBusyProgressIndicator
{
public:
  virtual ~CVyBusyProgressIndicator() = default;
  virtual void SetProgressorBusy(bool busy) = 0;
};

// The state behind CVyProgressor: one context per calling thread.
class CVyProgressorImpl
{
public:
  struct Context
  {
    int iLimit = 100;
    int iCurrent = 0;
    qint64 tStart = 0; // whole seconds
    CVyString label;
    int iShown = 0; // the percentage the status bar shows
    bool busyShown = false;
  };

  CVyProgressorImpl();

  // The calling thread's context, made on first use. Call with m_mutex held.
  Context& GetContext();
  // The main thread's end of a display; also forgets all contexts once more than 100 threads
  // have left one behind.
  void StopProgressor();
  int ContextCount() const;

  // Whole seconds now; tests replace the clock (empty restores the system clock).
  static void SetClock(std::function<qint64()> clock);
  static qint64 Now();

  mutable std::recursive_mutex m_mutex;
  std::map<QThread*, Context> m_contexts;
};

// The drawing SDK's progress meter. Each thread has its own count. On the main thread progress
// shows in the main window's status bar; inside a background task of the kernel it goes to the
// task's progress object instead. Steps are always counted, but the status bar hears of them only
// after the first second of an operation (a short one shows nothing) and only when the whole
// percentage changes, which never goes past 100.
class CVyProgressor : public OdDbHostAppProgressMeter
{
public:
  CVyProgressor();
  ~CVyProgressor() override;

  void start(const OdString& label = OdString::kEmpty) override;
  void stop() override;
  void meterProgress() override;
  void setLimit(int max) override;

  CVyProgressorImpl* GetImpl() const { return m_pImpl.get(); }

private:
  std::unique_ptr<CVyProgressorImpl> m_pImpl;
};
