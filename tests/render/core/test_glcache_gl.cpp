// The vertex buffer cache and the renderer that records into it, in a 3.3 core context of
// Mesa's software driver: a recording replays the pixels of the direct draw, repeated model
// transforms and array bindings are recorded once, client indices get the narrowest type their
// largest value allows, and inconsistent arrays are refused instead of read past their end.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cgldevicegate.h"
#include "cvyglapicommones.h"
#include "cvyglcachevbo.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglimplcoreprofilecallsaver.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvyglshadermanagernull.h"
#include "cvyglshaderprogram.h"
#include "cvygsgroupeddata.h"
#include "cvyviewdrawinfo.h"
#include "gl/gltest.h"
#include "gl/groupeddatamanager.h"

namespace noru::test::render
{
namespace
{

constexpr int kSize = 64;

// Every program of this manager draws in the vertex colour, placed by the model matrix and the
// projection; so the direct draw (2D program) and the replay (lit program) give equal pixels.
const char* const kVertex =
  "#version 330 core\n"
  "in vec4 vPosition;\n"
  "in vec4 vColor;\n"
  "in mat4 modelMat;\n"
  "uniform mat4 projMat;\n"
  "out vec4 colour;\n"
  "void main() { gl_Position = projMat * modelMat * vPosition; colour = vColor; }\n";
const char* const kFragment = "#version 330 core\n"
                              "in vec4 colour;\n"
                              "out vec4 result;\n"
                              "void main() { result = colour; }\n";

class PlainManager : public CVyGLShaderManagerCommon
{
public:
  using CVyGLShaderManagerCommon::CVyGLShaderManagerCommon;
  void Initialize() override
  {
    auto vertex = CVyGLShaderProgramCommon::CreateShader(m_gl, VertexShader, kVertex);
    auto fragment = CVyGLShaderProgramCommon::CreateShader(m_gl, FragmentShader, kFragment);
    m_program =
      std::make_unique<CVyGLShaderProgramCommonES>(this, ShadersCode{vertex.get(), nullptr, fragment.get()});
  }
  bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartWidthFilterProgram(CVyGL*, double, double, unsigned) override { return false; }
  bool StartAlphaBlitProgram(CVyGL*) override { return false; }
  void setAlphaBlitOpacityAndOriginCoeff(float, float) override {}
  bool StartGouraudModeProgram(CVyGL* gl) override { return StartProgram(gl, m_program.get()); }
  bool StartPhongShaderProgram(CVyGL* gl) override { return StartProgram(gl, m_program.get()); }
  bool StartFlatModeProgram(CVyGL* gl) override { return StartProgram(gl, m_program.get()); }
  bool Start2DOptimizedProgram(CVyGL* gl) override { return StartProgram(gl, m_program.get()); }
  bool Start3DSimpleProgram(CVyGL* gl) override { return StartProgram(gl, m_program.get()); }
  bool StartBufferCopyProgram(CVyGL*) override { return false; }

  std::unique_ptr<CVyGLShaderProgramCommonES> m_program;
};

std::unique_ptr<CVyGLShaderManagerCommon> makePlainManager(CVyGL* gl)
{
  return std::make_unique<PlainManager>(gl);
}

CVyGsGroupedDataPtr Node(CVyIndexedVertexData::Kind kind, std::vector<OdGePoint3d> points, uint32_t colour,
                         std::vector<uint32_t> indices)
{
  auto node = std::make_shared<CVyGsGroupedData>();
  const size_t n = points.size();
  node->m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::move(points));
  node->m_colors = std::make_shared<const std::vector<uint32_t>>(n, colour);
  node->m_indices = std::make_shared<const std::vector<uint32_t>>(std::move(indices));
  node->m_kind = kind;
  return node;
}

std::vector<double> Matrix(const OdGeMatrix3d& m)
{
  const OdGeMatrix3d t = m.transpose();
  return std::vector<double>(&t[0][0], &t[0][0] + 16);
}

class GLCache : public GLCoreContextTest
{
protected:
  void SetUpContext() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(&makePlainManager);
    m_platform = std::make_unique<CVyGLPlatformContextImpl>(&m_context);
    auto* core = m_platform->GetCoreFunctions();
    ASSERT_TRUE(core->initializeOpenGLFunctions());
    ASSERT_TRUE(BindPictureFrameBuffer(kSize, kSize));
    m_info.InitializeOutputSize(kSize, kSize);
    m_info.m_fieldWidth = 2.0;
    m_info.m_fieldHeight = 2.0;
    m_info.m_hardware = true;
    m_info.m_background = 0;
  }

  void TearDown() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    m_platform.reset();
    GLContextTest::TearDown();
  }

  // The cache the gate makes for the platform context, as the framework asks for it.
  std::unique_ptr<CVyGLCacheVBO> MakeCache()
  {
    CGldeviceGate gate;
    CVyRenderBaseGateImpl& framework = gate;
    std::unique_ptr<CVyGsCache> cache = framework.CreateGLCache(m_platform.get());
    auto* vbo = dynamic_cast<CVyGLCacheVBO*>(cache.get());
    if (!vbo)
      return nullptr;
    cache.release();
    return std::unique_ptr<CVyGLCacheVBO>(vbo);
  }

  std::vector<uint8_t> Pixels()
  {
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    m_platform->GetCoreFunctions()->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  std::array<int, 3> Pixel(const std::vector<uint8_t>& rgba, double x, double y)
  {
    const int px = static_cast<int>((x + 1.0) / 2.0 * kSize), py = static_cast<int>((y + 1.0) / 2.0 * kSize);
    const uint8_t* p = rgba.data() + (py * kSize + px) * 4;
    return {p[0], p[1], p[2]};
  }

  void Clear() { m_platform->GetGLAPI().ClearBackground(0xFF000000u); }

  GLint BufferSize(GLuint name)
  {
    auto* core = m_platform->GetCoreFunctions();
    GLint size = -1;
    core->glBindBuffer(GL_COPY_READ_BUFFER, name);
    core->glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    core->glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return size;
  }

  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
  CVyViewDrawInfo m_info;
};

// Stored nodes (drawn from the storage's buffers) and client arrays (indexed and not), apart
// from each other: a green quad, a red line, a blue and a yellow triangle.
struct Scene
{
  explicit Scene(CVyGLPlatformContextCommon* context) : manager(context)
  {
    quad =
      Node(CVyIndexedVertexData::kTriangles, {{-0.9, 0.1, 0}, {-0.1, 0.1, 0}, {-0.1, 0.9, 0}, {-0.9, 0.9, 0}},
           0xFF00FF00u, {0, 1, 2, 0, 2, 3});
    line = Node(CVyIndexedVertexData::kLines, {{0.1, 0.5 + 1.0 / kSize, 0}, {0.9, 0.5 + 1.0 / kSize, 0}},
                0xFF0000FFu, {0, 1});
    // Two strips parted by index 0, the storage's separator: joined, they would run down to
    // vertex 0 and back.
    strip = Node(CVyIndexedVertexData::kLineStrip,
                 {{0.5, 0.65, 0}, {0.1, 0.8, 0}, {0.3, 0.8, 0}, {0.6, 0.8, 0}, {0.9, 0.8, 0}}, 0xFFFFFF00u,
                 {1, 2, 0, 3, 4});
    manager.AddNode(0, quad);
    manager.AddNode(0, line);
    manager.AddNode(0, strip);
  }

  void Draw(CVyGLRendererWithVBO& renderer)
  {
    const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
    renderer.DrawGroupedData(*quad, quad->GetFullOffset(), false, &extents, nullptr);
    renderer.DrawGroupedData(*line, line->GetFullOffset(), false, &extents, nullptr);
    renderer.DrawGroupedData(*strip, strip->GetFullOffset(), false, &extents, nullptr);
    CVyGLImplCommon* gl = renderer.GetGL();
    const OdGePoint3d blue[] = {{-0.9, -0.9, 0}, {-0.1, -0.9, 0}, {-0.5, -0.1, 0}};
    const uint32_t blues[] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    const uint32_t indices[] = {0, 1, 2};
    gl->SetVertexArray(blue, 3);
    gl->SetColorArray(blues, 3);
    gl->SetIndexArray(indices, 3, 0);
    gl->DrawElements(GL_TRIANGLES, 3, indices, 0);
    gl->DisableArrays();
    const OdGePoint3d yellow[] = {{0.1, -0.9, 0}, {0.9, -0.9, 0}, {0.5, -0.1, 0}};
    gl->SetColor(0x0000FFFFu); // red and green: red in the low byte
    gl->SetVertexArray(yellow, 3);
    gl->DrawArray(GL_TRIANGLES, 3, 0);
    gl->DisableArrays();
  }

  GroupedDataManager manager;
  CVyGsGroupedDataPtr quad;
  CVyGsGroupedDataPtr line;
  CVyGsGroupedDataPtr strip;
};

TEST_F(GLCache, ARecordingCacheReplaysThePixelsOfTheDirectDraw)
{
  Scene scene(m_platform.get());
  std::vector<uint8_t> direct;
  {
    CVyGLRendererWithVBO renderer(m_platform.get(), false);
    renderer.SetGroupedDataManager(&scene.manager);
    renderer.BeginUpdate(m_info);
    Clear();
    scene.Draw(renderer);
    direct = Pixels();
    renderer.EndUpdate();
  }
  Clear();
  const std::vector<uint8_t> blank = Pixels();
  ASSERT_EQ(Pixel(direct, -0.5, 0.5), (std::array<int, 3>{0, 255, 0}));
  ASSERT_EQ(Pixel(direct, 0.5, 0.5), (std::array<int, 3>{255, 0, 0}));
  ASSERT_EQ(Pixel(direct, -0.5, -0.6), (std::array<int, 3>{0, 0, 255}));
  ASSERT_EQ(Pixel(direct, 0.5, -0.6), (std::array<int, 3>{255, 255, 0}));

  std::unique_ptr<CVyGLCacheVBO> cache = MakeCache();
  ASSERT_TRUE(cache);
  EXPECT_TRUE(cache->IsEmpty());
  cache->StartWriting(m_platform.get());
  OdGeMatrix3d projection;
  {
    CVyGLRendererWithVBO renderer(m_platform.get(), false, cache.get());
    ASSERT_NE(dynamic_cast<CVyGLImplCoreProfileCallSaver*>(renderer.GetGL()), nullptr);
    renderer.SetGroupedDataManager(&scene.manager);
    renderer.BeginUpdate(m_info);
    Clear();
    scene.Draw(renderer);
    EXPECT_EQ(renderer.GetBufferDraws(), 3) << "the stored nodes are recorded from the storage's buffers";
    projection = renderer.GetProjection();
    renderer.EndUpdate();
  }
  cache->EndWriting();
  EXPECT_FALSE(cache->IsEmpty());
  EXPECT_EQ(Pixels(), blank) << "a recording pass draws nothing";
  // One draw per node (the line node has no zero-length segment to draw as points too) and
  // triangle set: five draws; the client arrays became cache buffers (indices, positions,
  // colours; positions alone).
  EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kDrawCall), 5u);
  EXPECT_EQ(cache->GetBufferCount(), 4u);

  Clear();
  cache->Play(kSize, kSize, projection, OdGeMatrix3d::kIdentity);
  EXPECT_EQ(Pixels(), direct);
  // The strip's restart was recorded on and off, and the replay leaves it off.
  EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kRestart), 2u);
  EXPECT_FALSE(
    static_cast<CVyGLApiCommonES&>(m_platform->GetGLAPI()).StateCache().IsEnabled(GL_PRIMITIVE_RESTART));
  // Played again, and moved by the model matrix given to Play.
  Clear();
  cache->Play(kSize, kSize, projection, OdGeMatrix3d::translation(OdGeVector3d(0, -1.0, 0)));
  const std::vector<uint8_t> moved = Pixels();
  EXPECT_EQ(Pixel(moved, -0.5, -0.5), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(moved, -0.5, 0.5), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Inside a running pass, through its programs and projection: the direct draw's pixels again,
  // and the pass goes on drawing in the state it had.
  {
    CVyGLRendererWithVBO renderer(m_platform.get(), false);
    renderer.SetGroupedDataManager(&scene.manager);
    renderer.BeginUpdate(m_info);
    Clear();
    cache->PlayInPass(*renderer.GetGL(), OdGeMatrix3d::kIdentity);
    EXPECT_EQ(Pixels(), direct);
    Clear();
    renderer.GetGL()->SetModelViewMatrix(nullptr);
    scene.Draw(renderer);
    EXPECT_EQ(Pixels(), direct);
    renderer.EndUpdate();
  }
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Destroyed, the cache frees its buffers and plays nothing.
  cache->Destroy();
  EXPECT_TRUE(cache->IsEmpty());
  EXPECT_EQ(cache->GetBufferCount(), 0u);
  Clear();
  cache->Play(kSize, kSize, projection, OdGeMatrix3d::kIdentity);
  EXPECT_EQ(Pixels(), blank);
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The renderer with its selection-marker filter open to the test.
class FilteringRenderer : public CVyGLRendererWithVBO
{
public:
  using CVyGLRendererWithVBO::CVyGLRendererWithVBO;
  using CVyGLRendererWithVBO::m_markerFilter;
};

TEST_F(GLCache, AMarkerFilteredNodeReplaysOnlyItsMarkedPart)
{
  GroupedDataManager manager(m_platform.get());
  // A node stored first, so that the filtered node's vertices start past 0 in their set.
  auto before = Node(CVyIndexedVertexData::kLines, {{-0.9, 0.9, 0}, {-0.8, 0.9, 0}}, 0xFF0000FFu, {0, 1});
  auto pair =
    Node(CVyIndexedVertexData::kTriangles,
         {{-0.9, -0.9, 0}, {-0.1, -0.9, 0}, {-0.5, -0.1, 0}, {0.1, -0.9, 0}, {0.9, -0.9, 0}, {0.5, -0.1, 0}},
         0xFF00FF00u, {0, 1, 2, 3, 4, 5});
  pair->m_markers =
    std::make_shared<const std::vector<OdGsMarker>>(std::vector<OdGsMarker>{1, 1, 1, 2, 2, 2});
  manager.AddNode(0, before);
  manager.AddNode(0, pair);
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  auto draw = [&](FilteringRenderer& renderer) {
    renderer.SetGroupedDataManager(&manager);
    renderer.m_markerFilter = {2};
    renderer.BeginUpdate(m_info);
    Clear();
    renderer.DrawGroupedData(*pair, pair->GetFullOffset(), false, &extents, nullptr);
  };
  std::vector<uint8_t> direct;
  {
    FilteringRenderer renderer(m_platform.get(), false);
    draw(renderer);
    direct = Pixels();
    renderer.EndUpdate();
  }
  ASSERT_NE(pair->m_baseVertex, 0u);
  ASSERT_EQ(Pixel(direct, 0.5, -0.6), (std::array<int, 3>{0, 255, 0}));
  ASSERT_EQ(Pixel(direct, -0.5, -0.6), (std::array<int, 3>{0, 0, 0}));

  std::unique_ptr<CVyGLCacheVBO> cache = MakeCache();
  ASSERT_TRUE(cache);
  cache->StartWriting(m_platform.get());
  OdGeMatrix3d projection;
  {
    FilteringRenderer renderer(m_platform.get(), false, cache.get());
    draw(renderer);
    projection = renderer.GetProjection();
    renderer.EndUpdate();
  }
  cache->EndWriting();
  // The stored vertices are recorded by name; only the kept indices were uploaded.
  EXPECT_EQ(cache->GetBufferCount(), 1u);
  EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kDrawCall), 1u);
  Clear();
  cache->Play(kSize, kSize, projection, OdGeMatrix3d::kIdentity);
  EXPECT_EQ(Pixels(), direct);
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLCache, RepeatedModelTransformsAndBindingsAreRecordedOnce)
{
  const OdGeMatrix3d a = OdGeMatrix3d::translation(OdGeVector3d(0.5, 0, 0));
  const OdGeMatrix3d b = OdGeMatrix3d::scaling(0.5);
  struct Case
  {
    const char* what;
    std::vector<const OdGeMatrix3d*> matrices;
    size_t transforms;
  };
  const Case cases[] = {
    {"A, A", {&a, &a}, 1},
    {"A, B, A", {&a, &b, &a}, 3},
    {"identity while identity", {&OdGeMatrix3d::kIdentity}, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CVyGLCacheVBO> cache = MakeCache();
    ASSERT_TRUE(cache);
    cache->StartWriting(m_platform.get());
    CVyGLRendererWithVBO renderer(m_platform.get(), false, cache.get());
    renderer.BeginUpdate(m_info);
    for (const OdGeMatrix3d* m : c.matrices)
      renderer.GetGL()->SetModelViewMatrix(Matrix(*m).data());
    renderer.EndUpdate();
    cache->EndWriting();
    // The pass ends by setting identity, recorded when the last matrix was not identity.
    const size_t closing = c.transforms == 0 ? 0 : 1;
    EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kModelTransform), c.transforms + closing) << c.what;
  }

  // Two draws of one binding record one array command; a new constant colour records another.
  std::unique_ptr<CVyGLCacheVBO> cache = MakeCache();
  cache->StartWriting(m_platform.get());
  {
    CVyGLRendererWithVBO renderer(m_platform.get(), false, cache.get());
    renderer.BeginUpdate(m_info);
    CVyGLImplCommon* gl = renderer.GetGL();
    const OdGePoint3d points[] = {{0.1, 0.1, 0}, {0.9, 0.1, 0}, {0.5, 0.9, 0}};
    gl->SetColor(0x000000FFu);
    gl->SetModelViewMatrix(Matrix(a).data());
    gl->SetVertexArray(points, 3);
    gl->DrawArray(GL_TRIANGLES, 3, 0);
    gl->DrawArray(GL_POINTS, 3, 0);
    gl->SetColor(0x0000FF00u);
    gl->DrawArray(GL_POINTS, 3, 0);
    EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kArrayData), 2u);
    EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kDrawCall), 3u);
    EXPECT_EQ(cache->GetBufferCount(), 1u) << "the arrays were uploaded once";
    // Lights and materials become commands; the light's direction is normalised.
    const float position[4] = {0, 0, 2, 0};
    const float white[4] = {1, 1, 1, 1};
    // The pass began with the material of vertex colours (the material renderer's).
    const std::size_t materials = cache->CountCommands(CVyGLCacheVBO::kMaterialChange);
    EXPECT_EQ(materials, 1u);
    gl->SetLight(3, position, white, white, white, nullptr, 180.0f);
    gl->DisableLight(3);
    gl->OnMaterialTraitsUpdated();
    EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kLight), 1u);
    EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kLightOff), 1u);
    EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kMaterialChange), materials + 1);
    const std::vector<uint32_t>& s = cache->GetStream();
    const auto light = std::find(s.begin(), s.end(), static_cast<uint32_t>(CVyGLCacheVBO::kLight));
    ASSERT_NE(light, s.end());
    EXPECT_EQ(light[1], 3u);
    EXPECT_EQ(CVyGLCacheVBO::uintToFloat(light[4]), 1.0f);
    EXPECT_EQ(gl->GetMonochromeImageFormat(), static_cast<GLenum>(0x1906));
    renderer.EndUpdate();
  }
  cache->EndWriting();
  // The triangle moved by A at replay: right of x = 0.5 only.
  Clear();
  cache->Play(kSize, kSize, OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity);
  const std::vector<uint8_t> pixels = Pixels();
  EXPECT_EQ(Pixel(pixels, 1.0 - 2.0 / kSize, 0.15), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(pixels, 0.3, 0.15), (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(dynamic_cast<CVyGLImplCommon&>(m_platform->GetGLAPI()).GetLights().count(3) == 0)
    << "the light was switched off again";
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLCache, IndicesTakeSixteenBitsWhenTheirLargestValueFits)
{
  struct Case
  {
    const char* what;
    size_t vertices;
    std::vector<uint32_t> indices;
    GLenum type;
  };
  std::vector<uint32_t> many(70000, 1);
  many[5] = 65534;
  const Case cases[] = {
    {"largest 65534", 65535, {0, 65534, 1}, GL_UNSIGNED_SHORT},
    {"largest 65535", 65536, {0, 65535, 1}, GL_UNSIGNED_INT},
    {"70000 small indices", 65535, many, GL_UNSIGNED_SHORT},
    {"three indices, one large", 70001, {0, 1, 70000}, GL_UNSIGNED_INT},
  };
  std::unique_ptr<CVyGLCacheVBO> cache = MakeCache();
  ASSERT_TRUE(cache);
  CVyIndexedVertexData idle(CVyIndexedVertexData::kLines);
  EXPECT_FALSE(cache->AddAdditionalVertexData(idle)) << "not writing";
  EXPECT_EQ(cache->GetBufferCount(), 0u);
  cache->StartWriting(m_platform.get());
  for (const Case& c : cases) {
    CVyIndexedVertexData data(CVyIndexedVertexData::kLines);
    data.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(c.vertices));
    data.SetIndices(std::make_shared<const std::vector<uint32_t>>(c.indices));
    const std::optional<VBOInfoWeak> info = cache->AddAdditionalVertexData(data);
    ASSERT_TRUE(info) << c.what;
    EXPECT_EQ(info->indexType, c.type) << c.what;
    EXPECT_EQ(info->indexCount, c.indices.size()) << c.what;
    EXPECT_EQ(info->vertexCount, c.vertices) << c.what;
    const size_t width = c.type == GL_UNSIGNED_SHORT ? 2 : 4;
    EXPECT_EQ(BufferSize(info->names[VY_BUFFER_INDEX]), static_cast<GLint>(c.indices.size() * width))
      << c.what;
    EXPECT_EQ(BufferSize(info->names[VY_BUFFER_VERTEX]), static_cast<GLint>(c.vertices * 12)) << c.what;
    if (c.type == GL_UNSIGNED_SHORT) {
      std::vector<uint16_t> back(c.indices.size());
      auto* core = m_platform->GetCoreFunctions();
      core->glBindBuffer(GL_COPY_READ_BUFFER, info->names[VY_BUFFER_INDEX]);
      core->glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(back.size() * 2), back.data());
      core->glBindBuffer(GL_COPY_READ_BUFFER, 0);
      EXPECT_EQ(std::vector<uint32_t>(back.begin(), back.end()), c.indices) << c.what;
    }
  }

  // Inconsistent arrays are refused before any of them is read or uploaded.
  const size_t buffers = cache->GetBufferCount();
  CVyIndexedVertexData wild(CVyIndexedVertexData::kLines);
  wild.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(2));
  wild.SetIndices(std::make_shared<const std::vector<uint32_t>>(std::vector<uint32_t>{0, 7}));
  EXPECT_FALSE(cache->AddAdditionalVertexData(wild));
  CVyIndexedVertexData shortColours(CVyIndexedVertexData::kLines);
  shortColours.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(3));
  shortColours.SetColors(std::make_shared<const std::vector<uint32_t>>(1));
  EXPECT_FALSE(cache->AddAdditionalVertexData(shortColours));
  // Indices alone, for stored vertices: an index past them is refused, the restart index not.
  EXPECT_FALSE(cache->AddAdditionalIndexData({0, 9}, 5, std::nullopt));
  EXPECT_EQ(cache->GetRefusedUploads(), 3);
  EXPECT_EQ(cache->GetBufferCount(), buffers);
  const std::optional<VBOInfoWeak> restarted = cache->AddAdditionalIndexData({0, 9, 1}, 5, 9u);
  ASSERT_TRUE(restarted);
  EXPECT_EQ(restarted->indexType, static_cast<GLenum>(GL_UNSIGNED_SHORT));
  EXPECT_EQ(restarted->names[VY_BUFFER_VERTEX], 0u);

  // A one-normal record gives every vertex the normal, packed 10-10-10-2 for the core profile.
  CVyIndexedVertexData lit(CVyIndexedVertexData::kTriangles);
  lit.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(3));
  lit.SetOneNormal(OdGeVector3d(0, 0, 1));
  const std::optional<VBOInfoWeak> info = cache->AddAdditionalVertexData(lit);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->indexType, 0u);
  EXPECT_EQ(BufferSize(info->names[VY_BUFFER_NORMAL]), 12);

  // A draw whose range reaches past its indices records nothing.
  CVyGLRendererWithVBO renderer(m_platform.get(), false, cache.get());
  renderer.BeginUpdate(m_info);
  auto* saver = dynamic_cast<CVyGLImplCoreProfileCallSaver*>(renderer.GetGL());
  ASSERT_NE(saver, nullptr);
  const size_t draws = cache->CountCommands(CVyGLCacheVBO::kDrawCall);
  const OdGePoint3d points[] = {{0, 0, 0}, {1, 0, 0}};
  const uint32_t indices[] = {0, 1};
  saver->SetVertexArray(points, 2);
  saver->SetIndexArray(indices, 2, 0);
  EXPECT_FALSE(saver->DrawElements(GL_LINES, 4, indices, 0));
  EXPECT_EQ(saver->GetRefusedDraws(), 1);
  EXPECT_EQ(cache->CountCommands(CVyGLCacheVBO::kDrawCall), draws);
  renderer.EndUpdate();
}

TEST_F(GLCache, TheNullManagerStartsEveryProgramAndTheGateAnswersOnlyForGLContexts)
{
  std::unique_ptr<CVyGLCacheVBO> cache = MakeCache();
  ASSERT_TRUE(cache);
  EXPECT_TRUE(m_platform->IsInitialised()) << "the gate makes the context's OpenGL objects first";
  EXPECT_FALSE(cache->IsGLListPainting());
  CVyGLRendererWithVBO renderer(m_platform.get(), false, cache.get());
  auto* saver = dynamic_cast<CVyGLImplCoreProfileCallSaver*>(renderer.GetGL());
  ASSERT_NE(saver, nullptr);
  auto* manager = dynamic_cast<CVyGLShaderManagerNull*>(saver->GetShaderManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->StartMonochromeImageOptionsShader(nullptr));
  EXPECT_TRUE(manager->StartImageOptionsShader(nullptr));
  EXPECT_TRUE(manager->StartMultipleDrawOrderShader(nullptr));
  EXPECT_TRUE(manager->StartAutoNormalShader(nullptr));
  EXPECT_TRUE(manager->StartWidthFilterProgram(saver, 1, 1, 1));
  EXPECT_TRUE(manager->StartAlphaBlitProgram(saver));
  EXPECT_TRUE(manager->StartGouraudModeProgram(saver));
  EXPECT_TRUE(manager->StartPhongShaderProgram(saver));
  EXPECT_TRUE(manager->StartFlatModeProgram(saver));
  EXPECT_TRUE(manager->Start2DOptimizedProgram(saver));
  EXPECT_TRUE(manager->Start3DSimpleProgram(saver));
  EXPECT_TRUE(manager->StartBufferCopyProgram(saver));
  // Each pass gets a fresh null program, which is also the default one.
  renderer.BeginUpdate(m_info);
  EXPECT_EQ(manager->GetCurrentProgram(), manager->GetNullProgram());
  EXPECT_EQ(manager->GetDefaultProgram(), manager->GetNullProgram());
  renderer.EndUpdate();

  // Without a GL device the framework gets no cache; nor for a context of no GL device.
  CVyRenderBaseGateImpl plain;
  EXPECT_EQ(plain.CreateGLCache(m_platform.get()), nullptr);
  CGldeviceGate gate;
  EXPECT_EQ(gate.CreateGLCache(nullptr), nullptr);
}

} // namespace
} // namespace noru::test::render
