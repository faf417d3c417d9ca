#pragma once

// Structural members (columns, beams, braces) along a path of segments, with start and end
// offsets; mass elements, blocks of a shape with width, depth and height; multi-view block
// references, which show a block for each view and may be anchored.
#include <vector>

#include "AECDbEntity.h"
#include "AECDbRoof.h"
#include "DbObject.h"
#include "FacetModeler/FMContour2D.h"

class AEC_EXPORT AECSDbMember : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECSDbMember);
  AEC_DECLARE_FILED

  // The box of the path's points, placed by the member's coordinate system.
  std::vector<OdGePoint3d> GetPlanOutline() const override;

  enum MemberType
  {
    kColumn = 0,
    kBeam = 1,
    kBrace = 2
  };
  int GetType() const { return m_type; }
  // Only the three types are kept; anything else answers eInvalidInput.
  OdResult SetType(int type);
  double GetStartOffset() const { return m_startOffset; }
  void SetStartOffset(double offset);
  double GetEndOffset() const { return m_endOffset; }
  void SetEndOffset(double offset);
  AECSDbMember();
  // The path, segment by segment (line segments; an arc is given by its chords' points); never
  // null, edited in place after opening for write.
  AECGeCompCurve2dPtr GetPath() const { return m_path; }
  double GetPathLength() const;
  // The path along the contour's points, in order (an open contour of n points: n - 1
  // segments).
  void Init(const FacetModeler::Contour2D& contour);

private:
  int m_type = kColumn;
  double m_startOffset = 0.0;
  double m_endOffset = 0.0;
  AECGeCompCurve2dPtr m_path;
};
typedef OdSmartPtr<AECSDbMember> AECSDbMemberPtr;

class AEC_EXPORT AECDbMassElem : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbMassElem);
  AEC_DECLARE_FILED

  // Shapes 0 to 12 (box, extrusion, gable, ...).
  int GetShape() const { return m_shape; }
  OdResult SetShape(int shape);
  double GetWidth() const { return m_width; }
  double GetDepth() const { return m_depth; }
  double GetHeight() const { return m_height; }
  void SetSize(double width, double depth, double height);

private:
  int m_shape = 0;
  double m_width = 0.0;
  double m_depth = 0.0;
  double m_height = 0.0;
};
typedef OdSmartPtr<AECDbMassElem> AECDbMassElemPtr;

// The anchor of an object placed on another (a multi-view block on a door, say): the object it
// refers to. Kept in the placed object's extension dictionary, named by its anchor.
class AEC_EXPORT AECDbAnchorToRef : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbAnchorToRef);
  AEC_DECLARE_FILED

  static const OdChar* key() { return L"AEC_ANCHOR"; }
  OdDbObjectId GetReference() const { return m_reference; }
  void SetReference(const OdDbObjectId& reference);
  // Anchors a placed object in a drawing to the reference: the anchor is made in its extension
  // dictionary (or the one there is taken) and answered open for write; null when the object is
  // not in a drawing.
  static OdSmartPtr<AECDbAnchorToRef> AnchorTo(AECDbGeo* placed, const OdDbObjectId& reference);

private:
  OdDbObjectId m_reference;
};
typedef OdSmartPtr<AECDbAnchorToRef> AECDbAnchorToRefPtr;

class AEC_EXPORT AECDbMvBlockRef : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbMvBlockRef);
  AEC_DECLARE_FILED

  // A square of 500 at its location, standing in for the block's views.
  std::vector<OdGePoint3d> GetPlanOutline() const override;

  OdString GetBlockName() const { return m_block; }
  void SetBlockName(const OdString& name);

private:
  OdString m_block;
};
typedef OdSmartPtr<AECDbMvBlockRef> AECDbMvBlockRefPtr;
