// The previews of the block editor's creation dialogues: the point marker, the element preview
// drawn from the points and the cursor, and the activity's area frame.
#include "moduletestsupport.h"

#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/ui/VyCustBlockPreviewTrackers.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "Gi/GiBaseVectorizer.h"
#include "support/sdk/girecorder.h"

#include <gtest/gtest.h>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// All four transforms are identity, so model, world and eye coordinates coincide and a recorded x
// can be compared directly with the x a test passed in.
class FlatViewport : public OdGiViewport
{
public:
  OdGeMatrix3d getModelToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToModelTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getWorldToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGePoint3d getCameraLocation() const override { return OdGePoint3d(0, 0, 1); }
  OdGePoint3d getCameraTarget() const override { return OdGePoint3d::kOrigin; }
  OdGeVector3d getCameraUpVector() const override { return OdGeVector3d::kYAxis; }
  bool isPerspective() const override { return false; }
  // Ten pixels make one unit, so a size of 20 pixels is 2 drawing units.
  double pixelsPerUnit() const override { return 10.0; }
  OdUInt32 viewportId() const override { return 0; }
};

// Joins viewport, vectorizer and recorder so that what a drawable's viewportDraw sends to draw
// ends up in recorder.items. The constructor hands the members one another's addresses, so a
// Recording has to stay where it was built.
struct Recording
{
  // Declared before draw, as is recorder: members are destroyed in reverse order, so draw goes
  // before the two objects it was given pointers to.
  FlatViewport viewport;
  GiRecorder recorder;
  OdGiBaseVectorizer draw;
  Recording()
  {
    draw.setViewport(&viewport);
    draw.setOutput(&recorder);
    recorder.vectorizer = &draw;
  }
};

OdArray<OdGePoint3d> pts(std::initializer_list<OdGePoint3d> list)
{
  OdArray<OdGePoint3d> out;
  for (const OdGePoint3d& p : list)
    out.append(p);
  return out;
}

class PreviewTrackersTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    VyCustBlockModuleRegistry::Init();
  }
};

TEST_F(PreviewTrackersTest, PointMarkerMarksTheNearestPointAndTheFirstOfEqualOnes)
{
  CVyCustBlockParameterPointPreviewInputTracker marker(pts({OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)}));
  // The cursor is 2 away from both points, so this is the tie, and the lower index wins.
  marker.setValue(OdGePoint3d(2, 0, 0));
  EXPECT_EQ(marker.GetMarkedIndex(), 0u);
  // The distances are now about 3.16 to index 0 and 1.41 to index 1.
  marker.setValue(OdGePoint3d(3, 1, 0));
  EXPECT_EQ(marker.GetMarkedIndex(), 1u);
  Recording recording;
  // By the Gi convention false from worldDraw asks for a viewportDraw for the viewport, which the
  // test then calls by hand. The null argument shows that worldDraw does not need its context
  // here.
  EXPECT_FALSE(marker.GetDrawable()->worldDraw(nullptr));
  marker.GetDrawable()->viewportDraw(&recording.draw);
  EXPECT_FALSE(recording.recorder.items.empty()) << "a circled cross at the marked point";
  for (const auto& item : recording.recorder.items)
    EXPECT_EQ(item.color, 1);

  // Braces are needed: with round brackets the line would declare a function instead of a tracker.
  CVyCustBlockParameterPointPreviewInputTracker none{OdArray<OdGePoint3d>()};
  none.setValue(OdGePoint3d(1, 1, 0));
  Recording empty;
  none.GetDrawable()->viewportDraw(&empty.draw);
  EXPECT_TRUE(empty.recorder.items.empty());
}

TEST_F(PreviewTrackersTest, FramePreviewWaitsForTheCursorAndClosesAPolygon)
{
  const struct
  {
    OdArray<OdGePoint3d> points;
    bool rectangle;
    // Outline points expected once the cursor is at (3,3). A rectangle keeps two corners and one
    // point gives a single segment; two polygon points plus the cursor plus the first point again
    // make 4.
    unsigned outline;
  } rows[] = {
    {pts({OdGePoint3d(0, 0, 0)}), true, 2},
    {pts({OdGePoint3d(0, 0, 0)}), false, 2},
    {pts({OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0)}), false, 4},
    {OdArray<OdGePoint3d>(), true, 0},
  };
  for (const auto& row : rows) {
    CVyCustBlockParameterRectPreview preview(nullptr, row.points, row.rectangle);
    CVyCustBlockParameterRectPreview::InputTracker* tracker = preview.GetTracker();
    EXPECT_TRUE(preview.GetOutline().isEmpty()) << "nothing before the cursor moves";
    tracker->setValue(OdGePoint3d(3, 3, 0));
    const OdArray<OdGePoint3d> outline = preview.GetOutline();
    ASSERT_EQ(outline.size(), row.outline);
    if (row.outline > 2)
      EXPECT_TRUE(outline.last().isEqualTo(outline.first()));
    // The cursor comes right after the fixed points: index 1 for a rectangle, index 2 for the
    // polygon of two points, whose closing copy is at 3.
    if (row.outline)
      EXPECT_TRUE(outline[row.rectangle ? 1 : row.points.size()].isEqualTo(OdGePoint3d(3, 3, 0)));
  }
  // A finished frame, with no input tracker, stands as it is.
  CVyCustBlockParameterRectPreview finished(nullptr, pts({OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0)}), true);
  EXPECT_EQ(finished.GetOutline().size(), 2u);
}

TEST_F(PreviewTrackersTest, ElementPreviewDrawsTheKindFromThePointsAndTheCursor)
{
  OdSmartPtr<CVyCustBlockParameterUtilsPE> linear = CVyCustBlockParameterUtilsPE::cast(
    CVyCustBlockElementUtilsPE::GetUtils(CVyDbCustBlockLinearParameterEntity::desc()).get());
  ASSERT_FALSE(linear.isNull());
  CVyDatabaseImplPtr drawing = newDrawing();
  const OdArray<OdGePoint3d> points = pts({OdGePoint3d(0, 0, 0)});
  // More label names than the kind has labels: only the kind's are taken.
  CVyCustBlockParameterPreviewInputTrackerImpl preview(drawing.get(), linear, points,
                                                       {CVyString(L"Width"), CVyString(L"Extra")}, 0);
  EXPECT_TRUE(preview.GetCursor().isEqualTo(OdGePoint3d::kOrigin));
  preview.setValue(OdGePoint3d(10, 0, 0));
  ASSERT_EQ(preview.GetDrawables().size(), 1u);
  EXPECT_FALSE(preview.GetDrawables()[0]->worldDraw(nullptr));
  Recording recording;
  preview.GetDrawables()[0]->viewportDraw(&recording.draw);
  EXPECT_FALSE(recording.recorder.items.empty()) << "the element between the point and the cursor";
  // The only fixed point lies at x = 0, so a recorded point beyond 9 can only come from the cursor
  // at x = 10.
  bool reachesCursor = false;
  for (const auto& item : recording.recorder.items)
    for (const auto& p : item.points)
      reachesCursor = reachesCursor || p.x > 9.0;
  EXPECT_TRUE(reachesCursor);
}
} // namespace
