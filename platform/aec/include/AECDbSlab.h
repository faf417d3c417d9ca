#pragma once

// Slabs and roof slabs: a thickness and the face that outlines them, a raw profile of rings (the
// first the outline, the others holes), in the slab's own plane.
#include <vector>

#include "AECDbEntity.h"
#include "AECDbRoof.h"
#include "DbObject.h"
#include "Ge/GePoint2dArray.h"

class AEC_EXPORT AECGeSlabFace : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeSlabFace);

public:
  typedef std::vector<OdGePoint2dArray> Profile2D;
  const Profile2D& GetRawProfile() const { return m_rings; }
  void SetRawProfile(const Profile2D& rings) { m_rings = rings; }
  // The face as a profile of rings of segments, made afresh.
  AECGeProfilePtr GetGeProfile() const;
  int GetHoleCount() const { return m_rings.empty() ? 0 : int(m_rings.size()) - 1; }
  // The outline's area less the holes', whatever way each ring runs.
  double GetArea() const;
  double GetPerimeter() const;
  // The length of the outline's first edge, along which the slab is laid out.
  double GetBaselineLength() const;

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
  std::vector<OdGePoint3d> GetPlanOutline() const override;

  AECDbSlabBase();
  double GetThickness() const { return m_thickness; }
  void SetThickness(double thickness);
  // Never null.
  AECGeSlabFacePtr GetFace() const { return m_face; }
  AECGeSlabFacePtr GetSlabFace() const { return m_face; }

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

// How one kind of slab edge is finished: an overhang, and fascia and soffit profiles.
class AEC_EXPORT AECDbSlabEdgeStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbSlabEdgeStyle);
  AEC_DECLARE_FILED

  // Whether the edge overhangs; distance receives by how much.
  bool GetOverhang(double& distance) const;
  void SetOverhang(bool on, double distance);
  OdDbObjectId GetFascia() const { return m_fascia; }
  OdDbObjectId GetSoffit() const { return m_soffit; }
  void SetProfiles(const OdDbObjectId& fascia, const OdDbObjectId& soffit);

private:
  bool m_overhang = false;
  double m_distance = 0.0;
  OdDbObjectId m_fascia;
  OdDbObjectId m_soffit;
};
typedef OdSmartPtr<AECDbSlabEdgeStyle> AECDbSlabEdgeStylePtr;

// What slabs of one style share: the edge styles of the outline and of the holes.
class AEC_EXPORT AECDbSlabStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbSlabStyle);
  AEC_DECLARE_FILED

  OdDbObjectId GetPerimeterEdgeStyle() const { return m_perimeter; }
  OdDbObjectId GetInternalEdgeStyle() const { return m_internal; }
  void SetEdgeStyles(const OdDbObjectId& perimeter, const OdDbObjectId& internal);

private:
  OdDbObjectId m_perimeter;
  OdDbObjectId m_internal;
};
typedef OdSmartPtr<AECDbSlabStyle> AECDbSlabStylePtr;

// The drawing's architectural settings: the scale areas are shown at.
class AEC_EXPORT AECDbVarsSetup : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbVarsSetup);
  AEC_DECLARE_FILED

  double GetScaleArea() const { return m_scaleArea; }
  void SetScaleArea(double scale);

private:
  double m_scaleArea = 1.0;
};
typedef OdSmartPtr<AECDbVarsSetup> AECDbVarsSetupPtr;

// The architectural side of a drawing: its settings, kept in the named objects dictionary.
class AEC_EXPORT AECBaseDatabase
{
public:
  explicit AECBaseDatabase(OdDbDatabase* db) : m_db(db) {}
  static const OdChar* settingsKey() { return L"AEC_VARS"; }
  // The settings object's id; made when there is none and create is true (null otherwise, and
  // for no drawing).
  OdDbObjectId GetAECBaseSettings(bool create = true);

private:
  OdDbDatabase* m_db;
};
