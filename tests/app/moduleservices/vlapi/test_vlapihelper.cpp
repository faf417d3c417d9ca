// The automation helper as outside modules call it: PDF export parameters, picker colours, the
// profile checks of the solid operations, extrusion, loft, revolve and slice (with a modeller of
// boxes), and that sources are erased under DELOBJ only after an operation has succeeded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbFace.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbXline.h"
#include "DbSpline.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "PdfExportParams.h"
#include "SummInfo.h"
#include "Editor.h"
#include "cvyengines.h"
#include "cvyhelp.h"
#include "cvyobjectmanager.h"
#include "documents/cvydatabaseimpl.h"
#include "ModelerExtension.h"
#include "fakemodeller.h"
#include "moduleservices/cvyvlapihelperimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace
{
using noru::test::FakeModeller;
using noru::test::documents::DrawingTest;
using TD_PDF_2D_EXPORT::PDFExportParams;

// Fixture for most of the tests below: SetUp installs a FakeModeller as the modeller service and
// opens a new drawing. The small builders put entities into that drawing's model space and return
// their ids, because the helper's operations take ids and later erase or reopen the sources
// through them. Tests then look at the returned objects with bodyOf and at the sources with
// erased.
class VLAPIHelperTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    modeller = OdRxObjectImpl<FakeModeller>::createObject();
    // The service is a setting of the whole process, not of the drawing, so TearDown has to take
    // it back. The member keeps its own reference, through which tests set failAt or failing and
    // read calls.
    odrxSetModelerGeometryCreatorService(modeller.get());
    db = newDrawing();
  }
  void TearDown() override
  {
    // Undone in the reverse order of SetUp: the service is uninstalled and the drawing released
    // while the base fixture is still standing, then the base cleans up.
    odrxSetModelerGeometryCreatorService(nullptr);
    db.release();
    DrawingTest::TearDown();
  }
  // Gives the entity the drawing's defaults, then adds it to model space. Model space is open for
  // writing just until the function returns, so a test can go on to open the new entity from its
  // id.
  OdDbObjectId append(OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return ms->appendOdDbEntity(entity);
  }
  OdDbObjectId circle(const OdGePoint3d& center, double radius = 1.0,
                      const OdGeVector3d& normal = OdGeVector3d::kZAxis)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(center);
    c->setRadius(radius);
    c->setNormal(normal);
    return append(c);
  }
  OdDbObjectId line(const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(from);
    l->setEndPoint(to);
    return append(l);
  }
  // The vertices get no bulge, so the segments are straight. With closed set, the polyline joins
  // its last vertex to its first by itself; the first point need not be repeated.
  OdDbObjectId polyline(const std::vector<OdGePoint2d>& points, bool closed)
  {
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    for (unsigned int i = 0; i < points.size(); ++i)
      pl->addVertexAt(i, points[i]);
    pl->setClosed(closed);
    return append(pl);
  }
  // With degree 1 the curve runs straight from one control point to the next. Tests can therefore
  // write a bent or self-crossing profile as a plain list of corners.
  OdDbObjectId spline(const std::vector<OdGePoint3d>& points, int degree = 1)
  {
    OdDbSplinePtr s = OdDbSpline::createObject();
    s->setNurbsData(degree, points);
    return append(s);
  }
  // A solid whose body is a FakeModeller box with the corners lo and hi. Its extents can be read
  // back exactly after an operation, without a real modelling kernel.
  OdDbObjectId box(const OdGePoint3d& lo, const OdGePoint3d& hi)
  {
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    solid->setBody(FakeModeller::body(OdGeExtents3d(lo, hi), "solid"));
    return append(solid);
  }
  // DELOBJ is set through the drawing's application services. Tests that depend on whether sources
  // get erased set it first instead of relying on its initial value.
  void setDelObj(bool on) { db->appServices()->setDELOBJ(on); }
  static bool erased(const OdDbObjectId& id) { return id.isErased(); }
  // Reads the fake body behind a solid, region or surface. Its box tells a test where a result
  // lies and so which source it came from.
  static const noru::test::FakeBody* bodyOf(const OdRxObject* object)
  {
    return FakeModeller::of(OdDbModelerGeometry::cast(object).get());
  }
  // CheckSelectedEntities takes open objects, not ids. The array's pointers hold the objects after
  // the temporary from openObject is gone.
  OdRxObjectPtrArray opened(const OdArray<OdDbObjectId>& ids)
  {
    OdRxObjectPtrArray objects;
    for (const OdDbObjectId& id : ids)
      objects.push_back(OdRxObjectPtr(id.openObject(OdDb::kForRead).get()));
    return objects;
  }
  // The same drawing as the CVyDatabase pointer that the helper's methods take; ownership stays
  // with db.
  CVyDatabase* vy() { return db.get(); }

  CVyVLAPIHelperImpl helper;
  OdSmartPtr<FakeModeller> modeller;
  CVyDatabaseImplPtr db;
};

// ---- PDF export parameters --------------------------------------------------------------------
TEST_F(VLAPIHelperTest, PdfParametersAreMadeOnFirstUseAndKeptInOneObject)
{
  EXPECT_EQ(helper.getPDFExportParams(), nullptr);
  // No earlier CreatePDFExportParams: the parameters come into being instead of a crash.
  EXPECT_FALSE(helper.GetEnableFlagsParam(PDFExportParams::kEnableLayers));
  PDFExportParams* first = helper.getPDFExportParams();
  ASSERT_NE(first, nullptr);
  // The second argument is a mask and the first says whether its bits are switched on or off.
  helper.SetEnableLayersInPDFFile(true, PDFExportParams::kEnableLayers);
  EXPECT_TRUE(helper.GetEnableFlagsParam(PDFExportParams::kEnableLayers));
  // A second creation starts afresh in the same object, which earlier callers still hold.
  EXPECT_EQ(helper.CreatePDFExportParams(), first);
  EXPECT_FALSE(helper.GetEnableFlagsParam(PDFExportParams::kEnableLayers));
  // After the new creation the flags start from zero: 0x30 on, then 0x10 off, leaves 0x20.
  // Clearing one bit must not touch its neighbour. The value is read through first, which shows
  // that the old pointer sees the changes.
  helper.SetEnableLayersInPDFFile(true, 0x30);
  helper.SetEnableLayersInPDFFile(false, 0x10);
  EXPECT_EQ(first->exportFlags(), 0x20u);
}

TEST_F(VLAPIHelperTest, CustomBitmapResolutionStaysBetween72AndTheColourImageResolution)
{
  const struct
  {
    // Values outside the range are moved to the nearer limit, not refused: 50 and 0 become 72, and
    // 1200 becomes 600. The limits 72 and 600 themselves are kept as asked.
    unsigned short asked;
    double stored;
  } cases[] = {{50, 72}, {1200, 600}, {300, 300}, {72, 72}, {600, 600}, {0, 72}};
  helper.CreatePDFExportParams();
  // Freshly created parameters already hold 400, before any call sets a resolution.
  EXPECT_EQ(helper.GetCustomBitmapResolution(), 400.0);
  for (const auto& c : cases) {
    helper.SetCustomBitmapResolution(c.asked);
    EXPECT_EQ(helper.GetCustomBitmapResolution(), c.stored) << c.asked;
  }
}

TEST_F(VLAPIHelperTest, TrueTypeFontTypeSetsOneOfTheTwoBitsAndLeavesTheOthers)
{
  // Every case starts from 0xF3, with both low bits set. Type 1 leaves just bit 0x1 and type 2
  // just bit 0x2. Type 0, and also type 3, leave neither, so 3 does not mean both. The upper bits
  // 0xF0 must come through unchanged.
  const struct
  {
    int type;
    OdUInt32 flags;
  } cases[] = {{0, 0xF0}, {1, 0xF1}, {2, 0xF2}, {3, 0xF0}};
  for (const auto& c : cases) {
    // Set again for each case, since the previous one has already cleared some of the low bits.
    helper.CreatePDFExportParams()->setExportFlags(0xF3);
    helper.SetTrueTypeFontsType(c.type);
    EXPECT_EQ(helper.getPDFExportParams()->exportFlags(), c.flags) << c.type;
  }
}

TEST_F(VLAPIHelperTest, DocumentPropertiesFollowTheFirstTrueFlag)
{
  helper.CreatePDFExportParams();
  // Two flags are true here, but the text goes to the first one alone. The next call writes to the
  // third property, and the getters below find both texts separately.
  helper.SetDocumentPropertiesValue(QStringLiteral("Ann"), true, false, true, false);
  helper.SetDocumentPropertiesValue(QStringLiteral("plans"), false, false, true, true);
  // Without a true flag there is no property to write to, so the text is dropped and no error is
  // reported.
  helper.SetDocumentPropertiesValue(QStringLiteral("lost"), false, false, false, false);
  EXPECT_EQ(helper.GetDocumentPropertiesValue(false, false, false, false), QString());
  EXPECT_EQ(helper.GetDocumentPropertiesValue(true, false, true, false), QStringLiteral("Ann"));
  EXPECT_EQ(helper.GetDocumentPropertiesValue(false, false, true, true), QStringLiteral("plans"));
  // The fourth property is still empty although its flag was true in the second call, because the
  // third flag came first there.
  EXPECT_EQ(helper.GetDocumentPropertiesValue(false, false, false, true), QString());
  EXPECT_TRUE(helper.GetEnableSaveToPDFDocumentPropertiesData(nullptr, false));
  helper.SetEnableSaveToPDFDocumentPropertiesData(false, nullptr, false);
  EXPECT_FALSE(helper.GetEnableSaveToPDFDocumentPropertiesData(nullptr, false));
  // With the last argument true the stored switch, just set to false, is not what answers: without
  // a drawing the result is still true.
  EXPECT_TRUE(helper.GetEnableSaveToPDFDocumentPropertiesData(nullptr, true));
}

TEST_F(VLAPIHelperTest, SavingPropertiesToTheDrawingEmptiesItsSummary)
{
  OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db);
  info->setAuthor(L"Ann");
  info->setTitle(L"Plan");
  info->setComments(L"kept");
  oddbPutSummaryInfo(info);
  // With a drawing and the last argument true, the answer follows the drawing's summary. It is
  // true while author and title are filled in, and false once the call below has emptied them.
  EXPECT_TRUE(helper.GetEnableSaveToPDFDocumentPropertiesData(vy(), true));
  helper.SetEnableSaveToPDFDocumentPropertiesData(true, vy(), true);
  info = oddbGetSummaryInfo(db);
  EXPECT_TRUE(info->getAuthor().isEmpty());
  EXPECT_TRUE(info->getTitle().isEmpty());
  // Comments are not among the emptied fields. Their presence does not count for the answer
  // either, as the next check is false while they are still there.
  EXPECT_EQ(info->getComments(), OdString(L"kept"));
  EXPECT_FALSE(helper.GetEnableSaveToPDFDocumentPropertiesData(vy(), true));
}

// ---- Pickers ------------------------------------------------------------------------------------
TEST(VLAPIColorPickerText, TextsGiveTheirColoursOrLeaveTheColour)
{
  // A -1 in index, or in red, means that this part of the colour is not compared. Matching of the
  // names depends on case: "ByLayer" is understood, while "bylayer" leaves the colour alone. In
  // "300,256,-1" the low bytes are 300 - 256 = 44, 256 - 256 = 0 and -1 + 256 = 255.
  const struct
  {
    const char* text;
    OdCmEntityColor::ColorMethod method;
    int index;
    int red, green, blue;
  } cases[] = {
    {"255,0,0", OdCmEntityColor::kByColor, -1, 255, 0, 0},
    {"7", OdCmEntityColor::kByACI, 7, -1, -1, -1},
    {"12,34", OdCmEntityColor::kByACI, 3, -1, -1, -1},     // unchanged
    {"ByLayer", OdCmEntityColor::kByLayer, -1, -1, -1, -1},
    {"bylayer", OdCmEntityColor::kByACI, 3, -1, -1, -1},   // unchanged
    {"ByBlock", OdCmEntityColor::kByBlock, -1, -1, -1, -1},
    {"300,256,-1", OdCmEntityColor::kByColor, -1, 44, 0, 255}, // cut to the low byte
    {"x", OdCmEntityColor::kByBlock, -1, -1, -1, -1}, // not a number: index 0, which is by block
  };
  for (const auto& c : cases) {
    OdCmColor color;
    // The colour starts as index 3, a value that no text in the table asks for. A result of 3
    // therefore means that the text changed nothing.
    color.setColorIndex(3);
    CVyVLAPIHelperImpl::ColorFromPickerText(QString::fromLatin1(c.text), color);
    EXPECT_EQ(color.colorMethod(), c.method) << c.text;
    if (c.index >= 0)
      EXPECT_EQ(color.colorIndex(), c.index) << c.text;
    if (c.red >= 0) {
      EXPECT_EQ(color.red(), c.red) << c.text;
      EXPECT_EQ(color.green(), c.green) << c.text;
      EXPECT_EQ(color.blue(), c.blue) << c.text;
    }
  }
}

TEST(VLAPIPointInPolygon, InsideOnTheEdgeAndOutside)
{
  CVyVLAPIHelperImpl helper;
  // The corners are given once; the edge from (0, 2) back to (0, 0) is implied. The point (2, 1)
  // lies exactly on the right edge and counts as inside. With no points at all the answer is
  // false, and the null pointer is accepted.
  const OdGePoint2d square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_TRUE(helper.isVLAPIPointBelongPoly(OdGePoint2d(1, 1), square, 4, OdGeTol(1e-9)));
  EXPECT_TRUE(helper.isVLAPIPointBelongPoly(OdGePoint2d(2, 1), square, 4, OdGeTol(1e-9)));
  EXPECT_FALSE(helper.isVLAPIPointBelongPoly(OdGePoint2d(3, 1), square, 4, OdGeTol(1e-9)));
  EXPECT_FALSE(helper.isVLAPIPointBelongPoly(OdGePoint2d(1, 1), nullptr, 0, OdGeTol(1e-9)));
}

// ---- Profile checks -----------------------------------------------------------------------------
TEST_F(VLAPIHelperTest, RejectedProfilesAreCountedByKind)
{
  OdDbRayPtr ray = OdDbRay::createObject();
  ray->setUnitDir(OdGeVector3d(1, 1, 0));
  OdDbXlinePtr xline = OdDbXline::createObject();
  // Rays and construction lines have no end, so neither can be a profile. Together they make up
  // the unsupported count of 2.
  const OdDbObjectId rayId = append(ray), xlineId = append(xline);
  // The first three points lie in the plane z = 0, but the last rises to z = 1, so no single plane
  // holds the curve.
  const OdDbObjectId bent = spline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}});
  // A planar figure of eight: the segment from (0, 0) to (2, 2) and the one from (2, 0) to (0, 2)
  // cross at (1, 1). It is closed, yet it must not appear among the closed profiles.
  const OdDbObjectId eight = spline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}});
  const OdDbObjectId round = circle(OdGePoint3d(5, 5, 0));
  const OdDbObjectId open = line(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));

  NormVLAPIEntityArray closed, openList;
  int nonPlanar = 0, unsupported = 0, selfIntersecting = 0;
  helper.CheckSelectedEntities(opened({rayId, xlineId, bent, eight, round, open}), nullptr, OdGePoint3d::kOrigin,
                               OdGeVector3d::kZAxis, closed, openList, nonPlanar, unsupported, selfIntersecting);
  EXPECT_EQ(unsupported, 2);
  EXPECT_EQ(nonPlanar, 1);
  EXPECT_EQ(selfIntersecting, 1);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].sourceId, round);
  ASSERT_EQ(openList.size(), 1u);
  EXPECT_EQ(openList[0].sourceId, open);
  // The profile is a moved copy; the way back puts it where the source is.
  OdDbCirclePtr source = round.openObject();
  OdDbCirclePtr copy = OdDbCircle::cast(closed[0].profile);
  ASSERT_FALSE(copy.isNull());
  // The copy must be another object than the source, otherwise moving the profile would move the
  // circle in the drawing.
  EXPECT_NE(copy.get(), source.get());
  EXPECT_TRUE((closed[0].backTransform * copy->center()).isEqualTo(source->center(), OdGeTol(1e-9)));
  // Counters add up over calls.
  helper.CheckSelectedEntities(opened({rayId}), nullptr, OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, closed,
                               openList, nonPlanar, unsupported, selfIntersecting);
  EXPECT_EQ(unsupported, 3);
}

TEST_F(VLAPIHelperTest, APolylineEndingOnItsStartIsClosedWithOneVertexFewer)
{
  // The closed flag is off, but the last point repeats the first. In the profile the repeated
  // vertex is dropped and the flag set, 4 vertices becoming 3. Setting the flag alone would leave
  // a closing segment of no length. The source keeps its 4 vertices and stays open, as the change
  // is made to a copy.
  const OdDbObjectId id = polyline({{0, 0}, {4, 0}, {4, 3}, {0, 0}}, false);
  NormVLAPIEntityArray closed, open;
  int a = 0, b = 0, c = 0;
  helper.CheckSelectedEntities(opened({id}), nullptr, OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, closed, open, a, b,
                               c);
  ASSERT_EQ(closed.size(), 1u);
  OdDbPolylinePtr profile = OdDbPolyline::cast(closed[0].profile);
  ASSERT_FALSE(profile.isNull());
  EXPECT_TRUE(profile->isClosed());
  EXPECT_EQ(profile->numVerts(), 3u);
  OdDbPolylinePtr source = id.openObject();
  EXPECT_FALSE(source->isClosed());
  EXPECT_EQ(source->numVerts(), 4u);
}

TEST_F(VLAPIHelperTest, AFaceBecomesARegionWithoutSource)
{
  OdDbFacePtr face = OdDbFace::createObject();
  face->setVertexAt(0, OdGePoint3d(0, 0, 0));
  face->setVertexAt(1, OdGePoint3d(1, 0, 0));
  face->setVertexAt(2, OdGePoint3d(1, 1, 0));
  face->setVertexAt(3, OdGePoint3d(0, 1, 0));
  const OdDbObjectId id = append(face);
  NormVLAPIEntityArray closed, open;
  int a = 0, b = 0, c = 0;
  helper.CheckSelectedEntities(opened({id}), nullptr, OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, closed, open, a, b,
                               c);
  ASSERT_EQ(closed.size(), 1u);
  // The profile is a newly made region, and its sourceId is null. Code that reads the list has to
  // expect profiles that name no source.
  EXPECT_TRUE(closed[0].sourceId.isNull());
  EXPECT_TRUE(closed[0].profile->isKindOf(OdDbRegion::desc()));
}

TEST_F(VLAPIHelperTest, PolylineTangencyAtItsVertices)
{
  // A polyline counts as smooth when its direction carries on through its vertices. One segment
  // has no inner vertex and passes, and so does a straight run over (4, 0). The right angle at (4,
  // 0) fails, whether the polyline is open or closed.
  const struct
  {
    std::vector<OdGePoint2d> points;
    bool closed;
    bool smooth;
  } cases[] = {
    {{{0, 0}, {4, 0}}, false, true},
    {{{0, 0}, {4, 0}, {8, 0}}, false, true},
    {{{0, 0}, {4, 0}, {4, 3}}, false, false},
    {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, false},
    {{{0, 0}, {4, 0}, {4, 3}, {0, 0}}, true, false}, // the closing segment has no tangent
  };
  for (const auto& c : cases) {
    OdDbPolylinePtr pl = polyline(c.points, c.closed).openObject();
    EXPECT_EQ(helper.CheckPolyLine(pl), c.smooth) << c.points.size() << (c.closed ? " closed" : " open");
  }
}

// ---- Extrusion ----------------------------------------------------------------------------------
TEST_F(VLAPIHelperTest, ExtrudedCirclesBecomeSolidsAndGoUnderDelObj)
{
  for (const bool delObj : {true, false}) {
    setDelObj(delObj);
    // New circles for each pass, because the first pass runs with DELOBJ on and erases its own.
    const OdDbObjectId a = circle(OdGePoint3d(0, 0, 0)), b = circle(OdGePoint3d(5, 0, 0));
    bool created = false;
    const OdRxObjectPtrArray result = helper.ExtrudeEntitiesByHeight(nullptr, vy(), {a, b}, 10.0, 0.0, false, created);
    ASSERT_EQ(result.size(), 2u) << delObj;
    EXPECT_TRUE(created);
    for (const OdRxObjectPtr& r : result)
      EXPECT_TRUE(r->isKindOf(OdDb3dSolid::desc()));
    // Made where the source is: the first solid's box starts at the first circle.
    EXPECT_NEAR(bodyOf(result[0].get())->box.minPoint().x, -1.0, 1e-9);
    EXPECT_NEAR(bodyOf(result[1].get())->box.minPoint().x, 4.0, 1e-9);
    EXPECT_EQ(erased(a), delObj);
    EXPECT_EQ(erased(b), delObj);
  }
}

TEST_F(VLAPIHelperTest, OpenProfilesWithoutSurfacesGiveNothing)
{
  setDelObj(true);
  const OdDbObjectId l = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  // Starts as true so that the check below proves that the helper itself writes false when it
  // makes nothing. The same is done again before the call with the empty list.
  bool created = true;
  EXPECT_TRUE(helper.ExtrudeEntitiesByHeight(nullptr, vy(), {l}, 10.0, 0.0, false, created).isEmpty());
  EXPECT_FALSE(created);
  // DELOBJ is on, but the line gave no solid, so it has to stay in the drawing.
  EXPECT_FALSE(erased(l));
  created = true;
  EXPECT_TRUE(helper.ExtrudeEntitiesByHeight(nullptr, vy(), {}, 10.0, 0.0, true, created).isEmpty());
  EXPECT_FALSE(created);
}

TEST_F(VLAPIHelperTest, SurfacesComeInTheOrderOfOpenThenClosedProfiles)
{
  const OdDbObjectId c = circle(OdGePoint3d(0, 0, 0));
  const OdDbObjectId l = line(OdGePoint3d(10, 0, 0), OdGePoint3d(12, 0, 0));
  bool created = false;
  // The circle is passed first and the line second, yet the line's surface comes out first.
  // Callers cannot match results to ids by position when open and closed profiles are mixed.
  const OdRxObjectPtrArray result = helper.ExtrudeEntitiesByHeight(nullptr, vy(), {c, l}, 5.0, 0.0, true, created);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_TRUE(created);
  EXPECT_TRUE(result[0]->isKindOf(OdDbExtrudedSurface::desc()));
  EXPECT_TRUE(result[1]->isKindOf(OdDbExtrudedSurface::desc()));
  EXPECT_NEAR(bodyOf(result[0].get())->box.minPoint().x, 10.0, 1e-9); // the line's
  EXPECT_NEAR(bodyOf(result[1].get())->box.minPoint().x, -1.0, 1e-9); // the circle's
}

TEST_F(VLAPIHelperTest, AFailedExtrusionSkipsOnlyItsProfile)
{
  setDelObj(true);
  const OdDbObjectId a = circle(OdGePoint3d(0, 0, 0)), b = circle(OdGePoint3d(5, 0, 0));
  // failAt counts calls to the modeller, so the second call of this extrusion is the one refused.
  // The circle b is then worked on as usual.
  modeller->failAt = 2; // a's region, then a's solid
  bool created = false;
  const OdRxObjectPtrArray result = helper.ExtrudeEntitiesByHeight(nullptr, vy(), {a, b}, 10.0, 0.0, false, created);
  ASSERT_EQ(result.size(), 1u);
  // One success is enough for created to be true. A caller that needs to know about skipped
  // profiles has to compare the number of results.
  EXPECT_TRUE(created);
  EXPECT_FALSE(erased(a));
  EXPECT_TRUE(erased(b));
}

TEST_F(VLAPIHelperTest, AnExtrusionThatEndsEarlyErasesNoSource)
{
  setDelObj(true);
  // A region (no plane) makes the profiles not parallel, so each curve is made a region twice.
  OdDbRegionPtr region = OdDbRegion::createObject();
  region->setBody(FakeModeller::body(OdGeExtents3d(OdGePoint3d(20, 0, 0), OdGePoint3d(21, 1, 0)), "region"));
  const OdDbObjectId r = append(region);
  const OdDbObjectId a = circle(OdGePoint3d(0, 0, 0)), b = circle(OdGePoint3d(5, 0, 0));
  modeller->failAt = 5; // a: region, region, solid; b: region, then its second region fails
  bool created = false;
  const OdRxObjectPtrArray result = helper.ExtrudeEntitiesByHeight(nullptr, vy(), {a, b, r}, 1.0, 0.0, false, created);
  // The solid of a was already made in the third call, but it is not handed out. Erasing a as soon
  // as its solid existed would lose the circle with nothing in its place, so erasing has to wait
  // until the whole run is through.
  EXPECT_TRUE(result.isEmpty());
  EXPECT_FALSE(erased(a));
  EXPECT_FALSE(erased(b));
  EXPECT_FALSE(erased(r));
}

TEST_F(VLAPIHelperTest, PathExtrusion)
{
  setDelObj(true);
  const OdDbObjectId c = circle(OdGePoint3d(0, 0, 0));
  const OdDbObjectId l = line(OdGePoint3d(10, 0, 0), OdGePoint3d(12, 0, 0));
  OdDbFacePtr face = OdDbFace::createObject();
  // A face is an entity but not a curve, so it cannot serve as a path.
  const OdDbObjectId notCurve = append(face);
  const OdDbObjectId path = line(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 9));
  bool created = true;
  EXPECT_TRUE(helper.ExtrudeEntitiesByPath(nullptr, vy(), {c}, notCurve, 0.0, 0.0, created).isEmpty());
  EXPECT_FALSE(created);
  // Refused before the modeller is asked for anything. This has to be checked ahead of the next
  // call, whose sweeps do go to the modeller.
  EXPECT_TRUE(modeller->calls.empty());
  OdRxObjectPtrArray result = helper.ExtrudeEntitiesByPath(nullptr, vy(), {c, l}, path, 0.0, 0.5, created);
  // Both the closed circle and the open line are swept along the path.
  ASSERT_EQ(result.size(), 2u);
  EXPECT_TRUE(created);
  EXPECT_TRUE(result[0]->isKindOf(OdDbSweptSurface::desc()));
  EXPECT_TRUE(erased(c));
  EXPECT_TRUE(erased(l));
  // DELOBJ covers the profiles alone here: the path stays in the drawing.
  EXPECT_FALSE(erased(path));
}

// ---- Loft and revolve ---------------------------------------------------------------------------
TEST_F(VLAPIHelperTest, LoftRefusesWhatItCannotLoft)
{
  const OdDbObjectId a = circle(OdGePoint3d(0, 0, 0)), b = circle(OdGePoint3d(0, 0, 5));
  OdDbArcPtr arc = OdDbArc::createObject();
  // With radius 1 and angles from 0 to 1 radian the arc is far from a full circle, so it is an
  // open section beside the closed circles.
  arc->setRadius(1.0);
  arc->setEndAngle(1.0);
  const OdDbObjectId openArc = append(arc);
  const OdDbObjectId rectangle = polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
  // The temporary pointer lives to the end of this statement, long enough for append to hand the
  // face over to the drawing.
  const OdDbObjectId text = append(OdDbFace::createObject());
  const struct
  {
    const char* what;
    // The second list holds guides, or the path when the flag path is set. It is empty where
    // sectionsOnly is true.
    OdArray<OdDbObjectId> sections, second;
    bool sectionsOnly, path;
  } cases[] = {
    {"one cross section", {a}, {}, true, false},
    {"an open arc among them", {a, b, openArc}, {}, true, false},
    {"a cornered path", {a, b}, {rectangle}, false, true},
    {"a face as guide", {a, b}, {text}, false, false},
    {"a face as cross section", {a, text}, {}, true, false},
  };
  for (const auto& c : cases) {
    // Set to true for every case, so that a refusal has to write false itself.
    bool created = true;
    OdDbEntityPtr made = helper.LoftEntities(nullptr, vy(), c.sections, c.second, 1, 0, c.sectionsOnly, 0, 0, 0, 0,
                                             false, c.path, created);
    EXPECT_TRUE(made.isNull()) << c.what;
    EXPECT_FALSE(created) << c.what;
  }
  // The count runs over all the cases together: not one of them got as far as the modeller.
  EXPECT_TRUE(modeller->calls.empty());
}

TEST_F(VLAPIHelperTest, LoftMakesOneEntityAndErasesOnlyAfterSuccess)
{
  setDelObj(true);
  const OdDbObjectId a = circle(OdGePoint3d(0, 0, 0)), b = circle(OdGePoint3d(0, 0, 5));
  bool created = false;
  // Unlike failAt, this picks the refused operation by its name and not by its place in the
  // sequence.
  modeller->failing = "loft solid";
  EXPECT_TRUE(helper.LoftEntities(nullptr, vy(), {a, b}, {}, 0, 0, true, 0, 0, 0, 0, false, false, created).isNull());
  EXPECT_FALSE(created);
  EXPECT_FALSE(erased(a));
  modeller->failing.clear();
  // The same circles can be used a second time because the failed loft left them alone. The
  // argument that is now true asks for a surface instead of a solid, hence the lofted surface
  // below.
  OdDbEntityPtr made = helper.LoftEntities(nullptr, vy(), {a, b}, {}, 0, 0, true, 0, 0, 0, 0, true, false, created);
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(created);
  EXPECT_TRUE(made->isKindOf(OdDbLoftedSurface::desc()));
  EXPECT_TRUE(erased(a));
  EXPECT_TRUE(erased(b));
}

TEST_F(VLAPIHelperTest, RevolveOrdersRegionsOpenCurvesThenClosedCurves)
{
  setDelObj(true);
  OdDbRegionPtr region = OdDbRegion::createObject();
  // The three sources are set apart along x so that a result can be told by its box: the region
  // ends at x = 21, the arc at 10 + 1 = 11 and the circle at 5 + 1 = 6.
  region->setBody(FakeModeller::body(OdGeExtents3d(OdGePoint3d(20, 0, 0), OdGePoint3d(21, 1, 0)), "region"));
  const OdDbObjectId r = append(region);
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(10, 0, 0));
  arc->setRadius(1.0);
  arc->setEndAngle(1.0);
  const OdDbObjectId openArc = append(arc);
  const OdDbObjectId c = circle(OdGePoint3d(5, 0, 0));
  const OdDbObjectId eight = spline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}});

  OdRxObjectPtrArray result =
    helper.RevolveEntities(nullptr, vy(), {eight}, OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 1.0, true);
  EXPECT_TRUE(result.isEmpty());
  EXPECT_FALSE(erased(eight));

  // The last argument is false here, so no surfaces may be made, and an open arc cannot give a
  // solid.
  result = helper.RevolveEntities(nullptr, vy(), {openArc}, OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 1.0, false);
  EXPECT_TRUE(result.isEmpty());
  EXPECT_FALSE(erased(openArc));

  // The point (0, -50, 0) with the Y direction describes the same axis as the origin did above.
  result = helper.RevolveEntities(nullptr, vy(), {r, openArc, c}, OdGePoint3d(0, -50, 0), OdGeVector3d::kYAxis, 1.0,
                                  true);
  ASSERT_EQ(result.size(), 3u);
  EXPECT_NEAR(bodyOf(result[0].get())->box.maxPoint().x, 21.0, 1e-9);
  EXPECT_NEAR(bodyOf(result[1].get())->box.maxPoint().x, 11.0, 1e-9);
  EXPECT_NEAR(bodyOf(result[2].get())->box.maxPoint().x, 6.0, 1e-9);
  EXPECT_TRUE(erased(r));
  EXPECT_TRUE(erased(openArc));
  EXPECT_TRUE(erased(c));
}

// ---- Slice and section --------------------------------------------------------------------------
TEST_F(VLAPIHelperTest, SliceByAPlaneKeepsTheHalvesAsAsked)
{
  const OdGePlane middle(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis);
  // The plane z = 1 cuts a box reaching from z = 0 to 2. The source solid is cut down to the upper
  // half, and the lower half is returned as a new solid. If just the negative side is wanted, the
  // source is erased with its body still starting at 0. If just the positive side is wanted, the
  // source stays, now starting at 1, and the result is null. A point on the plane itself counts as
  // the negative side.
  const struct
  {
    const char* what;
    bool bothHalves;
    OdGePoint3d side;
    bool resultNull, boxErased;
    double boxMinZ;
  } cases[] = {
    {"both halves", true, OdGePoint3d(0, 0, 5), false, false, 1.0},
    {"the negative side", false, OdGePoint3d(0, 0, -5), false, true, 0.0},
    {"on the plane", false, OdGePoint3d(0, 0, 1), false, true, 0.0},
    {"the positive side", false, OdGePoint3d(0, 0, 5), true, false, 1.0},
  };
  for (const auto& c : cases) {
    // Each case needs a box of its own, since slicing cuts or erases the one it is given.
    const OdDbObjectId id = box(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 2));
    const OdRxObjectPtrArray result = helper.SliceEntities({id}, OdDbObjectId(), middle, c.bothHalves, c.side);
    // The array has an entry for the solid even when no second half is returned. The entry is then
    // null, so callers must test it before use.
    ASSERT_EQ(result.size(), 1u) << c.what;
    EXPECT_EQ(result[0].isNull(), c.resultNull) << c.what;
    if (!c.resultNull)
      EXPECT_NEAR(bodyOf(result[0].get())->box.maxPoint().z, 1.0, 1e-9) << c.what;
    EXPECT_EQ(erased(id), c.boxErased) << c.what;
    // The second argument opens erased objects as well; without it the cases that erase the box
    // could not look at its body.
    OdDb3dSolidPtr solid = id.openObject(OdDb::kForRead, true);
    EXPECT_NEAR(bodyOf(solid.get())->box.minPoint().z, c.boxMinZ, 1e-9) << c.what;
  }
}

TEST_F(VLAPIHelperTest, AFailedSliceChangesNoSolid)
{
  const OdGePlane middle(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis);
  const OdDbObjectId a = box(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 2));
  const OdDbObjectId b = box(OdGePoint3d(5, 0, 0), OdGePoint3d(7, 2, 2));
  // The second modeller call fails while two solids are being sliced. The side asked for is the
  // negative one, which on success would have erased both boxes; now a must be neither erased nor
  // cut.
  modeller->failAt = 2;
  EXPECT_TRUE(helper.SliceEntities({a, b}, OdDbObjectId(), middle, false, OdGePoint3d(0, 0, -1)).isEmpty());
  EXPECT_FALSE(erased(a));
  OdDb3dSolidPtr solid = a.openObject();
  EXPECT_NEAR(bodyOf(solid.get())->box.minPoint().z, 0.0, 1e-9);
  // A surface id that names no surface changes nothing either.
  const OdDbObjectId l = line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  EXPECT_TRUE(helper.SliceEntities({a}, l, middle, true, OdGePoint3d()).isEmpty());
  // Nothing to slice: not a solid.
  EXPECT_TRUE(helper.SliceEntities({l}, OdDbObjectId(), middle, true, OdGePoint3d()).isEmpty());
}

TEST_F(VLAPIHelperTest, CrossSectionsOfSolidsOnly)
{
  const OdDbObjectId a = box(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 2));
  const OdDbObjectId c = circle(OdGePoint3d(0, 0, 0));
  const OdRxObjectPtrArray result =
    helper.CrossSectionEntities({a, c}, OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis));
  // The circle is passed over without leaving a null entry, so the results do not line up with the
  // ids as they do in SliceEntities.
  ASSERT_EQ(result.size(), 1u);
  EXPECT_TRUE(result[0]->isKindOf(OdDbRegion::desc()));
}

// ---- Curves -------------------------------------------------------------------------------------
TEST_F(VLAPIHelperTest, ConvertToPolylineHandsTheNewPolylineToTheTarget)
{
  OdDbLinePtr l = line(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 6, 3)).openObject();
  OdDbObjectPtr target;
  ASSERT_TRUE(helper.ConvertToPolyline(l.get(), target, false));
  OdDbPolylinePtr pl = OdDbPolyline::cast(target);
  ASSERT_FALSE(pl.isNull());
  EXPECT_EQ(pl->numVerts(), 2u);
  OdGePoint3d end;
  pl->getEndPoint(end);
  // The end point is compared in three dimensions: the line lies at z = 3, and the polyline must
  // carry that height as well.
  EXPECT_TRUE(end.isEqualTo(OdGePoint3d(4, 6, 3), OdGeTol(1e-9)));
  // Nothing convertible: the target stays as it was.
  OdDbObjectPtr untouched = target;
  EXPECT_FALSE(helper.ConvertToPolyline(nullptr, target, false));
  EXPECT_EQ(target.get(), untouched.get());
  // An ordinary straight line is not reported as smooth here, although CheckPolyLine accepts a
  // polyline of a single segment.
  EXPECT_FALSE(helper.isEntitySmooth(OdDbObjectPtr(l.get())));
}

// ---- Forwarding ---------------------------------------------------------------------------------
class ModelessReactor : public OdEditorReactor
{
public:
  std::vector<std::string> heard;
  void modelessOperationWillStart(const OdString& context) override { heard.push_back("start " + context.toUtf8()); }
  void modelessOperationEnded(const OdString& context) override { heard.push_back("end " + context.toUtf8()); }
};

TEST_F(VLAPIHelperTest, ModelessOperationsReachTheEditorsReactors)
{
  OdSmartPtr<ModelessReactor> reactor = OdRxObjectImpl<ModelessReactor>::createObject();
  OdEditorPtr editor = odedEditor();
  ASSERT_FALSE(editor.isNull());
  editor->addReactor(reactor);
  helper.WillStartModelessOperation();
  helper.EndedModelessOperation();
  // Taken off before the comparison, because the editor is shared and would otherwise go on
  // notifying this test's reactor.
  editor->removeReactor(reactor);
  EXPECT_EQ(reactor->heard, (std::vector<std::string>{"start PROPERTY_VALUE", "end PROPERTY_VALUE"}));
}

TEST_F(VLAPIHelperTest, EnginesAndHelpGetTheCallersArguments)
{
  // The recorder's list is shared by the whole process. It is emptied first so that the indexes 0
  // and 1 below belong to this test, and again afterwards for the next one.
  CVyEngineRecorder::Clear();
  const OdDbObjectId a = circle(OdGePoint3d(0, 0, 0));
  // No editor and no drawing are given; the call still reaches the recorder with its points.
  EXPECT_EQ(helper.filletEntities(nullptr, nullptr, {a}, {OdGePoint3d(1, 0, 0)}), 5100);
  EXPECT_EQ(helper.chamferPolyline(nullptr, nullptr, a), 5100);
  ASSERT_EQ(CVyEngineRecorder::Calls().size(), 2u);
  EXPECT_EQ(CVyEngineRecorder::Calls()[0].operation, OdString(L"FilletEntities"));
  EXPECT_EQ(CVyEngineRecorder::Calls()[0].points.size(), 1u);
  EXPECT_EQ(CVyEngineRecorder::Calls()[1].operation, OdString(L"ChamferPolyline"));
  CVyEngineRecorder::Clear();

  CVyHelp* help = GetVyHelp();
  help->ClearRequests();
  // The test creates no file at this path, so true means that the request was accepted, not that a
  // page was shown.
  EXPECT_TRUE(helper.openChmHelp(12, CVyString(L"/nowhere/noru.qch")));
  EXPECT_TRUE(helper.openWebHelp(CVyString(L"https://help.example/topic")));
  const std::vector<CVyHelpRequest> requests = help->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].topic, 12);
  EXPECT_EQ(requests[0].flags, 16);
  // The web address arrives in the same field that holds a file for the other kind of help.
  EXPECT_EQ(requests[1].file, QStringLiteral("https://help.example/topic"));
  help->ClearRequests();
}

TEST_F(VLAPIHelperTest, ShapesOfTheDrawingsShapeStyles)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Writes a shape source file and registers its path with the host. The QFile closes when the
  // lambda returns, so the text is on disk before the helper reads it.
  auto shapeFile = [&](const char* name, const char* text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The host finds the file where the style says it is.
    hub.files[file.fileName().toStdWString()] = CVyString(file.fileName());
    return file.fileName();
  };
  // A definition line gives the number, the count of bytes and the name. The name box thus occurs
  // twice, as number 2 in the first file and as number 7 in the second, in different case.
  const QString first = shapeFile("first.shp", "*1,2,DOT\n040,0\n*2,2,BOX\n040,0\n");
  const QString second = shapeFile("second.shp", "*7,2,box\n040,0\n");
  // An entry with the number 0 marks a shape source file as a text font. This is what IsShapeFile
  // has to tell apart below.
  const QString font = shapeFile("font.shp", "*0,4,My font\n21,7,2,0\n*65,2,A\n040,0\n");
  auto style = [&](const wchar_t* name, const QString& file) {
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
    record->setName(name);
    record->setFileName(OdString(file.toStdWString().c_str()));
    // This flag makes the record a style for shapes and not for text.
    record->setIsShapeFile(true);
    return styles->add(record);
  };
  OdDbObjectId styleId;
  // Starts as 9 so that the 0 after the failed search is seen to be written by the helper.
  unsigned short number = 9;
  EXPECT_FALSE(helper.GetShapeDefinition(CVyString(L"BOX"), OdSmartPtr<CVyDatabase>(vy()), &styleId, &number));
  EXPECT_EQ(number, 0);
  style(L"First", first);
  const OdDbObjectId secondId = style(L"Second", second);

  // The search takes no notice of case: "Box" fits both BOX and box. The later style wins, which
  // gives number 7 and not 2.
  ASSERT_TRUE(helper.GetShapeDefinition(CVyString(L"Box"), OdSmartPtr<CVyDatabase>(vy()), &styleId, &number));
  EXPECT_EQ(styleId, secondId); // the last style in table order that has it
  EXPECT_EQ(number, 7);
  EXPECT_FALSE(helper.GetShapeDefinition(CVyString(L"NONE"), OdSmartPtr<CVyDatabase>(vy()), &styleId, &number));
  // The id still held the style found before, so a miss has to clear it. Otherwise a caller could
  // go on with the wrong style.
  EXPECT_TRUE(styleId.isNull());
  EXPECT_FALSE(helper.GetShapeDefinition(CVyString(L"BOX"), OdSmartPtr<CVyDatabase>(), &styleId, &number));

  // The entry already in the list must vanish: the names replace what was there and are not added
  // to it. They follow the order of the styles and, within a file, of its definitions. BOX and box
  // both stay, as names are not merged across case.
  QList<QString> names{QStringLiteral("old")};
  ASSERT_TRUE(helper.GetAvailableShapes(OdSmartPtr<CVyDatabase>(vy()), &names));
  EXPECT_EQ(names, (QList<QString>{QStringLiteral("DOT"), QStringLiteral("BOX"), QStringLiteral("box")}));
  // Without a drawing the call fails and also empties the list, so no names from the call before
  // remain.
  EXPECT_FALSE(helper.GetAvailableShapes(OdSmartPtr<CVyDatabase>(), &names));
  EXPECT_TRUE(names.isEmpty());

  EXPECT_TRUE(helper.IsShapeFile(CVyString(first)));
  EXPECT_FALSE(helper.IsShapeFile(CVyString(font))); // a font, not shapes
  EXPECT_FALSE(helper.IsShapeFile(CVyString(dir.filePath(QStringLiteral("missing.shx")))));
}

TEST_F(VLAPIHelperTest, UniqueBlockNamesAndTheModeller)
{
  const QString name = helper.GetUniqueBlockName(vy()).toQString();
  EXPECT_TRUE(name.startsWith(QStringLiteral("A$C"))) << name.toStdString();
  // The prefix A$C and eight more characters make 11.
  EXPECT_EQ(name.size(), 11);
  EXPECT_TRUE(helper.GetUniqueBlockName(nullptr).toQString().isEmpty());
  EXPECT_TRUE(helper.Load3DModeler()); // the test's, kept
  // A modeller that is already installed is not replaced; loading still reports success.
  EXPECT_NE(odrxGetModelerGeometryCreatorService().get(), GetVyModelerGeometryCreator());
  // With none installed, loading installs the program's own.
  odrxSetModelerGeometryCreatorService(nullptr);
  EXPECT_TRUE(helper.Load3DModeler());
  EXPECT_EQ(odrxGetModelerGeometryCreatorService().get(), GetVyModelerGeometryCreator());
  odrxSetModelerGeometryCreatorService(nullptr);
}

TEST_F(VLAPIHelperTest, OffsetsOfCurvesAndOfWhatIsNone)
{
  OdRxObjectPtrArray out;
  // The array starts with a null entry to show that computeOffset throws out earlier contents
  // instead of adding to them.
  out.push_back(OdRxObjectPtr());
  OdDbEntityPtr l = line(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)).openObject();
  ASSERT_EQ(helper.computeOffset(l, 2.0, 1, out), 0);
  ASSERT_EQ(out.size(), 1u);
  // Side 1 moves a line running along +X by the distance towards +Y, from y = 0 to y = 2.
  EXPECT_TRUE(OdDbLine::cast(out[0])->startPoint().isEqualTo(OdGePoint3d(0, 2, 0), OdGeTol(1e-9)));
  OdDbEntityPtr c = circle(OdGePoint3d(0, 0, 0), 1.0).openObject();
  // Side 0 goes inwards on a circle: 1 - 2 would give a radius of -1, so the call returns 3 and
  // leaves out empty. On side 1 the same distance gives 1 + 2 = 3 as the new radius.
  EXPECT_EQ(helper.computeOffset(c, 2.0, 0, out), 3); // would shrink to nothing
  EXPECT_TRUE(out.isEmpty());
  ASSERT_EQ(helper.computeOffset(c, 2.0, 1, out), 0);
  EXPECT_DOUBLE_EQ(OdDbCircle::cast(out[0])->radius(), 3.0);
  OdDbEntityPtr eight = spline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}}).openObject();
  EXPECT_EQ(helper.computeOffset(eight, 1.0, 1, out), 3);
  // What is not a curve, and a null entity too, gives 0 as a success does, but with nothing in
  // out. The return value alone does not tell whether there is an offset; callers have to look at
  // the array.
  EXPECT_EQ(helper.computeOffset(OdDbEntityPtr(OdDbFace::createObject()), 1.0, 1, out), 0);
  EXPECT_TRUE(out.isEmpty());
  EXPECT_EQ(helper.computeOffset(OdDbEntityPtr(), 1.0, 1, out), 0);
}

TEST(VLAPIDragAndDrop, OneRunWritesOneFileALineACall)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QByteArray oldHome = qgetenv("HOME");
  // The log goes to the user's Documents folder. HOME and the configuration folder are pointed
  // into the temporary directory so that this folder is found there and the user's own is not
  // written to.
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  CVyVLAPIDragAndDropHelper::DropEvent(nullptr, 0);
  EXPECT_FALSE(CVyVLAPIDragAndDropHelper::AcceptDrop(nullptr));
  // Put back before the first ASSERT that follows, since a failing ASSERT leaves the test at once
  // and would skip it.
  qputenv("HOME", oldHome);
  const QStringList logs = QDir(home.path() + QStringLiteral("/Documents"))
                             .entryList({QStringLiteral("drag-and-drop-*.txt")}, QDir::Files);
  // Two calls were made, but there is one file: the second call adds its line to the file of the
  // first.
  ASSERT_EQ(logs.size(), 1);
  QFile log(home.path() + QStringLiteral("/Documents/") + logs.front());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The whole text is compared, so the order of the calls and the line break after each entry
  // count as well.
  EXPECT_EQ(QString::fromUtf8(log.readAll()),
            QStringLiteral("[CVyVLAPIDragAndDropHelper::DropEvent] Drag And Drop Override enabled\n"
                           "[CVyVLAPIDragAndDropHelper::AcceptDrop] Drag And Drop Override enabled\n"));
}
} // namespace
