#pragma once

#include <functional>

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// The watchdog of an automated test run: unless disarmed before its deadline it ends the process
// at once, so that a hung test run cannot block the machine.
class CVyATFBomb : public QThread
{
  Q_OBJECT

public:
  // deadlineMs: how long the run has to disarm it; onExpired: what ends the process (abort).
  explicit CVyATFBomb(int deadlineMs = 60000, std::function<void()> onExpired = {});
  ~CVyATFBomb() override;

  // Clears the armed flag under the mutex and wakes the watchdog; safe from any thread.
  void Disarm();
  bool IsArmed() const;

protected:
  void run() override;
  // Wakes the waiting thread as a spurious wake-up would (tests).
  void WakeWithoutDisarm();

private:
  mutable QMutex m_mutex;
  QWaitCondition m_condition;
  int m_armed = 1;
  const int m_deadlineMs;
  std::function<void()> m_onExpired;
};
