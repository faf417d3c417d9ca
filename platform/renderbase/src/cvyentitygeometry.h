#pragma once

#include <vector>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"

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
// Snap candidates of one object-snap mode (CVyOsnapPoint::OsnapMode).
std::vector<OdGePoint3d> snapPoints(const OdDbEntity* entity, int mode);
// The nearest point of the entity's geometry to the point.
bool nearestPoint(const OdDbEntity* entity, const OdGePoint3d& point, OdGePoint3d& result);

bool segmentsIntersect(const OdGePoint2d& p1, const OdGePoint2d& p2, const OdGePoint2d& q1,
                       const OdGePoint2d& q2);
bool pointInPolygon(const OdGePoint2d& point, const std::vector<OdGePoint2d>& polygon);
double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b);
} // namespace vyrender
