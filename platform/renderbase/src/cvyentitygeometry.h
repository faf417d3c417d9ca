#pragma once

#include <vector>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// The plain geometry of an entity that snapping and selection work on, in world XY.
namespace vyrender
{
struct Segment
{
  OdGePoint2d a, b;
};

// The entity's world extents: its own, or for a class without extents of its own those of what
// it draws. False when it has none (nothing drawn, or an infinite line).
bool extentsOf(const OdDbEntity* entity, OdGeExtents3d& extents);
// What the entity draws, by drawing it.
OdGeExtents3d drawnExtents(const OdDbEntity* entity);
// The entity's straight pieces; curved entities give the outline of their extents box.
std::vector<Segment> outlineOf(const OdDbEntity* entity);
// Distance in XY from the point to the entity's geometry; a large value when it has none.
double distanceTo(const OdDbEntity* entity, const OdGePoint3d& point);
// Whether the entity draws itself per view (symbols and labels sized in pixels, drawn away from
// its own points): what a user sees of it is what it draws, not its extents.
bool drawsByView(const OdDbEntity* entity);
// Distance in XY from the point to what the entity draws (its strokes, and the inside of its
// text boxes); a large value when it draws nothing.
double drawnDistance(const OdDbEntity* entity, const OdGePoint3d& point);
// Snap candidates of one object-snap mode (CVyOsnapPoint::OsnapMode).
std::vector<OdGePoint3d> snapPoints(const OdDbEntity* entity, int mode);
// The nearest point of the entity's geometry to the point.
bool nearestPoint(const OdDbEntity* entity, const OdGePoint3d& point, OdGePoint3d& result);

// Where a pick is made for a snap: the pick, the rubber band's base point (null while there is
// none), the aperture in drawing units and the view direction (apparent intersections).
struct SnapPick
{
  OdGePoint3d pick;
  const OdGePoint3d* base = nullptr;
  double aperture = 0.0;
  OdGeVector3d viewDir = OdGeVector3d::kZAxis;
};

// A snap point with how far the pick is from it: from the point itself for the fixed points, from
// the curve for the snaps found by a pick on the curve (perpendicular, tangent, centre, ...).
struct SnapCandidate
{
  OdGePoint3d point;
  double distance;
};

// The candidates of one mode on one entity for a pick, those within the aperture only. The
// intersection modes need two entities: see intersectionCandidates.
std::vector<SnapCandidate> snapCandidates(const OdDbEntity* entity, int mode, const SnapPick& pick);
// The crossings of two entities within the aperture of the pick; apparent: as seen in the view.
std::vector<SnapCandidate> intersectionCandidates(const OdDbEntity* a, const OdDbEntity* b, bool apparent,
                                                  const SnapPick& pick);
// How far the pick is from the entity's own geometry: the drawn curve where the SDK can say, else
// the plain outline.
double curveDistance(const OdDbEntity* entity, const OdGePoint3d& pick);
// A perpendicular or tangent snap taken while there was no base point, found once the line's
// other end is known: the point of the curve square to, or touching the tangent from, that end,
// nearest the pick made on the curve. False when there is none.
bool deferredSnapPoint(const OdDbEntity* curve, int mode, const OdGePoint3d& pick, const OdGePoint3d& from,
                       OdGePoint3d& result);
// The line tangent to two circles or arcs: of the outer and inner common tangents, the one whose
// touching points lie nearest the picks made on each. False when the curves have none.
bool commonTangent(const OdDbEntity* a, const OdGePoint3d& pickA, const OdDbEntity* b, const OdGePoint3d& pickB,
                   OdGePoint3d& onA, OdGePoint3d& onB);
// The area centre of a closed polyline, its arc segments included; false for an open one or
// one without area.
bool geometricCenter(const OdDbEntity* entity, OdGePoint3d& center);

bool segmentsIntersect(const OdGePoint2d& p1, const OdGePoint2d& p2, const OdGePoint2d& q1,
                       const OdGePoint2d& q2);
bool pointInPolygon(const OdGePoint2d& point, const std::vector<OdGePoint2d>& polygon);
double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b);
} // namespace vyrender
