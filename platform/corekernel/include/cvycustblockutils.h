#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;

// The customizable-block service, implemented by the custblocks module. The base publishes the
// one instance while it lives, so Get() answers null whenever the module is not loaded.
class COREKERNEL_EXPORT CVyCustBlockUtils
{
public:
  static CVyCustBlockUtils* Get();

  // While the block editor is open in the document: writes "Cannot change %1 while block editor
  // is active" (the quoted name) to the command line and answers true; otherwise false, silent.
  virtual bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument* document,
                                                             const CVyString& name) = 0;

protected:
  CVyCustBlockUtils();
  virtual ~CVyCustBlockUtils();
  CVyCustBlockUtils(const CVyCustBlockUtils&) = delete;
  CVyCustBlockUtils& operator=(const CVyCustBlockUtils&) = delete;
};
