// The compatibility-profile device in a compatibility context of Mesa's software driver: grouped
// data drawn through the fixed pipeline gives the core profile's pixels, display lists record
// and replay, render buffers pick their kind, tiled textures round-trip images, and the effect
// programs are built (the automatic-normal ones only with EXT_geometry_shader4).
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include <QGLPixelBuffer>

#include "Gi/GiVertexData.h"
#include "Gi/GiWorldDraw.h"
#include "RxObjectImpl.h"
#include "cgllegacygate.h"
#include "support/fakesystemservices.h"
#include "support/services/hubtestsupport.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "colourmanager.h"
#include "cvyglbuffercompatibility.h"
#include "cvyglcacheimpl.h"
#include "cvyglimplcompatible.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextcompatibility.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderer.h"
#include "cvyglrenderercompatibility.h"
#include "cvyglrendererconveyor.h"
#include "cvyglshadermanagerimpl.h"
#include "cvygltiledtexture.h"
#include "cvygltiledtextureimpl.h"
#include "cvygsgroupeddata.h"
#include "cvyoverallwindowglprivate.h"
#include "cvyviewdrawcontextimpl.h"
#include "cvyviewdrawinfo.h"
#include "vyglcommonstuff.h"
#include "gl/gltest.h"
#include "gl/groupeddatamanager.h"

namespace noru::test::render
{
namespace
{
constexpr int kSize = 64;
// The centre of pixel row 32 in normalized device coordinates, 32.5 / 32 - 1 = 0.015625. A
// horizontal line laid on a pixel centre lights exactly that row; laid on the border between two
// rows it could land in either.
constexpr double kRow = 32.5 / 32.0 - 1.0;

bool onX()
{
  // Both conditions count: DISPLAY may be set while Qt runs on another platform plugin, and a
  // QGLWidget window needs the xcb one.
  return !qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QLatin1String("xcb");
}

// Builds one grouped-data node whose vertices share a single colour. Colours are packed with red
// in the lowest byte, so 0xFF0000FF is opaque red and 0xFFFF0000 opaque blue.
CVyGsGroupedDataPtr Node(CVyIndexedVertexData::Kind kind, std::vector<OdGePoint3d> points, uint32_t colour,
                         std::vector<uint32_t> indices)
{
  auto node = std::make_shared<CVyGsGroupedData>();
  // The count is taken before the points are moved into the node; read afterwards it could no
  // longer be relied on for sizing the colour array.
  const size_t n = points.size();
  node->m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::move(points));
  node->m_colors = std::make_shared<const std::vector<uint32_t>>(n, colour);
  node->m_indices = std::make_shared<const std::vector<uint32_t>>(std::move(indices));
  node->m_kind = kind;
  return node;
}

// A green quad on the left, a red line on the right, and two blue strips separated by index 0
// (their gap between x = -0.5 and 0.2 stays empty) in the upper half.
std::vector<CVyGsGroupedDataPtr> Scene()
{
  const double top = 56.5 / 32.0 - 1.0; // the centres of pixel row 56
  // Vertex 0 of the strip node is only a placeholder: index 0 means a break there, so the strips
  // use vertices 1 to 4, and {1, 2, 0, 3, 4} gives the segments 1-2 and 3-4. The placeholder lies
  // low, at y = -0.8, away from the strips' row.
  return {Node(CVyIndexedVertexData::kTriangles,
               {{-0.9, -0.5, 0}, {-0.1, -0.5, 0}, {-0.1, 0.5, 0}, {-0.9, 0.5, 0}}, 0xFF00FF00u,
               {0, 1, 2, 0, 2, 3}),
          Node(CVyIndexedVertexData::kLines, {{0.1, kRow, 0}, {0.9, kRow, 0}}, 0xFF0000FFu, {0, 1}),
          Node(CVyIndexedVertexData::kLineStrip,
               {{0.0, -0.8, 0}, {-0.9, top, 0}, {-0.5, top, 0}, {0.2, top, 0}, {0.9, top, 0}}, 0xFFFF0000u,
               {1, 2, 0, 3, 4})};
}

// The view of a pass: 64 x 64 pixels over a field 2 units wide and high, so that the scene's
// coordinates from -1 to 1 fill the picture and Pixel() can map them back by the same rule.
CVyViewDrawInfo Info()
{
  CVyViewDrawInfo info;
  info.InitializeOutputSize(kSize, kSize);
  info.m_fieldWidth = 2.0;
  info.m_fieldHeight = 2.0;
  info.m_hardware = true;
  info.m_background = 0;
  return info;
}

// Rows arrive bottom-up, as glReadPixels gives them, and are not flipped. Two pictures read this
// way can be compared with each other, but row 0 of the image is the bottom of the view. A row
// takes 64 * 4 = 256 bytes, which suits both GL's default packing and QImage's scan lines.
QImage ReadPixels(QOpenGLFunctions* gl)
{
  QImage image(kSize, kSize, QImage::Format_RGBA8888);
  gl->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  return image;
}

// The same scene drawn by the core profile's renderer, or a null image without a 3.3 core context.
QImage CoreProfilePicture()
{
  // This context becomes current in place of the caller's, and none is current when the function
  // returns normally, so the caller must make its own context current again.
  QOpenGLContext context;
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setVersion(3, 3);
  context.setFormat(format);
  if (!context.create() || context.format().version() < qMakePair(3, 3))
    return QImage();
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!context.makeCurrent(&surface))
    return QImage();
  // The factory is process-wide state. It is set only after the last early return and taken back
  // at the end, so a missing core context leaves nothing behind.
  CVyGLImplCoreProfile::SetShaderManagerFactory(&makeColourManager);
  QImage picture;
  {
    // The inner scopes fix the order of destruction: renderer and data manager go first, then the
    // framebuffer's names, then the platform context, all while the GL context is still current.
    CVyGLPlatformContextImpl platform(&context);
    platform.GetGLAPIptr();
    auto* core = platform.GetCoreFunctions();
    // The picture is drawn into a framebuffer of its own, because the size and format of an
    // offscreen surface's default framebuffer are not settled by this code.
    GLuint fbo = 0, rb[2] = {};
    core->glGenFramebuffers(1, &fbo);
    core->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    core->glGenRenderbuffers(2, rb);
    core->glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    core->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    core->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    core->glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    core->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
    core->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    {
      GroupedDataManager manager(&platform);
      const auto scene = Scene();
      // The renderer draws grouped data through the manager's buffers here, so the nodes have to
      // be added first, and they must be the same objects that are drawn below.
      for (const auto& node : scene)
        manager.AddNode(0, node);
      CVyGLRendererWithVBO renderer(&platform, false);
      renderer.SetGroupedDataManager(&manager);
      renderer.BeginUpdate(Info());
      platform.GetGLAPI().ClearBackground(0xFF000000u);
      const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
      for (const auto& node : scene)
        renderer.DrawGroupedData(*node, node->GetFullOffset(), false, &extents, nullptr);
      renderer.EndUpdate();
      // The pixels are read while the framebuffer is still bound; the image owns its copy and
      // outlives the context.
      picture = ReadPixels(&platform.GetGLAPI());
    }
    core->glDeleteFramebuffers(1, &fbo);
    core->glDeleteRenderbuffers(2, rb);
  }
  CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
  context.doneCurrent();
  return picture;
}

TEST(GLLegacyContext, WithoutAContextItIsNeitherActiveNorSharing)
{
  // The cast settles the pointer type, and with it the constructor that is meant. A platform
  // context over no GL context must answer its queries with false instead of reaching for one.
  CVyGLPlatformContextCompatibility none(static_cast<const QOpenGLContext*>(nullptr));
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsSharing());
  EXPECT_FALSE(none.HasVBOSupport());
  EXPECT_FALSE(none.CopyPtrToDevice("x", nullptr, 1, 0, 0));
}

// Gives every case a legacy context, a platform context over it and a bound 64 x 64 framebuffer
// object. Cases draw into that buffer and read back from it, so a case that binds another surface
// has to bind this one again before it reads pixels.
class GLLegacy : public GLContextTest
{
protected:
  // Qt's default format: the platform's legacy context, which has the fixed pipeline.
  QSurfaceFormat Format() const override { return QSurfaceFormat(); }

  void SetUpContext() override
  {
    // A driver may answer the default format with a core profile, which has no fixed pipeline. The
    // skip comes before the platform is made, so TearDown has to cope with a null m_platform.
    if (m_context.format().profile() == QSurfaceFormat::CoreProfile)
      GTEST_SKIP() << "the driver offers no compatibility context";
    m_platform = std::make_unique<CVyGLPlatformContextCompatibility>(&m_context);
    ASSERT_TRUE(m_platform->IsActive());
    // Borrowed from the platform context, which owns the function object; the pointer is good only
    // as long as m_platform lives.
    m_gl = dynamic_cast<CVyGLImpl*>(&m_platform->GetGLAPI());
    ASSERT_NE(m_gl, nullptr);
    m_buffer.reset(m_platform->CreateCompatibilityBuffer(nullptr, kSize, kSize, 3));
    ASSERT_TRUE(m_buffer);
    ASSERT_EQ(m_buffer->GetBufferType(), CVyGLBuffer::kFrameBufferObject);
    ASSERT_TRUE(m_buffer->Bind());
  }

  // The buffer and the platform give GL names back, which needs the context current, so they go
  // before the base class takes the context down, the buffer first because the platform made it.
  void TearDown() override
  {
    if (m_platform && QOpenGLContext::currentContext() == &m_context) {
      m_buffer.reset();
      m_platform.reset();
    }
    GLContextTest::TearDown();
  }

  // Reads one pixel at a point given in device coordinates. The conversion truncates: x = -0.5
  // gives column 16 and kRow gives row 32. Coordinates must lie in [-1, 1), since 1.0 would give
  // 64, one past the last pixel.
  std::array<int, 3> Pixel(double x, double y)
  {
    unsigned char rgba[4] = {};
    m_gl->glReadPixels(static_cast<int>((x + 1.0) / 2.0 * kSize), static_cast<int>((y + 1.0) / 2.0 * kSize),
                       1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  // Issues one grouped draw for each node, three in all, and needs a pass begun on the renderer.
  void DrawScene(CVyGLRendererCompatibility& renderer)
  {
    const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
    for (const auto& node : m_scene)
      renderer.DrawGroupedData(*node, node->GetFullOffset(), false, &extents, nullptr);
  }

  // The members' order matters: if TearDown leaves them alone, they are destroyed in reverse, so
  // the buffer still goes before the platform context that made it.
  std::unique_ptr<CVyGLPlatformContextCompatibility> m_platform;
  CVyGLImpl* m_gl = nullptr;
  std::unique_ptr<CVyGLBufferCompatibility> m_buffer;
  std::vector<CVyGsGroupedDataPtr> m_scene = Scene();
};

// The scene is drawn once here and once by the core renderer, and the two pictures are compared
// whole. The single pixels checked before that tell which primitive is wrong when the comparison
// fails.
TEST_F(GLLegacy, GroupedDataDrawnThroughTheFixedPipelineGivesTheCoreProfilesPixels)
{
  // CreateGLRenderer hands out a new renderer that the caller owns, as a pointer to a base type;
  // the static cast relies on this platform context making compatibility renderers.
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  // The global names the renderer whose pass is open: it is set by BeginUpdate and null again
  // after EndUpdate, as checked further down.
  ASSERT_EQ(gl_DrawContext, renderer.get());
  m_gl->ClearBackground(0xFF000000u);
  DrawScene(*renderer);
  // One draw for each node: the two blue strips count once, although a separator splits them.
  EXPECT_EQ(renderer->GetClientDraws(), 3);
  EXPECT_EQ(Pixel(-0.5, 0.0), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(0.5, kRow), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(-0.7, 56.5 / 32.0 - 1.0), (std::array<int, 3>{0, 0, 255}));
  // Column 27, since (1 - 0.15) / 2 * 64 = 27.2. The first strip ends at column 16 and the second
  // starts at column 38, so this pixel is lit only when the separator is taken for a vertex or
  // ignored.
  EXPECT_EQ(Pixel(-0.15, 56.5 / 32.0 - 1.0), (std::array<int, 3>{0, 0, 0}))
    << "the separator joined the strips";
  EXPECT_EQ(Pixel(0.5, 0.5), (std::array<int, 3>{0, 0, 0}));

  // An index range past the indices, or an index past the vertices, is refused, not read.
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  renderer->DrawGroupedData(*m_scene[1], CVyGsOffset{1, 5}, false, &extents, nullptr);
  // Index 7 points past the node's two vertices. The fixed pipeline would fetch it from client
  // memory, so the renderer has to check the indices before it draws.
  auto wild = Node(CVyIndexedVertexData::kLines, {{0, 0, 0}, {1, 1, 0}}, 0xFFFFFFFFu, {0, 7});
  renderer->DrawGroupedData(*wild, wild->GetFullOffset(), false, &extents, nullptr);
  EXPECT_EQ(renderer->GetRefusedDraws(), 2);
  // Refused draws are counted apart, so the three of the scene remain, and the picture read below
  // is still that of the scene alone.
  EXPECT_EQ(renderer->GetClientDraws(), 3);
  renderer->EndUpdate();
  EXPECT_EQ(gl_DrawContext, nullptr);
  const QImage legacy = ReadPixels(m_gl);
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The legacy picture is already in memory, so the buffer can be unbound and the context
  // released: the core picture is drawn in a context of its own on this same thread.
  m_buffer->UnBind();
  m_context.doneCurrent();
  const QImage core = CoreProfilePicture();
  // Must come before the skip: TearDown frees the GL objects only when this context is the current
  // one.
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  if (core.isNull())
    GTEST_SKIP() << "no 3.3 core context to compare with";
  // QImage compares size, format and pixels, so one differing pixel fails the case. Both passes
  // clear to the same opaque black and are read by the same function, which leaves the drawing as
  // the only source of a difference.
  EXPECT_EQ(legacy, core) << "the fixed pipeline drew other pixels than the core profile";
}

TEST_F(GLLegacy, TheDisplayListRecordsWithoutDrawingAndReplays)
{
  std::unique_ptr<CVyGLCacheImpl> cache(m_platform->CreateDisplayListCache());
  EXPECT_TRUE(cache->IsEmpty());
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  // Reading the error here also clears it, so an error found after the recording belongs to the
  // recording.
  ASSERT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  cache->StartWriting();
  ASSERT_TRUE(cache->IsWriting());
  DrawScene(*renderer);
  cache->EndWriting();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "recording";
  EXPECT_TRUE(cache->IsWritten());
  EXPECT_FALSE(cache->IsEmpty());
  // The buffer still shows the cleared black because the draws went into the list only; a list
  // that also executed while recording would show the green quad here.
  EXPECT_EQ(Pixel(-0.5, 0.0), (std::array<int, 3>{0, 0, 0})) << "a recording draws nothing";
  renderer->EndUpdate();

  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the pass";
  // Played after the pass has ended, with identity matrices, so the scene's coordinates reach the
  // same pixels as in a direct drawing.
  cache->Play(kSize, kSize, OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity);
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "play";
  EXPECT_EQ(Pixel(-0.5, 0.0), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(0.5, kRow), (std::array<int, 3>{255, 0, 0}));

  // After Destroy the list is gone: playing draws nothing.
  m_gl->ClearBackground(0xFF000000u);
  // The background was cleared just before, so anything lit after the next Play could come only
  // from a list that outlived Destroy.
  cache->Destroy();
  EXPECT_TRUE(cache->IsEmpty());
  cache->Play(kSize, kSize, OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity);
  EXPECT_EQ(Pixel(-0.5, 0.0), (std::array<int, 3>{0, 0, 0}));

  // The gate makes display-list caches, its context's function object first.
  CGllegacyGate gate;
  // Making a cache through the gate also initialises the platform context, which the check of
  // IsInitialised below confirms.
  std::unique_ptr<CVyGLCacheImpl> gated(gate.CreateDisplayListCache(m_platform.get()));
  ASSERT_TRUE(gated);
  EXPECT_TRUE(m_platform->IsInitialised());
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The framework's caches are display lists too, from the gate and from the context; none for
  // a context of no GL device.
  std::unique_ptr<CVyGsCache> framework = gate.CreateGLCache(m_platform.get());
  EXPECT_NE(dynamic_cast<CVyGLCacheImpl*>(framework.get()), nullptr);
  EXPECT_NE(dynamic_cast<CVyGLCacheImpl*>(m_platform->CreateGLCache().get()), nullptr);
  EXPECT_EQ(gate.CreateGLCache(nullptr), nullptr);
}

TEST_F(GLLegacy, ADisplayListReplaysInsideAPassWithThePassesMatrices)
{
  // Recorded in world coordinates, placed by the model matrix at replay: the same pixels as the
  // scene drawn directly with that model-view matrix.
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(0.25, 0.0, 0.0));
  // OdGeMatrix3d keeps its translation in the last column and is laid out by rows, while OpenGL
  // reads sixteen numbers column by column, so the matrix is transposed before its first element
  // is passed on.
  const OdGeMatrix3d shiftT = shift.transpose();
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  m_gl->SetModelViewMatrix(&shiftT[0][0]);
  DrawScene(*renderer);
  renderer->EndUpdate();
  // Beyond the square's and the line's right ends unless shifted.
  const std::array<int, 3> direct[] = {Pixel(0.05, 0.0), Pixel(0.95, kRow)};
  EXPECT_EQ(direct[0], (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(direct[1], (std::array<int, 3>{255, 0, 0}));

  std::unique_ptr<CVyGsCache> cache = CGllegacyGate().CreateGLCache(m_platform.get());
  auto* list = dynamic_cast<CVyGLCache*>(cache.get());
  ASSERT_NE(list, nullptr);
  // The recording has a pass of its own without the shift, so the list holds the plain scene and
  // only the replay can move it.
  renderer->BeginUpdate(Info());
  cache->StartWriting(m_platform.get());
  DrawScene(*renderer);
  cache->EndWriting();
  renderer->EndUpdate();
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  // Takes the matrix as it is, not transposed as for SetModelViewMatrix above.
  list->PlayInPass(*m_gl, shift);
  renderer->EndUpdate();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(Pixel(0.05, 0.0), direct[0]);
  EXPECT_EQ(Pixel(0.95, kRow), direct[1]);
}

TEST_F(GLLegacy, BuffersPickAFramebufferObjectForKindsThreeAndTheWindowForNone)
{
  struct Case
  {
    int kinds;
    int width;
    int height;
    CVyGLBuffer::BufferType type;
    int expectWidth;
    int expectHeight;
  };
  // The first row also shows the size rule: a width of 0 and a height of -5 are each replaced by
  // 100. Kinds 2 and 3 give a framebuffer object directly, kind 1 gets there by falling back, and
  // kind 0 leaves the window.
  const Case cases[] = {
    {3, 0, -5, CVyGLBuffer::kFrameBufferObject, 100, 100},
    {2, 30, 20, CVyGLBuffer::kFrameBufferObject, 30, 20},
    // Pbuffers share with a QGLWidget window; without one the pbuffer step makes a framebuffer
    // object.
    {1, 30, 20, CVyGLBuffer::kFrameBufferObject, 30, 20},
    {0, 30, 20, CVyGLBuffer::kWindow, 30, 20},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CVyGLBufferCompatibility> buffer(
      m_platform->CreateCompatibilityBuffer(nullptr, c.width, c.height, c.kinds));
    ASSERT_TRUE(buffer) << c.kinds;
    EXPECT_EQ(buffer->GetBufferType(), c.type) << c.kinds;
    EXPECT_EQ(buffer->GetWidth(), c.expectWidth) << c.kinds;
    EXPECT_EQ(buffer->GetHeight(), c.expectHeight) << c.kinds;
    // Only a framebuffer object has a buffer behind it; for the window kind GetBuffer() is null.
    EXPECT_EQ(buffer->GetBuffer() != nullptr, c.type == CVyGLBuffer::kFrameBufferObject) << c.kinds;
  }
  // Asked directly for a pbuffer without a QGLWidget, a buffer makes a framebuffer object.
  std::unique_ptr<CVyGLBufferCompatibility> direct(m_platform->CreateCompatibilityBuffer());
  // Made without arguments, the buffer has no surface yet; CreateBuffer gives it one and
  // DestroyBuffer brings it back to this state.
  EXPECT_EQ(direct->GetBufferType(), CVyGLBuffer::kNone);
  EXPECT_TRUE(direct->CreateBuffer(nullptr, 16, 16, CVyGLBuffer::kPBuffer));
  EXPECT_EQ(direct->GetBufferType(), CVyGLBuffer::kFrameBufferObject);
  direct->DestroyBuffer();
  EXPECT_EQ(direct->GetBufferType(), CVyGLBuffer::kNone);
  // The buffers made above may have changed the binding, so the fixture's own buffer is bound
  // again.
  m_buffer->Bind();
}

// Lowers the process-wide tile size for one scope and puts the old value back when it ends, also
// when an assertion leaves the case early. Declare it before the textures, so that they are gone
// by the time the limit returns.
class TileLimit
{
public:
  explicit TileLimit(int limit) : m_saved(CVyGLTiledTexture::kTextureSizeLimit)
  {
    CVyGLTiledTexture::kTextureSizeLimit = limit;
  }
  ~TileLimit() { CVyGLTiledTexture::kTextureSizeLimit = m_saved; }

private:
  int m_saved;
};

TEST_F(GLLegacy, ATiledTextureOfOneMoreThanTheLimitHasTwoTilesAndRoundTripsAnImage)
{
  TileLimit limit(64);
  ASSERT_EQ(CVyGLTiledTextureImpl::TileLimit(), 64u);
  struct Layout
  {
    int width, height;
    unsigned columns, rows;
  };
  // Counts are rounded up: 65 pixels need two tiles of 64, and 130 need three (64 + 64 + 2). A 10
  // x 10 texture still gets one full tile, so the tile width is 64 in every row.
  for (const Layout& l :
       {Layout{64, 64, 1, 1}, Layout{65, 1, 2, 1}, Layout{10, 10, 1, 1}, Layout{130, 65, 3, 2}}) {
    std::unique_ptr<CVyGLTiledTextureImpl> t(m_platform->CreateCompatibilityTiledTexture(l.width, l.height));
    EXPECT_EQ(t->getNumTilesX(), l.columns) << l.width << "x" << l.height;
    EXPECT_EQ(t->getNumTilesY(), l.rows) << l.width << "x" << l.height;
    EXPECT_EQ(t->getTileWidth(), 64u);
    EXPECT_EQ(t->getTiles().size(), size_t(l.columns) * l.rows);
  }

  // A picture whose every pixel differs, across both tiles of a 65 x 3 texture.
  QImage image(65, 3, QImage::Format_ARGB32);
  // Red tells the columns apart (x * 3, at most 192) and green the rows (y * 80, at most 160), so
  // a swapped, shifted or mirrored pixel shows. The alpha of 200 to 202 shows whether transparency
  // survives the trip.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgba(x * 3, y * 80, 255 - x, 200 + y));
  std::unique_ptr<CVyGLTiledTextureImpl> t(m_platform->CreateCompatibilityTiledTexture(65, 3));
  // Uploading and reading back bind the tiles one after another; the name bound before is kept
  // here to see that it comes back.
  const GLuint bound = m_gl->GetCurrentTexture2D();
  t->fromImage(image);
  EXPECT_TRUE(t->isComplete());
  EXPECT_EQ(t->getNumTilesX(), 2u);
  const QImage back = t->toImage();
  EXPECT_EQ(back.format(), QImage::Format_ARGB32);
  EXPECT_EQ(back, image);
  EXPECT_EQ(m_gl->GetCurrentTexture2D(), bound) << "the binding before is restored";
  // An image of another size is replaced by one of the texture's.
  QImage other(5, 5, QImage::Format_RGB32);
  t->toImage(other);
  EXPECT_EQ(other.size(), QSize(65, 3));
  // Equality covers the format too, so the RGB32 image passed in has become an ARGB32 one and kept
  // its alpha.
  EXPECT_EQ(other, image);

  // The same counts keep the tiles; another count makes new ones.
  std::unique_ptr<CVyGLTiledTextureImpl> s(m_platform->CreateCompatibilityTiledTexture(65, 10));
  // Compares tiles by their GL names: equal names mean the same textures were kept, not others
  // made in the same number.
  const auto namesOf = [](const std::vector<VyGLObject>& tiles) {
    std::vector<GLuint> names;
    for (const VyGLObject& tile : tiles)
      names.push_back(tile.name());
    return names;
  };
  const std::vector<GLuint> names = namesOf(s->getTiles());
  // 65 x 10 and 128 x 20 both need two tiles by one, so nothing is made anew; 129 columns need a
  // third tile.
  s->setSize(128, 20);
  EXPECT_EQ(namesOf(s->getTiles()), names);
  s->setSize(129, 20);
  EXPECT_EQ(s->getTiles().size(), 3u);

  // The scratch buffer is the thread's own.
  EXPECT_EQ(CVyGLTiledTextureImpl::ScratchBytes(), size_t(64) * 64 * 4);
  // Starts at 1, so the 0 expected below must really have been written by the thread. The join
  // makes it certain that the write is over before the value is read.
  size_t other_thread = 1;
  std::thread([&] { other_thread = CVyGLTiledTextureImpl::ScratchBytes(); }).join();
  EXPECT_EQ(other_thread, 0u);
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A tiled texture owns its tiles: a new count of tiles gives the old ones back, the end of the
// texture the rest.
TEST_F(GLLegacy, ATiledTextureGivesBackItsTilesWhenItsCountChangesAndWhenItGoes)
{
  TileLimit limit(64);
  // The counts are taken against this one, since the fixture's buffer may hold textures of its
  // own.
  const int before = CountLiveGLNames(GLObjectKind::Texture);
  {
    std::unique_ptr<CVyGLTiledTextureImpl> t(m_platform->CreateCompatibilityTiledTexture(130, 65));
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), before + 6) << "three by two tiles";
    t->setSize(65, 1);
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), before + 2) << "two by one";
    QImage small(10, 10, QImage::Format_ARGB32);
    // A 10 x 10 image fits one tile, so fromImage lays the tiles out for the image's size and
    // gives the surplus one back.
    small.fill(0xFF00FF00u);
    t->fromImage(small);
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), before + 1) << "one tile";
    EXPECT_NO_GL_ERROR("tiles laid out anew");
  }
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), before) << "the texture gave its tiles back";
}

TEST_F(GLLegacy, ABufferCopiesItsPixelsIntoATiledTexture)
{
  TileLimit limit(64);
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  DrawScene(*renderer);
  renderer->EndUpdate();
  std::unique_ptr<CVyGLTiledTextureImpl> t(m_platform->CreateCompatibilityTiledTexture(1, 1));
  // The texture was made as 1 x 1; the copy itself has to bring it to 64 x 64.
  t->CopyFromBuffer(*m_buffer, kSize, kSize);
  EXPECT_TRUE(t->isComplete());
  const QImage copied = t->toImage();
  // Image rows run top-down: the quad's centre (-0.5, 0) is pixel (16, 31 or 32).
  EXPECT_EQ(QColor(copied.pixel(16, 31)).rgb() & 0xFFFFFF, 0x00FF00u);
  // Row 40 from the top is row 63 - 40 = 23 from the bottom, below the red line, so it is
  // background. Row 31 from the top is row 32 from the bottom, which is the line itself.
  EXPECT_EQ(QColor(copied.pixel(48, 40)).rgb() & 0xFFFFFF, 0x000000u);
  // QImage packs red in the third byte, unlike the scene's colours, where it is the lowest; red is
  // therefore 0xFF0000 here. The mask drops the alpha.
  EXPECT_EQ(QColor(copied.pixel(48, 31)).rgb() & 0xFFFFFF, 0xFF0000u) << "the red line";
}

TEST_F(GLLegacy, AContextIsActiveWhileCurrentAndSharesOnlyWithItsShareGroup)
{
  EXPECT_TRUE(m_platform->IsActive());
  EXPECT_TRUE(m_platform->IsSharing());
  // Neither context is made current, so the fixture's context stays the one that sharing is judged
  // against.
  QOpenGLContext shared, alone;
  shared.setShareContext(&m_context);
  ASSERT_TRUE(shared.create());
  ASSERT_TRUE(alone.create());
  CVyGLPlatformContextCompatibility sharedPlatform(&shared), alonePlatform(&alone);
  EXPECT_FALSE(sharedPlatform.IsActive());
  EXPECT_TRUE(sharedPlatform.IsSharing());
  EXPECT_FALSE(alonePlatform.IsActive());
  EXPECT_FALSE(alonePlatform.IsSharing());
}

TEST_F(GLLegacy, WithReadBackFromDisplayOptionsTheCopyReadsRowsAndGivesTheSamePicture)
{
  TileLimit limit(64);
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  DrawScene(*renderer);
  renderer->EndUpdate();
  std::unique_ptr<CVyGLTiledTextureImpl> copied(m_platform->CreateCompatibilityTiledTexture(kSize, kSize));
  copied->CopyFromBuffer(*m_buffer, kSize, kSize);

  // The flag is read once, when a buffer is made.
  OdSmartPtr<services::HostServices> host = OdRxObjectImpl<services::HostServices>::createObject();
  // The hub lives on the stack and is published through a global pointer, so the pointer has to be
  // cleared before this case ends. That is done as soon as both buffers exist, with no assertion
  // in between that could leave early.
  FakeSystemServices hub;
  hub.hostServices = host.get();
  SetVySystemServices(&hub);
  host->setDISPLAYOPTIONS(0x10000);
  std::unique_ptr<CVyGLBufferCompatibility> readBack(m_platform->CreateCompatibilityBuffer());
  // The option is cleared before the second buffer is made, while the first keeps what it read;
  // this shows that the flag is fixed at construction.
  host->setDISPLAYOPTIONS(0);
  std::unique_ptr<CVyGLBufferCompatibility> plain(m_platform->CreateCompatibilityBuffer());
  SetVySystemServices(nullptr);
  EXPECT_TRUE(readBack->IsReadBack());
  EXPECT_FALSE(plain->IsReadBack());
  // The read-back copy takes the same pixels from the bound surface (this fixture's buffer).
  ASSERT_TRUE(readBack->CreateBuffer(nullptr, kSize, kSize, CVyGLBuffer::kWindow));
  std::unique_ptr<CVyGLTiledTextureImpl> rows(m_platform->CreateCompatibilityTiledTexture(kSize, kSize));
  m_buffer->Bind();
  readBack->CopyToTiledTexture(*rows);
  EXPECT_TRUE(rows->isComplete());
  EXPECT_EQ(rows->toImage(), copied->toImage());
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, ASecondRecordingStartedBeforeTheEndDropsTheFirst)
{
  std::unique_ptr<CVyGLCacheImpl> cache(m_platform->CreateDisplayListCache());
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  cache->StartWriting();
  renderer->DrawGroupedData(*m_scene[0], m_scene[0]->GetFullOffset(), false, &extents, nullptr);
  // OpenGL does not allow one display list to be begun inside another, so the cache has to close
  // and drop the open recording itself; otherwise the error check after the pass would fail.
  cache->StartWriting();
  renderer->DrawGroupedData(*m_scene[1], m_scene[1]->GetFullOffset(), false, &extents, nullptr);
  cache->EndWriting();
  renderer->EndUpdate();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  cache->Play(kSize, kSize, OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity);
  EXPECT_EQ(Pixel(-0.5, 0.0), (std::array<int, 3>{0, 0, 0})) << "the first recording is lost";
  EXPECT_EQ(Pixel(0.5, kRow), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(GLLegacy, TheFixedFunctionLayerSwitchesStateOnlyWhenItChanges)
{
  // Counters are compared with their value at this point, because the fixture's setup may already
  // have switched state.
  const size_t calls = m_gl->GetClientStateCalls();
  m_gl->DisableArray(VY_COLOR_ARRAY);
  EXPECT_EQ(m_gl->GetClientStateCalls(), calls) << "a fresh array is off already";
  EXPECT_FALSE(m_gl->IsArrayEnabled(VY_COLOR_ARRAY));
  m_gl->EnableArray(VY_COLOR_ARRAY);
  m_gl->EnableArray(VY_COLOR_ARRAY);
  EXPECT_EQ(m_gl->GetClientStateCalls(), calls + 1);
  // The index and the vertex array share one GL client array, so the two must not be expected to
  // switch independently.
  EXPECT_EQ(CVyGLImplCommonCompatible::VYArrayToGLenum(VY_INDEX_ARRAY), static_cast<GLenum>(GL_VERTEX_ARRAY));
  EXPECT_EQ(CVyGLImplCommonCompatible::VYArrayToGLenum(VY_VERTEX_ARRAY),
            static_cast<GLenum>(GL_VERTEX_ARRAY));

  const size_t stipples = m_gl->GetLineStippleCalls();
  m_gl->EnableLineStipple(3, 0xAAAA);
  m_gl->EnableLineStipple(3, 0xAAAA);
  EXPECT_EQ(m_gl->GetLineStippleCalls(), stipples + 1);

  const double m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Setting the same matrix twice loads it once: the layer compares the sixteen values with those
  // it holds.
  const size_t changes = m_gl->GetProjectionChanges();
  m_gl->SetProjectionMatrix(m);
  m_gl->SetProjectionMatrix(m);
  EXPECT_EQ(m_gl->GetProjectionChanges(), changes + 1);

  // Simple paints nest: only the outermost pair pushes and pops the attributes.
  m_gl->BeginSimplePaint(CVyGL::eSimple3D);
  m_gl->BeginSimplePaint(CVyGL::eSimple3D);
  m_gl->EndSimplePaint(CVyGL::eSimple3D);
  EXPECT_TRUE(m_gl->IsInSimplePaint());
  m_gl->EndSimplePaint(CVyGL::eSimple3D);
  EXPECT_FALSE(m_gl->IsInSimplePaint());
  // One end more than there were begins. The depth must stay at 0 and not wrap round, as an
  // unsigned count would.
  m_gl->EndSimplePaint(CVyGL::eSimple3D);
  EXPECT_EQ(m_gl->GetSimplePaintDepth(), 0u) << "an end without its begin pops nothing";
  // This layer offers no restart index: asking for one is answered with false, while asking for
  // none succeeds. The break at index 0 in a strip therefore cannot be left to the driver here.
  EXPECT_FALSE(m_gl->SetPrimitiveRestart(0u));
  EXPECT_TRUE(m_gl->SetPrimitiveRestart(std::nullopt));
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, DrawArrayDrawsOnTheFixedPipelineWithoutAProgram)
{
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  // With no program current the colour below can reach the pixels only through the fixed pipeline.
  ASSERT_EQ(m_gl->GetShaderManager()->GetCurrentProgram(), nullptr);
  const OdGePoint3d triangle[3] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
  m_gl->SetColor(0xFFFF00FFu); // magenta
  m_gl->SetVertexArray(triangle, 3);
  m_gl->DrawArray(GL_TRIANGLES, 3, 0);
  EXPECT_EQ(Pixel(0.0, -0.5), (std::array<int, 3>{255, 0, 255}));

  // Cached circles without a static buffer (no buffer objects here) draw the given points.
  auto* statics = m_platform->GetStaticVBOs();
  ASSERT_NE(statics, nullptr);
  EXPECT_EQ(statics->CircleVertexCount(), 502u);
  // The circle tables exist even without buffer objects, but no buffer holds them, so
  // DrawCachedCircle has to draw from the points it is given.
  EXPECT_EQ(statics->CirclesBuffer(), VyGLCommonStuff::CVyGLStaticVBOBuffers::kNoBuffer);
  m_gl->ClearBackground(0xFF000000u);
  m_gl->SetColor(0xFFFFFFFFu);
  const OdGePoint3d segment[2] = {{-0.9, kRow, 0}, {0.9, kRow, 0}};
  const uint32_t indices[2] = {0, 1};
  // Two points and two indices make one line segment along row 32, which crosses the centre
  // column.
  m_gl->DrawCachedCircle(segment, 2, 2, indices, 0);
  EXPECT_EQ(Pixel(0.0, kRow), (std::array<int, 3>{255, 255, 255}));
  renderer->EndUpdate();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, ShellColoursPerVertexBlendOnlyInAGradientFill)
{
  // A triangle with a red, a green and a blue corner drawn through the renderer's conveyor: the
  // fixed pipeline blends them in a gradient fill, and otherwise fills the face in its last
  // vertex's colour; the pass is flat again after the shell.
  const OdCmEntityColor colors[3] = {OdCmEntityColor(255, 0, 0), OdCmEntityColor(0, 255, 0),
                                     OdCmEntityColor(0, 0, 255)};
  const OdGePoint3d points[3] = {{-0.9, -0.9, 0}, {0.9, -0.9, 0}, {0.0, 0.9, 0}};
  // A face list starts with the number of corners, followed by their indices, so this one triangle
  // takes four entries.
  const OdInt32 faces[4] = {3, 0, 1, 2};
  for (const bool gradient : {true, false}) {
    SCOPED_TRACE(gradient ? "gradient" : "plain");
    std::unique_ptr<CVyGLRendererCompatibility> renderer(
      static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
    renderer->BeginUpdate(Info());
    m_gl->ClearBackground(0xFF000000u);
    EXPECT_FALSE(m_gl->IsSmoothShading()) << "a wireframe pass shades flat";
    CVyGsTraitsCalculator::Traits traits;
    traits.fillType = CVyGsTraitsCalculator::kFillAlways;
    traits.drawFlags = gradient ? OdGiSubEntityTraits::kDrawGradientFill : 0;
    // The traits must be in place before the shell is sent, since they decide whether its colours
    // blend.
    renderer->GetVyGsTraitsCalculator().SetTraits(traits);
    OdGiVertexData data;
    data.setTrueColors(colors);
    renderer->GetConveyor().shellProc(3, points, 4, faces, &data);
    // The conveyor may hold geometry back in the aggregators; flushing puts it into the buffer
    // before the pixels are read.
    renderer->FlushAggregators();
    EXPECT_FALSE(m_gl->IsSmoothShading());
    // The first point lies by the red corner, with weights of about 0.93 red, 0.04 green and 0.03
    // blue. At the second the weights are about 0.31, 0.31 and 0.39, so each channel gets between
    // 75 and 100, well above the limit of 40.
    const std::array<int, 3> nearRed = Pixel(-0.8, -0.85), centre = Pixel(0.0, -0.2);
    if (gradient) {
      EXPECT_GT(nearRed[0], 200);
      EXPECT_LT(nearRed[2], 60);
      for (int c = 0; c < 3; ++c)
        EXPECT_GT(centre[c], 40) << "channel " << c;
    } else {
      // Flat shading takes the colour of a triangle's last vertex, which is the blue corner here,
      // so both points are pure blue.
      EXPECT_EQ(nearRed, (std::array<int, 3>{0, 0, 255}));
      EXPECT_EQ(centre, (std::array<int, 3>{0, 0, 255}));
    }
    renderer->EndUpdate();
  }
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, TheSelectionPatternHighlightIsUndoneByItsEnd)
{
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  // A width of 4 differs from the highlighter's 1, so a width that was not put back can be told
  // from one that was.
  m_gl->SetLineWidth(4.0f);
  m_gl->DisableLineStipple();
  ASSERT_EQ(m_gl->GetHighlightType(), 0u);
  {
    // The highlighter works by scope: its constructor sets the pattern and its destructor restores
    // the state found, so the checks inside the braces see the highlight and those after them the
    // state before.
    CVyGLImplCommon::CVyGLHighlighter highlighter(m_gl, eDrawLines);
    EXPECT_TRUE(m_gl->Traits().m_lineStippleOn);
    EXPECT_EQ(m_gl->Traits().m_lineStippleFactor, 3);
    EXPECT_EQ(m_gl->Traits().m_lineStipplePattern, 0xAAAA);
    EXPECT_EQ(m_gl->Traits().m_lineWidth, 1.0f);
    EXPECT_TRUE(m_gl->Traits().m_polygonStippleOn);
    // With the colour array off, the vertices take the current colour instead of their own.
    EXPECT_FALSE(m_gl->IsArrayEnabled(VY_COLOR_ARRAY));
  }
  EXPECT_FALSE(m_gl->Traits().m_lineStippleOn);
  EXPECT_EQ(m_gl->Traits().m_lineWidth, 4.0f);
  EXPECT_FALSE(m_gl->Traits().m_polygonStippleOn);
  renderer->EndUpdate();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, WithoutHardwareTransformationsTheModelViewMatrixStays)
{
  // The second round also shows that the scale of the first does not leak into it: the matrix has
  // to read 1 again, not 3.
  for (const bool hardware : {true, false}) {
    CVyViewDrawInfo info = Info();
    info.m_hardware = hardware;
    m_gl->BeginPainting(&info);
    const double scale[16] = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    m_gl->SetModelViewMatrix(scale);
    double current[16] = {};
    // Asks the driver itself, not the layer's own record, so it proves what the fixed pipeline
    // will use.
    m_gl->GetQOpenGLFunctions1_4()->glGetDoublev(GL_MODELVIEW_MATRIX, current);
    EXPECT_EQ(current[0], hardware ? 3.0 : 1.0) << hardware;
    m_gl->EndPainting();
  }
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, DrawOrderCorrectionsOfACachedCircleMoveItsFirst496PointsOnly)
{
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  ASSERT_TRUE(renderer->UseDrawOrderCorrector());
  renderer->m_drawOrderBase = 0.5; // every corrected point gets depth 0.5
  // The points run from x = -0.9 to just below 0.9 and so stay inside the view; a clipped segment
  // would change what the feedback returns.
  std::vector<OdGePoint3d> points(500, OdGePoint3d(0, 0, 0));
  for (size_t i = 0; i < points.size(); ++i)
    points[i].x = -0.9 + 1.8 * double(i) / points.size();
  // The segments (494, 495) and (496, 497) straddle the last corrected point.
  const uint32_t indices[4] = {494, 495, 496, 497};
  auto* ff = m_gl->GetQOpenGLFunctions1_4();
  std::vector<GLfloat> feedback(64, 0.0f);
  // Feedback mode returns the transformed vertices instead of drawing, which shows their depth
  // directly. The buffer has to be named before the mode is entered, and leaving the mode gives
  // the number of values written.
  ff->glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
  ff->glRenderMode(GL_FEEDBACK);
  m_gl->DrawCachedCircle(points.data(), static_cast<uint32_t>(points.size()), 4, indices, 0);
  const GLint values = ff->glRenderMode(GL_RENDER);
  renderer->EndUpdate();
  // Each line comes back as its token and two (x, y, z) vertices.
  ASSERT_EQ(values, 14);
  // The token is value 0 of a line and the depths are values 3 and 6. The second line starts at 7,
  // which puts its depths at 10 and 13.
  const float corrected = feedback[3], plain = feedback[10];
  EXPECT_EQ(feedback[3], feedback[6]);
  EXPECT_EQ(feedback[10], feedback[13]);
  EXPECT_NE(corrected, plain) << "the points past 496 were moved too, or none was";
  // The given points stay as they were.
  EXPECT_EQ(points[0].z, 0.0);
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, TheEffectProgramsAreBuiltAndTheAutoNormalOnesOnlyWithGeometryShader4)
{
  auto* manager = m_gl->GetShaderManagerImpl();
  ASSERT_NE(manager, nullptr);
  for (CVyGLShaderProgramCommon* program : std::initializer_list<CVyGLShaderProgramCommon*>{
         manager->DrawOrder(), manager->Image(), manager->Monochrome(), manager->Blur(), manager->Width(),
         manager->AlphaBlit()}) {
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked()) << program->getErrorMsg();
  }
  EXPECT_EQ(manager->GetAutoNormalThinTriangleFixProgram(m_gl), nullptr);
  const bool ext = m_context.hasExtension(QByteArrayLiteral("GL_EXT_geometry_shader4"));
  // Both conditions are needed: the driver must offer the extension and the build must be able to
  // make the programs.
  EXPECT_EQ(manager->AutoNormal() != nullptr,
            ext && gllegacy::CVyGLShaderManagerImpl::CanBuildAutoNormalPrograms());
  if (!ext) {
    EXPECT_EQ(manager->AutoNormal(), nullptr);
    EXPECT_EQ(manager->AutoNormalWithMaterial(), nullptr);
    std::unique_ptr<CVyGLRendererCompatibility> renderer(
      static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
    // A refused start returns false and leaves no program current, so the caller can go on with
    // the fixed pipeline.
    EXPECT_FALSE(manager->StartAutoNormalShader(renderer.get()));
    EXPECT_EQ(manager->GetCurrentProgram(), nullptr);
  }

  // Draw order: blocked vertex shaders refuse it; the image program keeps its place.
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  EXPECT_TRUE(manager->StartImageOptionsShader(renderer.get()));
  // The call succeeds although the image program stays current: success means that the pass can go
  // on, not that the draw-order program was started.
  EXPECT_TRUE(manager->StartMultipleDrawOrderShader(renderer.get()));
  EXPECT_EQ(manager->GetCurrentProgram(), manager->Image());
  manager->BlockVertexShaders(true);
  // Blocking vertex shaders leaves the image program alone but drops the draw-order one, as seen
  // further down, where no program is current after the same call.
  EXPECT_EQ(manager->GetCurrentProgram(), manager->Image());
  manager->StopShaders();
  EXPECT_FALSE(manager->StartMultipleDrawOrderShader(renderer.get()));
  manager->BlockVertexShaders(false);
  EXPECT_TRUE(manager->StartMultipleDrawOrderShader(renderer.get()));
  EXPECT_TRUE(manager->IsDrawOrderActive());
  // The uploads are counted by the program itself; a second SetParams with the same values must
  // find nothing to send.
  const int uploads = manager->DrawOrder()->m_uploads;
  manager->DrawOrder()->SetParams(m_gl);
  EXPECT_EQ(manager->DrawOrder()->m_uploads, uploads) << "unchanged parameters are not sent again";
  manager->BlockVertexShaders(true);
  EXPECT_EQ(manager->GetCurrentProgram(), nullptr);
  manager->BlockVertexShaders(false);
  // Filters: any pass but the first is the vertical one.
  EXPECT_TRUE(manager->StartFilterProgram(m_gl, gllegacy::eVerticalPass, 64, 32));
  EXPECT_FALSE(manager->Blur()->m_horizontal);
  EXPECT_TRUE(manager->StartFilterProgram(m_gl, gllegacy::eHorizontalPass, 64, 32));
  EXPECT_TRUE(manager->Blur()->m_horizontal);
  // The thin-triangle outline with a program draws nothing and leaves no program current.
  const uint32_t tri[3] = {0, 1, 2};
  renderer->DrawTriangleBoundaries(GL_TRIANGLES, 3, tri, 0, 0, true);
  EXPECT_EQ(manager->GetCurrentProgram(), nullptr);
  renderer->EndUpdate();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// One RGBA texture of the texels (rows bottom-up), bound to unit 0 with nearest filtering.
GLuint MakeTexture(CVyGL& gl, int width, int height, const std::vector<uint32_t>& texels)
{
  // The caller owns the returned name and deletes it. The vector must hold width * height texels,
  // each packed with red in the lowest byte.
  GLuint name = 0;
  gl.glGenTextures(1, &name);
  gl.BindTexture2D(name);
  // Needed for more than sharp texels: the default minifying filter expects mipmaps, and a texture
  // without them would count as incomplete. Nearest filtering also keeps neighbouring texels from
  // mixing, so exact colours can be expected.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return name;
}

TEST_F(GLLegacy, TheImageProgramKeepsTheTexelAtNeutralSettingsAndFadesToTheBackground)
{
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  CVyViewDrawInfo info = Info();
  // Blue differs from both the texel and the black clear colour, so a full fade to the view's
  // background cannot be mistaken for an image that was not drawn.
  info.m_background = 0x00FF0000u; // blue
  renderer->BeginUpdate(info);
  GLuint texture = MakeTexture(*m_gl, 1, 1, {0xFF3264C8u}); // (200, 100, 50)
  const OdGePoint3d quad[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const float coords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  auto* manager = m_gl->GetShaderManagerImpl();
  struct Case
  {
    float brightness, contrast, fade;
    std::array<int, 3> colour;
  };
  // Brightness and contrast are neutral at 50 and fade at 0, which leaves (200, 100, 50). A fade
  // of 100 replaces the texel by the background altogether.
  const Case cases[] = {
    {50, 50, 0, {200, 100, 50}},
    {50, 50, 100, {0, 0, 255}},
  };
  for (const Case& c : cases) {
    m_gl->ClearBackground(0xFF000000u);
    // The program takes these traits when it is started, so they have to be set before
    // StartImageOptionsShader.
    m_gl->Traits().m_imageBrightness = c.brightness;
    m_gl->Traits().m_imageContrast = c.contrast;
    m_gl->Traits().m_imageFade = c.fade;
    m_gl->Traits().m_objectAlpha = 1.0f;
    ASSERT_TRUE(manager->StartImageOptionsShader(renderer.get())) << manager->Image()->getErrorMsg();
    m_gl->SetVertexArray(quad, 4);
    m_gl->SetTextureCoordArray(coords, 4);
    m_gl->DrawArray(GL_TRIANGLE_FAN, 4, 0);
    manager->StopShaders();
    const auto p = Pixel(0.0, 0.0);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(p[i], c.colour[i], 2) << "fade " << c.fade << " channel " << i;
  }
  // Brightness above 50 lightens.
  m_gl->Traits().m_imageBrightness = 75;
  // Put back from the last case's 100, at which the image would be plain background whatever the
  // brightness. The quad and its texture coordinates are still set from the loop.
  m_gl->Traits().m_imageFade = 0;
  ASSERT_TRUE(manager->StartImageOptionsShader(renderer.get()));
  m_gl->DrawArray(GL_TRIANGLE_FAN, 4, 0);
  manager->StopShaders();
  // The neutral setting gave 200 in red, so 215 leaves room for rounding and still demands a
  // visible change.
  EXPECT_GT(Pixel(0.0, 0.0)[0], 215);
  // The coordinates are a local array, so the client array must not stay enabled beyond this case.
  m_gl->DisableArray(VY_TEXCOORD_ARRAY);
  m_gl->BindTexture2D(0);
  m_gl->glDeleteTextures(1, &texture);
  renderer->EndUpdate();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, TheWidthFilterSpreadsAnyLitTexelByHalfTheLineWidthInTheHighlightColour)
{
  // An 8 x 8 texture with one lit texel at (4, 4); each texel covers 8 x 8 pixels.
  std::vector<uint32_t> texels(64, 0u);
  // Row 4, column 4 of eight, hence 4 * 8 + 4 = 36. The texel is red and the filter is given
  // green, so the output shows that the texel only decides where to paint, not in which colour.
  texels[4 * 8 + 4] = 0xFF0000FFu;
  GLuint texture = MakeTexture(*m_gl, 8, 8, texels);
  std::unique_ptr<CVyGLRendererCompatibility> renderer(
    static_cast<CVyGLRendererCompatibility*>(m_platform->CreateGLRenderer(false)));
  renderer->BeginUpdate(Info());
  m_gl->ClearBackground(0xFF000000u);
  m_gl->SetLineWidth(3.0f); // half width 1: the lit texel's eight neighbours light up
  auto* manager = m_gl->GetShaderManagerImpl();
  ASSERT_TRUE(manager->StartWidthFilterProgram(m_gl, 8, 8, 0xFF00FF00u)) << manager->Width()->getErrorMsg();
  const OdGePoint3d quad[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const float coords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  m_gl->SetVertexArray(quad, 4);
  m_gl->SetTextureCoordArray(coords, 4);
  m_gl->DrawArray(GL_TRIANGLE_FAN, 4, 0);
  manager->StopShaders();
  // Reads the middle of a texel's block of pixels: texel 4 has its centre at pixel 4 * 8 + 4 = 36,
  // well away from the borders between blocks.
  auto texel = [&](int x, int y) { return Pixel((x * 8 + 4) / 32.0 - 1.0, (y * 8 + 4) / 32.0 - 1.0); };
  EXPECT_EQ(texel(4, 4), (std::array<int, 3>{0, 255, 0}));
  // The two diagonal neighbours show that the filter spreads over a square of texels. The texel
  // (2, 4) is two columns away, beyond the half width of 1, and stays dark.
  EXPECT_EQ(texel(3, 5), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(texel(5, 3), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(texel(2, 4), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(texel(1, 1), (std::array<int, 3>{0, 0, 0}));
  m_gl->DisableArray(VY_TEXCOORD_ARRAY);
  m_gl->BindTexture2D(0);
  m_gl->glDeleteTextures(1, &texture);
  renderer->EndUpdate();
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLLegacy, WithoutAShadingLanguageTheContextMakesTheOldFunctionObject)
{
  CVyGLDriverInfo::Facts none;
  none.valid = true;
  none.majorVersion = 1;
  none.maxTextureSize = 4096;
  // The made-up facts stand in for the driver's answers process-wide and must be set before the
  // platform context is made, which picks its function object by them.
  CVyGLDriverInfo::SetTestFacts(none, none);
  {
    CVyGLPlatformContextCompatibility platform(&m_context);
    EXPECT_FALSE(platform.IsGLSLSupported());
    auto* gl = dynamic_cast<CVyOldGLImpl*>(&platform.GetGLAPI());
    ASSERT_NE(gl, nullptr);
    EXPECT_FALSE(gl->CouldUseHardwareTransformations());
    CGllegacyGate gate;
    // The gate follows the same facts: without a shading language the glow highlight is off, while
    // the thick one remains.
    EXPECT_FALSE(gate.IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightGlow));
    EXPECT_TRUE(gate.IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightThick));
  }
  CVyGLDriverInfo::ClearTestFacts();
  // The fixture's context made its function object before the facts were changed, and keeps it.
  EXPECT_NE(dynamic_cast<CVyGLImpl*>(&m_platform->GetGLAPI()), nullptr);
}
// A document that is only an identity: the window compares it with the active one.
class Document : public CVyDocument
{
public:
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 1; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

// The provider is a plain function, so the document it answers with is kept here and not in the
// case. It does not own the document and has to be null again before that goes.
CVyDocument* g_active = nullptr;
CVyDocument* activeDocument() { return g_active; }

TEST(GLLegacyWindow, TheQGLWidgetWindowPaintsTheActiveDocumentAndSharesAPbuffer)
{
  if (!onX())
    GTEST_SKIP() << "no X server: run under xvfb-run";
  OdSmartPtr<Document> document = OdRxObjectImpl<Document>::createObject();
  QGLFormat format;
  // Held by a plain pointer because the window deletes itself when closed; this case never closes
  // it and deletes it at the end.
  auto* window = new CVyOverallWindowGLPrivate(nullptr, document.get(), format);
  EXPECT_EQ(window->objectName(), QStringLiteral("OVERALL_WINDOW_GL"));
  EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_FALSE(window->isEnabled());
  EXPECT_FALSE(window->SwapsBuffersItself());
  EXPECT_EQ(window->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor);
  EXPECT_FALSE(window->IsSingleBuffered());
  window->resize(120, 80);
  window->show();
  // Bounded at ten seconds: a loaded X server maps windows late.
  for (int i = 0; i < 1000 && (window->GetGLWidth() == 0 || !window->testAttribute(Qt::WA_Mapped)); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_GT(window->GetGLWidth(), 0);
  ASSERT_TRUE(window->testAttribute(Qt::WA_Mapped)) << "the window was never mapped";
  window->makeCurrent();
  ASSERT_NE(window->GetGLPlatformContext(), nullptr);
  EXPECT_TRUE(window->GetGLPlatformContext()->IsActive());

  // Without an active document the last picture is presented, nothing composed.
  SetActiveDocumentProvider(&activeDocument);
  // Showing the window may have painted already, so the count is taken relative to this point.
  const int presented = window->GetPresentedPaints();
  window->updateGL();
  EXPECT_EQ(window->GetComposedPaints(), 0);
  EXPECT_EQ(window->GetPresentedPaints(), presented + 1);

  // The active document's window composes into a buffer of the window kind and GL size.
  g_active = document.get();
  CVyGLBuffer::BufferType kind = CVyGLBuffer::kNone;
  QSize size;
  // The composer runs within updateGL and stores what it sees in the two locals, which stay alive
  // until after the window is deleted.
  window->SetComposer([&](CVyGLBufferCompatibility& buffer) {
    kind = buffer.GetBufferType();
    size = QSize(buffer.GetWidth(), buffer.GetHeight());
  });
  window->updateGL();
  EXPECT_EQ(window->GetComposedPaints(), 1);
  EXPECT_EQ(kind, CVyGLBuffer::kWindow);
  EXPECT_EQ(size, QSize(window->GetGLWidth(), window->GetGLHeight()));
  // While the scene is locked the last picture is shown again.
  CVyViewDrawContextImpl::LockSceneUpdate(true);
  window->updateGL();
  // The lock is static and would hold up every other window, so it is released before the check.
  CVyViewDrawContextImpl::LockSceneUpdate(false);
  EXPECT_EQ(window->GetComposedPaints(), 1);

  // A pbuffer shares with the QGLWidget: powers of two around a viewport of the asked size.
  auto* platform = dynamic_cast<CVyGLPlatformContextCompatibility*>(window->GetGLPlatformContext());
  ASSERT_NE(platform, nullptr);
  if (QGLPixelBuffer::hasOpenGLPbuffers()) {
    std::unique_ptr<CVyGLBufferCompatibility> buffer(
      platform->CreateCompatibilityBuffer(window, 300, 200, 1));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetBufferType(), CVyGLBuffer::kPBuffer);
    ASSERT_NE(buffer->GetPixelBuffer(), nullptr);
    // Each side goes up to the next power of two: 300 becomes 512 and 200 becomes 256. The
    // viewport keeps the asked size, so drawing fills only that part.
    EXPECT_EQ(buffer->GetPixelBuffer()->size(), QSize(512, 256));
    GLint viewport[4] = {};
    platform->GetGLAPI().glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 200);
    // Making the pbuffer moved the current context to it; the window's own is made current again
    // before the clean-up.
    window->makeCurrent();
  }
  window->ShrinkData();
  // Both globals go back before the window and the document are destroyed, so nothing later can
  // reach the document through them.
  g_active = nullptr;
  SetActiveDocumentProvider(nullptr);
  delete window;
}
// A cache gives its display list back when it is destroyed, re-recorded or destroyed while
// recording; counted by the driver.
TEST_F(GLLegacy, ACacheGivesItsDisplayListBackWhenItGoes)
{
  const int before = CountLiveGLNames(GLObjectKind::DisplayList);
  {
    std::unique_ptr<CVyGLCacheImpl> cache(m_platform->CreateDisplayListCache());
    // An empty recording still takes a display list name, so no drawing is needed to count them.
    cache->StartWriting();
    cache->EndWriting();
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::DisplayList), before + 1);
    cache->StartWriting();
    cache->EndWriting();
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::DisplayList), before + 1) << "a new recording replaces the list";
    // Left open on purpose: the cache is destroyed at the end of this block in the middle of a
    // recording, and has to end the list as well as delete it.
    cache->StartWriting();
  }
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::DisplayList), before) << "destroyed while recording";
  EXPECT_EQ(m_gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace noru::test::render
