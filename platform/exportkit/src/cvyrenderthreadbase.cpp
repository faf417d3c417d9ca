/*
 * Keeps a process-wide, mutex-guarded list of the live render threads, which the constructor joins
 * and the destructor leaves, so that one call can interrupt, await and delete them together.
 */
#include "cvyrenderthreadbase.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::mutex g_threadsMutex;
std::vector<CVyRenderThreadBase*>& threads()
{
  static std::vector<CVyRenderThreadBase*> s_threads;
  return s_threads;
}
} // namespace

CVyRenderThreadBase::CVyRenderThreadBase(QObject* parent) : QThread(parent)
{
  std::lock_guard<std::mutex> lock(g_threadsMutex);
  threads().push_back(this);
}

CVyRenderThreadBase::~CVyRenderThreadBase()
{
  {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    auto& all = threads();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  // A running QThread must not be destroyed.
  stopRendering();
}

void CVyRenderThreadBase::stopRendering()
{
  requestInterruption();
  wait();
}

void CVyRenderThreadBase::run() { render(); }

void CVyRenderThreadBase::deallocateRenderThreads()
{
  // Works on a copy because deleting a thread runs its destructor, which locks the same
  // non-recursive mutex.
  std::vector<CVyRenderThreadBase*> all;
  {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    all = threads();
  }
  // Interrupts all of them before waiting for the first, so that they wind down side by side.
  for (CVyRenderThreadBase* thread : all)
    thread->requestInterruption();
  for (CVyRenderThreadBase* thread : all) {
    thread->wait();
    if (!thread->parent())
      delete thread;
  }
}

int CVyRenderThreadBase::allocatedRenderThreads()
{
  std::lock_guard<std::mutex> lock(g_threadsMutex);
  return static_cast<int>(threads().size());
}
