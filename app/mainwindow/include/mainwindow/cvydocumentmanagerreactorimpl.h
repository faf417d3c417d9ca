#pragma once

#include "cvydocumentmanager.h"

// The program's own listener on the document manager: it turns document events into window work.
// A new document's window goes into the main window's window manager and its drawing area is made
// ready; the window of the document that becomes active is shown (maximized while it is the only
// one or the drawing before it was), made the active one and enabled; the frame of the one that
// stops being active is disabled; a destroyed document's window leaves the window manager. The
// hub adds it as the first of its document-manager reactors.
class CVyDocumentManagerReactorImpl : public CVyDocumentManagerReactor
{
public:
  void DocumentCreated(CVyDocument* document) override;
  void DocumentToBeDeactivated(CVyDocument* document) override;
  // The argument is not used: the active document is the one shown.
  void DocumentActivated(CVyDocument* document) override;
  void DocumentDestroyed(CVyDocument* document, const CVyString& fileName) override;
};
