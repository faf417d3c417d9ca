// The cubic spline fit of 2D polylines and the Catmull-Rom curve of lightweight polylines.
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "apitestsupport.h"

using namespace noru::test::devapi;

namespace
{
// Fits polylines through the entity-name calls of the API and checks the vertices that end up in
// the drawing. The helpers append an entity to model space and return its object id; nameOf turns
// the id into the name the calls take, and vertices reads the result back by id. Frame points come
// back as vertex type 1 and generated points as type 2, so the checks count the types and compare
// positions. A converted lightweight polyline is erased and replaced, so its curve has to be
// looked up with livePolylines.
class SplineFitTest : public ApiTest
{
protected:
  // A simple 2D polyline through the points, in model space.
  OdDbObjectId polyline(const std::vector<OdGePoint2d>& points, bool closed = false)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDb2dPolylinePtr made = OdDb2dPolyline::createObject();
    if (closed)
      made->makeClosed();
    // The polyline joins the space before its parts because the sequence end needs its id as
    // owner.
    const OdDbObjectId id = space->appendOdDbEntity(made);
    OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
    space->appendOdDbEntity(end);
    end->setOwnerId(id);
    for (const OdGePoint2d& p : points) {
      OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
      vertex->setPosition(OdGePoint3d(p.x, p.y, 0));
      made->appendVertex(vertex);
    }
    return id;
  }
  OdDbObjectId lightweight(const std::vector<OdGePoint2d>& points, bool closed = false)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbPolylinePtr made = OdDbPolyline::createObject();
    // Bulge 0 keeps the segments straight. The width of 0.5 at both ends is there so that a
    // control vertex with width 0 shows the width was dropped.
    for (unsigned i = 0; i < points.size(); ++i)
      made->addVertexAt(i, points[i], 0.0, 0.5, 0.5);
    made->setClosed(closed);
    return space->appendOdDbEntity(made);
  }
  static void nameOf(const OdDbObjectId& id, qpx_name name)
  {
    // Both halves are cleared first, so the name holds defined values whatever the lookup does.
    name[0] = name[1] = 0;
    CVyAPI::GetEntityName(id, name);
  }
  // The live vertices of a 2D polyline as (type, position).
  static std::vector<std::pair<int, OdGePoint3d>> vertices(const OdDbObjectId& id)
  {
    std::vector<std::pair<int, OdGePoint3d>> found;
    OdDb2dPolylinePtr line = id.openObject();
    for (OdDbObjectIteratorPtr it = line->vertexIterator(); !it->done(); it->step()) {
      OdSmartPtr<OdDb2dVertex> vertex = it->objectId().openObject();
      // Erased vertices are left out here, so a count taken from the list is right even if the
      // iterator still steps over them.
      if (!vertex->isErased())
        found.emplace_back(vertex->vertexType(), vertex->position());
    }
    return found;
  }
  // The 2D polylines of model space that are not erased.
  std::vector<OdDbObjectId> livePolylines()
  {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (it->objectId().openObject()->isKindOf(OdDb2dPolyline::desc()))
        ids.push_back(it->objectId());
    return ids;
  }
};

TEST_F(SplineFitTest, AnOpenFrameGetsACubicThroughItsEndsWithSplinesegsPointsPerSpan)
{
  // Four frame points make one cubic span, the Bezier curve of the frame.
  const OdDbObjectId id = polyline({{0, 0}, {10, 10}, {20, 10}, {30, 0}});
  qpx_name name;
  nameOf(id, name);
  // segments goes into SPLINESEGS and fit is the number of generated points. One open span has a
  // point at both ends, so 8 segments give 9 points.
  struct
  {
    short segments;
    size_t fit;
  } cases[] = {{8, 9}, {4, 5}, {1, 2}};
  for (const auto& c : cases) {
    drawing->setSPLINESEGS(c.segments);
    // Every pass fits the same entity, so from the second on the call meets a polyline that
    // already holds fit points. Going from 8 to 4 segments, the total drops from 4 + 9 = 13 to 4 +
    // 5 = 9.
    ASSERT_EQ(QPX_OK, api.qpx_poly2bspline(name, 0)) << c.segments;
    const auto fitted = vertices(id);
    ASSERT_EQ(4u + c.fit, fitted.size()) << "a second fit starts from the frame again";
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(1, fitted[i].first);
    for (size_t i = 4; i < fitted.size(); ++i)
      EXPECT_EQ(2, fitted[i].first);
    EXPECT_TRUE(fitted[4].second.isEqualTo(OdGePoint3d(0, 0, 0)));
    EXPECT_TRUE(fitted.back().second.isEqualTo(OdGePoint3d(30, 0, 0)));
    EXPECT_EQ(3, OdDb2dPolylinePtr(id.openObject())->polyType());
  }
  drawing->setSPLINESEGS(8);
  ASSERT_EQ(QPX_OK, api.qpx_poly2bspline(name, 0));
  // Index 4 + 4 skips the four frame points and takes the fifth of nine fit points, at t = 4/8.
  // The Bezier weights 1, 3, 3, 1 over 8 give x = (0 + 30 + 60 + 30) / 8 = 15 and y = (0 + 30 + 30
  // + 0) / 8 = 7.5.
  EXPECT_TRUE(vertices(id)[4 + 4].second.isEqualTo(OdGePoint3d(15, 7.5, 0))) << "the middle of the span";
  // Taking the fit back leaves the frame as it was.
  ASSERT_EQ(QPX_OK, api.qpx_bspline2poly(name));
  const auto frame = vertices(id);
  ASSERT_EQ(4u, frame.size());
  EXPECT_TRUE(frame[1].second.isEqualTo(OdGePoint3d(10, 10, 0)));
}

TEST_F(SplineFitTest, AClosedFrameGetsAClosedCurveInsideIt)
{
  const OdDbObjectId id = polyline({{0, 0}, {6, 0}, {6, 6}, {0, 6}}, true);
  qpx_name name;
  nameOf(id, name);
  ASSERT_EQ(QPX_OK, api.qpx_poly2bspline(name, 0));
  const auto fitted = vertices(id);
  // SPLINESEGS is not set in this test, so the 8 is the drawing's initial value. The first fit
  // point follows from (0,0), (6,0) and (6,6): x = (0 + 24 + 6) / 6 = 5, y = (0 + 0 + 6) / 6 = 1.
  ASSERT_EQ(4u + 4u * 8u, fitted.size()) << "a span per frame point, the closing point left out";
  // A uniform cubic starts a span at (P0 + 4 P1 + P2) / 6.
  EXPECT_TRUE(fitted[4].second.isEqualTo(OdGePoint3d(5, 1, 0)));
  // The bounds are strict because the curve stays short of the sides. Over the x values 0, 6, 6, 0
  // it peaks in mid-span at 46 * 6 / 48 = 5.75.
  for (size_t i = 4; i < fitted.size(); ++i) {
    EXPECT_GT(fitted[i].second.x, 0.0);
    EXPECT_LT(fitted[i].second.x, 6.0);
  }
}

TEST_F(SplineFitTest, WhatCannotBeFittedIsRefused)
{
  OdDbObjectId line;
  {
    // The block releases the space before the helpers below open it for writing again.
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    line = space->appendOdDbEntity(OdDbLine::createObject());
  }
  const OdDbObjectId single = polyline({{1, 1}});
  const OdDbObjectId light = lightweight({{0, 0}, {1, 1}, {2, 0}});
  // Three different reasons to refuse: an entity that is no polyline, a polyline of one vertex,
  // and a polyline of the lightweight form.
  for (const OdDbObjectId& id : {line, single, light}) {
    qpx_name name;
    nameOf(id, name);
    EXPECT_EQ(QPX_ERROR, api.qpx_poly2bspline(name, 0));
  }
  const qpx_name none = {0, 0};
  EXPECT_NE(QPX_OK, api.qpx_poly2bspline(none, 0));
}

TEST_F(SplineFitTest, ALightweightPolylineBecomesAnOldFormCurve)
{
  const OdDbObjectId light = lightweight({{0, 0}, {10, 0}});
  qpx_name name;
  nameOf(light, name);
  EXPECT_EQ(QPX_ERROR, api.qpx_poly2catrom_2d(name, 3, 2.0));
  EXPECT_FALSE(light.isErased()) << "a refused tension leaves the polyline alone";
  // Step index 3 gives 20 samples per segment. The curve is a new entity, so the old id only
  // serves to show that the source was erased.
  ASSERT_EQ(QPX_OK, api.qpx_poly2catrom_2d(name, 3, 0.5));
  EXPECT_TRUE(light.isErased());
  const std::vector<OdDbObjectId> made = livePolylines();
  ASSERT_EQ(1u, made.size());
  const auto fitted = vertices(made[0]);
  // As an old-form polyline A-B: two control vertices, then A, 20 samples, B and B again.
  ASSERT_EQ(2u + 1u + 20u + 1u + 1u, fitted.size());
  EXPECT_EQ(1, fitted[0].first);
  EXPECT_TRUE(fitted[1].second.isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_EQ(2, fitted[2].first);
  OdSmartPtr<OdDb2dVertex> first =
    OdDb2dPolylinePtr(made[0].openObject())->vertexIterator()->objectId().openObject();
  EXPECT_EQ(0.0, first->startWidth()) << "control vertices lose their widths";

  // A closed one of three vertices gives three segments.
  const OdDbObjectId ring = lightweight({{0, 0}, {4, 0}, {2, 3}}, true);
  nameOf(ring, name);
  ASSERT_EQ(QPX_OK, api.qpx_poly2catrom_2d(name, 3, 0.5));
  const std::vector<OdDbObjectId> now = livePolylines();
  ASSERT_EQ(2u, now.size());
  int control = 0, fit = 0;
  // The order in which the space lists the two curves is not relied on: the ring is whichever id
  // was not there before.
  for (const auto& v : vertices(now[0] == made[0] ? now[1] : now[0]))
    (v.first == 1 ? control : fit) += 1;
  EXPECT_EQ(3, control);
  EXPECT_EQ(3 * 20, fit);
  // One vertex makes no segment. The call has to fail before it erases the source.
  const OdDbObjectId empty = lightweight({{5, 5}});
  nameOf(empty, name);
  EXPECT_EQ(QPX_ERROR, api.qpx_poly2catrom_2d(name, 3, 0.5));
  EXPECT_FALSE(empty.isErased());
}
} // namespace
