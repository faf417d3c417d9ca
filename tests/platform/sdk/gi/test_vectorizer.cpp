// The vectorizer, its conveyor nodes and the entities' geometry: what a device receives when
// it draws a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../db2/blockfixture.h"
#include "support/sdk/girecorder.h"
#include "DbArc.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiFastExtCalc.h"
#include "Gi/GiGeometrySimplifier.h"
#include "Gi/GiRasterImage.h"
#include "Gi/GiTextStyle.h"
#include "Gs/Gs.h"
#include "OdaDefs.h"
#include "RxObjectImpl.h"

namespace
{
using noru::test::GiRecorder;
using noru::test::GiStrokes;
using noru::test::Recorded;

// Compares axis by axis, so a failure names the coordinate that is off. EXPECT rather than ASSERT
// lets the caller go on to its other points.
void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Wires one context, one vectorizer and one recorder together for a test. The tests put geometry
// into db, call draw() and then read recorder.items. Settings on the vectorizer, such as flags and
// output, last from one draw to the next within a test.
class VectorizerTest : public blocktest::BlockTest
{
protected:
  void SetUp() override
  {
    // Has to run first: db, which the context needs two lines further on, comes from the base
    // fixture.
    BlockTest::SetUp();
    context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    context->setDatabase(db);
    vectorizer.setContext(context.get());
    vectorizer.setOutput(&recorder);
    // The way back from output to vectorizer lets a recorder read effectiveTraits() while a
    // primitive arrives, as the linetype probe below does.
    recorder.vectorizer = &vectorizer;
  }
  // The default colour index 256 means by layer; 0 would mean by block.
  OdDbObjectId addCircle(const OdDbObjectId& blockId, const OdGePoint3d& c, double r, int color = 256)
  {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(c);
    circle->setRadius(r);
    circle->setColorIndex(static_cast<OdUInt16>(color));
    return append(blockId, circle);
  }
  // Off and frozen are independent switches, so a layer can have both set. The record is filled in
  // before it goes into the table, and the table's add gives the id that entities are assigned by.
  OdDbObjectId addLayer(const OdString& name, int color, bool off, bool frozen)
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    OdCmColor c;
    c.setColorIndex(static_cast<OdInt16>(color));
    layer->setColor(c);
    layer->setIsOff(off);
    layer->setIsFrozen(frozen);
    return layers->add(layer);
  }
  // Opens the entity for reading only and hands back doDraw's own answer, which the layer tests
  // rely on: it is false when the entity was skipped.
  bool draw(const OdDbObjectId& id)
  {
    OdDbEntityPtr entity = id.safeOpenObject();
    return vectorizer.doDraw(entity.get());
  }

  // Declared before the vectorizer, which gets its raw pointer, and therefore destroyed after it.
  OdGiContextForDbDatabasePtr context;
  OdGiBaseVectorizer vectorizer;
  GiRecorder recorder;
};

TEST_F(VectorizerTest, ABlockReferenceDrawsItsLineAndCircleThroughItsTransformAndColour)
{
  // The base point lies on the line's start. The line thus becomes (0,0)-(1,0) relative to it,
  // (0,0)-(2,0) when doubled, (0,0)-(0,2) when turned, and (10,5)-(10,7) after the move to the
  // insertion point.
  const OdDbObjectId block = addBlock(L"PART", OdGePoint3d(1, 0, 0));
  const OdDbObjectId lineId = addLine(block, 1, 0, 2, 0);
  {
    // The inner braces release the entity opened for writing before the drawing opens the block's
    // contents.
    OdDbEntityPtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->setColorIndex(0); // by block
  }
  addCircle(block, OdGePoint3d(1, 0, 0), 1.0, 3);
  const OdDbObjectId ref = addReference(db->getModelSpaceId(), block, OdGePoint3d(10, 5, 0), OdaPI2, 2.0);
  {
    OdDbEntityPtr insert = ref.safeOpenObject(OdDb::kForWrite);
    insert->setColorIndex(1);
  }
  ASSERT_TRUE(draw(ref));
  // The items come in the order in which the entities were added to the block, so index 0 is the
  // line and index 1 the circle.
  ASSERT_EQ(recorder.items.size(), 2u);
  // The block's base point goes to the insertion point; turned a quarter and doubled.
  const Recorded& line = recorder.items[0];
  ASSERT_EQ(line.kind, "polyline");
  ASSERT_EQ(line.points.size(), 2u);
  expectNear(line.points[0], OdGePoint3d(10, 5, 0));
  expectNear(line.points[1], OdGePoint3d(10, 7, 0));
  EXPECT_EQ(line.color, 1) << "by block takes the reference's colour";
  const Recorded& circle = recorder.items[1];
  ASSERT_EQ(circle.kind, "circle");
  expectNear(circle.center, OdGePoint3d(10, 5, 0));
  // The radius of 1 takes the reference's scale of 2. The scale is equal in all directions, which
  // is why a circle still arrives as a circle.
  EXPECT_NEAR(circle.radius, 2.0, 1e-9);
  // An explicit colour wins over the reference's 1; only by block and by layer are looked up
  // elsewhere.
  EXPECT_EQ(circle.color, 3);
  // A level left behind would make the next drawable on the same vectorizer start out as if it
  // were inside a block.
  EXPECT_EQ(vectorizer.nestingDepth(), 0) << "the nesting is unwound";
}

// The inner reference applies first: (0,0)-(1,0) becomes (1,0)-(4,0) by scale 3 and the shift of
// 1. The outer one turns that to (0,1)-(0,4) and lifts it by 10 to (0,11)-(0,14). Composing in the
// other order would give different points.
TEST_F(VectorizerTest, NestedReferencesComposeTheirTransformsAndPassByBlockColoursDown)
{
  const OdDbObjectId inner = addBlock(L"INNER");
  const OdDbObjectId lineId = addLine(inner, 0, 0, 1, 0);
  // The temporary pointer lives only to the end of the statement, so the line is released again
  // before anything is drawn.
  OdDbEntityPtr(lineId.safeOpenObject(OdDb::kForWrite))->setColorIndex(0);
  const OdDbObjectId outer = addBlock(L"OUTER");
  const OdDbObjectId innerRef = addReference(outer, inner, OdGePoint3d(1, 0, 0), 0.0, 3.0);
  // With the line and the inner reference both by block, the colour has to be fetched through two
  // levels, up to the outer reference's 5.
  OdDbEntityPtr(innerRef.safeOpenObject(OdDb::kForWrite))->setColorIndex(0);
  const OdDbObjectId outerRef =
    addReference(db->getModelSpaceId(), outer, OdGePoint3d(0, 10, 0), OdaPI2, 1.0);
  OdDbEntityPtr(outerRef.safeOpenObject(OdDb::kForWrite))->setColorIndex(5);
  ASSERT_TRUE(draw(outerRef));
  ASSERT_EQ(recorder.items.size(), 1u);
  expectNear(recorder.items[0].points[0], OdGePoint3d(0, 11, 0));
  expectNear(recorder.items[0].points[1], OdGePoint3d(0, 14, 0));
  EXPECT_EQ(recorder.items[0].color, 5);
}

// A drawable that draws itself inside itself, as a block holding its own reference would (a
// damaged drawing can): drawn once, and the drawing ends.
class SelfNesting : public OdGiDrawable
{
public:
  // The polyline goes out before the nested draw, so each entry into this method leaves one
  // record. The count of records therefore tells how often the drawable was really entered.
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    const OdGePoint3d points[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
    draw->geometry().polyline(2, points);
    draw->geometry().draw(this);
    return true;
  }
};

TEST_F(VectorizerTest, ADrawableNestedInItselfIsDrawnOnce)
{
  OdGiDrawablePtr drawable = OdRxObjectImpl<SelfNesting>::createObject();
  // Turning away the inner call does not count as a failure of the outer one, hence true.
  EXPECT_TRUE(vectorizer.doDraw(drawable.get()));
  EXPECT_EQ(recorder.items.size(), 1u);
}

TEST_F(VectorizerTest, LayersThatAreOffOrFrozenAndInvisibleEntitiesAreSkippedUnlessTheFlagsAsk)
{
  // One row gives the state that hides a line and the whole set of flags needed to show it again.
  // A layer that is both off and frozen needs both flags.
  struct Case
  {
    const wchar_t* layer;
    bool off, frozen, invisible;
    OdUInt32 flagsToDraw;
  };
  const Case cases[] = {
    {L"OFF", true, false, false, OdGiBaseVectorizer::kDrawLayerOff},
    {L"FROZEN", false, true, false, OdGiBaseVectorizer::kDrawLayerFrozen},
    {L"BOTH", true, true, false, OdGiBaseVectorizer::kDrawLayerOff | OdGiBaseVectorizer::kDrawLayerFrozen},
    {L"HIDDEN", false, false, true, OdGiBaseVectorizer::kDrawInvisibleEnts},
  };
  // Pins the flag's numeric value, 4, so that renumbering the enumeration is noticed.
  EXPECT_EQ(OdGiBaseVectorizer::kDrawLayerOff, 1u << 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.layer).toUtf8());
    // The layer gets colour 2 so that the last check of the loop can tell that the line's colour
    // came from this layer.
    const OdDbObjectId layer = addLayer(c.layer, 2, c.off, c.frozen);
    const OdDbObjectId id = addLine(db->getModelSpaceId(), 0, 0, 1, 1);
    {
      OdDbEntityPtr line = id.safeOpenObject(OdDb::kForWrite);
      line->setLayer(layer);
      if (c.invisible)
        line->setVisibility(OdDb::kInvisible);
    }
    // Recorder and vectorizer are shared by all rows, so both the items and the flags of the row
    // before must be reset here.
    recorder.items.clear();
    vectorizer.setFlags(0);
    // A skipped entity shows twice: doDraw answers false and nothing reaches the output.
    EXPECT_FALSE(draw(id));
    EXPECT_TRUE(recorder.items.empty());
    if (c.flagsToDraw != OdGiBaseVectorizer::kDrawLayerOff) {
      // One flag of several is not enough.
      vectorizer.setFlags(OdGiBaseVectorizer::kDrawLayerOff & ~c.flagsToDraw);
      draw(id);
      EXPECT_TRUE(recorder.items.empty());
    }
    vectorizer.setFlags(c.flagsToDraw);
    EXPECT_TRUE(draw(id));
    ASSERT_EQ(recorder.items.size(), 1u);
    EXPECT_EQ(recorder.items[0].color, 2) << "by layer";
  }
}

// The two lines in the block differ in y: the one on the layer that is off lies at 0, the other at
// 1. The y of the single item left proves which of them was drawn.
TEST_F(VectorizerTest, InsideABlockOnlyTheEntitiesOnLayersThatAreOffAreLeftOut)
{
  const OdDbObjectId off = addLayer(L"GONE", 4, true, false);
  const OdDbObjectId red = addLayer(L"RED", 1, false, false);
  const OdDbObjectId block = addBlock(L"MIXED");
  const OdDbObjectId hidden = addLine(block, 0, 0, 1, 0);
  OdDbEntityPtr(hidden.safeOpenObject(OdDb::kForWrite))->setLayer(off);
  addLine(block, 0, 1, 1, 1); // layer 0: the reference's layer and colour
  const OdDbObjectId ref = addReference(db->getModelSpaceId(), block, OdGePoint3d());
  // The reference has no colour set here. The expected 1 comes from its layer RED, which also
  // stands in for layer 0 of the line inside the block.
  OdDbEntityPtr(ref.safeOpenObject(OdDb::kForWrite))->setLayer(red);
  ASSERT_TRUE(draw(ref));
  ASSERT_EQ(recorder.items.size(), 1u);
  EXPECT_NEAR(recorder.items[0].points[0].y, 1.0, 1e-12);
  EXPECT_EQ(recorder.items[0].color, 1) << "layer 0 in a block takes the reference's layer";
}

TEST_F(VectorizerTest, LinetypesResolveByLayerAndByBlockAndGiveTheirDashes)
{
  OdDbObjectId dashedId;
  {
    OdDbSymbolTablePtr table = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(L"DASH2");
    // The count comes before the lengths, which are set by index. A positive length is a dash and
    // a negative one a gap, and the pattern length is the sum of their sizes: 0.5 + 0.25 = 0.75.
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 0.5);
    dashed->setDashLengthAt(1, -0.25);
    dashed->setPatternLength(0.75);
    dashedId = table->add(dashed);
  }
  const OdDbObjectId layer = addLayer(L"HIDDENLINES", 1, false, false);
  OdDbLayerTableRecordPtr(layer.safeOpenObject(OdDb::kForWrite))->setLinetypeObjectId(dashedId);
  EXPECT_EQ(context->linetypePattern(dashedId), (std::vector<double>{0.5, -0.25}));
  // An empty pattern stands for an unbroken line, so a continuous linetype needs no special case
  // in the code that reads it.
  EXPECT_TRUE(context->linetypePattern(db->getLinetypeContinuousId()).empty());

  // By layer: the layer's linetype.
  const OdDbObjectId byLayer = addLine(db->getModelSpaceId(), 0, 0, 1, 0);
  {
    OdDbEntityPtr line = byLayer.safeOpenObject(OdDb::kForWrite);
    line->setLayer(layer);
    line->setLinetype(db->getLinetypeByLayerId());
  }
  // Notes the linetype in force at the moment each polyline arrives. The traits belong to the
  // entity being drawn, so they have to be read inside the callback and not after draw() returns.
  struct Probe : GiRecorder
  {
    std::vector<OdDbObjectId> linetypes;
    void polylineProc(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d* normal, OdGsMarker m) override
    {
      linetypes.push_back(vectorizer->effectiveTraits().linetype);
      // Passing the call on keeps the base class's record of the primitive as well.
      GiRecorder::polylineProc(n, p, normal, m);
    }
  } probe;
  // This probe is a recorder of its own and does not share the fixture's link. Its callback
  // follows the pointer, so it must be set before the first draw.
  probe.vectorizer = &vectorizer;
  vectorizer.setOutput(&probe);
  draw(byLayer);
  // By block: the reference's; the reference itself by layer.
  const OdDbObjectId block = addBlock(L"LT");
  const OdDbObjectId inner = addLine(block, 0, 0, 1, 0);
  // Three steps lead to the dashes: the line asks its reference, the reference asks its layer, and
  // the layer holds dashedId.
  OdDbEntityPtr(inner.safeOpenObject(OdDb::kForWrite))->setLinetype(db->getLinetypeByBlockId());
  const OdDbObjectId ref = addReference(db->getModelSpaceId(), block, OdGePoint3d());
  {
    OdDbEntityPtr insert = ref.safeOpenObject(OdDb::kForWrite);
    insert->setLayer(layer);
    insert->setLinetype(db->getLinetypeByLayerId());
  }
  draw(ref);
  // One polyline for each of the two draws: the line in model space, then the line inside the
  // block.
  ASSERT_EQ(probe.linetypes.size(), 2u);
  EXPECT_EQ(probe.linetypes[0], dashedId);
  EXPECT_EQ(probe.linetypes[1], dashedId);
}

TEST_F(VectorizerTest, PolylineArcsAndWidthsGoAsArcsAndFilledBands)
{
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  // A bulge is the tangent of a quarter of the arc's angle: 4 atan(1) is pi, half a turn. Over the
  // chord from (0,0) to (2,0) that gives the centre (1,0) and radius 1.
  pline->addVertexAt(0, OdGePoint2d(0, 0), 1.0); // half a turn counter-clockwise
  // A straight segment 0.5 wide at both ends. Only this one becomes a band; the arc before it has
  // no width.
  pline->addVertexAt(1, OdGePoint2d(2, 0), 0.0, 0.5, 0.5);
  pline->addVertexAt(2, OdGePoint2d(4, 0));
  const OdDbObjectId id = append(db->getModelSpaceId(), pline);
  ASSERT_TRUE(draw(id));
  const std::vector<Recorded> arcs = recorder.ofKind("arc");
  ASSERT_EQ(arcs.size(), 1u);
  expectNear(arcs[0].center, OdGePoint3d(1, 0, 0));
  EXPECT_NEAR(arcs[0].radius, 1.0, 1e-9);
  EXPECT_NEAR(arcs[0].sweep, OdaPI, 1e-9);
  expectNear(arcs[0].points[0], OdGePoint3d(0, 0, 0));
  // Counter-clockwise from (0,0) to (2,0) runs below the chord.
  GiStrokes strokes;
  // Feeds the recorded arc to a stroker to see which way it bends. The start vector is (-1,0,0)
  // from the centre; half a turn counter-clockwise passes (1,-1) on its way to (2,0).
  strokes.circularArcProc(arcs[0].center, arcs[0].radius, arcs[0].normal, arcs[0].points[0] - arcs[0].center,
                          arcs[0].sweep, kOdGiArcSimple);
  ASSERT_EQ(strokes.lines.size(), 1u);
  double lowest = 0.0;
  for (const OdGePoint3d& p : strokes.lines[0])
    lowest = std::min(lowest, p.y);
  EXPECT_NEAR(lowest, -1.0, 1e-3);

  const std::vector<Recorded> bands = recorder.ofKind("polygon");
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].fill, kOdGiFillAlways);
  OdGeExtents3d box;
  for (const OdGePoint3d& p : bands[0].points)
    box.addPoint(p);
  // The width is split evenly about the centre line: 0.25 below and 0.25 above, along x from 2 to
  // 4.
  expectNear(box.minPoint(), OdGePoint3d(2, -0.25, 0));
  expectNear(box.maxPoint(), OdGePoint3d(4, 0.25, 0));
}

TEST_F(VectorizerTest, DamagedGeometryDrawsNothingOrFinitePointsAndNeverTooMany)
{
  GiStrokes strokes;
  vectorizer.setOutput(&strokes);
  const double nan = std::nan(""), inf = HUGE_VAL;
  // These primitives are called on the vectorizer directly, with no entity around them, so nothing
  // has screened the values beforehand.
  vectorizer.circle(OdGePoint3d(), nan, OdGeVector3d::kZAxis);
  vectorizer.circle(OdGePoint3d(), inf, OdGeVector3d::kZAxis);
  vectorizer.circle(OdGePoint3d(), 1.0, OdGeVector3d()); // no normal: the world's z
  vectorizer.circularArc(OdGePoint3d(), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, inf);
  vectorizer.circle(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 2, 0)); // collinear
  vectorizer.text(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, nan, 1.0, 0.0, OdString(L"A"));
  // A zero direction gives no baseline, and the string holds a control character and a code that
  // is no character beside the plain A.
  vectorizer.text(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(), 1.0, 1.0, 0.0,
                  OdString(L"A\x1\xffff"));
  // Two bulges are not finite and two are extreme. With chord c the radius is c(1 + b²)/(4|b|):
  // for the chord of 5 both 1e12 and -1e-12 give about 1.25e12, the first as nearly a full circle,
  // the second as nearly a straight line.
  for (double bulge : {nan, inf, 1e12, -1e-12}) {
    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    pline->addVertexAt(0, OdGePoint2d(0, 0), bulge, 1.0, nan);
    pline->addVertexAt(1, OdGePoint2d(0, 0), bulge, 2.0, 2.0); // coincident
    pline->addVertexAt(2, OdGePoint2d(5, 0), bulge);
    // Closing adds a segment from (5,0) back to (0,0), so the last vertex's bulge is used too.
    pline->setClosed(true);
    const OdDbObjectId id = append(db->getModelSpaceId(), pline);
    // The answer is left unchecked, because drawing nothing is allowed here; what counts is the
    // points that come out.
    draw(id);
  }
  size_t points = 0;
  for (const auto* all : {&strokes.lines, &strokes.areas})
    for (const auto& line : *all)
      for (const OdGePoint3d& p : line) {
        ++points;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      }
  // Keeps the loop above from passing on no points at all; the circle with a zero normal is
  // expected to draw.
  EXPECT_GT(points, 0u);
  // The upper bound catches a radius or sweep that makes the number of segments run away.
  EXPECT_LT(points, 100000u);
}

TEST_F(VectorizerTest, ACurveClassWithoutDrawingOfItsOwnDrawsWhatItsGeometryQueriesGive)
{
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(1, 1, 0));
  arc->setRadius(2.0);
  arc->setStartAngle(0.0);
  arc->setEndAngle(OdaPI);
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  pline->addVertexAt(0, OdGePoint2d(0, 0));
  // The bulge sits on the second vertex, so the piece from (4,0) to (8,0) is a half circle with
  // centre (6,0) and radius 2. Its lowest point is therefore y = -2.
  pline->addVertexAt(1, OdGePoint2d(4, 0), 1.0);
  pline->addVertexAt(2, OdGePoint2d(8, 0));
  GiStrokes strokes;
  vectorizer.setOutput(&strokes);
  // The curve's own drawing, as a class without one gets it: one piece as a Ge curve, several
  // along the parameters.
  ASSERT_TRUE(arc->OdDbCurve::subWorldDraw(&vectorizer));
  // Naming the base class switches off virtual dispatch, so the curve's own override is passed
  // over. The call also goes round doDraw.
  ASSERT_TRUE(pline->OdDbCurve::subWorldDraw(&vectorizer));
  // Each curve arrives as one connected line, although the polyline is made of a straight piece
  // and an arc.
  ASSERT_EQ(strokes.lines.size(), 2u);
  expectNear(strokes.lines[0].front(), OdGePoint3d(3, 1, 0), 1e-9);
  expectNear(strokes.lines[0].back(), OdGePoint3d(-1, 1, 0), 1e-9);
  // Chords leave the circle between their ends, but the ends themselves lie on it, hence the tight
  // tolerance.
  for (const OdGePoint3d& p : strokes.lines[0])
    EXPECT_NEAR((p - OdGePoint3d(1, 1, 0)).length(), 2.0, 1e-9);
  expectNear(strokes.lines[1].front(), OdGePoint3d(0, 0, 0), 1e-9);
  expectNear(strokes.lines[1].back(), OdGePoint3d(8, 0, 0), 1e-9);
  double lowest = 0.0;
  for (const OdGePoint3d& p : strokes.lines[1])
    lowest = std::min(lowest, p.y);
  EXPECT_NEAR(lowest, -2.0, 1e-3) << "the bulge's half circle below";
}

TEST(GiXform, ACircleUnderUnequalScalingBecomesAnEllipseAndUnderATurnStaysACircle)
{
  GiRecorder recorder;
  OdGiXform xform;
  xform.setDestination(&recorder);
  xform.setTransform(OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.0));
  xform.circleProc(OdGePoint3d(1, 0, 0), 1.0, OdGeVector3d::kZAxis);
  // A new matrix is the identity, so setting one element stretches x alone. The centre (1,0) moves
  // to (3,0), and the radii become 3 along x and 1 along y.
  OdGeMatrix3d stretch;
  stretch(0, 0) = 3.0;
  xform.setTransform(stretch);
  xform.circleProc(OdGePoint3d(1, 0, 0), 1.0, OdGeVector3d::kZAxis);
  ASSERT_EQ(recorder.items.size(), 2u);
  EXPECT_EQ(recorder.items[0].kind, "circle");
  EXPECT_NEAR(recorder.items[0].radius, 2.0, 1e-12);
  ASSERT_EQ(recorder.items[1].kind, "ellipse");
  expectNear(recorder.items[1].center, OdGePoint3d(3, 0, 0));
  EXPECT_NEAR(recorder.items[1].radius, 3.0, 1e-9);
  EXPECT_NEAR(recorder.items[1].minor, 1.0, 1e-9);

  // A mirror keeps an arc's ends: a quarter from (1,0) to (0,1) becomes one from (-1,0) to (0,1).
  OdGeMatrix3d mirror;
  // A mirror reverses the sense of turning. Moving only the start to (-1,0) and still turning a
  // quarter about +z would end at (0,-1) instead of (0,1).
  mirror(0, 0) = -1.0;
  xform.setTransform(mirror);
  GiStrokes strokes;
  xform.setDestination(&strokes);
  xform.circularArcProc(OdGePoint3d(), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdaPI2,
                        kOdGiArcSimple);
  ASSERT_EQ(strokes.lines.size(), 1u);
  expectNear(strokes.lines[0].front(), OdGePoint3d(-1, 0, 0), 1e-9);
  expectNear(strokes.lines[0].back(), OdGePoint3d(0, 1, 0), 1e-9);
}

// The three-point circle and arc reach a node that knows only the centre forms as those forms
// (nothing for points on a line); a transform that keeps shapes moves the points; an arc with a
// width goes on as the arc, and the answer whether it was drawn comes back.
TEST(GiXform, ThreePointCirclesAndArcsAndWideArcsGoThroughTheConveyor)
{
  GiRecorder recorder;
  OdGiXform xform;
  xform.setDestination(&recorder);
  xform.setTransform(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
  // The calls go through the base interface, as a neighbouring node in a conveyor would make them.
  OdGiConveyorGeometry& node = xform;
  // These three points lie on the unit circle about the origin, which the shift moves to (10,0).
  node.circleProc(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0));
  node.circleProc(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 2, 0));
  ASSERT_EQ(recorder.items.size(), 1u) << "three points on a line make no circle";
  EXPECT_EQ(recorder.items[0].kind, "circle");
  expectNear(recorder.items[0].center, OdGePoint3d(10, 0, 0));
  EXPECT_NEAR(recorder.items[0].radius, 1.0, 1e-12);

  // A quarter from (1,0) through its middle to (0,1), moved with the transform.
  GiStrokes strokes;
  xform.setDestination(&strokes);
  node.circularArcProc(OdGePoint3d(1, 0, 0), OdGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), OdGePoint3d(0, 1, 0),
                       kOdGiArcSimple);
  ASSERT_EQ(strokes.lines.size(), 1u);
  expectNear(strokes.lines[0].front(), OdGePoint3d(11, 0, 0), 1e-9);
  expectNear(strokes.lines[0].back(), OdGePoint3d(10, 1, 0), 1e-9);

  const OdGeEllipArc3d arc(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2.0, 1.0);
  xform.setDestination(&recorder);
  EXPECT_TRUE(node.ellipArcProc(arc, 0.5));
  // The recorder still holds the circle from the start of the test, so the ellipse is the second
  // item.
  ASSERT_EQ(recorder.items.size(), 2u);
  EXPECT_EQ(recorder.items[1].kind, "ellipse");
  expectNear(recorder.items[1].center, OdGePoint3d(10, 0, 0));
  // A node without a destination must answer false instead of following an empty link.
  OdGiXform open;
  EXPECT_FALSE(static_cast<OdGiConveyorGeometry&>(open).ellipArcProc(arc, 0.5)) << "nowhere to draw it";
}

TEST(GiGeometrySimplifier, CirclesAndArcsBreakIntoTheSegmentsTheirDeviationNeeds)
{
  struct Case
  {
    double deviation, radius, sweep;
    int segments;
  };
  // Chords of angle a keep r(1 - cos(a/2)) from the curve: 2 acos(1 - 0.01/10) per chord.
  const Case cases[] = {
    {0.0, 10.0, Oda2PI, 64},                           // the fixed count
    {0.0, 10.0, OdaPI2, 16},                           // a quarter of it
    {0.01, 10.0, Oda2PI, 71},                          // 2 pi / 0.08945
    {0.01, 10.0, OdaPI, 36},    {1.0, 0.5, Oda2PI, 4}, // a circle smaller than the deviation keeps 4
    {1e-12, 1e6, Oda2PI, 4096},                        // bounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.deviation << " " << c.radius << " " << c.sweep);
    GiStrokes strokes;
    strokes.setDeviation(c.deviation);
    // The exact comparison works because the table holds the very same constant. A full turn goes
    // by the circle call, which has no start vector.
    if (c.sweep == Oda2PI)
      strokes.circleProc(OdGePoint3d(), c.radius, OdGeVector3d::kZAxis);
    else
      strokes.circularArcProc(OdGePoint3d(), c.radius, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, c.sweep,
                              kOdGiArcSimple);
    ASSERT_EQ(strokes.lines.size(), 1u);
    // There is one point more than there are segments. A full circle repeats its first point at
    // the end, so 64 segments give 65 points.
    EXPECT_EQ(static_cast<int>(strokes.lines[0].size()) - 1, c.segments);
    // The tolerance grows with the radius; for the radius of 1e6 a fixed 1e-9 would be at the
    // limit of a double.
    for (const OdGePoint3d& p : strokes.lines[0])
      EXPECT_NEAR(p.asVector().length(), c.radius, 1e-9 * c.radius);
    expectNear(strokes.lines[0].front(), OdGePoint3d(c.radius, 0, 0), 1e-9 * c.radius);
  }
}

TEST(GiGeometrySimplifier, EllipsesNurbsMeshesAndShellsComeOutAsPointsAndFaces)
{
  GiStrokes strokes;
  strokes.ellipArcProc(OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4.0, 1.0),
                       kOdGiArcSimple);
  ASSERT_EQ(strokes.lines.size(), 1u);
  expectNear(strokes.lines[0].front(), OdGePoint3d(4, 0, 0));
  // With 64 segments there are 65 points and 65 / 4 = 16, a quarter of the way round, where the
  // minor axis ends.
  expectNear(strokes.lines[0][strokes.lines[0].size() / 4], OdGePoint3d(0, 1, 0), 1e-9);

  // A quadratic through its end points, bending towards its middle control point.
  OdGeKnotVector knots;
  // Three control points of degree 2 need 3 + 2 + 1 = 6 knots. Repeating each end three times
  // makes the curve start and finish on its outer control points.
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
    knots.append(k);
  OdGePoint3dArray controls;
  controls.append(OdGePoint3d(0, 0, 0));
  controls.append(OdGePoint3d(1, 2, 0));
  controls.append(OdGePoint3d(2, 0, 0));
  strokes.lines.clear();
  strokes.nurbsProc(OdGeNurbCurve3d(2, knots, controls));
  ASSERT_EQ(strokes.lines.size(), 1u);
  expectNear(strokes.lines[0].front(), OdGePoint3d(0, 0, 0));
  expectNear(strokes.lines[0].back(), OdGePoint3d(2, 0, 0));
  // Half way along, the weights are 1/4, 1/2 and 1/4, so the point is (0.5 + 0.5, 0.5 · 2) =
  // (1,1).
  expectNear(strokes.lines[0][strokes.lines[0].size() / 2], OdGePoint3d(1, 1, 0), 1e-9);

  const OdGePoint3d grid[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  // Two rows of three points enclose 1 × 2 = 2 faces.
  strokes.meshProc(2, 3, grid);
  EXPECT_EQ(strokes.areas.size(), 2u);
  // A face of 3, one of 4 and an index out of range (left out).
  const OdInt32 faces[] = {3, 0, 1, 4, 4, 1, 2, 5, 99};
  strokes.areas.clear();
  strokes.shellProc(6, grid, 9, faces);
  ASSERT_EQ(strokes.areas.size(), 2u);
  EXPECT_EQ(strokes.areas[0].size(), 3u);
  EXPECT_EQ(strokes.areas[1].size(), 3u);
}

TEST(GiGeometrySimplifier, TextBreaksIntoTheOutlinePolylinesOfItsCharacters)
{
  GiStrokes strokes;
  OdGiTextStyle style;
  const OdString text(L"HI");
  // Height 6, along y (turned a quarter): direction has the height times the width factor.
  strokes.textProc(OdGePoint3d(10, 0, 0), OdGeVector3d(0, 6, 0), OdGeVector3d(-6, 0, 0), text.c_str(), 2,
                   false, &style);
  ASSERT_EQ(strokes.lines.size(), 6u) << "three strokes each";
  // H's first stroke: up its left side, the full height.
  ASSERT_EQ(strokes.lines[0].size(), 2u);
  expectNear(strokes.lines[0][0], OdGePoint3d(10, 0, 0));
  // The up vector (-6,0,0) carries the foot (10,0) to the top (4,0).
  expectNear(strokes.lines[0][1], OdGePoint3d(4, 0, 0));
  for (const auto& line : strokes.lines)
    for (const OdGePoint3d& p : line) {
      EXPECT_GE(p.x, 4.0 - 1e-9);
      EXPECT_LE(p.x, 10.0 + 1e-9);
      EXPECT_GE(p.y, -1e-9);
      // Each character advances by 0.6 of the height, so two of them stay within 0.6 · 6 · 2 =
      // 7.2.
      EXPECT_LE(p.y, 0.6 * 6 * 2 + 1e-9);
    }
  // Codes become their signs; raw text keeps them.
  strokes.lines.clear();
  // The code %%d stands for the degree sign, which is one stroke. Taken raw, the same three
  // characters are drawn as two percent signs and a d.
  const OdString degrees(L"%%d");
  strokes.textProc(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, degrees.c_str(), 3, false,
                   &style);
  EXPECT_EQ(strokes.lines.size(), 1u);
  strokes.lines.clear();
  strokes.textProc(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, degrees.c_str(), 3, true,
                   &style);
  EXPECT_GT(strokes.lines.size(), 3u);
}

TEST(GiGeometrySimplifier, EveryPrintableCharacterHasStrokesInsideItsCell)
{
  // Cell of height 6 and width factor 1: glyphs 4 wide, descenders down to 2 below.
  for (OdChar c = 0x21; c < 0x7f; ++c) {
    SCOPED_TRACE(static_cast<int>(c));
    // No style is given here, so the strokes must come out without one.
    const auto strokes = OdGiGeometrySimplifier::textStrokes(OdGePoint3d(), OdGeVector3d(6, 0, 0),
                                                             OdGeVector3d(0, 6, 0), &c, 1, nullptr);
    ASSERT_FALSE(strokes.empty());
    for (const auto& stroke : strokes) {
      // A stroke of one point would make a polyline with no length.
      EXPECT_GE(stroke.size(), 2u);
      for (const OdGePoint3d& p : stroke) {
        EXPECT_GE(p.x, -1e-9);
        EXPECT_LE(p.x, 4.0 * 0.6 + 1e-9);
        EXPECT_GE(p.y, -2.0 - 1e-9);
        EXPECT_LE(p.y, 6.5 + 1e-9);
      }
    }
  }
  const OdChar space = L' ';
  EXPECT_TRUE(OdGiGeometrySimplifier::textStrokes(OdGePoint3d(), OdGeVector3d(6, 0, 0), OdGeVector3d(0, 6, 0),
                                                  &space, 1, nullptr)
                .empty());
}

TEST_F(VectorizerTest, FastExtCalcGivesTheBoxOfARotatedText)
{
  OdDbTextPtr text = OdDbText::createObject();
  text->setTextString(L"ABC");
  text->setPosition(OdGePoint3d(5, 5, 0));
  text->setHeight(2.0);
  text->setRotation(OdaPI2);
  const OdDbObjectId id = append(db->getModelSpaceId(), text);
  OdGiFastExtCalc calc;
  calc.setContext(context.get());
  OdDbEntityPtr entity = id.safeOpenObject();
  calc.addDrawable(entity.get());
  ASSERT_TRUE(calc.extents().isValidExtents());
  // Up the page: the characters' tops lie to the left (-x); 2 advances and a glyph along y.
  const double along = 0.6 * 2 * 2 + 0.4 * 2;
  expectNear(calc.extents().minPoint(), OdGePoint3d(3, 5, 0), 1e-9);
  expectNear(calc.extents().maxPoint(), OdGePoint3d(5, 5 + along, 0), 1e-9);

  // Other drawables add to it.
  calc.addDrawable(
    OdDbEntityPtr(addCircle(db->getModelSpaceId(), OdGePoint3d(20, 0, 0), 1.0).safeOpenObject()).get());
  // The circle about (20,0) with radius 1 pushes the right edge to 21 and the lower edge to -1,
  // while the text's box stays included.
  EXPECT_NEAR(calc.extents().maxPoint().x, 21.0, 1e-6);
  EXPECT_NEAR(calc.extents().minPoint().y, -1.0, 1e-6);
}

TEST_F(VectorizerTest, ABaseDeviceDrawsItsViewsDrawablesInDevicePixels)
{
  OdGsBaseDevicePtr device = OdGsBaseDevice::create();
  device->setContext(context.get());
  device->setOutput(&recorder);
  device->onSize(200, 100);
  OdGsViewPtr view = device->createView();
  ASSERT_TRUE(device->addView(view));
  // Refused because the eye and the target coincide, which leaves no direction to look in; the
  // next call is refused for its field of zero width.
  EXPECT_FALSE(view->setView(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis, 10, 10));
  EXPECT_FALSE(view->setView(OdGePoint3d(0, 0, 1), OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis, 0, 10));
  ASSERT_TRUE(view->setView(OdGePoint3d(0, 0, 1), OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis, 20, 10));
  // Held in a variable so that the entity stays open past the last update of the test.
  OdDbEntityPtr line = addLine(db->getModelSpaceId(), 0, 0, 10, 5).safeOpenObject();
  EXPECT_FALSE(view->add(nullptr, nullptr));
  ASSERT_TRUE(view->add(line.get(), nullptr));
  // Adding a drawable makes the picture stale; only the next update() draws it and makes the
  // device valid again.
  EXPECT_FALSE(device->isValid());
  device->update();
  EXPECT_TRUE(device->isValid());
  ASSERT_EQ(recorder.items.size(), 1u);
  // The target at the middle, 10 pixels a unit, y down.
  expectNear(recorder.items[0].points[0], OdGePoint3d(100, 50, 0));
  expectNear(recorder.items[0].points[1], OdGePoint3d(200, 0, 0));
  // A valid view is not drawn again.
  device->update();
  EXPECT_EQ(recorder.items.size(), 1u);
  device->invalidate();
  // Invalidating the device reaches its views, and that is what makes the next update draw the
  // line a second time.
  EXPECT_FALSE(view->isValid());
  device->update();
  EXPECT_EQ(recorder.items.size(), 2u);
  OdGsBaseDevicePtr other = OdGsBaseDevice::create();
  // A view can only be added to the device that created it.
  EXPECT_FALSE(other->addView(view));
}

TEST(GiRasterImage, RowsArePaddedAndCopiedWithinTheImage)
{
  OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(3, 2, 24);
  // Three pixels of 24 bits take 9 bytes, rounded up to a multiple of four: 12.
  EXPECT_EQ(image->scanLineSize(), 12u);
  image->scanLine(1)[0] = 7;
  EXPECT_EQ(image->scanLine(2), nullptr);
  // Room for exactly two rows, filled with 1 so that untouched bytes can be recognised.
  std::vector<OdUInt8> rows(24, 1);
  // Asks for five rows from row 1 on, but only one is left. Copying all five would write 60 bytes
  // into a buffer of 24.
  image->scanLines(rows.data(), 1, 5);
  EXPECT_EQ(rows[0], 7);
  EXPECT_EQ(rows[12], 1) << "rows beyond the image are left alone";
  // A width of zero still yields an object, and its height reads 0 although 5 was asked for.
  EXPECT_EQ(OdGiRasterImageMem::create(0, 5)->pixelHeight(), 0u);
}
} // namespace
