// Picks on a sheet with nested selection on: what lies under the point in model space, seen
// through the sheet's viewports, is kept per viewport beside the set's own entities.
#include <cmath>
#include <functional>
#include <vector>

#include "AbstractViewPE.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbViewport.h"
#include "cvyselectionsetimplprivate.h"
#include "support/sdk/drawingfixture.h"

namespace
{
using Ids = std::vector<OdDbObjectId>;

// Model space: a line (0,0)-(10,0) and a circle at (40,30) of radius 5 on layer "HIDDEN". The
// sheet: its own line (10,10)-(60,10), viewport "scaled" at (150,100), 100 by 100, showing
// model (20,20) at twice its size, and viewport "turned" at (300,100) showing model (0,0) at its
// size, turned a quarter.
class SheetPickTest : public DrawingTest
{
public:
  void SetUp() override
  {
    DrawingTest::SetUp();
    line = addLine(0, 0, 10, 0);
    circle = addCircle(40, 30, 5);
    OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr hidden = OdDbLayerTableRecord::createObject();
    hidden->setName(OdString(L"HIDDEN"));
    hiddenLayer = layers->add(hidden);
    OdDbEntityPtr ring = circle.safeOpenObject(OdDb::kForWrite);
    ring->setLayer(hiddenLayer);
    ring.release();

    OdDbLinePtr title = OdDbLine::createObject();
    title->setStartPoint(OdGePoint3d(10, 10, 0));
    title->setEndPoint(OdGePoint3d(60, 10, 0));
    sheetLine = onSheet(title);
    scaled = viewport(OdGePoint3d(150, 100, 0), OdGePoint2d(20, 20), 50.0, 0.0, 2);
    turned = viewport(OdGePoint3d(300, 100, 0), OdGePoint2d(0, 0), 100.0, M_PI / 2, 3);

    set.Clear();
    set.SetFilter(CVySelectionSetImplPrivate::Filter());
    set.SetDatabase(db());
    set.SetSpaceId(db()->getPaperSpaceId());
    set.SetNestedEntSelect(true);
  }
  OdDbObjectId onSheet(OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db());
    OdDbBlockTableRecordPtr sheet = db()->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    return sheet->appendOdDbEntity(entity);
  }
  OdDbObjectId viewport(const OdGePoint3d& centre, const OdGePoint2d& viewCentre, double viewHeight, double twist,
                        OdInt16 number)
  {
    OdDbViewportPtr vp = OdDbViewport::createObject();
    vp->setCenterPoint(centre);
    vp->setWidth(100.0);
    vp->setHeight(100.0);
    vp->setViewCenter(viewCentre);
    vp->setViewHeight(viewHeight);
    vp->setViewDirection(OdGeVector3d::kZAxis);
    vp->setTwistAngle(twist);
    vp->setNumber(number);
    vp->setOn();
    return onSheet(vp);
  }
  // Where a model point shows on the sheet through a viewport, by the view's own matrices.
  static OdGePoint3d onSheetThrough(const OdDbObjectId& viewportId, const OdGePoint3d& model)
  {
    OdDbViewportPtr vp = viewportId.safeOpenObject();
    const OdGePoint3d eye = OdAbstractViewPE::of(vp.get())->worldToEye(vp.get()) * model;
    const double scale = vp->height() / vp->viewHeight();
    const OdGePoint3d c = vp->centerPoint();
    return OdGePoint3d(c.x + scale * (eye.x - vp->viewCenter().x), c.y + scale * (eye.y - vp->viewCenter().y), 0);
  }
  // The viewports with results, each with its entities.
  std::vector<std::pair<OdDbObjectId, Ids>> throughViewports() const
  {
    std::vector<std::pair<OdDbObjectId, Ids>> out;
    for (const CVySelectionSetImplPrivate::PaperSpaceResult& r : set.GetPaperSpaceResults())
      out.emplace_back(r.viewportId, r.set ? r.set->GetIds() : Ids());
    return out;
  }

  OdDbObjectId line, circle, hiddenLayer, sheetLine, scaled, turned;
  CVySelectionSetImplPrivate set;
};
} // namespace

TEST_F(SheetPickTest, APickLooksThroughTheViewportItLiesIn)
{
  struct Case
  {
    const char* what;
    OdGePoint3d at;
    Ids own;
    OdDbObjectId viewport; // null: no paper-space result
    Ids through;
  };
  const Case cases[] = {
    {"the model's line at twice its size", OdGePoint3d(120, 60, 0), {}, scaled, {line}},
    {"the circle", OdGePoint3d(180, 120, 0), {}, scaled, {circle}},
    {"empty model inside the viewport", OdGePoint3d(150, 140, 0), {}, OdDbObjectId(), {}},
    {"the sheet's own line", OdGePoint3d(30, 10, 0), {sheetLine}, OdDbObjectId(), {}},
    {"the viewport's border", OdGePoint3d(100, 120, 0), {scaled}, OdDbObjectId(), {}},
    {"outside every viewport", OdGePoint3d(400, 400, 0), {}, OdDbObjectId(), {}},
    {"the line through the turned viewport", onSheetThrough(turned, OdGePoint3d(5, 0, 0)), {}, turned, {line}},
  };
  for (const Case& c : cases) {
    set.Clear();
    set.SelectByPoint(c.at, 0.5);
    EXPECT_EQ(c.own, set.GetIds()) << c.what;
    EXPECT_EQ(static_cast<int>(c.own.size()), set.GetTotal()) << c.what;
    const auto results = throughViewports();
    if (c.viewport.isNull()) {
      EXPECT_TRUE(results.empty()) << c.what;
    } else {
      ASSERT_EQ(1u, results.size()) << c.what;
      EXPECT_EQ(c.viewport, results[0].first) << c.what;
      EXPECT_EQ(c.through, results[0].second) << c.what;
    }
  }
}

TEST_F(SheetPickTest, TheTurnedViewportShowsTheLineUpright)
{
  // A quarter turn puts the model's x axis along the sheet's y axis (or against it).
  const OdGePoint3d start = onSheetThrough(turned, OdGePoint3d(0, 0, 0));
  const OdGePoint3d end = onSheetThrough(turned, OdGePoint3d(10, 0, 0));
  EXPECT_NEAR(start.x, end.x, 1e-9);
  EXPECT_NEAR(10.0, std::fabs(end.y - start.y), 1e-9);
  // Where the line would lie unturned finds nothing.
  set.SelectByPoint(OdGePoint3d(305, 100, 0), 0.5);
  EXPECT_TRUE(set.GetPaperSpaceResults().empty());
}

TEST_F(SheetPickTest, PicksThroughOneViewportGatherInOneResultUntilCleared)
{
  set.SelectByPoint(OdGePoint3d(120, 60, 0), 0.5);
  set.SelectByPoint(OdGePoint3d(180, 120, 0), 0.5);
  set.SelectByPoint(OdGePoint3d(30, 10, 0), 0.5);
  set.SelectByPoint(onSheetThrough(turned, OdGePoint3d(5, 0, 0)), 0.5);
  const auto results = throughViewports();
  ASSERT_EQ(2u, results.size());
  EXPECT_EQ(scaled, results[0].first);
  EXPECT_EQ(Ids({line, circle}), results[0].second);
  EXPECT_EQ(turned, results[1].first);
  EXPECT_EQ(Ids({line}), results[1].second);
  EXPECT_EQ(Ids({sheetLine}), set.GetIds());
  set.Clear();
  EXPECT_TRUE(set.GetPaperSpaceResults().empty());
  EXPECT_EQ(0, set.GetTotal());
}

TEST_F(SheetPickTest, OnlyANestedPickOnASheetThroughAViewportThatShowsLooksThrough)
{
  struct Case
  {
    const char* what;
    std::function<void(SheetPickTest&)> arrange;
    OdGePoint3d at;
    bool through;
  };
  const Case cases[] = {
    {"nested selection off", [](SheetPickTest& t) { t.set.SetNestedEntSelect(false); }, {120, 60, 0}, false},
    {"the set picks in model space", [](SheetPickTest& t) { t.set.SetSpaceId(OdDbObjectId()); }, {120, 60, 0}, false},
    {"the viewport is off",
     [](SheetPickTest& t) { OdDbViewportPtr(t.scaled.safeOpenObject(OdDb::kForWrite))->setOff(); }, {120, 60, 0},
     false},
    {"the layer is frozen in the viewport",
     [](SheetPickTest& t) {
       OdDbViewportPtr(t.scaled.safeOpenObject(OdDb::kForWrite))->freezeLayersInViewport({t.hiddenLayer});
     },
     {180, 120, 0}, false},
    {"the layer is frozen in another viewport",
     [](SheetPickTest& t) {
       OdDbViewportPtr(t.turned.safeOpenObject(OdDb::kForWrite))->freezeLayersInViewport({t.hiddenLayer});
     },
     {180, 120, 0}, true},
    {"the request's filter refuses lines",
     [](SheetPickTest& t) { t.set.SetFilter([](const OdDbEntity* e) { return !e->isKindOf(OdDbLine::desc()); }); },
     {120, 60, 0}, false},
    {"the sheet's own viewport (number 1)",
     [](SheetPickTest& t) { OdDbViewportPtr(t.scaled.safeOpenObject(OdDb::kForWrite))->setNumber(1); }, {120, 60, 0},
     false},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange(*this);
    set.SelectByPoint(c.at, 0.5);
    EXPECT_EQ(c.through, !set.GetPaperSpaceResults().empty()) << c.what;
    TearDown();
  }
}

TEST_F(SheetPickTest, InModelSpaceTheNestedPickTakesTheEntityItself)
{
  set.SetSpaceId(OdDbObjectId());
  set.SelectByPoint(OdGePoint3d(5, 0, 0), 0.5);
  EXPECT_EQ(Ids({line}), set.GetIds());
  EXPECT_TRUE(set.GetPaperSpaceResults().empty());
}
