// Entities of a plane of their own: a file gives their points in the plane (by the arbitrary-axis
// rule of the normal), the drawing holds them in the world, and a write gives back the file's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbDimension.h"
#include "DbMInsertBlock.h"
#include "DbPolyline.h"
#include "DbShape.h"
#include "DbSolid.h"
#include "DbText.h"
#include "DbTrace.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
// Builds one DXF text whose planar entities share a normal other than the world's z, reads it into
// a new drawing and compares points on both sides of the conversion. One table of rows gives each
// entity's groups, the point expected in the plane and the way to read that point back, so the
// text and the checks come from the same place. Handles tie the three together: they find the
// entity in the drawing and its groups in a written file. The tests check the world position after
// a read, the point groups after a write, and a write after a move.
class DxfPlanesTest : public DbTest
{};

struct Plane
{
  const char* name;
  // Of unit length, as the mapping beside it assumes.
  OdGeVector3d normal;
  // The world point of a point of the plane, worked out by hand from its axes.
  std::function<OdGePoint3d(double, double, double)> world;
};

// Down the world's z (a mirror's): x = (-1,0,0), y = (0,1,0). Tilted about y: the normal
// (0.6,0,0.8) is far from z, so x = Z x N = (0,1,0) and y = N x X = (-0.8,0,0.6).
const Plane kPlanes[] = {
  {"down", OdGeVector3d(0, 0, -1), [](double x, double y, double z) { return OdGePoint3d(-x, y, -z); }},
  {"tilted", OdGeVector3d(0.6, 0, 0.8),
   [](double x, double y, double z) { return OdGePoint3d(0.6 * z - 0.8 * y, x, 0.6 * y + 0.8 * z); }},
};

// Seventeen significant digits bring a double back unchanged from its text, which the exact
// comparison of written groups relies on.
std::string num(double v)
{
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// The y and z codes are the x code plus 10 and plus 20, so 11 gives 11, 21, 31 and 210 gives 210,
// 220, 230.
std::string point(int code, double x, double y, double z)
{
  return std::to_string(code) + "\n" + num(x) + "\n" + std::to_string(code + 10) + "\n" + num(y) + "\n" +
         std::to_string(code + 20) + "\n" + num(z) + "\n";
}

std::string normalGroups(const OdGeVector3d& n) { return point(210, n.x, n.y, n.z); }

// The point in the plane must repeat the one among the groups that the reader function returns, or
// the row fails for a reason of its own.
struct Row
{
  const char* kind;
  const char* handle;
  double ocs[3];
  // The groups of the entity after its type, handle and layer.
  std::function<std::string(const OdGeVector3d&)> groups;
  // The point read, in the world.
  std::function<OdGePoint3d(OdDbEntity*)> read;
};

// Handles are hexadecimal and must differ across the whole drawing: a new row must also avoid AD
// to AF and B1 to B3, which drawing() uses.
std::vector<Row> rows()
{
  return {
    {"CIRCLE",
     "A1",
     {20, 5, 1},
     [](const OdGeVector3d& n) { return point(10, 20, 5, 1) + "40\n2\n" + normalGroups(n); },
     [](OdDbEntity* e) { return OdDbCircle::cast(e)->center(); }},
    {"ARC",
     "A2",
     {30, 10, 2},
     [](const OdGeVector3d& n) { return point(10, 30, 10, 2) + "40\n3\n50\n0\n51\n90\n" + normalGroups(n); },
     [](OdDbEntity* e) { return OdDbArc::cast(e)->center(); }},
    {"TEXT",
     "A3",
     {40, 20, 0.5},
     [](const OdGeVector3d& n) { return point(10, 40, 20, 0.5) + "40\n2.5\n1\nHi\n" + normalGroups(n); },
     [](OdDbEntity* e) { return OdDbText::cast(e)->position(); }},
    {"TEXT",
     "A4",
     {41.5, 21.25, 0.5},
     [](const OdGeVector3d& n) {
       // With 72 set to 1 the text is placed by its second point, so this row expects group 11 and
       // not group 10.
       return point(10, 40, 20, 0.5) + "40\n2.5\n1\nMid\n72\n1\n" + point(11, 41.5, 21.25, 0.5) +
              normalGroups(n);
     },
     [](OdDbEntity* e) { return OdDbText::cast(e)->alignmentPoint(); }},
    {"INSERT",
     "A5",
     {50, -10, 3},
     [](const OdGeVector3d& n) { return "2\nB\n" + point(10, 50, -10, 3) + "50\n30\n" + normalGroups(n); },
     [](OdDbEntity* e) { return OdDbBlockReference::cast(e)->position(); }},
    {"INSERT",
     "A6",
     {-7, 4, 0},
     [](const OdGeVector3d& n) {
       // The column and row counts (70, 71) make this a multiple insert, which the row's cast
       // needs.
       return "2\nB\n" + point(10, -7, 4, 0) + "70\n3\n71\n3\n44\n5\n45\n6\n" + normalGroups(n);
     },
     [](OdDbEntity* e) { return OdDbMInsertBlock::cast(e)->position(); }},
    {"SOLID",
     "A7",
     {1, 2, 3},
     [](const OdGeVector3d& n) {
       return point(10, 1, 2, 3) + point(11, 4, 2, 3) + point(12, 1, 6, 3) + point(13, 4, 6, 3) +
              normalGroups(n);
     },
     [](OdDbEntity* e) { return OdDbSolid::cast(e)->getPointAt(0); }},
    {"SOLID",
     "A8",
     {4, 6, 3},
     [](const OdGeVector3d& n) {
       // The same corners as the row before, read at the last index instead of the first.
       return point(10, 1, 2, 3) + point(11, 4, 2, 3) + point(12, 1, 6, 3) + point(13, 4, 6, 3) +
              normalGroups(n);
     },
     [](OdDbEntity* e) { return OdDbSolid::cast(e)->getPointAt(3); }},
    {"TRACE",
     "A9",
     {-2, -3, 1},
     [](const OdGeVector3d& n) {
       return point(10, 5, 5, 1) + point(11, 6, 5, 1) + point(12, 5, 7, 1) + point(13, -2, -3, 1) +
              normalGroups(n);
     },
     [](OdDbEntity* e) { return OdDbTrace::cast(e)->getPointAt(3); }},
    {"SHAPE",
     "AA",
     {7, 8, 9},
     [](const OdGeVector3d& n) { return point(10, 7, 8, 9) + "40\n1\n2\nBOX\n" + normalGroups(n); },
     [](OdDbEntity* e) { return OdDbShape::cast(e)->position(); }},
    {"DIMENSION",
     "AB",
     {15, 12, 0},
     [](const OdGeVector3d& n) {
       // The row reads only the text position, group 11; the other points are compared in the
       // write test alone.
       return "2\n*D9\n" + point(10, 20, 10, 0) + point(11, 15, 12, 0) + "70\n1\n" + point(13, 10, 0, 0) +
              point(14, 20, 0, 0) + normalGroups(n);
     },
     [](OdDbEntity* e) { return OdDbDimension::cast(e)->textPosition(); }},
    {"LWPOLYLINE",
     "AC",
     {3, 4, 2.5},
     [](const OdGeVector3d& n) {
       // The vertices have no z of their own: the expected 2.5 comes from the elevation, group 38.
       // The repeated 10 and 20 are why written groups are matched by occurrence.
       return "90\n2\n70\n0\n38\n2.5\n10\n3\n20\n4\n10\n8\n20\n4\n" + normalGroups(n);
     },
     [](OdDbEntity* e) {
       OdGePoint3d p;
       OdDbPolyline::cast(e)->getPointAt(0, p);
       return p;
     }},
  };
}

// The block the references name, with an attribute definition in a plane of its own; one
// reference carries an attribute in the same plane.
std::string drawing(const OdGeVector3d& n)
{
  std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n2\n" + point(10, 0, 0, 0) +
                     "0\nLINE\n5\nB1\n8\n0\n" + point(10, 0, 0, 0) + point(11, 4, 0, 0) +
                     "0\nATTDEF\n5\nB2\n8\n0\n" + point(10, 1, 2, 0.25) +
                     "40\n1\n1\nv\n3\nValue\n2\nTAG\n70\n0\n" + normalGroups(n) +
                     "0\nENDBLK\n5\nB3\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (const Row& r : rows())
    text += std::string("0\n") + r.kind + "\n5\n" + r.handle + "\n8\n0\n" + r.groups(n);
  // The 66 announces the attribute, and SEQEND closes the list. This reference has no normal; only
  // its attribute lies in the plane.
  text += "0\nINSERT\n5\nAD\n8\n0\n66\n1\n2\nB\n" + point(10, 0, 0, 0) + "0\nATTRIB\n5\nAE\n8\n0\n" +
          point(10, 6, -2, 1.5) + "40\n1\n1\nv\n2\nTAG\n70\n0\n" + normalGroups(n) +
          "0\nSEQEND\n5\nAF\n8\n0\n";
  return text + "0\nENDSEC\n0\nEOF\n";
}

// Handles are parsed in base 16, so "A1" is 161. The false asks for no new id when the handle is
// unknown.
OdDbEntityPtr entityOf(OdDbDatabase* db, const char* handle)
{
  const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(std::strtoull(handle, nullptr, 16)), false);
  return OdDbEntity::cast(id.openObject());
}

// The tolerance allows for rounding, since 0.6 and 0.8 have no exact binary form.
void expectNear(const OdGePoint3d& got, const OdGePoint3d& want, const std::string& what)
{
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// Each entity's point groups (10 to 37) of a file, by handle, as the text the file holds.
std::map<std::string, std::vector<std::pair<int, std::string>>> pointGroups(const std::string& file)
{
  std::map<std::string, std::vector<std::pair<int, std::string>>> out;
  std::istringstream in(file);
  std::string code, value, handle;
  std::vector<std::pair<int, std::string>> groups;
  // Stores what was gathered under the entity's handle and starts afresh. Groups without a handle
  // are dropped, as for the BLOCK of drawing().
  auto flush = [&] {
    if (!handle.empty())
      out[handle] = groups;
    handle.clear();
    groups.clear();
  };
  // A group is two lines, code then value, so both are read together or the loop ends.
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::atoi(code.c_str());
    if (!value.empty() && value.back() == '\r')
      value.pop_back();
    // A 0 opens the next entity and so closes the one before. Only the first 5 after it counts as
    // the handle.
    if (c == 0)
      flush();
    else if (c == 5 && handle.empty())
      handle = value;
    else if (c >= 10 && c <= 37)
      groups.emplace_back(c, value);
  }
  // Without this, a text that stops before its next 0 would lose its last entity.
  flush();
  return out;
}

TEST_F(DxfPlanesTest, EveryPlanarKindLiesInTheWorldWhereItsPlanePutsIt)
{
  for (const Plane& plane : kPlanes) {
    // A new drawing for each plane, because both texts use the same handles.
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, drawing(plane.normal));
    for (const Row& r : rows()) {
      OdDbEntityPtr e = entityOf(db, r.handle);
      ASSERT_FALSE(e.isNull()) << plane.name << " " << r.kind << " " << r.handle;
      expectNear(r.read(e.get()), plane.world(r.ocs[0], r.ocs[1], r.ocs[2]),
                 std::string(plane.name) + " " + r.kind + " " + r.handle);
    }
    OdDbAttributePtr attribute = OdDbAttribute::cast(entityOf(db, "AE"));
    ASSERT_FALSE(attribute.isNull()) << plane.name;
    expectNear(attribute->position(), plane.world(6, -2, 1.5), std::string(plane.name) + " ATTRIB");
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entityOf(db, "B2"));
    ASSERT_FALSE(definition.isNull()) << plane.name;
    expectNear(definition->position(), plane.world(1, 2, 0.25), std::string(plane.name) + " ATTDEF");
    // The reference's block goes through its plane: the block's line from its origin along x.
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(entityOf(db, "A5"));
    // The line's end at 4 along x is turned by the reference's 30 degrees within the plane, then
    // moved: about (53.46, -8, 3) there, before the plane takes it to the world.
    const OdGePoint3d end = ref->blockTransform() * OdGePoint3d(4, 0, 0);
    const double c = std::cos(OdaPI / 6), s = std::sin(OdaPI / 6);
    expectNear(end, plane.world(50 + 4 * c, -10 + 4 * s, 3), std::string(plane.name) + " block line");
  }
}

TEST_F(DxfPlanesTest, AWriteGivesBackEveryPointGroupAsTheFileHadIt)
{
  for (const Plane& plane : kPlanes) {
    const std::string in = drawing(plane.normal);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, in);
    const auto before = pointGroups(in);
    for (OdDb::DwgVersion version : {OdDb::kDHL_1015, OdDb::kDHL_1032}) {
      const auto after = pointGroups(writeDxf(db, version));
      for (const auto& entity : before) {
        // ENDBLK and SEQEND have handles but no points, so there is nothing to compare.
        if (entity.second.empty())
          continue;
        const auto found = after.find(entity.first);
        ASSERT_NE(found, after.end()) << plane.name << " " << entity.first;
        // The i-th group of a code as the i-th of that code written.
        std::map<int, std::vector<double>> wrote;
        for (const auto& g : found->second)
          wrote[g.first].push_back(std::strtod(g.second.c_str(), nullptr));
        // Counts the groups of each code already met: the polyline's second 10 (8) is compared
        // with the second 10 written, not with the first (3).
        std::map<int, std::size_t> seen;
        for (const auto& g : entity.second) {
          const std::size_t k = seen[g.first]++;
          // Guards the index below; a code that was not written gives an empty list here and stops
          // the test. Extra groups in the written file are not looked at.
          ASSERT_LT(k, wrote[g.first].size()) << plane.name << " " << entity.first << " group " << g.first;
          // Compared as numbers, so "20" equals "20.0", but with no tolerance: rounding on the way
          // to the world and back must not show.
          EXPECT_EQ(wrote[g.first][k], std::strtod(g.second.c_str(), nullptr))
            << plane.name << " " << entity.first << " group " << g.first;
        }
      }
    }
  }
}

TEST_F(DxfPlanesTest, APointMovedInTheWorldIsWrittenInItsPlane)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, drawing(kPlanes[1].normal));
  {
    // Opened again by its id for writing, in a scope of its own so that the circle is released
    // before the drawing is written.
    OdDbCirclePtr circle = OdDbCircle::cast(entityOf(db, "A1")->objectId().openObject(OdDb::kForWrite));
    // The setter takes a world point, here (-3.4, 21, 3.8), while the file must show (21, 5, 1).
    circle->setCenter(kPlanes[1].world(21, 5, 1));
  }
  const auto after = pointGroups(writeDxf(db, OdDb::kDHL_1032));
  const auto& groups = after.at("A1");
  std::map<int, double> value;
  for (const auto& g : groups)
    value.emplace(g.first, std::strtod(g.second.c_str(), nullptr));
  // A moved point has no file value to return to, so a tolerance applies here. A missing group
  // would read as 0 and fail, as none of the three expected values is 0.
  EXPECT_NEAR(value[10], 21, 1e-9);
  EXPECT_NEAR(value[20], 5, 1e-9);
  EXPECT_NEAR(value[30], 1, 1e-9);
}
} // namespace
