// The result collector: what each re-drawn primitive becomes (a zero-length segment a point, a
// closed arc a circle, a degenerate ellipse a line as long as its radius), with the context's
// current primitive as source, and nothing while no node is current.
#include <gtest/gtest.h>

#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "support/sdk/dbtestsupport.h"
#include "Drawcomparecore/Graphics/DrawcompareDbCollector.h"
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
