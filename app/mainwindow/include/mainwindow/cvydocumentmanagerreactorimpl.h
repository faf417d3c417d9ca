#pragma once

#include "cvydocumentmanager.h"

// The program's own listener on the document manager: it turns document events into window work.
// A new document's window is laid out and its drawing area made ready; the window of the document
// that becomes active is shown and enabled, the frame of the one that stops being active is
// disabled. The hub adds it as the first of its document-manager reactors.
class CVyDocumentManagerReactorImpl : public CVyDocumentManagerReactor
{
public:
  void DocumentCreated(CVyDocument* document) override;
  void DocumentToBeDeactivated(CVyDocument* document) override;
  // The argument is not used: the active document is the one shown.
  void DocumentActivated(CVyDocument* document) override;
};
