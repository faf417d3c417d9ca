// The grips of the common entities, class by class: where they are, and what dragging one does
// to the entity (a centre carries it, a quadrant or corner resizes it, a vertex moves alone).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDimension.h"
#include "DbEllipse.h"
#include "DbGripPoints.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRasterImage.h"
#include "DbSpline.h"
#include "DbText.h"
#include "DbViewport.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using noru::test::DbTest;

// One drag of one entity. The rows are filled by position, so the order of the fields matters.
struct Case
{
  const char* name;
  // A function and not an entity: the rows are built for the whole suite, while the entity has to
  // be made inside the running test, fresh for its drawing.
  std::function<OdDbEntityPtr()> make;
  // In the order getGripPoints gives them, as dragged counts in the same order. An empty list
  // leaves the places unchecked.
  std::vector<OdGePoint3d> grips;
  int dragged;
  OdGeVector3d offset;
  // What the entity says after the drag, against what it should.
  std::function<void(OdDbEntity*)> check;
};

// Its grips are the centre, then the quadrants at +x, +y, -x and -y. The refusal test below relies
// on the same centre and radius.
OdDbEntityPtr circle()
{
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(10, 10, 0));
  c->setRadius(5);
  return c;
}

// The upper half circle from (10, 0) to (-10, 0). Its grips are the centre, the start, the middle
// (0, 10) and the end.
OdDbEntityPtr arc()
{
  OdDbArcPtr a = OdDbArc::createObject();
  a->setCenter(OdGePoint3d(0, 0, 0));
  a->setRadius(10);
  a->setStartAngle(0);
  a->setEndAngle(M_PI);
  return a;
}

// An open line of two segments; the bulge shapes the first one only. The grips are the three
// vertices, then the middles of the two segments, so 3 is the middle of the first.
OdDbEntityPtr polyline(double bulge)
{
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0), bulge);
  p->addVertexAt(1, OdGePoint2d(10, 0));
  p->addVertexAt(2, OdGePoint2d(10, 10));
  return p;
}

class EntityGripsTest : public DbTest, public ::testing::WithParamInterface<Case>
{
protected:
  // Runs before each case, so that no entity of one case stands in the drawing of another.
  void SetUp() override { db = newDrawing(); }
  OdDbDatabasePtr db;
};

std::vector<Case> cases()
{
  std::vector<Case> list;
  // The centre carries the circle whole: (10, 10) and (3, 4) make (13, 14), and the radius stays.
  list.push_back({"CircleCentreMovesIt", circle,
                  {{10, 10, 0}, {15, 10, 0}, {10, 15, 0}, {5, 10, 0}, {10, 5, 0}}, 0, {3, 4, 0},
                  [](OdDbEntity* e) {
                    OdDbCircle* c = OdDbCircle::cast(e).get();
                    EXPECT_TRUE(c->center().isEqualTo(OdGePoint3d(13, 14, 0)));
                    EXPECT_DOUBLE_EQ(c->radius(), 5);
                  }});
  // The new radius is the distance from the centre to the dropped point: (10, 15) goes to (10,
  // 18), which is 8 away.
  list.push_back({"CircleQuadrantChangesTheRadius", circle,
                  {{10, 10, 0}, {15, 10, 0}, {10, 15, 0}, {5, 10, 0}, {10, 5, 0}}, 2, {0, 3, 0},
                  [](OdDbEntity* e) {
                    OdDbCircle* c = OdDbCircle::cast(e).get();
                    EXPECT_TRUE(c->center().isEqualTo(OdGePoint3d(10, 10, 0)));
                    EXPECT_NEAR(c->radius(), 8, 1e-9);
                  }});
  // The ends stay and the middle goes from (0, 10) to (0, 5). With half the chord 10 and the rise
  // 5, the radius is (100 + 25) / (2 * 5) = 12.5, and the centre lies at 5 - 12.5 = -7.5.
  list.push_back({"ArcMiddleBendsItThroughThePoint", arc,
                  {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}}, 2, {0, -5, 0},
                  [](OdDbEntity* e) {
                    OdDbArc* a = OdDbArc::cast(e).get();
                    OdGePoint3d s, t;
                    a->getStartPoint(s);
                    a->getEndPoint(t);
                    EXPECT_TRUE(s.isEqualTo(OdGePoint3d(10, 0, 0), OdGeTol(1e-9)));
                    EXPECT_TRUE(t.isEqualTo(OdGePoint3d(-10, 0, 0), OdGeTol(1e-9)));
                    // Through (0,5): radius 12.5 about (0,-7.5).
                    EXPECT_NEAR(a->radius(), 12.5, 1e-9);
                    EXPECT_NEAR(a->center().y, -7.5, 1e-9);
                  }});
  // The offset is zero: the end is set to where it already stands, and the radius must come out as
  // it was.
  list.push_back({"ArcEndMovesTheEndOnly", arc,
                  {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}}, 3, {0, 0, 0},
                  [](OdDbEntity* e) { EXPECT_NEAR(OdDbArc::cast(e)->radius(), 10, 1e-12); }});
  list.push_back({"EllipseAxisEndChangesThatAxis",
                  [] {
                    OdDbEllipsePtr el = OdDbEllipse::createObject();
                    // The last number is the ratio of the axes: 0.5 of the major 10 gives a minor
                    // of 5, hence the grips at (0, 5) and (0, -5).
                    el->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(10, 0, 0), 0.5);
                    return OdDbEntityPtr(el);
                  },
                  {{0, 0, 0}, {10, 0, 0}, {-10, 0, 0}, {0, 5, 0}, {0, -5, 0}}, 3, {0, 2, 0},
                  [](OdDbEntity* e) {
                    OdDbEllipse* el = OdDbEllipse::cast(e).get();
                    // The minor axis grows from 5 to 7 while the major stays at 10, so the ratio
                    // becomes 7 / 10.
                    EXPECT_NEAR(el->majorAxis().length(), 10, 1e-9);
                    EXPECT_NEAR(el->radiusRatio(), 0.7, 1e-9);
                  }});
  // Only the vertex at (10, 0) moves, by (2, -3) to (12, -3); its neighbours are checked so that
  // the drag does not shift the whole line.
  list.push_back({"PolylineVertexMovesThatVertex", [] { return polyline(0); },
                  {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 0, 0}, {10, 5, 0}}, 1, {2, -3, 0},
                  [](OdDbEntity* e) {
                    OdDbPolyline* p = OdDbPolyline::cast(e).get();
                    OdGePoint3d v0, v1, v2;
                    p->getPointAt(0, v0);
                    p->getPointAt(1, v1);
                    p->getPointAt(2, v2);
                    EXPECT_TRUE(v0.isEqualTo(OdGePoint3d(0, 0, 0)));
                    EXPECT_TRUE(v1.isEqualTo(OdGePoint3d(12, -3, 0)));
                    EXPECT_TRUE(v2.isEqualTo(OdGePoint3d(10, 10, 0)));
                  }});
  // Both ends of the straight segment take the full offset, so it keeps its length and direction.
  list.push_back({"PolylineSegmentMiddleCarriesTheSegment", [] { return polyline(0); },
                  {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 0, 0}, {10, 5, 0}}, 3, {0, -2, 0},
                  [](OdDbEntity* e) {
                    OdDbPolyline* p = OdDbPolyline::cast(e).get();
                    OdGePoint3d v0, v1;
                    p->getPointAt(0, v0);
                    p->getPointAt(1, v1);
                    EXPECT_TRUE(v0.isEqualTo(OdGePoint3d(0, -2, 0)));
                    EXPECT_TRUE(v1.isEqualTo(OdGePoint3d(10, -2, 0)));
                  }});
  // A half circle below the first segment (bulge 1: counter-clockwise from (0,0) to (10,0)).
  list.push_back({"PolylineArcMiddleBendsTheArc", [] { return polyline(1); },
                  {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, -5, 0}, {10, 5, 0}}, 3, {0, 2.5, 0},
                  [](OdDbEntity* e) {
                    OdDbPolyline* p = OdDbPolyline::cast(e).get();
                    // Through (5,-2.5): a flatter arc, same side.
                    EXPECT_NEAR(p->getBulgeAt(0), 0.5, 1e-9);
                    OdGePoint3d v0;
                    p->getPointAt(0, v0);
                    EXPECT_TRUE(v0.isEqualTo(OdGePoint3d(0, 0, 0)));
                  }});
  list.push_back({"PointMoves",
                  [] {
                    OdDbPointPtr p = OdDbPoint::createObject();
                    p->setPosition(OdGePoint3d(1, 2, 0));
                    return OdDbEntityPtr(p);
                  },
                  {{1, 2, 0}}, 0, {1, 1, 0},
                  [](OdDbEntity* e) { EXPECT_TRUE(OdDbPoint::cast(e)->position().isEqualTo(OdGePoint3d(2, 3, 0))); }});
  // A text made with the default alignment has one grip, at its insertion point.
  list.push_back({"TextInsertionMovesIt",
                  [] {
                    OdDbTextPtr t = OdDbText::createObject();
                    t->setPosition(OdGePoint3d(4, 4, 0));
                    t->setTextString(OdString(L"A"));
                    return OdDbEntityPtr(t);
                  },
                  {{4, 4, 0}}, 0, {1, 0, 0},
                  [](OdDbEntity* e) { EXPECT_TRUE(OdDbText::cast(e)->position().isEqualTo(OdGePoint3d(5, 4, 0))); }});
  // The handle stands one width to the right of the location. Only the part of the drag along the
  // text counts: 5 makes the width 25, and the 3 upwards changes nothing.
  list.push_back({"MTextWidthHandleChangesTheWidth",
                  [] {
                    OdDbMTextPtr m = OdDbMText::createObject();
                    m->setLocation(OdGePoint3d(0, 10, 0));
                    m->setWidth(20);
                    m->setContents(OdString(L"Note"));
                    return OdDbEntityPtr(m);
                  },
                  {{0, 10, 0}, {20, 10, 0}}, 1, {5, 3, 0},
                  [](OdDbEntity* e) {
                    OdDbMText* m = OdDbMText::cast(e).get();
                    EXPECT_NEAR(m->width(), 25, 1e-9);
                    EXPECT_TRUE(m->location().isEqualTo(OdGePoint3d(0, 10, 0)));
                  }});
  // The grips are on the control points, and the middle one, (5, 5), is off the curve itself.
  list.push_back({"SplineControlPointMovesThatPoint",
                  [] {
                    OdDbSplinePtr s = OdDbSpline::createObject();
                    s->setNurbsData(2, {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0), OdGePoint3d(10, 0, 0)});
                    return OdDbEntityPtr(s);
                  },
                  {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, 1, {0, 5, 0},
                  [](OdDbEntity* e) {
                    EXPECT_TRUE(OdDbSpline::cast(e)->controlPointAt(1).isEqualTo(OdGePoint3d(5, 10, 0)));
                    EXPECT_TRUE(OdDbSpline::cast(e)->controlPointAt(0).isEqualTo(OdGePoint3d(0, 0, 0)));
                  }});
  // The list of grips is empty, so their places are not compared here; only the drag is. Grip 1 is
  // the second measured point, and the first must stay.
  list.push_back({"AlignedDimensionExtensionPointMovesThatPoint",
                  [] {
                    OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
                    d->setXLine1Point(OdGePoint3d(0, 0, 0));
                    d->setXLine2Point(OdGePoint3d(10, 0, 0));
                    d->setDimLinePoint(OdGePoint3d(10, 3, 0));
                    return OdDbEntityPtr(d);
                  },
                  {}, 1, {2, 0, 0},
                  [](OdDbEntity* e) {
                    OdDbAlignedDimension* d = OdDbAlignedDimension::cast(e).get();
                    EXPECT_TRUE(d->xLine2Point().isEqualTo(OdGePoint3d(12, 0, 0)));
                    EXPECT_TRUE(d->xLine1Point().isEqualTo(OdGePoint3d(0, 0, 0)));
                  }});
  // Centre (5, 5) and size 10 by 6 put the corners at x 0 and 10, y 2 and 8, counted from the
  // lower left, counter-clockwise. Corner 2 goes from (10, 8) to (12, 10) while (0, 2) stays: 12
  // wide, 8 high, the centre at (6, 6).
  list.push_back({"ViewportCornerResizesItAboutTheOppositeCorner",
                  [] {
                    OdDbViewportPtr vp = OdDbViewport::createObject();
                    vp->setCenterPoint(OdGePoint3d(5, 5, 0));
                    vp->setWidth(10);
                    vp->setHeight(6);
                    return OdDbEntityPtr(vp);
                  },
                  {{0, 2, 0}, {10, 2, 0}, {10, 8, 0}, {0, 8, 0}}, 2, {2, 2, 0},
                  [](OdDbEntity* e) {
                    OdDbViewport* vp = OdDbViewport::cast(e).get();
                    EXPECT_NEAR(vp->width(), 12, 1e-9);
                    EXPECT_NEAR(vp->height(), 8, 1e-9);
                    EXPECT_TRUE(vp->centerPoint().isEqualTo(OdGePoint3d(6, 6, 0)));
                  }});
  return list;
}

// Checks the places through the plain list of points, then drags through the grip data, so a class
// has to give the same order in both forms for dragged to mean the same grip.
TEST_P(EntityGripsTest, GripsStandWhereTheyShouldAndADragEditsTheEntity)
{
  const Case& c = GetParam();
  OdDbEntityPtr entity = c.make();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(entity);
  // The grips come from a protocol extension registered for the entity's class; null means that
  // the class has none.
  OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get());
  ASSERT_FALSE(pe.isNull()) << c.name;
  OdGePoint3dArray points;
  ASSERT_EQ(pe->getGripPoints(entity, points), eOk);
  if (!c.grips.empty()) {
    // Stops the case on a wrong number, as the loop below reads c.grips with the same index.
    ASSERT_EQ(points.size(), c.grips.size()) << c.name;
    for (unsigned i = 0; i < points.size(); ++i)
      EXPECT_TRUE(points[i].isEqualTo(c.grips[i], OdGeTol(1e-9)))
        << c.name << " grip " << i << ": " << points[i].x << "," << points[i].y;
  }
  // Through the data form, as the grip edit calls it.
  OdDbGripDataPtrArray grips;
  ASSERT_EQ(pe->getGripPoints(entity, grips, 1.0, 5, OdGeVector3d::kZAxis, 0), eOk);
  // Checked before the index is used on the list.
  ASSERT_GT(grips.size(), static_cast<unsigned>(c.dragged));
  OdDbVoidPtrArray data;
  // This form names the dragged grip by its application data and not by an index.
  data.push_back(grips[static_cast<unsigned>(c.dragged)]->appData());
  // The grip objects belong to the caller and are freed here. The data taken from one of them is
  // still used in the move below, so it must not point into the grip itself.
  for (unsigned i = 0; i < grips.size(); ++i)
    delete grips[i];
  ASSERT_EQ(pe->moveGripPointsAt(entity, data, c.offset, 0), eOk) << c.name;
  c.check(entity);
}

INSTANTIATE_TEST_SUITE_P(Classes, EntityGripsTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class EntityGripRefusalTest : public DbTest
{
};

// Each refused drag must leave the circle as it was, so the radius and centre are read once at the
// end, after all three.
TEST_F(EntityGripRefusalTest, AQuadrantDraggedOntoTheCentreOrByNoNumberLeavesTheCircle)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbEntityPtr entity = circle();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(entity);
  OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get());
  OdDbGripIndexArray quadrant;
  quadrant.push_back(1);
  // Grip 1 is the quadrant at (15, 10); 5 to the left puts it on the centre, which would make the
  // radius 0.
  EXPECT_NE(pe->moveGripPointsAt(entity, quadrant, OdGeVector3d(-5, 0, 0)), eOk);
  EXPECT_NE(pe->moveGripPointsAt(entity, quadrant, OdGeVector3d(std::nan(""), 0, 0)), eOk);
  OdDbGripIndexArray past;
  // The circle's five grips are numbered 0 to 4.
  past.push_back(9);
  EXPECT_NE(pe->moveGripPointsAt(entity, past, OdGeVector3d(1, 0, 0)), eOk);
  EXPECT_DOUBLE_EQ(OdDbCircle::cast(entity)->radius(), 5);
  EXPECT_TRUE(OdDbCircle::cast(entity)->center().isEqualTo(OdGePoint3d(10, 10, 0)));
}

// A reference at (20,10) with two attributes, one of them hidden.
OdDbBlockReferencePtr referenceWithAttributes(OdDbDatabase* db)
{
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setPosition(OdGePoint3d(20, 10, 0));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(ref);
  // The shown attribute is first on purpose: firstAttributeAt reads the first one, and the drags
  // below expect it to be this one.
  const struct
  {
    const wchar_t* tag;
    OdGePoint3d at;
    bool hidden;
  } attributes[] = {{L"NAME", OdGePoint3d(22, 12, 0), false}, {L"SECRET", OdGePoint3d(30, 30, 0), true}};
  for (const auto& a : attributes) {
    OdDbAttributePtr attr = OdDbAttribute::createObject();
    attr->setTag(a.tag);
    attr->setTextString(L"x");
    attr->setPosition(a.at);
    attr->setInvisible(a.hidden);
    // The reference is in the drawing by now, so the attribute gets an id, by which it is opened
    // again later.
    ref->appendAttribute(attr);
  }
  return ref;
}

// Opens the attribute anew by its id, so it reads what the drag left in the drawing. The reference
// must have at least one attribute, as the iterator is not asked whether it is done.
OdGePoint3d firstAttributeAt(const OdDbBlockReference* ref)
{
  OdDbObjectIteratorPtr it = ref->attributeIterator();
  return OdDbAttribute::cast(it->objectId().openObject())->position();
}

TEST_F(EntityGripRefusalTest, AReferenceHasItsInsertionAndShownAttributesAsGrips)
{
  OdDbDatabasePtr db = newDrawing();
  struct Drag
  {
    const char* what;
    int grip;
    // Where both stand after a drag by (3, 4). The attribute ends at (25, 16) either way, so it is
    // the reference's place, (23, 14) or still (20, 10), that tells the two drags apart.
    OdGePoint3d reference, attribute;
  } drags[] = {{"the insertion grip carries the attributes", 0, {23, 14, 0}, {25, 16, 0}},
               {"the attribute's grip moves only it", 1, {20, 10, 0}, {25, 16, 0}}};
  for (const Drag& d : drags) {
    // A new reference for each drag, as the one before has been moved.
    OdDbBlockReferencePtr ref = referenceWithAttributes(db);
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(ref.get());
    ASSERT_FALSE(pe.isNull());
    OdGePoint3dArray points;
    ASSERT_EQ(pe->getGripPoints(ref, points), eOk);
    ASSERT_EQ(points.size(), 2u) << "the hidden attribute has no grip";
    EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(20, 10, 0)));
    EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(22, 12, 0)));
    OdDbGripIndexArray which;
    which.push_back(d.grip);
    ASSERT_EQ(pe->moveGripPointsAt(ref, which, OdGeVector3d(3, 4, 0)), eOk) << d.what;
    EXPECT_TRUE(ref->position().isEqualTo(d.reference)) << d.what;
    EXPECT_TRUE(firstAttributeAt(ref).isEqualTo(d.attribute)) << d.what;
  }
  OdDbBlockReferencePtr ref = referenceWithAttributes(db);
  OdDbGripIndexArray past;
  // There are two grips, 0 and 1. Index 2 is the first one past them, and the hidden attribute
  // must not be reached by it.
  past.push_back(2);
  EXPECT_EQ(OdDbGripPointsPE::cast(ref.get())->moveGripPointsAt(ref, past, OdGeVector3d(1, 0, 0)), eInvalidIndex);
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(20, 10, 0)));
}

// Asks the class and not an object, so neither a line nor a drawing is needed.
TEST_F(EntityGripRefusalTest, ALineKeepsTheGripsItsOwnModuleGivesIt)
{
  // Lines take their grips from the command module; the SDK leaves the class free for it.
  EXPECT_TRUE(OdDbLine::desc()->getX(OdDbGripPointsPE::desc()).isNull());
}
} // namespace
