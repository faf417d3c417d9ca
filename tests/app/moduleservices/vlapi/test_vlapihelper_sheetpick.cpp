// The automation helper's nested pick on a sheet: when the sheet has nothing under the point, the
// set takes what the first viewport there shows; the input engine answers otherwise.
#include <gtest/gtest.h>

#include <memory>

#include "DbCircle.h"
#include "DbLine.h"
#include "DbViewport.h"
#include "cvyselectionsetimplprivate.h"
#include "moduleservices/cvyvlapihelperimpl.h"
#include "support/userinput/inputtestsupport.h"

namespace
{
using namespace noru::test::userinput;
using Ids = std::vector<OdDbObjectId>;

// Model space: a line (0,0)-(4,0) and a circle at (2,5) of radius 1. The sheet's space is
// current; its viewport at (150,100), 100 by 100, shows the model around the origin at twice
// its size.
class SheetPickHelperTest : public InputTest
{
protected:
  void SetUp() override
  {
    InputTest::SetUp();
    // The kernel's active document is the one whose engine picks.
    hub.manager.active = document.get();
    line = add(lineFrom(0, 0, 4, 0), drawing->getModelSpaceId());
    OdDbCirclePtr ring = OdDbCircle::createObject();
    ring->setCenter(OdGePoint3d(2, 5, 0));
    ring->setRadius(1.0);
    circle = add(ring, drawing->getModelSpaceId());
    OdDbViewportPtr vp = TwiceSizeSheetViewport();
    viewport = add(vp, drawing->getPaperSpaceId());
    drawing->setTILEMODE(false);
    drawing->setCVPORT(1);
    for (int i = 0; i < 4; ++i)
      testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  }
  static OdDbLinePtr lineFrom(double x0, double y0, double x1, double y1)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x0, y0, 0));
    l->setEndPoint(OdGePoint3d(x1, y1, 0));
    return l;
  }
  OdDbObjectId add(OdDbEntity* entity, const OdDbObjectId& spaceId)
  {
    entity->setDatabaseDefaults(drawing.get());
    OdDbBlockTableRecordPtr space = spaceId.safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  int pick(OdArray<OdGePoint3d> points = {})
  {
    CVyString prompt(L"Select entity");
    return helper.DoPaperSpaceSelection(set, prompt, nullptr, points, nullptr, 0);
  }
  Ids picked() const
  {
    auto* own = dynamic_cast<CVySelectionSetImplPrivate*>(set.get());
    return own ? own->GetIds() : Ids();
  }

  CVyVLAPIHelperImpl helper;
  std::unique_ptr<CVySelectionSet> set{new CVySelectionSetImplPrivate()};
  OdDbObjectId line, circle, viewport;
};

TEST_F(SheetPickHelperTest, TheSetTakesWhatTheViewportShowsWhenTheSheetHasNothingThere)
{
  struct Case
  {
    const char* what;
    const wchar_t* typed;
    OdArray<OdGePoint3d> points;
    int code;
    Ids ids;
  };
  const Case cases[] = {
    {"a typed pick on the model's line", L"154,100 ", {}, 5100, {line}},
    {"a pick point handed in on the circle's top", L"", {OdGePoint3d(154, 108, 0)}, 5100, {circle}},
    {"the sheet's own viewport border", L"100,120 ", {}, 5100, {}},
    {"nothing in the viewport there", L"190,140 ", {}, -5001, {}},
  };
  for (const Case& c : cases) {
    set.reset(new CVySelectionSetImplPrivate());
    testHost.waits = 0;
    typeAhead(c.typed);
    EXPECT_EQ(c.code, pick(c.points)) << c.what;
    const Ids expected = c.ids.empty() && c.code == 5100 ? Ids({viewport}) : c.ids;
    EXPECT_EQ(expected, picked()) << c.what;
    auto* own = dynamic_cast<CVySelectionSetImplPrivate*>(set.get());
    EXPECT_TRUE(own->GetPaperSpaceResults().empty() || own->GetTotal() != 0)
      << c.what << ": a set that took a viewport's entities keeps no paper-space results";
    if (!c.points.isEmpty()) {
      EXPECT_EQ(0, testHost.waits) << c.what << ": a point handed in asks nothing";
    }
  }
}

TEST_F(SheetPickHelperTest, WithoutADocumentOrASetOfTheEngine)
{
  // No set to pick into is refused, nothing asked.
  set.reset();
  EXPECT_EQ(-5001, pick({OdGePoint3d(154, 100, 0)}));
  struct Foreign : CVySelectionSet
  {
  };
  set.reset(new Foreign());
  EXPECT_EQ(-5001, pick({OdGePoint3d(154, 100, 0)}));

  // Without an active document the pick does nothing and answers normal.
  set.reset(new CVySelectionSetImplPrivate());
  hub.manager.active = nullptr;
  EXPECT_EQ(5100, pick({OdGePoint3d(154, 100, 0)}));
  EXPECT_TRUE(picked().empty());
}
} // namespace
