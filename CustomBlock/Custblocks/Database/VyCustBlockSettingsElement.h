#pragma once

#include "DbObjectReactor.h"
#include "VyCustBlockElement.h"

// The node that files graph-wide settings with the nodes: the explicit cycling order of grips.
class CUSTBLOCKS_EXPORT CVyCustBlockSettingsElement : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockSettingsElement);

public:
  CVyCustBlockSettingsElement();

  bool IsUnique() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
};

using CVyCustBlockSettingsElementPtr = OdSmartPtr<CVyCustBlockSettingsElement>;

// Told by the graph, when it closes, which elements were appended, removed or modified.
class CUSTBLOCKS_EXPORT CVyCustBlockGraphReactor : public OdDbObjectReactor
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockGraphReactor);

public:
  virtual void OnElementAppended(const CVyDbCustBlockGraph* graph, const CVyCustBlockElement* element);
  virtual void OnElementRemoved(const CVyDbCustBlockGraph* graph, const int& elementId);
  virtual void OnElementModified(const CVyDbCustBlockGraph* graph, const CVyCustBlockElement* element);
};
