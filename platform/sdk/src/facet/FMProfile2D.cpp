/*
 * Answers questions about the nesting and area of a 2D profile, and unites two profiles through
 * Boost.Geometry. A contour counts as a hole by how many others enclose it, and both the hole
 * filters and the union rest on that test. For a union, each profile is flattened into polygons
 * with their holes, the two sets are merged, and the rings are turned back into contours, so
 * curved edges come out as straight segments.
 */
#include <algorithm>
#include <cmath>

// Boost.Geometry trips GCC's flow warnings inside its own headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include "FacetModeler/FMProfile2DBool.h"
#include "OdError.h"

namespace bg = boost::geometry;

namespace FacetModeler
{
// ---- Profile2D

const Contour2D& Profile2D::operator[](unsigned int index) const
{
  if (index >= m_contours.size())
    throw OdError_InvalidIndex();
  return m_contours[index];
}

Contour2D& Profile2D::operator[](unsigned int index)
{
  if (index >= m_contours.size())
    throw OdError_InvalidIndex();
  return m_contours[index];
}

// Adds signed values, so a hole reduces the total only if it runs opposite to its outer contour:
// 100 and -20 give 80.
double Profile2D::signedArea() const
{
  double sum = 0.0;
  for (const Contour2D& c : m_contours)
    sum += c.signedArea();
  return sum;
}

double Profile2D::perimeter() const
{
  double sum = 0.0;
  for (const Contour2D& c : m_contours)
    sum += c.length();
  return sum;
}

// Counts the other contours that enclose this one; an odd count makes a hole. With three nested
// squares the counts are 0, 1 and 2, so the middle one is a hole and the innermost is solid again.
// A bad index throws through operator[].
bool Profile2D::isHole(unsigned int index, const OdGeTol& tol) const
{
  const Contour2D& c = (*this)[index];
  int depth = 0;
  for (unsigned int i = 0; i < m_contours.size(); ++i)
    if (i != index && c.isInsideContour(m_contours[i], true, tol))
      ++depth;
  return depth % 2 == 1;
}

void Profile2D::getWithoutHoles(Profile2D& result, const OdGeTol& tol) const
{
  // Collecting into a local profile lets the caller pass this same profile as result.
  Profile2D out;
  for (unsigned int i = 0; i < m_contours.size(); ++i)
    if (!isHole(i, tol))
      out.push_back(m_contours[i]);
  result = out;
}

void Profile2D::getHoles(Profile2D& result, const OdGeTol& tol) const
{
  Profile2D out;
  for (unsigned int i = 0; i < m_contours.size(); ++i)
    if (isHole(i, tol))
      out.push_back(m_contours[i]);
  result = out;
}

// An empty profile succeeds with an empty contour; with two or more contours, the output is left
// untouched.
Result Profile2D::getSingleContour(Contour2D& contour, const OdGeTol& tol) const
{
  if (m_contours.size() > 1)
    return erWrongParameters;
  contour = m_contours.empty() ? Contour2D() : m_contours.front();
  return erOk;
}

// ---- Profile2DBool

namespace
{
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false, true>; // counter-clockwise, closed
using MultiPolygon = bg::model::multi_polygon<Polygon>;

bg::model::ring<Point, false, true> ringOf(const Contour2D& c, double deviation)
{
  OdGePoint2dArray pts;
  c.flatten(pts, deviation);
  bg::model::ring<Point, false, true> ring;
  for (const OdGePoint2d& p : pts)
    ring.push_back(Point(p.x, p.y));
  if (!ring.empty())
    ring.push_back(ring.front());
  return ring;
}

// Outer contours with the holes that lie in them, as polygons.
MultiPolygon regionOf(const Profile2D& profile, double deviation, const OdGeTol& tol)
{
  MultiPolygon region;
  std::vector<unsigned int> holes;
  for (unsigned int i = 0; i < profile.size(); ++i) {
    if (profile[i].numVerts() < 2)
      continue;
    if (profile.isHole(i, tol)) {
      holes.push_back(i);
      continue;
    }
    Polygon poly;
    poly.outer() = ringOf(profile[i], deviation);
    region.push_back(poly);
  }
  // k counts only the contours that got a polygon, so the skip test here must match the first
  // loop's. For outer A, hole, outer B, contour 2 pairs with region[1].
  for (unsigned int h : holes) {
    // The innermost outer contour holding the hole takes it.
    for (unsigned int i = 0, k = 0; i < profile.size(); ++i) {
      if (profile[i].numVerts() < 2 || profile.isHole(i, tol))
        continue;
      if (profile[h].isInsideContour(profile[i], true, tol)) {
        region[k].inners().push_back(ringOf(profile[h], deviation));
        break;
      }
      ++k;
    }
  }
  // Gives outer and inner rings the directions their types demand, so the input contours may run
  // either way.
  for (Polygon& p : region)
    bg::correct(p);
  return region;
}

Contour2D contourOf(const bg::model::ring<Point, false, true>& ring)
{
  Contour2D c;
  // The ring repeats its first point at the end.
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    c.appendVertex(OdGePoint2d(bg::get<0>(ring[i]), bg::get<1>(ring[i])));
  c.setClosed(true);
  return c;
}

double sizeOf(const Profile2D& a, const Profile2D& b)
{
  OdGeExtents2d all;
  for (const Profile2D* p : {&a, &b})
    for (const Contour2D& c : *p) {
      OdGeExtents2d e;
      c.getGeomExtens(e);
      all.addExt(e);
    }
  return all.isValidExtents() ? all.diagonal().length() : 0.0;
}
} // namespace

Result Profile2DBool::evaluate(BooleanOperation operation, const Contour2D& a, const Contour2D& b,
                               Profile2D& result) const
{
  return evaluate(operation, Profile2D(a), Profile2D(b), result);
}

Result Profile2DBool::evaluate(BooleanOperation operation, const Profile2D& a, const Profile2D& b,
                               Profile2D& result) const
{
  if (operation != eUnion)
    return erNotImplemented;
  for (const Profile2D* p : {&a, &b})
    for (const Contour2D& c : *p)
      if (!c.isClosed() && c.numVerts() > 1)
        return erWrongParameters;
  // The larger of the point tolerance and a millionth of the overall diagonal: a size of 5000
  // allows 0.005 unless the tolerance is larger.
  const double deviation = std::max(m_tol.equalPoint(), 1e-6 * sizeOf(a, b));
  MultiPolygon out;
  bg::union_(regionOf(a, deviation, m_tol), regionOf(b, deviation, m_tol), out);
  Profile2D made;
  for (const Polygon& poly : out) {
    made.push_back(contourOf(poly.outer()));
    for (const auto& inner : poly.inners())
      made.push_back(contourOf(inner));
  }
  // Assigned last, so a or b may be the same object as result, and an error return leaves it
  // unchanged.
  result = made;
  return erOk;
}
} // namespace FacetModeler
