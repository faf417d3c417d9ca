// The glow of highlighted trackers on the core profile's programs, read back by pixels: a line in
// filter buffer 0 becomes a wider band of the glow colour, blurred towards its edges, in filter
// buffer 3 (4 for the dynamic trackers), and the blit lays it over a picture at the opacity.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "cvygldisplaydevice.h"
#include "cvyglframebuffer.h"
#include "cvyglimplcommon.h"
#include "render/core/corerendererfixture.h"

namespace noru::test::render
{
namespace
{
using Rgba = std::array<int, 4>;
constexpr uint32_t kGlowColor = 0xFFA952u; // red 0x52, green 0xA9, blue 0xFF
constexpr int kLine = 32;

class GlowFilters : public CoreRendererFixture
{
protected:
  CVyGLImplCommon& gl() { return dynamic_cast<CVyGLImplCommon&>(m_platform->GetGLAPI()); }
  Rgba Read(int x, int y)
  {
    unsigned char rgba[4] = {};
    m_platform->GetCoreFunctions()->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  // Filter buffer 0 holds an opaque red vertical line one pixel wide at column kLine, the rest
  // transparent; then the filters run.
  void LineThroughFilters(int behaviour, bool sharpOverlay, double lineWidth = 1.0)
  {
    gl().resizeFilteringFBOs(kSize, kSize);
    for (int i = 0; i < 5; ++i)
      ASSERT_NE(gl().GetFilterFBO(i), nullptr) << i;
    ASSERT_TRUE(gl().GetFilterFBO(0)->Bind());
    auto* f = m_platform->GetCoreFunctions();
    f->glViewport(0, 0, kSize, kSize);
    f->glDisable(GL_SCISSOR_TEST);
    f->glClearColor(0, 0, 0, 0);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f->glEnable(GL_SCISSOR_TEST);
    f->glScissor(kLine, 0, 1, kSize);
    f->glClearColor(1, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT);
    f->glDisable(GL_SCISSOR_TEST);
    gl().Traits().m_lineWidth = lineWidth;
    CVyGLDisplayDevice::RunGlowFilters(gl(), kSize, kSize, behaviour, kGlowColor, 0.8, sharpOverlay);
    ASSERT_EQ(f->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // Columns of the row that the glow reaches (alpha above zero).
  int BandWidth(int y)
  {
    int n = 0;
    for (int x = 0; x < kSize; ++x)
      n += Read(x, y)[3] > 0 ? 1 : 0;
    return n;
  }
};
} // namespace

TEST_F(GlowFilters, ALineBecomesAWiderBlurredBandOfTheGlowColour)
{
  LineThroughFilters(0, false);
  ASSERT_TRUE(gl().GetFilterFBO(3)->Bind());
  const int y = kSize / 2;
  // Three pixels of blur on each side of the line.
  EXPECT_EQ(BandWidth(y), 7);
  EXPECT_EQ(Read(kLine - 4, y)[3], 0);
  EXPECT_EQ(Read(kLine + 4, y)[3], 0);
  // Brightest on the line, fading outwards, the same on both sides.
  int previous = 256;
  for (int d = 0; d <= 3; ++d) {
    const Rgba left = Read(kLine - d, y), right = Read(kLine + d, y);
    SCOPED_TRACE(d);
    EXPECT_GT(right[3], 0);
    EXPECT_LT(right[3], previous);
    EXPECT_NEAR(left[3], right[3], 1);
    previous = right[3];
    // The glow colour throughout (the blur scales colour and coverage alike).
    EXPECT_NEAR(right[2], right[3], 2);
    EXPECT_NEAR(right[0], right[3] * 0x52 / 255, 2);
    EXPECT_NEAR(right[1], right[3] * 0xA9 / 255, 2);
  }
  // Nothing of the glow went to the dynamic trackers' buffer.
  ASSERT_TRUE(gl().GetFilterFBO(4)->Bind());
  EXPECT_EQ(Read(kLine, y)[3], 0);
}

TEST_F(GlowFilters, TheWidthOfTheTrackersWidensTheBand)
{
  // Width 4 reaches two pixels to each side before the blur.
  LineThroughFilters(0, false, 4.0);
  ASSERT_TRUE(gl().GetFilterFBO(1)->Bind());
  EXPECT_EQ(BandWidth(kSize / 2), 5);
  const Rgba widened = Read(kLine + 2, kSize / 2);
  EXPECT_EQ(widened, (Rgba{0x52, 0xA9, 0xFF, 255}));
  ASSERT_TRUE(gl().GetFilterFBO(3)->Bind());
  EXPECT_EQ(BandWidth(kSize / 2), 11);
}

TEST_F(GlowFilters, TheSharpTrackersAreLaidIntoTheGlowUnlessLeftOut)
{
  const int y = kSize / 2;
  LineThroughFilters(0, false);
  ASSERT_TRUE(gl().GetFilterFBO(3)->Bind());
  const Rgba plain = Read(kLine, y);
  const Rgba plainBeside = Read(kLine + 2, y);
  LineThroughFilters(0, true);
  ASSERT_TRUE(gl().GetFilterFBO(3)->Bind());
  const Rgba sharp = Read(kLine, y);
  // The red line shows in the middle of its glow, half over it; beside it nothing changed.
  EXPECT_GT(sharp[0], plain[0] + 60);
  EXPECT_LT(sharp[2], plain[2]);
  EXPECT_EQ(Read(kLine + 2, y), plainBeside);
}

TEST_F(GlowFilters, TheDynamicTrackersGlowInTheirOwnBuffer)
{
  LineThroughFilters(1, false);
  ASSERT_TRUE(gl().GetFilterFBO(4)->Bind());
  EXPECT_EQ(BandWidth(kSize / 2), 7);
  ASSERT_TRUE(gl().GetFilterFBO(3)->Bind());
  EXPECT_EQ(BandWidth(kSize / 2), 0);
}

TEST_F(GlowFilters, TheBlitLaysTheGlowOverThePictureAtTheOpacity)
{
  LineThroughFilters(0, false);
  ASSERT_TRUE(gl().GetFilterFBO(3)->Bind());
  const Rgba glow = Read(kLine + 1, kSize / 2);
  auto* f = m_platform->GetCoreFunctions();
  const struct
  {
    double opacity;
  } cases[] = {{0.0}, {0.4}, {0.8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    f->glBindFramebuffer(GL_FRAMEBUFFER, PictureFrameBuffer());
    f->glViewport(0, 0, kSize, kSize);
    f->glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CVyGLDisplayDevice::BlitGlow(gl(), kSize, kSize, 0, c.opacity);
    ASSERT_EQ(f->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    f->glBindFramebuffer(GL_FRAMEBUFFER, PictureFrameBuffer());
    // Blended with the glow's coverage times the opacity; the picture stays where there is none.
    const double a = glow[3] / 255.0 * c.opacity;
    const Rgba beside = Read(kLine + 1, kSize / 2);
    EXPECT_NEAR(beside[2], glow[2] * a + 51 * (1 - a), 3);
    EXPECT_NEAR(beside[0], glow[0] * a + 51 * (1 - a), 3);
    EXPECT_EQ(Read(kLine + 8, kSize / 2), (Rgba{51, 51, 51, 255}));
  }
}
} // namespace noru::test::render
