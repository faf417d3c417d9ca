#pragma once

// The common base of the architectural objects: every architectural entity carries a style, a
// description and display overrides by representation; geometric ones carry their own
// coordinate system and the anchor that places them on another object.
#include <map>
#include <vector>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdString.h"
#include "AECImpObj.h"
#include "aec_export.h"

// Registers the architectural classes; counted, so that every family module and every other user
// may call it once and undo it once.
AEC_EXPORT void aecInit();
AEC_EXPORT void aecUninit();

class AECFields;
// The filing overrides of a class that lists its own fields once (src/AECFields.h).
#define AEC_DECLARE_FILED                                \
public:                                                  \
  OdResult dwgInFields(OdDbDwgFiler* filer) override;    \
  void dwgOutFields(OdDbDwgFiler* filer) const override; \
  OdResult dxfInFields(OdDbDxfFiler* filer) override;    \
  void dxfOutFields(OdDbDxfFiler* filer) const override; \
                                                         \
private:                                                 \
  void fields(AECFields& f);                             \
                                                         \
public:

// An object's own coordinate system: its origin and three axes.
struct AEC_EXPORT AECECS
{
  OdGePoint3d origin;
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d zAxis = OdGeVector3d::kZAxis;
  // The origin's coordinates (0 to 2), then the axes'.
  double operator[](int i) const;
  OdGeMatrix3d GetMatrix() const;
};

class AEC_EXPORT AECDbEntity : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(AECDbEntity);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  OdDbObjectId GetStyle() const;
  void SetStyle(const OdDbObjectId& style);

  // The object's outline in plan, closed, in world coordinates; empty for an object without
  // one. Drawn and picked as it stands; its box is the object's extents.
  virtual std::vector<OdGePoint3d> GetPlanOutline() const { return {}; }
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdString GetDescription() const;
  void SetDescription(const OdString& description);

  // The display properties in use for a representation: the override when there is one, else the
  // style's (null when the object has neither).
  OdDbObjectId GetCurrentDispProps(const OdString& representation) const;
  void SetStyleDispProps(const OdString& representation, const OdDbObjectId& props);
  // Turns the object's own override on (props becomes it) or off. Turned on without props, the
  // override there is stays; without one, display properties of the representation's kind are
  // made in the object's drawing. Answers the override (null when off or none could be made).
  OdDbObjectId OverrideDispProps(const OdString& representation, bool on,
                                 const OdDbObjectId& props = OdDbObjectId());
  bool IsDispPropsOverridden(const OdString& representation) const;

  // What this object overrides of its style, in order (the space calculation modifiers among
  // them); edited after opening for write.
  int GetOverrideCount() const { return m_entityOverrides.GetSize(); }
  OdSmartPtr<AECImpObj> GetOverrideByIndex(int index) const { return m_entityOverrides.GetAt(index); }
  void AddOverride(const OdSmartPtr<AECImpObj>& entry);
  bool RemoveOverrideAt(int index);

private:
  OdDbObjectId m_style;
  OdString m_description;
  std::map<OdString, OdDbObjectId> m_styleProps;
  std::map<OdString, OdDbObjectId> m_overrides;
  AECImpArray<AECImpObj> m_entityOverrides;
};
typedef OdSmartPtr<AECDbEntity> AECDbEntityPtr;

class AEC_EXPORT AECDbGeo : public AECDbEntity
{
  ODRX_DECLARE_MEMBERS(AECDbGeo);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  OdGePoint3d GetLocation() const { return m_origin; }
  void SetLocation(const OdGePoint3d& origin);
  OdGeVector3d GetXDirection() const { return m_xAxis; }
  OdGeVector3d GetNormal() const { return m_zAxis; }
  // The object's own coordinate system: its location and its x, y and z axes.
  AECECS GetECS() const;
  // The axes as SetAxes takes them; eInvalidInput (nothing changed) for a pair without a plane.
  OdResult SetECS(const AECECS& ecs);
  // Both axes are kept normalised; a zero or parallel pair is refused with eInvalidInput.
  OdResult SetAxes(const OdGeVector3d& xAxis, const OdGeVector3d& normal);
  OdDbObjectId GetAnchor() const { return m_anchor; }
  void SetAnchor(const OdDbObjectId& anchor);

protected:
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_zAxis = OdGeVector3d::kZAxis;
  OdDbObjectId m_anchor;
};
typedef OdSmartPtr<AECDbGeo> AECDbGeoPtr;
