#pragma once

#include "corekernel_export.h"
#include "DbObjectId.h"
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
  // The undo and redo of the block editor's records: the editor was entered on the block (in a
  // drawing whose model space is given; started: the editor's own start-up runs), the edited
  // block changed, and the editor is about to be left. The module's own; nothing by default.
  virtual void AfterBEDITStarted(CVyDocument* document, const OdDbObjectId& modelSpaceId,
                                 const OdDbObjectId& blockId, bool started)
  {}
  virtual void OnBEDITBlockChanged(CVyDocument* document, const OdDbObjectId& blockId) {}
  virtual void BeforeBEDITEnded(CVyDocument* document, bool saving) {}

protected:
  CVyCustBlockUtils();
  virtual ~CVyCustBlockUtils();
  CVyCustBlockUtils(const CVyCustBlockUtils&) = delete;
  CVyCustBlockUtils& operator=(const CVyCustBlockUtils&) = delete;
};
