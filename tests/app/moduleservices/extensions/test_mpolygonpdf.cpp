// The database extension's MPolygon measurement (perimeter, closest loop) on the SDK's MPolygon
// loops, and the database-root extension's PDF set-up of shade plot and circle sides.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DbAbstractViewportData.h"
#include "DbBlockTableRecord.h"
#include "DbExtension.h"
#include "DbLayoutManager.h"
#include "DbLine.h"
#include "DbMPolygon.h"
#include "DbPlotSettings.h"
#include "DbRootExtension.h"
#include "DbViewport.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Gs/Gs.h"
#include "Gs/GsClientViewInfo.h"
#include "OdError.h"
#include "moduleservices/cvydbextensionimpl.h"
#include "moduleservices/cvyddextensionimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::documents::DrawingTest;

// Every test runs between the extension's initialise and uninitialise calls, nested inside the
// base fixture's own set-up and tear-down. The base goes up first and comes down last, and ext is
// fetched only after initialisation.
class MPolygonPdfTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    CVyDDExtensionImpl::OnDWGDirectInitialized();
    ext = CVyDDExtensionImpl::DbExtension();
  }
  void TearDown() override
  {
    CVyDDExtensionImpl::OnDWGDirectUninitialized();
    DrawingTest::TearDown();
  }
  static OdGePoint2dArray points(std::initializer_list<OdGePoint2d> list)
  {
    OdGePoint2dArray result;
    for (const OdGePoint2d& p : list)
      result.append(p);
    return result;
  }
  static OdGeDoubleArray numbers(std::initializer_list<double> list)
  {
    OdGeDoubleArray result;
    for (double d : list)
      result.append(d);
    return result;
  }
  // Corners run from the lower left, counter-clockwise for a positive side. Side i goes from
  // vertex i to the next and the last one closes the loop, so a bulge at index 1 bends the
  // right-hand side.
  static OdGePoint2dArray square(double x, double y, double side)
  {
    return points({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
  }

  CVyDbExtensionImpl* ext = nullptr;
};

// Each case is measured twice, by calling the extension directly and through the polygon's own
// method, and both must agree with the same number.
TEST_F(MPolygonPdfTest, PerimeterAddsTheLinesAndArcsOfEveryLoop)
{
  struct Case
  {
    const char* what;
    std::vector<std::pair<OdGePoint2dArray, OdGeDoubleArray>> loops;
    double perimeter;
  };
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle and the sign
  // gives only the turning direction. The arched square has three straight sides of 2, making 6,
  // plus a half circle over a chord of 2, which is pi. The repeated vertex gives 1 + 0 + 1 and a
  // closing side of sqrt(2).
  const Case cases[] = {
    {"no loops", {}, 0.0},
    {"a square of side 10", {{square(0, 0, 10), {}}}, 40.0},
    {"two half circles of radius 1", {{points({{0, 0}, {2, 0}}), numbers({1.0, 1.0})}}, 2.0 * M_PI},
    {"the same turning clockwise", {{points({{0, 0}, {2, 0}}), numbers({-1.0, -1.0})}}, 2.0 * M_PI},
    {"a square with one arched side",
     {{square(0, 0, 2), numbers({0.0, 1.0, 0.0, 0.0})}},
     6.0 + M_PI},
    {"two loops", {{square(0, 0, 10), {}}, {square(2, 2, 1), {}}}, 44.0},
    {"a repeated vertex adds nothing", {{points({{0, 0}, {1, 0}, {1, 0}, {1, 1}}), {}}}, 2.0 + std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
    for (const auto& loop : c.loops)
      ASSERT_EQ(polygon->appendMPolygonLoop(loop.first, loop.second), eOk);
    EXPECT_EQ(polygon->numMPolygonLoops(), static_cast<int>(c.loops.size()));
    EXPECT_NEAR(ext->GetMPolygonPerimeter(polygon.get()), c.perimeter, 1e-9);
    // The SDK's own entry asks the registered extension.
    EXPECT_NEAR(polygon->perimeter(), c.perimeter, 1e-9);
  }
  EXPECT_EQ(ext->GetMPolygonPerimeter(nullptr), 0.0);
}

TEST_F(MPolygonPdfTest, LoopsKeepTheirVerticesAndBulgesAndRefuseWhatIsNoLoop)
{
  OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
  // Refused in turn are a single vertex, four vertices with one bulge, and coordinates that are
  // not finite. An empty bulge list is accepted elsewhere and means straight sides.
  EXPECT_EQ(polygon->appendMPolygonLoop(points({{0, 0}}), {}), eInvalidInput);
  EXPECT_EQ(polygon->appendMPolygonLoop(square(0, 0, 1), numbers({1.0})), eInvalidInput);
  EXPECT_EQ(polygon->appendMPolygonLoop(points({{0, 0}, {std::nan(""), 1}}), {}), eInvalidInput);
  EXPECT_EQ(polygon->appendMPolygonLoop(points({{0, 0}, {1, std::numeric_limits<double>::infinity()}}), {}),
            eInvalidInput);
  // A refused loop must leave nothing behind, or the indexes of the loops appended next would
  // shift.
  EXPECT_EQ(polygon->numMPolygonLoops(), 0);

  ASSERT_EQ(polygon->appendMPolygonLoop(square(0, 0, 10), {}), eOk);
  // The two bulges differ in size and sign, so a swap, a lost sign or a dropped value shows when
  // they are read back.
  ASSERT_EQ(polygon->appendMPolygonLoop(points({{0, 0}, {2, 0}}), numbers({0.5, -1.0})), eOk);
  OdGePoint2dArray vertices;
  OdGeDoubleArray bulges;
  polygon->getMPolygonLoopAt(1, vertices, bulges);
  ASSERT_EQ(vertices.size(), 2u);
  ASSERT_EQ(bulges.size(), 2u);
  EXPECT_EQ(vertices[1], OdGePoint2d(2, 0));
  EXPECT_EQ(bulges[0], 0.5);
  EXPECT_EQ(bulges[1], -1.0);
  // The arrays still hold loop 1's two vertices and two bulges. The getter has to replace them,
  // leaving four vertices and an empty bulge list, not add to them.
  polygon->getMPolygonLoopAt(0, vertices, bulges);
  EXPECT_EQ(vertices.size(), 4u);
  EXPECT_TRUE(bulges.empty());
  // With two loops, index 2 is the first one past the end.
  EXPECT_THROW(polygon->getMPolygonLoopAt(2, vertices, bulges), OdError);
  EXPECT_THROW(polygon->getMPolygonLoopAt(-1, vertices, bulges), OdError);

  // The loops go through a drawing file and come back as they were.
  CVyDatabaseImplPtr db = newDrawing();
  {
    // The braces let go of the model space opened for writing before the drawing is written out
    // below.
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(polygon);
  }
  const std::string bytes = noru::test::writeDxfBytes(db.get(), OdDb::kDHL_1027);
  CVyDatabaseImplPtr back = newDrawing();
  noru::test::readDxfBytes(back.get(), bytes);
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  // Counting the polygons keeps the test from passing when none came back, since the checks inside
  // the loop would then not run.
  int found = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbMPolygonPtr read = OdDbMPolygon::cast(it->entity());
    if (read.isNull())
      continue;
    ++found;
    EXPECT_EQ(read->numMPolygonLoops(), 2);
    // Loop 0 gives 40. In loop 1 the bulge 0.5 over a chord of 2 has radius 1.25 and an arc of
    // about 2.318, and the bulge -1 gives pi, about 45.46 in all. Had the bulges been lost in the
    // file, the sum would be 44.
    EXPECT_NEAR(ext->GetMPolygonPerimeter(read.get()), ext->GetMPolygonPerimeter(polygon.get()), 1e-9);
  }
  EXPECT_EQ(found, 1);
}

TEST_F(MPolygonPdfTest, TheClosestLoopIsTheFirstOfTheNearestInTheLoopsPlane)
{
  OdDbMPolygonPtr empty = OdDbMPolygon::createObject();
  // With no loops there is no index to give, so both entries answer -1.
  EXPECT_EQ(ext->GetMPolygonClosestLoopTo(empty.get(), OdGePoint3d()), -1);
  EXPECT_EQ(empty->getClosestLoopTo(OdGePoint3d()), -1);

  OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
  ASSERT_EQ(polygon->appendMPolygonLoop(square(0, 0, 1), {}), eOk);
  ASSERT_EQ(polygon->appendMPolygonLoop(square(100, 0, 1), {}), eOk);
  // Along x the loops lie in the order 0, 2, 1, so an answer by position instead of by index would
  // be wrong.
  ASSERT_EQ(polygon->appendMPolygonLoop(square(3, 0, 1), {}), eOk);
  // As far from loop 0 as from loop 2: the lower index.
  EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(2, 0.5, 0)), 0);
  // The point is 1.1 from loop 0's edge at x = 1 and 0.9 from loop 2's edge at x = 3, just past
  // the tie checked above.
  EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(2.1, 0.5, 0)), 2);
  EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(90, 0.5, 0)), 1);
  // Inside a loop the nearest is its own edge.
  EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(100.5, 0.5, 0)), 1);
  // Height above the plane does not count.
  EXPECT_EQ(polygon->getClosestLoopTo(OdGePoint3d(3.5, 0.5, 40)), 2);
}

TEST_F(MPolygonPdfTest, TheClosestLoopFollowsThePolygonsOffsetElevationAndNormal)
{
  // Loops at x 0..1 and 10..11, moved by the offset (5, 0), on the plane z = 2 turned so that its
  // normal is the world's x axis.
  const std::vector<std::pair<int, const char*>> groups = {
    {100, "AcDbMPolygon"}, {70, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "2.0"}, {210, "1.0"}, {220, "0.0"},
    {230, "0.0"}, {2, "SOLID"}, {71, "0"}, {91, "2"},
    {92, "2"}, {73, "1"}, {72, "0"}, {93, "2"}, {10, "0.0"}, {20, "0.0"}, {10, "1.0"}, {20, "0.0"},
    {92, "2"}, {73, "1"}, {72, "0"}, {93, "2"}, {10, "10.0"}, {20, "0.0"}, {10, "11.0"}, {20, "0.0"},
    {76, "1"}, {52, "0.0"}, {41, "1.0"}, {77, "0"}, {78, "0"}, {11, "5.0"}, {21, "0.0"}, {99, "0"}};
  OdDbKeptGroups kept;
  for (const auto& g : groups)
    kept.push_back(OdDbKeptGroup{g.first, g.second, OdDbObjectId()});
  OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
  // Setting the groups directly gives the polygon a state read from data, without passing through
  // appendMPolygonLoop and its checks.
  polygon->setKeptGroups(kept);
  ASSERT_FALSE(polygon.isNull());
  ASSERT_TRUE(polygon->hasHatch());
  EXPECT_EQ(polygon->elevation(), 2.0);
  EXPECT_EQ(polygon->offset(), OdGeVector2d(5.0, 0.0));
  // The world point whose plane coordinates, less the offset, lie at loop 1.
  const OdGePlane plane(OdGePoint3d(2.0, 0.0, 0.0), OdGeVector3d::kXAxis);
  // Less the offset of 5, 15.5 becomes 10.5, inside loop 1's span, and 5.5 becomes 0.5, inside
  // loop 0's. Adding the offset instead would put the second point at 10.5, on the wrong loop.
  // Both points have world x = 2, so the normal has to be followed to tell them apart.
  const OdGePoint3d atLoopOne = OdGeMatrix3d::planeToWorld(plane) * OdGePoint3d(15.5, 0.0, 0.0);
  const OdGePoint3d atLoopZero = OdGeMatrix3d::planeToWorld(plane) * OdGePoint3d(5.5, 0.0, 0.0);
  EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), atLoopOne), 1);
  EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), atLoopZero), 0);
}

// The counts in the data are only claims. Too large a count is limited to what is there, and a
// negative or unreadable one gives no loops at all.
TEST_F(MPolygonPdfTest, ADamagedPolygonIsMeasuredByTheLoopsItHolds)
{
  struct Case
  {
    const char* what;
    const char* loopCount;
    const char* vertexCount;
    int loops;
    double perimeter;
  };
  // One loop of two vertices (0, 0) and (3, 0) is there, whatever the counts say.
  const Case cases[] = {
    {"as written", "1", "2", 1, 6.0},
    {"more loops counted than held", "1e300", "2", 1, 6.0},
    {"more vertices counted than held", "1", "99999999999", 1, 6.0},
    {"a negative loop count", "-3", "2", 0, 0.0},
    {"a count that is no number", "many", "2", 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::pair<int, const char*>> groups = {
      {100, "AcDbMPolygon"}, {70, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {2, "SOLID"}, {91, c.loopCount},
      {92, "2"}, {72, "0"}, {93, c.vertexCount}, {10, "0.0"}, {20, "0.0"}, {10, "3.0"}, {20, "0.0"},
      {76, "1"}, {11, "0.0"}, {21, "0.0"}, {99, "0"}};
    OdDbKeptGroups kept;
    for (const auto& g : groups)
      kept.push_back(OdDbKeptGroup{g.first, g.second, OdDbObjectId()});
    OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
    polygon->setKeptGroups(kept);
    EXPECT_NEAR(ext->GetMPolygonPerimeter(polygon.get()), c.perimeter, 1e-9);
    // The expected index follows from the loop count: one loop gives 0, and none gives -1.
    EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(1, 1, 0)), c.loops - 1);
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    if (c.loops > 0) {
      polygon->getMPolygonLoopAt(0, vertices, bulges);
      EXPECT_EQ(vertices.size(), 2u);
    }
    // The loop count is itself the first invalid index. For a polygon without loops that is index
    // 0.
    EXPECT_THROW(polygon->getMPolygonLoopAt(c.loops, vertices, bulges), OdError);
  }
}

TEST_F(MPolygonPdfTest, ABulgeNoCircleCanBeMadeOfIsMeasuredAsAStraightSide)
{
  // Two vertices (0, 0) and (3, 0), the first with a bulge a damaged file gives as no number or
  // as one too small or too large to make a circle of.
  for (const char* bulge : {"nan", "1.4e-319", "1e308", "-1e308"}) {
    SCOPED_TRACE(bulge);
    // Code 72 is 1 here, so a 42 with the bulge follows each vertex. The second is 0, which leaves
    // the damaged one as the only doubt.
    const std::vector<std::pair<int, const char*>> groups = {
      {100, "AcDbMPolygon"}, {70, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {2, "SOLID"}, {91, "1"},
      {92, "2"}, {72, "1"}, {93, "2"}, {10, "0.0"}, {20, "0.0"}, {42, bulge}, {10, "3.0"}, {20, "0.0"},
      {42, "0.0"}, {76, "1"}, {11, "0.0"}, {21, "0.0"}, {99, "0"}};
    OdDbKeptGroups kept;
    for (const auto& g : groups)
      kept.push_back(OdDbKeptGroup{g.first, g.second, OdDbObjectId()});
    OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
    polygon->setKeptGroups(kept);
    EXPECT_NEAR(ext->GetMPolygonPerimeter(polygon.get()), 6.0, 1e-9);
    // The loop must still be found. A distance that is not a number compares false with
    // everything, so it could leave the answer at -1.
    EXPECT_EQ(ext->GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(1, 1, 0)), 0);
  }
}

TEST_F(MPolygonPdfTest, ShadePlotFollowsTheLayoutsSettingsAndIsAsDisplayedForAnyOtherId)
{
  CVyDatabaseImplPtr db = newDrawing();
  const OdDbObjectId layoutId = oddbLayoutManager()->findLayoutNamed(L"Layout1", db.get());
  {
    // A layout is itself a kind of plot settings, so the cast succeeds for it. The braces close
    // the object before the set-up reads the new value.
    OdDbPlotSettingsPtr layout = OdDbPlotSettings::cast(layoutId.openObject(OdDb::kForWrite));
    ASSERT_FALSE(layout.isNull());
    layout->setShadePlot(OdDbPlotSettings::kHidden);
  }
  CVyDbRootExtension* root = GetVyDbRootExtension();
  OdGsBaseDevicePtr device = OdGsBaseDevice::create();
  root->SetupPDFShadeType(device.get(), layoutId, nullptr);
  EXPECT_EQ(device->shadePlotMode(), static_cast<int>(OdDbPlotSettings::kHidden));
  // One id names an object that is no layout, the other names nothing. Both must fall back to the
  // same mode.
  for (const OdDbObjectId& other : {db->getLayerZeroId(), OdDbObjectId()}) {
    // A different mode is set first, so the fallback has to be written, not merely left over from
    // the round before.
    device->setShadePlotMode(3);
    root->SetupPDFShadeType(device.get(), other, nullptr);
    EXPECT_EQ(device->shadePlotMode(), static_cast<int>(OdDbPlotSettings::kAsDisplayed));
  }
  // A null device must simply be passed over. The test has nothing to compare, only that the call
  // returns.
  root->SetupPDFShadeType(nullptr, layoutId, nullptr);
}

// A viewport can be an entity in paper space or a record of the viewport table. The set-up must
// reach both through the abstract viewport data.
TEST_F(MPolygonPdfTest, ViewportsOfAPdfAreDrawnWithTwentyThousandCircleSides)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbObjectId viewportId;
  {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    OdDbBlockTableRecordPtr ps = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    viewportId = ps->appendOdDbEntity(viewport);
  }
  OdDbObjectId recordId;
  {
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    recordId = table->getAt(L"*Active");
  }
  // A null id would make safeOpenObject throw below, so the record is checked before it is used.
  ASSERT_FALSE(recordId.isNull());
  CVyDbRootExtension* root = GetVyDbRootExtension();
  for (const OdDbObjectId& id : {viewportId, recordId}) {
    OdGsClientViewInfo info;
    info.viewportObjectId = id;
    root->SetupPDFCircleSides(&info);
    // The object is opened afresh after the set-up, so the number is read from the drawing's
    // object and not from the view information.
    OdDbObjectPtr object = id.safeOpenObject();
    ASSERT_NE(OdDbAbstractViewportData::of(object.get()), nullptr);
    EXPECT_EQ(OdDbAbstractViewportData::of(object.get())->circleSides(object.get()), 20000);
  }
  // No view information, no viewport, or an object that is none: nothing happens.
  root->SetupPDFCircleSides(nullptr);
  OdGsClientViewInfo none;
  root->SetupPDFCircleSides(&none);
  OdGsClientViewInfo layer;
  layer.viewportObjectId = db->getLayerZeroId();
  root->SetupPDFCircleSides(&layer);
  OdDbObjectPtr zero = db->getLayerZeroId().safeOpenObject();
  // A layer has no abstract viewport data, and that is what tells the set-up to leave it alone.
  EXPECT_EQ(OdDbAbstractViewportData::of(zero.get()), nullptr);
}
} // namespace
