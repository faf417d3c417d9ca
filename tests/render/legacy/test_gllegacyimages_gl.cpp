// Raster images on the compatibility profile's fixed pipeline (a driver without a shading
// language, as the context's facts say): one-bit pictures packed four tiles to a texture show
// their ink through the alpha test and leave their paper out when transparent, transparent
// pictures get a second pass into the alpha channel only, and a clipped picture shows only inside
// its boundary. On an X server (xvfb-run) with Mesa's software driver.
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "Gi/GiRasterImage.h"
#include "cvygldriverinfo.h"
#include "cvyglimplcompatible.h"
#include "cvyglplatformcontextcompatibility.h"
#include "cvyglrenderer.h"
#include "cvygltexturecache.h"
#include "cvygltexturesplitter.h"
#include "cvygltiledtexture.h"
#include "gl/texturesizelimitscope.h"
#include "gl/onebitimage.h"
#include "cvyviewdrawinfo.h"
#include "gl/cachedimagescope.h"
#include "gl/gltest.h"

namespace noru::test::render
{
namespace
{
constexpr int kSize = 64;
using Rgba = std::array<int, 4>;

// The driver's facts for the scope, for both profiles.
class DriverFactsScope
{
public:
  explicit DriverFactsScope(const CVyGLDriverInfo::Facts& facts) { CVyGLDriverInfo::SetTestFacts(facts, facts); }
  ~DriverFactsScope() { CVyGLDriverInfo::ClearTestFacts(); }
  DriverFactsScope(const DriverFactsScope&) = delete;
  DriverFactsScope& operator=(const DriverFactsScope&) = delete;
};

// 32 bits: green, its right half fully transparent (blue, alpha 0).
OdSmartPtr<OdGiRasterImageMem> HalfClear(int w, int h)
{
  OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(w, h, 32);
  for (int y = 0; y < h; ++y) {
    OdUInt8* row = image->scanLine(y);
    for (int x = 0; x < w; ++x) {
      OdUInt8* p = row + 4 * x;
      const bool clear = x >= w / 2;
      p[0] = clear ? 255 : 0; // blue
      p[1] = clear ? 0 : 255; // green
      p[2] = 0;
      p[3] = clear ? 0 : 255;
    }
  }
  return image;
}

class LegacyImages : public GLContextTest
{
protected:
  QSurfaceFormat Format() const override { return QSurfaceFormat(); }

  void SetUpContext() override
  {
    if (m_context.format().profile() == QSurfaceFormat::CoreProfile)
      GTEST_SKIP() << "the driver offers no compatibility context";
    // A driver of OpenGL 1.4 without a shading language: the old function object.
    CVyGLDriverInfo::Facts old;
    old.valid = true;
    old.majorVersion = 1;
    old.minorVersion = 4;
    old.maxTextureSize = 4096;
    m_facts = std::make_unique<DriverFactsScope>(old);
    m_platform = std::make_unique<CVyGLPlatformContextCompatibility>(&m_context);
    m_gl = dynamic_cast<CVyOldGLImpl*>(&m_platform->GetGLAPI());
    ASSERT_NE(m_gl, nullptr) << "the context made another function object";
    ASSERT_FALSE(m_platform->IsGLSLSupported());
    ASSERT_TRUE(BindPictureFrameBuffer(kSize, kSize));
    m_info.InitializeOutputSize(kSize, kSize);
    m_info.m_fieldWidth = 2.0;
    m_info.m_fieldHeight = 2.0;
    m_info.m_hardware = true;
    m_info.m_background = 0x00FF0000u; // blue paper
  }

  void TearDown() override
  {
    if (m_platform && QOpenGLContext::currentContext() == &m_context)
      m_platform.reset();
    m_facts.reset();
    GLContextTest::TearDown();
  }

  std::unique_ptr<CVyGLRenderer> Begin(uint32_t pen)
  {
    std::unique_ptr<CVyGLRenderer> renderer(dynamic_cast<CVyGLRenderer*>(m_platform->CreateGLRenderer(false)));
    if (!renderer)
      return renderer;
    renderer->BeginUpdate(m_info);
    m_gl->glClearColor(0, 0, 0, 0);
    m_gl->glClearDepthf(1.0f);
    m_gl->glClearStencil(0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    CVyGLCommonRenderer::PenTraits traits;
    traits.color = pen;
    renderer->ApplyTraits(traits);
    return renderer;
  }

  // The picture with its lower-left corner on device pixel (16, 16), one device pixel a pixel.
  void Draw(CVyGLRenderer& renderer, const OdGiRasterImage* image, bool transparent,
            const std::vector<OdGePoint2d>& clip = {})
  {
    const double corner = (16 + 0.5) / 32.0 - 1.0 - 0.5 / 32.0;
    renderer.DrawImage(OdGePoint3d(corner, corner, 0), OdGeVector3d(1 / 32.0, 0, 0), OdGeVector3d(0, 1 / 32.0, 0),
                       image, clip.empty() ? nullptr : clip.data(), static_cast<unsigned>(clip.size()), transparent,
                       50.0, 50.0, 0.0, nullptr);
  }

  Rgba Pixel(int x, int y)
  {
    unsigned char rgba[4] = {};
    m_gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  std::unique_ptr<DriverFactsScope> m_facts;
  std::unique_ptr<CVyGLPlatformContextCompatibility> m_platform;
  CVyOldGLImpl* m_gl = nullptr;
  CVyViewDrawInfo m_info;
};

const Rgba kInk{255, 0, 0, 255};
const Rgba kPaper{0, 0, 255, 255};

TEST_F(LegacyImages, AOneBitPictureShowsItsInkThroughTheAlphaTestInEachTileOfAGroup)
{
  TextureSizeLimitScope limit(8);
  // 32 x 32 in 4 x 4 tiles of 8, column by column four to a texture: a band across rows 4 to 7
  // (the lowest tiles of every column), a dot in each of the four tiles of the second group
  // (column 1), and a dot in the last tile of the last group.
  const std::set<std::pair<int, int>> dots = {{10, 27}, {12, 19}, {13, 11}, {9, 2}, {30, 30}};
  const auto image = OneBit(32, 32, [&](int x, int y) { return (y >= 4 && y < 8) || dots.count({x, y}) > 0; });
  CachedScope cached(image.get());
  const int liveBefore = CountLiveGLNames(GLObjectKind::Texture);
  auto renderer = Begin(0xFF0000FFu); // red ink
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->UsesHardwareTransformations()) << "the old function object has no programs";
  Draw(*renderer, image.get(), false);
  EXPECT_FALSE(renderer->LastImageUsedShaders());
  EXPECT_EQ(renderer->GetTexturedImagesDrawn(), 1);
  CVyGLTextureSplitter* splitter = m_platform->GetTextureSplitter(image.get());
  ASSERT_NE(splitter, nullptr);
  CVyGLTextureCache* native = splitter->GetNativeSizeTextureCache();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->m_depth, 1);
  EXPECT_EQ(native->GetTexturesMade(), 4) << "sixteen tiles in four textures";
  // Rows count up from the picture's bottom row at device row 16.
  for (const auto& dot : dots)
    EXPECT_EQ(Pixel(16 + dot.first, 16 + dot.second), kInk) << "dot " << dot.first << "," << dot.second;
  for (int x : {0, 7, 8, 15, 16, 23, 24, 31})
    EXPECT_EQ(Pixel(16 + x, 16 + 5), kInk) << "band at " << x;
  for (const auto& at : std::vector<std::pair<int, int>>{{11, 27}, {10, 26}, {13, 12}, {2, 20}, {29, 30}, {31, 8}})
    EXPECT_EQ(Pixel(16 + at.first, 16 + at.second), kPaper) << at.first << "," << at.second;
  EXPECT_EQ(Pixel(56, 56), (Rgba{0, 0, 0, 0})) << "beyond the picture";
  EXPECT_FALSE(m_gl->glIsEnabled(GL_ALPHA_TEST)) << "the alpha test ends with the picture";
  EXPECT_FALSE(m_gl->glIsEnabled(GL_TEXTURE_2D));
  renderer->EndUpdate();
  EXPECT_NO_GL_ERROR("drawing packed tiles on the fixed pipeline");
  EXPECT_GE(CountLiveGLNames(GLObjectKind::Texture) - liveBefore, 4);
  m_platform->CheckForRemove(true);
  EXPECT_EQ(m_platform->GetTextureSplitterCount(), 0u);
  EXPECT_LE(CountLiveGLNames(GLObjectKind::Texture) - liveBefore, 0) << "the packed textures went with the splitter";
}

TEST_F(LegacyImages, ATransparentOneBitPictureLeavesItsPaperOutAndMarksItsAlpha)
{
  TextureSizeLimitScope limit(8);
  const auto image = OneBit(16, 16, [](int x, int) { return x < 4; });
  CachedScope cached(image.get());
  auto renderer = Begin(0xFF0000FFu);
  ASSERT_NE(renderer, nullptr);
  Draw(*renderer, image.get(), true);
  EXPECT_EQ(Pixel(16 + 1, 16 + 8), kInk);
  // No paper: the colour behind stays, and the alpha pass marks the picture's place.
  EXPECT_EQ(Pixel(16 + 10, 16 + 8), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(40, 40), (Rgba{0, 0, 0, 0})) << "beyond the picture";
  renderer->EndUpdate();
  EXPECT_NO_GL_ERROR("drawing a transparent one-bit picture");
  m_platform->CheckForRemove(true);
}

TEST_F(LegacyImages, ATransparentColourPictureGetsASecondPassIntoTheAlphaChannelOnly)
{
  const auto image = HalfClear(16, 16);
  CachedScope cached(image.get());
  struct Case
  {
    bool transparent;
    Rgba clearHalf; // what the picture's transparent half leaves
  };
  for (const Case& c : {Case{false, {0, 0, 255, 0}}, Case{true, {0, 0, 255, 255}}}) {
    auto renderer = Begin(0xFF0000FFu);
    ASSERT_NE(renderer, nullptr);
    Draw(*renderer, image.get(), c.transparent);
    EXPECT_EQ(Pixel(16 + 3, 16 + 8), (Rgba{0, 255, 0, 255})) << "transparent " << c.transparent;
    // The colours stay the texels' (the pass writes no colour); only the alpha is marked.
    EXPECT_EQ(Pixel(16 + 12, 16 + 8), c.clearHalf) << "transparent " << c.transparent;
    renderer->EndUpdate();
  }
  EXPECT_NO_GL_ERROR("drawing a transparent colour picture");
  m_platform->CheckForRemove(true);
}

TEST_F(LegacyImages, AClippedPictureShowsOnlyInsideItsBoundaryAndLeavesNoClipBehind)
{
  const auto image = HalfClear(32, 32);
  CachedScope cached(image.get());
  auto renderer = Begin(0xFF0000FFu);
  ASSERT_NE(renderer, nullptr);
  // Image pixels from the top left: the rectangle of columns 4 to 12 and rows 8 to 16.
  Draw(*renderer, image.get(), false, {OdGePoint2d(4, 8), OdGePoint2d(12, 16)});
  EXPECT_EQ(Pixel(16 + 8, 16 + 32 - 12), (Rgba{0, 255, 0, 255})) << "inside";
  for (const auto& at : std::vector<std::pair<int, int>>{{2, 12}, {14, 12}, {8, 4}, {8, 20}})
    EXPECT_EQ(Pixel(16 + at.first, 16 + 32 - at.second), (Rgba{0, 0, 0, 0})) << at.first << "," << at.second;
  EXPECT_EQ(m_gl->GetClipLevel(), 0u);
  EXPECT_FALSE(m_gl->glIsEnabled(GL_STENCIL_TEST));
  EXPECT_FALSE(renderer->GetVyGsMatrixCalculator().IsODAClipped());
  renderer->EndUpdate();
  EXPECT_NO_GL_ERROR("drawing a clipped picture");
  m_platform->CheckForRemove(true);
}
} // namespace
} // namespace noru::test::render
