// The Catmull-Rom sampling of polyline conversions and the bulk removal of a space's entities.
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolylines.h"
#include "apitestsupport.h"

using namespace noru::test::devapi;

namespace
{
// Checks the Catmull-Rom sampling on bare point lists, then the same curves as vertices of
// polylines in a drawing, and the removal of all entities of a space. makePolyline builds its test
// data with the API's own list and entity calls and returns the object id, from which a test gets
// the entity name to convert and later reopens the polyline. Vertices are counted only if they are
// not erased, since converting back takes generated ones away. The fixture adds nothing to its
// base and only groups the tests.
class SplineTest : public ApiTest
{
};

TEST_F(SplineTest, EachStepGivesItsNumberOfSamplesPerSegment)
{
  // An open polyline A-B as its control list: A, A, B, B, one segment.
  const OdGePoint2d a(0, 0), b(10, 0);
  // A segment runs between the two middle points of four neighbours, so the ends are doubled to
  // give the outer segments a neighbour. A list of n points makes n - 3 segments, here one.
  const std::vector<OdGePoint2d> control = {a, a, b, b};
  // samples counts the points of one segment without its end, hence the + 1 in the check. Indices
  // outside 0 to 6, here 7 and -1, give the same 20 samples as index 3. Index 4 gives 11 because
  // ten additions of 0.1 stay just below 1 in double arithmetic, which lets one more sample in.
  struct
  {
    int index;
    int samples;
  } steps[] = {{0, 100}, {1, 50}, {2, 25}, {3, 20}, {4, 11}, {5, 5}, {6, 2}, {7, 20}, {-1, 20}};
  for (const auto& s : steps) {
    const std::vector<OdGePoint2d> fit =
      CVyAPIImpl::CatmullRomFitPoints(control, CVyAPIImpl::CatmullRomStep(s.index), 0.5);
    ASSERT_EQ(static_cast<size_t>(s.samples + 1), fit.size()) << "index " << s.index;
    EXPECT_TRUE(fit.front().isEqualTo(a));
    EXPECT_TRUE(fit.back().isEqualTo(b)) << "the segment's end closes the list";
  }
  // With step 0.1 the eleventh sample lies at t just below 1, on the end within rounding.
  const std::vector<OdGePoint2d> tenth = CVyAPIImpl::CatmullRomFitPoints(control, 0.1, 0.5);
  // A tolerance is needed here because t falls short of 1 by a rounding error; the exact end
  // follows as a further point.
  EXPECT_NEAR(10.0, tenth[10].x, 1e-9);
}

TEST_F(SplineTest, TensionZeroIsAStraightSmoothstepAndSegmentsJoin)
{
  const std::vector<OdGePoint2d> control = {{0, 0}, {0, 0}, {4, 0}, {4, 0}};
  const std::vector<OdGePoint2d> fit = CVyAPIImpl::CatmullRomFitPoints(control, 0.25, 0.0);
  ASSERT_EQ(5u, fit.size());
  // With zero tension the tangents vanish and the blend is 3t² - 2t³. At t = 0.25 that is 0.1875 -
  // 0.03125 = 0.15625, so x = 4 * 0.15625 = 0.625.
  const double smooth[] = {0.0, 0.15625, 0.5, 0.84375, 1.0};
  for (size_t i = 0; i < fit.size(); ++i) {
    EXPECT_NEAR(4.0 * smooth[i], fit[i].x, 1e-12) << i;
    EXPECT_EQ(0.0, fit[i].y);
  }
  // Three segments through a bent line pass through each inner vertex.
  const std::vector<OdGePoint2d> bent = {{0, 0}, {0, 0}, {2, 2}, {4, 0}, {4, 0}};
  // Five control points make two segments of two samples each, and the closing end makes 2 * 2 + 1
  // = 5 points. Index 2 is therefore the second segment's sample at t = 0, which is the inner
  // vertex itself.
  const std::vector<OdGePoint2d> curve = CVyAPIImpl::CatmullRomFitPoints(bent, 0.5, 1.0);
  ASSERT_EQ(5u, curve.size());
  EXPECT_TRUE(curve[2].isEqualTo(OdGePoint2d(2, 2)));
  EXPECT_TRUE(CVyAPIImpl::CatmullRomFitPoints({{0, 0}, {1, 1}}, 0.1, 0.5).empty()) << "too few points";
}

TEST_F(SplineTest, RemoveAllErasesTheSpaceAndClearsTheHistory)
{
  EXPECT_EQ(QPX_OK, api.qpx_removeall()) << "an empty space";
  {
    // The space is open for writing only inside this block, so it is released before the removal
    // works on it.
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 3; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(i + 1, 0, 0));
      space->appendOdDbEntity(line);
    }
  }
  ASSERT_EQ(QPX_OK, api.qpx_removeall());
  OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
  int left = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!it->objectId().isErased())
      ++left;
  EXPECT_EQ(0, left);
  EXPECT_EQ(QPX_OK, api.qpx_remdelall());
}
// A 2D polyline of the given type whose vertices carry the given flags.
OdDbObjectId makePolyline(CVyAPIImpl& api, OdDbDatabase* db, int flags, int curveType, const std::vector<int>& vertices)
{
  // A plain 0 ends the argument list, so the entity type, whose group code is 0, has to go in
  // under QPX_T_GROUP0. Code 66 announces that vertices follow.
  qpx_resbufW* head = api.qpx_buildlistW(QPX_T_GROUP0, L"POLYLINE", 66, 1, 70, flags, 75, curveType, 0);
  EXPECT_EQ(QPX_OK, api.qpx_entmakeW(head));
  api.qpx_relrbW(head);
  double x = 0;
  for (int vertexFlags : vertices) {
    // Vertex n lies at (n, n²), so its x alone tells which vertex it was after others have been
    // removed.
    const double at[3] = {x, x * x, 0};
    x += 1;
    qpx_resbufW* vertex = api.qpx_buildlistW(QPX_T_GROUP0, L"VERTEX", 10, at, 70, vertexFlags, 0);
    EXPECT_EQ(QPX_OK, api.qpx_entmakeW(vertex));
    api.qpx_relrbW(vertex);
  }
  // The parts must come in the order header, vertices, SEQEND, which closes the polyline.
  qpx_resbufW* end = api.qpx_buildlistW(QPX_T_GROUP0, L"SEQEND", 0);
  EXPECT_EQ(QPX_OK, api.qpx_entmakeW(end));
  api.qpx_relrbW(end);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  // Making an entity returns only a status, so the new polyline is searched for. The last one in
  // the space wins, and the id stays null if there is none.
  OdDbObjectId last;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId().openObject()->isKindOf(OdDb2dPolyline::desc()))
      last = it->objectId();
  return last;
}

TEST_F(SplineTest, FittedPolylinesLoseTheirGeneratedVertices)
{
  // Spline control vertices (16) around spline-fit (8) and curve-fit (1) ones.
  const OdDbObjectId fitted = makePolyline(api, drawing.get(), 4, 6, {16, 8, 8, 16, 1, 16});
  ASSERT_FALSE(fitted.isNull());
  qpx_name name = {0, 0};
  CVyAPI::GetEntityName(fitted, name);
  // Taking the fit back drops the vertices flagged 8 and 1 and turns those flagged 16 into plain
  // ones. They were made at positions 0, 3 and 5, which are the x values expected below.
  ASSERT_EQ(QPX_OK, api.qpx_catrom2poly_2d(name));
  OdDb2dPolylinePtr polyline = fitted.openObject();
  EXPECT_EQ(0, polyline->polyType());
  std::vector<double> xs;
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdDb2dVertex> vertex = it->objectId().openObject();
    if (vertex->isErased())
      continue;
    EXPECT_EQ(0, vertex->vertexType());
    xs.push_back(vertex->position().x);
  }
  EXPECT_EQ(std::vector<double>({0, 3, 5}), xs) << "the control vertices stay in order";
  // Lets go of the open polyline before the next calls work on the same entity.
  polyline.release();

  // A simple polyline has nothing to take back.
  EXPECT_EQ(QPX_ERROR, api.qpx_catrom2poly_2d(name));
  EXPECT_EQ(QPX_ERROR, api.qpx_bspline2poly(name));
  const qpx_name none = {0, 0};
  EXPECT_EQ(QPX_ERROR, api.qpx_bspline2poly(none));
}
TEST_F(SplineTest, AnOpenTwoVertexPolylineGetsItsFitVerticesAndGivesThemBack)
{
  // The two vertices lie at (0,0) and (1,1).
  const OdDbObjectId id = makePolyline(api, drawing.get(), 0, 0, {0, 0});
  ASSERT_FALSE(id.isNull());
  qpx_name name = {0, 0};
  CVyAPI::GetEntityName(id, name);
  // Tension must lie between 0 and 1. Both refusals come first, so the count of 25 vertices
  // further down also shows that they added nothing.
  EXPECT_EQ(QPX_ERROR, api.qpx_poly2catrom_2d(name, 3, 1.5)) << "tension above 1";
  EXPECT_EQ(QPX_ERROR, api.qpx_poly2catrom_2d(name, 3, -0.1));
  ASSERT_EQ(QPX_OK, api.qpx_poly2catrom_2d(name, 3, 0.5));
  // Opens the polyline anew by id on each call, so the list shows the state after the latest
  // conversion, and closes it again on return.
  auto vertices = [&]() {
    std::vector<std::pair<int, OdGePoint3d>> found;
    OdDb2dPolylinePtr polyline = id.openObject();
    for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
      OdSmartPtr<OdDb2dVertex> vertex = it->objectId().openObject();
      if (!vertex->isErased())
        found.emplace_back(vertex->vertexType(), vertex->position());
    }
    return found;
  };
  const auto fitted = vertices();
  // Two control vertices, then A, 20 samples from A, the segment's end B and B again.
  ASSERT_EQ(2u + 1u + 20u + 1u + 1u, fitted.size());
  EXPECT_EQ(1, fitted[0].first);
  EXPECT_EQ(1, fitted[1].first);
  for (size_t i = 2; i < fitted.size(); ++i)
    EXPECT_EQ(2, fitted[i].first) << i;
  // Index 2 is the extra start point and index 3 the first sample, which at t = 0 falls on the
  // same place.
  EXPECT_TRUE(fitted[2].second.isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(fitted[3].second.isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(fitted.back().second.isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_EQ(1, OdDb2dPolylinePtr(id.openObject())->polyType());

  // The way back removes the 23 generated vertices and makes the two control vertices plain again.
  ASSERT_EQ(QPX_OK, api.qpx_catrom2poly_2d(name));
  const auto simple = vertices();
  ASSERT_EQ(2u, simple.size());
  EXPECT_EQ(0, simple[0].first);
  EXPECT_TRUE(simple[1].second.isEqualTo(OdGePoint3d(1, 1, 0)));
}

TEST_F(SplineTest, AClosedPolylineGetsOneRunOfSegmentsWithoutTheRepeat)
{
  // Four corners: four segments of 20 samples at step 0.05, the closing repeat cut off.
  const OdDbObjectId id = makePolyline(api, drawing.get(), 1, 0, {0, 0, 0, 0});
  qpx_name name = {0, 0};
  CVyAPI::GetEntityName(id, name);
  // Tension 0 is the lower limit and is accepted.
  ASSERT_EQ(QPX_OK, api.qpx_poly2catrom_2d(name, 3, 0.0));
  int control = 0, fit = 0;
  OdDb2dPolylinePtr polyline = id.openObject();
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdDb2dVertex> vertex = it->objectId().openObject();
    if (vertex->isErased())
      continue;
    (vertex->vertexType() == 1 ? control : fit) += 1;
  }
  // A closed curve carries no doubled start or end, so the count is exactly 80.
  EXPECT_EQ(4, control);
  EXPECT_EQ(4 * 20, fit);
}
} // namespace
