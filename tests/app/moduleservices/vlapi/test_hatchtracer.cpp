// The hatch engine's boundary trace around a point: open curves joined end to end within the gap
// tolerance, the smallest area round the point, and the loops inside it as islands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbMText.h"
#include "DbSpline.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "cvyengines.h"
#include "documents/cvydatabaseimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace
{
using noru::test::documents::DrawingTest;

class HatchTracerTest : public DrawingTest
{
public:
  void SetUp() override
  {
    DrawingTest::SetUp();
    db = newDrawing();
    document = &openDocument(db.get());
    ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  }
  void TearDown() override
  {
    ms.release();
    db.release();
    DrawingTest::TearDown();
  }
  OdDbObjectId append(OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    return ms->appendOdDbEntity(entity);
  }
  OdDbObjectId line(double x1, double y1, double x2, double y2)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint({x1, y1, 0});
    l->setEndPoint({x2, y2, 0});
    return append(l);
  }
  OdDbObjectId circle(double x, double y, double radius)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter({x, y, 0});
    c->setRadius(radius);
    return append(c);
  }
  OdDbObjectId arc(double x, double y, double radius, double from, double to)
  {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setCenter({x, y, 0});
    a->setRadius(radius);
    a->setStartAngle(from);
    a->setEndAngle(to);
    return append(a);
  }
  OdDbObjectId openPolyline(std::initializer_list<OdGePoint2d> points)
  {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    unsigned i = 0;
    for (const OdGePoint2d& point : points)
      p->addVertexAt(i++, point);
    return append(p);
  }
  bool trace(double x, double y, double gap = 0.0, bool islands = true)
  {
    return CVyHatchEngine::CalculateBoundaryData(document, {x, y, 0}, {}, OdGeMatrix3d::kIdentity, islands, gap,
                                                 data, {}, 0, true);
  }
  // The area enclosed by loop i, its arcs included.
  double area(std::size_t i) const
  {
    auto v = std::next(data.vertices.begin(), i);
    auto b = std::next(data.bulges.begin(), i);
    double sum = 0.0;
    for (unsigned k = 0; k < v->size(); ++k) {
      const OdGePoint2d& p = (*v)[k];
      const OdGePoint2d& q = (*v)[(k + 1) % v->size()];
      sum += (p.x * q.y - q.x * p.y) / 2.0;
      const double bulge = (*b)[k];
      if (bulge != 0.0) {
        const double angle = 4.0 * std::atan(bulge);
        const double radius = p.distanceTo(q) / (2.0 * std::sin(std::fabs(angle) / 2.0));
        const double segment = radius * radius / 2.0 * (std::fabs(angle) - std::sin(std::fabs(angle)));
        sum += bulge > 0 ? segment : -segment;
      }
    }
    return std::fabs(sum);
  }
  OdArray<OdDbObjectId> sources(std::size_t i) const { return *std::next(data.sourceIds.begin(), i); }

  CVyDatabaseImplPtr db;
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbBlockTableRecordPtr ms;
  CVyBoundaryData data;
};

TEST_F(HatchTracerTest, CurvesThatMeetEndToEndBoundTheAreaAroundThePoint)
{
  struct Case
  {
    const char* name;
    std::function<void(HatchTracerTest&)> draw;
    double gap;
    bool found;
    double area; // of the outer loop
    std::size_t sources;
  };
  const double pi = 3.14159265358979;
  const std::vector<Case> cases = {
    {"four lines each drawn its own way",
     [](HatchTracerTest& t) {
       t.line(0, 0, 10, 0), t.line(10, 10, 10, 0), t.line(10, 10, 0, 10), t.line(0, 0, 0, 10);
     },
     0.0, true, 100.0, 4},
    {"a slot of two arcs and two lines",
     [pi](HatchTracerTest& t) {
       t.line(0, 0, 10, 0), t.line(0, 4, 10, 4), t.arc(10, 2, 2, -pi / 2, pi / 2), t.arc(0, 2, 2, pi / 2, 3 * pi / 2);
     },
     0.0, true, 40.0 + pi * 4, 4},
    {"an open polyline whose end meets its start",
     [](HatchTracerTest& t) { t.openPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}); }, 0.0, true, 100.0, 1},
    {"an open polyline closed by a line back to its start",
     [](HatchTracerTest& t) {
       t.openPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
       t.line(0, 10, 0, 0);
     },
     0.0, true, 100.0, 2},
    {"a gap within the tolerance",
     [](HatchTracerTest& t) {
       t.line(0, 0, 10, 0), t.line(10, 0, 10, 10), t.line(10, 10, 0, 10), t.line(0, 10, 0, 0.05);
     },
     0.1, true, 100.0, 4},
    {"a gap beyond the tolerance",
     [](HatchTracerTest& t) {
       t.line(0, 0, 10, 0), t.line(10, 0, 10, 10), t.line(10, 10, 0, 10), t.line(0, 10, 0, 0.5);
     },
     0.1, false, 0.0, 0},
    {"three sides only", [](HatchTracerTest& t) { t.line(0, 0, 10, 0), t.line(10, 0, 10, 10), t.line(10, 10, 0, 10); },
     0.0, false, 0.0, 0},
    {"a square cut in two: the half round the point",
     [](HatchTracerTest& t) {
       t.line(0, 0, 10, 0), t.line(10, 0, 10, 10), t.line(10, 10, 0, 10), t.line(0, 10, 0, 0), t.line(2, 0, 2, 10);
     },
     0.0, true, 80.0, 4},
    {"lines crossing past the corners",
     [](HatchTracerTest& t) {
       t.line(-1, 0, 11, 0), t.line(10, -1, 10, 11), t.line(11, 10, -1, 10), t.line(0, 11, 0, -1);
     },
     0.0, true, 100.0, 4},
    {"lines with a loose tail",
     [](HatchTracerTest& t) {
       t.line(0, 0, 10, 0), t.line(10, 0, 10, 10), t.line(10, 10, 0, 10), t.line(0, 10, 0, 0), t.line(10, 10, 15, 15);
     },
     0.0, true, 100.0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      it->objectId().safeOpenObject(OdDb::kForWrite)->erase();
    c.draw(*this);
    ASSERT_EQ(trace(5, 2, c.gap), c.found);
    if (!c.found)
      continue;
    ASSERT_EQ(data.vertices.size(), 1u);
    EXPECT_NEAR(area(0), c.area, 0.05);
    EXPECT_EQ(sources(0).size(), c.sources);
    EXPECT_EQ(data.bulges.front().size(), data.vertices.front().size());
    EXPECT_TRUE(data.isPolyline.front());
    EXPECT_FALSE(data.isTextBox.front());
  }
}

TEST_F(HatchTracerTest, LoopsInsideTheBoundaryAreItsIslandsWhenAsked)
{
  line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10), line(0, 10, 0, 0);
  const OdDbObjectId ring = circle(5, 5, 3);
  const OdDbObjectId core = circle(5, 5, 1);
  // A square of lines inside, away from the circles.
  line(0.5, 0.5, 1.5, 0.5), line(1.5, 0.5, 1.5, 1.5), line(1.5, 1.5, 0.5, 1.5), line(0.5, 1.5, 0.5, 0.5);
  // Outside the boundary: never an island.
  circle(50, 50, 1);

  ASSERT_TRUE(trace(9, 9));
  ASSERT_EQ(data.vertices.size(), 4u);
  EXPECT_NEAR(area(0), 100.0, 1e-6);
  std::vector<double> islands;
  for (std::size_t i = 1; i < 4; ++i)
    islands.push_back(area(i));
  std::sort(islands.begin(), islands.end());
  EXPECT_NEAR(islands[0], 1.0, 1e-6);
  EXPECT_NEAR(islands[1], 3.14159265, 0.01);
  EXPECT_NEAR(islands[2], 9 * 3.14159265, 0.01);

  // In the ring: the outer circle bounds it, the core is its island.
  ASSERT_TRUE(trace(7, 5));
  ASSERT_EQ(data.vertices.size(), 2u);
  EXPECT_EQ(sources(0), OdArray<OdDbObjectId>{ring});
  EXPECT_EQ(sources(1), OdArray<OdDbObjectId>{core});
  // The same area traced again is the same record.
  const CVyBoundaryData first = data;
  ASSERT_TRUE(trace(3, 5));
  EXPECT_TRUE(first == data);

  ASSERT_TRUE(trace(9, 9, 0.0, false));
  EXPECT_EQ(data.vertices.size(), 1u);
}

TEST_F(HatchTracerTest, AnEllipseIsABoundaryAndAPointOutsideEverythingFindsNone)
{
  OdDbEllipsePtr e = OdDbEllipse::createObject();
  e->set({0, 0, 0}, {0, 0, 1}, {4, 0, 0}, 0.5);
  append(e);
  EXPECT_FALSE(trace(20, 20));
  ASSERT_TRUE(trace(1, 0));
  ASSERT_EQ(data.vertices.size(), 1u);
  EXPECT_NEAR(area(0), 3.14159265 * 4 * 2, 0.1);
}

TEST_F(HatchTracerTest, ATextInsideIsATextBoxIsland)
{
  line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10), line(0, 10, 0, 0);
  OdDbTextPtr text = OdDbText::createObject();
  text->setPosition({3, 3, 0});
  text->setHeight(1.0);
  text->setTextString(L"AB");
  const OdDbObjectId id = append(text);
  ASSERT_TRUE(trace(1, 1));
  ASSERT_EQ(data.vertices.size(), 2u);
  EXPECT_FALSE(data.isTextBox.front());
  EXPECT_TRUE(data.isTextBox.back());
  EXPECT_EQ(sources(1), OdArray<OdDbObjectId>{id});
  EXPECT_GT(area(1), 0.5);
  // A text box never bounds a hatch of its own.
  EXPECT_TRUE(trace(3.2, 3.2));
  EXPECT_NEAR(area(0), 100.0, 1e-6);
}

TEST_F(HatchTracerTest, BlockContentsSplinesAndParagraphTextBoundAsTheyAreShown)
{
  // A block of a unit square's four lines and a circle, shown at ten times its size and moved.
  OdDbObjectId blockId;
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"FRAME");
    blockId = blocks->add(block);
    auto add = [&](OdDbEntity* e) {
      e->setDatabaseDefaults(db);
      block->appendOdDbEntity(e);
    };
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint({corners[i][0], corners[i][1], 0});
      l->setEndPoint({corners[i + 1][0], corners[i + 1][1], 0});
      add(l);
    }
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter({0.5, 0.5, 0});
    c->setRadius(0.1);
    add(c);
  }
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(blockId);
  reference->setPosition({100, 0, 0});
  reference->setScaleFactors(OdGeScale3d(10, 10, 10));
  const OdDbObjectId referenceId = append(reference);
  OdDbAttributePtr label = OdDbAttribute::createObject();
  label->setDatabaseDefaults(db);
  label->setPosition({101, 1, 0});
  label->setHeight(1.0);
  label->setTextString(L"A1");
  label->setTag(L"NAME");
  const OdDbObjectId labelId = reference->appendAttribute(label);
  reference.release();

  ASSERT_TRUE(trace(108, 8));
  ASSERT_EQ(data.vertices.size(), 3u);
  EXPECT_NEAR(area(0), 100.0, 1e-6);
  EXPECT_EQ(sources(0), OdArray<OdDbObjectId>{referenceId});
  // The circle scaled with the block, and the attribute's box an island.
  std::vector<bool> boxes(data.isTextBox.begin(), data.isTextBox.end());
  const std::size_t circleAt = boxes[1] ? 2 : 1;
  EXPECT_NEAR(area(circleAt), 3.14159265, 0.01);
  EXPECT_TRUE(boxes[3 - circleAt]);
  EXPECT_EQ(sources(3 - circleAt), OdArray<OdDbObjectId>{labelId});

  // A spline of straight spans round a square, and an MText inside it.
  OdDbSplinePtr spline = OdDbSpline::createObject();
  spline->setNurbsData(1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  const OdDbObjectId splineId = append(spline);
  OdDbMTextPtr note = OdDbMText::createObject();
  note->setLocation({4, 6, 0});
  note->setTextHeight(1.0);
  note->setContents(L"NOTE");
  const OdDbObjectId noteId = append(note);
  ASSERT_TRUE(trace(1, 1));
  ASSERT_EQ(data.vertices.size(), 2u);
  EXPECT_NEAR(area(0), 100.0, 1e-3);
  EXPECT_EQ(sources(0), OdArray<OdDbObjectId>{splineId});
  EXPECT_TRUE(data.isTextBox.back());
  EXPECT_EQ(sources(1), OdArray<OdDbObjectId>{noteId});
}

TEST_F(HatchTracerTest, SplinesAreTracedAsTheDisplayDrawsThem)
{
  // A spline filed as a file holds one: by its fit points (and tangents) alone, or by control
  // data. Each case sits in its own place, its seed inside it.
  auto fitSpline = [&](double x, std::vector<OdGePoint3d> fit, std::vector<OdGePoint3d> tangents) {
    OdDbKeptGroups groups = {{100, "AcDbSpline", {}}, {70, "8", {}}, {71, "3", {}}};
    auto add = [&groups](int code, const OdGePoint3d& p) {
      groups.push_back({code, std::to_string(p.x), {}});
      groups.push_back({code + 10, std::to_string(p.y), {}});
      groups.push_back({code + 20, std::to_string(p.z), {}});
    };
    for (std::size_t i = 0; i < tangents.size(); ++i)
      add(12 + int(i), tangents[i]);
    for (OdGePoint3d& p : fit)
      add(11, p + OdGeVector3d(x, 0, 0));
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setKeptGroups(groups);
    return append(spline);
  };
  std::vector<OdGePoint3d> round;
  for (int i = 0; i <= 8; ++i)
    round.push_back({5 * std::cos(i * 3.14159265358979 / 4), 5 * std::sin(i * 3.14159265358979 / 4), 0});
  struct Case
  {
    const char* name;
    std::function<void(double x)> draw;
    double seedX, seedY;
    double area; // 0: no boundary
    double within;
  };
  const std::vector<Case> cases = {
    {"control points, straight spans",
     [&](double x) {
       OdDbSplinePtr spline = OdDbSpline::createObject();
       spline->setNurbsData(1, {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}, {x, 0, 0}});
       append(spline);
     },
     5, 5, 100.0, 1e-3},
    // The circle's area less a little: the polygon through the points holds 70.7 only.
    {"fit points round a circle, closing on the first", [&](double x) { fitSpline(x, round, {}); }, 0, 0,
     78.3, 0.2},
    // Through the top point, near the parabola (33.3): the triangle holds 25 only.
    {"fit points of an arch closed by a line",
     [&](double x) {
       fitSpline(x, {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, {});
       line(x, 0, x + 10, 0);
     },
     5, 1, 32.8, 0.5},
    // Straight as its two points, it would lie on the line and bound nothing.
    {"two fit points leaving and ending along filed tangents",
     [&](double x) {
       fitSpline(x, {{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {0, -1, 0}});
       line(x, 0, x + 10, 0);
     },
     5, 0.5, 0.0, -1.0},
    {"a single fit point bounds nothing",
     [&](double x) {
       fitSpline(x, {{0, 0, 0}}, {});
       circle(x + 20, 0, 1);
     },
     0, 0, 0.0, 0.0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const double x = 100.0 * double(i);
    c.draw(x);
    const bool found = trace(x + c.seedX, c.seedY);
    if (c.within == 0.0) {
      EXPECT_FALSE(found) << c.name;
      continue;
    }
    ASSERT_TRUE(found) << c.name;
    ASSERT_EQ(data.vertices.size(), 1u) << c.name;
    if (c.within > 0.0)
      EXPECT_NEAR(area(0), c.area, c.within) << c.name;
    else
      EXPECT_GT(area(0), 10.0) << c.name;
  }
}

TEST_F(HatchTracerTest, LinesMeetingOrCrossingAClosedPolylineSplitIt)
{
  OdDbPolylinePtr square = OdDbPolyline::createObject();
  const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (unsigned i = 0; i < 4; ++i)
    square->addVertexAt(i, OdGePoint2d(corners[i][0], corners[i][1]));
  square->setClosed(true);
  const OdDbObjectId squareId = append(square);
  // A line across the whole square and past it, and one from it ending on the square's side.
  const OdDbObjectId across = line(5, -2, 5, 12);
  line(5, 5, 10, 5);
  ASSERT_TRUE(trace(2, 5));
  ASSERT_EQ(data.vertices.size(), 1u);
  EXPECT_NEAR(area(0), 50.0, 1e-6);
  const OdArray<OdDbObjectId> left = sources(0);
  EXPECT_TRUE(left.contains(squareId) && left.contains(across)) << left.size();
  ASSERT_TRUE(trace(8, 8));
  EXPECT_NEAR(area(0), 25.0, 1e-6);
  // The line's ends outside bound nothing: a point there is outside every room.
  EXPECT_FALSE(trace(5, 11.5));

  // An outline that repeats its first point last, and a diagonal from that corner to the corner
  // across: two triangles.
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    OdDbEntity::cast(it->objectId().openObject(OdDb::kForWrite))->erase();
  OdDbPolylinePtr repeated = OdDbPolyline::createObject();
  const double around[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  for (unsigned i = 0; i < 5; ++i)
    repeated->addVertexAt(i, OdGePoint2d(around[i][0], around[i][1]));
  repeated->setClosed(true);
  append(repeated);
  line(0, 0, 10, 10);
  ASSERT_TRUE(trace(7, 3));
  EXPECT_NEAR(area(0), 50.0, 1e-6);
  ASSERT_TRUE(trace(3, 7));
  EXPECT_NEAR(area(0), 50.0, 1e-6);
}

TEST_F(HatchTracerTest, CirclesAreSplitWhereLinesAndCirclesMeetOrCrossThem)
{
  const double pi = 3.14159265358979;
  struct Case
  {
    const char* name;
    std::function<void(double x)> draw;
    double seedX, seedY, area;
  };
  const std::vector<Case> cases = {
    // A line right across and past the circle: the half of the point.
    {"a line across a circle", [&](double x) { circle(x, 0, 5); line(x - 7, 0, x + 7, 0); }, 1, 2,
     pi * 25 / 2},
    // A line crossing both half circles off their ends: the segment right of it.
    {"a line cutting off a segment", [&](double x) { circle(x, 0, 5); line(x + 1, -6, x + 1, 6); }, 3, 0,
     25 * std::acos(0.2) - std::sqrt(24.0)},
    // Two radii ending on the circle: a quarter and the three quarters left.
    {"radii ending on a circle, the quarter", [&](double x) { circle(x, 0, 5); line(x, 0, x + 5, 0); line(x, 0, x, 5); },
     1, 1, pi * 25 / 4},
    {"radii ending on a circle, the rest", [&](double x) { circle(x, 0, 5); line(x, 0, x + 5, 0); line(x, 0, x, 5); },
     -1, -1, pi * 25 * 3 / 4},
    // Two circles of 5 whose centres are 5 apart: the lens both hold.
    {"the lens of two circles", [&](double x) { circle(x, 0, 5); circle(x + 5, 0, 5); }, 2.5, 0,
     2 * 25 * std::acos(0.5) - 2.5 * std::sqrt(100 - 25)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each case in a drawing of its own.
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      OdDbEntity::cast(it->objectId().openObject(OdDb::kForWrite))->erase();
    const Case& c = cases[i];
    c.draw(0);
    ASSERT_TRUE(trace(c.seedX, c.seedY)) << c.name;
    EXPECT_NEAR(area(0), c.area, 1e-3 * c.area) << c.name;
  }
}

TEST_F(HatchTracerTest, BlocksNestedToABillionLinesAreLookedAtOnlyUpToABound)
{
  // A line's block, ten of it in the next, nine deep: one insert shows a billion lines.
  OdDbObjectId inner;
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (int level = 0; level < 10; ++level) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(OdString(L"L") + OdString(std::to_wstring(level).c_str()));
      const OdDbObjectId id = blocks->add(block);
      for (int i = 0; i < (level == 0 ? 1 : 10); ++i) {
        OdDbEntityPtr part;
        if (level == 0) {
          OdDbLinePtr l = OdDbLine::createObject();
          l->setStartPoint({100, 0, 0});
          l->setEndPoint({101, 0, 0});
          part = l;
        } else {
          OdDbBlockReferencePtr r = OdDbBlockReference::createObject();
          r->setBlockTableRecord(inner);
          r->setPosition({0, double(i * 2 * level), 0});
          part = r;
        }
        part->setDatabaseDefaults(db);
        block->appendOdDbEntity(part);
      }
      inner = id;
    }
  }
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(inner);
  append(reference);
  reference.release();
  line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10), line(0, 10, 0, 0);
  // The square is found; the nested lines, far off, are looked at only as far as the bound.
  ASSERT_TRUE(trace(5, 5));
  EXPECT_NEAR(area(0), 100.0, 1e-6);
}
} // namespace

// A line from the room's wall to a square inside it: the room's loop does not walk the line out
// and back, and the square stays an island.
TEST_F(HatchTracerTest, ALineBridgingAWallToAnIslandIsNeitherBoundaryNorIsland)
{
  struct Case
  {
    const char* what;
    double x, y;
    std::vector<double> areas; // the boundary's, then its islands'
  };
  line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10), line(0, 10, 0, 0);
  line(4, 4, 6, 4), line(6, 4, 6, 6), line(6, 6, 4, 6), line(4, 6, 4, 4);
  const OdDbObjectId bridge = line(0, 5, 4, 5);
  for (const Case& c : {Case{"in the room", 8, 8, {100.0, 4.0}},
                        Case{"beside the line", 2, 5.5, {100.0, 4.0}}, Case{"in the square", 5, 5, {4.0}}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(trace(c.x, c.y));
    ASSERT_EQ(data.vertices.size(), c.areas.size());
    for (std::size_t i = 0; i < c.areas.size(); ++i) {
      EXPECT_NEAR(area(i), c.areas[i], 1e-6);
      EXPECT_FALSE(sources(i).contains(bridge));
    }
  }
}
