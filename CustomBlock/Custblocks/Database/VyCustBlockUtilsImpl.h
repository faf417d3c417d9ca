#pragma once

#include "VyDbCustBlockGraph.h"
#include "VyDbCustBlockStorage.h"
#include "custblocks_export.h"
#include "cvycustblockutils.h"

#include "ResBuf.h"

#include <map>

class CVyCustBlockEditorHelper;
class OdDbBlockReference;

// The module's side of the kernel's customizable-block service: queries, resets and stripping
// of customization for the application's commands, and helpers of the module's own code.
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

private:
  std::map<OdDbDatabase*, unsigned> m_warnings;
};
