#pragma once

// Walls: a baseline from a start to an end point with width and height, the wall type (1: an arc
// wall, whose length follows its arc and cannot be set) and the cut line that trims its top, as a
// roof line does, kept as the raw contour of its elevation (distance along the wall, height).
#include <vector>

#include "AECDbEntity.h"
#include "FacetModeler/FMContour2D.h"
#include "Ge/GePoint2dArray.h"

// What a wall's style sets that one wall overrides for itself, at its start or its end.
class AEC_EXPORT AECWallStyleOverride : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECWallStyleOverride);

public:
  enum Position
  {
    kStart = 0,
    kEnd = 1
  };
  int GetPosition() const { return m_position; }
  void SetPosition(int position) { m_position = position == kEnd ? kEnd : kStart; }

private:
  int m_position = kStart;
};
typedef OdSmartPtr<AECWallStyleOverride> AECWallStyleOverridePtr;

// The cleanup radius of one end of the wall, in place of the wall's own.
class AEC_EXPORT AECWallCleanupRadiusOverride : public AECWallStyleOverride
{
  ODRX_DECLARE_MEMBERS(AECWallCleanupRadiusOverride);

public:
  double GetRadius() const { return m_radius; }
  void SetRadius(double radius) { m_radius = radius; }

private:
  double m_radius = 0.0;
};
typedef OdSmartPtr<AECWallCleanupRadiusOverride> AECWallCleanupRadiusOverridePtr;

class AEC_EXPORT AECWallCutLine : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECWallCutLine);

public:
  const OdGePoint2dArray& GetRawContour() const { return m_contour; }
  void SetRawContour(const OdGePoint2dArray& contour) { m_contour = contour; }
  // The line as a facet contour of (distance along the wall, height) vertices; the two reals
  // (start and end extension) are taken as 0. Bulges are not kept.
  FacetModeler::Contour2D GetRawCutLine(double startExtension = 0.0, double endExtension = 0.0) const;
  void SetRawCutLine(const FacetModeler::Contour2D& contour, double startExtension = 0.0,
                     double endExtension = 0.0);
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
  std::vector<OdGePoint3d> GetPlanOutline() const override;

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
  int GetType() const { return m_type; }
  void SetWallType(int type);
  double GetHeight() const { return m_height; }
  void SetHeight(double height) { SetBaseHeight(height); }
  double GetCleanupRadius() const { return m_cleanupRadius; }
  void SetCleanupRadius(double radius);
  bool UseAutomaticCleanups() const { return m_autoCleanup; }
  void SetAutomaticCleanups(bool on);
  // 0 bounds spaces, 1 does not, 2 as the style says.
  int GetBoundSpaces() const { return m_boundSpaces; }
  void SetBoundSpaces(int value);

  // The overrides of the style's values this wall holds, in order; edited in place after
  // the wall is opened for write.
  int GetStyleOverrideCount() const { return m_overrides.GetSize(); }
  AECImpArray<AECWallStyleOverride>& GetStyleOverrides();
  const AECImpArray<AECWallStyleOverride>& GetStyleOverrides() const { return m_overrides; }

  // Null when the top is not cut.
  AECWallCutLinePtr GetTopCutLine() const { return m_topCut; }
  void SetTopCutLine(const AECWallCutLinePtr& cutLine);
  // A new, empty top cut line (the one there was is replaced); removing leaves the top uncut.
  AECWallCutLinePtr CreateTopCutLine();
  void RemoveTopCutLine();

protected:
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;

private:
  // Mends what a file gave past a wall's ranges, each named to the filer.
  void mendReadValues(OdDbDxfFiler* filer);
  OdGePoint3d m_start;
  OdGePoint3d m_end;
  double m_width = 0.0;
  double m_height = 0.0;
  int m_type = kLine;
  double m_cleanupRadius = 0.0;
  bool m_autoCleanup = true;
  int m_boundSpaces = 2;
  AECWallCutLinePtr m_topCut;
  AECImpArray<AECWallStyleOverride> m_overrides;
};
typedef OdSmartPtr<AECDbWall> AECDbWallPtr;

// The spaces side of the objects that bound spaces: walls, as their bound-spaces setting.
class AEC_EXPORT AECSpacePE
{
public:
  // -1 for an object that does not bound spaces.
  static int GetBoundSpaces(const OdDbObject* object);
  // eNotApplicable for an object that does not bound spaces, eInvalidInput for a value other
  // than 0, 1 and 2.
  static OdResult SetBoundSpaces(OdDbObject* object, int value);
};
