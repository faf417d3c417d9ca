#include "startup/cvyatfbomb.h"

#include <cstdlib>

#include <QDeadlineTimer>
#include <QMutexLocker>

CVyATFBomb::CVyATFBomb(int deadlineMs, std::function<void()> onExpired)
  : m_deadlineMs(deadlineMs), m_onExpired(std::move(onExpired))
{
  if (!m_onExpired)
    m_onExpired = [] { std::abort(); };
}

CVyATFBomb::~CVyATFBomb()
{
  Disarm();
  wait();
}

void CVyATFBomb::Disarm()
{
  QMutexLocker lock(&m_mutex);
  m_armed = 0;
  m_condition.wakeAll();
}

void CVyATFBomb::WakeWithoutDisarm()
{
  QMutexLocker lock(&m_mutex);
  m_condition.wakeAll();
}

bool CVyATFBomb::IsArmed() const
{
  QMutexLocker lock(&m_mutex);
  return m_armed != 0;
}

void CVyATFBomb::run()
{
  QMutexLocker lock(&m_mutex);
  // A wake-up without a disarm (spurious, or a stray wakeAll) keeps waiting for the rest of the time.
  QDeadlineTimer deadline(m_deadlineMs);
  while (m_armed && !deadline.hasExpired())
    m_condition.wait(&m_mutex, deadline);
  if (m_armed) {
    lock.unlock();
    m_onExpired();
  }
}
