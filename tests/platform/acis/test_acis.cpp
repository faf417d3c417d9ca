// The modeller's bodies: a box's topology and extents, wires covered into sheets and their
// areas, scripted failures reaching the caller's outcome, and facets that close a volume.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "AcisModeler.h"

namespace
{
// Lets a unique_ptr free a BODY through api_del_entity, so a body held in a BodyPtr is released
// even when an ASSERT leaves the test early. A plain out pointer has no such cover: the tests wrap
// it, delete it by hand or give it to a call that takes it over.
struct BodyDeleter
{
  void operator()(BODY* b) const { api_del_entity(b); }
};
using BodyPtr = std::unique_ptr<BODY, BodyDeleter>;

// A value-returning helper can't use ASSERT, so a refusal is recorded with EXPECT and the test
// goes on with whatever the out pointer holds. That is null for a refused size, so a caller
// passing doubtful sizes must check the result before using it.
BodyPtr cuboid(double w, double d, double h)
{
  BODY* b = nullptr;
  EXPECT_TRUE(api_make_cuboid(w, d, h, b).ok());
  return BodyPtr(b);
}

// Uses up the edges it is given: the wire is built from them, then the body that owns each one is
// deleted. The caller's EDGE pointers dangle afterwards, so a test that still needs a curve has to
// copy its geometry before calling this.
BodyPtr wireOf(std::vector<EDGE*> edges)
{
  BODY* w = nullptr;
  const outcome o = api_make_ewire(int(edges.size()), edges.data(), w);
  // Runs after api_make_ewire has read the edges and before the outcome is checked, so the edges
  // are freed whether or not the wire was made. The wire stays usable, so it does not depend on
  // these edge bodies.
  for (EDGE* e : edges)
    api_del_entity(e->owner_body());
  EXPECT_TRUE(o.ok()) << o.error_text();
  return BodyPtr(w);
}

// A closed wire of straight edges through the corners.
BodyPtr polygonWire(const std::vector<position>& p)
{
  std::vector<EDGE*> edges;
  for (size_t i = 0; i < p.size(); ++i) {
    EDGE* e = nullptr;
    // The modulo joins the last corner to the first: with four corners, i = 3 makes the line from
    // p[3] to p[0]. Callers therefore list each corner once and do not repeat the first.
    EXPECT_TRUE(api_curve_line(p[i], p[(i + 1) % p.size()], e).ok());
    edges.push_back(e);
  }
  return wireOf(edges);
}

BodyPtr rectangleWire(double x0, double y0, double w, double h, bool clockwise = false)
{
  std::vector<position> p{{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}};
  // The corners as listed run anticlockwise seen from +Z. Reversing them keeps the same outline
  // but turns its winding, which is how the covering tests show that a hole's direction does not
  // matter.
  if (clockwise)
    std::reverse(p.begin(), p.end());
  return polygonWire(p);
}

double areaOf(ENTITY* e)
{
  // The areas start at -1, which no real face has, so a call that fails without writing its result
  // can't pass for a plausible area.
  double area = -1, accy = -1;
  EXPECT_TRUE(api_ent_area(e, 1e-07, area, accy).ok());
  return area;
}

// Every directed mesh edge meets its opposite exactly once: the surface is closed and oriented.
bool closedAndOriented(const INDEXED_MESH& m)
{
  // Counts each triangle side as an ordered pair of vertex indices: triangle (0, 1, 2) adds 0-1,
  // 1-2 and 2-0, and the neighbour over the first side has to add 1-0. The test goes by index and
  // not by place, so a mesh that repeats a vertex at one spot for two faces counts as open.
  std::map<std::pair<int, int>, int> directed;
  for (int t = 0; t < m.triangle_count(); ++t)
    for (int k = 0; k < 3; ++k)
      ++directed[{m.triangles[size_t(3 * t + k)], m.triangles[size_t(3 * t + (k + 1) % 3)]}];
  // A pair counted twice means two triangles run the same way along a side, so one is turned over
  // or a third one meets there. A missing opposite means a free edge. Looking the opposite up with
  // count first keeps the subscript from adding entries during the loop.
  for (const auto& d : directed)
    if (d.second != 1 || directed.count({d.first.second, d.first.first}) != 1 ||
        directed[{d.first.second, d.first.first}] != 1)
      return false;
  // An empty mesh would pass the loop without a single check, so it is answered as not closed.
  return !directed.empty();
}

// The ASSERT on the file leaves this helper but not the test that called it; the test then goes on
// and fails on what admesh reports. Numbers are written in the machine's own byte order.
void writeBinaryStl(const QString& path, const INDEXED_MESH& m)
{
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  ASSERT_NE(f, nullptr);
  char header[80] = {};
  std::fwrite(header, 1, 80, f);
  const uint32_t n = uint32_t(m.triangle_count());
  std::fwrite(&n, 4, 1, f);
  for (int t = 0; t < m.triangle_count(); ++t) {
    // The first three floats are the facet normal and stay zero; the corners fill the other nine.
    // For k = 2 the indices are 9, 10 and 11, the end of the array.
    float data[12] = {};
    for (int k = 0; k < 3; ++k) {
      const position& p = m.vertices[size_t(m.triangles[size_t(3 * t + k)])];
      data[3 + 3 * k] = float(p.x), data[4 + 3 * k] = float(p.y), data[5 + 3 * k] = float(p.z);
    }
    // The 48 bytes of floats and the 2 of the attribute are written one after the other, 50 bytes
    // a triangle. A struct holding both written in one go would normally be padded to 52 and shift
    // the triangles after it.
    std::fwrite(data, 4, 12, f);
    const uint16_t attr = 0;
    std::fwrite(&attr, 2, 1, f);
  }
  std::fclose(f);
}
} // namespace

// Checks the box from outside in: extents, entity counts, then the links between coedges that the
// later modelling calls rest on, and last its volume and centroid.
TEST(AcisBody, BoxHasItsExtentsAndTopology)
{
  BodyPtr box = cuboid(10, 20, 30);
  ENTITY_LIST all;
  all.add(box.get());
  SPAbox ext;
  ASSERT_TRUE(api_get_entity_box(all, ext).ok());
  EXPECT_DOUBLE_EQ(ext.high.x - ext.low.x, 10);
  EXPECT_DOUBLE_EQ(ext.high.y - ext.low.y, 20);
  EXPECT_DOUBLE_EQ(ext.high.z - ext.low.z, 30);
  // A cuboid is centred on the origin and does not stand on z = 0: a height of 30 runs from -15 to
  // 15. The point, ray and boolean tests below count on this.
  EXPECT_DOUBLE_EQ(ext.low.z, -15);

  ENTITY_LIST edges, faces, vertices, coedges;
  api_get_edges(box.get(), edges);
  api_get_faces(box.get(), faces);
  api_get_vertices(box.get(), vertices);
  api_get_coedges(box.get(), coedges);
  EXPECT_EQ(edges.count(), 12);
  EXPECT_EQ(faces.count(), 6);
  EXPECT_EQ(vertices.count(), 8);
  // Each of the 12 edges is used by two faces, once by each, which gives 24 coedges.
  EXPECT_EQ(coedges.count(), 24);
  int alongZ = 0;
  for (int i = 0; i < faces.count(); ++i) {
    auto* f = static_cast<FACE*>(faces[i]);
    ENTITY_LIST faceEdges;
    api_get_edges(f, faceEdges);
    EXPECT_EQ(faceEdges.count(), 4);
    // Counts the faces looking up or down whichever sign the normal has; the box must have exactly
    // two of them.
    if (std::fabs(std::fabs(f->normal().z) - 1) < 1e-12)
      ++alongZ;
    // Each coedge runs into the next one and meets its partner on the neighbouring face.
    COEDGE* c = f->loop()->start();
    // Four steps of next() must lead round the rectangle and back to the first coedge, which is
    // checked after the loop. The partner is asserted non-null first because the checks that
    // follow go through it.
    for (int k = 0; k < 4; ++k, c = c->next()) {
      EXPECT_EQ(c->end(), c->next()->start());
      ASSERT_NE(c->partner(), nullptr);
      EXPECT_EQ(c->partner()->partner(), c);
      EXPECT_NE(c->partner()->loop()->face(), f);
      // Two faces that share an edge run along it in opposite directions. If both had the same
      // sense, one of them would be facing into the solid.
      EXPECT_EQ(c->partner()->sense(), c->sense() == FORWARD ? REVERSED : FORWARD);
    }
    EXPECT_EQ(c, f->loop()->start());
    // The expected area follows from the normal: 10 x 20 = 200 for the faces along Z, 20 x 30 =
    // 600 for those along X and 10 x 30 = 300 for those along Y.
    EXPECT_NEAR(areaOf(f), f->normal().z != 0 ? 200 : (std::fabs(f->normal().x) > 0.5 ? 600 : 300), 1e-9);
  }
  EXPECT_EQ(alongZ, 2);
  for (int i = 0; i < vertices.count(); ++i)
    EXPECT_EQ(static_cast<VERTEX*>(vertices[i])->count_edges(), 3);
  EXPECT_FALSE(is_sheet_body(box.get()));

  double volume = 0;
  position centroid;
  ASSERT_TRUE(api_body_mass_props(box.get(), volume, centroid).ok());
  EXPECT_NEAR(volume, 6000, 1e-9);
  EXPECT_NEAR(centroid.x, 0, 1e-9);
  EXPECT_NEAR(centroid.z, 0, 1e-9);
}

// Two sources of failure are tried: sizes the modeller itself refuses, and failures armed with
// acis_script_failure, which let a test reach error paths that good input would not take.
TEST(AcisBody, BadSizesAndScriptedFailuresReachTheOutcome)
{
  struct Case
  {
    double w, d, h;
  } bad[] = {{0, 1, 1}, {1, -1, 1}, {1, 1, NAN}, {INFINITY, 1, 1}};
  for (const Case& c : bad) {
    // The pointer starts as a non-null dummy so that finding null afterwards proves the call
    // cleared it. It is not dereferenced.
    BODY* b = reinterpret_cast<BODY*>(1);
    const outcome o = api_make_cuboid(c.w, c.d, c.h, b);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.error_number(), ACIS_BAD_ARGUMENT);
    EXPECT_EQ(b, nullptr);
  }

  // Clears whatever the refused sizes left behind, so that the last error read further down can be
  // traced to the scripted failure alone.
  api_clear_global_error();
  // Arms one failure for the named function. The code 0 reaches the caller as
  // ACIS_SCRIPTED_FAILURE with the given text, although the sizes of the call that takes it are
  // good.
  acis_script_failure("api_make_cuboid", 0, "body would self-intersect");
  BODY* b = nullptr;
  const outcome o = api_make_cuboid(1, 1, 1, b);
  EXPECT_FALSE(o.ok());
  EXPECT_EQ(o.error_number(), ACIS_SCRIPTED_FAILURE);
  EXPECT_EQ(o.error_text(), "body would self-intersect");
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(api_get_last_error().error_text(), "body would self-intersect");
  // Taken once: the next call runs.
  BodyPtr again = cuboid(1, 1, 1);
  EXPECT_NE(again, nullptr);

  // The star arms the failure for whichever call comes next, here api_get_edges. The code is
  // passed through as given, and with an empty text the outcome carries the standard message of
  // that code.
  acis_script_failure("*", ACIS_NOT_SUPPORTED, "");
  ENTITY_LIST edges;
  EXPECT_EQ(api_get_edges(again.get(), edges).error_text(), find_err_mess(ACIS_NOT_SUPPORTED));
  // Armed and then cleared before use. The area on the next line goes through api_ent_area, so a
  // leftover failure would show up there; a face of the unit cube must measure 1.
  acis_script_failure("api_ent_area", 0, "x");
  acis_clear_scripted_failures();
  EXPECT_NEAR(areaOf(again->lump()->shell()->face()), 1, 1e-12);
}

TEST(AcisWire, ClosedChainsCoverIntoSheetsOfTheirArea)
{
  // Lines given in either direction are turned to follow each other.
  std::vector<EDGE*> edges(4);
  api_curve_line({0, 0, 0}, {10, 0, 0}, edges[0]);
  // Drawn from (10, 20) back to (10, 0), against the run of the chain. The wire can close only if
  // this edge is turned round when the edges are joined.
  api_curve_line({10, 20, 0}, {10, 0, 0}, edges[1]);
  api_curve_line({10, 20, 0}, {0, 20, 0}, edges[2]);
  api_curve_line({0, 20, 0}, {0, 0, 0}, edges[3]);
  BodyPtr wire = wireOf(edges);
  ASSERT_TRUE(is_closed_wire(wire.get()));
  ENTITY_LIST wireEdges;
  api_get_edges(wire.get(), wireEdges);
  EXPECT_EQ(wireEdges.count(), 4);

  BODY* sheet = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({wire.get()}, sheet).ok());
  BodyPtr sheetPtr(sheet);
  EXPECT_TRUE(is_sheet_body(sheet));
  EXPECT_NEAR(areaOf(sheet), 200, 1e-7);
  // Only the size of the normal's Z is checked, because nothing here fixes which side of the sheet
  // faces up.
  EXPECT_NEAR(std::fabs(sheet->lump()->shell()->face()->normal().z), 1, 1e-12);
  double volume = -1;
  position c;
  ASSERT_TRUE(api_body_mass_props(sheet, volume, c).ok());
  // Asking a sheet for mass properties succeeds and gives exactly zero, so a volume of 0 must not
  // be read as a failed call.
  EXPECT_EQ(volume, 0);

  // A hole drawn either way round comes off the area.
  for (bool cw : {false, true}) {
    // The outer wire is used again on each pass, so covering must leave its input wires as they
    // were. The hole is 3 by 4 and leaves 200 - 12 = 188 in both windings.
    BodyPtr hole = rectangleWire(2, 2, 3, 4, cw);
    BODY* holed = nullptr;
    ASSERT_TRUE(api_cover_planar_wires({wire.get(), hole.get()}, holed).ok());
    EXPECT_NEAR(areaOf(holed), 200 - 12, 1e-7) << cw;
    api_del_entity(holed);
  }

  // A half disc: a diameter closed by an arc.
  std::vector<EDGE*> half(2);
  api_curve_line({-5, 0, 0}, {5, 0, 0}, half[0]);
  // The arc starts at angle 0, the point (5, 0) where the diameter ends, and runs over the top to
  // (-5, 0), so the two edges close. The area is half of 25 pi.
  api_curve_arc({0, 0, 0}, 5, 0, M_PI, half[1]);
  BodyPtr halfWire = wireOf(half);
  BODY* disc = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({halfWire.get()}, disc).ok());
  EXPECT_NEAR(areaOf(disc), M_PI * 25 / 2, 1e-7);
  api_del_entity(disc);
}

TEST(AcisWire, OpenGappedOrBentWiresAreRefused)
{
  std::vector<EDGE*> open(2);
  api_curve_line({0, 0, 0}, {10, 0, 0}, open[0]);
  api_curve_line({10, 0, 0}, {10, 10, 0}, open[1]);
  BodyPtr openWire = wireOf(open);
  EXPECT_FALSE(is_closed_wire(openWire.get()));
  BODY* sheet = nullptr;
  // Being open is not an error while the wire is made, since wireOf accepts it; the refusal comes
  // when it is to be covered.
  EXPECT_EQ(api_cover_planar_wires({openWire.get()}, sheet).error_number(), ACIS_WIRE_NOT_CLOSED);
  EXPECT_EQ(sheet, nullptr);

  std::vector<EDGE*> gap(2);
  api_curve_line({0, 0, 0}, {10, 0, 0}, gap[0]);
  // Starts 0.1 away from the end of the first line, too far to count as the same point, so the
  // wire is refused as it is made.
  api_curve_line({10.1, 0, 0}, {10, 10, 0}, gap[1]);
  BODY* w = nullptr;
  EXPECT_EQ(api_make_ewire(2, gap.data(), w).error_number(), ACIS_EDGES_NOT_CONNECTED);
  EXPECT_EQ(w, nullptr);
  // A refused api_make_ewire leaves the edges with the caller. They are freed by hand because this
  // test calls the function directly and not through wireOf, which expects success.
  for (EDGE* e : gap)
    api_del_entity(e->owner_body());

  std::vector<EDGE*> bent(4);
  api_curve_line({0, 0, 0}, {10, 0, 0}, bent[0]);
  // Lifts one corner to z = 5 while the other three stay at 0. The chain still closes, so it gets
  // past the closure check and is refused for its shape.
  api_curve_line({10, 0, 0}, {10, 10, 5}, bent[1]);
  api_curve_line({10, 10, 5}, {0, 10, 0}, bent[2]);
  api_curve_line({0, 10, 0}, {0, 0, 0}, bent[3]);
  BodyPtr bentWire = wireOf(bent);
  EXPECT_EQ(api_cover_planar_wires({bentWire.get()}, sheet).error_number(), ACIS_WIRE_NOT_PLANAR);

  EDGE* e = nullptr;
  EXPECT_FALSE(api_curve_line({1, 1, 1}, {1, 1, 1}, e).ok());
  EXPECT_EQ(api_del_entity(nullptr).error_number(), ACIS_NULL_ENTITY);
}

TEST(AcisFacets, BoxFacetsCloseAVolumeAdmeshConfirms)
{
  BodyPtr box = cuboid(10, 20, 30);
  INDEXED_MESH mesh;
  ASSERT_TRUE(api_facet_entity(box.get(), facet_options(), mesh).ok());
  // Eight vertices for six faces means the corners are shared between them, which the index-based
  // closure check needs. Each rectangle gives two triangles, 12 in all.
  EXPECT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(mesh.triangle_count(), 12);
  EXPECT_TRUE(closedAndOriented(mesh));

  // A prism with a notch (not convex) also closes.
  BODY* prism = nullptr;
  // The corner at (2, 1) cuts a V into the top side. The negative height sweeps the outline down,
  // which is why the centroid is expected at z = -1.5.
  ASSERT_TRUE(
    api_make_prism_from_polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}}, -3, prism).ok());
  BodyPtr prismPtr(prism);
  INDEXED_MESH notch;
  ASSERT_TRUE(api_facet_entity(prism, facet_options(), notch).ok());
  EXPECT_TRUE(closedAndOriented(notch));
  double volume = 0;
  position c;
  api_body_mass_props(prism, volume, c);
  // The 4 x 4 square loses a triangle of base 4 and height 3: 16 - 6 = 10, times the depth 3 gives
  // 30.
  EXPECT_NEAR(volume, (16 - 4 * 3 / 2.0) * 3, 1e-9);
  EXPECT_NEAR(c.z, -1.5, 1e-9);

  const QString admesh = QStandardPaths::findExecutable("admesh");
  // Skipping comes last on purpose: the checks above have already run, and only the outside
  // confirmation is left out when the tool is absent.
  if (admesh.isEmpty())
    GTEST_SKIP() << "admesh is not installed: the volume is not confirmed outside";
  QTemporaryDir dir;
  const QString stl = dir.filePath("box.stl");
  writeBinaryStl(stl, mesh);
  QProcess p;
  p.start(admesh, {stl});
  ASSERT_TRUE(p.waitForFinished(10000));
  // Both output streams are searched together, so the result does not depend on which of them the
  // tool writes to.
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
  const QRegularExpression volumeLine("Volume\\s*:\\s*([-0-9.e+]+)");
  const auto m = volumeLine.match(out);
  ASSERT_TRUE(m.hasMatch()) << out.toStdString();
  // The tolerance is much wider than for the modeller's own volume, since the number has gone
  // through single-precision floats in the file and back through printed text.
  EXPECT_NEAR(m.captured(1).toDouble(), 6000, 1e-3);
  // No edges fixed means the tool found the triangles already meeting and had nothing to mend.
  // Without this check a mended mesh could still show the right volume.
  const auto open = QRegularExpression("Edges fixed\\s*:\\s*(\\d+)").match(out);
  ASSERT_TRUE(open.hasMatch()) << out.toStdString();
  EXPECT_EQ(open.captured(1).toInt(), 0);
}

TEST(AcisBody, PointsAndRaysAgainstABox)
{
  BodyPtr box = cuboid(10, 20, 30);
  // The box reaches 5, 10 and 15 from the origin. The point (5, 10, 15) is a corner, where three
  // faces meet, and must still be answered as boundary.
  struct Case
  {
    position p;
    point_containment expected;
  } cases[] = {{{0, 0, 0}, point_inside},     {{4.9, 9.9, 14.9}, point_inside}, {{5, 0, 0}, point_boundary},
               {{5, 10, 15}, point_boundary}, {{5.1, 0, 0}, point_outside},     {{0, 0, -40}, point_outside},
               {{-4, -9, 1}, point_inside}};
  for (const Case& c : cases) {
    point_containment where = point_boundary;
    ASSERT_TRUE(api_point_in_body(c.p, box.get(), where).ok());
    EXPECT_EQ(where, c.expected) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
  // The notched prism: the notch is outside.
  BODY* prism = nullptr;
  ASSERT_TRUE(
    api_make_prism_from_polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}}, 3, prism).ok());
  BodyPtr prismPtr(prism);
  point_containment where;
  // At x = 2 the notch comes down to y = 1, so y = 3 lies in the gap. At x = 3.5 its side stands
  // at 1 + 1.5 * 1.5 = 3.25, just above the second point, which is therefore in the solid.
  api_point_in_body({2, 3, 1}, prism, where);
  EXPECT_EQ(where, point_outside);
  api_point_in_body({3.5, 3, 1}, prism, where);
  EXPECT_EQ(where, point_inside);

  ENTITY_LIST targets, hits;
  targets.add(box.get());
  std::vector<double> params;
  // The ray starts 100 up and meets the top face, at z = 15, after 85. The 1 before the targets
  // limits the answer to one hit; the cylinder test passes 0 there and gets the far side as well.
  ASSERT_TRUE(api_raytest_ents({0, 0, 100}, unit_vector(0, 0, -1), 0, 1, targets, hits, params).ok());
  ASSERT_EQ(hits.count(), 1);
  EXPECT_NEAR(params[0], 85, 1e-12);
  EXPECT_GT(static_cast<FACE*>(hits[0])->normal().z, 0.5);
  // A zero direction can't be made into a unit vector, so the call has to refuse it instead of
  // answering that nothing was hit.
  EXPECT_FALSE(api_raytest_ents({0, 0, 0}, unit_vector(0, 0, 0), 0, 0, targets, hits, params).ok());
}

TEST(AcisWire, EdgesIntersect)
{
  auto lineEdge = [](position a, position b) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_line(a, b, e).ok());
    return e;
  };
  auto arcEdge = [](position c, double r, double s, double e, unit_vector n = unit_vector(0, 0, 1),
                    unit_vector major = unit_vector(1, 0, 0)) {
    EDGE* ed = nullptr;
    EXPECT_TRUE(api_curve_arc(c, r, s, e, ed, n, major).ok());
    return ed;
  };
  // Two expectations need working out. The quarter arc about (0, 1) with radius 2 crosses y = 0 at
  // plus and minus the root of 3, but it covers the lower left quarter, so the negative one is
  // left. The circles 8 apart with radius 5 meet halfway at x = 4, where y is 3 either way.
  struct Case
  {
    const char* name;
    EDGE* a;
    EDGE* b;
    std::vector<position> expected;
  } cases[] = {
    {"crossing lines", lineEdge({0, 0, 0}, {10, 10, 0}), lineEdge({0, 10, 0}, {10, 0, 0}), {{5, 5, 0}}},
    {"lines that miss", lineEdge({0, 0, 0}, {1, 1, 0}), lineEdge({0, 10, 0}, {10, 0, 0}), {}},
    {"skew lines", lineEdge({0, 0, 0}, {10, 0, 0}), lineEdge({5, -5, 1}, {5, 5, 1}), {}},
    {"overlapping lines",
     lineEdge({0, 0, 0}, {10, 0, 0}),
     lineEdge({5, 0, 0}, {20, 0, 0}),
     {{10, 0, 0}, {5, 0, 0}}},
    {"line through circle",
     lineEdge({-10, 0, 0}, {10, 0, 0}),
     arcEdge({0, 0, 0}, 5, 0, 2 * M_PI),
     {{-5, 0, 0}, {5, 0, 0}}},
    {"line through a quarter arc",
     lineEdge({-10, 0, 0}, {10, 0, 0}),
     arcEdge({0, 1, 0}, 2, M_PI, 1.5 * M_PI),
     {{-std::sqrt(3.0), 0, 0}}},
    {"line across the arc's plane",
     lineEdge({3, 4, -1}, {3, 4, 1}),
     arcEdge({0, 0, 0}, 5, 0, M_PI),
     {{3, 4, 0}}},
    {"two circles",
     arcEdge({0, 0, 0}, 5, 0, 2 * M_PI),
     arcEdge({8, 0, 0}, 5, 0, 2 * M_PI),
     {{4, 3, 0}, {4, -3, 0}}},
    {"touching arcs", arcEdge({0, 0, 0}, 5, -1, 1), arcEdge({10, 0, 0}, 5, 2, 4), {{5, 0, 0}}},
    {"crossing planes",
     arcEdge({0, 0, 0}, 5, 0, 2 * M_PI),
     arcEdge({0, 0, 0}, 5, 0, M_PI, unit_vector(0, 1, 0), unit_vector(0, 0, 1)),
     {{5, 0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<position> got;
    ASSERT_TRUE(api_intersect_curves(c.a, c.b, got).ok()) << c.name;
    // The count is compared first and each expected point is then looked for among the results, so
    // the order of the answers is left open. Lines that overlap are expected to give the two ends
    // of the stretch they share.
    EXPECT_EQ(got.size(), c.expected.size()) << c.name;
    for (const position& e : c.expected) {
      bool found = false;
      for (const position& g : got)
        found = found || (g - e).len() < 1e-7;
      EXPECT_TRUE(found) << c.name << ": " << e.x << " " << e.y << " " << e.z;
    }
    // The table holds bare edges that were not put into wires, so each case frees its own two once
    // it has been compared.
    api_del_entity(c.a->owner_body());
    api_del_entity(c.b->owner_body());
  }
}

TEST(AcisFacets, SheetsWithHolesFacetToTheirArea)
{
  // Gives its results through references because ASSERT needs a function returning void. If
  // faceting fails, the caller's values stay at zero and its area check fails too.
  auto facetArea = [](BODY* sheet, double& area, double& minZ) {
    INDEXED_MESH mesh;
    const outcome o = api_facet_entity(sheet, facet_options(), mesh);
    ASSERT_TRUE(o.ok()) << o.error_text();
    area = 0, minZ = HUGE_VAL;
    for (int t = 0; t < mesh.triangle_count(); ++t) {
      const position& a = mesh.vertices[size_t(mesh.triangles[size_t(3 * t)])];
      const position& b = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 1)])];
      const position& c = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 2)])];
      // The star between two vectors is the cross product. Its length is twice the triangle's
      // area, and its Z tells which way the triangle faces.
      const SPAvector n = (b - a) * (c - a);
      area += n.len() / 2;
      minZ = std::min(minZ, n.z); // every triangle faces along the sheet's normal
    }
  };
  BodyPtr outer = rectangleWire(0, 0, 10, 20);
  // One hole is wound clockwise and the other anticlockwise, so the faceting is tried with both.
  // The rectangles take 3 x 4 = 12 and 2 x 5 = 10 off the 200, and the circle takes pi.
  BodyPtr hole1 = rectangleWire(2, 2, 3, 4, true);
  BodyPtr hole2 = rectangleWire(6, 12, 2, 5);
  std::vector<EDGE*> circle(1);
  api_curve_arc({5, 9, 0}, 1, 0, 2 * M_PI, circle[0]);
  BodyPtr round = wireOf(circle);
  BODY* sheet = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({outer.get(), hole1.get(), hole2.get(), round.get()}, sheet).ok());
  BodyPtr sheetPtr(sheet);
  double exact = 0, accy = 0;
  api_ent_area(sheet, 1e-07, exact, accy);
  EXPECT_NEAR(exact, 200 - 12 - 10 - M_PI, 1e-7);
  double area = 0, minZ = 0;
  facetArea(sheet, area, minZ);
  // The circle's facets are chords inside it: a little more area is left, within the tolerance.
  EXPECT_GT(area, exact);
  EXPECT_LT(area, exact + 0.1);
  // The smallest Z of the triangle normals must be above zero, so a single triangle turned over is
  // found even when the total area comes out right.
  EXPECT_GT(minZ, 0);
}

TEST(AcisWire, PlanarOffsetsMoveEdgesSideways)
{
  const unit_vector up(0, 0, 1);
  BodyPtr rect = rectangleWire(0, 0, 10, 20);
  // A positive distance grows this anticlockwise rectangle and a negative one shrinks it. Both
  // sides move, so the size is (10 + 2d) x (20 + 2d): d = 0.5 gives 11 x 21.
  struct Case
  {
    double distance;
    double area;
  } cases[] = {{1, 12 * 22}, {-1, 8 * 18}, {0.5, 11 * 21}};
  for (const Case& c : cases) {
    BODY* moved = nullptr;
    ASSERT_TRUE(api_offset_planar_wire(rect.get(), c.distance, up, moved).ok()) << c.distance;
    BodyPtr movedPtr(moved);
    ASSERT_TRUE(is_closed_wire(moved));
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_cover_planar_wires({moved}, sheet).ok());
    EXPECT_NEAR(areaOf(sheet), c.area, 1e-9) << c.distance;
    api_del_entity(sheet);
  }
  BODY* moved = nullptr;
  // Moving both long sides in by 6 would leave a width of 10 - 12 = -2. The call has to refuse
  // this and must not return a rectangle turned inside out.
  EXPECT_EQ(api_offset_planar_wire(rect.get(), -6, up, moved).error_number(), ACIS_BAD_ARGUMENT);
  EXPECT_EQ(moved, nullptr);

  // An open polyline keeps its ends square to its first and last edges.
  std::vector<EDGE*> open(2);
  api_curve_line({0, 0, 0}, {10, 0, 0}, open[0]);
  api_curve_line({10, 0, 0}, {10, 10, 0}, open[1]);
  BodyPtr openWire = wireOf(open);
  // With the normal up, a positive distance moves an edge to the right of its run: the first goes
  // down to y = -2 and the second out to x = 12. They are extended to meet at (12, -2), while the
  // free ends move straight sideways.
  ASSERT_TRUE(api_offset_planar_wire(openWire.get(), 2, up, moved).ok());
  BodyPtr movedOpen(moved);
  ENTITY_LIST vs;
  api_get_vertices(moved, vs);
  ASSERT_EQ(vs.count(), 3);
  const position ends[] = {{0, -2, 0}, {12, -2, 0}, {12, 10, 0}};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR((static_cast<VERTEX*>(vs[i])->geometry() - ends[i]).len(), 0, 1e-9) << i;

  // An arc anticlockwise about the normal grows outwards round its centre; one that would lose
  // its radius is refused, and splines are not offset.
  std::vector<EDGE*> arc(1);
  api_curve_arc({0, 0, 0}, 1, 0, 1, arc[0]);
  BodyPtr arcWire = wireOf(arc);
  // The variable moved can be reused since the body it pointed to already belongs to movedOpen.
  // The same applies to the arc's result below.
  ASSERT_TRUE(api_offset_planar_wire(arcWire.get(), 1, up, moved).ok());
  BodyPtr movedArc(moved);
  ENTITY_LIST arcEdges;
  api_get_edges(moved, arcEdges);
  ASSERT_EQ(arcEdges.count(), 1);
  const edge_curve& grown = static_cast<EDGE*>(arcEdges[0])->geometry();
  EXPECT_EQ(grown.kind, edge_curve::kArc);
  EXPECT_NEAR(grown.radius, 2, 1e-12);
  EXPECT_NEAR(grown.endAngle - grown.startAngle, 1, 1e-12);
  // Moving in by 1 would leave the arc a radius of 0, so the limit itself is already refused.
  EXPECT_EQ(api_offset_planar_wire(arcWire.get(), -1, up, moved).error_number(), ACIS_BAD_ARGUMENT);
  const position ring[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  std::vector<EDGE*> spline(1);
  ASSERT_TRUE(api_curve_spline2_periodic(4, ring, nullptr, spline[0]).ok());
  BodyPtr splineWire = wireOf(spline);
  EXPECT_EQ(api_offset_planar_wire(splineWire.get(), 1, up, moved).error_number(), ACIS_NOT_SUPPORTED);
}

TEST(AcisWire, CornersOfOffsetsCloseByExtensionArcOrChamfer)
{
  // A 10 x 20 rectangle grown by 1: mitred corners keep it a rectangle, round ones add a quarter
  // circle at each corner, chamfers a cut.
  const unit_vector up(0, 0, 1);
  BodyPtr rect = rectangleWire(0, 0, 10, 20);
  // The middle case adds a strip 1 wide along a perimeter of 60 and four quarter circles, pi
  // together. A chamfer cuts a triangle of 1 x 1 / 2 from each mitred corner, so 264 loses 2. The
  // extra four edges are the corner pieces.
  struct Case
  {
    int gap;
    int edges;
    double area;
  } cases[] = {{0, 4, 12 * 22}, {1, 8, 200 + 2 * (10 + 20) + M_PI}, {2, 8, 12 * 22 - 2}};
  for (const Case& c : cases) {
    BODY* moved = nullptr;
    ASSERT_TRUE(api_offset_planar_wire(rect.get(), 1, up, moved, c.gap).ok()) << c.gap;
    BodyPtr movedPtr(moved);
    ENTITY_LIST edges;
    api_get_edges(moved, edges);
    EXPECT_EQ(edges.count(), c.edges) << c.gap;
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_cover_planar_wires({moved}, sheet).ok()) << c.gap;
    EXPECT_NEAR(areaOf(sheet), c.area, 1e-9) << c.gap;
    api_del_entity(sheet);
  }
  // Inwards the corners overlap whatever the gap type: cut back to a rectangle.
  BODY* moved = nullptr;
  // Gap type 1 is the one that added arcs outwards. Four edges show that none are put in where the
  // moved sides already cross.
  ASSERT_TRUE(api_offset_planar_wire(rect.get(), -1, up, moved, 1).ok());
  BodyPtr inner(moved);
  ENTITY_LIST edges;
  api_get_edges(moved, edges);
  EXPECT_EQ(edges.count(), 4);
}

TEST(AcisSweep, OutlinesWithHolesSweepIntoClosedSolidsAndOpenSheets)
{
  // A 10 x 10 outline with a 4 x 4 hole, swept straight up and slanted: the volume is the base
  // area times the height either way, and the faces close round the hole.
  const std::vector<position> outer{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const std::vector<position> hole{{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}}; // same winding: turned round
  // The three paths cover straight up, slanted and straight down. The last one reverses the sweep
  // against the outline, and the faces must still end up pointing outwards.
  for (const SPAvector& path : {SPAvector(0, 0, 5), SPAvector(2, 1, 5), SPAvector(0, 0, -5)}) {
    BODY* b = nullptr;
    ASSERT_TRUE(api_sweep_planar_polygons({outer, hole}, path, true, b).ok());
    BodyPtr solid(b);
    ENTITY_LIST faces, edges;
    api_get_faces(b, faces), api_get_edges(b, edges);
    // Two end faces, four outer sides and four sides of the hole. The 24 edges are eight round
    // each end and eight running between them.
    EXPECT_EQ(faces.count(), 10);
    EXPECT_EQ(edges.count(), 24);
    EXPECT_FALSE(is_sheet_body(b));
    double volume = 0;
    position c;
    ASSERT_TRUE(api_body_mass_props(b, volume, c).ok());
    // The base is 100 - 16 = 84. A slanted path moves the layers sideways without changing them,
    // so the height alone counts and the volume is 420 in all three cases.
    EXPECT_NEAR(volume, 84 * 5, 1e-9);
    EXPECT_NEAR(c.z, path.z / 2, 1e-9);
    INDEXED_MESH mesh;
    ASSERT_TRUE(api_facet_entity(b, facet_options(), mesh).ok());
    EXPECT_TRUE(closedAndOriented(mesh));
    point_containment in = point_boundary;
    // At half height the section has moved by half the sideways part of the path, so the test
    // point moves with it: for the path (2, 1, 5) it is (6, 5.5, 2.5), still the middle of the
    // hole.
    api_point_in_body(position(5, 5, path.z / 2) + 0.5 * SPAvector(path.x, path.y, 0), b, in);
    EXPECT_EQ(in, point_outside); // in the hole
    api_point_in_body(position(1.5, 5, path.z / 2) + 0.5 * SPAvector(path.x, path.y, 0), b, in);
    EXPECT_EQ(in, point_inside);
  }

  // Without end faces: the side faces only, an open sheet.
  BODY* s = nullptr;
  // Passing false leaves off both ends. Four sides of 10 x 5 remain, 200 in all, and the body
  // counts as a sheet and not as a solid.
  ASSERT_TRUE(api_sweep_planar_polygons({outer}, SPAvector(0, 0, 5), false, s).ok());
  BodyPtr sheet(s);
  ENTITY_LIST faces;
  api_get_faces(s, faces);
  EXPECT_EQ(faces.count(), 4);
  EXPECT_TRUE(is_sheet_body(s));
  EXPECT_NEAR(areaOf(s), 40 * 5, 1e-9);

  struct Bad
  {
    std::vector<std::vector<position>> loops;
    SPAvector path;
    int err;
  };
  const Bad bad[] = {
    {{}, {0, 0, 1}, ACIS_BAD_ARGUMENT},
    {{{{0, 0, 0}, {1, 0, 0}}}, {0, 0, 1}, ACIS_BAD_ARGUMENT},                          // two corners
    {{outer}, {1, 1, 0}, ACIS_BAD_ARGUMENT},                                           // path in the plane
    {{{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}}, {0, 0, 1}, ACIS_WIRE_NOT_PLANAR}, // bent outline
    {{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, {0, 0, 1}, ACIS_BAD_ARGUMENT},               // no area
  };
  for (const Bad& c : bad) {
    // Starts as a non-null dummy, so each refusal also has to show that it sets the result to
    // null.
    BODY* none = reinterpret_cast<BODY*>(1);
    EXPECT_EQ(api_sweep_planar_polygons(c.loops, c.path, true, none).error_number(), c.err);
    EXPECT_EQ(none, nullptr);
  }
}

TEST(AcisBody, CopiesStandAloneAndTransformsKeepFacesOutward)
{
  BodyPtr box = cuboid(10, 20, 30);
  ENTITY_LIST boxFaces;
  api_get_faces(box.get(), boxFaces);
  // The colour is set before copying to show that it travels with the face. The check further down
  // reads face 0 of the copy, so it also relies on the copy listing its faces in the same order.
  boxFaces[0]->set_colour(entity_colour{true, 3});
  BODY* c = nullptr;
  ASSERT_TRUE(api_copy_body(box.get(), c).ok());
  BodyPtr copy(c);
  ENTITY_LIST faces, edges, vertices;
  api_get_faces(c, faces), api_get_edges(c, edges), api_get_vertices(c, vertices);
  EXPECT_EQ(faces.count(), 6);
  EXPECT_EQ(edges.count(), 12);
  EXPECT_EQ(vertices.count(), 8);
  // Finds links that still lead into the original: an edge of the copy owned by the box would
  // dangle once the box is freed.
  for (int i = 0; i < edges.count(); ++i)
    EXPECT_EQ(edges[i]->owner_body(), c);
  EXPECT_TRUE(faces[0]->has_colour());
  EXPECT_EQ(faces[0]->colour().index, 3);
  EXPECT_EQ(boxFaces.lookup(faces[0]), -1);

  // Moving the copy leaves the original where it was.
  SPAtransf move;
  // A new SPAtransf is the identity, so setting one element is enough: column 3 holds the move,
  // here 100 along X.
  move.m[0][3] = 100;
  ASSERT_TRUE(api_apply_transf(c, move).ok());
  auto boxOf = [](ENTITY* e) {
    ENTITY_LIST l;
    l.add(e);
    SPAbox b;
    api_get_entity_box(l, b);
    return b;
  };
  EXPECT_DOUBLE_EQ(boxOf(box.get()).low.x, -5);
  EXPECT_DOUBLE_EQ(boxOf(c).low.x, 95);

  // A mirror and a doubling: the volume stays positive, the facets close outward.
  SPAtransf mirrorTwice;
  // One negative scale makes this a mirror, which would turn the faces inwards if they were not
  // reversed. The volume grows by 2 x 2 x 2 = 8, and the centre, at x = 100 after the move, goes
  // to -200.
  mirrorTwice.m[0][0] = -2, mirrorTwice.m[1][1] = 2, mirrorTwice.m[2][2] = 2;
  ASSERT_TRUE(api_apply_transf(c, mirrorTwice).ok());
  double volume = 0;
  position centroid;
  api_body_mass_props(c, volume, centroid);
  EXPECT_NEAR(volume, 6000 * 8, 1e-6);
  EXPECT_NEAR(centroid.x, -200, 1e-9);
  INDEXED_MESH mesh;
  ASSERT_TRUE(api_facet_entity(c, facet_options(), mesh).ok());
  EXPECT_TRUE(closedAndOriented(mesh));
  point_containment in = point_outside;
  api_point_in_body(position(-200, 0, 0), c, in);
  EXPECT_EQ(in, point_inside);

  // Arcs keep their run under a mirror; a stretch would make them ellipses and is refused.
  EDGE* arc = nullptr;
  ASSERT_TRUE(api_curve_arc(position(0, 0, 0), 5, 0, M_PI / 2, arc).ok());
  BodyPtr arcBody(arc->owner_body());
  SPAtransf flip;
  flip.m[0][0] = -1;
  ASSERT_TRUE(api_apply_transf(arc->owner_body(), flip).ok());
  // The mirror takes the start (5, 0) to (-5, 0) and leaves the end (0, 5) in place. The curve and
  // the edge's own end point are both checked, since they are stored apart and could disagree.
  EXPECT_NEAR(arc->geometry().eval_arc(arc->geometry().startAngle).x, -5, 1e-9);
  EXPECT_NEAR(arc->geometry().eval_arc(arc->geometry().endAngle).y, 5, 1e-9);
  EXPECT_NEAR(arc->start_pos().x, -5, 1e-9);
  SPAtransf stretch;
  stretch.m[0][0] = 2;
  // The unequal scale is refused even for this box, which has no arcs. Its width must still be 20
  // afterwards, so the refusal has to come before any part of the body is changed.
  EXPECT_EQ(api_apply_transf(c, stretch).error_number(), ACIS_NOT_SUPPORTED);
  EXPECT_NEAR(boxOf(c).high.x - boxOf(c).low.x, 20, 1e-9); // unchanged
  EXPECT_EQ(api_apply_transf(nullptr, move).error_number(), ACIS_NULL_ENTITY);
  EXPECT_EQ(api_copy_body(nullptr, c).error_number(), ACIS_NULL_ENTITY);
}

TEST(AcisCylinder, RoundCylinderHasItsTopologyMeasuresAndInside)
{
  // Radius 5, 10 up from (1, 2, 3).
  BODY* b = nullptr;
  ASSERT_TRUE(api_make_cylinder(position(1, 2, 3), SPAvector(0, 0, 10), 5, b).ok());
  BodyPtr cyl(b);
  ENTITY_LIST faces, edges, vertices;
  api_get_faces(b, faces), api_get_edges(b, edges), api_get_vertices(b, vertices);
  EXPECT_EQ(faces.count(), 3);
  // Each rim is one closed circle with a single vertex, and the round side has no seam edge. Code
  // that expects four edges a face or two vertices an edge would be wrong here.
  EXPECT_EQ(edges.count(), 2);
  EXPECT_EQ(vertices.count(), 2);
  EXPECT_FALSE(is_sheet_body(b));
  int round = 0;
  for (int i = 0; i < faces.count(); ++i)
    round += static_cast<FACE*>(faces[i])->is_cylindrical();
  EXPECT_EQ(round, 1);
  ENTITY_LIST all;
  all.add(b);
  SPAbox box;
  ASSERT_TRUE(api_get_entity_box(all, box).ok());
  EXPECT_NEAR(box.low.x, -4, 1e-9);
  EXPECT_NEAR(box.high.y, 7, 1e-9);
  EXPECT_NEAR(box.high.z, 13, 1e-9);
  // Two ends of 25 pi and a side of 2 pi x 5 x 10 = 100 pi make 150 pi, so the area comes from the
  // round surface itself and not from its facets.
  EXPECT_NEAR(areaOf(b), 2 * M_PI * 25 + 2 * M_PI * 5 * 10, 1e-9);

  INDEXED_MESH mesh;
  ASSERT_TRUE(api_facet_entity(b, facet_options(), mesh).ok());
  EXPECT_TRUE(closedAndOriented(mesh));
  double volume = 0;
  position c;
  ASSERT_TRUE(api_body_mass_props(b, volume, c).ok());
  EXPECT_NEAR(volume, M_PI * 25 * 10, M_PI * 250 * 1e-4);
  EXPECT_NEAR(c.z, 8, 1e-9);

  // The last point is 3.6 off the axis in both X and Y, a distance of about 5.09, so it lies
  // outside the radius of 5. It is within the extents of the cylinder, so a test against the box
  // alone would get it wrong.
  const std::pair<position, point_containment> points[] = {
    {{1, 2, 8}, point_inside},      {{5.9, 2, 4}, point_inside},  {{6, 2, 8}, point_boundary},
    {{1, 2, 13}, point_boundary},   {{6.1, 2, 8}, point_outside}, {{1, 2, 13.1}, point_outside},
    {{4.6, 5.6, 8}, point_outside}, // beyond the round side, inside the box
  };
  for (const auto& pc : points) {
    point_containment in = point_boundary;
    ASSERT_TRUE(api_point_in_body(pc.first, b, in).ok());
    EXPECT_EQ(in, pc.second) << pc.first.x << " " << pc.first.y << " " << pc.first.z;
  }

  // A ray across meets the round side twice (the nearest once per face), one down the axis
  // the top and then the bottom.
  ENTITY_LIST targets, hits;
  targets.add(b);
  std::vector<double> params;
  // The ray comes in at x = -4, which is 16 from its start, and leaves at x = 6 through the same
  // round face. A face is reported once, with its nearest hit, so the exit does not appear.
  ASSERT_TRUE(api_raytest_ents(position(-20, 2, 8), unit_vector(1, 0, 0), 0, 0, targets, hits, params).ok());
  ASSERT_EQ(hits.count(), 1);
  EXPECT_TRUE(static_cast<FACE*>(hits[0])->is_cylindrical());
  EXPECT_NEAR(params[0], 16, 1e-9);
  ASSERT_TRUE(api_raytest_ents(position(1, 2, 20), unit_vector(0, 0, -1), 0, 0, targets, hits, params).ok());
  ASSERT_EQ(hits.count(), 2);
  // The hits come nearest first: from z = 20 the top at 13 is 7 away and the bottom at 3 is 17
  // away.
  EXPECT_NEAR(params[0], 7, 1e-9);
  EXPECT_NEAR(params[1], 17, 1e-9);

  // Mirrored and doubled, it stays closed and outward.
  SPAtransf m;
  m.m[0][0] = 0, m.m[0][1] = 2, m.m[1][0] = 2, m.m[1][1] = 0, m.m[2][2] = 2; // swaps x and y
  ASSERT_TRUE(api_apply_transf(b, m).ok());
  ASSERT_TRUE(api_facet_entity(b, facet_options(), mesh).ok());
  EXPECT_TRUE(closedAndOriented(mesh));
  ASSERT_TRUE(api_body_mass_props(b, volume, c).ok());
  EXPECT_NEAR(volume, M_PI * 25 * 10 * 8, M_PI * 2000 * 1e-4);
  point_containment in = point_outside;
  // Swapping X and Y and doubling takes the middle of the cylinder, (1, 2, 8), to (4, 2, 16).
  api_point_in_body(position(4, 2, 16), b, in);
  EXPECT_EQ(in, point_inside);

  // Not-a-number fails every comparison, so a plain test for a radius at or below zero would let
  // it through. It is listed next to zero and a negative value for that reason.
  for (const double r : {0.0, -1.0, double(NAN)}) {
    BODY* none = nullptr;
    EXPECT_EQ(api_make_cylinder(position(), SPAvector(0, 0, 1), r, none).error_number(), ACIS_BAD_ARGUMENT);
  }
  BODY* none = nullptr;
  EXPECT_EQ(api_make_cylinder(position(), SPAvector(0, 0, 0), 1, none).error_number(), ACIS_BAD_ARGUMENT);
}

TEST(AcisBoolean, SheetsSubtractIntoHolesAndApartBodiesStay)
{
  // Returns a bare pointer because api_boolean takes over its tool when it succeeds. A BodyPtr
  // would free it a second time.
  auto sheet = [](double x, double y, double w, double h) {
    BodyPtr wire = rectangleWire(x, y, w, h);
    BODY* s = nullptr;
    EXPECT_TRUE(api_cover_planar_wires({wire.get()}, s).ok());
    return s;
  };
  struct Case
  {
    const char* what;
    double x, y, w, h; // the tool's rectangle, from a 10 x 10 blank at the origin
    int err;
    double area;
  };
  const Case cases[] = {
    {"inside: a hole", 2, 2, 3, 4, ACIS_OK, 100 - 12},
    {"apart", 20, 0, 5, 5, ACIS_OK, 100},
    {"over it all", -1, -1, 12, 12, ACIS_OK, 0},
    // Edges that meet: the kernel cuts the notch.
    {"across an edge", 8, 2, 5, 5, ACIS_OK, 100 - 10},
  };
  for (const Case& c : cases) {
    BodyPtr blank(sheet(0, 0, 10, 10));
    BODY* tool = sheet(c.x, c.y, c.w, c.h);
    // The tool comes first and the blank second, and the blank is changed in place. The case
    // across the edge covers x from 8 to 10 and y from 2 to 7, so it takes 10 off the area.
    const outcome o = api_boolean(tool, blank.get(), SUBTRACTION);
    EXPECT_EQ(o.error_number(), c.err) << c.what;
    if (!o.ok())
      api_del_entity(tool); // refused: the tool stays the caller's
    ENTITY_LIST faces;
    api_get_faces(blank.get(), faces);
    EXPECT_EQ(faces.count(), c.area > 0 ? 1 : 0) << c.what;
    // A blank that was cut away completely has no faces. Its area is left at 0 and the modeller
    // isn't asked to measure nothing.
    double area = 0, accy = 0;
    if (faces.count())
      api_ent_area(blank.get(), 1e-7, area, accy);
    EXPECT_NEAR(area, c.area, 1e-9) << c.what;
  }

  // A second tool over the first hole takes its place.
  BodyPtr blank(sheet(0, 0, 10, 10));
  ASSERT_TRUE(api_boolean(sheet(2, 2, 2, 2), blank.get(), SUBTRACTION).ok());
  // The second square spans 1 to 6 and covers the first hole, which spans 2 to 4. Two loops, the
  // outline and one hole, show that the old loop is gone, and 100 - 25 leaves 75.
  ASSERT_TRUE(api_boolean(sheet(1, 1, 5, 5), blank.get(), SUBTRACTION).ok());
  ENTITY_LIST loops;
  api_get_loops(blank.get(), loops);
  EXPECT_EQ(loops.count(), 2);
  EXPECT_NEAR(areaOf(blank.get()), 75, 1e-9);

  // Solids: apart they leave the blank; overlapping, the kernel subtracts and unites them.
  BodyPtr box = cuboid(10, 10, 10);
  BODY* far = nullptr;
  ASSERT_TRUE(api_make_cylinder(position(50, 0, 0), SPAvector(0, 0, 1), 1, far).ok());
  // The cylinder stands 50 away and touches nothing, yet it is still used up by the call, so it is
  // not deleted here.
  EXPECT_TRUE(api_boolean(far, box.get(), SUBTRACTION).ok());
  EXPECT_EQ(api_boolean(nullptr, box.get(), SUBTRACTION).error_number(), ACIS_NULL_ENTITY);
  double volume = 0;
  position c;
  api_body_mass_props(box.get(), volume, c);
  EXPECT_NEAR(volume, 1000, 1e-9);
  // A cavity inside, then a bar through it all that fills it and stands out 5 on each side.
  EXPECT_TRUE(api_boolean(cuboid(2, 2, 2).release(), box.get(), SUBTRACTION).ok());
  api_body_mass_props(box.get(), volume, c);
  EXPECT_NEAR(volume, 1000 - 8, 1e-9);
  // The bar runs from z = -10 to 10 through a box that ends at 5. It refills the hollow and adds
  // two stubs of 2 x 2 x 5, which gives 1040.
  EXPECT_TRUE(api_boolean(cuboid(2, 2, 20).release(), box.get(), UNION).ok());
  api_body_mass_props(box.get(), volume, c);
  EXPECT_NEAR(volume, 1000 + 2 * 2 * 10, 1e-9);
}

namespace
{
// The spline's B-spline form evaluated by de Boor, as a drawing curve built from it would be.
position deBoor(const std::vector<double>& knots, const std::vector<position>& pts, double t)
{
  const int p = 3;
  const int n = int(pts.size());
  // Finds the knot span that holds t. Stopping at the last control point keeps the end of the
  // curve in the last span, where t equals the final knot and the search would otherwise run past
  // it.
  int k = p;
  while (k + 1 < n && t >= knots[size_t(k + 1)])
    ++k;
  // Only these four control points affect a cubic in span k. Each round blends neighbours and
  // works from the top index down, so d[j - 1] still holds the value of the round before.
  std::vector<position> d(pts.begin() + (k - p), pts.begin() + (k + 1));
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double lo = knots[size_t(j + k - p)], hi = knots[size_t(j + 1 + k - r)];
      // Repeated knots give a span of no length; taking 0 there avoids dividing by zero.
      const double a = hi > lo ? (t - lo) / (hi - lo) : 0;
      d[size_t(j)] = d[size_t(j - 1)] + a * (d[size_t(j)] - d[size_t(j - 1)]);
    }
  return d[p];
}

double gap(const position& a, const position& b) { return (a - b).len(); }

// Returns null when covering fails, after recording the failure, so callers assert the result
// before they go into the sheet.
BodyPtr coverOf(std::vector<BODY*> wires)
{
  BODY* sheet = nullptr;
  const outcome o = api_cover_planar_wires(wires, sheet);
  EXPECT_TRUE(o.ok()) << o.error_text();
  return BodyPtr(sheet);
}

} // namespace

TEST(AcisSpline, PeriodicSplinesPassThroughTheirPointsAndCloseSmoothly)
{
  const double s = std::sqrt(0.5);
  struct Case
  {
    const char* name;
    std::vector<position> points;
    std::vector<double> params; // empty: chord lengths
    size_t pieces;
    bool chordLike; // parameters near the chord lengths: the curve stays near the polygon
  };
  const std::vector<Case> cases = {
    {"square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {}, 4, true},
    {"square closed by its first point",
     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
     {0, 10, 20, 30, 40},
     4,
     true},
    {"tilted triangle", {{0, 0, 0}, {10, 0, 10}, {0, 10 * s, 10 * s}}, {}, 3, true},
    {"uneven pentagon and parameters",
     {{0, 0, 5}, {4, -1, 5}, {9, 3, 5}, {5, 8, 5}, {-2, 6, 5}},
     {2, 3, 7, 8, 15},
     5,
     false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EDGE* edge = nullptr;
    const outcome o = api_curve_spline2_periodic(int(c.points.size()), c.points.data(),
                                                 c.params.empty() ? nullptr : c.params.data(), edge);
    ASSERT_TRUE(o.ok()) << o.error_text();
    BodyPtr owner(edge->owner_body());
    const edge_curve& g = edge->geometry();
    ASSERT_EQ(g.kind, edge_curve::kSpline);
    EXPECT_TRUE(edge->closed());
    EXPECT_LT(gap(edge->start_pos(), c.points.front()), 1e-12);
    // There is one more break than there are pieces. The square that repeats its first point gives
    // five points but four pieces, so the closing point must not add a piece of no length.
    const size_t m = g.breaks.size() - 1;
    EXPECT_EQ(m, c.pieces);
    for (size_t i = 0; i < m; ++i) {
      if (!c.params.empty()) {
        EXPECT_DOUBLE_EQ(g.breaks[i], c.params[i]);
      }
      EXPECT_LT(gap(g.eval_spline(g.breaks[i]), c.points[i]), 1e-9) << "point " << i;
      // Smooth at every point: the pieces on both sides share the tangent there.
      const SPAvector before = g.spline_tangent(i == 0 ? g.breaks[m] : g.breaks[i] - 1e-9);
      const SPAvector after = g.spline_tangent(g.breaks[i]);
      EXPECT_LT((before + (-1.0) * after).len(), 1e-5 * after.len()) << "tangent at " << i;
      // and the bend: second derivatives from either side agree.
      const double e = 1e-5, left = i == 0 ? g.breaks[m] : g.breaks[i], right = g.breaks[i];
      const SPAvector bendBefore =
        (1 / e) * (g.spline_tangent(left - e) + (-1.0) * g.spline_tangent(left - 2 * e));
      const SPAvector bendAfter =
        (1 / e) * (g.spline_tangent(right + 2 * e) + (-1.0) * g.spline_tangent(right + e));
      EXPECT_LT((bendBefore + (-1.0) * bendAfter).len(), 1e-3 * (1 + bendAfter.len())) << "bend at " << i;
    }
    EXPECT_LT(gap(g.eval_spline(g.breaks[m]), c.points.front()), 1e-9);
    // The B-spline form traces the same curve.
    const std::vector<double> knots = g.spline_knots();
    // A cubic needs four more knots than control points. The evaluation below indexes by this
    // relation, so a wrong count stops the test before it can read past the end.
    ASSERT_EQ(knots.size(), g.control.size() + 4);
    for (int k = 0; k <= 40; ++k) {
      const double t = g.breaks.front() + (g.breaks.back() - g.breaks.front()) * k / 40;
      EXPECT_LT(gap(deBoor(knots, g.control, t), g.eval_spline(t)), 1e-9) << "t " << t;
    }
    // Longer than the polygon through the points, but not by much.
    double polygon = 0;
    for (size_t i = 0; i < m; ++i)
      polygon += gap(c.points[i], c.points[(i + 1) % m]);
    EXPECT_GT(edge->length(), polygon);
    // The lower bound holds for any curve through the points, as a chord is the shortest way
    // between two of them. The upper one is left out for the uneven parameters, which can make the
    // curve swing wide.
    if (c.chordLike) {
      EXPECT_LT(edge->length(), 1.2 * polygon);
    }
  }
}

TEST(AcisSpline, ASquaresSplineIsSymmetricAndCoversIntoASheet)
{
  const std::vector<position> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  EDGE* edge = nullptr;
  ASSERT_TRUE(api_curve_spline2_periodic(4, square.data(), nullptr, edge).ok());
  const edge_curve g = edge->geometry(); // a copy: the edge goes into the wire below
  // Each corner's tangent runs along the diagonal of its neighbours, so the curve is the same
  // on every side: halfway along each side it bulges outwards by one amount.
  const SPAvector t0 = g.spline_tangent(0);
  EXPECT_NEAR(t0.x, -t0.y, 1e-9);
  // Without given parameters the chord lengths are used, 10 a side, so 5, 15, 25 and 35 are the
  // middles of the four sides. The first side is the lower one, where outwards means negative Y.
  const double bulge = -g.eval_spline(5).y;
  EXPECT_GT(bulge, 0.5);
  EXPECT_NEAR(g.eval_spline(15).x, 10 + bulge, 1e-9);
  EXPECT_NEAR(g.eval_spline(25).y, 10 + bulge, 1e-9);
  EXPECT_NEAR(g.eval_spline(35).x, -bulge, 1e-9);

  BodyPtr wire = wireOf({edge});
  ASSERT_TRUE(is_closed_wire(wire.get()));
  BODY* raw = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({wire.get()}, raw).ok());
  BodyPtr sheet(raw);
  ENTITY_LIST faces;
  api_get_faces(sheet.get(), faces);
  ASSERT_EQ(faces.count(), 1);
  auto* face = static_cast<FACE*>(faces[0]);
  EXPECT_NEAR(face->normal().z, 1, 1e-12);
  // The area against a fine polygon of the curve.
  double shoelace = 0;
  const int n = 4000;
  // Adds the cross products of 4000 short chords over the whole parameter range of 40, which is
  // twice the enclosed area, as a check that does not use the modeller's own area.
  for (int k = 0; k < n; ++k) {
    const position a = g.eval_spline(40.0 * k / n), b = g.eval_spline(40.0 * (k + 1) / n);
    shoelace += a.x * b.y - b.x * a.y;
  }
  const double area = areaOf(sheet.get());
  EXPECT_NEAR(area, shoelace / 2, 1e-4);
  // Each side's hump holds a triangle of base 10 and height bulge, so the area must be more than
  // the square plus those four.
  EXPECT_GT(area, 100 + 4 * 10 * bulge * 0.5);

  ENTITY_LIST all;
  all.add(sheet.get());
  SPAbox box;
  ASSERT_TRUE(api_get_entity_box(all, box).ok());
  EXPECT_NEAR(box.low.x, -(box.high.x - 10), 1e-6);
  EXPECT_GE(box.high.x, 10 + bulge - 1e-9);

  point_face_containment where;
  ASSERT_TRUE(api_point_in_face({5, 5, 0}, face, where).ok());
  EXPECT_EQ(where, point_inside_face);
  // Halfway out into the hump below the square. A face test that used the straight lines between
  // corners would call this point outside.
  ASSERT_TRUE(api_point_in_face({5, -bulge / 2, 0}, face, where).ok());
  EXPECT_EQ(where, point_inside_face); // inside the bulge, outside the square
  ASSERT_TRUE(api_point_in_face({5, -bulge - 0.1, 0}, face, where).ok());
  EXPECT_EQ(where, point_outside_face);

  INDEXED_MESH mesh;
  ASSERT_TRUE(api_facet_entity(sheet.get(), facet_options(), mesh).ok());
  double meshArea = 0;
  for (int t = 0; t < mesh.triangle_count(); ++t) {
    const position& a = mesh.vertices[size_t(mesh.triangles[size_t(3 * t)])];
    const position& b = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 1)])];
    const position& c = mesh.vertices[size_t(mesh.triangles[size_t(3 * t + 2)])];
    // Adds signed areas, so a triangle turned over would take away from the sum and be noticed.
    // The facets follow the curve with chords, hence the tolerance of one percent.
    meshArea += 0.5 * ((b - a) * (c - a)).z;
  }
  EXPECT_NEAR(meshArea, area, 0.01 * area);

  // Moved, the curve goes with it: its points, still through the square's corners moved.
  SPAtransf shift;
  shift.m[0][3] = 3, shift.m[2][3] = -2;
  ASSERT_TRUE(api_apply_transf(sheet.get(), shift).ok());
  ENTITY_LIST edges;
  api_get_edges(sheet.get(), edges);
  ASSERT_EQ(edges.count(), 1);
  const edge_curve& moved = static_cast<EDGE*>(edges[0])->geometry();
  // The parameters stay as they were under a move: 10 still belongs to the corner (10, 0, 0), now
  // at (13, 0, -2).
  EXPECT_LT(gap(moved.eval_spline(10), {13, 0, -2}), 1e-9);
  EXPECT_NEAR(areaOf(sheet.get()), area, 1e-9);
  // Where a spline meets another curve is not known here, so it is refused rather than
  // answered as no meeting.
  EDGE* line = nullptr;
  // This line really does cross the moved curve, so an empty answer with a good outcome would be
  // wrong.
  ASSERT_TRUE(api_curve_line({-5, 5, -2}, {20, 5, -2}, line).ok());
  BodyPtr lineOwner(line->owner_body());
  std::vector<position> meet;
  EXPECT_EQ(api_intersect_curves(static_cast<EDGE*>(edges[0]), line, meet).error_number(),
            ACIS_NOT_SUPPORTED);
}

TEST(AcisSpline, AThousandPointsOfACircleGiveTheCircle)
{
  // The size of chain that stands in for a thousand tiny lines.
  const double pi = 3.14159265358979323846, r = 50;
  const int n = 1001;
  std::vector<position> pts;
  std::vector<double> params;
  for (int i = 0; i <= n; ++i) {
    // The remainder makes the last point, number n, identical to point 0, which closes the list
    // without rounding. Its parameter still goes on growing.
    const double a = 2 * pi * (i % n) / n;
    pts.push_back({r * std::cos(a), r * std::sin(a), 1});
    // The chord between neighbours is 2 r sin(pi / n), the same for all, so the parameters are the
    // running chord length.
    params.push_back(i * 2 * r * std::sin(pi / n));
  }
  EDGE* edge = nullptr;
  ASSERT_TRUE(api_curve_spline2_periodic(n + 1, pts.data(), params.data(), edge).ok());
  const edge_curve& g = edge->geometry();
  for (int i = 0; i < n; i += 97) {
    // Samples the middle of a piece, where the curve is farthest from the given points; at the
    // points themselves the radius would prove nothing.
    const position mid = g.eval_spline(0.5 * (params[size_t(i)] + params[size_t(i + 1)]));
    EXPECT_NEAR(std::hypot(mid.x, mid.y), r, 1e-6);
  }
  EXPECT_NEAR(edge->length(), 2 * pi * r, 1e-4);
  BodyPtr wire = wireOf({edge});
  BodyPtr sheet = coverOf({wire.get()});
  ASSERT_TRUE(sheet);
  EXPECT_NEAR(areaOf(sheet.get()), pi * r * r, 1e-3);
  point_face_containment where;
  ENTITY_LIST faces;
  api_get_faces(sheet.get(), faces);
  ASSERT_TRUE(api_point_in_face({r - 0.01, 0, 1}, static_cast<FACE*>(faces[0]), where).ok());
  EXPECT_EQ(where, point_inside_face);
}

TEST(AcisSpline, BadPointListsAreRefused)
{
  struct Case
  {
    const char* name;
    std::vector<position> points;
    std::vector<double> params;
  };
  const double nan = std::nan("");
  // Three points of which the last repeats the first leave two distinct ones, too few to enclose
  // anything. The closing parameter has to be greater than the one before it, or the last piece
  // would have no length.
  const std::vector<Case> cases = {
    {"two points", {{0, 0, 0}, {1, 0, 0}}, {}},
    {"three points closed by the first", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {}},
    {"repeated point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}},
    {"parameters not increasing", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 1, 3}},
    {"closing parameter not past the last", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, {0, 1, 2, 2}},
    {"not a number", {{0, 0, 0}, {1, nan, 0}, {1, 1, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EDGE* edge = reinterpret_cast<EDGE*>(1);
    const outcome o = api_curve_spline2_periodic(int(c.points.size()), c.points.data(),
                                                 c.params.empty() ? nullptr : c.params.data(), edge);
    EXPECT_EQ(o.error_number(), ACIS_BAD_ARGUMENT);
    EXPECT_EQ(edge, nullptr);
  }
  EDGE* edge = nullptr;
  EXPECT_EQ(api_curve_spline2_periodic(0, nullptr, nullptr, edge).error_number(), ACIS_BAD_ARGUMENT);
  const std::vector<position> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // The input is the good square of the earlier tests, so the refusal can only come from the
  // script.
  acis_script_failure("api_curve_spline2_periodic", 0, "spline refused");
  const outcome o = api_curve_spline2_periodic(4, square.data(), nullptr, edge);
  EXPECT_EQ(o.error_text(), "spline refused");
  EXPECT_EQ(edge, nullptr);
}

namespace
{
// Works out a transform without the modeller, row by row with column 3 as the move, so that the
// reported transform can be compared with where the vertices really went.
position applied(const SPAtransf& t, const position& p)
{
  double v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = t.m[i][0] * p.x + t.m[i][1] * p.y + t.m[i][2] * p.z + t.m[i][3];
  return {v[0], v[1], v[2]};
}

// A turn by angle about the unit axis through the origin, then a move.
SPAtransf turn(const unit_vector& k, double angle, const SPAvector& move)
{
  SPAtransf t;
  const double c = std::cos(angle), s = std::sin(angle);
  const double kk[3] = {k.x, k.y, k.z};
  // The cross-product matrix of the axis. The turn is cos times the identity, plus sin times this
  // matrix, plus (1 - cos) times the axis multiplied by itself, which is a pure rotation only for
  // an axis of length 1.
  const double cross[3][3] = {{0, -k.z, k.y}, {k.z, 0, -k.x}, {-k.y, k.x, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      t.m[i][j] = (i == j ? c : 0) + s * cross[i][j] + (1 - c) * kk[i] * kk[j];
  t.m[0][3] = move.x, t.m[1][3] = move.y, t.m[2][3] = move.z;
  return t;
}

} // namespace

TEST(AcisSheet, PlanarSheetsGoToTheXYPlaneKeepingTheirShape)
{
  const double pi = 3.14159265358979323846;
  struct Case
  {
    const char* name;
    int shape; // 0 rectangle 10 x 20, 1 the same with a 2 x 2 hole, 2 a disc of radius 3
    SPAtransf placed;
    double area;
    double normalZ; // of the face afterwards
  };
  // The last case was turned half round, so its normal is -Z. It is expected to stay face down: a
  // sheet already parallel to the plane is moved from z = 5 to 0 and not flipped.
  const std::vector<Case> cases = {
    {"flat at the origin", 0, SPAtransf(), 200, 1},
    {"tilted about X and moved", 0, turn(unit_vector(1, 0, 0), 0.5, {1, 2, 3}), 200, 1},
    {"turned about a slanted axis", 1, turn(unit_vector(1, 2, 3), 2.0, {-4, 5, 7}), 196, 1},
    {"standing upright", 2, turn(unit_vector(0, 1, 0), pi / 2, {0, 0, 9}), pi * 9, 1},
    {"face down above the plane", 0, turn(unit_vector(1, 0, 0), pi, {0, 0, 5}), 200, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyPtr sheet;
    if (c.shape == 2) {
      EDGE* circle = nullptr;
      ASSERT_TRUE(api_curve_arc({0, 0, 0}, 3, 0, 2 * pi, circle).ok());
      BodyPtr wire = wireOf({circle});
      sheet = coverOf({wire.get()});
    } else {
      BodyPtr outer = rectangleWire(0, 0, 10, 20);
      BodyPtr hole = rectangleWire(4, 4, 2, 2);
      sheet = c.shape == 1 ? coverOf({outer.get(), hole.get()}) : coverOf({outer.get()});
    }
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(api_apply_transf(sheet.get(), c.placed).ok());
    ENTITY_LIST vertices;
    // The list is kept and read again after the call. The body is changed in place, so the same
    // vertex entities then hold the new positions, in the order of the saved ones.
    api_get_vertices(sheet.get(), vertices);
    std::vector<position> before;
    for (int i = 0; i < vertices.count(); ++i)
      before.push_back(static_cast<VERTEX*>(vertices[i])->geometry());

    SPAtransf used;
    const outcome o = api_body_to_2d(sheet.get(), used);
    ASSERT_TRUE(o.ok()) << o.error_text();
    EXPECT_NEAR(areaOf(sheet.get()), c.area, 1e-9);
    ENTITY_LIST faces, edges;
    api_get_faces(sheet.get(), faces);
    ASSERT_EQ(faces.count(), 1);
    auto* face = static_cast<FACE*>(faces[0]);
    EXPECT_NEAR(face->normal().z, c.normalZ, 1e-12);
    EXPECT_NEAR(face->root().z, 0, 1e-9);
    // Every vertex went where the transform it reports takes it, into z = 0.
    for (int i = 0; i < vertices.count(); ++i) {
      const position& now = static_cast<VERTEX*>(vertices[i])->geometry();
      EXPECT_NEAR(now.z, 0, 1e-9);
      EXPECT_LT(gap(now, applied(used, before[size_t(i)])), 1e-9);
    }
    api_get_edges(sheet.get(), edges);
    for (int i = 0; i < edges.count(); ++i) {
      const edge_curve& g = static_cast<EDGE*>(edges[i])->geometry();
      // The vertices alone would not show an arc whose centre or normal was left behind, so both
      // are checked. The normal may point either way.
      if (g.kind == edge_curve::kArc) {
        EXPECT_NEAR(std::fabs(g.normal.z), 1, 1e-12);
        EXPECT_NEAR(g.centre.z, 0, 1e-9);
      }
    }
    // The transform is a turn and a move: lengths stay.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(used.m[0][i] * used.m[0][i] + used.m[1][i] * used.m[1][i] + used.m[2][i] * used.m[2][i], 1,
                  1e-12);
  }
}

TEST(AcisSheet, OnlyPlanarSheetsGoTo2dAndOthersStayAsTheyWere)
{
  BodyPtr box = cuboid(10, 20, 30);
  BODY* raw = nullptr;
  ASSERT_TRUE(
    api_sweep_planar_polygons({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}, {0, 0, 5}, false, raw)
      .ok());
  BodyPtr sides(raw);
  // The wire is flat but tilted and has no face, so it is refused for what it is and not for its
  // position.
  BodyPtr wire = rectangleWire(0, 0, 10, 20);
  SPAtransf tilt = turn(unit_vector(1, 0, 0), 0.5, {0, 0, 0});
  ASSERT_TRUE(api_apply_transf(wire.get(), tilt).ok());
  struct Case
  {
    const char* name;
    BODY* body;
    int err;
  };
  const std::vector<Case> cases = {
    {"a solid", box.get(), ACIS_BAD_ARGUMENT},
    {"an open sheet of faces in four planes", sides.get(), ACIS_WIRE_NOT_PLANAR},
    {"a wire", wire.get(), ACIS_BAD_ARGUMENT},
    {"nothing", nullptr, ACIS_NULL_ENTITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<position> before;
    ENTITY_LIST vertices;
    if (c.body) {
      api_get_vertices(c.body, vertices);
      for (int i = 0; i < vertices.count(); ++i)
        before.push_back(static_cast<VERTEX*>(vertices[i])->geometry());
    }
    // Starts as the tilt, whose middle element is cos 0.5, about 0.88. Reading 1 afterwards shows
    // the refused call set it back to the identity.
    SPAtransf used = tilt;
    EXPECT_EQ(api_body_to_2d(c.body, used).error_number(), c.err);
    EXPECT_DOUBLE_EQ(used.m[1][1], 1); // no transform reported
    for (int i = 0; i < vertices.count(); ++i)
      EXPECT_LT(gap(static_cast<VERTEX*>(vertices[i])->geometry(), before[size_t(i)]), 0.0 + 1e-15);
  }
  // The temporary rectangle lives until the end of this statement, which is long enough for the
  // cover to be made from it.
  BodyPtr sheet = coverOf({rectangleWire(0, 0, 10, 20).get()});
  acis_script_failure("api_body_to_2d", 0, "no 2-D today");
  SPAtransf used;
  EXPECT_EQ(api_body_to_2d(sheet.get(), used).error_text(), "no 2-D today");
}

TEST(AcisBoolean, AWideCylinderSlicesAConvexSolidAndTheKernelCutsTheRest)
{
  auto prism = [](const std::vector<position>& outline, double h) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_prism_from_polygon(outline, h, b).ok());
    return BodyPtr(b);
  };
  auto wideCylinder = [] {
    BODY* c = nullptr;
    // The cylinder runs from z = -1000 up to 5 with a radius of 1000. Over a part 10 wide its side
    // is out of reach, so only its flat top cuts, like a half space.
    EXPECT_TRUE(api_make_cylinder({0, 0, -1000}, {0, 0, 1005}, 1000, c).ok());
    return c;
  };
  // Everything below z = 5 goes; the cut is capped, so the part is a closed solid.
  BodyPtr box = prism({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 10);
  ASSERT_TRUE(api_boolean(wideCylinder(), box.get(), SUBTRACTION).ok());
  double volume = 0;
  position centroid;
  ASSERT_TRUE(api_body_mass_props(box.get(), volume, centroid).ok());
  // A slab of 10 x 10 x 5 is left between z = 5 and 10, which puts its centroid at 7.5. Six faces
  // show that the cut was capped.
  EXPECT_NEAR(volume, 500, 1e-9);
  EXPECT_NEAR(centroid.z, 7.5, 1e-9);
  ENTITY_LIST faces;
  api_get_faces(box.get(), faces);
  EXPECT_EQ(faces.count(), 6);
  INDEXED_MESH mesh;
  ASSERT_TRUE(api_facet_entity(box.get(), facet_options(), mesh).ok());
  EXPECT_TRUE(closedAndOriented(mesh));

  // An L-shaped prism is not convex, and a thin cylinder ends inside the box: the kernel cuts
  // both, the L in half (area 64, half its height left) and a blind hole 5 deep.
  BodyPtr ell = prism({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}}, 10);
  ASSERT_TRUE(api_boolean(wideCylinder(), ell.get(), SUBTRACTION).ok());
  ASSERT_TRUE(api_body_mass_props(ell.get(), volume, centroid).ok());
  EXPECT_NEAR(volume, 64 * 5, 1e-9);
  BODY* thin = nullptr;
  // Starts 10 below the box and ends at z = 5, so it goes in from the bottom and stops halfway. It
  // removes a radius-1 hole 5 deep, 5 pi.
  ASSERT_TRUE(api_make_cylinder({5, 5, -10}, {0, 0, 15}, 1, thin).ok());
  BodyPtr other = prism({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 10);
  ASSERT_TRUE(api_boolean(thin, other.get(), SUBTRACTION).ok());
  ASSERT_TRUE(api_body_mass_props(other.get(), volume, centroid).ok());
  EXPECT_NEAR(volume, 1000 - 5 * M_PI, 1e-9);
}

TEST(AcisBoolean, ConvexSolidsIntersectToTheirCommonPart)
{
  // Returns a bare pointer, since most of these bodies are tools that the boolean takes over; the
  // blanks are wrapped where they are made.
  auto prism = [](double x, double y, double w, double d, double h) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_prism_from_polygon({{x, y, 0}, {x + w, y, 0}, {x + w, y + d, 0}, {x, y + d, 0}}, h, b).ok());
    return b;
  };
  auto volumeOf = [](BODY* b) {
    double volume = -1;
    position centroid;
    EXPECT_TRUE(api_body_mass_props(b, volume, centroid).ok());
    return volume;
  };
  struct Case
  {
    const char* what;
    BODY* tool;
    double volume;
    int faces;
  } cases[] = {
    // Both stand on z = 0: the shared bottom plane makes no second face.
    {"overlapping at a corner", prism(10, 5, 20, 10, 2), 10 * 5 * 2, 6},
    {"inside", prism(2, 2, 3, 3, 1), 9, 6},
    {"over all of it", prism(-5, -5, 40, 40, 10), 20 * 10 * 3, 6},
    {"apart", prism(40, 0, 5, 5, 5), 0, 0},
  };
  for (const Case& c : cases) {
    BodyPtr blank(prism(0, 0, 20, 10, 3));
    // The corner case shares x from 10 to 20, y from 5 to 10 and a height of 2, which gives 100.
    // An empty result is a good outcome and not an error.
    ASSERT_TRUE(api_boolean(c.tool, blank.get(), INTERSECTION).ok()) << c.what;
    EXPECT_NEAR(volumeOf(blank.get()), c.volume, 1e-9) << c.what;
    ENTITY_LIST faces;
    api_get_faces(blank.get(), faces);
    EXPECT_EQ(faces.count(), c.faces) << c.what;
    // With nothing in common there is no surface to facet, and the closure check would answer
    // false for an empty mesh.
    if (c.faces > 0) {
      INDEXED_MESH mesh;
      ASSERT_TRUE(api_facet_entity(blank.get(), facet_options(), mesh).ok());
      EXPECT_TRUE(closedAndOriented(mesh)) << c.what;
    }
  }
  // What is left of nothing is nothing.
  BodyPtr none(prism(0, 0, 20, 10, 3));
  ASSERT_TRUE(api_boolean(prism(40, 0, 5, 5, 5), none.get(), INTERSECTION).ok());
  ASSERT_TRUE(api_boolean(prism(0, 0, 5, 5, 5), none.get(), INTERSECTION).ok());
  // An emptied body stays valid with no lump, so code that walks from a body to its shell must
  // check for null here.
  EXPECT_EQ(none->lump(), nullptr);
  // An L-shaped prism is not convex: the kernel intersects it, the L's area 64 by the slab's 3.
  BODY* ell = nullptr;
  ASSERT_TRUE(
    api_make_prism_from_polygon({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}}, 10, ell).ok());
  BodyPtr blank(prism(0, 0, 20, 10, 3));
  const outcome o = api_boolean(ell, blank.get(), INTERSECTION);
  EXPECT_TRUE(o.ok()) << o.error_text();
  EXPECT_NEAR(volumeOf(blank.get()), 64 * 3, 1e-9);
}

namespace
{
// A made body's facets close round its volume, and its text restores into a body.
void expectClosedAndRestorable(BODY* body, const char* what)
{
  INDEXED_MESH mesh;
  ASSERT_TRUE(api_facet_entity(body, facet_options(), mesh).ok()) << what;
  EXPECT_TRUE(closedAndOriented(mesh)) << what;
  std::vector<std::string> text;
  ASSERT_TRUE(api_save_body_text(body, text).ok()) << what;
  BODY* back = nullptr;
  // Only the success of the restore is checked here; expectRoundSolid also compares the volume
  // that comes back.
  ASSERT_TRUE(api_restore_body_text(text, back).ok()) << what;
  api_del_entity(back);
}
} // namespace

TEST(AcisSlice, NonConvexSolidsAreCutIntoClosedPartsWithALumpForEachPiece)
{
  auto prism = [](const std::vector<position>& outline, double h) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_make_prism_from_polygon(outline, h, b).ok());
    return BodyPtr(b);
  };
  // A U of area 96, and an L of area 64 with a square hole.
  BodyPtr you = prism({{0, 0, 0}, {12, 0, 0}, {12, 10, 0}, {8, 10, 0}, {8, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}}, 1);
  BodyPtr outer = rectangleWire(0, 0, 10, 10), hole = rectangleWire(3, 3, 4, 4);
  BODY* sheet = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({outer.get(), hole.get()}, sheet).ok());
  BodyPtr face(sheet);
  BODY* ring = nullptr;
  // The taper is 0, so this is a straight sweep: 100 - 16 = 84 of area over a height of 2, 168 in
  // all.
  ASSERT_TRUE(api_sweep_face_tapered(sheet->lump()->shell()->face(), {0, 0, 2}, 0, true, ring).ok());
  BodyPtr holed(ring);
  struct Case
  {
    const char* what;
    BODY* body;
    // The slice is the plane through this point, and keep is its normal, pointing to the part that
    // is returned. The U at y = 7 gives 2 arms x 4 x 3 = 24 upwards and the other 72 downwards.
    position at;
    unit_vector keep;
    double volume;
    int lumps;
  } cases[] = {
    {"both arms of the U", you.get(), {0, 7, 0}, {0, 1, 0}, 24, 2},
    {"the U's base", you.get(), {0, 7, 0}, {0, -1, 0}, 72, 1},
    {"the U along its inner side", you.get(), {4, 0, 0}, {1, 0, 0}, 96 - 40, 1},
    // Across the hole: a U-shaped half, its caps each side of the hole.
    {"the holed square across its hole", holed.get(), {5, 0, 0}, {1, 0, 0}, 84, 1},
    {"the holed square, slanted", holed.get(), {5, 5, 1}, unit_vector(1, 0, 1), 84, 1},
  };
  for (const Case& c : cases) {
    BODY* part = nullptr;
    // The source body is left whole: the same U is sliced three times, and each volume is counted
    // from the full shape.
    ASSERT_TRUE(api_slice_body(c.body, c.at, c.keep, part).ok()) << c.what;
    BodyPtr kept(part);
    double volume = 0;
    position centroid;
    ASSERT_TRUE(api_body_mass_props(part, volume, centroid).ok());
    EXPECT_NEAR(volume, c.volume, 1e-9) << c.what;
    ENTITY_LIST lumps;
    api_get_lumps(part, lumps);
    EXPECT_EQ(lumps.count(), c.lumps) << c.what;
    expectClosedAndRestorable(part, c.what);
  }
  BODY* cylinder = nullptr;
  ASSERT_TRUE(api_make_cylinder({0, 0, 0}, {0, 0, 5}, 2, cylinder).ok());
  BodyPtr round(cylinder);
  // A curved solid is sliced on the kernel: 4 of its 5 high kept.
  BODY* part = nullptr;
  ASSERT_TRUE(api_slice_body(cylinder, {0, 0, 1}, unit_vector(0, 0, 1), part).ok());
  BodyPtr kept(part);
  double volume = 0;
  position centroid;
  ASSERT_TRUE(api_body_mass_props(part, volume, centroid).ok());
  // Four high with a radius of 2 is 16 pi, and the centroid lies halfway between z = 1 and 5.
  EXPECT_NEAR(volume, 16 * M_PI, 1e-9);
  EXPECT_NEAR(centroid.z, 3, 1e-9);
}

TEST(AcisRevolve, StraightProfilesTurnIntoClosedShaftsAndBoresOfTheirPappusVolume)
{
  struct Case
  {
    const char* what;
    std::vector<position> corners;
    // The volume is 2 pi times the sum of area times distance from the axis. For the stepped shaft
    // the wide part gives 3 x 2 x 1.5 = 9 and the thin one 1 x 4 x 0.5 = 2.
    double volume;
  } cases[] = {
    {"a stepped shaft", {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {1, 2, 0}, {1, 6, 0}, {0, 6, 0}}, 2 * M_PI * (9 + 2)},
    {"a stepped bore, clockwise", {{1, 5, 0}, {2, 5, 0}, {2, 3, 0}, {4, 3, 0}, {4, 0, 0}, {1, 0, 0}},
     2 * M_PI * (22.5 + 3)},
    {"a tube with a corner on a side", {{2, 0, 0}, {5, 0, 0}, {5, 2, 0}, {5, 4, 0}, {2, 4, 0}}, 84 * M_PI},
  };
  for (const Case& c : cases) {
    BODY* made = nullptr;
    ASSERT_TRUE(api_revolve_polygon(c.corners, {0, 0, 0}, unit_vector(0, 1, 0), 2 * M_PI, made).ok()) << c.what;
    BodyPtr body(made);
    double volume = 0;
    position centroid;
    ASSERT_TRUE(api_body_mass_props(made, volume, centroid).ok());
    EXPECT_NEAR(volume, c.volume, 1e-9) << c.what;
    expectClosedAndRestorable(made, c.what);
    point_containment where = point_boundary;
    // Takes the middle of the first side, raised to y = 0.1. For the bore that side is at the top,
    // but only its X is used, and x = 1.5 lies in the material near the base as well.
    ASSERT_TRUE(api_point_in_body({0.5 * (c.corners[0].x + c.corners[1].x), 0.1, 0}, made, where).ok());
    EXPECT_EQ(where, point_inside) << c.what;
  }
  BODY* made = nullptr;
  EXPECT_EQ(api_revolve_polygon({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 0, 0}, unit_vector(0, 1, 0),
                                2 * M_PI, made)
              .error_text(),
            "the profile crosses the axis: the turn would pass through itself");
  // The profile lies in the XY plane and the axis here is Z, square to it. Turning about it would
  // slide the profile within its own plane and sweep no volume.
  EXPECT_EQ(api_revolve_polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, {0, 0, 0}, unit_vector(0, 0, 1),
                                2 * M_PI, made)
              .error_text(),
            "the axis must lie in the profile's plane");
  EXPECT_EQ(made, nullptr);
}

namespace
{
double volumeOf(BODY* b)
{
  double volume = 0;
  position centroid;
  EXPECT_TRUE(api_body_mass_props(b, volume, centroid).ok());
  return volume;
}

// Every face's own mesh wound the way its surface normals point.
bool facesFacetedOutwards(BODY* b)
{
  facet_options options;
  // Leaves a mesh on each face, which af_query then reads back. These meshes stand alone, so the
  // closure check does not apply to them and their winding is compared with the surface normals.
  if (!api_facet_faces(b, options).ok())
    return false;
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  for (int i = 0; i < faces.count(); ++i) {
    const INDEXED_MESH* m = af_query(static_cast<FACE*>(faces[i]));
    if (!m || m->triangle_count() == 0 || m->normals.size() != m->vertices.size())
      return false;
    for (int t = 0; t < m->triangle_count(); ++t) {
      const int a = m->triangles[size_t(3 * t)], b2 = m->triangles[size_t(3 * t + 1)],
                c = m->triangles[size_t(3 * t + 2)];
      const SPAvector n = (m->vertices[size_t(b2)] - m->vertices[size_t(a)]) *
                          (m->vertices[size_t(c)] - m->vertices[size_t(a)]);
      // The percent sign is the dot product, so a negative value means the triangle is wound
      // against its surface. Slivers are passed over because the direction of a vanishing cross
      // product means nothing.
      if (n.len() > 1e-9 && n % m->normals[size_t(a)] < 0)
        return false;
    }
  }
  return true;
}

// The solid's exact volume, its closed mesh, its faces' own meshes wound outwards and the same
// volume read back from its text; answers how many of its faces are cones.
int expectRoundSolid(BODY* made, double volume, const char* what)
{
  EXPECT_NEAR(volumeOf(made), volume, 1e-9) << what;
  expectClosedAndRestorable(made, what);
  EXPECT_TRUE(facesFacetedOutwards(made)) << what;
  std::vector<std::string> text;
  EXPECT_TRUE(api_save_body_text(made, text).ok()) << what;
  BODY* back = nullptr;
  EXPECT_TRUE(api_restore_body_text(text, back).ok()) << what;
  // A failed restore leaves no body to measure, so the volume is asked for only when there is one.
  // Deleting a null body below merely returns an error.
  if (back)
    EXPECT_NEAR(volumeOf(back), volume, 1e-9) << what;
  api_del_entity(back);
  ENTITY_LIST faces;
  api_get_faces(made, faces);
  int cones = 0;
  for (int i = 0; i < faces.count(); ++i)
    cones += is_conical_face(faces[i]);
  return cones;
}
} // namespace

TEST(AcisRevolve, SlantedSidesTurnIntoConesAndPartTurnsCloseOnTheProfile)
{
  // Profiles in the XY plane turned about the Y axis: x is the distance from it.
  struct Case
  {
    const char* what;
    std::vector<position> corners;
    double angle;
    // For the part turns this is the profile's area times its centroid's distance times the angle:
    // the ring has 12 x 3.5 x pi / 2. The sign of the angle gives the direction and does not
    // affect the volume.
    double volume;
    int coneFaces;
    // A positive turn about Y takes +X towards -Z, so the quarter ring holds the point at z = -2.5
    // and not the one at +2.5. Turned back, the two change places.
    position inside, outside;
  } cases[] = {
    {"a cone", {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, 2 * M_PI, M_PI * 9 * 4 / 3, 1, {0.5, 1, 0.5}, {2.5, 3, 0}},
    {"a frustum", {{0, 0, 0}, {3, 0, 0}, {1, 4, 0}, {0, 4, 0}}, 2 * M_PI, M_PI * 4 * (9 + 3 + 1) / 3, 1,
     {0, 3, 0.9}, {2.5, 3, 0}},
    {"a ring by a quarter turn", {{2, 0, 0}, {5, 0, 0}, {5, 4, 0}, {2, 4, 0}}, M_PI / 2, 12 * 3.5 * M_PI / 2, 0,
     {2.5, 1, -2.5}, {2.5, 1, 2.5}},
    {"a ring turned back a quarter", {{2, 0, 0}, {5, 0, 0}, {5, 4, 0}, {2, 4, 0}}, -M_PI / 2, 12 * 3.5 * M_PI / 2, 0,
     {2.5, 1, 2.5}, {2.5, 1, -2.5}},
    {"a slanted triangle off the axis by a quarter", {{2, 0, 0}, {5, 0, 0}, {2, 3, 0}}, M_PI / 2,
     4.5 * 3 * M_PI / 2, 1, {1.8, 0.5, -1.8}, {-2, 0.5, -2}},
    {"a cone by a third of a turn", {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, 2 * M_PI / 3, 6 * 1 * 2 * M_PI / 3, 1,
     {0.5, 1, -0.5}, {0.5, 1, 0.5}},
    {"a shaft by three quarters", {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}, 1.5 * M_PI, 6 * 1 * 1.5 * M_PI, 0,
     {-1, 1, 1}, {1, 1, 0.2}},
  };
  for (const Case& c : cases) {
    BODY* made = nullptr;
    ASSERT_TRUE(api_revolve_polygon(c.corners, {0, 0, 0}, unit_vector(0, 1, 0), c.angle, made).ok()) << c.what;
    BodyPtr body(made);
    EXPECT_EQ(expectRoundSolid(made, c.volume, c.what), c.coneFaces) << c.what;
    for (auto [p, expected] : {std::make_pair(c.inside, point_inside), std::make_pair(c.outside, point_outside)}) {
      point_containment where = point_boundary;
      ASSERT_TRUE(api_point_in_body(p, made, where).ok()) << c.what;
      EXPECT_EQ(where, expected) << c.what << " at " << p.x << " " << p.y << " " << p.z;
    }
    // A copy mirrored and moved: the same volume, still closed, the point mirrored inside.
    BODY* back = nullptr;
    ASSERT_TRUE(api_copy_body(made, back).ok());
    BodyPtr copied(back);
    SPAtransf mirror;
    // Mirrors in X and lifts by 7, so the known inside point (x, y, z) has to be found at (-x, y +
    // 7, z).
    mirror.m[0][0] = -1, mirror.m[1][3] = 7;
    ASSERT_TRUE(api_apply_transf(back, mirror).ok());
    EXPECT_NEAR(volumeOf(back), c.volume, 1e-9) << c.what;
    INDEXED_MESH mesh;
    ASSERT_TRUE(api_facet_entity(back, facet_options(), mesh).ok());
    EXPECT_TRUE(closedAndOriented(mesh)) << c.what;
    point_containment where = point_boundary;
    ASSERT_TRUE(api_point_in_body({-c.inside.x, c.inside.y + 7, c.inside.z}, back, where).ok());
    EXPECT_EQ(where, point_inside) << c.what << ", mirrored";
  }

  // The cone's apex bounds its box, its centroid lies a quarter up, its area is base and side.
  BODY* made = nullptr;
  ASSERT_TRUE(api_revolve_polygon({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {0, 0, 0}, unit_vector(0, 1, 0), 2 * M_PI, made)
                .ok());
  BodyPtr cone(made);
  ENTITY_LIST all;
  all.add(made);
  SPAbox box;
  ASSERT_TRUE(api_get_entity_box(all, box).ok());
  EXPECT_NEAR(box.high.y, 4, 1e-12);
  EXPECT_NEAR(box.low.x, -3, 1e-12);
  double volume = 0, area = 0, accuracy = 0;
  position centroid;
  ASSERT_TRUE(api_body_mass_props(made, volume, centroid).ok());
  EXPECT_NEAR(centroid.y, 1, 1e-3);
  EXPECT_NEAR(centroid.x, 0, 1e-6);
  ASSERT_TRUE(api_ent_area(made, 0, area, accuracy).ok());
  // The base is 9 pi. The slant from radius 3 to a height of 4 is 5 long, so the side is pi x 3 x
  // 5 = 15 pi.
  EXPECT_NEAR(area, 9 * M_PI + 3 * M_PI * 5, 1e-9);
  // A ray along the X axis a unit up meets the side first where its radius is 2.25; one along Y
  // from below meets the base, then the side at the apex.
  ENTITY_LIST hits;
  std::vector<double> params;
  ASSERT_TRUE(api_raytest_ents({-10, 1, 0}, unit_vector(1, 0, 0), 0, 0, all, hits, params).ok());
  ASSERT_EQ(params.size(), 1u);
  // One unit up, the radius is 3 x (1 - 1/4) = 2.25, so the ray from x = -10 meets the side after
  // 7.75. It leaves through the same face, which again is reported once.
  EXPECT_NEAR(params[0], 10 - 2.25, 1e-9);
  EXPECT_TRUE(is_conical_face(hits[0]));
  ASSERT_TRUE(api_raytest_ents({0.3, -2, 0}, unit_vector(0, 1, 0), 0, 0, all, hits, params).ok());
  ASSERT_EQ(params.size(), 2u);
  EXPECT_NEAR(params[0], 2, 1e-9);
  // At 0.3 from the axis the side is 4 - 0.4 = 3.6 high, and the ray starts 2 below the base.
  EXPECT_NEAR(params[1], 2 + 4 - 0.4, 1e-9);

  // One angle sits on the lower limit, which is not allowed, and 7 is just over a full turn of
  // about 6.28.
  for (double angle : {0.0, 7.0}) {
    made = nullptr;
    EXPECT_EQ(api_revolve_polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {0, 0, 0}, unit_vector(0, 1, 0), angle, made)
                .error_text(),
              "the angle of revolution must be more than 0 and at most a full turn");
    EXPECT_EQ(made, nullptr);
  }
}

TEST(AcisLoft, SectionsLoftIntoClosedSolidsAndOthersAreRefused)
{
  const auto ring = polygonWire;
  BodyPtr bottom = ring({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  // The top square turned by 45 degrees and started at another corner, wound the other way.
  const double h = 5 * std::sqrt(2.0);
  BodyPtr turned = ring({{5, 5 - h, 8}, {5 - h, 5, 8}, {5, 5 + h, 8}, {5 + h, 5, 8}});
  BODY* made = nullptr;
  ASSERT_TRUE(api_loft_wires({bottom.get(), turned.get()}, true, made).ok());
  BodyPtr loft(made);
  INDEXED_MESH mesh;
  ASSERT_TRUE(api_facet_entity(loft.get(), facet_options(), mesh).ok());
  EXPECT_TRUE(closedAndOriented(mesh));
  // Twisted sides are split into flat triangles: two caps and eight triangles. More than the prism
  // of either cap, less than the box round both.
  ENTITY_LIST faces;
  api_get_faces(loft.get(), faces);
  EXPECT_EQ(faces.count(), 10);
  double volume = 0;
  position centroid;
  ASSERT_TRUE(api_body_mass_props(loft.get(), volume, centroid).ok());
  EXPECT_GT(volume, 800);
  // The upper bound is the box round the turned square: its side is 2h, about 14.14, so 200 x 8 =
  // 1600.
  EXPECT_LT(volume, 2 * h * 2 * h * 8);
  EXPECT_NEAR(centroid.z, 4, 1e-6);
  EXPECT_NEAR(centroid.x, 5, 1e-6);

  // An open sheet of the sides alone.
  ASSERT_TRUE(api_loft_wires({bottom.get(), turned.get()}, false, made).ok());
  EXPECT_TRUE(is_sheet_body(made));
  api_del_entity(made);

  // The triangle has three corners against the square's four, so its sides can't be paired corner
  // to corner. It must still loft, as must the circle, which has no corners.
  BodyPtr triangle = ring({{0, 0, 5}, {5, 0, 5}, {0, 5, 5}});
  BodyPtr beside = ring({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}});
  EDGE* circle = nullptr;
  ASSERT_TRUE(api_curve_arc({0, 0, 5}, 3, 0, 2 * M_PI, circle).ok());
  BodyPtr round = wireOf({circle});
  struct Refused
  {
    const char* what;
    std::vector<BODY*> sections;
    const char* reason;
  } refused[] = {
    {"one section", {bottom.get()}, "a loft needs two cross sections or more"},
    {"one plane",
     {bottom.get(), beside.get()},
     "two successive cross sections lie in one plane or cross each other"},
  };
  for (const Refused& r : refused) {
    made = nullptr;
    EXPECT_EQ(api_loft_wires(r.sections, true, made).error_text(), r.reason) << r.what;
    EXPECT_EQ(made, nullptr) << r.what;
  }
  // Other corner counts and a circle loft on the kernel into closed solids.
  for (BODY* other : {triangle.get(), round.get()}) {
    made = nullptr;
    ASSERT_TRUE(api_loft_wires({bottom.get(), other}, true, made).ok());
    BodyPtr lofted(made);
    double volume = 0;
    position c;
    ASSERT_TRUE(api_body_mass_props(made, volume, c).ok());
    EXPECT_GT(volume, 0);
    expectClosedAndRestorable(made, "a loft on the kernel");
  }
}

TEST(AcisTaper, AHoledFaceTaperedUntilItsLoopsMeetIsRefused)
{
  BodyPtr outer = rectangleWire(0, 0, 10, 10), hole = rectangleWire(3, 3, 4, 4);
  BODY* sheet = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({outer.get(), hole.get()}, sheet).ok());
  BodyPtr face(sheet);
  FACE* f = sheet->lump()->shell()->face();
  BODY* made = nullptr;
  // Inset by 1: fine. By 1.6 the widening hole would hold the narrowing outline.
  ASSERT_TRUE(api_sweep_face_tapered(f, {0, 0, 4}, std::atan(0.25), true, made).ok());
  api_del_entity(made);
  made = nullptr;
  EXPECT_EQ(api_sweep_face_tapered(f, {0, 0, 4}, std::atan(0.4), true, made).error_text(),
            "at this taper angle the top of the profile would cross itself: take a smaller angle or a lower height");
  EXPECT_EQ(made, nullptr);
  // Outwards the outline grows and the hole closes: at 2 it would turn round.
  EXPECT_EQ(api_sweep_face_tapered(f, {0, 0, 4}, -std::atan(0.6), true, made).error_text(),
            "at this taper angle the sides meet before the height is reached: take a smaller angle or a lower height");
}

TEST(AcisTaper, CirclesAndSmoothArcsTaperIntoConesOfTheirFrustumVolume)
{
  auto circle = [](double r) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_arc({0, 0, 0}, r, 0, 2 * M_PI, e).ok());
    return wireOf({e});
  };
  auto line = [](const position& a, const position& b) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_line(a, b, e).ok());
    return e;
  };
  auto arc = [](const position& c, double a0, double a1) {
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_arc(c, 1, a0, a1, e).ok());
    return e;
  };
  // A slot: straight sides 4 long, round ends of radius 1.
  BodyPtr slot = wireOf({line({0, -1, 0}, {4, -1, 0}), arc({4, 0, 0}, -M_PI / 2, M_PI / 2),
                         line({4, 1, 0}, {0, 1, 0}), arc({0, 0, 0}, M_PI / 2, 1.5 * M_PI)});
  BodyPtr disc = circle(3), small = circle(2), outer = circle(5), hole = circle(1);
  struct Case
  {
    const char* what;
    std::vector<BODY*> wires;
    SPAvector path;
    double taper;
    // The radius changes by height times tangent: from 3 to 2 over 4 gives pi x 4 x (9 + 6 + 4) /
    // 3. For the slot, 8 r adds up to 12 over the height and pi r squared to 7 pi / 6 as r goes
    // from 1 to 0.5.
    double volume;
  } cases[] = {
    {"a circle narrowing", {disc.get()}, {0, 0, 4}, std::atan(0.25), M_PI * 4 * (9 + 6 + 4) / 3},
    {"a circle widening downwards", {small.get()}, {0, 0, -4}, -std::atan(0.25), M_PI * 4 * (9 + 6 + 4) / 3},
    {"a ring whose hole widens", {outer.get(), hole.get()}, {0, 0, 2}, std::atan(0.5),
     M_PI * 2 * (25 + 20 + 16) / 3 - M_PI * 2 * (1 + 2 + 4) / 3},
    // Its section at z: 4 by 2 r plus a disc of r, r = 1 - z / 4.
    {"a slot", {slot.get()}, {0, 0, 2}, std::atan(0.25), 8 * 1.5 + M_PI * 7 / 6},
  };
  for (const Case& c : cases) {
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_cover_planar_wires(c.wires, sheet).ok()) << c.what;
    BodyPtr profile(sheet);
    FACE* f = sheet->lump()->shell()->face();
    BODY* made = nullptr;
    const outcome o = api_sweep_face_tapered(f, c.path, c.taper, true, made);
    ASSERT_TRUE(o.ok()) << c.what << ": " << o.error_text();
    BodyPtr body(made);
    // At least one conical face has to come out, so a result built of flat strips would fail here
    // as well as on its exact volume.
    EXPECT_GT(expectRoundSolid(made, c.volume, c.what), 0) << c.what;
    // Without its ends: an open sheet of the sides.
    ASSERT_TRUE(api_sweep_face_tapered(f, c.path, c.taper, false, made).ok()) << c.what;
    EXPECT_TRUE(is_sheet_body(made)) << c.what;
    api_del_entity(made);
  }
  // Inside the narrowing circle's frustum near its top, outside near its rim.
  BODY* sheet = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({disc.get()}, sheet).ok());
  BodyPtr profile(sheet);
  FACE* f = sheet->lump()->shell()->face();
  BODY* made = nullptr;
  ASSERT_TRUE(api_sweep_face_tapered(f, {0, 0, 4}, std::atan(0.25), true, made).ok());
  BodyPtr frustum(made);
  // At z = 3.9 the radius is 3 - 3.9 / 4 = 2.025. The point at 2.9 lies within the base circle but
  // outside the narrowed part.
  for (auto [p, expected] : {std::make_pair(position(1.9, 0, 3.9), point_inside),
                             std::make_pair(position(2.9, 0, 3.9), point_outside)}) {
    point_containment where = point_boundary;
    ASSERT_TRUE(api_point_in_body(p, made, where).ok());
    EXPECT_EQ(where, expected) << p.x;
  }

  struct Refused
  {
    const char* what;
    std::vector<BODY*> wires;
    SPAvector path;
    // The disc of radius 3 would shrink by 4 at a tangent of 1. The ring would go from 5 to 2.6
    // outside and from 1 to 3.4 inside, which is past each other, so the second reason is a
    // different one.
    double taper;
    const char* reason;
  } refused[] = {
    {"sides meeting below the top",
     {disc.get()},
     {0, 0, 4},
     std::atan(1.0),
     "at this taper angle the sides meet before the height is reached: take a smaller angle or a lower "
     "height"},
    {"a widening hole reaching the outline",
     {outer.get(), hole.get()},
     {0, 0, 2},
     std::atan(1.2),
     "at this taper angle the top of the profile would cross itself: take a smaller angle or a lower height"},
  };
  for (const Refused& r : refused) {
    sheet = nullptr;
    ASSERT_TRUE(api_cover_planar_wires(r.wires, sheet).ok()) << r.what;
    BodyPtr face(sheet);
    made = nullptr;
    EXPECT_EQ(api_sweep_face_tapered(sheet->lump()->shell()->face(), r.path, r.taper, true, made).error_text(),
              r.reason)
      << r.what;
    EXPECT_EQ(made, nullptr) << r.what;
  }
  // Along a slanted path the kernel leans the frustum over: h (A + a + sqrt(A a)) / 3 all the same.
  ASSERT_TRUE(api_cover_planar_wires({disc.get()}, sheet).ok());
  BodyPtr discFace(sheet);
  made = nullptr;
  ASSERT_TRUE(api_sweep_face_tapered(sheet->lump()->shell()->face(), {1, 0, 4}, 0.1, true, made).ok());
  BodyPtr leaning(made);
  // The top radius is 3 - 4 tan 0.1, about 2.6. Only the rise of 4 counts for the taper and the
  // volume; the sideways 1 of the path just leans the body.
  const double top = 3 - 4 * std::tan(0.1);
  double volume = 0;
  position centroid;
  ASSERT_TRUE(api_body_mass_props(made, volume, centroid).ok());
  EXPECT_NEAR(volume, 4 * M_PI * (9 + top * top + 3 * top) / 3, 1e-6);
  // A half disc: its arc meets the diameter at a sharp corner, which the kernel tapers too.
  BodyPtr half = wireOf({line({-1, 0, 0}, {1, 0, 0}), arc({0, 0, 0}, 0, M_PI)});
  ASSERT_TRUE(api_cover_planar_wires({half.get()}, sheet).ok());
  BodyPtr halfFace(sheet);
  made = nullptr;
  EXPECT_TRUE(api_sweep_face_tapered(sheet->lump()->shell()->face(), {0, 0, 1}, 0.1, true, made).ok());
  BodyPtr halfTapered(made);
  ASSERT_TRUE(api_body_mass_props(made, volume, centroid).ok());
  EXPECT_GT(volume, 0);
  // Without the taper the half disc of radius 1 swept up by 1 would hold pi / 2, so a narrowing
  // body has to stay below that.
  EXPECT_LT(volume, M_PI / 2);
}

TEST(AcisBoolean, SheetsApartUniteIntoOneBodyOfTwoAreas)
{
  BodyPtr a = rectangleWire(0, 0, 10, 10), b = rectangleWire(20, 0, 10, 10), c = rectangleWire(5, 5, 10, 10);
  BODY *left = nullptr, *right = nullptr, *over = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({a.get()}, left).ok());
  ASSERT_TRUE(api_cover_planar_wires({b.get()}, right).ok());
  ASSERT_TRUE(api_cover_planar_wires({c.get()}, over).ok());
  // Takes over the left sheet, which is the blank and grows in place. The other two are used up as
  // tools and have no owner here.
  BodyPtr both(left);
  ASSERT_TRUE(api_boolean(right, both.get(), UNION).ok());
  ENTITY_LIST lumps;
  api_get_lumps(both.get(), lumps);
  EXPECT_EQ(lumps.count(), 2);
  EXPECT_NEAR(areaOf(both.get()), 200, 1e-9);
  // A sheet inside one area, and a point between the areas.
  point_containment where = point_boundary;
  ASSERT_TRUE(api_point_in_body({5, 5, 0}, both.get(), where).ok());
  EXPECT_EQ(where, point_inside);
  ASSERT_TRUE(api_point_in_body({10, 5, 0}, both.get(), where).ok());
  EXPECT_EQ(where, point_boundary);
  // Must be asked before the third sheet is joined, since that sheet covers x from 5 to 15 and has
  // a corner at this very point.
  ASSERT_TRUE(api_point_in_body({15, 5, 0}, both.get(), where).ok());
  EXPECT_EQ(where, point_outside);
  // An overlapping area joins the left one on the kernel: 300 less the 25 they share.
  ASSERT_TRUE(api_boolean(over, both.get(), UNION).ok());
  EXPECT_NEAR(areaOf(both.get()), 275, 1e-9);
}

TEST(AcisCurves, IntersectionsCarryParametersAndHowTheCurvesMeet)
{
  EDGE *a = nullptr, *b = nullptr, *arc = nullptr;
  api_curve_line({0, 0, 0}, {10, 0, 0}, a);
  api_curve_line({4, -5, 0}, {4, 5, 0}, b);
  api_curve_arc({4, 3, 0}, 3, -M_PI, 0, arc); // touches the first line at (4, 0)
  std::vector<curve_curve_int> hits;
  ASSERT_TRUE(api_intersect_curves(a, b, hits).ok());
  ASSERT_EQ(hits.size(), 1u);
  // The parameters of a line are lengths from its start: the meeting at (4, 0) is 4 along the
  // first line and 5 along the second, which starts at y = -5.
  EXPECT_NEAR(hits[0].param1, 4, 1e-12);
  EXPECT_NEAR(hits[0].param2, 5, 1e-12);
  EXPECT_EQ(hits[0].low_rel, cur_cur_cross);
  ASSERT_TRUE(api_intersect_curves(a, arc, hits).ok());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].low_rel, cur_cur_tangent);
  // The lowest point of the arc is at -pi / 2 and the parameter stays in the arc's own range of
  // -pi to 0. The vector is reused and still holds one hit, so the call replaces what was in it.
  EXPECT_NEAR(hits[0].param2, -M_PI / 2, 1e-9);
  // Edges out of order are joined into the chains they form.
  EDGE *c = nullptr, *far = nullptr;
  api_curve_line({10, 0, 0}, {10, 10, 0}, c);
  api_curve_line({50, 0, 0}, {60, 0, 0}, far);
  // The line that lies apart is put between the two that meet at (10, 0), so joining only
  // neighbours in the list would give three wires and not two.
  EDGE* edges[] = {c, far, a};
  std::vector<BODY*> wires;
  ASSERT_TRUE(api_make_ewires(3, edges, wires).ok());
  ASSERT_EQ(wires.size(), 2u);
  ENTITY_LIST firstChain;
  api_get_edges(wires[0], firstChain);
  EXPECT_EQ(firstChain.count(), 2);
  for (BODY* w : wires)
    api_del_entity(w);
  // The wires are separate from the edges they were made from, so both sets are freed, here
  // without wireOf to do it.
  for (EDGE* e : {a, b, arc, c, far})
    api_del_entity(e->owner_body());
}
