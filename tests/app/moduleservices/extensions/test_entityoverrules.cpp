// The program's overrules of raster images and splines: exploding an image gives its outline,
// a spline shows its control frame when asked or while dragged, and both are registered and
// removed as the SDK starts and stops.
#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbRasterImage.h"
#include "DbSpline.h"
#include "Gi/GiContext.h"
#include "RxObjectImpl.h"
#include "moduleservices/cvyentityoverrules.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/girecorder.h"

namespace
{
using noru::test::GiRecorder;
using noru::test::Recorded;

void expectNear(const OdGePoint3d& a, const OdGePoint3d& b)
{
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

// An image whose outline has shrunk to one point.
class OnePointImage : public OdDbRasterImage
{
public:
  OdResult getVertices(OdGePoint3dArray& vertices) const override
  {
    vertices.clear();
    vertices.push_back(OdGePoint3d(1, 2, 0));
    return eOk;
  }
};

// A view of a set pixel density (pixels per drawing unit).
class DensityViewport : public OdGiDummyViewport
{
public:
  double density = 1.0;
  double pixelsPerUnit() const override { return density; }
};

class EntityOverrulesTest : public noru::test::DbTest
{
protected:
  void SetUp() override
  {
    db = newDrawing();
    OdRxOverrule::setIsOverruling(true);
    VyAddRasterImageOverrule();
    VyAddSplineOverrule();
    context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    context->setDatabase(db);
    vectorizer.setContext(context.get());
    vectorizer.setOutput(&recorder);
    vectorizer.setViewport(&viewport);
    recorder.vectorizer = &vectorizer;
  }
  void TearDown() override
  {
    VyRemoveEntityOverrules();
    OdRxOverrule::setIsOverruling(false);
  }
  OdDbObjectId append(OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return ms->appendOdDbEntity(entity);
  }
  // A 4 by 2 pixel image with one unit per pixel at (10, 20).
  OdDbRasterImagePtr image()
  {
    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setOrientation(OdGePoint3d(10, 20, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
    image->setImageSize(OdGeVector2d(4, 2));
    append(image);
    return image;
  }
  OdDbSplinePtr spline(const std::vector<OdGePoint3d>& points)
  {
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setNurbsData(3, points);
    append(spline);
    return spline;
  }
  std::vector<Recorded> draw(const OdDbEntity* entity, bool dragging = false)
  {
    recorder.items.clear();
    vectorizer.setDragging(dragging);
    vectorizer.doDraw(entity);
    return recorder.items;
  }
  static std::vector<OdGePoint3d> fourPoints()
  {
    return {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 10, 0), OdGePoint3d(0, 10, 0)};
  }

  OdDbDatabasePtr db;
  OdGiContextForDbDatabasePtr context;
  DensityViewport viewport;
  OdGiBaseVectorizer vectorizer;
  GiRecorder recorder;
};

TEST_F(EntityOverrulesTest, AnImageExplodesIntoTheLinesOfItsOutlineAndNothingElse)
{
  OdDbRasterImagePtr picture = image();
  OdRxObjectPtrArray parts;
  ASSERT_EQ(eOk, picture->explode(parts));
  // The outline closes: five points, four edges, each line from one corner to the next.
  const std::vector<OdGePoint3d> corners = {OdGePoint3d(10, 20, 0), OdGePoint3d(14, 20, 0),
                                            OdGePoint3d(14, 22, 0), OdGePoint3d(10, 22, 0),
                                            OdGePoint3d(10, 20, 0)};
  ASSERT_EQ(4u, parts.size());
  for (unsigned i = 0; i < parts.size(); ++i) {
    OdDbLinePtr line = OdDbLine::cast(parts[i]);
    ASSERT_FALSE(line.isNull()) << i;
    EXPECT_TRUE(line->objectId().isNull()) << "a part is not in the drawing yet";
    expectNear(corners[i], line->startPoint());
    expectNear(corners[i + 1], line->endPoint());
  }
}

TEST_F(EntityOverrulesTest, AnImageWithoutAnOutlineAndImagesWithoutTheOverruleDoNotExplode)
{
  // An outline of a single point: "Not Applicable" and no parts.
  OdRxObjectImpl<OnePointImage> broken;
  OdRxObjectPtrArray parts;
  EXPECT_EQ(eNotApplicable, broken.explode(parts));
  EXPECT_TRUE(parts.empty());

  // Once removed, or with overruling off, an image is what it is: it does not break up.
  OdDbRasterImagePtr picture = image();
  OdRxOverrule::setIsOverruling(false);
  EXPECT_EQ(eNotApplicable, picture->explode(parts));
  EXPECT_TRUE(parts.empty());
  OdRxOverrule::setIsOverruling(true);
  VyRemoveEntityOverrules();
  VyRemoveEntityOverrules();
  EXPECT_EQ(eNotApplicable, picture->explode(parts));
  EXPECT_TRUE(parts.empty());
  // Added twice, it is still there once: four lines, not eight.
  VyAddRasterImageOverrule();
  VyAddRasterImageOverrule();
  EXPECT_EQ(eOk, picture->explode(parts));
  EXPECT_EQ(4u, parts.size());
  // Other entities are left to themselves.
  OdDbLinePtr line = OdDbLine::createObject();
  OdRxObjectPtrArray none;
  EXPECT_EQ(eNotApplicable, line->explode(none));
}

TEST_F(EntityOverrulesTest, TheFrameShowsWhenSwitchedOnOrWhileASplineOfControlPointsIsDragged)
{
  OdDbSplinePtr byControlPoints = spline(fourPoints());
  OdDbSplinePtr byFitPoints = spline(fourPoints());
  // A curve with fit points is one defined by them.
  OdDbKeptGroups groups = byFitPoints->keptGroups().list();
  for (const OdGePoint3d& p : fourPoints()) {
    groups.push_back({11, std::to_string(p.x), {}});
    groups.push_back({21, std::to_string(p.y), {}});
    groups.push_back({31, "0", {}});
  }
  byFitPoints->setKeptGroups(groups);
  ASSERT_EQ(OdDbSpline::kFitPoints, byFitPoints->type());
  ASSERT_EQ(OdDbSpline::kControlPoints, byControlPoints->type());

  struct Case
  {
    const char* name;
    OdDbSpline* spline;
    bool frameOn;
    bool dragging;
    bool framed;
  };
  const Case cases[] = {
    {"control points, still", byControlPoints.get(), false, false, false},
    {"control points, dragged", byControlPoints.get(), false, true, true},
    {"fit points, dragged", byFitPoints.get(), false, true, false},
    {"fit points, frame on", byFitPoints.get(), true, false, true},
    {"control points, frame on", byControlPoints.get(), true, false, true},
  };
  for (const Case& c : cases) {
    c.spline->setCvFrame(c.frameOn);
    EXPECT_EQ(c.framed, CVySplineDrawableOverrule::showFrame(c.spline, c.dragging)) << c.name;
    const std::vector<Recorded> items = draw(c.spline, c.dragging);
    std::size_t circles = 0;
    for (const Recorded& r : items)
      circles += r.kind == "circle";
    EXPECT_EQ(c.framed ? 4u : 0u, circles) << c.name;
    EXPECT_FALSE(items.empty()) << c.name << ": the curve itself is always drawn";
  }
}

TEST_F(EntityOverrulesTest, TheFrameIsGreyLinesAndBlueFivePixelCirclesSeeThroughAtEveryZoom)
{
  OdDbSplinePtr curve = spline(fourPoints());
  curve->setColorIndex(1);
  curve->setCvFrame(true);
  for (double density : {1.0, 2.0, 0.25}) {
    viewport.density = density;
    const std::vector<Recorded> items = draw(curve);
    std::vector<Recorded> lines, circles;
    for (const Recorded& r : items) {
      if (r.kind == "circle")
        circles.push_back(r);
      else if (r.kind == "polyline" && r.drawFlags == CVySplineDrawableOverrule::kFrameDrawFlags)
        lines.push_back(r);
    }
    // The frame stays open: lines between neighbours only, a circle at every point.
    ASSERT_EQ(3u, lines.size()) << density;
    ASSERT_EQ(4u, circles.size()) << density;
    const std::vector<OdGePoint3d> points = fourPoints();
    for (unsigned i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(2u, lines[i].points.size());
      expectNear(points[i], lines[i].points[0]);
      expectNear(points[i + 1], lines[i].points[1]);
      EXPECT_EQ(OdCmEntityColor(100, 100, 100), lines[i].trueColor);
      EXPECT_EQ(0x02000099u, lines[i].transparency.serializeOut());
      EXPECT_EQ(OdDb::kLnWt000, lines[i].lineWeight);
    }
    for (unsigned i = 0; i < circles.size(); ++i) {
      expectNear(points[i], circles[i].center);
      EXPECT_NEAR(5.0 / density, circles[i].radius, 1e-12);
      EXPECT_NEAR(1.0, std::fabs(circles[i].normal.z), 1e-12);
      EXPECT_EQ(OdCmEntityColor(20, 75, 130), circles[i].trueColor);
      EXPECT_EQ(CVySplineDrawableOverrule::kFrameDrawFlags, circles[i].drawFlags);
    }
    // The curve before the frame is in the spline's own colour and flags.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(1, items.front().color);
    EXPECT_EQ(0u, items.front().drawFlags);
  }
  // After the frame the traits are the spline's again.
  EXPECT_EQ(0u, vectorizer.drawFlags());
}

TEST_F(EntityOverrulesTest, AViewWithoutPixelDensityDrawsTheCurveWithoutAFrame)
{
  OdDbSplinePtr curve = spline(fourPoints());
  curve->setCvFrame(true);
  viewport.density = 0.0;
  const std::vector<Recorded> items = draw(curve, true);
  EXPECT_FALSE(items.empty());
  for (const Recorded& r : items) {
    EXPECT_NE("circle", r.kind);
    EXPECT_EQ(0u, r.drawFlags);
  }
}

TEST_F(EntityOverrulesTest, AFramedSplineKeepsItsLayerAndVisibility)
{
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr off = OdDbLayerTableRecord::createObject();
  off->setName(L"Hidden");
  off->setIsOff(true);
  const OdDbObjectId offId = layers->add(off);

  OdDbSplinePtr curve = spline(fourPoints());
  curve->setCvFrame(true);
  curve->setLayer(offId);
  // Drawn anew each time (the frame follows the zoom), but on its layer: off means not drawn.
  struct Traits : OdGiBaseVectorizer
  {} traits;
  const OdUInt32 flags = curve->setAttributes(&traits);
  EXPECT_TRUE(flags & OdGiDrawable::kDrawableRegenDraw);
  EXPECT_TRUE(flags & OdGiDrawable::kDrawableIsAnEntity);
  EXPECT_EQ(offId, traits.layer());
  EXPECT_TRUE(draw(curve).empty());

  curve->setCvFrame(false);
  EXPECT_FALSE(curve->setAttributes(&traits) & OdGiDrawable::kDrawableRegenDraw);
}
} // namespace
