#pragma once

#include "corekernel_export.h"

class CVyDocument;

// What the LISP engine asks and sets of a document's LISP state. The program makes one for the
// whole run; it registers itself while it lives, and GetVyLispHelperUtils answers null otherwise.
class COREKERNEL_EXPORT CVyLispHelperUtils
{
public:
  CVyLispHelperUtils();
  virtual ~CVyLispHelperUtils();
  CVyLispHelperUtils(const CVyLispHelperUtils&) = delete;
  CVyLispHelperUtils& operator=(const CVyLispHelperUtils&) = delete;

  virtual bool IsLISPActive(CVyDocument* document) = 0;
  virtual bool IsLISPOutputActive(CVyDocument* document) = 0;
  virtual void SetLISPActive(CVyDocument* document, bool on) = 0;
  virtual void SetLISPOutputActive(CVyDocument* document, bool on) = 0;
};

// The living helper utilities, or null.
COREKERNEL_EXPORT CVyLispHelperUtils* GetVyLispHelperUtils();
