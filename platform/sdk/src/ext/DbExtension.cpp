#include "DbExtension.h"

#include <atomic>

namespace
{
std::atomic<CVyDbExtension*> g_extension{nullptr};
std::atomic<CVyDbExtension::MainThreadRunner> g_runner{nullptr};
std::atomic<bool> g_permanentUndo{false};
std::atomic<bool> g_drawAttDefs{false};
} // namespace

CVyDbExtension::~CVyDbExtension()
{
  // A destroyed extension must not stay installed.
  CVyDbExtension* self = this;
  g_extension.compare_exchange_strong(self, nullptr);
}

void CVyDbExtension::StaticExecuteInMainThread(std::function<void()> fn)
{
  if (!fn)
    return;
  if (CVyDbExtension* extension = g_extension.load()) {
    extension->ExecuteInMainThread(std::move(fn));
    return;
  }
  if (MainThreadRunner runner = g_runner.load()) {
    runner(fn);
    return;
  }
  fn();
}

void CVyDbExtension::SetMainThreadRunner(MainThreadRunner runner) { g_runner = runner; }

CVyDbExtension::MainThreadRunner CVyDbExtension::GetMainThreadRunner() { return g_runner.load(); }

void SetVyDbExtension(CVyDbExtension* extension) { g_extension = extension; }

CVyDbExtension* GetVyDbExtension() { return g_extension.load(); }

void CVyDbExtension::EnablePermanentUndo(bool enable) { g_permanentUndo = enable; }

bool CVyDbExtension::IsPermanentUndoEnabled() const { return g_permanentUndo.load(); }

void CVyDbExtension::EnableDrawAttDefs(bool enable) { g_drawAttDefs = enable; }

bool CVyDbExtension::IsDrawAttDefsEnabled() const { return g_drawAttDefs.load(); }
