#pragma once

// The styles of grid assemblies: the main grid definition, and the component set whose divisions
// its grids (and the grids nested in its cells) name by internal index, with the frame components
// and infills the edges and cells use. Every window assembly of a style shows its grids.
#include "AECDbWindowAssembly.h"
#include "DbObject.h"

class AEC_EXPORT AECGaDivisionArray : public AECImpArray<AECGeNestedGridDivision>
{
public:
  // A division without an internal index of its own in the set gets the next free one.
  void Insert(const AECGeNestedGridDivisionPtr& division, int at = -1);
  AECGeNestedGridDivisionPtr FindByIndex(OdUInt16 index) const;
};

class AEC_EXPORT AECGaComponentSet : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECGaComponentSet);

public:
  AECGaDivisionArray& GetDivisions() { return m_divisions; }
  const AECGaDivisionArray& GetDivisions() const { return m_divisions; }
  // Null for an index no division has.
  AECGeNestedGridDivisionPtr GetDivisionByInternalIndex(OdUInt16 index) const
  {
    return m_divisions.FindByIndex(index);
  }
  // Frame components and infills by their place in the set.
  AECImpArray<AECGeNestedGridEdgeDef>& GetFrameComponents() { return m_frames; }
  const AECImpArray<AECGeNestedGridEdgeDef>& GetFrameComponents() const { return m_frames; }
  AECGeNestedGridEdgeDefPtr GetFrameComponentByInternalIndex(OdUInt16 index) const
  {
    return m_frames.GetAt(index);
  }
  // The mullions (the edges inside a grid) by their place in the set.
  AECImpArray<AECGeNestedGridEdgeDef>& GetMullionComponents() { return m_mullions; }
  const AECImpArray<AECGeNestedGridEdgeDef>& GetMullionComponents() const { return m_mullions; }
  AECGeNestedGridEdgeDefPtr GetMullionComponentByInternalIndex(OdUInt16 index) const
  {
    return m_mullions.GetAt(index);
  }
  AECGeNestedGridInfillDefPtr GetInfillComponentByInternalIndex(OdUInt16 index) const
  {
    return m_infills.GetAt(index);
  }
  AECImpArray<AECGeNestedGridInfillDef>& GetInfills() { return m_infills; }
  const AECImpArray<AECGeNestedGridInfillDef>& GetInfills() const { return m_infills; }
  AECGeNestedGridInfillDefPtr GetInfillByInternalIndex(OdUInt16 index) const
  {
    return m_infills.GetAt(index);
  }

private:
  AECGaDivisionArray m_divisions;
  AECImpArray<AECGeNestedGridEdgeDef> m_frames;
  AECImpArray<AECGeNestedGridInfillDef> m_infills;
  AECImpArray<AECGeNestedGridEdgeDef> m_mullions;
};
typedef OdSmartPtr<AECGaComponentSet> AECGaComponentSetPtr;

class AEC_EXPORT AECDbGridAssemblyStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbGridAssemblyStyle);
  AEC_DECLARE_FILED

  AECDbGridAssemblyStyle();
  // Never null; edited in place after the style is opened for write.
  AECGeNestedGridDefPtr GetGridDefinition() const { return m_grid; }
  AECGaComponentSetPtr GetComponentSet() const { return m_components; }

private:
  AECGeNestedGridDefPtr m_grid;
  AECGaComponentSetPtr m_components;
};
typedef OdSmartPtr<AECDbGridAssemblyStyle> AECDbGridAssemblyStylePtr;

class AEC_EXPORT AECDbWindowAssemblyStyle : public AECDbGridAssemblyStyle
{
  ODRX_DECLARE_MEMBERS(AECDbWindowAssemblyStyle);
  AEC_DECLARE_FILED

  // Shapes 0 to 12; others are refused with eInvalidInput.
  int GetShapeType() const { return m_shape; }
  OdResult SetShapeType(int shape);

private:
  int m_shape = 0;
};
typedef OdSmartPtr<AECDbWindowAssemblyStyle> AECDbWindowAssemblyStylePtr;
