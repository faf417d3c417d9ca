/*
 * Splits one simple polygon into convex pieces, each given as numbers into the caller's point
 * array. The entry function checks and cleans the contour, turns it counter-clockwise and has
 * Boost.Geometry confirm that it is valid. An outline that is already convex is returned whole;
 * otherwise it is cut into triangles by ear clipping, and neighbouring pieces are then joined
 * while the result stays convex. Those steps work on positions in the cleaned outline, which are
 * mapped back to the caller's numbers only at the end.
 */
#include "AECGeTriangulator.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <algorithm>
#include <cmath>

namespace bg = boost::geometry;

namespace
{
using Point = bg::model::d2::point_xy<double>;
// Counter-clockwise, closed.
using Ring = bg::model::ring<Point, false, true>;

// Twice the signed area of triangle o, a, b: positive for a left turn, negative for a right turn,
// near zero when straight. (0,0), (1,0), (0,1) gives 1.
double cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b)
{
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Pieces are lists of numbers into the counter-clockwise outline.
using Piece = std::vector<int>;

class Decomposer
{
public:
  explicit Decomposer(std::vector<OdGePoint2d> outline) : m_p(std::move(outline))
  {
    double extent = 0.0;
    for (const OdGePoint2d& p : m_p)
      extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // The tolerance is compared with cross products, which are areas, so it grows with the square
    // of the largest coordinate: an extent of 1000 gives 1e-6.
    m_eps = 1e-12 * std::max(extent * extent, 1.0);
  }

  bool isConvex(const Piece& piece) const
  {
    const size_t n = piece.size();
    // Relies on counter-clockwise order: only a clear right turn fails, so straight corners count
    // as convex.
    for (size_t i = 0; i < n; ++i)
      if (cross(m_p[piece[i]], m_p[piece[(i + 1) % n]], m_p[piece[(i + 2) % n]]) < -m_eps)
        return false;
    return true;
  }

  // Ear clipping; false when no ear is found (the outline was not simple after all).
  bool triangulate(std::vector<Piece>& triangles) const
  {
    std::vector<int> left(m_p.size());
    for (size_t i = 0; i < left.size(); ++i)
      left[i] = static_cast<int>(i);
    // Each pass removes one vertex or gives up, so the loop ends.
    while (left.size() > 3) {
      bool clipped = false;
      const size_t n = left.size();
      for (size_t i = 0; i < n && !clipped; ++i) {
        const int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
        const double turn = cross(m_p[a], m_p[b], m_p[c]);
        if (turn < -m_eps)
          continue;
        if (turn <= m_eps) {
          // A straight vertex adds nothing; dropping it keeps its neighbours joined.
          left.erase(left.begin() + static_cast<long>(i));
          clipped = true;
          break;
        }
        bool empty = true;
        for (int k : left) {
          if (k == a || k == b || k == c)
            continue;
          // The tolerance makes a vertex on the triangle's border block the ear as well, not just
          // one inside.
          if (cross(m_p[a], m_p[b], m_p[k]) >= -m_eps && cross(m_p[b], m_p[c], m_p[k]) >= -m_eps &&
              cross(m_p[c], m_p[a], m_p[k]) >= -m_eps) {
            empty = false;
            break;
          }
        }
        if (!empty)
          continue;
        triangles.push_back({a, b, c});
        left.erase(left.begin() + static_cast<long>(i));
        clipped = true;
      }
      if (!clipped)
        return false;
    }
    // A flat remainder is dropped, so success can still leave the list empty; the caller checks
    // for that.
    if (std::fabs(cross(m_p[left[0]], m_p[left[1]], m_p[left[2]])) > m_eps)
      triangles.push_back(left);
    return true;
  }

  // Joins pieces across shared edges while the union stays convex.
  void merge(std::vector<Piece>& pieces) const
  {
    bool joined = true;
    // A join shifts the later pieces, so the search starts over after each one. The result depends
    // on the order of the pieces and need not be the fewest possible.
    while (joined) {
      joined = false;
      for (size_t i = 0; i < pieces.size() && !joined; ++i)
        for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
          Piece together;
          if (join(pieces[i], pieces[j], together) && isConvex(together)) {
            pieces[i] = std::move(together);
            pieces.erase(pieces.begin() + static_cast<long>(j));
            joined = true;
          }
        }
    }
  }

private:
  // A has the edge (u, v) where B has (v, u): the union runs v..u along A, then u..v along B.
  static bool join(const Piece& a, const Piece& b, Piece& out)
  {
    const size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i) {
      const int u = a[i], v = a[(i + 1) % na];
      for (size_t k = 0; k < nb; ++k) {
        if (b[k] != v || b[(k + 1) % nb] != u)
          continue;
        out.clear();
        // With A = 0,1,2 and B = 0,2,3 the shared edge is u = 2, v = 0: A gives 0,1,2, and B adds
        // only 3, as its first two are already in.
        for (size_t s = 0; s < na; ++s)
          out.push_back(a[(i + 1 + s) % na]);
        for (size_t s = 2; s < nb; ++s)
          out.push_back(b[(k + s) % nb]);
        return true;
      }
    }
    return false;
  }

  std::vector<OdGePoint2d> m_p;
  double m_eps;
};
} // namespace

bool AECGe::Triangulator::ConvexDecompose(const std::vector<OdGePoint2d>& points,
                                          const std::vector<OdInt32>& contours, std::vector<OdInt32>& pieces)
{
  pieces.clear();
  // Exactly one contour is accepted, its length first: {4, 0, 1, 2, 3}.
  if (contours.empty() || contours[0] < 3 || contours.size() != static_cast<size_t>(contours[0]) + 1)
    return false;
  // Numbers into points, without repeats of the point before (and of the first at the end).
  std::vector<OdInt32> numbers;
  for (size_t i = 1; i < contours.size(); ++i) {
    const OdInt32 k = contours[i];
    if (k < 0 || static_cast<size_t>(k) >= points.size())
      return false;
    if (!std::isfinite(points[k].x) || !std::isfinite(points[k].y))
      return false;
    if (numbers.empty() || !points[numbers.back()].isEqualTo(points[k]))
      numbers.push_back(k);
  }
  while (numbers.size() > 1 && points[numbers.back()].isEqualTo(points[numbers.front()]))
    numbers.pop_back();
  if (numbers.size() < 3)
    return false;

  Ring ring;
  for (OdInt32 k : numbers)
    ring.push_back(Point(points[k].x, points[k].y));
  ring.push_back(ring.front());
  const double area = bg::area(ring);
  if (!std::isfinite(area) || area == 0.0)
    return false;
  // The area is signed by the ring's declared direction, so clockwise input is negative. Numbers
  // and ring are reversed together, since the validity check also expects that direction and the
  // turn tests depend on it.
  if (area < 0.0) {
    std::reverse(numbers.begin(), numbers.end());
    bg::reverse(ring);
  }
  // is_simple does not look for crossings of areal geometries; is_valid does.
  if (!bg::is_valid(ring))
    return false;

  std::vector<OdGePoint2d> outline;
  for (OdInt32 k : numbers)
    outline.push_back(points[k]);
  Decomposer decomposer(outline);
  std::vector<Piece> result;
  Piece whole(outline.size());
  for (size_t i = 0; i < whole.size(); ++i)
    whole[i] = static_cast<int>(i);
  if (decomposer.isConvex(whole)) {
    result.push_back(whole);
  } else {
    if (!decomposer.triangulate(result) || result.empty())
      return false;
    decomposer.merge(result);
  }
  // Output repeats the input's form, a length and then its numbers, piece after piece. A unit
  // square given clockwise as {4, 0, 3, 2, 1} comes back as {4, 1, 2, 3, 0}.
  for (const Piece& piece : result) {
    pieces.push_back(static_cast<OdInt32>(piece.size()));
    for (int i : piece)
      pieces.push_back(numbers[static_cast<size_t>(i)]);
  }
  return true;
}
