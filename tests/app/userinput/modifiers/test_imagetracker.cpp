/*
 * Checks how the image tracker turns two corners into a pixel size and when it lets go of its
 * document. The size cases state their rectangle in pixels and units() converts it through the
 * view's scale, so CalculateImageSize has to arrive back at those pixels.
 */
#include <gtest/gtest.h>

#include "cvytracker.h"
#include "support/userinput/inputtestsupport.h"
#include "userinput/cvyuserimagetracker.h"

using namespace noru::test::userinput;

namespace
{
class ImageTrackerTest : public InputTest
{
protected:
  // The view shows 30 pixels per drawing unit.
  double units(double pixels) const { return pixels / document->view.PixelsPerUnit(); }
};

struct SizeCase
{
  double widthPixels, heightPixels;
  int width, height;
};

class ImageSizeTest : public ImageTrackerTest, public ::testing::WithParamInterface<SizeCase>
{};

TEST_P(ImageSizeTest, PixelSizeOfTheRectangle)
{
  const SizeCase& c = GetParam();
  CVyUserImageTracker tracker(document.get());
  tracker.SetCorners(OdGePoint3d(1, 1, 0),
                     OdGePoint3d(1 + units(c.widthPixels), 1 + units(c.heightPixels), 0));
  CVyTrackerContext context(document.get(), &document->view);
  tracker.CalculateImageSize(&context);
  EXPECT_EQ(c.width, tracker.GetImageWidth());
  EXPECT_EQ(c.height, tracker.GetImageHeight());
}

// Each side is capped at 2048 on its own, so 5000 by 3000 loses its proportions. A side of 9 turns
// both results into -1, 300.5 drops its fraction, and a second corner left of the first still
// gives a positive 200.
INSTANTIATE_TEST_SUITE_P(Table, ImageSizeTest,
                         ::testing::Values(SizeCase{5000, 3000, 2048, 2048}, SizeCase{9, 500, -1, -1},
                                           SizeCase{300.5, 120, 300, 120}, SizeCase{-200, 100, 200, 100}));

TEST_F(ImageTrackerTest, ARotatedViewHasNoSize)
{
  document->view.setView(OdGePoint3d::kOrigin, OdGeVector3d(1, 1, 1), OdGeVector3d(0, 0, 1));
  CVyUserImageTracker tracker(document.get());
  tracker.SetCorners(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0));
  CVyTrackerContext context(document.get(), &document->view);
  tracker.CalculateImageSize(&context);
  EXPECT_EQ(-1, tracker.GetImageWidth());
  EXPECT_EQ(-1, tracker.GetImageHeight());
}

TEST_F(ImageTrackerTest, LetsGoOfItsDestroyedDocument)
{
  CVyUserImageTracker tracker(document.get());
  tracker.SetActive(true);
  // A notice that names another document, here null, must leave the tracker attached; the one
  // naming its own document detaches and deactivates it.
  tracker.DocumentToBeDestroyed(nullptr);
  EXPECT_EQ(document.get(), tracker.GetVyDocument());
  tracker.DocumentToBeDestroyed(document.get());
  EXPECT_EQ(nullptr, tracker.GetVyDocument());
  EXPECT_FALSE(tracker.IsActive());
}
} // namespace
