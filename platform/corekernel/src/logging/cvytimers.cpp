#include "cvytimers.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <chrono>
#include <map>

namespace
{
std::int64_t nowNs()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
           std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

struct Registry
{
  QMutex mutex;
  std::map<QString, std::unique_ptr<CVyIncrementalTimer>> timers;
  std::atomic<bool> enabled{false};
  bool timersEnabled = true;
};

Registry& registry()
{
  // Never destroyed: helpers in static objects may end after other statics are gone.
  static Registry* r = new Registry;
  return *r;
}
} // namespace

struct CVyIncrementalTimer::Private
{
  mutable QMutex mutex;
  QString name;
  bool enabled = true;
  int calls = 0;
  std::int64_t total = 0;
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
};

CVyIncrementalTimer::CVyIncrementalTimer(const QString& name) : d(std::make_unique<Private>())
{
  d->name = name;
}

CVyIncrementalTimer::~CVyIncrementalTimer() = default;

QString CVyIncrementalTimer::name() const { return d->name; }

void CVyIncrementalTimer::reset()
{
  QMutexLocker lock(&d->mutex);
  d->calls = 0;
  d->total = d->minimum = d->maximum = 0;
}

void CVyIncrementalTimer::getInfo(CVyIncrementalTimerInfo& info) const
{
  QMutexLocker lock(&d->mutex);
  info.calls = d->calls;
  info.totalNs = d->total;
  info.minimumNs = d->minimum;
  info.maximumNs = d->maximum;
  info.totalMs = static_cast<double>(d->total) / 1e6;
  info.averageMs = d->calls > 0 ? info.totalMs / d->calls : 0.0;
  info.maximumMs = static_cast<double>(d->maximum) / 1e6;
}

void CVyIncrementalTimer::addMeasurement(std::int64_t nanoseconds)
{
  QMutexLocker lock(&d->mutex);
  if (!d->enabled)
    return;
  if (nanoseconds < 0)
    nanoseconds = 0;
  if (d->calls == 0 || nanoseconds < d->minimum)
    d->minimum = nanoseconds;
  if (nanoseconds > d->maximum)
    d->maximum = nanoseconds;
  d->total += nanoseconds;
  ++d->calls;
}

void CVyIncrementalTimer::setEnabled(bool enabled)
{
  QMutexLocker lock(&d->mutex);
  d->enabled = enabled;
}

bool CVyIncrementalTimer::isEnabled() const
{
  QMutexLocker lock(&d->mutex);
  return d->enabled;
}

CVyIncrementalTimerManager* CVyIncrementalTimerManager::instance()
{
  static CVyIncrementalTimerManager manager;
  return &manager;
}

void CVyIncrementalTimerManager::enable(bool enabled) { registry().enabled.store(enabled); }

bool CVyIncrementalTimerManager::isEnabled() { return registry().enabled.load(); }

CVyIncrementalTimer* CVyIncrementalTimerManager::getTimer(const QString& key, bool create, bool reset)
{
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  auto it = r.timers.find(key);
  if (it == r.timers.end()) {
    if (!create)
      return nullptr;
    auto timer = std::make_unique<CVyIncrementalTimer>(key);
    timer->setEnabled(r.timersEnabled);
    it = r.timers.emplace(key, std::move(timer)).first;
  } else if (reset) {
    it->second->reset();
  }
  return it->second.get();
}

void CVyIncrementalTimerManager::resetAll()
{
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  for (auto& entry : r.timers)
    entry.second->reset();
}

void CVyIncrementalTimerManager::enableAll(bool enabled)
{
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  r.timersEnabled = enabled;
  for (auto& entry : r.timers)
    entry.second->setEnabled(enabled);
}

CVyIncrementalTimerHelper::CVyIncrementalTimerHelper(const QString& name, bool, bool, bool)
{
  if (!CVyIncrementalTimerManager::isEnabled())
    return;
  m_timer = CVyIncrementalTimerManager::getTimer(name);
  m_start = nowNs();
}

CVyIncrementalTimerHelper::CVyIncrementalTimerHelper(const char* name, bool flag1, bool flag2, bool flag3)
  : CVyIncrementalTimerHelper(QString::fromUtf8(name), flag1, flag2, flag3)
{}

CVyIncrementalTimerHelper::CVyIncrementalTimerHelper(const CVyString& name, bool flag1, bool flag2,
                                                     bool flag3)
  : CVyIncrementalTimerHelper(name.toQString(), flag1, flag2, flag3)
{}

CVyIncrementalTimerHelper::~CVyIncrementalTimerHelper()
{
  if (m_timer)
    m_timer->addMeasurement(nowNs() - m_start);
}
