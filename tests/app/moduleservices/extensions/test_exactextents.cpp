// The exact extents the program gives the drawing library, the TrueType lookup, the arc length
// and the closest points of elliptical arcs, and the spline intersections.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <boost/math/special_functions/ellint_2.hpp>

#include <cmath>
#include <vector>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Gs/GsModel.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "cvyobjectmanager.h"
#include "cvyttfdatabase.h"
#include "moduleservices/cvydbextensionimpl.h"
#include "moduleservices/cvyotherextensionsimpl.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
// Compares the six coordinates one by one, so a failed check names the corner and the axis that is
// off. The tolerance is absolute; the default of 1e-9 leaves room for the rounding in boxes
// derived from roots and cosines.
void expectBox(const OdGeExtents3d& box, const OdGePoint3d& lo, const OdGePoint3d& hi, double tol = 1e-9)
{
  EXPECT_NEAR(box.minPoint().x, lo.x, tol);
  EXPECT_NEAR(box.minPoint().y, lo.y, tol);
  EXPECT_NEAR(box.minPoint().z, lo.z, tol);
  EXPECT_NEAR(box.maxPoint().x, hi.x, tol);
  EXPECT_NEAR(box.maxPoint().y, hi.y, tol);
  EXPECT_NEAR(box.maxPoint().z, hi.z, tol);
}

// An unset box is stored inside out, with its minimum at 1e20 and its maximum at -1e20, so the
// first point added to it replaces both corners. The check shows that a refused question leaves
// the box in that state, with no half-filled or earlier corners in it.
void expectInvalidBox(const OdGeExtents3d& box)
{
  EXPECT_EQ(box.minPoint(), OdGePoint3d(1e20, 1e20, 1e20));
  EXPECT_EQ(box.maxPoint(), OdGePoint3d(-1e20, -1e20, -1e20));
}

// A graphics cache that holds a box, or says that its drawable draws nothing.
class HeldNode : public OdGsCache
{
public:
  // The two flags are independent answers: this one is what extents() returns, the next what
  // isEmpty() returns. A test can therefore have a node that holds no box and also says that it is
  // empty.
  bool holds = false;
  bool empty = false;
  OdGeExtents3d box;
  OdGsModel* model() const override { return nullptr; }
  void setDrawableNull() override {}
  // Copies the box out even when the node holds none, so a caller has to go by the return value
  // and not by the box.
  bool extents(const OdGsView*, OdGeExtents3d& out) const override
  {
    out = box;
    return holds;
  }
  bool isEmpty() const override { return empty; }
};

// A reference that keeps the graphics cache it is given, as a drawn entity does.
class NodedReference : public OdDbBlockReference
{
public:
  // Keeps a plain pointer and owns nothing. Whoever sets a node must set null again before the
  // node goes away.
  void setGsNode(OdGsCache* node) override { m_node = node; }
  OdGsCache* gsNode() const override { return m_node; }

private:
  OdGsCache* m_node = nullptr;
};

// The extension installed as the program installs it, so that the library tells it of changes.
class ExactExtentsTest : public noru::test::DbTest
{
protected:
  void SetUp() override
  {
    SetVyDbExtension(&ext);
    db = newDrawing();
  }
  // Undoes SetUp in reverse: the drawing goes while the extension is still installed, and only
  // then is the global pointer cleared. The extension is a member of the fixture, so a pointer
  // left behind would outlive it.
  void TearDown() override
  {
    db.release();
    SetVyDbExtension(nullptr);
  }

  // Appends the entity to model space and hands the same pointer back, still open for write. A
  // test that wants to open the object again by its id must release this pointer first.
  template <class T> OdSmartPtr<T> add(OdSmartPtr<T> entity)
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    entity->setDatabaseDefaults(db);
    ms->appendOdDbEntity(entity);
    return entity;
  }

  // One cubic span with y(t) = 3t(1-t)(3-5t). It starts at (0,0), ends at (4,0) and crosses the x
  // axis at t = 0.6, where x is 2.448. Its y stays between about -0.49 and 0.98, well inside the
  // control points' range of -2 to 3, so a test can tell the curve's box from the control
  // polygon's.
  OdSmartPtr<OdDbSpline> cubic()
  {
    OdSmartPtr<OdDbSpline> spline = OdDbSpline::createObject();
    spline->setNurbsData(3, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 3, 0), OdGePoint3d(3, -2, 0), OdGePoint3d(4, 0, 0)});
    return spline;
  }

  // Declared before the drawing, so it is also destroyed after it.
  CVyDbExtensionImpl ext;
  OdDbDatabasePtr db;
};

// A radius of 1e-11 counts as no radius, and the box shrinks to the centre point. The thickness of
// 3 must then be left out too: applied along z, it would lift the maximum from 7 to 10.
TEST_F(ExactExtentsTest, ATinyArcIsItsCentreWhateverTheFlags)
{
  OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(5, 6, 7));
  arc->setRadius(1e-11);
  arc->setThickness(3.0);
  // All four pairs of flags take the same short way out. The arc belongs to no drawing, so asking
  // for the cache must also work for an object without an entry in a database.
  for (bool exact : {false, true})
    for (bool cache : {false, true}) {
      OdGeExtents3d box;
      EXPECT_EQ(ext.getGeomExtents(arc.get(), box, exact, cache), eOk);
      expectBox(box, OdGePoint3d(5, 6, 7), OdGePoint3d(5, 6, 7));
    }
}

// The box of the bare line is extended by normal times thickness. With the normal along z, a
// thickness of 1 gives z from 0 to 1, and -1 gives z from -1 to 0, so the sign decides which
// corner moves.
TEST_F(ExactExtentsTest, ThicknessMovesTheBoxAlongTheNormalUnlessWithinTheTolerance)
{
  struct Case
  {
    double thickness;
    OdGePoint3d lo, hi;
  };
  const Case cases[] = {
    {1.0, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1)},
    {-1.0, OdGePoint3d(0, 0, -1), OdGePoint3d(1, 1, 0)},
    {1e-12, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)},
    {0.0, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)},
  };
  for (const Case& c : cases) {
    // Names the thickness in the message of a failed check, since all cases share the same lines.
    SCOPED_TRACE(c.thickness);
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    line->setNormal(OdGeVector3d::kZAxis);
    line->setThickness(c.thickness);
    OdGeExtents3d box;
    EXPECT_EQ(ext.getGeomExtents(line.get(), box), eOk);
    expectBox(box, c.lo, c.hi);
    // The generic entry reaches the same operation.
    OdGeExtents3d generic;
    // The cast picks the overload for a general entity, which has to find out for itself that it
    // was given a line.
    EXPECT_EQ(ext.getGeomExtents(static_cast<const OdDbEntity*>(line.get()), generic, true, false), eOk);
    expectBox(generic, c.lo, c.hi);
  }
}

TEST_F(ExactExtentsTest, EndlessLinesHaveABoxOnlyWhenTheExactOneIsAskedFor)
{
  OdSmartPtr<OdDbXline> xline = OdDbXline::createObject();
  xline->setBasePoint(OdGePoint3d(1, 2, 3));
  // The direction is given with length 5 but stored as a unit vector, which is why the box below
  // ends at x = 2 and not at x = 6.
  xline->setUnitDir(OdGeVector3d(5, 0, 0));
  OdGeExtents3d box;
  EXPECT_EQ(ext.getGeomExtents(xline.get(), box, false), eInvalidExtents);
  expectInvalidBox(box);
  // The same box variable is used again after the refusal, so the call must fill it whatever it
  // held before.
  EXPECT_EQ(ext.getGeomExtents(xline.get(), box, true), eOk);
  expectBox(box, OdGePoint3d(1, 2, 3), OdGePoint3d(2, 2, 3));

  OdSmartPtr<OdDbRay> ray = OdDbRay::createObject();
  ray->setBasePoint(OdGePoint3d(0, 0, 0));
  ray->setUnitDir(OdGeVector3d(0, -1, 0));
  // Asked through the general entity with the cache allowed: neither changes the answer, and only
  // the exact flag does.
  EXPECT_EQ(ext.getGeomExtents(static_cast<const OdDbEntity*>(ray.get()), box, false, true), eInvalidExtents);
  EXPECT_EQ(ext.getGeomExtents(static_cast<const OdDbEntity*>(ray.get()), box, true, true), eOk);
  // The direction points down the y axis, so the far end becomes the minimum corner and the base
  // point the maximum. The corners have to be sorted, not copied in the order start and end.
  expectBox(box, OdGePoint3d(0, -1, 0), OdGePoint3d(0, 0, 0));
}

TEST_F(ExactExtentsTest, CurvesGiveTheirTrueBoxes)
{
  // A quarter arc from 45 to 135 degrees reaches its top, not its ends' box.
  OdSmartPtr<OdDbArc> arc = add(OdDbArc::createObject());
  // With radius 2 both ends lie at y = 1.414, while the arc passes 90 degrees at y = 2. A box
  // built from the end points alone would miss the top.
  arc->setRadius(2.0);
  arc->setStartAngle(M_PI / 4);
  arc->setEndAngle(3 * M_PI / 4);
  OdGeExtents3d box;
  EXPECT_EQ(ext.getGeomExtents(arc.get(), box, true, false), eOk);
  expectBox(box, OdGePoint3d(-std::sqrt(2.0), std::sqrt(2.0), 0), OdGePoint3d(std::sqrt(2.0), 2, 0));

  // A rotated ellipse: the box of x = 3 cos t cos 30 - sin t sin 30 and so on.
  OdSmartPtr<OdDbEllipse> ellipse = add(OdDbEllipse::createObject());
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  ellipse->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(3 * c, 3 * s, 0), 1.0 / 3.0);
  EXPECT_EQ(ext.getGeomExtents(ellipse.get(), box, true, false), eOk);
  // The greatest value of A cos t + B sin t is hypot(A, B). The half axes are 3 and 1, turned by
  // 30 degrees, which gives a half width of hypot(2.598, 0.5) = 2.646 and a half height of
  // hypot(1.5, 0.866) = 1.732.
  const double hx = std::hypot(3 * c, s), hy = std::hypot(3 * s, c);
  expectBox(box, OdGePoint3d(-hx, -hy, 0), OdGePoint3d(hx, hy, 0));

  // A polyline with a bulge of 1 over (0,0)-(2,0): the half circle below the chord.
  OdSmartPtr<OdDbPolyline> polyline = add(OdDbPolyline::createObject());
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees, and a positive
  // one runs counterclockwise. From (0,0) to (2,0) this is a circle of radius 1 about (1,0), whose
  // lowest point is (1,-1).
  polyline->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
  polyline->addVertexAt(1, OdGePoint2d(2, 0));
  polyline->addVertexAt(2, OdGePoint2d(2, 3));
  // The exact box is not asked for here, yet the arc's lowest point must be in the answer: a
  // polyline's bulges count in the quick box as well.
  EXPECT_EQ(ext.getGeomExtents(polyline.get(), box, false), eOk);
  expectBox(box, OdGePoint3d(0, -1, 0), OdGePoint3d(2, 3, 0));

  // A spline's exact box lies inside its control polygon's.
  OdSmartPtr<OdDbSpline> spline = add(cubic());
  OdGeExtents3d quick;
  EXPECT_EQ(ext.getGeomExtents(spline.get(), quick, false, false), eOk);
  // The quick box is that of the four control points, which the curve itself touches only at its
  // two ends.
  expectBox(quick, OdGePoint3d(0, -2, 0), OdGePoint3d(4, 3, 0));
  EXPECT_EQ(ext.getGeomExtents(spline.get(), box, true, false), eOk);
  EXPECT_NEAR(box.minPoint().x, 0.0, 1e-9);
  EXPECT_NEAR(box.maxPoint().x, 4.0, 1e-9);
  // Only the direction of the difference is checked in y: the exact box must be strictly smaller
  // than the quick one on both sides, but still reach above 0.5, so that a flat box does not pass.
  EXPECT_LT(box.maxPoint().y, 3.0);
  EXPECT_GT(box.minPoint().y, -2.0);
  EXPECT_GT(box.maxPoint().y, 0.5);
}

// Follows the cached box of one spline through its life: filled by the first question, used by the
// second, dropped by a change. The spline is opened for read because a modified object is measured
// directly, whatever is cached.
TEST_F(ExactExtentsTest, AnUnchangedSplineIsMeasuredOnceAndAChangedOneAgain)
{
  OdSmartPtr<OdDbSpline> spline = add(cubic());
  const OdDbObjectId id = spline->objectId();
  // Closes the new spline, which is still open for write. Opened again below, it counts as
  // unchanged.
  spline.release();
  OdSmartPtr<OdDbSpline> read = id.safeOpenObject();
  OdGeExtents3d first;
  ASSERT_EQ(ext.getGeomExtents(read.get(), first, true, true), eOk);
  // The second answer is what the item's exact box holds: mark it to tell.
  CVyObjectManager* manager = CVyObjectManager::GetObjectManager();
  bool created = true;
  // InsertObj returns the item already kept for this id and reports through its last argument
  // whether it had to make one. The variable starts as true, so the false checked below must come
  // from the call.
  CVyObjectManager::ItemPtr item = manager->InsertObj(read.get(), id, nullptr, created);
  ASSERT_TRUE(item);
  EXPECT_FALSE(created);
  ASSERT_TRUE(item->GetFlags() & 1);
  CVySplineCtx* ctx = item->GetContext<CVySplineCtx>();
  // In the context's flags, 2 says that box B, the exact one, is filled, and 1 says the same of
  // box A, the quick one.
  EXPECT_EQ(ctx->flags & 2, 2u);
  // The array holds the minimum x, y, z and then the maximum x, y, z, so index 3 is the maximum x.
  // The curve ends at x = 4, so an answer of 99 can only come from the cache.
  ctx->boxB[3] = 99.0;
  OdGeExtents3d second;
  EXPECT_EQ(ext.getGeomExtents(read.get(), second, true, true), eOk);
  EXPECT_EQ(second.maxPoint().x, 99.0);
  // The quick box is a question of its own: box A is filled beside it.
  OdGeExtents3d quick;
  EXPECT_EQ(ext.getGeomExtents(read.get(), quick, false, true), eOk);
  EXPECT_EQ(ctx->flags & 3, 3u);
  // Ends the read, so that the spline can be opened for write below.
  read.release();

  // A change drops the cached box: the next answer is measured anew.
  {
    OdSmartPtr<OdDbSpline> edit = id.safeOpenObject(OdDb::kForWrite);
    edit->setNurbsData(3, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 3, 0), OdGePoint3d(3, -2, 0), OdGePoint3d(10, 0, 0)});
  }
  read = id.safeOpenObject();
  OdGeExtents3d third;
  EXPECT_EQ(ext.getGeomExtents(read.get(), third, true, true), eOk);
  // The moved end point gives 10. An answer of 99 would mean that the marked box had survived the
  // change.
  EXPECT_NEAR(third.maxPoint().x, 10.0, 1e-9);
}

// Here the change is not closed yet, so nothing has dropped the cached box. The question itself
// has to notice that the object is modified and pass the cache by.
TEST_F(ExactExtentsTest, AModifiedEllipseIsMeasuredEvenWithABoxCached)
{
  OdSmartPtr<OdDbEllipse> ellipse = add(OdDbEllipse::createObject());
  const OdDbObjectId id = ellipse->objectId();
  ellipse.release();
  OdSmartPtr<OdDbEllipse> edit = id.safeOpenObject(OdDb::kForWrite);
  bool created = false;
  CVyObjectManager::ItemPtr item = CVyObjectManager::GetObjectManager()->InsertObj(edit.get(), id, nullptr, created);
  CVyEllipseCtx* ctx = item->GetContext<CVyEllipseCtx>();
  // A box far too large for the ellipse, planted as its exact one. The flags set below, 2 on the
  // context and 1 on the item, make it look valid, so an answer of -50 to 50 would show that it
  // was used.
  const double stale[6] = {-50, -50, 0, 50, 50, 0};
  std::copy(stale, stale + 6, ctx->boxB);
  ctx->flags = 2;
  item->SetFlags(1);
  edit->setCenter(OdGePoint3d(10, 0, 0));
  OdGeExtents3d box;
  EXPECT_EQ(ext.getGeomExtents(edit.get(), box, true, true), eOk);
  // The default ellipse has a radius of 1, so around its new centre at x = 10 it reaches from 9 to
  // 11.
  expectBox(box, OdGePoint3d(9, -1, 0), OdGePoint3d(11, 1, 0));
}

TEST_F(ExactExtentsTest, AFailedComputationLeavesNoCacheItemBehind)
{
  // A polyline without vertices has no box, and nothing is kept of the question.
  OdSmartPtr<OdDbPolyline> polyline = add(OdDbPolyline::createObject());
  const OdDbObjectId id = polyline->objectId();
  polyline.release();
  OdSmartPtr<OdDbPolyline> read = id.safeOpenObject();
  // Counted after the polyline is open and just before the question, so that a difference can only
  // come from the question itself.
  const std::size_t before = CVyObjectManager::GetObjectManager()->Count();
  OdGeExtents3d box;
  EXPECT_EQ(ext.getGeomExtents(read.get(), box, true), eInvalidExtents);
  expectInvalidBox(box);
  EXPECT_EQ(CVyObjectManager::GetObjectManager()->Count(), before);
}

// Checks the order of the sources: with the cache allowed, the node's answer is taken before the
// reference is measured, and a node that says it is empty ends the question with eNullExtents.
TEST_F(ExactExtentsTest, TheGraphicsNodesBoxComesFirstAndAnEmptyOneIsPassedOn)
{
  OdSmartPtr<OdDbBlockTableRecord> block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(L"B"));
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId blockId = table->add(block);
  OdSmartPtr<OdDbLine> inside = OdDbLine::createObject();
  inside->setEndPoint(OdGePoint3d(2, 1, 0));
  block->appendOdDbEntity(inside);
  OdSmartPtr<NodedReference> ref = add(OdRxObjectImpl<NodedReference>::createObject());
  // The reference keeps its default position and scale, so its own box is that of the block's
  // line, from (0,0,0) to (2,1,0).
  ref->setBlockTableRecord(blockId);
  const OdDbObjectId refId = ref->objectId();
  ref->downgradeOpen(); // the change is done: the reference is an unchanged one from here
  ref.release();
  OdSmartPtr<OdDbBlockReference> read = refId.safeOpenObject();

  // Lives on the stack and is not deleted by reference counting. It is declared after the
  // reference and so goes first, which is why the reference's pointer is cleared at the end of the
  // test.
  OdStaticRxObject<HeldNode> node;
  node.empty = true;
  read->setGsNode(&node);
  ASSERT_EQ(read->gsNode(), &node);
  // A condition for what follows: a modified object would not be answered from the graphics cache.
  ASSERT_FALSE(read->isModified());
  OdGeExtents3d box;
  EXPECT_EQ(ext.getGeomExtents(read.get(), box, true, true), eNullExtents);
  // Without the cache the reference measures itself.
  EXPECT_EQ(ext.getGeomExtents(read.get(), box, true, false), eOk);
  expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0));
  EXPECT_EQ(ext.getGeomExtents(read.get(), box, false, false), eOk);
  expectBox(box, OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0));

  node.empty = false;
  node.holds = true;
  // Chosen to differ from the reference's own box, so the corners at -1 and 1 show that the node
  // gave the answer.
  node.box.set(OdGePoint3d(-1, -1, -1), OdGePoint3d(1, 1, 1));
  EXPECT_EQ(ext.GetSimplifiedExtents(read.get(), box), eOk);
  EXPECT_EQ(ext.getGeomExtents(static_cast<const OdDbEntity*>(read.get()), box, true, true), eOk);
  expectBox(box, OdGePoint3d(-1, -1, -1), OdGePoint3d(1, 1, 1));
  read->setGsNode(nullptr);
  // The simplified extents come from the node alone. Without one the call does not fall back on
  // measuring.
  EXPECT_EQ(ext.GetSimplifiedExtents(read.get(), box), eNotApplicable);
}

// Asks for the extents of model space with and without the extension installed. The half axes of 4
// and 2 around (10,0,0) give x from 6 to 14 and y from -2 to 2.
TEST_F(ExactExtentsTest, ADrawingsHeaderExtentsComeThroughTheInstalledExtension)
{
  OdSmartPtr<OdDbEllipse> ellipse = add(OdDbEllipse::createObject());
  ellipse->set(OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5);
  ellipse.release();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  // Without the program's extension the ellipse has no box of its own.
  SetVyDbExtension(nullptr);
  EXPECT_FALSE(oddbExtentsThroughExtension(ms.get()).isValidExtents());
  SetVyDbExtension(&ext);
  const OdGeExtents3d box = oddbExtentsThroughExtension(ms.get());
  expectBox(box, OdGePoint3d(6, -2, 0), OdGePoint3d(14, 2, 0));
}

TEST(EllipseLength, AHalfCircleIsPiRAndAnArcFollowsTheEllipticIntegral)
{
  CVyGeExtensionImpl ge;
  // Equal radii make the ellipse a circle, so half of it is pi times 3, about 9.42, and needs no
  // elliptic integral to check.
  const OdGeEllipArc3d half(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 3.0, 3.0, 0.0, M_PI);
  EXPECT_NEAR(ge.ellipsePerimeter(half), M_PI * 3.0, 1e-12);
  const double a = 5.0, b = 2.0, t0 = 0.3, t1 = 2.1;
  const OdGeEllipArc3d arc(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, a, b, t0, t1);
  // For a = 5 and b = 2 the modulus is the root of 0.84, about 0.917. Boost measures its angle
  // from the minor axis, while the arc's parameter starts at the major axis, hence pi/2 - t below.
  // That angle falls as t grows, so the difference is negative and its absolute value is taken.
  const double k = std::sqrt(1.0 - (b * b) / (a * a));
  const double expected =
    a * std::fabs(boost::math::ellint_2(k, M_PI / 2 - t1) - boost::math::ellint_2(k, M_PI / 2 - t0));
  EXPECT_NEAR(ge.ellipsePerimeter(arc), expected, 1e-12);

  // The closest point on the arc comes from the kernel's curve routines.
  OdGePoint3d closest;
  EXPECT_TRUE(ge.getClosestPointTo(half, OdGePoint3d(0, 10, 0), closest, OdGeContext::gTol));
  EXPECT_NEAR(closest.x, 0.0, 1e-6);
  EXPECT_NEAR(closest.y, 3.0, 1e-6);
}

// The curve really does cross the circle used below: it passes through (2.448,0), inside the
// circle of radius 1 about (2,0), while both its ends lie outside. The false therefore comes from
// the kind of curve, not from a lack of crossings.
TEST_F(ExactExtentsTest, ASplineMeetsOnlyALineSegment)
{
  OdSmartPtr<OdDbSpline> spline = cubic();
  OdGePoint3dArray points;
  int count = 0;
  const OdGeLineSeg3d across(OdGePoint3d(-1, 0.0, 0), OdGePoint3d(5, 0.0, 0));
  EXPECT_TRUE(ext.intersectWith(spline.get(), &across, count, points, OdGeContext::gTol));
  // The segment runs along the axis past both ends of the curve, which meets it at t = 0, 0.6 and
  // 1. At least two points are asked for, so the check does not depend on how touches at the ends
  // are counted.
  ASSERT_GE(points.size(), 2u);
  for (const OdGePoint3d& p : points)
    EXPECT_NEAR(p.y, 0.0, 1e-6);
  OdGePoint3dArray none;
  const OdGeCircArc3d circle(OdGePoint3d(2, 0, 0), OdGeVector3d::kZAxis, 1.0);
  EXPECT_FALSE(ext.intersectWith(spline.get(), &circle, count, none, OdGeContext::gTol));
  EXPECT_TRUE(none.isEmpty());
  // At y = 50 the segment is far above the highest control point at 3: the right kind of curve,
  // but no meeting point.
  const OdGeLineSeg3d away(OdGePoint3d(-1, 50, 0), OdGePoint3d(5, 50, 0));
  EXPECT_FALSE(ext.intersectWith(spline.get(), &away, count, none, OdGeContext::gTol));
}

// ---- TrueType lookup over a font database of known faces.
class FontLookupTest : public ::testing::Test
{
protected:
  // Builds a known face without reading a font file. The index tells apart the faces that share
  // one collection file.
  static CVyTTFStyle face(const char* family, const char* file, bool bold, bool italic, int index,
                          unsigned char pitch)
  {
    CVyTTFStyle s;
    s.familyName = CVyString(QString::fromLatin1(family));
    s.fontFile = CVyString(QString::fromLatin1(file));
    s.bold = bold;
    s.italic = italic;
    s.faceIndex = index;
    s.pitchAndFamily = pitch;
    return s;
  }
  CVyDbRootExtensionImpl root;
};

TEST_F(FontLookupTest, TheCollectionIndexIsAskedOnlyForTtcFiles)
{
  // NSimSun appears twice, as face 1 of the collection and as face 0 of a file of its own, so the
  // family name alone does not settle which one is meant.
  CVyTTFDatabase fonts({face("SimSun", "/f/simsun.ttc", false, false, 0, 0),
                        face("NSimSun", "/f/simsun.ttc", false, false, 1, 0),
                        face("NSimSun", "/f/nsimsun.ttf", false, false, 0, 0)});
  // The installed database decides here; these checks only need the answers that do not
  // depend on which fonts the machine has.
  OdTtfDescriptor wanted(OdString(L"NSimSun"), false, false, 0, 0);
  // The face is wanted by a name that exists in a collection, but a file name not ending in .ttc,
  // or one with no ending, gives index 0.
  EXPECT_EQ(root.getTTCFontIndex(OdString(L"simsun.ttf"), wanted), 0);
  EXPECT_EQ(root.getTTCFontIndex(OdString(L"arial"), wanted), 0);
  // The matching rules themselves, on the known faces: the named file's face comes first.
  OdTtfDescriptor inFile = wanted;
  // Written in capitals while the face was stored in small letters: file names are matched without
  // regard to case.
  inFile.setFileName(OdString(L"SIMSUN.TTC"));
  const CVyTTFStyle* style = fonts.findByDescriptor(inFile, true);
  ASSERT_TRUE(style);
  EXPECT_TRUE(style->isFromFile(CVyString(QStringLiteral("SIMSUN.TTC"))));
  // Index 1 shows that file and family were both used: the file alone could give SimSun at 0, the
  // family alone the separate file, also at 0.
  EXPECT_EQ(style->faceIndex, 1);
  OdTtfDescriptor byFile;
  byFile.setFileName(OdString(L"nsimsun.ttf"));
  style = fonts.findByDescriptor(byFile, false);
  ASSERT_TRUE(style);
  // The face was stored as /f/nsimsun.ttf; fileName() gives the last part without the folder.
  EXPECT_EQ(style->fileName().toQString(), QStringLiteral("nsimsun.ttf"));
}

TEST_F(FontLookupTest, AnInstalledFaceIsFoundByItsFileAndANamedMissingOneIsNotGuessed)
{
  CVyTTFDatabase* installed = CVyTTFDatabase::instance();
  // The rest needs at least one family, since front() on an empty list is undefined.
  if (!installed || installed->familyNames().empty())
    GTEST_SKIP() << "no fonts on this machine";
  // Any installed face, asked for by its file name alone.
  const CVyTTFFamily* family = installed->getFamily(installed->familyNames().front());
  ASSERT_TRUE(family && !family->styles.empty());
  const CVyTTFStyle& any = family->styles.front();
  OdTtfDescriptor byFile;
  byFile.setFileName(any.fileName().toOdString());
  OdTtfDescriptor found;
  OdString path;
  ASSERT_TRUE(root.findTrueTypeFont(byFile, found, path));
  EXPECT_FALSE(found.typeface().isEmpty());
  EXPECT_TRUE(QFileInfo(CVyString(path).toQString()).isAbsolute());
  // Both names are put in lower case first, as the descriptor and the path may spell the same file
  // differently.
  EXPECT_EQ(CVyString(found.fileName()).toQString().toLower(),
            QFileInfo(CVyString(path).toQString()).fileName().toLower());

  // A typeface that is not installed: false even with a file name, and nothing written.
  OdTtfDescriptor missing(OdString(L"No Such Face Bold"), true, false, 0, 0);
  // The file name is a good one, taken from an installed face, so the refusal below can only come
  // from the typeface.
  missing.setFileName(any.fileName().toOdString());
  OdTtfDescriptor untouched(OdString(L"keep"), false, false, 0, 0);
  OdString keptPath(L"kept");
  // Both outputs were filled with markers beforehand, which makes any write by the failing call
  // visible.
  EXPECT_FALSE(root.findTrueTypeFont(missing, untouched, keptPath));
  EXPECT_EQ(untouched.typeface(), OdString(L"keep"));
  EXPECT_EQ(keptPath, OdString(L"kept"));
  // A file of another kind gives no face to search for.
  OdTtfDescriptor otf;
  otf.setFileName(OdString(L"nosuchfont.otf"));
  EXPECT_FALSE(root.findTrueTypeFont(otf, found, path));
  // No text engine, no fallback font.
  EXPECT_EQ(root.GetVyTextEngine(), nullptr);
  EXPECT_EQ(root.GetFallbackFont(nullptr, nullptr, L"x", 1, false).font, nullptr);
}
} // namespace
