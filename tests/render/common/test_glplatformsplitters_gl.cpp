// The platform context's texture splitters, one per raster image, kept between draws: what
// replaces them, what a clean-up pass deletes, and that their textures are given back and
// deleted with the context, on an X server (xvfb-run) with a current context.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gl/cachedimagescope.h"
#include "Gi/GiRasterImage.h"
#include "cvyaccessors.h"
#include "cvygltexturesplitter.h"
#include "cvygltiledtexture.h"
#include "cvyrasterimagecache.h"
#include "glfunctionlayerfixture.h"

namespace noru::test::render
{
namespace
{
// Exercises the platform context's splitters against a live driver. SetUp leaves one 16 x 16
// image, Upload makes a splitter's textures and returns their names, and IsTexture asks the driver
// about such a name later. The tests then replace, shrink or destroy what holds the splitter and
// compare counts or names.
class PlatformSplitters : public GLFunctionLayerTest
{
protected:
  void SetUp() override
  {
    GLFunctionLayerTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that call, so without this check
    // the lines below would still run.
    if (IsSkipped() || HasFatalFailure())
      return;
    ASSERT_NE(GetVyRasterImageCache(), nullptr) << "the render framework sets the process's cache";
    m_image = OdGiRasterImageMem::create(16, 16, 24);
  }
  // The splitter's textures made at its full-size level; their names.
  std::vector<unsigned> Upload(CVyGLTextureSplitter& splitter)
  {
    CVyGLTextureSplitter::Level* level = splitter.ChooseLevel(1.0);
    // An empty result stands for failure; callers assert a size of 1 before they index it.
    if (!level || !splitter.MakeTextures(*level))
      return {};
    std::vector<unsigned> names;
    for (const VyGLObject& texture : level->textures)
      names.push_back(texture.name());
    // Plain numbers, not owners: the level's objects still own the textures, so a name can be
    // queried after its owner has gone.
    return names;
  }
  // Answers for m_context, which has to be current. A name that was generated but never bound also
  // gives false.
  bool IsTexture(unsigned name) { return m_context.functions()->glIsTexture(name) == GL_TRUE; }

  OdSmartPtr<OdGiRasterImageMem> m_image;
};
} // namespace

TEST_F(PlatformSplitters, ASplitterMadeAgainForAnImageReplacesTheEarlierOne)
{
  CachedScope cached(m_image.get());
  EXPECT_EQ(platform().GetTextureSplitter(m_image.get()), nullptr) << "none before the first";
  CVyGLTextureSplitter* first = platform().CreateTextureSplitter(m_image.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetImageSerial(), GetVyRasterImageCache()->GetImageSerial(m_image.get()));
  EXPECT_EQ(first->GetImageWidth(), 16);
  ASSERT_EQ(Upload(*first).size(), 1u);
  EXPECT_EQ(platform().GetTextureSplitter(m_image.get()), first);
  // Read while the first splitter still holds its single texture, so that its return shows below
  // as exactly one more free 16 x 16 texture.
  const int freeBefore = platform().GetFreeTextureCount(16, 16, false);

  CVyGLTextureSplitter* second = platform().CreateTextureSplitter(m_image.get());
  EXPECT_EQ(platform().GetTextureSplitterCount(), 1u);
  EXPECT_EQ(platform().GetTextureSplitter(m_image.get()), second);
  EXPECT_EQ(second->GetTexturesMade(), 0) << "a new splitter makes its own textures";
  EXPECT_EQ(platform().GetFreeTextureCount(16, 16, false), freeBefore + 1) << "the earlier one's went back";
}

// A tiled texture taken out of use stays alive until the next clean-up pass, whichever operation
// runs it.
TEST_F(PlatformSplitters, EachEntryOfTheCleanUpPassDeletesTheRemovedTiledTextures)
{
  CachedScope cached(m_image.get());
  const std::vector<std::pair<const char*, std::function<void(CVyGLPlatformContextCommon&)>>> passes = {
    {"GetTextureSplitter", [&](CVyGLPlatformContextCommon& p) { p.GetTextureSplitter(m_image.get()); }},
    {"CreateTextureSplitter", [&](CVyGLPlatformContextCommon& p) { p.CreateTextureSplitter(m_image.get()); }},
    {"GetTiledTexture", [](CVyGLPlatformContextCommon& p) { p.RemoveTiledTexture(p.GetTiledTexture(4, 4)); }},
    {"ShrinkGLData", [](CVyGLPlatformContextCommon& p) { p.ShrinkGLData(); }},
  };
  for (const auto& pass : passes) {
    CVyGLTiledTexture* texture = platform().GetTiledTexture(8, 8);
    platform().RemoveTiledTexture(texture);
    ASSERT_EQ(platform().GetRemovedTiledTextureCount(), 1u) << pass.first;
    // In the GetTiledTexture case the count goes 1, 0, 1: the pass deletes the 8 x 8 texture, then
    // the 4 x 4 one is queued. Had no pass run, it would be 2.
    pass.second(platform());
    // GetTiledTexture's own removal happens after its pass.
    EXPECT_EQ(platform().GetRemovedTiledTextureCount(),
              std::string(pass.first) == "GetTiledTexture" ? 1u : 0u)
      << pass.first;
    // Drains the 4 x 4 texture that case leaves queued, so each round ends with nothing waiting.
    platform().CheckForRemove(false);
  }
}

TEST_F(PlatformSplitters, ShrinkingAContextThatIsNotCurrentKeepsItsSplitters)
{
  CachedScope cached(m_image.get());
  ASSERT_EQ(Upload(*platform().CreateTextureSplitter(m_image.get())).size(), 1u);
  m_context.doneCurrent();
  platform().ShrinkGLData();
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  EXPECT_EQ(platform().GetTextureSplitterCount(), 1u);
  // The same call with the context current drops the splitter, which shows that the missing
  // context alone kept it before.
  platform().ShrinkGLData();
  EXPECT_EQ(platform().GetTextureSplitterCount(), 0u);
}

TEST_F(PlatformSplitters, TheContextDeletesItsSplittersTexturesWhenItGoes)
{
  CachedScope cached(m_image.get());
  const std::vector<unsigned> names = Upload(*platform().CreateTextureSplitter(m_image.get()));
  ASSERT_EQ(names.size(), 1u);
  // Without this check, a name that never became a texture would pass the final expectation.
  ASSERT_TRUE(IsTexture(names[0]));
  // Only the platform context goes; m_context stays current, so the driver can still be asked
  // about the name.
  m_platform.reset();
  EXPECT_FALSE(IsTexture(names[0])) << "left behind in the OpenGL context";
}
} // namespace noru::test::render
