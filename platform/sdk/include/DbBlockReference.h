#pragma once

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeScale3d.h"

class OdDbAttribute;
class OdDbSequenceEnd;

// An insert of a block: the block, where (position), turned about the normal (rotation) and
// scaled, with the attributes it owns.
class ODSDK_EXPORT OdDbBlockReference : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbBlockReference);

public:
  OdDbBlockReference();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdDbObjectId blockTableRecord() const;
  virtual void setBlockTableRecord(OdDbObjectId blockId);
  OdGePoint3d position() const;
  virtual void setPosition(const OdGePoint3d& position);
  double rotation() const;
  virtual void setRotation(double angle);
  OdGeScale3d scaleFactors() const;
  // Zero factors raise eInvalidInput: the reference would vanish and could not be inverted.
  virtual void setScaleFactors(const OdGeScale3d& scale);
  OdGeVector3d normal() const;
  virtual void setNormal(const OdGeVector3d& normal);

  // Block coordinates to world: the block's origin goes to the position.
  OdGeMatrix3d blockTransform() const;

  // Adds the attribute to the drawing, owned by this reference (which must be in a drawing and
  // open for write).
  OdDbObjectId appendAttribute(OdDbAttribute* pAttr);
  OdDbObjectIteratorPtr attributeIterator() const;
  // The SEQEND that closes the attributes: an entity of its own the reference owns, null when
  // the reference has none (a file read names its SEQEND only by handle).
  OdSmartPtr<OdDbSequenceEnd> openSequenceEnd(OdDb::OpenMode mode) const;
  // Gives the reference (in a drawing and open for write) that sequence end, added to the
  // drawing owned by it; one it had before is erased.
  OdDbObjectId setSequenceEnd(OdDbSequenceEnd* pSeqEnd);

  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  // The block's entities (attribute definitions among them) as copies through the reference's
  // transform; eNotApplicable where one of them cannot take it (nothing is given then).
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // While one lives on a thread (the walk of one picture), a block nested in others is measured
  // once, not once for every copy of it: a block ten deep with ten copies a level is measured
  // ten times, not ten billion. The drawing does not change while it lives.
  class ODSDK_EXPORT ExtentsWalk
  {
  public:
    ExtentsWalk();
    ~ExtentsWalk();
    ExtentsWalk(const ExtentsWalk&) = delete;
    ExtentsWalk& operator=(const ExtentsWalk&) = delete;
  };
  // The extents as subGetGeomExtents gives them, but within a walk the reference's own block too
  // is measured once for the walk and taken through this reference's transform (a box the
  // parts' boxes lie within): a picture measures every copy it meets, and a copy's cost must not
  // grow with what its block holds.
  OdResult walkExtents(OdGeExtents3d& extents) const;
  // Attributes go with the reference.
  OdResult subErase(bool erasing) override;
  void audit(OdDbAuditInfo* pAuditInfo) override;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  // Attribute appends record only the attribute's id.
  void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass) override;

private:
  friend class OdDbDxfLoader;
  OdDbObjectId m_blockId;
  OdGePoint3d m_position;
  double m_rotation = 0.0;
  OdGeScale3d m_scale;
  OdGeVector3d m_normal;
  OdDbObjectIdArray m_attributes;
  OdDbObjectId m_seqEnd;
};

using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;
