// The even-odd fill of an outline that reaches its holes by bridges there and back (as a solid
// hatch with islands draws itself): the holes stay open, the bridges add nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "cvyglevenodd.h"

namespace
{
double areaOf(const std::vector<OdGePoint3d>& triangles)
{
  double sum = 0.0;
  for (size_t t = 0; t + 3 <= triangles.size(); t += 3) {
    const OdGePoint3d &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
  }
  return sum;
}

bool covers(const std::vector<OdGePoint3d>& triangles, double x, double y)
{
  for (size_t t = 0; t + 3 <= triangles.size(); t += 3) {
    const OdGePoint3d &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
    auto side = [&](const OdGePoint3d& p, const OdGePoint3d& q) {
      return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    // A flat triangle covers nothing (a point on its line would pass the test below).
    if (std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) <= 0.0)
      continue;
    const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
      return true;
  }
  return false;
}

// A 10 x 10 square from the origin, then each hole (a square given by its corner and side),
// each joined to the origin by a bridge, as the hatch draws its loops.
std::vector<OdGePoint3d> squareWithHoles(const std::vector<std::pair<OdGePoint3d, double>>& holes,
                                         double z = 0)
{
  std::vector<OdGePoint3d> ring = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}, {0, 0, z}};
  for (const auto& hole : holes) {
    const OdGePoint3d& c = hole.first;
    const double s = hole.second;
    ring.insert(ring.end(),
                {OdGePoint3d(c.x, c.y, z), OdGePoint3d(c.x + s, c.y, z), OdGePoint3d(c.x + s, c.y + s, z),
                 OdGePoint3d(c.x, c.y + s, z), OdGePoint3d(c.x, c.y, z), OdGePoint3d(0, 0, z)});
  }
  return ring;
}
} // namespace

TEST(GLEvenOdd, HolesReachedByBridgesStayOpen)
{
  struct Case
  {
    const char* name;
    std::vector<OdGePoint3d> ring;
    double area;
    std::vector<std::pair<double, double>> open, filled;
  };
  const std::vector<Case> cases = {
    {"one hole", squareWithHoles({{{2, 2, 0}, 3}}), 91.0, {{3.5, 3.5}}, {{1, 1}, {8, 8}}},
    {"two holes",
     squareWithHoles({{{1, 1, 0}, 2}, {{6, 6, 0}, 3}}),
     87.0,
     {{2, 2}, {7.5, 7.5}},
     {{5, 5}, {1, 8}}},
    {"away from the plane of the screen",
     squareWithHoles({{{2, 2, 5}, 3}}, 5.0),
     91.0,
     {{3.5, 3.5}},
     {{8, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(VyGLEvenOdd::touchesItself(c.ring));
    const std::vector<OdGePoint3d> triangles = VyGLEvenOdd::triangles(c.ring);
    EXPECT_NEAR(areaOf(triangles), c.area, 1e-9);
    for (const auto& p : c.open)
      EXPECT_FALSE(covers(triangles, p.first, p.second)) << p.first << "," << p.second;
    for (const auto& p : c.filled)
      EXPECT_TRUE(covers(triangles, p.first, p.second)) << p.first << "," << p.second;
  }
  // A plain outline passes through no point twice: the simple fill takes it.
  EXPECT_FALSE(VyGLEvenOdd::touchesItself({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
}
