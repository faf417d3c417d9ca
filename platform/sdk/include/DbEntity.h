#pragma once

#include "OdRxObjectPtrArray.h"

#include "CmColor.h"
#include "DbEnums.h"
#include "DbObject.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3dArray.h"
#include "OdPlatform.h"

namespace OdDb
{
enum Visibility
{
  kInvisible = 1,
  kVisible = 0
};
enum Planarity
{
  kNonPlanar = 0,
  kPlanar = 1,
  kLinear = 2
};
// Object-snap kinds an entity answers in getOsnapPoints.
enum OsnapMode
{
  kOsModeEnd = 1,
  kOsModeMid = 2,
  kOsModeCen = 3,
  kOsModeNode = 4,
  kOsModeQuad = 5,
  kOsModeIntersec = 6,
  kOsModeIns = 7,
  kOsModePerp = 8,
  kOsModeTan = 9,
  kOsModeNear = 10,
  kOsModeApint = 11,
  kOsModePar = 12,
  kOsModeStart = 13
};
// Which operands of intersectWith run on past their ends.
enum Intersect
{
  kOnBothOperands = 0,
  kExtendThis = 1,
  kExtendArg = 2,
  kExtendBoth = 3
};
} // namespace OdDb

class OdDbEntity;
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

// An object with graphics that lives in a block: layer, colour, linetype, line weight,
// visibility and geometry that moves with transformBy.
class ODSDK_EXPORT OdDbEntity : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbEntity);

public:
  OdDbEntity();
  ~OdDbEntity() override;

  OdDbObjectId blockId() const { return ownerId(); }

  // The current layer, linetype, scale, colour and line weight of the drawing.
  void setDatabaseDefaults();
  void setDatabaseDefaults(OdDbDatabase* pDb, bool doSubents = false);
  virtual void subSetDatabaseDefaults(OdDbDatabase* pDb);

  OdCmColor color() const;
  virtual void setColor(const OdCmColor& color, bool doSubents = true);
  OdInt16 colorIndex() const;
  virtual void setColorIndex(OdUInt16 colorIndex, bool doSubents = true);
  OdCmEntityColor entityColor() const;

  OdString layer() const;
  OdDbObjectId layerId() const;
  // By name: the layer must exist; a name that does not raises eKeyNotFound.
  virtual void setLayer(const OdString& layerName, bool doSubents = true, bool allowHiddenLayer = false);
  virtual void setLayer(OdDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);

  OdString linetype() const;
  OdDbObjectId linetypeId() const;
  virtual void setLinetype(const OdString& linetypeName, bool doSubents = true);
  virtual void setLinetype(OdDbObjectId linetypeId, bool doSubents = true);
  double linetypeScale() const;
  virtual void setLinetypeScale(double scale, bool doSubents = true);

  OdDb::LineWeight lineWeight() const;
  // The entity's plot style: it keeps none of its own, so it plots by its colour in a drawing of
  // colour-dependent plot styles ("ByColor") and by its layer's style in one of named styles
  // ("ByLayer").
  OdString plotStyleName() const;
  virtual void setLineWeight(OdDb::LineWeight lineWeight, bool doSubents = true);

  OdDb::Visibility visibility() const;
  virtual void setVisibility(OdDb::Visibility visibility, bool doSubents = true);

  // How see-through the entity draws; by layer unless set.
  OdCmTransparency transparency() const;
  virtual void setTransparency(const OdCmTransparency& transparency, bool doSubents = true);

  // The material that lights the entity in shaded views; null for the layer's.
  OdDbObjectId materialId() const;
  virtual void setMaterial(OdDbObjectId materialId, bool doSubents = true);

  // Layer, colour, linetype, scale, line weight and visibility of another entity.
  void setPropertiesFrom(const OdDbEntity* pEntity, bool doSubents = true);

  // Transforms the geometry; raises eNotApplicable when the entity cannot follow the matrix.
  // While overruling is on, a transform overrule of the class (OdDbTransformOverrule) answers
  // this and the three calls below in the entity's place.
  OdResult transformBy(const OdGeMatrix3d& xfm);
  virtual OdResult subTransformBy(const OdGeMatrix3d& xfm);
  // A transformed copy, not in a drawing; the default clones and transforms the clone.
  OdResult getTransformedCopy(const OdGeMatrix3d& xfm, OdDbEntityPtr& copy) const;
  virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& xfm, OdDbEntityPtr& copy) const;
  // Appends the simpler entities (not in a drawing) the entity breaks into; eNotApplicable,
  // with nothing appended, for an entity that does not break up.
  OdResult explode(OdRxObjectPtrArray& entitySet) const;
  virtual OdResult subExplode(OdRxObjectPtrArray& entitySet) const;
  // Whether a drag draws a clone of the entity, and whether the entity hides while it does.
  bool cloneMeForDragging();
  virtual bool subCloneMeForDragging();
  bool hideMeForDragging() const;
  virtual bool subHideMeForDragging() const;
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  virtual OdResult subGetGeomExtents(OdGeExtents3d& extents) const;
  // As a drawable: its layer, colour, linetype and line weight (invisible ones are flagged so),
  // and its geometry, which each class draws in subWorldDraw.
  // While overruling is on, a drawable overrule of the class (OdGiDrawableOverrule) answers
  // these in the entity's place; the sub forms are the entity's own.
  OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override;
  virtual OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const;
  bool worldDraw(OdGiWorldDraw* draw) const override;
  virtual bool subWorldDraw(OdGiWorldDraw* draw) const;
  void viewportDraw(OdGiViewportDraw* draw) const override;
  virtual void subViewportDraw(OdGiViewportDraw* draw) const;
  OdUInt32 viewportDrawLogicalFlags(OdGiViewportDraw* draw) const override;
  OdUInt32 regenSupportFlags() const override;
  virtual bool isPlanar() const;
  virtual OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const;

  // Snap points of one kind, appended to snapPoints. pickPoint is where the user picked,
  // lastPoint the previous input point (for perpendicular and tangent), xWorldToEye the view:
  // the nearest point is judged along its viewing direction.
  OdResult getOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                          const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                          OdGePoint3dArray& snapPoints) const;
  virtual OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                                     const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                     const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const;
  // Common points with another entity, appended to points; curves only (others answer
  // eNotApplicable). The projected form intersects the curves as seen along the plane's normal
  // and gives the points on this entity.
  OdResult intersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType, OdGePoint3dArray& points,
                         OdGsMarker thisGsMarker = 0, OdGsMarker otherGsMarker = 0) const;
  OdResult intersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType, const OdGePlane& projPlane,
                         OdGePoint3dArray& points, OdGsMarker thisGsMarker = 0,
                         OdGsMarker otherGsMarker = 0) const;
  virtual OdResult subIntersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType, OdGePoint3dArray& points,
                                    OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const;
  virtual OdResult subIntersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType,
                                    const OdGePlane& projPlane, OdGePoint3dArray& points,
                                    OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  // The DXF reader sets the records an entity read on another thread named, once it has made them.
  friend struct OdDbEntityReading;
  // An entity kept raw takes its common data from the groups it keeps.
  friend class OdDbRawDxfEntity;
  OdDbObjectId m_layerId;
  OdDbObjectId m_linetypeId;
  OdCmColor m_color;
  double m_linetypeScale = 1.0;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
  OdDb::Visibility m_visibility = OdDb::kVisible;
  OdDbObjectId m_materialId;
  OdCmTransparency m_transparency;
};

using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;
