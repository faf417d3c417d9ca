#pragma once

#include "corekernel_export.h"

// Process-wide kernel services. The kernel only keeps the pointers: whoever sets one owns it and
// sets null before destroying it. Safe to read from any thread.
#define CVY_ACCESSOR(Type, Setter, Getter)      \
  class Type;                                   \
  COREKERNEL_EXPORT void Setter(Type* service); \
  COREKERNEL_EXPORT Type* Getter();
#include "cvyaccessors.def"
#undef CVY_ACCESSOR

class CVyDocument;
class CVyDocumentImpl;
class CVyAPI;

// The active document comes from the document manager of the program, which installs these
// providers; without a provider (or without an active document) the answers are null.
using CVyActiveDocumentProvider = CVyDocument* (*)();
using CVyActiveDocumentImplProvider = CVyDocumentImpl* (*)();
using CVyAPIProvider = CVyAPI* (*)();
COREKERNEL_EXPORT void SetActiveDocumentProvider(CVyActiveDocumentProvider provider);
COREKERNEL_EXPORT void SetActiveDocumentImplProvider(CVyActiveDocumentImplProvider provider);
COREKERNEL_EXPORT void SetVyAPIProvider(CVyAPIProvider provider);
COREKERNEL_EXPORT CVyDocument* ACTIVE_DOCUMENT();
COREKERNEL_EXPORT CVyDocumentImpl* ACTIVE_DOCUMENTIMPL();
// The developer API object of the active document (the application-level one without document).
COREKERNEL_EXPORT CVyAPI* VYAPI();
