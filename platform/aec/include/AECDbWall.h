#pragma once

// Walls: a baseline from a start to an end point with width and height, the wall type (1: an arc
// wall, whose length follows its arc and cannot be set) and the cut line that trims its top, as a
// roof line does, kept as the raw contour of its elevation (distance along the wall, height).
#include "AECDbEntity.h"
#include "Ge/GePoint2dArray.h"

class AEC_EXPORT AECWallCutLine : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECWallCutLine);

public:
  const OdGePoint2dArray& GetRawContour() const { return m_contour; }
  void SetRawContour(const OdGePoint2dArray& contour) { m_contour = contour; }
  // The height of the line at a distance along the wall, between the points around it; the
  // nearest end's height outside them; false for a contour of no points.
  bool HeightAt(double distance, double& height) const;

private:
  OdGePoint2dArray m_contour;
};
typedef OdSmartPtr<AECWallCutLine> AECWallCutLinePtr;

class AEC_EXPORT AECDbWall : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbWall);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  enum WallType
  {
    kLine = 0,
    kArc = 1
  };

  OdGePoint3d GetStartPoint() const { return m_start; }
  OdGePoint3d GetEndPoint() const { return m_end; }
  void SetBaseline(const OdGePoint3d& start, const OdGePoint3d& end);
  double GetLength() const;
  // Moves the end point along the baseline; eNotApplicable for an arc wall, eInvalidInput for a
  // length that is not positive or a wall without direction.
  OdResult SetLength(double length);
  bool IsLengthReadOnly() const { return m_type == kArc; }
  double GetWidth() const { return m_width; }
  void SetWidth(double width);
  double GetBaseHeight() const { return m_height; }
  void SetBaseHeight(double height);
  int GetWallType() const { return m_type; }
  void SetWallType(int type);
  double GetCleanupRadius() const { return m_cleanupRadius; }
  void SetCleanupRadius(double radius);

  // Null when the top is not cut.
  AECWallCutLinePtr GetTopCutLine() const { return m_topCut; }
  void SetTopCutLine(const AECWallCutLinePtr& cutLine);

protected:
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;

private:
  OdGePoint3d m_start;
  OdGePoint3d m_end;
  double m_width = 0.0;
  double m_height = 0.0;
  int m_type = kLine;
  double m_cleanupRadius = 0.0;
  AECWallCutLinePtr m_topCut;
};
typedef OdSmartPtr<AECDbWall> AECDbWallPtr;
