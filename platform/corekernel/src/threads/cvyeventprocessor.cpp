#include "cvyeventprocessor.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include "cvycustomevent.h"

namespace
{
std::mutex g_processorMutex;
CVyEventProcessor* g_processor = nullptr;

thread_local std::vector<QEvent*> t_dispatching;

bool dispatching(QEvent::Type type)
{
  return std::any_of(t_dispatching.begin(), t_dispatching.end(),
                     [type](const QEvent* e) { return e && e->type() == type; });
}
} // namespace

// Sees every key press of the application; Escape is the break request.
class CVyEscapeWatcher : public QObject
{
public:
  explicit CVyEscapeWatcher(std::atomic<bool>& flag) : m_flag(flag) {}
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      m_flag = true;
    return QObject::eventFilter(watched, event);
  }

private:
  std::atomic<bool>& m_flag;
};

struct CVyEventProcessor::Private
{
  std::atomic<bool> breakRequested{false};
  CVyEscapeWatcher* watcher = nullptr;
};

CVyEventProcessor::CVyEventProcessor() : d(new Private)
{
  if (QCoreApplication* app = QCoreApplication::instance()) {
    d->watcher = new CVyEscapeWatcher(d->breakRequested);
    d->watcher->moveToThread(app->thread());
    app->installEventFilter(d->watcher);
  }
}

CVyEventProcessor::~CVyEventProcessor()
{
  if (d->watcher) {
    if (QCoreApplication* app = QCoreApplication::instance())
      app->removeEventFilter(d->watcher);
    delete d->watcher;
  }
  delete d;
}

void CVyEventProcessor::Init()
{
  std::lock_guard<std::mutex> lock(g_processorMutex);
  if (!g_processor)
    g_processor = new CVyEventProcessor;
}

void CVyEventProcessor::Uninit()
{
  std::lock_guard<std::mutex> lock(g_processorMutex);
  delete g_processor;
  g_processor = nullptr;
}

CVyEventProcessor* CVyEventProcessor::Get()
{
  std::lock_guard<std::mutex> lock(g_processorMutex);
  return g_processor;
}

bool CVyEventProcessor::UserBreak() { return d->breakRequested.exchange(false); }

void CVyEventProcessor::SetUserBreak(bool requested) { d->breakRequested = requested; }

CVyQtEventHelper::CVyQtEventHelper(QEvent* event) : m_event(event) { t_dispatching.push_back(event); }

CVyQtEventHelper::~CVyQtEventHelper()
{
  // Scopes end in reverse order; search anyway so a stray order cannot leave an entry behind.
  auto it = std::find(t_dispatching.rbegin(), t_dispatching.rend(), m_event);
  if (it != t_dispatching.rend())
    t_dispatching.erase(std::next(it).base());
}

CVyEventHelperInfo* CVyEventHelperInfo::Get()
{
  static CVyEventHelperInfo info;
  return &info;
}

bool CVyEventHelperInfo::IsPaintEvent() const { return dispatching(QEvent::Paint); }

bool CVyEventHelperInfo::IsCloseDocumentEvent() const
{
  return dispatching(static_cast<QEvent::Type>(CVyCustomEvent::kCloseDocument));
}

bool CVyEventHelperInfo::IsInsideCOM() const { return false; }

QEvent* CVyEventHelperInfo::GetCurrentEvent() const
{
  return t_dispatching.empty() ? nullptr : t_dispatching.back();
}
