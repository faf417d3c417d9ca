// The modeller's operations on its kernel, each against numbers worked out by hand: a region of a
// square and a half circle, two overlapping boxes united, subtracted and intersected, a square
// lofted into a circle, an L turned by a quarter turn, the union sliced by a slanted plane, an
// ellipse and a rational spline; each filed as text and read back with the same measures. Bodies
// that cannot be combined are refused with the reason, both as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcisModeler.h"

namespace
{
struct BodyDeleter
{
  void operator()(BODY* b) const { api_del_entity(b); }
};
using BodyPtr = std::unique_ptr<BODY, BodyDeleter>;

EDGE* line(const position& a, const position& b)
{
  EDGE* e = nullptr;
  EXPECT_TRUE(api_curve_line(a, b, e).ok());
  return e;
}

EDGE* arc(const position& c, double r, double a0, double a1)
{
  EDGE* e = nullptr;
  EXPECT_TRUE(api_curve_arc(c, r, a0, a1, e).ok());
  return e;
}

BODY* wire(std::vector<EDGE*> edges)
{
  BODY* w = nullptr;
  EXPECT_TRUE(api_make_ewire(int(edges.size()), edges.data(), w).ok());
  for (EDGE* e : edges)
    api_del_entity(e->owner_body());
  return w;
}

BODY* square(double x, double y, double z, double s)
{
  return wire({line({x, y, z}, {x + s, y, z}), line({x + s, y, z}, {x + s, y + s, z}),
               line({x + s, y + s, z}, {x, y + s, z}), line({x, y + s, z}, {x, y, z})});
}

BODY* cover(BODY* w)
{
  BODY* sheet = nullptr;
  const outcome o = api_cover_planar_wires({w}, sheet);
  EXPECT_TRUE(o.ok()) << o.error_text();
  api_del_entity(w);
  return sheet;
}

FACE* faceOf(BODY* b) { return b->lump()->shell()->face(); }

BODY* box(double x, double y, double s)
{
  BodyPtr sheet(cover(square(x, y, 0, s)));
  BODY* made = nullptr;
  EXPECT_TRUE(api_sweep_face(faceOf(sheet.get()), SPAvector(0, 0, s), true, made).ok());
  return made;
}

// The 10 x 10 square with a half circle of radius 5 on its right side.
BODY* bulged()
{
  return cover(wire({line({0, 0, 0}, {10, 0, 0}), arc({10, 5, 0}, 5, -M_PI / 2, M_PI / 2),
                     line({10, 10, 0}, {0, 10, 0}), line({0, 10, 0}, {0, 0, 0})}));
}

mass_props measured(BODY* b)
{
  mass_props p;
  const outcome o = is_sheet_body(b) ? api_sheet_area_props(b, p) : api_body_mass_props(b, p);
  EXPECT_TRUE(o.ok()) << o.error_text();
  return p;
}

BODY* reread(BODY* b)
{
  std::vector<std::string> text;
  EXPECT_TRUE(api_save_body_text(b, text).ok());
  BODY* back = nullptr;
  const outcome o = api_restore_body_text(text, back);
  EXPECT_TRUE(o.ok()) << o.error_text();
  return back;
}

TEST(AcisKernel, EachOperationHasTheVolumeOrAreaWorkedOutByHand)
{
  const double areaBulged = 100 + 12.5 * M_PI;
  struct Case
  {
    const char* what;
    std::function<BODY*()> make;
    double measure; // the volume, or a sheet's area
    std::vector<double> centroid;
  } cases[] = {
    {"a region of a square and a half circle",
     bulged,
     areaBulged,
     {(500 + 12.5 * M_PI * (10 + 20 / (3 * M_PI))) / areaBulged, 5, 0}},
    {"an ellipse's region",
     [] {
       EDGE* e = nullptr;
       EXPECT_TRUE(
         api_curve_ellipse({3, 4, 0}, SPAvector(4, 0, 0), unit_vector(0, 0, 1), 0.5, 0, 2 * M_PI, e).ok());
       return cover(wire({e}));
     },
     8 * M_PI,
     {3, 4, 0}},
    {"a rational spline's region (a circle of radius 5)",
     [] {
       const double w = std::sqrt(0.5);
       const std::vector<position> pts = {{5, 0, 0},   {5, 5, 0},  {0, 5, 0},  {-5, 5, 0}, {-5, 0, 0},
                                          {-5, -5, 0}, {0, -5, 0}, {5, -5, 0}, {5, 0, 0}};
       EDGE* e = nullptr;
       EXPECT_TRUE(
         api_curve_nurbs(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, pts, {1, w, 1, w, 1, w, 1, w, 1}, e).ok());
       return cover(wire({e}));
     },
     25 * M_PI,
     {0, 0, 0}},
    {"two overlapping boxes united",
     [] {
       BODY* a = box(0, 0, 10);
       EXPECT_TRUE(api_boolean(box(5, 5, 10), a, UNION).ok());
       return a;
     },
     1750,
     {7.5, 7.5, 5}},
    {"the second box subtracted",
     [] {
       BODY* a = box(0, 0, 10);
       EXPECT_TRUE(api_boolean(box(5, 5, 10), a, SUBTRACTION).ok());
       return a;
     },
     750,
     {(500 - 25 * 7.5) / 75, (500 - 25 * 7.5) / 75, 5}},
    {"the boxes intersected",
     [] {
       BODY* a = box(0, 0, 10);
       EXPECT_TRUE(api_boolean(box(5, 5, 10), a, INTERSECTION).ok());
       return a;
     },
     250,
     {7.5, 7.5, 5}},
    // Ruled between the square's edges and the circle's quarters: V = h (A + C + 200 sqrt 2 / pi) / 3.
    {"a square lofted into a circle 10 above it",
     [] {
       BodyPtr s(square(0, 0, 0, 10)), c(wire({arc({5, 5, 10}, 5, 0, 2 * M_PI)}));
       BODY* made = nullptr;
       EXPECT_TRUE(api_loft_wires({s.get(), c.get()}, true, made).ok());
       return made;
     },
     10.0 / 3 * (100 + 25 * M_PI + 200 * std::sqrt(2.0) / M_PI),
     {5, 5}},
    // Pappus: area 24 at 2 from the axis, a quarter turn.
    {"an L turned by 90 degrees about Y",
     [] {
       BodyPtr l(
         cover(wire({line({0, 0, 0}, {6, 0, 0}), line({6, 0, 0}, {6, 2, 0}), line({6, 2, 0}, {2, 2, 0}),
                     line({2, 2, 0}, {2, 8, 0}), line({2, 8, 0}, {0, 8, 0}), line({0, 8, 0}, {0, 0, 0})})));
       BODY* made = nullptr;
       EXPECT_TRUE(
         api_revolve_face(faceOf(l.get()), {0, 0, 0}, unit_vector(0, 1, 0), M_PI / 2, true, made).ok());
       return made;
     },
     24 * M_PI,
     {}},
    {"the profile with arcs turned by 90 degrees about y = -1",
     [] {
       BodyPtr p(bulged());
       BODY* made = nullptr;
       EXPECT_TRUE(
         api_revolve_face(faceOf(p.get()), {0, -1, 0}, unit_vector(1, 0, 0), M_PI / 2, true, made).ok());
       return made;
     },
     3 * M_PI * areaBulged,
     {}},
    // Below z = 3 + 0.3 x + 0.15 y over the union's L of area 175 and centroid (7.5, 7.5).
    {"the union's part below a slanted plane",
     [] {
       BodyPtr a(box(0, 0, 10));
       EXPECT_TRUE(api_boolean(box(5, 5, 10), a.get(), UNION).ok());
       BODY* part = nullptr;
       const SPAvector n = SPAvector(0.3, 0.15, -1);
       EXPECT_TRUE(api_slice_body(a.get(), {0, 0, 3}, unit_vector(n), part).ok());
       return part;
     },
     3 * 175 + 0.3 * 1312.5 + 0.15 * 1312.5,
     {}},
    {"and above it",
     [] {
       BodyPtr a(box(0, 0, 10));
       EXPECT_TRUE(api_boolean(box(5, 5, 10), a.get(), UNION).ok());
       BODY* part = nullptr;
       const SPAvector n = SPAvector(-0.3, -0.15, 1);
       EXPECT_TRUE(api_slice_body(a.get(), {0, 0, 3}, unit_vector(n), part).ok());
       return part;
     },
     1750 - (3 * 175 + 0.3 * 1312.5 + 0.15 * 1312.5),
     {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BodyPtr made(c.make());
    ASSERT_NE(made, nullptr);
    const mass_props p = measured(made.get());
    EXPECT_NEAR(p.volume, c.measure, 1e-6);
    const double at[3] = {p.centroid.x, p.centroid.y, p.centroid.z};
    for (size_t i = 0; i < c.centroid.size(); ++i)
      EXPECT_NEAR(at[i], c.centroid[i], 1e-6) << "centroid " << i;
    // Filed as text and read back: the same measures.
    BodyPtr back(reread(made.get()));
    ASSERT_NE(back, nullptr);
    const mass_props q = measured(back.get());
    EXPECT_NEAR(q.volume, p.volume, 1e-9);
    EXPECT_NEAR(q.centroid.x, p.centroid.x, 1e-9);
    EXPECT_NEAR(q.centroid.z, p.centroid.z, 1e-9);
  }
}

TEST(AcisKernel, ExactBodiesAreFacettedRayTestedAndMovedByTheKernel)
{
  BodyPtr p(bulged());
  BODY* turned = nullptr;
  ASSERT_TRUE(
    api_revolve_face(faceOf(p.get()), {0, -1, 0}, unit_vector(1, 0, 0), M_PI / 2, true, turned).ok());
  BodyPtr ring(turned);
  EXPECT_TRUE(turned->held_exactly());
  ENTITY_LIST faces;
  api_get_faces(turned, faces);
  bool toroidal = false;
  for (int i = 0; i < faces.count(); ++i)
    toroidal = toroidal || is_toroidal_face(faces[i]);
  EXPECT_TRUE(toroidal) << "the half circle turns into part of a torus";
  // On the torus: the half circle's outermost point a quarter of the way round is on the face,
  // two thirds round (past the quarter turn) on its surface but off the face.
  for (int i = 0; i < faces.count(); ++i) {
    if (!is_toroidal_face(faces[i]))
      continue;
    auto* torus = static_cast<FACE*>(faces[i]);
    point_face_containment on = point_unknown_face;
    const double q = M_PI / 4, past = 2 * M_PI / 3;
    ASSERT_TRUE(api_point_in_face({15, -1 + 6 * std::cos(q), 6 * std::sin(q)}, torus, on).ok());
    EXPECT_EQ(on, point_inside_face);
    ASSERT_TRUE(api_point_in_face({15, -1 + 6 * std::cos(past), 6 * std::sin(past)}, torus, on).ok());
    EXPECT_EQ(on, point_outside_face);
    ASSERT_TRUE(api_point_in_face({15, 20, 20}, torus, on).ok());
    EXPECT_EQ(on, point_unknown_face);
  }
  // The mesh closes round the volume: the divergence of its triangles is the volume.
  INDEXED_MESH mesh;
  facet_options fine;
  fine.surfaceTolerance = 1e-3;
  ASSERT_TRUE(api_facet_entity(turned, fine, mesh).ok());
  double v = 0;
  for (int t = 0; t < mesh.triangle_count(); ++t) {
    const position& a = mesh.vertices[size_t(mesh.triangles[size_t(3 * t)])];
    const position& b = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 1)])];
    const position& c = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 2)])];
    v += (SPAvector(a.x, a.y, a.z) % (SPAvector(b.x, b.y, b.z) * SPAvector(c.x, c.y, c.z))) / 6;
  }
  EXPECT_NEAR(v, measured(turned).volume, 1e-2 * measured(turned).volume);
  // Points in and out, and a ray through it meets two faces.
  point_containment where = point_outside;
  ASSERT_TRUE(api_point_in_body({5, 4, 1}, turned, where).ok());
  EXPECT_EQ(where, point_inside);
  ASSERT_TRUE(api_point_in_body({5, 4, -1}, turned, where).ok());
  EXPECT_EQ(where, point_outside);
  ENTITY_LIST targets, hits;
  targets.add(turned);
  std::vector<double> params;
  ASSERT_TRUE(api_raytest_ents({5, 4, -5}, unit_vector(0, 0, 1), 0, 0, targets, hits, params).ok());
  ASSERT_EQ(params.size(), 2u);
  EXPECT_NEAR(params[0], 5, 1e-6); // the profile's own face at z = 0
  // Moved as a whole, its measures move with it.
  SPAtransf t;
  t.m[0][3] = 100;
  const double before = measured(turned).centroid.x;
  ASSERT_TRUE(api_apply_transf(turned, t).ok());
  EXPECT_NEAR(measured(turned).centroid.x, before + 100, 1e-9);
  EXPECT_TRUE(turned->held_exactly());
}

TEST(AcisKernel, WhatCannotBeCombinedIsRefusedWithItsReasonAndBothStay)
{
  BodyPtr solid(box(0, 0, 10));
  BODY* region = cover(square(0, 0, 0, 5));
  outcome o = api_boolean(region, solid.get(), UNION);
  EXPECT_EQ(o.error_text(), "a solid and a region cannot be combined");
  BODY* tilted =
    cover(wire({line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {5, 0, 5}), line({5, 0, 5}, {0, 0, 0})}));
  BodyPtr flat(cover(square(0, 0, 0, 5)));
  o = api_boolean(tilted, flat.get(), UNION);
  EXPECT_EQ(o.error_text(), "the regions do not lie in one plane");
  EXPECT_NEAR(measured(solid.get()).volume, 1000, 1e-9);
  EXPECT_NEAR(measured(flat.get()).volume, 25, 1e-9);
  api_del_entity(region);
  api_del_entity(tilted);
  // A loop that crosses itself covers nothing.
  BodyPtr bow(wire({line({0, 0, 0}, {10, 10, 0}), line({10, 10, 0}, {10, 0, 0}), line({10, 0, 0}, {0, 10, 0}),
                    line({0, 10, 0}, {0, 0, 0})}));
  BODY* sheet = nullptr;
  EXPECT_EQ(api_cover_planar_wires({bow.get()}, sheet).error_text(), "the loop crosses itself");
  EXPECT_EQ(sheet, nullptr);
  // A profile across the axis does not turn.
  BodyPtr across(cover(square(-2, 0, 0, 4)));
  BODY* made = nullptr;
  EXPECT_EQ(
    api_revolve_face(faceOf(across.get()), {0, 0, 0}, unit_vector(0, 1, 0), M_PI, true, made).error_text(),
    "the profile crosses the axis");
  EXPECT_EQ(made, nullptr);
  // Exact text that is not the kernel's, or was changed since it was written, is refused.
  EXPECT_FALSE(api_restore_body_text({"noru-body 3 2", "nonsense", "more"}, made).ok());
  EXPECT_EQ(made, nullptr);
  BodyPtr p(bulged());
  BODY* turned = nullptr;
  ASSERT_TRUE(
    api_revolve_face(faceOf(p.get()), {0, -1, 0}, unit_vector(1, 0, 0), M_PI / 2, true, turned).ok());
  BodyPtr ring(turned);
  std::vector<std::string> text;
  ASSERT_TRUE(api_save_body_text(turned, text).ok());
  ASSERT_EQ(text[0].rfind("noru-body 3 ", 0), 0u);
  for (std::string& l : text)
    if (l.rfind("Curves ", 0) == 0)
      l = "Curves 999999999";
  const outcome damaged = api_restore_body_text(text, made);
  EXPECT_EQ(damaged.error_text(), "the exact body's data is damaged: its check does not match");
  EXPECT_EQ(made, nullptr);
}

// The exact text below its first line, and the lines again with that line's count and check made
// to match: a crafted file passes the check, so only the bounded reading stands between it and
// the kernel's reader.
std::string exactText(const std::vector<std::string>& lines)
{
  std::string text;
  for (size_t i = 1; i < lines.size(); ++i)
    text += lines[i] + "\n";
  return text;
}

std::vector<std::string> sealed(const std::string& text)
{
  std::vector<std::string> lines(1);
  std::uint64_t h = 1469598103934665603ull;
  std::string line;
  for (char c : text) {
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    if (c == '\n')
      lines.push_back(line), line.clear();
    else
      line += c;
  }
  if (!line.empty()) {
    lines.push_back(line);
    h = (h ^ '\n') * 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  lines[0] = "noru-body 3 " + std::to_string(lines.size() - 1) + " " + buf;
  return lines;
}

// The text with the line n lines after the first line that is marker (or starts with it) replaced.
std::string replaced(std::string text, const std::string& marker, int n, const std::string& with)
{
  size_t at = text.rfind(marker, 0) == 0 ? 0 : text.find("\n" + marker);
  if (at == std::string::npos)
    return "marker " + marker + " not found";
  if (at != 0 || text.rfind(marker, 0) != 0)
    ++at;
  for (int k = 0; k < n; ++k)
    at = text.find('\n', at) + 1;
  const size_t end = text.find('\n', at);
  return text.replace(at, end - at, with);
}

// Sections of the kernel's text, empty but for the shapes given.
std::string shapesOnly(const std::string& shapes, int count)
{
  return "\nCASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\nPolygon3D 0\n"
         "PolygonOnTriangulations 0\nSurfaces 0\nTriangulations 0\n\nTShapes " +
         std::to_string(count) + "\n" + shapes + "\n+1 0 \n";
}

// The first plane (a one-line record) of the surfaces section made a cone of a semi-angle past a
// quarter turn, which the kernel cannot make: its reader leaves it out without a word.
std::string coneTooWide(std::string text)
{
  const size_t at = text.find("\n1 ", text.find("\nSurfaces "));
  return text.replace(at + 1, text.find('\n', at + 1) - at - 1, "3 0 0 0 0 0 1 1 0 0 0 1 0 1 2");
}

// The first line (a one-line record) of a section of curves made one of no direction.
std::string lineOfNoDirection(std::string text, const char* section, const char* line)
{
  const size_t at = text.find("\n1 ", text.find(section));
  return text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
}

const char kVertex[] = "Ve\n1e-07\n0 0 0\n0 0\n\n0101101\n*\n";

TEST(AcisKernel, CraftedKernelTextIsRefusedQuicklyWithItsReasonAndAGoodOneIsRead)
{
  BodyPtr p(bulged());
  BODY* turned = nullptr;
  ASSERT_TRUE(
    api_revolve_face(faceOf(p.get()), {0, -1, 0}, unit_vector(1, 0, 0), M_PI / 2, true, turned).ok());
  BodyPtr ring(turned);
  std::vector<std::string> lines;
  ASSERT_TRUE(api_save_body_text(turned, lines).ok());
  ASSERT_EQ(lines[0].rfind("noru-body 3 ", 0), 0u);
  const std::string good = exactText(lines);
  ASSERT_EQ(sealed(good), lines);

  // Sub-shapes shared over and over: each compound holds the one before it twice.
  std::string doubling = kVertex;
  for (int k = 0; k < 24; ++k) {
    const std::string before = std::to_string(25 - k);
    doubling += "Co\n\n1100000\n+" + before + " 0 +" + before + " 0 *\n";
  }
  std::string nested = kVertex;
  for (int k = 0; k < 40; ++k)
    nested += "Co\n\n1100000\n+" + std::to_string(41 - k) + " 0 *\n";
  std::string chained = "Locations 12\n1\n1 0 0 0\n0 1 0 0\n0 0 1 0\n2 1 1 1 1 0\n";
  for (int k = 2; k <= 11; ++k)
    chained += "2 " + std::to_string(k) + " 1 " + std::to_string(k) + " 1 0\n";
  chained.pop_back();
  std::string deepCurve;
  for (int k = 0; k < 12; ++k)
    deepCurve += "8 0 1 ";

  const struct
  {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
    {"a huge count of curves", replaced(good, "Curves ", 0, "Curves 999999999"),
     "the section \"Curves\" declares 999999999 records, more than its text can hold"},
    {"a huge count of locations", replaced(good, "Locations ", 0, "Locations 2000000000"),
     "the section \"Locations\" declares 2000000000 records"},
    {"a huge count of shapes", replaced(good, "TShapes ", 0, "TShapes 1999999999"),
     "the section \"TShapes\" declares 1999999999 records"},
    {"a count past the kernel's integers", replaced(good, "Surfaces ", 0, "Surfaces 99999999999999999999"),
     "the count is out of range"},
    {"the shapes cut off", good.substr(0, good.find("TShapes") + (good.size() - good.find("TShapes")) / 2),
     "the text ends where"},
    {"the sections cut off", good.substr(0, good.find("Surfaces")),
     "the text ends where Surfaces should stand"},
    {"a negative curve index", replaced(good, "Ed", 2, "1  -7 0 0 1"), "the curve index -7 is out of range"},
    {"an edge's range reversed", replaced(good, "Ed", 2, "1  1 0 6.5 6"),
     "an edge's parameter range is empty or reversed"},
    {"a sub-shape's location glued to its reference", replaced(good, "+1 0", 0, "+1+0"),
     "the shape reference is not a whole number"},
    {"a negative location", replaced(good, "+1 0", 0, "+1 -1"), "the location index -1 is out of range"},
    {"a shape past the last", replaced(good, "+1 0", 0, "+99999 0"),
     "the shape reference 99999 is out of range"},
    {"a shape not read yet", replaced(good, "+", 0, "+1 0 *"), "a shape refers to one not read before it"},
    {"curves nested deep", replaced(good, "Curves ", 1, deepCurve + "1 0 0 0 1 0 0"),
     "curves are nested more than 8 deep"},
    {"a coordinate that is not a number", replaced(good, "Ve", 2, "nan 0 0"),
     "the vertex's coordinate is not a finite number"},
    {"a coordinate past any drawing", replaced(good, "Ve", 2, "1e300 0 0"),
     "the vertex's coordinate 1e300 is out of range"},
    {"a coordinate past the doubles", replaced(good, "Ve", 2, "1e999 0 0"),
     "the vertex's coordinate is out of range"},
    {"a spline of a huge pole count", replaced(good, "Curves ", 1, "7 0 0  1 999999999 2"),
     "the curve's pole count 999999999 is out of range"},
    {"a spline whose knots go back", replaced(good, "Curves ", 1, "7 0 0  1 2 2  0 0 0  1 0 0  1 2 0 2"),
     "the knots of a spline do not increase"},
    {"a spline whose multiplicities do not match its poles",
     replaced(good, "Curves ", 1, "7 0 0  1 2 2  0 0 0  1 0 0  0 1 1 1"),
     "a spline's knot multiplicities do not match its poles"},
    {"a cone the kernel cannot make", coneTooWide(good),
     "the exact body's data does not make a valid shape: a face has no surface"},
    {"a line of no direction, which the kernel cannot make",
     lineOfNoDirection(good, "\nCurves ", "1 0 0 0 0 0 0"),
     "the exact body's data does not make a valid shape: an edge has lost its curve"},
    {"a 2D line of no direction", lineOfNoDirection(good, "\nCurve2ds ", "1 0 0 0 0"),
     "the exact body's data does not make a valid shape: an edge has lost its curve on a face"},
    {"a spline past the kernel's degree", replaced(good, "Curves ", 1, "7 0 0  26 2 2"),
     "the curve's degree 26 is out of range"},
    {"meshes", replaced(good, "Triangulations ", 0, "Triangulations 1"),
     "the section \"Triangulations\" holds meshes"},
    {"a kind of shape the kernel lacks", replaced(good, "Wi", 0, "Xx"),
     "a shape's kind \"Xx\" is none of the kernel's"},
    {"locations composed of each other", replaced(good, "Locations ", 0, chained),
     "a location is composed of more than 1000 moves"},
    {"a location to a huge power",
     replaced(good, "Locations ", 0, "Locations 2\n1\n1 0 0 0\n0 1 0 0\n0 0 1 0\n2 1 1000000000 0"),
     "the composed location's power 1000000000 is out of range"},
    {"shared references that multiply", shapesOnly(doubling, 25),
     "the shapes share sub-shapes more than 4000000 times over"},
    {"compounds nested deep", shapesOnly(nested, 41), "shapes are nested more than 32 deep"},
    {"another version of the text", replaced(good, "CASCADE", 0, "CASCADE Topology V3, (c) Open Cascade"),
     "it does not start as the kernel's text of the version the modeller writes"},
    {"text after the shape", good + "+1 0\n", "text follows the shape"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.text, good);
    BODY* made = nullptr;
    const auto start = std::chrono::steady_clock::now();
    const outcome o = api_restore_body_text(sealed(c.text), made);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(o.error_text().rfind("the exact body's data ", 0), 0u) << o.error_text();
    EXPECT_NE(o.error_text().find(c.reason), std::string::npos) << o.error_text();
    // Far from a bound of time: a refusal reads the text once.
    EXPECT_LT(seconds, 5.0);
    api_del_entity(made);
  }

  // The good text, sealed again, is read: the same body.
  BODY* back = nullptr;
  const outcome o = api_restore_body_text(sealed(good), back);
  ASSERT_TRUE(o.ok()) << o.error_text();
  BodyPtr again(back);
  EXPECT_NEAR(measured(back).volume, measured(turned).volume, 1e-9);
  // A vertex shared twice in a compound passes the reading; what the kernel makes of it is its own.
  BODY* lone = nullptr;
  EXPECT_NE(
    api_restore_body_text(sealed(shapesOnly(std::string(kVertex) + "Co\n\n1100000\n+2 0 +2 0 *\n", 2)), lone)
      .error_text()
      .rfind("the exact body's data is refused", 0),
    0u);
  api_del_entity(lone);
}
} // namespace
