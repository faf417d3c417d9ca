/*
 * Keeps a progress count for each thread and shows it in two places. On a worker thread the steps
 * go to the task's own progressor; on the main thread they go to the status bar. A run goes
 * through start, setLimit, meterProgress for each step and stop, all working on the calling
 * thread's context under one recursive mutex.
 */
#include "services/cvyprogressor.h"

#include <algorithm>
#include <climits>

#include <QDateTime>
#include <QThread>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "vyprogressorutils.h"
#include "vythreadutils.h"

namespace
{
std::mutex g_clockMutex;
std::function<qint64()> g_clock;

// The main window's status bar; only ever asked on the main thread.
CVyStatusBar* statusBar()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

VyProgressorUtils::Progressor* taskProgressor()
{
  return VyThreadUtils::IsMainThread() ? nullptr : VyThreadUtils::Task::GetStaticProgressor();
}
} // namespace

CVyProgressorImpl::CVyProgressorImpl() = default;

void CVyProgressorImpl::SetClock(std::function<qint64()> clock)
{
  // The clock is also called under this mutex, which is not recursive, so a clock function must
  // not call SetClock.
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_clock = std::move(clock);
}

qint64 CVyProgressorImpl::Now()
{
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (g_clock)
      return g_clock();
  }
  return QDateTime::currentSecsSinceEpoch();
}

CVyProgressorImpl::Context& CVyProgressorImpl::GetContext()
{
  // The public methods already hold this mutex when they come here, which is why it is recursive.
  // They must keep holding it while they use the reference, because StopProgressor may clear the
  // map.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_contexts.find(QThread::currentThread());
  if (it == m_contexts.end()) {
    Context context;
    context.tStart = Now();
    it = m_contexts.emplace(QThread::currentThread(), context).first;
  }
  return it->second;
}

int CVyProgressorImpl::ContextCount() const
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<int>(m_contexts.size());
}

void CVyProgressorImpl::StopProgressor()
{
  if (!VyThreadUtils::IsMainThread())
    return;
  if (CVyStatusBar* bar = statusBar())
    bar->StopProgressor();
  // Threads come and go without telling the meter; their contexts are dropped now and then.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_contexts.size() > 100)
    m_contexts.clear();
}

CVyProgressor::CVyProgressor() : m_pImpl(std::make_unique<CVyProgressorImpl>()) {}

CVyProgressor::~CVyProgressor() = default;

void CVyProgressor::start(const OdString& label)
{
  if (VyProgressorUtils::Progressor* progressor = taskProgressor()) {
    progressor->SetLabel(CVyString(label));
    progressor->Start();
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_mutex);
    CVyProgressorImpl::Context& context = m_pImpl->GetContext();
    context.tStart = CVyProgressorImpl::Now();
    context.label = CVyString(label);
    context.iShown = 0;
    context.busyShown = false;
  }
  if (VyThreadUtils::IsMainThread())
    if (CVyStatusBar* bar = statusBar())
      bar->StartProgressor(CVyString(label));
}

void CVyProgressor::setLimit(int max)
{
  // A limit of zero or less means the length is unknown: no nested object is begun, and
  // meterProgress shows a busy sign instead of a percentage.
  if (max > 0)
    if (VyProgressorUtils::Progressor* progressor = taskProgressor())
      progressor->BeginNestedObject(max);
  std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_mutex);
  CVyProgressorImpl::Context& context = m_pImpl->GetContext();
  context.iLimit = max;
  context.iCurrent = 0;
  context.iShown = 0;
  context.busyShown = false;
}

void CVyProgressor::meterProgress()
{
  if (VyProgressorUtils::Progressor* progressor = taskProgressor())
    progressor->Meter();

  bool showBusy = false;
  int percent = -1;
  {
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_mutex);
    CVyProgressorImpl::Context& context = m_pImpl->GetContext();
    if (context.iCurrent < INT_MAX)
      ++context.iCurrent;
    // Counted from the first step, shown only after the first second.
    if (CVyProgressorImpl::Now() <= context.tStart)
      return;
    if (context.iLimit <= 0) {
      showBusy = !context.busyShown;
      context.busyShown = true;
    } else {
      // Widened to 64 bits, because the count times 100 overflows an int above about 21 million
      // steps. With a limit of 3 the steps give 33, 66 and 100; a fourth step gives 133 and is cut
      // to 100.
      const qint64 whole = static_cast<qint64>(context.iCurrent) * 100 / context.iLimit;
      const int now = static_cast<int>(std::min<qint64>(whole, 100));
      // Only a changed percentage reaches the bar: with a limit of 1000, steps 1 to 9 stay at 0
      // and step 10 is the first to show 1.
      if (now != context.iShown) {
        context.iShown = now;
        percent = now;
      }
    }
  }
  // The bar is touched after the lock is released, and only on the main thread.
  if ((!showBusy && percent < 0) || !VyThreadUtils::IsMainThread())
    return;
  CVyStatusBar* bar = statusBar();
  if (!bar)
    return;
  if (showBusy) {
    if (auto* busy = dynamic_cast<CVyBusyProgressIndicator*>(bar))
      busy->SetProgressorBusy(true);
  } else {
    bar->MeterProgress(static_cast<double>(percent));
  }
}

void CVyProgressor::stop()
{
  if (VyProgressorUtils::Progressor* progressor = taskProgressor())
    progressor->Stop();
  // On a worker thread this returns at once, so the status bar is left alone.
  m_pImpl->StopProgressor();
}
