/*
 * Publishes three independent services, each through its own atomic slot: construction fills the
 * slot, Get() reads it, and destruction empties it.
 */
#include "cvycustblockutils.h"

#include <atomic>

namespace
{
// The slots own nothing and are null while no instance exists.
std::atomic<CVyCustBlockUtils*> g_instance{nullptr};
std::atomic<CVyCustBlockConverterUtils*> g_converter{nullptr};
} // namespace

CVyCustBlockUtils* CVyCustBlockUtils::Get() { return g_instance.load(); }

// A later instance takes the slot over from an earlier one.
CVyCustBlockUtils::CVyCustBlockUtils() { g_instance.store(this); }

CVyCustBlockUtils::~CVyCustBlockUtils()
{
  // Only the published instance withdraws itself.
  CVyCustBlockUtils* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

CVyCustBlockConverterUtils* CVyCustBlockConverterUtils::Get() { return g_converter.load(); }

CVyCustBlockConverterUtils::CVyCustBlockConverterUtils() { g_converter.store(this); }

CVyCustBlockConverterUtils::~CVyCustBlockConverterUtils()
{
  CVyCustBlockConverterUtils* self = this;
  // If a newer converter has replaced this one, the exchange fails and the newer one stays
  // published.
  g_converter.compare_exchange_strong(self, nullptr);
}

namespace
{
std::atomic<CVyBlockEditorUtils*> g_blockEditor{nullptr};
} // namespace

// May be null, so callers have to check.
CVyBlockEditorUtils* CVyBlockEditorUtils::Get() { return g_blockEditor.load(); }

CVyBlockEditorUtils::CVyBlockEditorUtils() { g_blockEditor.store(this); }

CVyBlockEditorUtils::~CVyBlockEditorUtils()
{
  CVyBlockEditorUtils* self = this;
  g_blockEditor.compare_exchange_strong(self, nullptr);
}
