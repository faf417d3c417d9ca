// Holes drilled by a cylinder, exact volumes and second moments, solids apart united, and bodies
// saved as text and read back, the reader refusing damaged texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AcisModeler.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Hands the body back through api_del_entity, so a test that stops early at a failed ASSERT still
// frees what its BodyPtr holds.
struct BodyDeleter
{
  void operator()(BODY* b) const { api_del_entity(b); }
};
using BodyPtr = std::unique_ptr<BODY, BodyDeleter>;

// The base runs from the origin to (w, h) in the plane z = 0 and the solid rises to z = height, so
// each expected value below can be read straight off the sizes. The check is an EXPECT because
// gtest's ASSERT macros return without a value and do not compile in a function that returns one.
BodyPtr prism(double w, double h, double height)
{
  BODY* b = nullptr;
  EXPECT_TRUE(api_make_prism_from_polygon({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}}, height, b).ok());
  return BodyPtr(b);
}

// Returned raw, not as a BodyPtr: callers pass it straight to api_boolean as the tool and do not
// delete it afterwards.
BODY* cylinder(double x, double y, double z, double length, double r)
{
  BODY* c = nullptr;
  EXPECT_TRUE(api_make_cylinder({x, y, z}, {0, 0, length}, r, c).ok());
  return c;
}

mass_props propsOf(BODY* b)
{
  mass_props p;
  const outcome o = api_body_mass_props(b, p);
  EXPECT_TRUE(o.ok()) << o.error_text();
  return p;
}

int count(BODY* b, outcome (*get)(ENTITY*, ENTITY_LIST&))
{
  ENTITY_LIST l;
  get(b, l);
  return l.count();
}

// The answer starts as point_boundary, which no caller here expects, so a call that leaves it
// unset cannot pass by luck.
point_containment where(BODY* b, const position& p)
{
  point_containment answer = point_boundary;
  EXPECT_TRUE(api_point_in_body(p, b, answer).ok());
  return answer;
}

// The faceted volume, which only closes when every face is wound outward.
double facetedVolume(BODY* b)
{
  INDEXED_MESH mesh;
  facet_options fine;
  // The wall of the drilled hole has an area of 2 pi * 2 * 3, about 37.7; facets within 1e-4 of it
  // put the volume off by at most about 0.004, inside the 1e-2 the test allows.
  fine.surfaceTolerance = 1e-4;
  EXPECT_TRUE(api_facet_entity(b, fine, mesh).ok());
  double v = 0;
  for (int t = 0; t < mesh.triangle_count(); ++t) {
    const position& a = mesh.vertices[size_t(mesh.triangles[size_t(3 * t)])];
    const position& b2 = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 1)])];
    const position& c = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 2)])];
    const SPAvector va(a.x, a.y, a.z), vb(b2.x, b2.y, b2.z), vc(c.x, c.y, c.z);
    // The signed volume of the tetrahedron from the origin to the triangle, a dot product with a
    // cross product. Triangles facing away from the origin add and those facing it subtract, so a
    // face wound the wrong way shifts the sum.
    v += (va % (vb * vc)) / 6;
  }
  return v;
}
} // namespace

TEST(AcisHole, ACylinderThroughABoxDrillsAHoleOfExactVolume)
{
  BodyPtr box = prism(20, 10, 3);
  // The tool comes first and the body to be cut second; the result is left in the second. The
  // cylinder's ends lie exactly in the planes of the box's bottom and top, z = 0 and z = 3.
  ASSERT_TRUE(api_boolean(cylinder(10, 5, 0, 3, 2), box.get(), SUBTRACTION).ok());
  const mass_props p = propsOf(box.get());
  EXPECT_NEAR(p.volume, 600 - 12 * kPi, 1e-9);
  EXPECT_NEAR(facetedVolume(box.get()), p.volume, 1e-2);
  EXPECT_NEAR(p.centroid.x, 10, 1e-6);
  EXPECT_NEAR(p.centroid.y, 5, 1e-6);
  EXPECT_NEAR(p.centroid.z, 1.5, 1e-6);
  // Six faces of the box and the hole's wall; two circles more.
  EXPECT_EQ(count(box.get(), api_get_faces), 7);
  EXPECT_EQ(count(box.get(), api_get_edges), 14);
  EXPECT_EQ(where(box.get(), {10, 5, 1.5}), point_outside);
  // 2.5 from the axis of a hole of radius 2, so in the material just beyond the wall.
  EXPECT_EQ(where(box.get(), {10, 7.5, 1.5}), point_inside);
  EXPECT_EQ(where(box.get(), {1, 1, 1}), point_inside);
  // A cylinder longer than the box drills the same hole; a second one beside it another.
  BodyPtr twice = prism(20, 10, 3);
  // Runs from z = -1 to z = 4, past both faces by 1, yet only the 3 inside the box count: 12 pi is
  // removed, not 20 pi.
  ASSERT_TRUE(api_boolean(cylinder(5, 5, -1, 5, 2), twice.get(), SUBTRACTION).ok());
  ASSERT_TRUE(api_boolean(cylinder(15, 5, -1, 5, 1), twice.get(), SUBTRACTION).ok());
  EXPECT_NEAR(propsOf(twice.get()).volume, 600 - 12 * kPi - 3 * kPi, 1e-9);
  EXPECT_EQ(where(twice.get(), {15, 5, 1}), point_outside);
}

TEST(AcisHole, CylindersThatDoNotPassCleanlyThroughAreCutOnTheKernel)
{
  struct Case
  {
    const char* what;
    double x, y, z, length, r;
    // Worked out per case. Through the outer face: the chord 1 from the centre of a circle of
    // radius 2 spans a half angle of pi / 3, so the segment outside is 4 pi / 3 - sqrt 3 and about
    // 10.11 of the circle is cut, times 3. The blind hole is 2 deep and takes 8 pi. The touching
    // one reaches y = 8 + 2 = 10 exactly and still takes its whole circle, 12 pi.
    double removed;
  } cases[] = {
    // The circle less the segment past x = 20, a chord 1 from its centre.
    {"through an outer face", 19, 5, 0, 3, 2, 3 * (4 * kPi - (4 * kPi / 3 - std::sqrt(3.0)))},
    {"not through the top", 10, 5, 0, 2, 2, 2 * 4 * kPi},
    {"touching the outline", 10, 8, 0, 3, 2, 3 * 4 * kPi},
  };
  for (const Case& c : cases) {
    BodyPtr box = prism(20, 10, 3);
    BODY* tool = cylinder(c.x, c.y, c.z, c.length, c.r);
    const outcome o = api_boolean(tool, box.get(), SUBTRACTION);
    ASSERT_TRUE(o.ok()) << c.what << ": " << o.error_text();
    EXPECT_NEAR(propsOf(box.get()).volume, 600 - c.removed, 1e-9) << c.what;
  }
}

TEST(AcisMassProps, SecondMomentsOfABoxAreItsClosedForms)
{
  BodyPtr box = prism(20, 10, 3);
  // The moments are taken about the origin, not the centroid. The box has its corner there, so the
  // integrals start at 0: 80000, 20000 and 1800 on the diagonal, 30000 for x y and 4500 for y z.
  const mass_props p = propsOf(box.get());
  EXPECT_NEAR(p.volume, 600, 1e-9);
  // The integral of x^2 over [0,a] x [0,b] x [0,c] is a^3 b c / 3; of x y, a^2 b^2 c / 4.
  EXPECT_NEAR(p.moments[0][0], 8000.0 * 10 * 3 / 3, 1e-6);
  EXPECT_NEAR(p.moments[1][1], 20 * 1000.0 * 3 / 3, 1e-6);
  EXPECT_NEAR(p.moments[2][2], 20 * 10 * 27.0 / 3, 1e-6);
  EXPECT_NEAR(p.moments[0][1], 400.0 * 100 * 3 / 4, 1e-6);
  EXPECT_NEAR(p.moments[1][2], 10.0 * 100 * 9 / 4 * 2, 1e-6);
}

TEST(AcisBoolean, SolidsApartUniteIntoOneBodyOfBothVolumes)
{
  BodyPtr a = prism(20, 10, 3);
  BODY* b = nullptr;
  // Centred at x = 100, far from the box that ends at x = 20, so nothing touches and the result
  // keeps two lumps.
  ASSERT_TRUE(api_make_cylinder({100, 0, 0}, {0, 0, 4}, 1, b).ok());
  ASSERT_TRUE(api_boolean(b, a.get(), UNION).ok());
  EXPECT_EQ(count(a.get(), api_get_lumps), 2);
  EXPECT_NEAR(propsOf(a.get()).volume, 600 + 4 * kPi, 1e-9);
  // Overlapping solids unite on the kernel: the block stands 2 above the slab.
  BodyPtr c = prism(20, 10, 3);
  // release() is needed because the temporary BodyPtr would otherwise delete the tool at the end
  // of this statement. Of the block's 125, 75 lies within the slab, leaving 50 to add.
  ASSERT_TRUE(api_boolean(prism(5, 5, 5).release(), c.get(), UNION).ok());
  EXPECT_NEAR(propsOf(c.get()).volume, 600 + 5 * 5 * 2, 1e-9);
  EXPECT_EQ(count(c.get(), api_get_lumps), 1);
}

namespace
{
// Element 0 is the header and each later element one entity. Entities point at each other by their
// index in this vector, which the damage tests below rely on.
std::vector<std::string> textOf(BODY* b)
{
  std::vector<std::string> lines;
  EXPECT_TRUE(api_save_body_text(b, lines).ok());
  return lines;
}

BodyPtr drilled()
{
  BodyPtr box = prism(20, 10, 3);
  EXPECT_TRUE(api_boolean(cylinder(10, 5, 0, 3, 2), box.get(), SUBTRACTION).ok());
  return box;
}
} // namespace

TEST(AcisText, BodiesSavedAsTextComeBackTheSame)
{
  BodyPtr solid = drilled();
  entity_colour red;
  red.index = 1;
  // Only the solid is given a colour, so the has_colour comparison below is made for a body that
  // was coloured and for one that was not.
  solid->set_colour(red);
  BODY* sheet = nullptr;
  const position pts[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
  EDGE* spline = nullptr;
  ASSERT_TRUE(api_curve_spline2_periodic(4, pts, nullptr, spline).ok());
  BODY* wire = nullptr;
  ASSERT_TRUE(api_make_ewire(1, &spline, wire).ok());
  ASSERT_TRUE(api_cover_planar_wires({wire}, sheet).ok());
  // The wire and the spline go before the sheet is used, so the sheet has to stand on its own. The
  // lone edge is deleted through the body that owns it.
  api_del_entity(wire);
  api_del_entity(spline->owner_body());
  BodyPtr sheetBody(sheet);
  for (BODY* b : {solid.get(), sheetBody.get()}) {
    const std::vector<std::string> lines = textOf(b);
    BODY* back = nullptr;
    const outcome o = api_restore_body_text(lines, back);
    ASSERT_TRUE(o.ok()) << o.error_text();
    BodyPtr held(back);
    // The strictest check here: writing the restored body must give the same lines in the same
    // order, not just an equal shape.
    EXPECT_EQ(textOf(back), lines);
    EXPECT_NEAR(propsOf(back).volume, propsOf(b).volume, 1e-12);
    double a1 = 0, a2 = 0, acc = 0;
    api_ent_area(b, 1e-7, a1, acc), api_ent_area(back, 1e-7, a2, acc);
    EXPECT_NEAR(a1, a2, 1e-12);
    EXPECT_EQ(count(back, api_get_edges), count(b, api_get_edges));
    EXPECT_EQ(back->has_colour(), b->has_colour());
  }
}

TEST(AcisText, DamagedTextsAreRefusedAndMakeNothing)
{
  BodyPtr solid = drilled();
  const std::vector<std::string> good = textOf(solid.get());
  // Works on a copy of the good text, so each case carries just one damaged line.
  auto with = [&](size_t line, const std::string& text) {
    std::vector<std::string> l = good;
    l[line] = text;
    return l;
  };
  // The first coedge line: its successor pointed at itself breaks its loop's ring.
  size_t coedge = 0;
  // Starts past the header, which lets 0 mean that none was found yet and end the search at the
  // first match.
  for (size_t i = 1; i < good.size() && !coedge; ++i)
    if (good[i].rfind("coedge ", 0) == 0)
      coedge = i;
  ASSERT_GT(coedge, 0u);
  const std::string self = std::to_string(coedge);
  struct Case
  {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
    {"nothing", {}},
    {"another header", with(0, "body 1 2 3")},
    {"a count past the lines", with(0, "noru-body 1 9999 1 0 0 1 7 0 0 0")},
    {"a truncated text", std::vector<std::string>(good.begin(), good.end() - 3)},
    {"an unknown entity", with(1, "widget 1 2 3")},
    {"a pointer past the end", with(coedge, "coedge 99999 1 1 1 0 1 0 0 1 7 0 0 0")},
    {"a pointer of the wrong kind", with(coedge, "coedge 1 1 1 1 0 1 0 0 1 7 0 0 0")},
    {"a ring that does not close", with(coedge, "coedge " + self + " " + self + " 0 0 0 0 0 0 1 7 0 0 0")},
    {"a number that is no number", with(1, "vertex nan 0 0 0 1 7 0 0 0")},
    {"a colour out of range", with(1, "vertex 0 0 0 1 1 999 0 0 0")},
  };
  for (const Case& c : cases) {
    // A pointer that is not null and is only compared, so the nullptr check shows that the reader
    // itself clears its output on refusal.
    BODY* back = reinterpret_cast<BODY*>(1);
    EXPECT_FALSE(api_restore_body_text(c.lines, back).ok()) << c.what;
    EXPECT_EQ(back, nullptr) << c.what;
  }
}

// A frustum by a third of a turn: cone, ring and cylinder faces bounded by part of a turn.
BodyPtr partFrustum()
{
  // The side from (3, 0) to (1, 4) loses 2 of radius over a height of 4, which is the slope -0.5
  // by which the test below finds its face line.
  BODY* made = nullptr;
  EXPECT_TRUE(api_revolve_polygon({{0, 0, 0}, {3, 0, 0}, {1, 4, 0}, {0.5, 4, 0}, {0.5, 2, 0}}, {0, 0, 0},
                                  unit_vector(0, 1, 0), 2 * M_PI / 3, made)
                .ok());
  return BodyPtr(made);
}

TEST(AcisText, ConesAndPartTurnsWriteTheSecondFormWholeTurnsTheFirstAndDamageIsRefused)
{
  EXPECT_EQ(textOf(drilled().get())[0].rfind("noru-body 1 ", 0), 0u);
  BodyPtr part = partFrustum();
  const std::vector<std::string> good = textOf(part.get());
  ASSERT_EQ(good[0].rfind("noru-body 2 ", 0), 0u);
  BODY* back = nullptr;
  ASSERT_TRUE(api_restore_body_text(good, back).ok());
  BodyPtr restored(back);
  EXPECT_EQ(textOf(back), good);
  // The cone's face line: its slope, major direction and angles are its last words but the colour.
  size_t cone = 0;
  for (size_t i = 1; i < good.size() && !cone; ++i)
    if (good[i].rfind("face ", 0) == 0 && good[i].find(" -0.5 ") != std::string::npos)
      cone = i;
  ASSERT_GT(cone, 0u);
  std::vector<std::string> words;
  // Splits at single blanks. For the last word find gives npos, min brings it down to the length,
  // and from then passes the length and ends the loop.
  for (size_t from = 0; from <= good[cone].size();) {
    const size_t to = std::min(good[cone].size(), good[cone].find(' ', from));
    words.push_back(good[cone].substr(from, to - from));
    from = to + 1;
  }
  // face next loop shell sided root(3) normal(3) round hole radius slope major(3) a0 a1 colour(6)
  ASSERT_EQ(words.size(), 26u);
  // Edits go by word index, counted from 0 in the layout above: 11 is round, 14 the slope, 15 to
  // 17 the major direction, 18 and 19 the angles.
  auto changed = [&](std::initializer_list<std::pair<size_t, const char*>> edits) {
    std::vector<std::string> w = words, lines = good;
    for (const auto& [at, word] : edits)
      w[at] = word;
    std::string line;
    for (const std::string& x : w)
      line += (line.empty() ? "" : " ") + x;
    lines[cone] = line;
    return lines;
  };
  std::vector<std::string> asFirst = good;
  // The 11 characters are the name and the form's digit, so the rest of the text stays in the
  // second form.
  asFirst[0].replace(0, 11, "noru-body 1");
  // The body turns about y, so the major direction (0, 1, 0) lies along its axis; angles from 0 to
  // 7 exceed a turn of about 6.283.
  struct Case
  {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
    {"the second form read as the first", asFirst},
    {"a major direction along the axis", changed({{15, "0"}, {16, "1"}, {17, "0"}})},
    {"angles the wrong way round", changed({{18, "2"}, {19, "0"}})},
    {"more than a turn", changed({{18, "0"}, {19, "7"}})},
    {"a slope past all bounds", changed({{14, "1e300"}})},
    {"a slope on a flat face", changed({{11, "0"}})},
  };
  for (const Case& c : cases) {
    // The body read back earlier is held by restored, so overwriting back loses nothing.
    back = reinterpret_cast<BODY*>(1);
    EXPECT_FALSE(api_restore_body_text(c.lines, back).ok()) << c.what;
    EXPECT_EQ(back, nullptr) << c.what;
  }
}

TEST(AcisText, SeededMutationsOfASavedBodyNeverCrashOrHang)
{
  // A drilled box, and cones and rings of part of a turn.
  std::vector<BodyPtr> bodies;
  bodies.push_back(drilled()), bodies.push_back(partFrustum());
  for (const BodyPtr& solid : bodies) {
    const std::vector<std::string> good = textOf(solid.get());
    // A fixed seed gives the same mutations on every run, so a failing round can be repeated.
    std::mt19937 random(217);
    // Small numbers that may pass as pointers or flags, values at or past the limits of a double
    // and of 32 bits, an empty word that leaves two blanks together, and keywords out of place.
    const char* const tokens[] = {"0",   "1",   "-1",          "2", "7",    "1e308",
                                  "nan", "inf", "99999999999", "",  "face", "loop"};
    int restored = 0;
    for (int round = 0; round < 400; ++round) {
      std::vector<std::string> lines = good;
      for (int k = 0; k < 3; ++k) {
        // Any line may be drawn, the header too, and the same one more than once, so a round
        // changes up to three words.
        std::string& line = lines[random() % lines.size()];
        // One blank-separated word replaced.
        std::vector<size_t> starts{0};
        for (size_t i = 0; i < line.size(); ++i)
          if (line[i] == ' ')
            starts.push_back(i + 1);
        const size_t from = starts[random() % starts.size()];
        const size_t to = std::min(line.size(), line.find(' ', from));
        line.replace(from, to - from, tokens[random() % (sizeof tokens / sizeof *tokens)]);
      }
      BODY* back = nullptr;
      // A refusal is a fine outcome; only texts that still read go on to be measured, faceted and
      // saved.
      if (!api_restore_body_text(lines, back).ok())
        continue;
      ++restored;
      BodyPtr held(back);
      // Whatever reads walks and measures in bounded time.
      mass_props p;
      // The outcomes of these calls are not checked: a damaged body may fail to measure, but each
      // call has to return.
      api_body_mass_props(back, p);
      INDEXED_MESH mesh;
      api_facet_entity(back, facet_options(), mesh);
      std::vector<std::string> again;
      api_save_body_text(back, again);
    }
    // At least one of the 400 rounds must be refused, or the mutations would not be testing the
    // reader's checks.
    EXPECT_LT(restored, 400);
  }
}
