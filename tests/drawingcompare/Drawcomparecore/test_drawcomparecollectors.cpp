// The result collector: what each re-drawn primitive becomes (a zero-length segment a point, a
// closed arc a circle, a degenerate ellipse a line as long as its radius), with the context's
// current primitive as source, and nothing while no node is current.
#include <gtest/gtest.h>

#include <cmath>

#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "OdError.h"
#include "DbSpline.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "support/sdk/dbtestsupport.h"
#include "Drawcomparecore/Graphics/DrawcompareDbCollector.h"
#include "Drawcomparecore/Graphics/DrawcompareGeCollector.h"
#include "Gi/GiBaseVectorizer.h"
#include "Drawcomparecore/Model/DrawcompareContext.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"

namespace noru::test::drawcompare
{
namespace
{
using Drawcompare::GeData;
using Drawcompare::Object;

class Collectors : public DbTest
{
protected:
  // Re-draws one primitive into the collector as the classification does.
  const Drawcompare::TDataSet<Drawcompare::DbData>& redraw(std::shared_ptr<OdGeEntity3d> curve)
  {
    auto* data = new GeData();
    data->m_pCurve = std::move(curve);
    m_node.AppendGeData(data);
    m_context.Push(&m_node, data);
    data->DrawCurve(m_collector);
    m_context.Pop();
    return m_node.GetDbData();
  }
  void SetUp() override { m_collector.SetContext(&m_context); }

  Object m_node{OdDbObjectId(), nullptr};
  Drawcompare::Context m_context;
  Drawcompare::DbCollector m_collector;
};

TEST_F(Collectors, EachPrimitiveComesBackAsTheEntityOfItsKind)
{
  const auto& made = redraw(std::make_shared<OdGeLineSeg3d>(OdGePoint3d(1, 2, 0), OdGePoint3d(1, 2, 0)));
  ASSERT_EQ(made.size(), 1u);
  EXPECT_FALSE(OdDbPoint::cast(made[0]->m_pEntity.get()).isNull()) << "a zero-length segment is a point";
  EXPECT_EQ(made[0]->m_pGeData, m_node.GetGeData()[0]);

  redraw(std::make_shared<OdGeLineSeg3d>(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)));
  OdDbLinePtr line = OdDbLine::cast(made[1]->m_pEntity.get());
  ASSERT_FALSE(line.isNull());
  EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 0, 0));

  redraw(std::make_shared<OdGeCircArc3d>(OdGePoint3d(3, 3, 0), OdGeVector3d::kZAxis, 2.0));
  OdDbCirclePtr circle = OdDbCircle::cast(made[2]->m_pEntity.get());
  ASSERT_FALSE(circle.isNull());
  EXPECT_DOUBLE_EQ(circle->radius(), 2.0);

  // A minor radius below 1e-10 (the SDK makes none of 0), major radius 4: a line of length 4
  // centred on the centre.
  redraw(std::make_shared<OdGeEllipArc3d>(OdGePoint3d(10, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                          4.0, 1e-12));
  OdDbLinePtr flat = OdDbLine::cast(made[3]->m_pEntity.get());
  ASSERT_FALSE(flat.isNull());
  EXPECT_EQ(flat->startPoint(), OdGePoint3d(8, 0, 0));
  EXPECT_EQ(flat->endPoint(), OdGePoint3d(12, 0, 0));

  redraw(std::make_shared<OdGeEllipArc3d>(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                          4.0, 2.0, 0.0, 1.5707963267948966));
  OdDbEllipsePtr ellipse = OdDbEllipse::cast(made[4]->m_pEntity.get());
  ASSERT_FALSE(ellipse.isNull());
  EXPECT_DOUBLE_EQ(ellipse->radiusRatio(), 0.5);
  EXPECT_NEAR(ellipse->endParam(), 1.5707963267948966, 1e-12);
}

TEST(EllipseBounds, ParametersBecomeAnglesFromTheMajorAxisOnTheirOwnTurn)
{
  const double pi = 3.141592653589793, twoPi = 6.283185307179586;
  struct Case
  {
    double param, ratio, angle;
  } cases[] = {
    {0.0, 0.5, 0.0},
    {5e-11, 0.5, 0.0},           // next to 0: exactly 0
    {twoPi - 5e-11, 0.5, twoPi}, // next to 2 pi: exactly 2 pi
    {pi / 2, 0.5, pi / 2},
    {pi / 4, 0.5, std::atan2(0.5 * std::sin(pi / 4), std::cos(pi / 4))},
    {3 * pi / 2, 0.5, 3 * pi / 2}, // atan2 answers -pi/2: moved up a turn
    {-pi / 2, 0.5, -pi / 2},
    {twoPi + pi / 4, 0.5, twoPi + std::atan2(0.5 * std::sin(pi / 4), std::cos(pi / 4))},
    {pi, 1.0, pi},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Drawcompare::DbCollector::ParamToAngle(c.param, c.ratio), c.angle, 1e-12) << c.param;
}

TEST_F(Collectors, AnEllipticalArcKeepsItsBoundsThroughTheAnglesOfTheEntity)
{
  const double pi = 3.141592653589793;
  const auto& made = redraw(std::make_shared<OdGeEllipArc3d>(
    OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4.0, 2.0, pi / 4, 3 * pi / 2));
  ASSERT_EQ(made.size(), 1u);
  OdDbEllipsePtr ellipse = OdDbEllipse::cast(made[0]->m_pEntity.get());
  ASSERT_FALSE(ellipse.isNull());
  EXPECT_NEAR(ellipse->startAngle(), std::atan2(0.5 * std::sin(pi / 4), std::cos(pi / 4)), 1e-12);
  EXPECT_NEAR(ellipse->endAngle(), 3 * pi / 2, 1e-12);
  // The entity draws the arc it came from.
  EXPECT_NEAR(ellipse->startParam(), pi / 4, 1e-12);
  EXPECT_NEAR(ellipse->endParam(), 3 * pi / 2, 1e-12);
  OdGePoint3d start;
  ASSERT_EQ(ellipse->getStartPoint(start), eOk);
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(4 * std::cos(pi / 4), 2 * std::sin(pi / 4), 0)));
}

TEST_F(Collectors, ARationalCurveBecomesASplineWithItsWeights)
{
  // A quarter circle as a rational quadratic: the middle weight is cos 45 degrees.
  OdGeDoubleArray knots;
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
    knots.append(k);
  OdGePoint3dArray points;
  points.append(OdGePoint3d(1, 0, 0));
  points.append(OdGePoint3d(1, 1, 0));
  points.append(OdGePoint3d(0, 1, 0));
  OdGeDoubleArray weights;
  for (double w : {1.0, std::sqrt(0.5), 1.0})
    weights.append(w);
  auto curve = std::make_shared<OdGeNurbCurve3d>(2, OdGeKnotVector(knots), points, weights);
  const auto& made = redraw(curve);
  ASSERT_EQ(made.size(), 1u);
  OdDbSplinePtr spline = OdDbSpline::cast(made[0]->m_pEntity.get());
  ASSERT_FALSE(spline.isNull());
  int degree = 0;
  bool rational = false, closed = true, periodic = true;
  OdGePoint3dArray cps;
  OdGeDoubleArray ks, ws;
  double tol = 0.0;
  spline->getNurbsData(degree, rational, closed, periodic, cps, ks, ws, tol);
  EXPECT_EQ(degree, 2);
  EXPECT_TRUE(rational);
  EXPECT_FALSE(closed);
  EXPECT_FALSE(periodic);
  ASSERT_EQ(ws.size(), 3u);
  EXPECT_NEAR(ws[1], std::sqrt(0.5), 1e-12);

  // Drawn from the entity it is the same quarter circle.
  const std::vector<double> kept = spline->weights();
  ASSERT_EQ(kept.size(), 3u);
  const OdGeNurbCurve3d back(degree, OdGeKnotVector(ks), cps, ws);
  EXPECT_TRUE(back.evalPoint(0.5).isEqualTo(curve->evalPoint(0.5), OdGeTol(1e-12)));
  EXPECT_NEAR(back.evalPoint(0.5).asVector().length(), 1.0, 1e-12);
}

// The vectorizing side: text is compared as the strokes of its glyphs, drawn unfilled, and the
// fill type the drawing had comes back after it; ignored text gives nothing.
TEST_F(Collectors, TextBecomesUnfilledStrokesAndTheFillTypeComesBack)
{
  struct Watching : Drawcompare::GeCollector
  {
    OdGiBaseVectorizer* traits = nullptr;
    std::vector<OdGiFillType> seen;
    void polylineOut(OdInt32 count, const OdGePoint3d* points) override
    {
      seen.push_back(traits->fillType());
      GeCollector::polylineOut(count, points);
    }
  } collector;
  OdGiBaseVectorizer vectorizer;
  vectorizer.setFillType(kOdGiFillAlways);
  collector.traits = &vectorizer;
  collector.setDrawContext(&vectorizer);
  collector.SetContext(&m_context);
  const OdChar text[] = {'A', 'B', 0};
  m_context.Push(&m_node, nullptr);
  collector.textProc(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, text, 2, false,
                     nullptr);
  const size_t strokes = m_node.GetGeData().size();
  collector.SetTextIgnored(true);
  collector.textProc(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, text, 2, false,
                     nullptr);
  m_context.Pop();
  EXPECT_GT(strokes, 2u) << "the glyphs' strokes";
  EXPECT_EQ(m_node.GetGeData().size(), strokes) << "ignored text adds nothing";
  ASSERT_FALSE(collector.seen.empty());
  for (OdGiFillType fill : collector.seen)
    EXPECT_EQ(fill, kOdGiFillNever);
  EXPECT_EQ(vectorizer.fillType(), kOdGiFillAlways);
}

// The forms a drawable may draw in beside the centre ones: a full circle through three points, an
// arc through three, an arc with a width (the width left aside); the result collector leaves the
// wide arc to the simplifier.
TEST_F(Collectors, ThreePointCirclesArcsAndWideArcsBecomeExactCurves)
{
  Drawcompare::GeCollector collector;
  collector.SetContext(&m_context);
  m_context.Push(&m_node, nullptr);
  OdGiConveyorGeometry& sink = collector;
  sink.circleProc(OdGePoint3d(2, 0, 0), OdGePoint3d(0, 2, 0), OdGePoint3d(-2, 0, 0));
  sink.circularArcProc(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0), kOdGiArcSimple);
  // Points on one line make no circle: the SDK's error goes to the vectorizer.
  EXPECT_THROW(sink.circleProc(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)), OdError);
  const OdGeEllipArc3d wide(OdGePoint3d(5, 5, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 3.0, 1.0);
  EXPECT_TRUE(sink.ellipArcProc(wide, 0.25));
  m_context.Pop();

  const auto& made = m_node.GetGeData();
  ASSERT_EQ(made.size(), 3u);
  const auto* circle = dynamic_cast<const OdGeCircArc3d*>(made[0]->m_pCurve.get());
  ASSERT_NE(circle, nullptr);
  EXPECT_NEAR(circle->radius(), 2.0, 1e-9);
  EXPECT_NEAR(circle->startAng(), 0.0, 1e-12);
  EXPECT_NEAR(circle->endAng(), Oda2PI, 1e-12);
  const auto* half = dynamic_cast<const OdGeCircArc3d*>(made[1]->m_pCurve.get());
  ASSERT_NE(half, nullptr);
  EXPECT_NEAR(half->endAng() - half->startAng(), OdaPI, 1e-9);
  const auto* ellipse = dynamic_cast<const OdGeEllipArc3d*>(made[2]->m_pCurve.get());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_NEAR(ellipse->majorRadius(), 3.0, 1e-12);

  // Without a node nothing is kept, and a wide arc still counts as handled.
  Drawcompare::Context idle;
  Drawcompare::GeCollector quiet;
  quiet.SetContext(&idle);
  EXPECT_TRUE(static_cast<OdGiConveyorGeometry&>(quiet).ellipArcProc(wide, 0.25));
  EXPECT_FALSE(static_cast<OdGiConveyorGeometry&>(m_collector).ellipArcProc(wide, 0.25));
  EXPECT_TRUE(m_node.GetDbData().empty());
}

TEST_F(Collectors, NothingIsRecordedWithoutACurrentNode)
{
  Drawcompare::Context idle;
  Drawcompare::DbCollector collector;
  collector.SetContext(&idle);
  const OdGePoint3d points[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
  collector.polylineProc(2, points, nullptr, -1);
  collector.circleProc(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
  EXPECT_TRUE(m_node.GetDbData().empty());
}
} // namespace
} // namespace noru::test::drawcompare
