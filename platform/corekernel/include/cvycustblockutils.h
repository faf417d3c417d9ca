#pragma once

#include "corekernel_export.h"
#include "DbObjectId.h"
#include "DbBlockReference.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "cvystring.h"

class CVyDocument;
class OdDbDatabase;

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
  // Whether the block (a drawing's model space too) is a customizable block.
  virtual bool IsCustomBlock(const OdDbObjectId& /*blockId*/, bool /*deep*/) { return false; }
  // Writes the module's pending warnings for the document to its command line.
  virtual void WriteWarnings(CVyDocument* /*document*/) {}
  // Whether the block editor is open in the document, and on which block.
  virtual bool IsBEDITActive(CVyDocument* /*document*/) { return false; }
  virtual OdDbObjectId GetCurrentBlockId(CVyDocument* /*document*/) { return OdDbObjectId(); }
  // Customization of blocks and references, for callers outside the module. Without the
  // module nothing is customizable and nothing changes.
  virtual OdDbObjectId CreateBlockInstance(const OdDbObjectId& /*blockId*/, const OdDbObjectIdArray* /*refs*/)
  {
    return OdDbObjectId();
  }
  virtual void SwapBlockIds(const OdDbObjectId& /*a*/, const OdDbObjectId& /*b*/) {}
  virtual bool IsMasterBlock(const OdDbObjectId& /*blockId*/, bool /*deep*/) { return false; }
  virtual OdDbObjectId GetMasterBlock(const OdDbObjectId& /*blockId*/) { return OdDbObjectId(); }
  virtual bool ResetBlock(const OdDbObjectId& /*blockId*/, const OdDbObjectId& /*referenceId*/) { return false; }
  virtual bool RemoveBlockCustomization(const OdDbObjectId& /*blockId*/, bool /*dynamicBlock*/,
                                        bool /*customization*/)
  {
    return true;
  }
  virtual bool RemoveBlockInstanceCustomization(const OdDbObjectId& /*blockId*/) { return true; }
  virtual bool RemoveBlockReferenceCustomization(const OdDbObjectId& /*referenceId*/) { return false; }
  virtual bool AlertCommandIsNotAllowedInsideEditor(CVyDocument* /*document*/, const CVyString& /*name*/)
  {
    return false;
  }
  virtual bool AlertCommandIsAllowedInsideEditorOnly(CVyDocument* /*document*/, const CVyString& /*name*/,
                                                     bool /*alert*/)
  {
    return true;
  }
  virtual OdDbObjectId GetOriginalBlockId(CVyDocument* /*document*/) { return OdDbObjectId(); }
  // Warning bits per drawing, written once by WriteWarnings; bit 1: data of a newer version.
  virtual void SetWarning(OdDbDatabase* /*database*/, unsigned /*bits*/) {}

  // Block editor sessions, the property palette, visibility states, insertion-point cycling and
  // the test block window. Without the module: no session, nothing filtered, no states.
  virtual void BeforeBSAVE(CVyDocument* /*document*/) {}
  virtual void AfterBSAVE(CVyDocument* /*document*/) {}
  // The property-extension classes of a mixed selection; true when the list was changed.
  virtual bool FilterOutCustomBlocks(OdArray<const OdRxClass*>& /*classes*/) { return false; }
  // Drops the block editor's authoring entities from the ids; true when any was dropped.
  virtual bool FilterOutCustomBlockEntities(OdDbObjectIdArray& /*ids*/) { return false; }
  virtual unsigned GetVisibilityStateCount(const OdDbObjectId& /*id*/) { return 0; }
  virtual CVyString GetVisibilityStateName(const OdDbObjectId& /*id*/, unsigned /*index*/) { return CVyString(); }
  virtual unsigned GetActiveVisibilityStateIndex(const OdDbObjectId& /*id*/) { return 0; }
  virtual bool SetActiveVisibilityStateIndex(const OdDbObjectId& /*blockId*/, unsigned /*index*/) { return false; }
  virtual bool IsTemporaryCustomEntity(const OdDbObjectPtr& /*object*/) { return false; }
  // The command a double-click runs when what it picked names its own: an authoring entity of
  // the block editor, picked itself or where the reference showing the edited block shows it
  // (point: the world point of the double-click). entity gets the authoring entity the command
  // is for. Empty for anything else, which the customisation's double-click actions serve.
  virtual CVyString GetDoubleClickCommand(CVyDocument* /*document*/, const OdDbObjectId& /*picked*/,
                                          const OdGePoint3d& /*point*/, OdDbObjectId& /*entity*/)
  {
    return CVyString();
  }
  virtual bool GetTemporaryCustomEntityPoint(const OdDbObjectPtr& /*object*/, unsigned /*index*/,
                                             OdGePoint3d& /*point*/)
  {
    return false;
  }
  virtual bool GetCyclePoints(const OdDbObjectId& /*blockId*/, OdArray<OdGePoint3d>& /*points*/,
                              OdArray<unsigned>& /*ids*/)
  {
    return false;
  }
  virtual bool HasAlignmentParameter(const OdDbObjectId& /*id*/) { return false; }
  virtual bool BeginInsertPointCyclingCycling(CVyDocument* /*document*/, const OdDbBlockReferencePtr& /*reference*/,
                                              unsigned /*index*/)
  {
    return false;
  }
  virtual void EndInsertPointCyclingCycling(CVyDocument* /*document*/) {}
  virtual bool ApplyInsertPointCyclingTransform(CVyDocument* /*document*/, const OdDbBlockReferencePtr& /*reference*/,
                                                const OdGePoint3d& /*point*/, unsigned /*index*/)
  {
    return false;
  }
  // The test block window: a status, always 5100 (RTNORM).
  virtual int OpenTestMode(CVyDocument* /*document*/) { return 5100; }
  virtual bool IsTestMode(CVyDocument* /*document*/) { return false; }
  virtual int CloseTestMode(CVyDocument* /*document*/) { return 5100; }
  virtual int DetachTestMode(CVyDocument* /*document*/) { return 5100; }
  virtual void DocumentToBeDestroyed(CVyDocument* /*document*/) {}
  virtual void DatabaseDetached(CVyDocument* /*document*/) {}
  // The block editor's save, between BeforeBSAVE and AfterBSAVE: the session's block (its
  // entities without the authoring ones, and its graph) replaces the original definition, whose
  // references follow. False without a session or when the original cannot be written.
  virtual bool CopyCurrentToOriginal(CVyDocument* /*document*/) { return false; }
  // While the drawing is written during a session: aside true takes the session's graph and
  // values out of what the drawing files (the session stops watching), false puts them back and
  // the session goes on.
  virtual void SetAsideCurrent(CVyDocument* /*document*/, bool /*aside*/) {}

protected:
  CVyCustBlockUtils();
  virtual ~CVyCustBlockUtils();
  CVyCustBlockUtils(const CVyCustBlockUtils&) = delete;
  CVyCustBlockUtils& operator=(const CVyCustBlockUtils&) = delete;
};

// The dynamic block converter's service, implemented by the blockconvert module; Get() answers
// null whenever the module is not loaded.
class COREKERNEL_EXPORT CVyCustBlockConverterUtils
{
public:
  static CVyCustBlockConverterUtils* Get();

  // Whether the block holds dynamic block data that converts into a customizable block.
  virtual bool NeedConversion(const OdDbObjectId& blockId) = 0;
  // Converts the document's block in place, without asking.
  virtual void FastConvertion(CVyDocument* document, const OdDbObjectId& blockId) = 0;
  // Before a block is edited in place: 0 convert it first (done), 1 edit it as it is (its link
  // to the dynamic definition breaks), 2 cancel. Without the module nothing needs asking.
  virtual int InvokeConverterMessageBox(CVyDocument* /*document*/, const OdDbObjectId& /*blockId*/) { return 0; }
  // The conversion commands' bodies: on the command line, and through the dialog (the command
  // line when no dialogs may show). A result code; newBlockId, when given, gets the result.
  virtual int InteractiveConvertion(CVyDocument* /*document*/, const OdDbObjectId& /*preselected*/,
                                    OdDbObjectId* /*newBlockId*/)
  {
    return -5001;
  }
  virtual int InteractiveGUIConvertion(CVyDocument* /*document*/, const OdDbObjectId& /*preselected*/,
                                       OdDbObjectId* /*newBlockId*/)
  {
    return -5001;
  }
  // Drops the dynamic-block data of a definition or of one of its representations.
  virtual void ResetDynBlockAndRemoveCustomization(const OdDbObjectId& /*blockId*/) {}

protected:
  CVyCustBlockConverterUtils();
  virtual ~CVyCustBlockConverterUtils();
  CVyCustBlockConverterUtils(const CVyCustBlockConverterUtils&) = delete;
  CVyCustBlockConverterUtils& operator=(const CVyCustBlockConverterUtils&) = delete;
};

// The block editor's service, implemented by the module that provides the block editor; Get()
// answers null while none is loaded.
class COREKERNEL_EXPORT CVyBlockEditorUtils
{
public:
  static CVyBlockEditorUtils* Get();

  // Opens the block editor on the block in the document; newSession: a session of its own.
  virtual bool OpenBlockEditor(CVyDocument* document, const OdDbObjectId& blockId, bool newSession) = 0;

protected:
  CVyBlockEditorUtils();
  virtual ~CVyBlockEditorUtils();
  CVyBlockEditorUtils(const CVyBlockEditorUtils&) = delete;
  CVyBlockEditorUtils& operator=(const CVyBlockEditorUtils&) = delete;
};
