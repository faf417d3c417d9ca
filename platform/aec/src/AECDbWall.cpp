/*
 * Models a wall as a baseline with a width, a height and an optional top cut line. The two
 * baseline points are the source for the length, the transform and the plan outline, so no
 * separate length is kept. AECWallCutLine interpolates heights along the wall from its contour
 * points. AECSpacePE reaches the wall's bound-spaces value through a plain database object.
 */
#include "AECDbWall.h"

#include "Ge/GeMatrix3d.h"

ODRX_CONS_DEFINE_MEMBERS(AECWallCutLine, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECWallStyleOverride, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECWallCleanupRadiusOverride, AECWallStyleOverride, RXIMPL_CONSTR)
ODRX_DXF_DEFINE_MEMBERS(AECDbWall, AECDbGeo, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_WALL",
                        "AecArchBase")

bool AECWallCutLine::HeightAt(double distance, double& height) const
{
  // With no points the caller gets false and height is left as it was.
  if (m_contour.isEmpty())
    return false;
  const OdGePoint2d* points = m_contour.asArrayPtr();
  const unsigned n = m_contour.size();
  if (distance <= points[0].x) {
    height = points[0].y;
    return true;
  }
  // Expects points in ascending x. With (0,3000) and (4000,4000), distance 1000 gives t = 0.25 and
  // height 3250; past the last point its height is held. Where two points share an x, that exact
  // distance takes the first one's height.
  for (unsigned i = 1; i < n; ++i) {
    if (distance <= points[i].x) {
      const double run = points[i].x - points[i - 1].x;
      const double t = run > 0.0 ? (distance - points[i - 1].x) / run : 1.0;
      height = points[i - 1].y + t * (points[i].y - points[i - 1].y);
      return true;
    }
  }
  height = points[n - 1].y;
  return true;
}

FacetModeler::Contour2D AECWallCutLine::GetRawCutLine(double, double) const
{
  // False keeps the contour open, since a cut line runs from one end to the other.
  return FacetModeler::Contour2D(m_contour, false);
}

void AECWallCutLine::SetRawCutLine(const FacetModeler::Contour2D& contour, double, double)
{
  OdGePoint2dArray points;
  // Only vertex positions are taken over; anything else the contour carries is dropped.
  for (unsigned i = 0; i < contour.numVerts(); ++i) {
    OdGePoint2d p;
    contour.getPointAt(i, p);
    points.append(p);
  }
  m_contour = points;
}

void AECDbWall::SetAutomaticCleanups(bool on)
{
  assertWriteEnabled();
  m_autoCleanup = on;
}

void AECDbWall::SetBoundSpaces(int value)
{
  assertWriteEnabled();
  m_boundSpaces = value;
}

AECImpArray<AECWallStyleOverride>& AECDbWall::GetStyleOverrides()
{
  // Callers edit the list through the returned reference with no further check, so write access is
  // demanded here.
  assertWriteEnabled();
  return m_overrides;
}

AECWallCutLinePtr AECDbWall::CreateTopCutLine()
{
  assertWriteEnabled();
  // Replaces any cut line the wall had; the caller fills in the same object the wall now holds.
  m_topCut = AECWallCutLine::createObject();
  return m_topCut;
}

void AECDbWall::RemoveTopCutLine()
{
  assertWriteEnabled();
  m_topCut.release();
}

int AECSpacePE::GetBoundSpaces(const OdDbObject* object)
{
  const AECDbWall* wall = object ? AECDbWall::cast(object).get() : nullptr;
  return wall ? wall->GetBoundSpaces() : -1;
}

OdResult AECSpacePE::SetBoundSpaces(OdDbObject* object, int value)
{
  AECDbWall* wall = object ? AECDbWall::cast(object).get() : nullptr;
  if (!wall)
    return eNotApplicable;
  // The 0 to 2 range is kept here, as the wall's own setter stores what it is given.
  if (value < 0 || value > 2)
    return eInvalidInput;
  wall->SetBoundSpaces(value);
  return eOk;
}

void AECDbWall::SetBaseline(const OdGePoint3d& start, const OdGePoint3d& end)
{
  assertWriteEnabled();
  m_start = start;
  m_end = end;
}

double AECDbWall::GetLength() const
{
  assertReadEnabled();
  return (m_end - m_start).length();
}

OdResult AECDbWall::SetLength(double length)
{
  if (IsLengthReadOnly())
    return eNotApplicable;
  const OdGeVector3d direction = m_end - m_start;
  if (!(length > 0.0) || direction.isZeroLength())
    return eInvalidInput;
  assertWriteEnabled();
  // The start stays put and the end moves along the present direction: from (0,0) to (3000,0), a
  // length of 4500 scales by 1.5 and puts the end at (4500,0).
  m_end = m_start + direction * (length / direction.length());
  return eOk;
}

void AECDbWall::SetWidth(double width)
{
  assertWriteEnabled();
  m_width = width;
}

void AECDbWall::SetBaseHeight(double height)
{
  assertWriteEnabled();
  m_height = height;
}

void AECDbWall::SetWallType(int type)
{
  assertWriteEnabled();
  m_type = type;
}

void AECDbWall::SetCleanupRadius(double radius)
{
  assertWriteEnabled();
  m_cleanupRadius = radius;
}

void AECDbWall::SetTopCutLine(const AECWallCutLinePtr& cutLine)
{
  assertWriteEnabled();
  m_topCut = cutLine;
}

OdResult AECDbWall::subTransformBy(const OdGeMatrix3d& xfm)
{
  // The base class goes first, so if it refuses the transform the baseline has not moved.
  const OdResult status = AECDbGeo::subTransformBy(xfm);
  if (status != eOk)
    return status;
  m_start.transformBy(xfm);
  m_end.transformBy(xfm);
  return eOk;
}

// The baseline's band of the wall's width.
std::vector<OdGePoint3d> AECDbWall::GetPlanOutline() const
{
  const OdGeVector3d along = m_end - m_start;
  if (along.isZeroLength())
    return {};
  // The band is centred on the baseline. Openings anchored to a wall use the same half-width rule,
  // so the two must change together.
  const OdGeVector3d side = OdGeVector3d::kZAxis.crossProduct(along.normal()) * (m_width * 0.5);
  return {m_start - side, m_end - side, m_end + side, m_start + side};
}
