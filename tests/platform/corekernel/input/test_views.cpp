/*
 * Checks how CVyView maps between world points and device pixels, and which field sizes, matrices
 * and palette CVyViewDrawInfo derives for drawing. A test first gives the view its device size and
 * field height, which together fix the scale, and then its target, direction and up vector. Points
 * then go through the view in both directions. In the draw info, output size and extents feed the
 * field size, and that feeds the world-to-device matrix. The expected values are small enough to
 * work out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "OdError.h"
#include "OdaDefs.h"
#include "cvyview.h"
#include "cvyviewdrawinfo.h"

namespace
{
// Compares with a tolerance because the coordinates come out of matrix products and divisions,
// where exact equality would fail on rounding.
void expectPoint(const OdGePoint3d& p, double x, double y, double z)
{
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}
} // namespace

// The steps share one view, so each expectation builds on the state left by the calls before it.
TEST(View, DeviceAndWorldPointsRoundTrip)
{
  CVyView view;
  view.setDeviceSize(200, 100);
  view.setFieldHeight(10);
  view.setView(OdGePoint3d(10, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  // 100 pixels of height over a field 10 high give 10 pixels per unit, and the 200 pixels of width
  // then span 20 units.
  EXPECT_DOUBLE_EQ(view.PixelsPerUnit(), 10);
  EXPECT_DOUBLE_EQ(view.fieldWidth(), 20);
  EXPECT_EQ(view.WorldToDevice(OdGePoint3d(10, 5, 0)), QPoint(100, 50));
  EXPECT_EQ(view.WorldToDevice(OdGePoint3d(0, 0, 0)), QPoint(0, 100)) << "y points down on the device";
  // Pixel (150, 20) is 50 right of and 30 above the middle (100, 50). At 10 pixels per unit that
  // is target (10, 5) plus (5, 3).
  expectPoint(view.ScreenToWorld(QPointF(150, 20)), 15, 8, 0);

  OdGePoint3d onPlane;
  ASSERT_TRUE(view.DevicePointOnPlane(QPointF(100, 50), OdGePlane(OdGePoint3d(0, 0, 3), OdGeVector3d::kZAxis),
                                      onPlane));
  expectPoint(onPlane, 10, 5, 3);
  // This plane contains the viewing direction Z, so the line of sight runs parallel to it and
  // there is no point to return.
  EXPECT_FALSE(
    view.DevicePointOnPlane(QPointF(0, 0), OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis), onPlane));

  view.Zoom(2);
  EXPECT_DOUBLE_EQ(view.fieldHeight(), 5);
  // A negative factor is ignored and the field height stays as it was; it does not throw.
  view.Zoom(-1);
  EXPECT_DOUBLE_EQ(view.fieldHeight(), 5);
  // The box is 40 by 10 and the device twice as wide as high, so width decides: the field becomes
  // 40 by 20, centred on (20, 5).
  view.ZoomToBox(OdGePoint3d(0, 0, 0), OdGePoint3d(40, 10, 0));
  EXPECT_DOUBLE_EQ(view.fieldWidth(), 40);
  expectPoint(view.target(), 20, 5, 0);
  view.Dolly(OdGeVector3d(1, 2, 0));
  expectPoint(view.target(), 21, 7, 0);

  EXPECT_THROW(view.setFieldHeight(0), OdError);
  // An up vector parallel to the direction leaves no way to orient the screen. The rejected call
  // passed the origin as target, so the next check shows that a failed setView leaves the old
  // target in place.
  EXPECT_THROW(view.setView(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kZAxis), OdError);
  expectPoint(view.target(), 21, 7, 0);
}

TEST(View, SideViewLooksAlongItsDirection)
{
  CVyView view;
  view.setDeviceSize(100, 100);
  view.setFieldHeight(10);
  // Looking from the front (-Y) with Z up: world X is right, Z is up.
  view.setView(OdGePoint3d(0, 0, 0), OdGeVector3d(0, -1, 0), OdGeVector3d::kZAxis);
  EXPECT_EQ(view.WorldToDevice(OdGePoint3d(5, 0, 0)), QPoint(100, 50));
  EXPECT_EQ(view.WorldToDevice(OdGePoint3d(0, 0, 5)), QPoint(50, 0));
}

TEST(ViewDrawInfo, MatricesMapTheFieldOntoTheOutput)
{
  CVyViewDrawInfo info;
  info.InitializeOutputSize(200, 100);
  info.InitializeViewByExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0)));
  // A square drawing in a wide output keeps its aspect: the field widens.
  EXPECT_DOUBLE_EQ(info.m_fieldHeight, 10);
  EXPECT_DOUBLE_EQ(info.m_fieldWidth, 20);
  const OdGeMatrix3d toDevice = info.GetWorldToDevice();
  // The field is centred on (5, 5) at 10 pixels per unit, so the origin lands 50 pixels left of
  // and 50 below the middle (100, 50), at (50, 100).
  expectPoint(toDevice * OdGePoint3d(5, 5, 0), 100, 50, 0);
  expectPoint(toDevice * OdGePoint3d(0, 0, 0), 50, 100, 0);
  expectPoint(CVyViewDrawInfo::GetAdjustedViewportMatrix(200, 100) * OdGePoint3d(-1, 1, 0), 0, 0, 0);
  // Half of the 20 by 10 field is (10, 5), which the projection scales to the corner (1, 1).
  expectPoint(CVyViewDrawInfo::GetAdjustedProjectionMatrix(20, 10, 200, 100) * OdGePoint3d(10, 5, 0), 1, 1,
              0);
  expectPoint(
    CVyViewDrawInfo::GetWorldToEyeMatrix(OdGePoint3d(1, 1, 1), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis) *
      OdGePoint3d(2, 3, 1),
    1, 2, 0);

  info.InitializePalette(ODRGB(33, 40, 48));
  ASSERT_EQ(info.m_palette.size(), 256u);
  EXPECT_EQ(info.m_palette[0], ODRGB(33, 40, 48));
  EXPECT_EQ(info.m_palette[1], ODRGB(255, 0, 0));
  EXPECT_EQ(info.m_palette[7], ODRGB(255, 255, 255));
  EXPECT_EQ(CVyViewDrawInfo::GetCadWindowId(OdDbObjectId()), 0u);

  CVyView view;
  view.setDeviceSize(64, 32);
  view.setFieldHeight(4);
  // The view replaces the output size and field set above: a 64 by 32 device with height 4 gives
  // width 8.
  info.InitializeFromVyView(&view);
  EXPECT_EQ(info.m_width, 64);
  EXPECT_DOUBLE_EQ(info.m_fieldWidth, 8);
  // A negative width is clamped to 0.
  info.InitializeOutputSize(-3, 5);
  EXPECT_EQ(info.m_width, 0);
}

// A turned view fits the whole box: each of its eight corners on the device, the widest of them
// on the device's edge, the box's middle in the device's middle.
TEST(View, ZoomToBoxInATurnedViewFitsEveryCorner)
{
  struct Case
  {
    const char* name;
    OdGePoint3d low, high;
    OdGeVector3d direction;
  };
  const Case cases[] = {
    {"cube from 1,1,1", OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 10), OdGeVector3d(1, 1, 1)},
    {"flat strip from 1,1,1", OdGePoint3d(0, 0, 0), OdGePoint3d(100, 10, 0), OdGeVector3d(1, 1, 1)},
    {"tall block from -1,-2,0.5", OdGePoint3d(-5, 0, -40), OdGePoint3d(5, 3, 40), OdGeVector3d(-1, -2, 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVyView view;
    view.setDeviceSize(200, 100);
    view.setFieldHeight(1);
    const OdGeVector3d dir = c.direction.normal();
    // Takes from Z its part along the direction, leaving an up vector at right angles to it. The
    // far target and the field height of 1 make sure that a good fit can only come from ZoomToBox.
    view.setView(OdGePoint3d(500, -300, 7), dir, OdGeVector3d::kZAxis - dir * dir.z);
    view.ZoomToBox(c.low, c.high);
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    // The bits of i choose low or high for x, y and z; i = 5 (binary 101) takes high x, low y and
    // high z.
    for (int i = 0; i < 8; ++i) {
      const QPointF p = view.WorldToScreen(
        OdGePoint3d(i & 1 ? c.high.x : c.low.x, i & 2 ? c.high.y : c.low.y, i & 4 ? c.high.z : c.low.z));
      left = std::min(left, p.x()), right = std::max(right, p.x());
      top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    EXPECT_GE(left, -1e-6);
    EXPECT_LE(right, 200 + 1e-6);
    EXPECT_GE(top, -1e-6);
    EXPECT_LE(bottom, 100 + 1e-6);
    // Only one of the two spans has to fill the device, since the box rarely has the device's
    // proportions.
    EXPECT_TRUE(std::fabs(right - left - 200) < 1e-6 || std::fabs(bottom - top - 100) < 1e-6)
      << "not fitted: " << left << ".." << right << " x " << top << ".." << bottom;
    const QPointF middle = view.WorldToScreen(c.low + (c.high - c.low) / 2);
    EXPECT_NEAR(middle.x(), 100, 1e-6);
    EXPECT_NEAR(middle.y(), 50, 1e-6);
  }
}
