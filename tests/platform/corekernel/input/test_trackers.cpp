/*
 * Sets values on an input tracker that wraps an SDK point tracker and checks what comes out at
 * both ends. A recording point tracker counts the points passed on, and a tracker context collects
 * the drawables drawn. The last test covers the base drawable, which reports no extents.
 */
#include <gtest/gtest.h>

#include "RxObjectImpl.h"
#include "cvytracker.h"
#include "support/sdk/recordingpointtracker.h"

namespace
{
// A drawable with fixed, valid extents: the unit square.
class BoxDrawable : public OdGiDrawable
{
public:
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    extents.set(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
    return eOk;
  }
};
} // namespace

TEST(EdInputTracker, ForwardsThePointAndDrawsItsDrawables)
{
  OdSmartPtr<OdEdPointTracker> sdkTracker = OdRxObjectImpl<RecordingPointTracker>::createObject();
  CVyEdInputTracker tracker(nullptr, sdkTracker.get());
  EXPECT_EQ(tracker.GetName().ansi_str(), "CVyEdInputTracker");
  tracker.setValue(OdGePoint3d(1, 2, 3));
  // The cast holds because the object was created as this type above.
  auto* point = static_cast<RecordingPointTracker*>(sdkTracker.get());
  EXPECT_EQ(point->calls, 1);
  EXPECT_TRUE(point->last.isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_FALSE(tracker.HasFinalValue());
  // A final value is passed on like any other, so the count goes to 2.
  tracker.setValueFinal(OdGePoint3d(4, 5, 6));
  EXPECT_TRUE(tracker.HasFinalValue());
  EXPECT_EQ(point->calls, 2);

  OdSmartPtr<OdGiDrawable> box = OdRxObjectImpl<BoxDrawable>::createObject();
  tracker.AddDrawable(box.get());
  // Adding the same drawable again, or a null one, changes nothing: one entry stays.
  tracker.AddDrawable(box.get());
  tracker.AddDrawable(nullptr);
  ASSERT_EQ(tracker.GetDrawables().size(), 1u);
  tracker.SetDecoration(CVyTrackerContext::kHighlighted);
  CVyTrackerContext context;
  tracker.DrawTracker(&context);
  ASSERT_EQ(context.DrawnItems().size(), 1u);
  EXPECT_EQ(context.DrawnItems()[0].decoration, CVyTrackerContext::kHighlighted);
  // Turning the preview off stops the drawing but keeps the drawable in the list.
  tracker.EnablePreview(false);
  context.ClearDrawn();
  tracker.DrawTracker(&context);
  EXPECT_TRUE(context.DrawnItems().empty()) << "no preview, nothing drawn";
  tracker.RemoveDrawable(box.get());
  EXPECT_TRUE(tracker.GetDrawables().empty());

  // A tracker without an SDK tracker still keeps the value.
  CVyEdInputTracker plain(nullptr, nullptr);
  plain.setValue(OdGePoint3d(7, 7, 7));
  EXPECT_TRUE(plain.GetValue().isEqualTo(OdGePoint3d(7, 7, 7)));
  EXPECT_TRUE(plain.IsSuitableForContext(nullptr));
}

TEST(GiDrawable, ExtentsUnknownByDefault)
{
  OdStaticRxObject<OdGiDrawable> plain;
  OdGeExtents3d ext;
  // The failing call must leave the extents invalid, as they were constructed.
  EXPECT_EQ(plain.getGeomExtents(ext), eInvalidExtents);
  EXPECT_FALSE(ext.isValidExtents());
}
