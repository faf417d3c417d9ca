#pragma once

#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "renderbase_export.h"

class QPainterPath;

// A clip boundary in the making: the matrix that takes the boundary's plane into eye
// coordinates and the closed boundary in that plane.
class RENDERBASE_EXPORT CVyClipInfo
{
public:
  using Polygon = std::vector<OdGePoint2d>;

  OdGeMatrix3d m_matrix;
  Polygon m_boundary;
  // Keeps what lies outside the boundary instead.
  bool m_inverted = false;

  // The closed polygons of a path (curves flattened); subpaths of fewer than three points are
  // left out, and a repeated closing point is dropped.
  static std::vector<Polygon> PreparePointsFromBoundary(const QPainterPath& path);
  // Convex pieces that cover the polygon; an empty list for a polygon of fewer than three
  // points or one that crosses itself.
  static std::vector<Polygon> PolygonToConvexPolygons(const Polygon& polygon);
  // Even-odd test of the point against the boundary.
  bool Contains(const OdGePoint2d& point) const;
};
