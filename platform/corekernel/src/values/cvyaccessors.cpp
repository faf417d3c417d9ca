/*
 * Holds the process-wide pointers through which code reaches services and the active document
 * without linking to their makers. Plain services are stored as pointers, while documents and the
 * API come from provider functions asked on each call. Until something is registered, the getters
 * return null.
 */
#include "cvyaccessors.h"

#include <atomic>

// Expands to one atomic slot with its setter and getter. The release store pairs with the acquire
// load, so a thread that sees the pointer also sees what was written before it was set. The slot
// does not own the service.
#define CVY_ACCESSOR(Type, Setter, Getter)                                             \
  namespace                                                                            \
  {                                                                                    \
  std::atomic<Type*> g_##Getter{nullptr};                                              \
  }                                                                                    \
  void Setter(Type* service) { g_##Getter.store(service, std::memory_order_release); } \
  Type* Getter() { return g_##Getter.load(std::memory_order_acquire); }
#include "cvyaccessors.def"
#undef CVY_ACCESSOR

namespace
{
std::atomic<CVyActiveDocumentProvider> g_activeDocument{nullptr};
std::atomic<CVyActiveDocumentImplProvider> g_activeDocumentImpl{nullptr};
std::atomic<CVyAPIProvider> g_api{nullptr};
} // namespace

void SetActiveDocumentProvider(CVyActiveDocumentProvider provider) { g_activeDocument.store(provider); }

void SetActiveDocumentImplProvider(CVyActiveDocumentImplProvider provider)
{
  g_activeDocumentImpl.store(provider);
}

void SetVyAPIProvider(CVyAPIProvider provider) { g_api.store(provider); }

CVyDocument* ACTIVE_DOCUMENT()
{
  // Loaded once into a local, so a provider reset by another thread between the test and the call
  // cannot lead to a call through null.
  const CVyActiveDocumentProvider provider = g_activeDocument.load();
  return provider ? provider() : nullptr;
}

CVyDocumentImpl* ACTIVE_DOCUMENTIMPL()
{
  const CVyActiveDocumentImplProvider provider = g_activeDocumentImpl.load();
  return provider ? provider() : nullptr;
}

CVyAPI* VYAPI()
{
  const CVyAPIProvider provider = g_api.load();
  return provider ? provider() : nullptr;
}
