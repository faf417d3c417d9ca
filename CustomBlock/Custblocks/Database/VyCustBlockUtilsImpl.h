#pragma once

#include "VyDbCustBlockGraph.h"
#include "VyDbCustBlockStorage.h"
#include "custblocks_export.h"
#include "cvycustblockutils.h"

#include "ResBuf.h"

#include <map>
#include <memory>

class CVyCustBlockContext;
class CVyCustBlockEditorHelper;
class CVyCustBlockTestData;
class CVyCustBlockVisibilityParameter;
class OdDbBlockReference;

// The module's side of the kernel's customizable-block service: queries, resets and stripping
// of customization for the application's commands, and helpers of the module's own code. It
// follows the document manager, so a destroyed document or detached drawing leaves no session or
// test window behind. A switch of the visibility state empties the document's main selection and
// asks the main window to refresh the properties (event 1268).
class CUSTBLOCKS_EXPORT CVyCustBlockUtilsImpl : public CVyCustBlockUtils
{
public:
  CVyCustBlockUtilsImpl();
  ~CVyCustBlockUtilsImpl() override;

  static CVyCustBlockUtilsImpl* Get();

  OdDbObjectId CreateBlockInstance(const OdDbObjectId& blockId, const OdDbObjectIdArray* references) override;
  void SwapBlockIds(const OdDbObjectId& a, const OdDbObjectId& b) override;
  bool IsCustomBlock(const OdDbObjectId& blockId, bool requireElements) override;
  bool IsMasterBlock(const OdDbObjectId& blockId, bool requireElements) override;
  OdDbObjectId GetMasterBlock(const OdDbObjectId& blockId) override;
  // Gives references of an instance block the master back. Answers true for a master (nothing
  // to do) and false after resetting an instance.
  bool ResetBlock(const OdDbObjectId& blockId, const OdDbObjectId& referenceId) override;
  bool RemoveBlockCustomization(const OdDbObjectId& blockId, bool dynamicBlock, bool customization) override;
  // Turns an instance block into a named block of its own, named after its master.
  bool RemoveBlockInstanceCustomization(const OdDbObjectId& blockId) override;
  bool RemoveBlockReferenceCustomization(const OdDbObjectId& referenceId) override;
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument* document, const CVyString& name) override;
  bool AlertCommandIsNotAllowedInsideEditor(CVyDocument* document, const CVyString& name) override;
  bool AlertCommandIsAllowedInsideEditorOnly(CVyDocument* document, const CVyString& name, bool alert) override;
  void WriteWarnings(CVyDocument* document) override;
  void SetWarning(OdDbDatabase* database, unsigned bits) override;

  CVyDbCustBlockStoragePtr GetStorage(OdDbDatabase* database, OdDb::OpenMode mode, bool create) const;
  CVyDbCustBlockGraphPtr GetGraph(const OdDbObjectId& blockId, OdDb::OpenMode mode) const;
  CVyDbCustBlockGraphPtr GetUpdatedGraph(const OdDbObjectId& blockId) const;
  // A helper for changing the reference's values; the caller owns it.
  CVyCustBlockEditorHelper* CreateEditorHelper(OdDbBlockReference* reference) const;

  // A value typed in for a resbuf of the type code; null when the text does not convert or the
  // code takes no text.
  static OdResBufPtr ConvertStringToResbuf(const OdString& text, int type);
  // The font of parameter labels from the words of the BPARAMETERFONT value: the family and
  // whether "bold" and "italic" were given.
  static OdString GetParameterMTextFont(const OdString& value, bool& bold, bool& italic);
  // The MText codes that start a parameter label in that font.
  static OdString GetParameterMTextPrefix(const OdString& value);

  const std::map<OdDbDatabase*, unsigned>& Warnings() const { return m_warnings; }

  // Sessions, visibility states, palette filters, authoring entities, cycling, test window
  bool IsBEDITActive(CVyDocument* document) override;
  void AfterBEDITStarted(CVyDocument* document, const OdDbObjectId& currentBlockId,
                         const OdDbObjectId& originalBlockId, bool resume) override;
  void BeforeBSAVE(CVyDocument* document) override;
  void AfterBSAVE(CVyDocument* document) override;
  void OnBEDITBlockChanged(CVyDocument* document, const OdDbObjectId& blockId) override;
  void BeforeBEDITEnded(CVyDocument* document, bool endSession) override;
  bool CopyCurrentToOriginal(CVyDocument* document) override;
  void SetAsideCurrent(CVyDocument* document, bool aside) override;
  OdDbObjectId GetOriginalBlockId(CVyDocument* document) override;
  OdDbObjectId GetCurrentBlockId(CVyDocument* document) override;
  bool FilterOutCustomBlocks(OdArray<const OdRxClass*>& classes) override;
  // The palette's filter of a selection's classes (Properties/VyPropertyBlockPE.h), installed by
  // the module's registry at load; without one nothing is filtered, as without a palette.
  using PaletteFilter = bool (*)(OdArray<const OdRxClass*>& classes);
  static void SetPaletteFilter(PaletteFilter filter);
  bool FilterOutCustomBlockEntities(OdDbObjectIdArray& ids) override;
  unsigned GetVisibilityStateCount(const OdDbObjectId& id) override;
  CVyString GetVisibilityStateName(const OdDbObjectId& id, unsigned index) override;
  unsigned GetActiveVisibilityStateIndex(const OdDbObjectId& id) override;
  bool SetActiveVisibilityStateIndex(const OdDbObjectId& blockId, unsigned index) override;
  bool IsTemporaryCustomEntity(const OdDbObjectPtr& object) override;
  CVyString GetDoubleClickCommand(CVyDocument* document, const OdDbObjectId& picked, const OdGePoint3d& point,
                                  OdDbObjectId& entity) override;
  bool GetTemporaryCustomEntityPoint(const OdDbObjectPtr& object, unsigned index, OdGePoint3d& point) override;
  bool GetCyclePoints(const OdDbObjectId& blockId, OdArray<OdGePoint3d>& points, OdArray<unsigned>& ids) override;
  bool HasAlignmentParameter(const OdDbObjectId& id) override;
  bool BeginInsertPointCyclingCycling(CVyDocument* document, const OdDbBlockReferencePtr& reference,
                                      unsigned index) override;
  void EndInsertPointCyclingCycling(CVyDocument* document) override;
  bool ApplyInsertPointCyclingTransform(CVyDocument* document, const OdDbBlockReferencePtr& reference,
                                        const OdGePoint3d& point, unsigned index) override;
  int OpenTestMode(CVyDocument* document) override;
  bool IsTestMode(CVyDocument* document) override;
  int CloseTestMode(CVyDocument* document) override;
  int DetachTestMode(CVyDocument* document) override;
  void DocumentToBeDestroyed(CVyDocument* document) override;
  void DatabaseDetached(CVyDocument* document) override;

  CVyDbCustBlockGraphPtr GetActiveGraph(OdDb::OpenMode mode) const;
  // The first visibility parameter of the graph given, or of the drawing's active block's master
  // graph (handed back through graph); null when there is none.
  OdSmartPtr<CVyCustBlockVisibilityParameter> GetVisibilityParameter(OdDbDatabase* database,
                                                                     CVyDbCustBlockGraphPtr& graph,
                                                                     OdDb::OpenMode mode) const;
  void ShowIcons(CVyDocument* document, const OdDbObjectIdArray* ids);
  void HideIcons(CVyDocument* document, const OdDbObjectIdArray* ids);
  void ResetIcons(CVyDocument* document, const OdDbObjectIdArray* ids);
  CVyCustBlockContext* GetContext(CVyDocument* document) const;
  CVyCustBlockTestData* GetTestData() const { return m_testData.get(); }

private:
  std::map<OdDbDatabase*, unsigned> m_warnings;
  std::map<CVyDocument*, std::unique_ptr<CVyCustBlockContext>> m_contexts;
  std::unique_ptr<CVyCustBlockTestData> m_testData;
  class DocumentReactor;
  std::unique_ptr<DocumentReactor> m_documentReactor;
};
