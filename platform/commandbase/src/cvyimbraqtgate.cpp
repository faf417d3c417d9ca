/*
 * Holds two process-wide gates with different ownership: the IMBRAQT gate is a borrowed atomic
 * pointer that the gate's own destructor withdraws, and the render gate is owned here and guarded
 * by a mutex.
 */
#include "cvyimbraqtgate.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"

namespace
{
std::atomic<CVyIMBRAQTGate*> g_gate{nullptr};

std::mutex g_renderGateMutex;
std::unique_ptr<CVyRenderBaseGateImpl>& renderGate()
{
  static std::unique_ptr<CVyRenderBaseGateImpl> s_gate;
  return s_gate;
}
} // namespace

CVyIMBRAQTGate::~CVyIMBRAQTGate()
{
  // A gate that goes away must not stay reachable.
  CVyIMBRAQTGate* self = this;
  // Clears the pointer only if it still names this gate, so destroying an old gate leaves a newer
  // one registered.
  g_gate.compare_exchange_strong(self, nullptr);
}

void SetVyIMBRAQTGate(CVyIMBRAQTGate* gate) { g_gate.store(gate); }

CVyIMBRAQTGate* GetVyIMBRAQTGate() { return g_gate.load(); }

void SetVyRenderBaseGate(CVyRenderBaseGateImpl* gate)
{
  // Declared outside the locked block so that the old gate is destroyed after the mutex is
  // released; its destructor can then call the getter without a deadlock.
  std::unique_ptr<CVyRenderBaseGateImpl> previous;
  {
    std::lock_guard<std::mutex> lock(g_renderGateMutex);
    // Setting the same pointer again must do nothing, or previous would delete the gate just
    // stored.
    if (renderGate().get() == gate)
      return;
    previous = std::move(renderGate());
    renderGate().reset(gate);
  }
}

CVyRenderBaseGateImpl* GetVyRenderBaseGate()
{
  std::lock_guard<std::mutex> lock(g_renderGateMutex);
  return renderGate().get();
}
