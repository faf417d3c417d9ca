// Raster images larger than one texture: the texture splitter's pyramid of levels and tiles,
// and the renderer drawing an image from it in a 3.3 core context of Mesa's software driver,
// read back from a framebuffer object.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gl/cachedimagescope.h"
#include "Gi/GiDrawable.h"
#include "Gi/GiRasterImage.h"
#include "Gi/GiWorldDraw.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvyrasterimagecache.h"
#include "cvygltexturesplitter.h"
#include "cvygltiledtexture.h"
#include "gl/texturesizelimitscope.h"
#include "render/core/corerendererfixture.h"

namespace noru::test::render
{
namespace
{
using Colour = std::function<Rgb(int x, int y)>;

// Fills a 24-bit image by asking the colour function for each pixel. Row 0 is the bottom row of
// the picture, so a function that tests y < half paints the lower part; the probes below count on
// that.
OdSmartPtr<OdGiRasterImageMem> MakeImage(int w, int h, const Colour& colour)
{
  OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    OdUInt8* row = image->scanLine(y);
    for (int x = 0; x < w; ++x) {
      const Rgb c = colour(x, y);
      // The bytes of a pixel lie in the order blue, green, red, while Rgb holds red first, so the
      // indices run backwards: kRed becomes 0, 0, 255.
      row[3 * x] = static_cast<OdUInt8>(c[2]);
      row[3 * x + 1] = static_cast<OdUInt8>(c[1]);
      row[3 * x + 2] = static_cast<OdUInt8>(c[0]);
    }
  }
  return image;
}

// An image whose lower-left corner lies on pixel (16, 16), its pixels pixelsX by pixelsY
// device pixels.
class ImageDrawable : public OdGiDrawable
{
public:
  ImageDrawable(const OdGiRasterImage* image, double pixelsX, double pixelsY)
    : m_image(image), m_x(pixelsX), m_y(pixelsY)
  {}
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    // The output is 64 pixels wide over a range of 2, so one device pixel is 1/32. Taking off half
    // a pixel moves the origin from the centre of pixel 16 to its corner; without it, image edges
    // would run through pixel centres and the probes beside them would be unreliable.
    draw->geometry().rasterImageDc(OdGePoint3d(Ndc(16) - 0.5 / 32.0, Ndc(16) - 0.5 / 32.0, 0.0),
                                   OdGeVector3d(m_x / 32.0, 0, 0), OdGeVector3d(0, m_y / 32.0, 0), m_image);
    return true;
  }

private:
  // Not owned: the image has to outlive the drawable and the flush of the frame that draws it.
  const OdGiRasterImage* m_image;
  double m_x, m_y;
};

const Rgb kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// A square of side 2 * half: bottom left blue, bottom right green, top left red, top right white.
Colour Quadrants(int half)
{
  // half is captured by value because the returned function outlives this call.
  return [half](int x, int y) {
    if (y < half)
      return x < half ? kBlue : kGreen;
    return x < half ? kRed : kWhite;
  };
}
} // namespace

// Checks the level table by arithmetic alone. A reduced size is rounded down to a multiple of 8:
// 3000 / 8 = 375 gives 368, while the full size stays exact. The tile side is the smallest power
// of two that holds the longer side, capped at the limit: 2496 gives 4096, but 10000 stays at 8192
// and needs two tiles. The 527 and 528 cases pin the size from which a half level is made.
TEST(TextureSplitterLevels, HalvesDownToTheCoarsestLevelWithTilesOfTheSideLimit)
{
  TextureSizeLimitScope limit(8192);
  struct Level
  {
    double factor;
    int width, height, side, tilesX, tilesY;
  };
  struct Case
  {
    int w, h;
    std::vector<Level> levels; // coarsest first
  } cases[] = {
    {4000,
     3000,
     {{0.125, 496, 368, 512, 1, 1},
      {0.25, 1000, 744, 1024, 1, 1},
      {0.5, 2000, 1496, 2048, 1, 1},
      {1.0, 4000, 3000, 4096, 1, 1}}},
    {20000,
     500,
     {{0.0625, 1248, 24, 2048, 1, 1},
      {0.125, 2496, 56, 4096, 1, 1},
      {0.25, 5000, 120, 8192, 1, 1},
      {0.5, 10000, 248, 8192, 2, 1},
      {1.0, 20000, 500, 8192, 3, 1}}},
    {527, 527, {{1.0, 527, 527, 1024, 1, 1}}},
    {528, 528, {{0.5, 264, 264, 512, 1, 1}, {1.0, 528, 528, 1024, 1, 1}}},
  };
  for (const Case& c : cases) {
    const OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(c.w, c.h, 24);
    // No platform is passed, as this test has no GL context; Init has to build the levels without
    // touching GL. The image's pixels are left unset because just its dimensions matter here.
    CVyGLTextureSplitter splitter(nullptr);
    splitter.Init(image.get());
    ASSERT_EQ(splitter.GetLevels().size(), c.levels.size()) << c.w << "x" << c.h;
    // The levels are walked in ascending order of factor, which is why the table lists the
    // coarsest first. The size check above keeps i inside the table.
    size_t i = 0;
    for (const auto& entry : splitter.GetLevels()) {
      const Level& want = c.levels[i++];
      const CVyGLTextureSplitter::Level& got = *entry.second;
      EXPECT_DOUBLE_EQ(entry.first, want.factor) << c.w;
      EXPECT_EQ(got.width, want.width) << c.w << " level " << want.factor;
      EXPECT_EQ(got.height, want.height) << c.w << " level " << want.factor;
      EXPECT_EQ(got.tileSide, want.side) << c.w << " level " << want.factor;
      EXPECT_EQ(got.tilesX, want.tilesX) << c.w << " level " << want.factor;
      EXPECT_EQ(got.tilesY, want.tilesY) << c.w << " level " << want.factor;
    }
    // Zoomed in the full size is drawn; zoomed out the first level finer than the screen.
    EXPECT_EQ(splitter.ChooseLevel(3.0), splitter.GetLevels().rbegin()->second.get());
    // A scale of 0 lies below every factor, so the walk ends at the coarsest level instead of
    // finding none.
    EXPECT_EQ(splitter.ChooseLevel(0.0), splitter.GetLevels().begin()->second.get());
  }
}

using SplitImages = CoreRendererFixture;

TEST_F(SplitImages, AnImageWiderThanTheDriversTextureSizeShowsItsPixelsFromTwoTiles)
{
  GLint maxSize = 0;
  m_platform->GetGLAPI().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  ASSERT_GT(maxSize, 0);
  // The limit is raised above what the driver can take, so the split into two tiles can come only
  // from the driver's own maximum. Were that ignored, the picture would be given one tile too
  // large to upload.
  TextureSizeLimitScope limit(4 * maxSize);
  const int w = maxSize + 16, h = 16;
  // Left half red, right half blue.
  const auto image = MakeImage(w, h, [w](int x, int) { return x < w / 2 ? kRed : kBlue; });
  // Squeezes the whole picture into 32 x 8 device pixels, columns 16 to 47 and rows 16 to 23,
  // whatever the driver's maximum is. Red and blue therefore meet at column 32, between the probes
  // at 22 and 42.
  OdStaticRxObject<ImageDrawable> drawable(image.get(), 32.0 / w, 8.0 / h);
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  EXPECT_EQ(renderer->GetTexturedImagesDrawn(), 1) << "textured, not its frame alone";
  EXPECT_EQ(renderer->GetLastImageTiles(), 2);
  EXPECT_EQ(Pixel(22, 20), kRed);
  EXPECT_EQ(Pixel(42, 20), kBlue);
  EXPECT_EQ(Pixel(32, 40), kBlack) << "above the image";
  renderer->EndUpdate();
}

// In the first case 40 image pixels at 0.8 cover device pixels 16 to 47. The tile edges at 16 and
// 32 image pixels fall at 28.8 and 41.6, the colour change at 32, so a gap or a shifted tile shows
// in the probes. In the second the picture covers pixels 16 to 25 and changes colour at 21.
TEST_F(SplitImages, TilesOfASmallLimitMeetAtTheirEdgesAndAZoomedOutViewDrawsTheCoarserLevel)
{
  struct Probe
  {
    int x, y;
    Rgb colour;
  };
  struct Case
  {
    int limit;
    int side;
    double devicePixels; // per image pixel
    int levelWidth;
    int tiles;
    std::vector<Probe> probes;
  } cases[] = {
    // One level of 3 x 3 tiles of 16 image pixels; probes on both sides of the tile edges at 16
    // and 32 image pixels.
    {16,
     40,
     0.8,
     40,
     9,
     {{22, 22, kBlue},
      {29, 22, kBlue},
      {34, 22, kGreen},
      {44, 22, kGreen},
      {22, 29, kBlue},
      {22, 34, kRed},
      {22, 44, kRed},
      {44, 44, kWhite},
      {50, 22, kBlack}}},
    // 528 pixels shown on 10: the half-size level (264, in 2 x 2 tiles of 256), not the full one.
    {256,
     528,
     10.0 / 528,
     264,
     4,
     {{18, 18, kBlue}, {24, 18, kGreen}, {18, 24, kRed}, {24, 24, kWhite}, {30, 30, kBlack}}},
  };
  for (const Case& c : cases) {
    // Declared before the drawing so that it is in force while the splitter chooses its tile side,
    // and it ends with the case, as each case has its own limit.
    TextureSizeLimitScope limit(c.limit);
    const auto image = MakeImage(c.side, c.side, Quadrants(c.side / 2));
    OdStaticRxObject<ImageDrawable> drawable(image.get(), c.devicePixels, c.devicePixels);
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
    renderer->FlushAggregators();
    EXPECT_EQ(renderer->GetLastImageLevelWidth(), c.levelWidth) << c.side;
    EXPECT_EQ(renderer->GetLastImageTiles(), c.tiles) << c.side;
    for (const Probe& p : c.probes)
      EXPECT_EQ(Pixel(p.x, p.y), p.colour) << c.side << " at " << p.x << "," << p.y;
    EXPECT_EQ(m_platform->GetGLAPI().GetCurrentTexture2D(), 0u) << "the texture binding is the pass's again";
    renderer->EndUpdate();
  }
}
} // namespace noru::test::render

namespace noru::test::render
{
namespace
{
// Repaints the image in place, in the byte order of MakeImage, so that its address stays the same
// while its content changes.
void Fill(OdGiRasterImageMem& image, const Rgb& c)
{
  for (OdUInt32 y = 0; y < image.pixelHeight(); ++y) {
    OdUInt8* row = image.scanLine(y);
    for (OdUInt32 x = 0; x < image.pixelWidth(); ++x) {
      row[3 * x] = static_cast<OdUInt8>(c[2]);
      row[3 * x + 1] = static_cast<OdUInt8>(c[1]);
      row[3 * x + 2] = static_cast<OdUInt8>(c[0]);
    }
  }
}

// Draws each frame with a renderer of its own, so whatever survives from one frame to the next is
// held by the shared m_platform. That lets the tests tell kept splitters and textures from newly
// made ones.
class KeptSplitters : public CoreRendererFixture
{
protected:
  void SetUp() override
  {
    CoreRendererFixture::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it has to
    // be asked for here before going on.
    if (!IsSkipped() && !HasFatalFailure())
      ASSERT_NE(GetVyRasterImageCache(), nullptr) << "the render framework sets the process's cache";
  }

  // One frame drawing the images, each 16 x 16 image pixels on as many device pixels, side by
  // side from pixel 16.
  void DrawFrame(const std::vector<const OdGiRasterImage*>& images)
  {
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    for (size_t i = 0; i < images.size(); ++i) {
      // Each drawable ends with its iteration, before the flush; just the images, owned by the
      // caller, last through the whole frame.
      OdStaticRxObject<ShiftedImage> drawable(images[i], 1.0, 1.0);
      // One image width per index: the second image starts at pixel 32, so a probe at column 40
      // hits it and one at 24 hits the first.
      drawable.shift = 16.0 * static_cast<double>(i);
      EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
    }
    renderer->FlushAggregators();
    // Copied into the fixture because the renderer, which holds the count, is gone when DrawFrame
    // returns.
    texturedImages = renderer->GetTexturedImagesDrawn();
    renderer->EndUpdate();
  }

  class ShiftedImage : public OdGiDrawable
  {
  public:
    ShiftedImage(const OdGiRasterImage* image, double pixelsX, double pixelsY)
      : m_image(image), m_x(pixelsX), m_y(pixelsY)
    {}
    bool worldDraw(OdGiWorldDraw* draw) const override
    {
      draw->geometry().rasterImageDc(
        OdGePoint3d(Ndc(16) - 0.5 / 32.0 + shift / 32.0, Ndc(16) - 0.5 / 32.0, 0.0),
        OdGeVector3d(m_x / 32.0, 0, 0), OdGeVector3d(0, m_y / 32.0, 0), m_image);
      return true;
    }
    // In device pixels to the right; worldDraw divides it by 32, so 16 becomes 0.5.
    double shift = 0.0;

  private:
    const OdGiRasterImage* m_image;
    double m_x, m_y;
  };

  int texturedImages = 0;
};
} // namespace

TEST_F(KeptSplitters, AHeldImageIsUploadedOnceAndDrawnFromItsTexturesInLaterFrames)
{
  const auto image = MakeImage(16, 16, [](int, int) { return kRed; });
  // Being held by the raster image cache is what makes the platform keep the splitter after the
  // frame; the next test draws the same way without this scope and finds none.
  CachedScope cached(image.get());
  DrawFrame({image.get()});
  CVyGLTextureSplitter* first = m_platform->GetTextureSplitter(image.get());
  ASSERT_NE(first, nullptr) << "kept after its frame";
  EXPECT_EQ(first->GetTexturesMade(), 1);
  DrawFrame({image.get()});
  DrawFrame({image.get()});
  EXPECT_EQ(texturedImages, 1);
  EXPECT_EQ(Pixel(24, 24), kRed) << "drawn from the kept texture";
  EXPECT_EQ(m_platform->GetTextureSplitter(image.get()), first);
  EXPECT_EQ(first->GetTexturesMade(), 1) << "no second upload";
  EXPECT_EQ(m_platform->GetTextureSplitterCount(), 1u);
}

TEST_F(KeptSplitters, AnImageTheCacheDoesNotHoldGetsItsSplitterForOneDrawOnly)
{
  const auto image = MakeImage(16, 16, [](int, int) { return kBlue; });
  DrawFrame({image.get()});
  EXPECT_EQ(Pixel(24, 24), kBlue);
  // Its memory may be freed at any time without the cache knowing: nothing is kept for it.
  EXPECT_EQ(m_platform->GetTextureSplitter(image.get()), nullptr);
  EXPECT_EQ(m_platform->GetTextureSplitterCount(), 0u);
}

TEST_F(KeptSplitters, ACleanUpDeletesTheSplittersOfImagesThatLeftTheCacheAndAForcedOneAll)
{
  const auto kept = MakeImage(16, 16, [](int, int) { return kRed; });
  const auto gone = MakeImage(16, 16, [](int, int) { return kGreen; });
  CachedScope keptScope(kept.get());
  // On the heap so that this image can leave the cache in mid-test while the other stays held to
  // the end.
  auto goneScope = std::make_unique<CachedScope>(gone.get());
  DrawFrame({kept.get(), gone.get()});
  EXPECT_EQ(Pixel(24, 24), kRed);
  EXPECT_EQ(Pixel(40, 24), kGreen);
  ASSERT_EQ(m_platform->GetTextureSplitterCount(), 2u);
  // The pool may already hold spare textures, so later counts are compared with this one and not
  // with fixed numbers.
  const int freeBefore = m_platform->GetFreeTextureCount(16, 16, false);

  goneScope.reset();
  // Unforced, this removes just the splitter whose image has left the cache.
  m_platform->CheckForRemove(false);
  EXPECT_EQ(m_platform->GetTextureSplitterCount(), 1u);
  EXPECT_EQ(m_platform->GetTextureSplitter(gone.get()), nullptr);
  EXPECT_NE(m_platform->GetTextureSplitter(kept.get()), nullptr);
  EXPECT_EQ(m_platform->GetFreeTextureCount(16, 16, false), freeBefore + 1) << "its texture went back";

  // Forced, it removes the splitter of the kept image as well, although the cache still holds it;
  // the second texture then joins the first in the pool.
  m_platform->CheckForRemove(true);
  EXPECT_EQ(m_platform->GetTextureSplitterCount(), 0u);
  EXPECT_EQ(m_platform->GetFreeTextureCount(16, 16, false), freeBefore + 2);

  // Shrinking the context's data drops them too; the next frame makes them again.
  DrawFrame({kept.get()});
  ASSERT_EQ(m_platform->GetTextureSplitterCount(), 1u);
  m_platform->ShrinkGLData();
  EXPECT_EQ(m_platform->GetTextureSplitterCount(), 0u);
  DrawFrame({kept.get()});
  EXPECT_EQ(Pixel(24, 24), kRed);
  // The count belongs to the splitter, so a new one starts again and shows a single upload.
  EXPECT_EQ(m_platform->GetTextureSplitter(kept.get())->GetTexturesMade(), 1);
}

// A picture freed and a new one loaded at the same address: the cache gives the new one another
// serial, so the old picture's textures are not drawn for it.
TEST_F(KeptSplitters, ANewImageAtAFreedImagesAddressIsNotDrawnFromTheOldTextures)
{
  const auto image = MakeImage(16, 16, [](int, int) { return kRed; });
  {
    CachedScope first(image.get());
    DrawFrame({image.get()});
    ASSERT_EQ(Pixel(24, 24), kRed);
  }
  // Repainting the same buffer gives a new picture at the old address with certainty, which
  // freeing and allocating again would not. The test asks for no clean-up in between, so the
  // second frame has to tell the pictures apart by their serials.
  Fill(*image, kBlue);
  CachedScope second(image.get());
  DrawFrame({image.get()});
  EXPECT_EQ(Pixel(24, 24), kBlue) << "the old picture's texture was drawn";
  CVyGLTextureSplitter* splitter = m_platform->GetTextureSplitter(image.get());
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->GetImageSerial(), GetVyRasterImageCache()->GetImageSerial(image.get()));
}

// A zoom to another level makes that level's textures only; the first level's stay.
TEST_F(KeptSplitters, AnotherLevelOfAKeptSplitterAddsOnlyItsOwnTextures)
{
  const auto image = MakeImage(528, 528, Quadrants(264));
  CachedScope cached(image.get());
  // Returns nothing, as the ASSERT inside needs; a failure there leaves the lambda but not the
  // test.
  auto frame = [&](double devicePixels) {
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    OdStaticRxObject<ImageDrawable> drawable(image.get(), devicePixels, devicePixels);
    EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
    renderer->FlushAggregators();
    renderer->EndUpdate();
  };
  // About 0.019 device pixels per image pixel, well below the half level's factor of 0.5, so that
  // level is drawn.
  frame(10.0 / 528);
  CVyGLTextureSplitter* splitter = m_platform->GetTextureSplitter(image.get());
  ASSERT_NE(splitter, nullptr);
  const int coarse = splitter->GetTexturesMade();
  EXPECT_GE(coarse, 1);
  // 0.8 is above 0.5, so the half level is too coarse and the full size is drawn. The picture now
  // reaches past the output and this test sets no tile limit, so the counts are compared with each
  // other and not with exact numbers.
  frame(0.8);
  EXPECT_EQ(m_platform->GetTextureSplitter(image.get()), splitter);
  const int both = splitter->GetTexturesMade();
  EXPECT_GT(both, coarse);
  frame(10.0 / 528);
  frame(0.8);
  EXPECT_EQ(splitter->GetTexturesMade(), both) << "both levels drawn from their kept textures";
}
} // namespace noru::test::render
