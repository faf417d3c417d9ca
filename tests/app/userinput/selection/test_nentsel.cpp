// The nested entity pick of the input engine: into block references in model space, and on a
// sheet through its viewports into model space; the set's settings come back as they were.
#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbViewport.h"
#include "cvydatabase.h"
#include "selectiontestsupport.h"

using namespace noru::test::userinput;

namespace
{
using Ids = std::vector<OdDbObjectId>;

class NentselTest : public SelectionTest
{
protected:
  // The sheet's space current, with a viewport at (150,100), 100 by 100, showing the model
  // around the origin at twice its size: the short line's (2,0) lies at (154,100).
  void onSheet()
  {
    OdDbViewportPtr vp = TwiceSizeSheetViewport();
    vp->setDatabaseDefaults(drawing.get());
    OdDbBlockTableRecordPtr sheet = drawing->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    viewport = sheet->appendOdDbEntity(vp);
    sheet.release();
    drawing->setTILEMODE(false);
    drawing->setCVPORT(1);
  }
  int nentsel(OdGePoint3d& point, int given = 0)
  {
    return io().DoNentsel(CVyString(L"Select entity"), &set, nullptr, point, given, transform, containers, 0, 0,
                          nullptr);
  }
  OdDbObjectId viewport;
  OdGeMatrix3d transform;
  OdArray<OdDbObjectId> containers;
};

TEST_F(NentselTest, OnASheetThePickLooksThroughTheViewport)
{
  onSheet();
  struct Case
  {
    const char* what;
    const wchar_t* typed;
    int given; // the point handed in, nothing typed
    int code;
    Ids through;
  };
  const Case cases[] = {
    {"typed on the model's line", L"154,100 ", 0, -5001, {shortLine}},
    {"handed in on the model's circle", L"", 1, -5001, {circle}},
    {"typed where the viewport shows nothing", L"190,140 ", 0, -5001, {}},
  };
  const OdGePoint3d handedIn(154, 108, 0); // the circle's top (2,6)
  for (const Case& c : cases) {
    set.Clear();
    testHost.waits = 0;
    typeAhead(c.typed);
    OdGePoint3d point = c.given ? handedIn : OdGePoint3d(-7, -7, 0);
    containers.push_back(circle);
    EXPECT_EQ(c.code, nentsel(point, c.given)) << c.what;
    // The sheet holds nothing there; what the viewport shows is the set's paper-space result.
    EXPECT_TRUE(set.IsEmpty()) << c.what;
    EXPECT_TRUE(containers.isEmpty()) << c.what;
    EXPECT_TRUE(transform.isEqualTo(OdGeMatrix3d::kIdentity)) << c.what;
    if (c.through.empty()) {
      EXPECT_TRUE(set.GetPaperSpaceResults().empty()) << c.what;
    } else {
      ASSERT_EQ(1u, set.GetPaperSpaceResults().size()) << c.what;
      EXPECT_EQ(viewport, set.GetPaperSpaceResults()[0].viewportId) << c.what;
      EXPECT_EQ(c.through, set.GetPaperSpaceResults()[0].set->GetIds()) << c.what;
      EXPECT_NE(OdGePoint3d(-7, -7, 0), point) << c.what << ": the pick point is the point picked";
    }
    if (c.given) {
      EXPECT_EQ(0, testHost.waits) << c.what << ": a point handed in asks nothing";
    }
    // The request's switches do not stay on the set.
    EXPECT_FALSE(set.GetNestedEntSelect()) << c.what;
    EXPECT_FALSE(set.GetSubentitySelection()) << c.what;
    EXPECT_TRUE(set.GetSpaceId().isNull()) << c.what;
  }
}

TEST_F(NentselTest, OnTheSheetItselfTheSheetsEntityIsPicked)
{
  onSheet();
  // (100,120) is the viewport's left border.
  typeAhead(L"100,120 ");
  OdGePoint3d point;
  EXPECT_EQ(5100, nentsel(point));
  EXPECT_EQ(Ids({viewport}), set.GetIds());
  EXPECT_EQ(OdGePoint3d(100, 120, 0), point);
}

TEST_F(NentselTest, InModelSpaceThePickReachesIntoAReference)
{
  OdDbBlockTablePtr blocks = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(L"BAR"));
  const OdDbObjectId blockId = blocks->add(block);
  OdDbLinePtr bar = OdDbLine::createObject();
  bar->setStartPoint(OdGePoint3d(0, 0, 0));
  bar->setEndPoint(OdGePoint3d(2, 0, 0));
  bar->setDatabaseDefaults(drawing.get());
  const OdDbObjectId barId = block->appendOdDbEntity(bar);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(blockId);
  reference->setPosition(OdGePoint3d(20, 0, 0));
  const OdDbObjectId referenceId = append(reference);
  blocks.release();
  block.release();

  typeAhead(L"21,0 ");
  OdGePoint3d point;
  EXPECT_EQ(5100, nentsel(point));
  EXPECT_EQ(Ids({referenceId}), set.GetIds());
  ASSERT_EQ(1u, containers.size());
  EXPECT_EQ(referenceId, containers[0]);
  EXPECT_TRUE(transform.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(20, 0, 0))));
  EXPECT_EQ(OdGePoint3d(21, 0, 0), point);
  EXPECT_EQ(OdGePoint3d(21, 0, 0), drawing->getLASTPOINT()) << "a pick sets the last point";
  (void)barId;
}

TEST_F(NentselTest, EnterAndEmptyPicks)
{
  typeAhead(L"\n");
  OdGePoint3d point;
  EXPECT_EQ(-5005, nentsel(point)) << "Enter alone";
  typeAhead(L"50,50 ");
  EXPECT_EQ(-5001, nentsel(point)) << "nothing under the point";
  EXPECT_EQ(OdGePoint3d(50, 50, 0), point);
  EXPECT_EQ(-5001, io().DoNentsel(CVyString(), nullptr, nullptr, point, 0, transform, containers, 0, 0, nullptr))
    << "no set";
}
} // namespace
