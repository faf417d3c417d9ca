// The texture caches of a raster image's scale levels in a 3.3 core context of Mesa's software
// driver: the levels of a large picture, the per-call budget of background work, and one-bit
// pictures packed four tiles to a texture and drawn as ink only.
#include <QCoreApplication>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Gi/GiDrawable.h"
#include "Gi/GiRasterImage.h"
#include "Gi/GiWorldDraw.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "cvyglimplcommon.h"
#include "cvyrasterimage.h"
#include "gl/cachedimagescope.h"
#include "cvygltexturecache.h"
#include "cvygltexturesplitter.h"
#include "cvygltiledtexture.h"
#include "gl/texturesizelimitscope.h"
#include "gl/onebitimage.h"
#include "render/core/corerendererfixture.h"
#include "support/gl/gltest.h"

namespace noru::test::render
{
namespace
{
OdSmartPtr<OdGiRasterImageMem> Colour(int w, int h)
{
  OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    OdUInt8* row = image->scanLine(y);
    for (int x = 0; x < w; ++x)
      row[3 * x + 2] = static_cast<OdUInt8>(x < w / 2 ? 255 : 0); // red left, black right
  }
  return image;
}

// The image with its lower-left corner on pixel (16, 16), the given device pixels per image pixel.
class ImageDrawable : public OdGiDrawable
{
public:
  explicit ImageDrawable(const OdGiRasterImage* image, double pixels = 1.0) : m_image(image), m_pixels(pixels) {}
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->geometry().rasterImageDc(OdGePoint3d(Ndc(16) - 0.5 / 32.0, Ndc(16) - 0.5 / 32.0, 0.0),
                                   OdGeVector3d(m_pixels / 32.0, 0, 0), OdGeVector3d(0, m_pixels / 32.0, 0), m_image);
    return true;
  }

private:
  const OdGiRasterImage* m_image;
  double m_pixels;
};

// A picture of 4 x 4 at 16 bits a pixel, a depth the levels have no upload for.
class SixteenBits : public OdGiRasterImage
{
public:
  OdUInt32 pixelWidth() const override { return 4; }
  OdUInt32 pixelHeight() const override { return 4; }
  OdUInt32 colorDepth() const override { return 16; }
  void scanLines(OdUInt8* buffer, OdUInt32, OdUInt32 numLines) const override
  {
    std::fill(buffer, buffer + scanLineSize() * numLines, OdUInt8(0x5A));
  }
};

const OdGeExtents3d kAll(OdGePoint3d(0, 0, 0), OdGePoint3d(1e6, 1e6, 0));

// A level as the splitter makes it: square tiles of the side over the whole picture.
void Geometry(CVyGLTextureCache& cache, int w, int h, int side)
{
  cache.m_width = w;
  cache.m_height = h;
  cache.m_tileWidth = cache.m_tileHeight = side;
  cache.m_tilesX = (w + side - 1) / side;
  cache.m_tilesY = (h + side - 1) / side;
  for (int x = 0; x < cache.m_tilesX; ++x)
    for (int y = 0; y < cache.m_tilesY; ++y)
      cache.m_tiles.emplace(CVyGLTextureCache::Index(x, y), CVyGLTextureCache::Data());
}
} // namespace

using TextureCaches = CoreRendererFixture;

TEST_F(TextureCaches, ALargePictureGetsItsLevelsEachOneTileOfItsPowerOfTwo)
{
  GLint maxSize = 0;
  m_platform->GetGLAPI().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize < 8192)
    GTEST_SKIP() << "the driver's textures are smaller than 8192";
  TextureSizeLimitScope limit(8192);
  struct Level
  {
    double factor;
    int w, h, side;
  };
  struct Case
  {
    int w, h, depth;
    std::vector<Level> levels; // coarsest first
  } cases[] = {
    {4000, 3000, 24, {{0.125, 496, 368, 512}, {0.25, 1000, 744, 1024}, {0.5, 2000, 1496, 2048}, {1.0, 4000, 3000, 4096}}},
    // One bit: quarters after the first level.
    {8000, 6000, 1, {{0.0625, 496, 368, 512}, {0.125, 1000, 744, 1024}, {0.25, 2000, 1496, 2048}, {1.0, 8000, 6000, 8192}}},
  };
  for (const Case& k : cases) {
    const auto image = OdGiRasterImageMem::create(k.w, k.h, k.depth);
    CVyGLTextureSplitter splitter(m_platform.get());
    splitter.Init(image.get());
    ASSERT_EQ(splitter.GetTextureCaches().size(), k.levels.size()) << k.w;
    size_t i = 0;
    for (const auto& entry : splitter.GetTextureCaches()) {
      const CVyGLTextureCache& c = *entry.second;
      const Level& e = k.levels[i++];
      EXPECT_EQ(entry.first, e.factor) << k.w;
      EXPECT_EQ(c.m_width, e.w) << k.w << " " << e.factor;
      EXPECT_EQ(c.m_height, e.h) << k.w << " " << e.factor;
      EXPECT_EQ(c.m_tileWidth, e.side) << k.w << " " << e.factor;
      EXPECT_EQ(c.m_tileHeight, e.side) << k.w << " " << e.factor;
      EXPECT_EQ(c.m_tilesX * c.m_tilesY, 1) << k.w << " " << e.factor;
      EXPECT_DOUBLE_EQ(c.m_factorX, static_cast<double>(k.w) / e.w);
      EXPECT_EQ(c.m_tiles.size(), 1u);
      EXPECT_EQ(c.GetTexturesMade(), 0) << "no texture before a drawing";
    }
    // A clear picture: the set bits, none, are the fewer, so they are the ink.
    EXPECT_EQ(splitter.GetNativeSizeTextureCache()->m_monochrome, k.depth == 1 ? 1 : -1);
    EXPECT_EQ(splitter.pixelWidth(), k.w);
    EXPECT_EQ(splitter.pixelHeight(), k.h);
    EXPECT_EQ(splitter.GetMinimalTextureCache(), splitter.GetTextureCaches().begin()->second.get());
    // No level has textures yet: the walk finds none; without extents the last it passed.
    EXPECT_EQ(splitter.GetTextureCache(0.2, &kAll), nullptr);
    EXPECT_EQ(splitter.GetTextureCache(0.2, nullptr), splitter.GetTextureCaches().upper_bound(0.2)->second.get());
    splitter.Free();
    EXPECT_EQ(splitter.pixelWidth(), -1) << "a freed splitter has no native level";
  }
}

TEST_F(TextureCaches, ABackgroundCallMakesAtMost17TexturesAndTheNextCallTheRest)
{
  const int before = m_platform->GetFreeTextureCount(16, 16, false);
  {
    const auto image = Colour(6 * 16, 4 * 16);
    CVyGLTextureCache cache(m_platform.get());
    Geometry(cache, 96, 64, 16);
    ASSERT_EQ(cache.m_tiles.size(), 24u);
    EXPECT_FALSE(cache.CreateTextures(image.get(), nullptr, kAll, false, false));
    EXPECT_EQ(cache.GetTexturesMade(), 17);
    EXPECT_FALSE(cache.HasTextures(kAll));
    EXPECT_TRUE(cache.CreateTextures(image.get(), nullptr, kAll, false, false));
    EXPECT_EQ(cache.GetTexturesMade(), 24);
    EXPECT_TRUE(cache.HasTextures(kAll));
    std::set<OdUInt32> names;
    for (const auto& tile : cache.m_tiles) {
      names.insert(tile.second.GetTexture());
      EXPECT_EQ(tile.second.GetMagFilter(), CVyGLTextureCache::Data::kLinear);
    }
    EXPECT_EQ(names.size(), 24u) << "one texture per colour tile";
    EXPECT_EQ(names.count(0), 0u);
    EXPECT_NO_GL_ERROR("uploading the tiles");
    // A synchronous call has no budget.
    CVyGLTextureCache all(m_platform.get());
    Geometry(all, 96, 64, 16);
    EXPECT_TRUE(all.CreateTextures(image.get(), nullptr, kAll, true, false));
    EXPECT_EQ(all.GetTexturesMade(), 24);

    // Only the tiles that the extents touch, widened by one pixel: (20..28) lies in the second
    // column and row alone.
    CVyGLTextureCache part(m_platform.get());
    Geometry(part, 96, 64, 16);
    const OdGeExtents3d tile(OdGePoint3d(20, 20, 0), OdGePoint3d(28, 28, 0));
    CVyGLTextureCache::Index first(-1, -1), last(-1, -1);
    part.GetIndices(tile, first, last);
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(last.x, 1);
    EXPECT_EQ(first.y, 1);
    EXPECT_EQ(last.y, 1);
    // Touching the edge of the next tile counts.
    CVyGLTextureCache::Index edgeFirst(-1, -1), edgeLast(-1, -1);
    part.GetIndices(OdGeExtents3d(OdGePoint3d(20, 20, 0), OdGePoint3d(32, 28, 0)), edgeFirst, edgeLast);
    EXPECT_EQ(edgeLast.x, 2);
    EXPECT_TRUE(part.CreateTextures(image.get(), nullptr, tile, false, false));
    EXPECT_EQ(part.GetTexturesMade(), 1);
    EXPECT_TRUE(part.HasTextures(tile));
    EXPECT_FALSE(part.HasTextures(kAll));
    // Extents whose edges lie on a tile's widened edges hold it.
    CVyGLTextureCache single(m_platform.get());
    Geometry(single, 16, 16, 16);
    CVyGLTextureCache::Index heldFirst(-1, -1), heldLast(-1, -1);
    single.GetIndices(OdGeExtents3d(OdGePoint3d(-1, -1, 0), OdGePoint3d(17, 17, 0)), heldFirst, heldLast);
    EXPECT_EQ(heldFirst.x, 0);
    EXPECT_EQ(heldLast.y, 0);
    // Nothing overlapped: nothing to make, and nothing missing.
    CVyGLTextureCache::Index none(-1, -1), noneLast(-1, -1);
    part.GetIndices(OdGeExtents3d::kInvalid, none, noneLast);
    EXPECT_EQ(none.x, -1);
    EXPECT_TRUE(part.HasTextures(OdGeExtents3d::kInvalid));
  }
  // Every tile's texture went back to the context's pool (which makes them two at a time).
  const int made = 24 + 24 + 1, free = m_platform->GetFreeTextureCount(16, 16, false) - std::max(before, 0);
  EXPECT_GE(free, made);
  EXPECT_LE(free, made + 1);
}

TEST_F(TextureCaches, ASmallerLevelIsScaledInThePoolAndUploadedOnceItIsDone)
{
  const auto image = Colour(256, 128);
  CVyGLTextureCache cache(m_platform.get());
  Geometry(cache, 64, 32, 64);
  EXPECT_TRUE(CVyGLTextureCache::ScalerWorkers().isRunning()) << "the first cache starts the pool";
  EXPECT_FALSE(cache.CreateTextures(image.get(), nullptr, kAll, false, false)) << "scaling in the background";
  ASSERT_TRUE(cache.m_task);
  CVyGLTextureCache::ScalerWorkers().awaitIdle(0);
  EXPECT_TRUE(cache.CreateTextures(image.get(), nullptr, kAll, false, false));
  EXPECT_FALSE(cache.m_task) << "the finished task is let go";
  EXPECT_EQ(cache.GetTexturesMade(), 1);
  EXPECT_DOUBLE_EQ(cache.m_factorX, 4.0);
  EXPECT_EQ(cache.m_depth, 32);
  // The redraw request is queued to the cache's thread; without an active document it asks
  // nothing of anybody.
  QCoreApplication::processEvents();
}

TEST_F(TextureCaches, AOneBitPicturePacksFourTilesAndShowsItsInkOverTheBackground)
{
  TextureSizeLimitScope limit(8);
  // 32 x 32 in 4 x 4 tiles of 8: ink in a band across rows 4 to 7 and a dot of one pixel.
  const auto image = OneBit(32, 32, [](int x, int y) { return (y >= 4 && y < 8) || (x == 20 && y == 20); });
  CachedScope cached(image.get());
  const int liveBefore = CountLiveGLNames(GLObjectKind::Texture);
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  OdStaticRxObject<ImageDrawable> drawable(image.get());
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  CVyGLTextureSplitter* splitter = m_platform->GetTextureSplitter(image.get());
  ASSERT_NE(splitter, nullptr);
  CVyGLTextureCache* native = splitter->GetNativeSizeTextureCache();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->m_monochrome, 1) << "the set bits are fewer: they are the ink";
  EXPECT_EQ(native->m_depth, 1);
  ASSERT_EQ(native->m_tilesX * native->m_tilesY, 16);
  EXPECT_EQ(native->GetTexturesMade(), 4) << "sixteen tiles in four textures";
  std::set<OdUInt32> names;
  std::set<int> bits;
  for (const auto& tile : native->m_tiles) {
    names.insert(tile.second.GetTexture());
    bits.insert(tile.second.GetSubIndex());
    EXPECT_EQ(tile.second.GetGroupSize(), 4);
    EXPECT_EQ(tile.second.GetMagFilter(), CVyGLTextureCache::Data::kNearest);
  }
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(bits, (std::set<int>{0, 1, 2, 3}));
  // Rows count up from the image's bottom row at device row 16: the ink in the current colour,
  // the paper in the view's background, the same all over.
  const Rgb ink = Pixel(16 + 3, 16 + 5), paper = Pixel(16 + 3, 16 + 12);
  EXPECT_NE(ink, paper);
  EXPECT_NE(ink, kBlack) << "the ink is drawn";
  for (const auto& at : std::vector<std::pair<int, int>>{{16 + 13, 16 + 4}, {16 + 29, 16 + 7}, {16 + 20, 16 + 20}})
    EXPECT_EQ(Pixel(at.first, at.second), ink) << at.first << "," << at.second;
  for (const auto& at : std::vector<std::pair<int, int>>{{16 + 21, 16 + 20}, {16 + 20, 16 + 21}, {16 + 29, 16 + 29}, {16 + 29, 16 + 8}})
    EXPECT_EQ(Pixel(at.first, at.second), paper) << at.first << "," << at.second;
  EXPECT_EQ(Pixel(56, 56), kBlack) << "beyond the picture";
  renderer->EndUpdate();
  EXPECT_NO_GL_ERROR("drawing the packed tiles");
  EXPECT_GE(CountLiveGLNames(GLObjectKind::Texture) - liveBefore, 4);
  m_platform->CheckForRemove(true);
  EXPECT_EQ(m_platform->GetTextureSplitterCount(), 0u);
  EXPECT_LE(CountLiveGLNames(GLObjectKind::Texture) - liveBefore, 0) << "the packed textures went with the splitter";
}

TEST_F(TextureCaches, OnlyTheTilesTheViewShowsGetTextures)
{
  TextureSizeLimitScope limit(16);
  // 64 x 64 in 4 x 4 tiles, red left of column 16 and green right of it; shown at two device
  // pixels per image pixel from pixel 16, so the 64 pixels of the output see its lower left 24.
  OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(64, 64, 24);
  for (int y = 0; y < 64; ++y) {
    OdUInt8* row = image->scanLine(y);
    for (int x = 0; x < 64; ++x)
      row[3 * x + (x < 16 ? 2 : 1)] = 255;
  }
  CachedScope cached(image.get());
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  OdStaticRxObject<ImageDrawable> drawable(image.get(), 2.0);
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  CVyGLTextureSplitter* splitter = m_platform->GetTextureSplitter(image.get());
  ASSERT_NE(splitter, nullptr);
  CVyGLTextureCache* native = splitter->GetNativeSizeTextureCache();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->GetTexturesMade(), 4) << "the two lower rows of the two left columns";
  for (const auto& tile : native->m_tiles)
    EXPECT_EQ(tile.second.GetTexture() != 0, tile.first.x <= 1 && tile.first.y >= 2) << tile.first.x << "," << tile.first.y;
  EXPECT_EQ(Pixel(16 + 2 * 10, 30), kRed);
  const Rgb green{0, 255, 0};
  EXPECT_EQ(Pixel(16 + 2 * 20, 30), green);
  EXPECT_EQ(Pixel(16 + 2 * 20, 60), green);
  EXPECT_EQ(Pixel(10, 30), kBlack) << "left of the picture";
  renderer->EndUpdate();
}
// Image pixels from the top left: what a clip boundary of the picture keeps of a green square of
// 32 x 32 drawn one device pixel a pixel from device pixel (16, 16).
TEST_F(TextureCaches, AClippedImageShowsOnlyInsideItsBoundaryAndLeavesNoClipBehind)
{
  OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(32, 32, 24);
  for (int y = 0; y < 32; ++y) {
    OdUInt8* row = image->scanLine(y);
    for (int x = 0; x < 32; ++x)
      row[3 * x + 1] = 255;
  }
  CachedScope cached(image.get());
  const Rgb green{0, 255, 0};
  struct Case
  {
    const char* name;
    std::vector<OdGePoint2d> boundary;
    std::vector<std::pair<int, int>> inside, outside; // image pixels, y down
  };
  const Case cases[] = {
    {"rectangle", {{4, 8}, {12, 16}}, {{5, 9}, {11, 15}}, {{2, 12}, {14, 12}, {8, 4}, {8, 20}}},
    {"triangle", {{0, 0}, {32, 0}, {0, 32}}, {{2, 2}, {20, 6}, {4, 24}}, {{28, 28}, {20, 20}}},
    {"one point clips nothing", {{4, 8}}, {{1, 1}, {30, 30}}, {}},
  };
  for (const Case& c : cases) {
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    const double corner = Ndc(16) - 0.5 / 32.0;
    renderer->DrawImage(OdGePoint3d(corner, corner, 0), OdGeVector3d(1 / 32.0, 0, 0), OdGeVector3d(0, 1 / 32.0, 0),
                        image.get(), c.boundary.data(), static_cast<unsigned>(c.boundary.size()), false, 50, 50, 0,
                        nullptr);
    for (const auto& p : c.inside)
      EXPECT_EQ(Pixel(16 + p.first, 16 + 31 - p.second), green) << c.name << " " << p.first << "," << p.second;
    for (const auto& p : c.outside)
      EXPECT_EQ(Pixel(16 + p.first, 16 + 31 - p.second), kBlack) << c.name << " " << p.first << "," << p.second;
    auto* gl = dynamic_cast<CVyGLImplCommon*>(&m_platform->GetGLAPI());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->GetClipLevel(), 0u) << c.name;
    EXPECT_FALSE(renderer->GetVyGsMatrixCalculator().IsODAClipped()) << c.name;
    // What is drawn after the picture is not clipped by it (the state cache sends the stencil
    // switch with that draw).
    renderer->DrawImage(OdGePoint3d(corner, corner, 0), OdGeVector3d(1 / 32.0, 0, 0), OdGeVector3d(0, 1 / 32.0, 0),
                        image.get(), nullptr, 0, false, 50, 50, 0, nullptr);
    EXPECT_EQ(Pixel(16 + 30, 16 + 1), green) << c.name;
    EXPECT_FALSE(m_platform->GetCoreFunctions()->glIsEnabled(GL_STENCIL_TEST)) << c.name;
    renderer->EndUpdate();
    EXPECT_NO_GL_ERROR(c.name);
  }
  m_platform->CheckForRemove(true);
}

// The levels read a picture through the kernel's raster image: a picture the kernel holds is
// read from its holder; any other is copied into a new holder line by line, one-bit and 8-bit
// pictures keeping their bits and indices.
TEST_F(TextureCaches, PicturesAreReadThroughTheKernelsRasterImage)
{
  // One bit, 13 pixels wide (not a multiple of 8), rows bottom first: the top row has its
  // first and last pixel set.
  const auto oneBit = OneBit(13, 3, [](int x, int y) { return y == 2 && (x == 0 || x == 12); });
  const QImage bits = CVyGLTextureCache::SourcePicture(oneBit.get());
  ASSERT_EQ(bits.format(), QImage::Format_Mono);
  ASSERT_EQ(bits.size(), QSize(13, 3));
  EXPECT_EQ(bits.constScanLine(0)[0], 0x80) << "the top row first";
  EXPECT_EQ(bits.constScanLine(0)[1] & 0xF8, 0x08);
  EXPECT_EQ(bits.constScanLine(2)[0], 0x00);
  EXPECT_EQ(bits.pixel(0, 0), qRgb(0, 0, 0)) << "set bits dark";
  EXPECT_EQ(bits.pixel(1, 0), qRgb(255, 255, 255));

  // Eight bits with a palette of two entries (blue, green, red, unused): indices stay, colours
  // come from the palette, an index past it is black.
  OdSmartPtr<OdGiRasterImageMem> indexed = OdGiRasterImageMem::create(3, 1, 8);
  const OdUInt8 palette[8] = {0, 0, 255, 0, 0, 255, 0, 0};
  indexed->setPalette(palette, 8);
  indexed->scanLine(0)[0] = 0;
  indexed->scanLine(0)[1] = 1;
  indexed->scanLine(0)[2] = 7;
  const QImage indices = CVyGLTextureCache::SourcePicture(indexed.get());
  ASSERT_EQ(indices.format(), QImage::Format_Indexed8);
  EXPECT_EQ(indices.pixelIndex(2, 0), 7);
  EXPECT_EQ(indices.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(indices.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(indices.pixel(2, 0), qRgb(0, 0, 0));

  // A picture the kernel holds (a palette picture, as thumbnails keep theirs) in its own colours.
  QImage held(2, 1, QImage::Format_Indexed8);
  held.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
  held.setPixel(0, 0, 1);
  held.setPixel(1, 0, 0);
  CVyRasterImagePtr holder = OdRxObjectImpl<CVyRasterImage>::createObject();
  holder->SetImage(held, QImage::Format_RGB32);
  const OdGiRasterImagePtr wrapped = CVyGiRasterImage::wrap(holder.get());
  const QImage own = CVyGLTextureCache::SourcePicture(wrapped.get());
  ASSERT_EQ(own.depth(), 32);
  EXPECT_EQ(own.pixel(0, 0), qRgb(200, 100, 50));
  EXPECT_EQ(own.pixel(1, 0), qRgb(10, 20, 30));

  // A depth the kernel has no form for gives no picture, and so no textures.
  const OdGiRasterImagePtr sixteen = OdRxObjectImpl<SixteenBits>::createObject();
  EXPECT_TRUE(CVyGLTextureCache::SourcePicture(sixteen.get()).isNull());
  CVyGLTextureCache cache(m_platform.get());
  cache.m_width = cache.m_height = 4;
  cache.m_tileWidth = cache.m_tileHeight = 4;
  cache.m_tilesX = cache.m_tilesY = 1;
  cache.m_tiles.emplace(CVyGLTextureCache::Index(0, 0), CVyGLTextureCache::Data());
  EXPECT_FALSE(cache.CreateTextures(sixteen.get(), nullptr, kAll, true, false));
  EXPECT_EQ(cache.GetTexturesMade(), 0);

  // The palette picture drawn: its colours where it lies.
  CachedScope cached(indexed.get());
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  OdStaticRxObject<ImageDrawable> drawable(indexed.get(), 4.0);
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  EXPECT_EQ(Pixel(16 + 1, 17), kRed);
  EXPECT_EQ(Pixel(16 + 5, 17), (Rgb{0, 255, 0}));
  EXPECT_EQ(Pixel(16 + 9, 17), kBlack);
  renderer->EndUpdate();
  EXPECT_NO_GL_ERROR("drawing a palette picture");
  m_platform->CheckForRemove(true);
}
} // namespace noru::test::render
