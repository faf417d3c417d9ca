#pragma once

// Slabs and roof slabs: a thickness and the face that outlines them, a raw profile of rings (the
// first the outline, the others holes), in the slab's own plane.
#include <vector>

#include "AECDbEntity.h"
#include "Ge/GePoint2dArray.h"

class AEC_EXPORT AECGeSlabFace : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeSlabFace);

public:
  typedef std::vector<OdGePoint2dArray> Profile2D;
  const Profile2D& GetRawProfile() const { return m_rings; }
  void SetRawProfile(const Profile2D& rings) { m_rings = rings; }
  int GetHoleCount() const { return m_rings.empty() ? 0 : int(m_rings.size()) - 1; }
  // The outline's area less the holes', whatever way each ring runs.
  double GetArea() const;

private:
  Profile2D m_rings;
};
typedef OdSmartPtr<AECGeSlabFace> AECGeSlabFacePtr;

class AEC_EXPORT AECDbSlabBase : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbSlabBase);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  AECDbSlabBase();
  double GetThickness() const { return m_thickness; }
  void SetThickness(double thickness);
  // Never null.
  AECGeSlabFacePtr GetFace() const { return m_face; }

private:
  double m_thickness = 0.0;
  AECGeSlabFacePtr m_face;
};

class AEC_EXPORT AECDbSlab : public AECDbSlabBase
{
  ODRX_DECLARE_MEMBERS(AECDbSlab);
};
typedef OdSmartPtr<AECDbSlab> AECDbSlabPtr;

class AEC_EXPORT AECDbRoofSlab : public AECDbSlabBase
{
  ODRX_DECLARE_MEMBERS(AECDbRoofSlab);
};
typedef OdSmartPtr<AECDbRoofSlab> AECDbRoofSlabPtr;
