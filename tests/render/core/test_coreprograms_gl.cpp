// The core profile's fixed programs on the real driver (an X server with Mesa's software
// OpenGL): every program links in the 4.10 and 3.30 variants, the program binary cache spares
// later contexts the compile and survives a driver that rejects or offers no binaries, and the
// programs draw what they are meant to (filters, blits, images, line bands, round points).
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVertexArrayObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <typeindex>
#include <vector>

#include "cvygl.h"
#include "cvygldriverinfo.h"
#include "cvyglcommonprograms.h"
#include "cvyglcoreprograms.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglprogramstate.h"
#include "cvyglshadermanagercoreprofile.h"
#include "vyglprogrambinarycache.h"
#include "gl/gltest.h"

namespace
{
// Draws with the fixed programs into a 64 x 64 framebuffer and compares the pixels, depths and
// uniforms read back with values worked out by hand. The tests run once for level 410 and once for
// 330; the level reaches the manager through made-up driver facts, while the context is requested
// as 4.1 in both runs. A test typically takes a CoreGL from InitializedGL, sets its traits,
// renderer parameters or lights, starts a program, draws and reads back. State set after a start
// reaches the program with the next start or SetParams call, so the order of these steps matters.
constexpr int kSize = 64;
using Pixel = std::array<int, 4>;

// A core-profile function object with nothing to draw of its own; the programs are started by
// its manager and the tests draw with plain GL calls.
class CoreGL : public CVyGL, public CVyGLProgramStateSource
{
public:
  // The manager receives this while renderer, lights and polygonOffset are not yet constructed,
  // because they are declared after it. Its constructor may keep the pointer but must not read
  // those members through it.
  explicit CoreGL(CVyGLPlatformContextCommon* context)
    : CVyGL(context), manager(std::make_unique<CVyGLShaderManagerCoreProfile>(this))
  {}
  void OnViewDrawInfoUpdated(const CVyViewDrawInfo*) override {}
  void ResetTraits() override {}
  void BeginSimplePaint(VyGLPaintingMode) override {}
  void EndSimplePaint(VyGLPaintingMode) override {}
  void ClearStencil() override {}
  void EnableArray(VY_ARRAY_TYPE) override {}
  void DisableArray(VY_ARRAY_TYPE) override {}
  void SetClipPlane(size_t, const double*) override {}
  void DisableClipPlane(size_t) override {}
  void SetColor(uint32_t) override {}
  void SetProjectionMatrix(const double*) override {}
  void SetModelViewMatrix(const double*) override {}
  void SetPointSize(float) override {}
  void SetLineWidth(float) override {}
  void DrawArray(GLenum, size_t, size_t) override {}
  void EnableLighting() override {}
  void DisableLighting() override {}
  CVyGLShaderManager* GetShaderManager() override { return manager.get(); }
  void ClearCachedData() override {}

  // Hands out a copy of the public member, so a test edits renderer directly and the next start or
  // SetParams sees the new values.
  CVyGLRendererParams GetRendererParams() const override { return renderer; }
  const std::map<int, DirectionLight>& GetProgramLights() const override { return lights; }
  // Half the viewport size on the diagonal, {32, 0, 0, 32} for 64 pixels. It is fixed here and has
  // to agree with the glViewport call in InitializedGL.
  std::array<float, 4> GetViewportBlock() const override { return {kSize / 2.0f, 0, 0, kSize / 2.0f}; }
  // The argument means off, the member means on: true clears polygonOffset and false sets it.
  void ChangePolygonOffset(bool off) override { polygonOffset = !off; }
  bool IsPolygonOffsetOn() const override { return polygonOffset; }

  std::unique_ptr<CVyGLShaderManagerCoreProfile> manager;
  CVyGLRendererParams renderer;
  std::map<int, DirectionLight> lights;
  bool polygonOffset = false;
};

// Ties a CoreGL to the fixture's GL context. It holds the context by plain pointer and doesn't own
// it, so it has to be destroyed first.
class CorePlatformContext : public CVyGLPlatformContextCommon
{
public:
  explicit CorePlatformContext(QOpenGLContext* context) : m_context(context)
  {
    m_info.bAvailable = true;
    // Stays 410 in the 330 runs too; the level those tests see comes from the driver facts set by
    // UseLevel.
    m_info.nGLSLVersion = 410;
  }
  // Done here and not left to the base destructor, because by then the overrides of this class can
  // no longer be reached by virtual calls.
  ~CorePlatformContext() override { ReleaseGLObjects(); }
  bool IsActive() const override { return QOpenGLContext::currentContext() == m_context; }
  bool IsSharing() const override { return false; }
  const CVyGLProfileInfo& GetProfileInfo() const override { return m_info; }

protected:
  // The function object is always a CoreGL, which is what makes the static_cast in NewGL valid.
  std::shared_ptr<CVyGL> CreateGLAPI() override { return std::make_shared<CoreGL>(this); }

private:
  CVyGLProfileInfo m_info;
  QOpenGLContext* m_context;
};

// The driver as the kernel reports it: a core profile of the given version.
void ReportCoreVersion(int major, int minor)
{
  // Both profiles are filled in and marked valid. The compatibility one stays at 3.0, so a higher
  // version can come from the core facts alone.
  CVyGLDriverInfo::Facts compatibility, core;
  compatibility.valid = core.valid = true;
  compatibility.majorVersion = 3;
  compatibility.minorVersion = 0;
  core.majorVersion = major;
  core.minorVersion = minor;
  // 4.5 gives 450 and 3.3 gives 330. GLSL numbers follow the GL version this way from 3.3 on, so
  // the formula doesn't fit older versions.
  core.glslVersion = major * 100 + minor * 10;
  // The facts stay set until ClearTestFacts in TearDown or until the next report replaces them.
  CVyGLDriverInfo::SetTestFacts(compatibility, core);
}

// The parameter is the GLSL level, 410 or 330. The fixture owns the GL objects the tests share and
// the platform contexts made during a test.
class CoreProgramsTest : public noru::test::GLContextTest, public ::testing::WithParamInterface<int>
{
protected:
  // Both levels ask for a 4.1 context, so in the 330 runs the lower level is the manager's choice
  // and not a limit of the context.
  QSurfaceFormat Format() const override { return CoreFormat(4, 1); }

  void SetUp() override
  {
    GLContextTest::SetUp();
    if (!HasContext())
      return;
    // Entries left by an earlier test would turn source builds into binary loads and upset the
    // counts.
    VyGLProgramBinaryCache::Clear();
    // The facts have to be in place before NewGL, since the manager picks its program variants by
    // them.
    UseLevel(GetParam());
    // The depth attachment serves the draw order tests, which read depths back.
    m_fbo = std::make_unique<QOpenGLFramebufferObject>(kSize, kSize, QOpenGLFramebufferObject::Depth);
    m_fbo->bind();
    m_vao.create();
    // A core profile refuses to draw without a bound vertex array object. This one stays bound for
    // the whole test, so Draw never binds its own.
    m_vao.bind();
  }

  void TearDown() override
  {
    // Function objects and managers are released first, while the framebuffer, the vertex array
    // and the GL context are still there. If SetUp stopped for want of a context, this list and
    // m_textures are empty.
    m_platforms.clear();
    m_vao.destroy();
    m_fbo.reset();
    for (GLuint t : m_textures)
      m_context.functions()->glDeleteTextures(1, &t);
    GLContextTest::TearDown();
    VyGLProgramBinaryCache::Clear();
    // Without this the made-up version would stay in force for whatever runs next in the same
    // process.
    CVyGLDriverInfo::ClearTestFacts();
  }

  void UseLevel(int level)
  {
    // 410 is reported as 4.5 and not as 4.1, so these runs also show that a newer driver still
    // gets the 410 variant.
    if (level >= 410)
      ReportCoreVersion(4, 5);
    else
      ReportCoreVersion(3, 3);
  }

  // A new platform context on the same GL context: a new function object and manager.
  CoreGL& NewGL()
  {
    // The vector holds pointers, so references returned earlier stay valid when it grows. They end
    // when TearDown clears it.
    m_platforms.push_back(std::make_unique<CorePlatformContext>(&m_context));
    auto& gl = static_cast<CoreGL&>(m_platforms.back()->GetGLAPI());
    return gl;
  }

  // Each call makes another manager on the same GL context, which is how the cache tests get a
  // second one. Failures are recorded with EXPECT because ASSERT can't be used in a function that
  // returns a value.
  CoreGL& InitializedGL()
  {
    CoreGL& gl = NewGL();
    EXPECT_TRUE(gl.manager->InitializePrograms());
    for (const std::string& e : gl.manager->Errors())
      ADD_FAILURE() << e;
    // The model matrix is a constant attribute: identity for every draw.
    gl.manager->pushModelMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Constant attributes belong to the GL context and not to a program, so this value holds
    // across program changes until a test sets another.
    gl.glVertexAttrib1f(CVyGLShaderProgramCommon::kOrderValueLocation, 0.0f);
    gl.glViewport(0, 0, kSize, kSize);
    // With blending off the shader's output, alpha included, lands in the framebuffer unchanged,
    // and the tests can compare it directly. Depth testing is turned on by the tests that need it.
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_DEPTH_TEST);
    return gl;
  }

  // Leaves the new texture bound to unit 0, and the tests rely on that: they draw right after this
  // call without binding again. rgba must hold 64 x 64 x 4 = 16384 bytes, and the length is not
  // checked. The name is kept for TearDown to delete.
  GLuint TextureBytes(CoreGL& gl, const std::vector<uint8_t>& rgba)
  {
    GLuint t = 0;
    gl.glGenTextures(1, &t);
    m_textures.push_back(t);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, t);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's default minifying filter wants mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest sampling also keeps texel values exact.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A filter that samples past the border gets the edge texel and not one from the opposite
    // side.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }

  // A texture of one colour, with other colours at the given texels.
  GLuint Texture(CoreGL& gl, Pixel fill, const std::vector<std::pair<std::array<int, 2>, Pixel>>& texels = {})
  {
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int i = 0; i < kSize * kSize; ++i)
      for (int c = 0; c < 4; ++c)
        rgba[i * 4 + c] = static_cast<uint8_t>(fill[c]);
    // Positions are {x, y} with row 0 at the bottom, as in ReadPixel. Texel {32, 32} starts at
    // byte (32 * 64 + 32) * 4 = 8320.
    for (const auto& [at, p] : texels)
      for (int c = 0; c < 4; ++c)
        rgba[(at[1] * kSize + at[0]) * 4 + c] = static_cast<uint8_t>(p[c]);
    return TextureBytes(gl, rgba);
  }

  // Vertex arrays of the standard locations, drawn with the current program.
  void Draw(CoreGL& gl, GLenum mode, const std::vector<float>& positions,
            const std::vector<float>& texCoords = {}, int positionSize = 2)
  {
    std::vector<GLuint> buffers;
    // glVertexAttribPointer remembers the buffer bound at that moment, so every attribute can have
    // a buffer of its own and the next call may bind another.
    auto attribute = [&](GLuint location, const std::vector<float>& values, int size) {
      GLuint b = 0;
      gl.glGenBuffers(1, &b);
      buffers.push_back(b);
      gl.glBindBuffer(GL_ARRAY_BUFFER, b);
      gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(float)), values.data(),
                      GL_STATIC_DRAW);
      gl.glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0, nullptr);
      gl.glEnableVertexAttribArray(location);
    };
    attribute(CVyGLShaderProgramCommon::kPositionLocation, positions, positionSize);
    // Without texture coordinates the array stays disabled and the shader would see the
    // attribute's constant value.
    if (!texCoords.empty())
      attribute(CVyGLShaderProgramCommon::kTexCoordLocation, texCoords, 2);
    // The vertex count follows from the positions: 8 floats of size 2 make 4 vertices, and so do
    // 12 floats of size 3.
    gl.glDrawArrays(mode, 0, static_cast<GLsizei>(positions.size() / static_cast<size_t>(positionSize)));
    // Both arrays are switched off, because the next Draw may pass no texture coordinates and must
    // not read from a buffer deleted below.
    gl.glDisableVertexAttribArray(CVyGLShaderProgramCommon::kPositionLocation);
    gl.glDisableVertexAttribArray(CVyGLShaderProgramCommon::kTexCoordLocation);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // GL finishes the draw already issued with the buffer contents, so deleting right after it is
    // allowed.
    gl.glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
  }

  void FullScreen(CoreGL& gl)
  {
    // The strip covers the window, with texture coordinate (0, 0) at the lower left. Texture and
    // target are both 64 wide, so one texel lands on one pixel and texel {x, y} can be checked at
    // pixel (x, y).
    Draw(gl, GL_TRIANGLE_STRIP, {-1, -1, 1, -1, -1, 1, 1, 1}, {0, 0, 1, 0, 0, 1, 1, 1});
  }

  void Clear(CoreGL& gl, float r, float g, float b, float a)
  {
    // Colour alone is cleared. The depth tests clear the depth buffer themselves.
    gl.glClearColor(r, g, b, a);
    gl.glClear(GL_COLOR_BUFFER_BIT);
  }

  // The vertex colour of the draws that take one (a constant attribute).
  void VertexColor(CoreGL& gl, float r, float g, float b, float a)
  {
    gl.glVertexAttrib4f(CVyGLShaderProgramCommon::kColorLocation, r, g, b, a);
  }

  Pixel ReadPixel(CoreGL& gl, int x, int y)
  {
    // The odd starting values show up in a failure message if glReadPixels writes nothing, where
    // zeros could pass for black.
    unsigned char rgba[4] = {1, 2, 3, 4};
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  // Device coordinates of the centre of pixel (x, y).
  static float Ndc(double pixel) { return static_cast<float>((pixel + 0.5) / (kSize / 2.0) - 1.0); }

  std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
  QOpenGLVertexArrayObject m_vao;
  std::vector<std::unique_ptr<CorePlatformContext>> m_platforms;
  std::vector<GLuint> m_textures;
};

// Tolerance 0 asks for exact bytes. The tests allow 1 or 2 where a value passes through floating
// point and may round either way.
void ExpectNear(const Pixel& actual, const Pixel& expected, int tolerance, const std::string& what)
{
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(actual[c], expected[c], tolerance) << what << ", component " << c;
}

INSTANTIATE_TEST_SUITE_P(Levels, CoreProgramsTest, ::testing::Values(410, 330),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Gives the runs readable names that end in GLSL410 and GLSL330.
                           return "GLSL" + std::to_string(info.param);
                         });

TEST_P(CoreProgramsTest, EveryFixedProgramLinks)
{
  CoreGL& gl = InitializedGL();
  CVyGLShaderManagerCoreProfile& m = *gl.manager;
  EXPECT_EQ(m.GLSLVersionUsed(), GetParam());
  EXPECT_EQ(m.GetGLFunctions4_1() != nullptr, GetParam() == 410);
  // InitializePrograms accounts for 16 source builds; together with the program returned here the
  // list below has 17 entries.
  ASSERT_NE(m.GetAutoNormalThinTriangleFixProgram(&gl), nullptr);
  // A second request must return the same object and not build another one.
  EXPECT_EQ(m.GetAutoNormalThinTriangleFixProgram(&gl), m.GetAutoNormalThinTriangleFixProgram(&gl));
  const auto programs = m.Programs();
  EXPECT_EQ(programs.size(), 17u);
  for (CVyGLShaderProgramCommon* p : programs)
    EXPECT_TRUE(p->isLinked()) << typeid(*p).name() << ": " << p->getErrorMsg();
  if (GetParam() == 410) {
    EXPECT_NE(dynamic_cast<CVyGLSizedPointsProgram<glsl4_1>*>(m.GetSizedPointsProgram()), nullptr);
    using Band = CVyGLLineWeightLinesProgramCore<RoundedLWShader, glsl4_1>;
    EXPECT_NE(dynamic_cast<Band*>(m.GetLineWeightSegmentsProgram()), nullptr);
  } else {
    EXPECT_NE(dynamic_cast<CVyGLSizedPointsProgram<glsl3_3>*>(m.GetSizedPointsProgram()), nullptr);
    using Band = CVyGLLineWeightLinesProgramCore<RoundedLWShader, glsl3_3>;
    EXPECT_NE(dynamic_cast<Band*>(m.GetLineWeightSegmentsProgram()), nullptr);
  }
  // Each start operation makes its program current.
  EXPECT_TRUE(m.Start2DOptimizedProgram(&gl));
  EXPECT_TRUE(m.StartMultipleDrawOrderShader(nullptr));
  EXPECT_TRUE(m.Start3DSimpleProgram(&gl));
  EXPECT_TRUE(m.StartPhongShaderProgram(&gl));
  EXPECT_TRUE(m.StartGouraudModeProgram(&gl));
  EXPECT_TRUE(m.StartFlatModeProgram(&gl));
  EXPECT_TRUE(m.StartBufferCopyProgram(&gl));
  EXPECT_TRUE(m.StartAlphaBlitProgram(&gl));
  EXPECT_TRUE(m.StartImageOptionsShader(nullptr));
  EXPECT_TRUE(m.StartMonochromeImageOptionsShader(nullptr));
  EXPECT_TRUE(m.StartAutoNormalShader(nullptr));
  EXPECT_TRUE(m.StartFilterProgram(&gl, eFilterPassVertical, kSize, kSize));
  EXPECT_TRUE(m.StartWidthFilterProgram(&gl, kSize, kSize, 0xFF0000FF));
  // Remembered to show that a refused start leaves the current program alone: with vertex shaders
  // blocked the next start returns false and this program is still current.
  CVyGLShaderProgramCommon* current = m.GetCurrentProgram();
  m.BlockVertexShaders(true);
  EXPECT_FALSE(m.StartAutoNormalShader(nullptr));
  EXPECT_EQ(m.GetCurrentProgram(), current);
}

TEST_P(CoreProgramsTest, VersionLineFollowsTheDriverReport)
{
  // The manager is made once and the facts change afterwards, so the version line has to follow
  // the report of the moment. 4.0 still gets 330, as it lies below 4.1, and 4.6 stays at 410.
  CoreGL& gl = NewGL();
  const std::vector<std::tuple<int, int, const char*>> cases = {
    {4, 0, "#version 330\n"}, {4, 1, "#version 410\n"}, {4, 6, "#version 410\n"}, {3, 3, "#version 330\n"}};
  for (const auto& [major, minor, line] : cases) {
    ReportCoreVersion(major, minor);
    EXPECT_EQ(gl.manager->getGLSLVersionString(), line) << major << "." << minor;
  }
}

TEST_P(CoreProgramsTest, LaterManagersLoadTheCachedBinaries)
{
  GLint formats = 0;
  CoreGL& first = InitializedGL();
  first.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  // SetUp emptied the cache, so the first manager compiles its 16 programs and loads none.
  const int built = first.manager->SourceBuilds();
  EXPECT_EQ(first.manager->BinaryLoads(), 0);
  EXPECT_EQ(built, 16);
  if (GetParam() == 330) {
    // Without the 4.1 table the cache is neither read nor written.
    EXPECT_EQ(VyGLProgramBinaryCache::Size(), 0u);
    // The second manager compiles the same number again, as nothing was stored for it.
    EXPECT_EQ(InitializedGL().manager->SourceBuilds(), built);
    return;
  }
  if (formats == 0)
    GTEST_SKIP() << "the driver offers no program binary formats";
  // One entry for each program built, so no two programs share a key.
  EXPECT_EQ(VyGLProgramBinaryCache::Size(), static_cast<size_t>(built));
  CoreGL& second = InitializedGL();
  EXPECT_EQ(second.manager->SourceBuilds(), 0);
  EXPECT_EQ(second.manager->BinaryLoads(), built);
  for (CVyGLShaderProgramCommon* p : second.manager->Programs())
    EXPECT_TRUE(p->isLinked()) << typeid(*p).name();
  // A loaded program has its uniforms and subroutines resolved as a compiled one has.
  Texture(second, {200, 100, 50, 128});
  // Set before the start, which sends it. A negative origin means the texel's alpha is scaled: 128
  // * 0.5 = 64, the alpha expected below.
  second.manager->setAlphaBlitOpacityAndOriginCoeff(0.5f, -1.0f);
  ASSERT_TRUE(second.manager->StartAlphaBlitProgram(&second));
  FullScreen(second);
  ExpectNear(ReadPixel(second, 20, 20), {200, 100, 50, 64}, 1, "blit from a loaded binary");
  second.glVertexAttrib4f(CVyGLShaderProgramCommon::kColorLocation, 0, 1, 0, 1);
  QOpenGLFunctions_3_3_Core points;
  ASSERT_TRUE(points.initializeOpenGLFunctions());
  // A diameter of 15 gives a radius of 7.5. The pixel 6 right and 6 up is about 8.5 from the
  // centre, so it is cut although the point's square covers it.
  points.glPointSize(15.0f);
  Clear(second, 0, 0, 0, 1);
  ASSERT_TRUE(second.manager->StartProgram(&second, second.manager->GetSizedPointsProgram()));
  Draw(second, GL_POINTS, {Ndc(32), Ndc(32)});
  ExpectNear(ReadPixel(second, 32, 32), {0, 255, 0, 255}, 0, "point centre from a loaded binary");
  ExpectNear(ReadPixel(second, 38, 38), {0, 0, 0, 255}, 0, "point corner from a loaded binary");
}

TEST_P(CoreProgramsTest, EmptyOrRejectedBinariesAreCompiledFromSource)
{
  // The cache is keyed by the type of the program class, so these two entries stand for exactly
  // these programs.
  const std::type_index plain(typeid(CVyGL2DOptimizedProgramCore1));
  const std::type_index blit(typeid(CVyGLAlphaBlitProgramCore));
  // What a driver without binary formats leaves: entries of length 0.
  VyGLProgramBinaryCache::StoreBinary(plain, {});
  // What another driver build leaves: bytes this one rejects.
  VyGLProgramBinaryCache::StoreBinary(blit, {std::vector<uint8_t>(64, 0xAB), 1, 64});
  // The entries have to be stored after SetUp's Clear and before this call, which is where the
  // manager looks them up.
  CoreGL& gl = InitializedGL();
  // The driver refuses the binary of a format it does not know; nothing else may fail.
  noru::test::ExpectOnlyGLErrors({GL_INVALID_ENUM}, "a binary of an unknown format loaded");
  // All 16 are compiled: neither the empty entry nor the rejected one counts as a load.
  EXPECT_EQ(gl.manager->SourceBuilds(), 16);
  for (CVyGLShaderProgramCommon* p : gl.manager->Programs())
    EXPECT_TRUE(p->isLinked()) << typeid(*p).name();
  if (GetParam() != 410) {
    // Without the 4.1 table the entries are neither read nor replaced.
    EXPECT_EQ(VyGLProgramBinaryCache::GetBinary(blit).bytes, std::vector<uint8_t>(64, 0xAB));
    EXPECT_EQ(VyGLProgramBinaryCache::Size(), 2u);
    return;
  }
  GLint formats = 0;
  gl.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  const VyGLCommonStuff::ProgramBinary replaced = VyGLProgramBinaryCache::GetBinary(blit);
  // Checked even without binary formats, when the new entry may well be empty. That it has a
  // length is asked only if the driver offers a format.
  EXPECT_NE(replaced.bytes, std::vector<uint8_t>(64, 0xAB));
  if (formats > 0) {
    EXPECT_GT(replaced.length, 0);
    // Now that the unusable entries have been replaced, the next manager compiles nothing.
    EXPECT_EQ(InitializedGL().manager->SourceBuilds(), 0);
  }
}

TEST_P(CoreProgramsTest, WidthFilterDilatesByHalfTheWidth)
{
  CoreGL& gl = InitializedGL();
  // One red texel on a transparent ground. The result is expected in green, so the colour must
  // come from the highlight argument and not from the texture.
  Texture(gl, {0, 0, 0, 0}, {{{32, 32}, {255, 0, 0, 255}}});
  const Pixel highlight{0, 255, 0, 255};
  struct Case
  {
    float width;
    std::array<int, 2> at;
    bool lit;
  };
  // The expected reach is the whole part of half the width: 1.9 reaches 0 texels, 3.0 reaches 1
  // and 5.0 reaches 2.
  const std::vector<Case> cases = {
    {1.9f, {32, 32}, true},  {1.9f, {33, 32}, false}, {3.0f, {33, 32}, true}, {3.0f, {31, 31}, true},
    {3.0f, {32, 33}, true},  {3.0f, {34, 32}, false}, {5.0f, {34, 32}, true}, {5.0f, {34, 34}, true},
    {5.0f, {34, 33}, false}, // neither on the row, the column nor a diagonal
  };
  for (const Case& c : cases) {
    // The width is read when the filter starts, so the trait is set before each start.
    gl.Traits().m_lineWidth = c.width;
    ASSERT_TRUE(gl.manager->StartWidthFilterProgram(&gl, kSize, kSize, 0xFF00FF00));
    FullScreen(gl);
    ExpectNear(ReadPixel(gl, c.at[0], c.at[1]), c.lit ? highlight : Pixel{0, 0, 0, 0}, 0,
               "width " + std::to_string(c.width) + " at " + std::to_string(c.at[0]) + "," +
                 std::to_string(c.at[1]));
  }
}

TEST_P(CoreProgramsTest, GaussianPassesSpreadByTheWeights)
{
  CoreGL& gl = InitializedGL();
  // Weights by distance from the centre. 0.25259 + 2 * (0.209081 + 0.118569 + 0.046054) comes to
  // 0.999998, so brightness is kept. The 0 at distance 4 checks that the filter stops after three
  // texels.
  const double weights[] = {0.25259, 0.209081, 0.118569, 0.046054, 0.0};
  for (int direction : {0, 1}) {
    // A white line across the pass direction.
    std::vector<std::pair<std::array<int, 2>, Pixel>> line;
    for (int i = 0; i < kSize; ++i)
      line.push_back(
        {direction == 0 ? std::array<int, 2>{32, i} : std::array<int, 2>{i, 32}, {255, 255, 255, 255}});
    // The line is one texel thick, so a pixel at distance k meets a single white sample and shows
    // that sample's weight directly.
    Texture(gl, {0, 0, 0, 0}, line);
    ASSERT_TRUE(gl.manager->StartFilterProgram(
      &gl, direction == 0 ? eFilterPassHorizontal : eFilterPassVertical, kSize, kSize));
    FullScreen(gl);
    for (int k = 0; k <= 4; ++k)
      for (int sign : {-1, 1}) {
        const int at = 32 + sign * k;
        // The probe moves along the pass direction; the other coordinate, 10, is arbitrary because
        // the line spans the whole texture.
        const Pixel p = direction == 0 ? ReadPixel(gl, at, 10) : ReadPixel(gl, 10, at);
        // Distances 0 to 4 give 64, 53, 30, 12 and 0.
        const int v = static_cast<int>(std::lround(weights[k] * 255));
        ExpectNear(p, {v, v, v, v}, 1,
                   "direction " + std::to_string(direction) + " distance " + std::to_string(k));
      }
  }
}

TEST_P(CoreProgramsTest, AlphaBlitScalesOrReplacesTheAlpha)
{
  CoreGL& gl = InitializedGL();
  struct Case
  {
    int texelAlpha;
    float opacity, origin;
    int alpha;
  };
  // With a negative origin the texel's alpha is multiplied by the opacity: 128 * 0.5 = 64.
  // Otherwise the origin replaces it and the opacity plays no part: 0.75 * 255 is about 191. A
  // texel of alpha 0 stays transparent even then. The colour is unchanged in all four cases.
  for (const Case& c : std::vector<Case>{
         {128, 0.5f, -1.0f, 64}, {128, 1.0f, -1.0f, 128}, {128, 0.5f, 0.75f, 191}, {0, 1.0f, 0.5f, 0}}) {
    Texture(gl, {200, 100, 50, c.texelAlpha});
    gl.manager->setAlphaBlitOpacityAndOriginCoeff(c.opacity, c.origin);
    ASSERT_TRUE(gl.manager->StartAlphaBlitProgram(&gl));
    FullScreen(gl);
    ExpectNear(ReadPixel(gl, 20, 20), {200, 100, 50, c.alpha}, 1,
               "opacity " + std::to_string(c.opacity) + " origin " + std::to_string(c.origin));
  }
}

TEST_P(CoreProgramsTest, ImageBrightnessContrastAndFade)
{
  CoreGL& gl = InitializedGL();
  const Pixel texel{64, 128, 192, 255};
  Texture(gl, texel);
  gl.renderer.backgroundColor = 0xFF1E140A; // (10, 20, 30)
  const double pi = 3.14159265358979323846;
  // The adjustment the image program is meant to make, worked out here on its own.
  auto expected = [&](double brightness, double contrast, double fade) {
    Pixel out{0, 0, 0, 255};
    const int back[3] = {10, 20, 30};
    for (int c = 0; c < 3; ++c) {
      // Brightness 50 gives tan(pi / 4) = 1 and leaves the value alone. 75 gives tan(pi / 8),
      // about 0.414, and lifts 64 to about 144; 25 gives about 2.414 and darkens.
      double v = std::pow(texel[c] / 255.0, std::tan((1 - (brightness - 50) / 50) * pi / 4));
      // Contrast works around mid-grey, so the value is moved to -1..1. The power is taken of the
      // magnitude and the sign put back, since a negative base has no real result for a fractional
      // exponent.
      v = v * 2 - 1;
      const double e = std::tan((1 - (contrast - 50) / 50) * pi / 4);
      v = (std::pow(std::fabs(v), e) * (v < 0 ? -1 : v > 0 ? 1 : 0) + 1) * 0.5;
      // Fade mixes linearly towards the background: 0 keeps the image and 100 leaves the
      // background alone.
      v = v * (1 - fade / 100) + back[c] / 255.0 * fade / 100;
      out[c] = static_cast<int>(std::lround(v * 255));
    }
    return out;
  };
  // Three brightness values, two contrast values, a full fade, and brightness and fade together to
  // fix their order.
  const std::vector<std::array<float, 3>> cases = {{50, 50, 0}, {75, 50, 0},   {25, 50, 0}, {50, 75, 0},
                                                   {50, 30, 0}, {50, 50, 100}, {75, 50, 20}};
  // Transparency off makes the drawn pixel opaque, which matches the 255 that expected() puts in
  // its alpha.
  gl.Traits().m_transparencyOn = false;
  gl.Traits().m_objectAlpha = 1.0f;
  for (const auto& c : cases) {
    gl.Traits().m_imageBrightness = c[0];
    gl.Traits().m_imageContrast = c[1];
    gl.Traits().m_imageFade = c[2];
    ASSERT_TRUE(gl.manager->StartImageOptionsShader(nullptr));
    FullScreen(gl);
    ExpectNear(ReadPixel(gl, 5, 5), expected(c[0], c[1], c[2]), 2,
               "brightness " + std::to_string(c[0]) + " contrast " + std::to_string(c[1]) + " fade " +
                 std::to_string(c[2]));
  }
  // Transparency keeps the texel's alpha times the object alpha.
  Texture(gl, {64, 128, 192, 128});
  gl.Traits().m_imageBrightness = gl.Traits().m_imageContrast = 50;
  gl.Traits().m_imageFade = 0;
  gl.Traits().m_transparencyOn = true;
  gl.Traits().m_objectAlpha = 0.5f;
  ASSERT_TRUE(gl.manager->StartImageOptionsShader(nullptr));
  FullScreen(gl);
  // 128 * 0.5 = 64. Only the alpha is checked, as the colours were covered above.
  EXPECT_NEAR(ReadPixel(gl, 5, 5)[3], 64, 1);
}

TEST_P(CoreProgramsTest, MonochromeAlphaGate)
{
  CoreGL& gl = InitializedGL();
  Texture(gl, {255, 255, 255, 255});
  gl.renderer.backgroundColor = 0xFF1E140A;
  gl.Traits().m_objectAlpha = 1.0f;
  gl.Traits().m_imageContrast = 1.0f; // sent as stored: the gated alpha is average x 0.5
  const Pixel clear{0, 0, 255, 255};
  const Pixel vertex{255, 0, 0, 255};
  struct Case
  {
    float gate;
    Pixel expected;
  };
  // The pair 2.000005 and 2.00002 brackets the tolerance around gate 2. For white texels the
  // average is 1, so that gate gives alpha 0.5, about 128, and the inverted one gives 0.
  const std::vector<Case> cases = {
    {1.0f, vertex},                // the red value matches the gate: drawn
    {0.0f, clear},                 // no match: discarded
    {2.000005f, {255, 0, 0, 128}}, // the average gate
    {2.00002f, clear},             // not close enough to 2: the red test, no match
    {3.0f, {255, 0, 0, 0}},        // the inverted average gate
    {-1.0f, {10, 20, 30, 255}},    // the background colour
  };
  for (const Case& c : cases) {
    // Blue is neither the vertex colour nor the background, so a discarded pixel can be told from
    // one drawn with alpha 0.
    Clear(gl, 0, 0, 1, 1);
    VertexColor(gl, 1, 0, 0, 1);
    gl.Traits().m_alphaGate = c.gate;
    ASSERT_TRUE(gl.manager->StartMonochromeImageOptionsShader(nullptr));
    FullScreen(gl);
    ExpectNear(ReadPixel(gl, 40, 40), c.expected, 1, "gate " + std::to_string(c.gate));
  }
}

TEST_P(CoreProgramsTest, LineWeightBandHasRoundCaps)
{
  CoreGL& gl = InitializedGL();
  gl.Traits().m_lineWidth = 9.0f;
  const Pixel red{255, 0, 0, 255};
  const Pixel clear{0, 0, 0, 255};
  // An ASSERT in here leaves just the lambda; the pixel checks after the call still run.
  auto drawLine = [&](double x0, double x1) {
    Clear(gl, 0, 0, 0, 1);
    VertexColor(gl, 1, 0, 0, 1);
    ASSERT_TRUE(gl.manager->StartProgram(&gl, gl.manager->GetLineWeightSegmentsProgram()));
    // The ends lie on pixel centres, so distances to the probed pixels are whole numbers along
    // each axis.
    Draw(gl, GL_LINES, {Ndc(x0), Ndc(32), Ndc(x1), Ndc(32)});
  };
  drawLine(16, 48);
  struct Case
  {
    int x, y;
    bool drawn;
  };
  // Half the width is 4.5. Pixel (32, 36) is 4 from the line and drawn, (32, 38) is 6 away and
  // not. Past the end at 48, (51, 35) is 4.24 from it and drawn, while (52, 36) is 5.66 away and
  // cut.
  for (const Case& c : std::vector<Case>{
         {32, 32, true},
         {32, 36, true},
         {32, 38, false}, // across the body: half the width each side
         {52, 32, true},
         {12, 32, true},  // the caps reach half the width past the ends
         {54, 32, false}, // and no further
         {52, 36, false},
         {12, 28, false}, // the corners of the square cap are cut
         {51, 35, true},  // inside the half disc
       })
    ExpectNear(ReadPixel(gl, c.x, c.y), c.drawn ? red : clear, 0,
               std::to_string(c.x) + "," + std::to_string(c.y));
  // A segment of no length still draws a dot of the line width.
  drawLine(32, 32);
  ExpectNear(ReadPixel(gl, 32, 32), red, 0, "dot centre");
  ExpectNear(ReadPixel(gl, 35, 32), red, 0, "dot edge");
  // Four pixels away on both axes is 5.66 from the centre, beyond the radius of 4.5.
  ExpectNear(ReadPixel(gl, 36, 36), clear, 0, "dot corner");
}

TEST_P(CoreProgramsTest, SizedPointsAreDiscs)
{
  CoreGL& gl = InitializedGL();
  // Points take their size from the GL point-size state.
  QOpenGLFunctions_3_3_Core points;
  ASSERT_TRUE(points.initializeOpenGLFunctions());
  // Diameter 15, radius 7.5: offset (7, 0) is inside, (4, 4) is 5.66 away and inside, (6, 6) is
  // 8.49 away and cut from the square.
  points.glPointSize(15.0f);
  Clear(gl, 0, 0, 0, 1);
  VertexColor(gl, 0, 1, 0, 1);
  ASSERT_TRUE(gl.manager->StartProgram(&gl, gl.manager->GetSizedPointsProgram()));
  Draw(gl, GL_POINTS, {Ndc(32), Ndc(32)});
  const Pixel green{0, 255, 0, 255};
  const Pixel clear{0, 0, 0, 255};
  struct Case
  {
    int dx, dy;
    bool drawn;
  };
  for (const Case& c : std::vector<Case>{{0, 0, true},
                                         {7, 0, true},
                                         {0, -7, true},
                                         {4, 4, true},
                                         {6, 6, false},
                                         {-6, 6, false},
                                         {8, 0, false}})
    ExpectNear(ReadPixel(gl, 32 + c.dx, 32 + c.dy), c.drawn ? green : clear, 0,
               std::to_string(c.dx) + "," + std::to_string(c.dy));
}
} // namespace

namespace
{
// The value of a float uniform of a program (up to four components).
std::array<float, 4> UniformOf(CoreGL& gl, CVyGLShaderProgramCommon* program, const char* name)
{
  // NaN equals nothing, so a read that fails, or a component the uniform doesn't have, can't
  // satisfy a comparison.
  std::array<float, 4> v{NAN, NAN, NAN, NAN};
  gl.glGetUniformfv(program->programId(), program->getUniformLocation(name), v.data());
  return v;
}

TEST_P(CoreProgramsTest, DrawOrderPlacesGeometryInDepth)
{
  CoreGL& gl = InitializedGL();
  // With these values the depth coordinate becomes 0.25 + 0.5 * order in place of the vertex's own
  // z, which still decides whether it lies within the limits.
  gl.renderer.drawOrderBase = 0.25;
  gl.renderer.drawOrderDivisor = 2.0; // a step of 0.5 per unit of draw order
  gl.renderer.drawOrderDepthMax = 0.5;
  gl.renderer.drawOrderDepthMin = -0.5;
  gl.glEnable(GL_DEPTH_TEST);
  // Depth is written only while the depth test is enabled; GL_ALWAYS lets the fragment through
  // whatever is stored.
  gl.glDepthFunc(GL_ALWAYS);
  auto depthOf = [&](bool drawOrder, float z, float order) {
    // Cleared to 0, which none of the visible cases produces, so 0 means that nothing was drawn.
    gl.glClearDepthf(0.0f);
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glVertexAttrib1f(CVyGLShaderProgramCommon::kOrderValueLocation, order);
    EXPECT_TRUE(gl.manager->Start2DOptimizedProgram(&gl));
    if (drawOrder)
      EXPECT_TRUE(gl.manager->StartMultipleDrawOrderShader(nullptr));
    else
      gl.manager->StopDrawOrder();
    // Position z takes part here, hence three components.
    Draw(gl, GL_TRIANGLE_STRIP, {-1, -1, z, 1, -1, z, -1, 1, z, 1, 1, z}, {}, 3);
    float depth = -1;
    gl.glReadPixels(20, 20, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
  };
  // Window depth is (z + 1) / 2; a vertex moved to 1.001 is clipped and leaves the cleared 0.
  EXPECT_NEAR(depthOf(false, 0.3f, 1.0f), 0.65, 1e-4);
  // Order 0 gives 0.25, which is depth 0.625; order 1 gives 0.75, which is depth 0.875. The z of
  // 0.3 doesn't show.
  EXPECT_NEAR(depthOf(true, 0.3f, 0.0f), 0.625, 1e-4);
  EXPECT_NEAR(depthOf(true, 0.3f, 1.0f), 0.875, 1e-4);
  EXPECT_NEAR(depthOf(true, 0.6f, 0.0f), 0.0, 1e-4);
  // Below the lower limit the vertex moves to -0.001, so the depth is 0.999 / 2 = 0.4995.
  EXPECT_NEAR(depthOf(true, -0.6f, 0.0f), 0.4995, 1e-4);
  // Above the upper limit and below the lower one at once: the lower one wins.
  gl.renderer.drawOrderDepthMax = -0.5;
  gl.renderer.drawOrderDepthMin = 0.5;
  EXPECT_NEAR(depthOf(true, 0.0f, 0.0f), 0.4995, 1e-4);
  gl.glDisable(GL_DEPTH_TEST);
}

// Under flat shading the 2D program draws through its flat form, which reads the flat colour
// alone: the same pixels (the last vertex's colour, the draw order's depth) as the program's own
// switch gives; under smooth shading the program itself draws, interpolating.
TEST_P(CoreProgramsTest, FlatShadingDrawsThroughTheFlatFormWithTheSamePixels)
{
  CoreGL& gl = InitializedGL();
  CVyGLShaderManagerCoreProfile& m = *gl.manager;
  gl.renderer.drawOrderBase = 0.25;
  gl.renderer.drawOrderDivisor = 2.0;
  gl.renderer.drawOrderDepthMax = 0.5;
  gl.renderer.drawOrderDepthMin = -0.5;
  // Order 1 places the triangle at 0.25 + 0.5 = 0.75, depth 0.875, although its vertices have z
  // 0.3.
  gl.glVertexAttrib1f(CVyGLShaderProgramCommon::kOrderValueLocation, 1.0f);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_ALWAYS);
  struct Picture
  {
    std::vector<Pixel> colours;
    std::vector<float> depths;
  };
  // All three points have x + y below 64, so they lie inside the lower left triangle drawn below.
  const std::array<std::array<int, 2>, 3> at = {{{8, 8}, {32, 20}, {20, 40}}};
  // A triangle whose corners are red, green and blue, the blue one last.
  auto draw = [&](CVyGLShaderProgramCommon* program) {
    Clear(gl, 0, 0, 0, 1);
    gl.glClearDepthf(0.0f);
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    EXPECT_TRUE(m.StartProgram(&gl, program));
    EXPECT_TRUE(m.StartMultipleDrawOrderShader(nullptr));
    const std::vector<float> colours = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    // The colour array is set up outside Draw, which handles positions and texture coordinates.
    // Draw leaves this location enabled, so it is switched off again after the call.
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colours.size() * sizeof(float)), colours.data(),
                    GL_STATIC_DRAW);
    gl.glVertexAttribPointer(CVyGLShaderProgramCommon::kColorLocation, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glEnableVertexAttribArray(CVyGLShaderProgramCommon::kColorLocation);
    Draw(gl, GL_TRIANGLES, {-1, -1, 0.3f, 1, -1, 0.3f, -1, 1, 0.3f}, {}, 3);
    gl.glDisableVertexAttribArray(CVyGLShaderProgramCommon::kColorLocation);
    gl.glDeleteBuffers(1, &buffer);
    // Ends draw order mode so that the next program doesn't start with it already on.
    m.StopDrawOrder();
    Picture picture;
    for (const auto& [x, y] : at) {
      // Read at once, since the next draw clears the same framebuffer.
      picture.colours.push_back(ReadPixel(gl, x, y));
      float depth = -1;
      gl.glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
      picture.depths.push_back(depth);
    }
    return picture;
  };

  ASSERT_TRUE(m.Start2DOptimizedProgram(&gl));
  CVyGLShaderProgramCommon* plain = m.GetCurrentProgram();
  // In smooth mode ProgramForDraw has to hand the program back unchanged; the flat form appears
  // after the switch below.
  gl.SetSmoothShadeMode();
  EXPECT_EQ(m.ProgramForDraw(plain, &gl), plain);
  const Picture smooth = draw(plain);
  gl.SetFlatShadeMode();
  CVyGLShaderProgramCommon* flat = m.ProgramForDraw(plain, &gl);
  ASSERT_NE(flat, plain);
  EXPECT_NE(dynamic_cast<CVyGL2DOptimizedFlatProgramCore*>(flat), nullptr);
  EXPECT_TRUE(flat->isLinked()) << flat->getErrorMsg();
  EXPECT_EQ(m.ProgramForDraw(plain, &gl), flat); // made once
  EXPECT_EQ(m.ProgramForDraw(flat, &gl), flat);  // only the 2D program has a flat form
  // The flat form is made on demand and has to join the manager's list.
  const std::vector<CVyGLShaderProgramCommon*> programs = m.Programs();
  EXPECT_NE(std::find(programs.begin(), programs.end(), flat), programs.end());

  // Both pictures are drawn in flat mode. This one passes the 2D program to StartProgram directly,
  // going round ProgramForDraw, so its own switch does the flat shading.
  const Picture switched = draw(plain);
  const Picture formed = draw(flat);
  // The two forms must agree exactly. The fixed colour and depth also rule out that both are wrong
  // in the same way.
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_EQ(switched.colours[i], (Pixel{0, 0, 255, 255})) << "point " << i;
    EXPECT_EQ(formed.colours[i], switched.colours[i]) << "point " << i;
    EXPECT_EQ(formed.depths[i], switched.depths[i]) << "point " << i;
    EXPECT_NEAR(formed.depths[i], 0.875, 1e-4) << "point " << i;
  }
  // The smooth draw mixes the corners: a flat form that interpolated would show it.
  EXPECT_NE(smooth.colours[1], switched.colours[1]);
  gl.glDisable(GL_DEPTH_TEST);
}

TEST_P(CoreProgramsTest, TwoDimensionalParametersAreSentOnlyWhenChanged)
{
  CoreGL& gl = InitializedGL();
  // Infinity has to reach the shader as the largest float, so the limit never takes effect.
  gl.renderer.drawOrderDepthMax = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(gl.manager->Start2DOptimizedProgram(&gl));
  CVyGLShaderProgramCommon* program = gl.manager->GetCurrentProgram();
  EXPECT_EQ(UniformOf(gl, program, "uParams")[2], std::numeric_limits<float>::max());
  EXPECT_EQ(UniformOf(gl, program, "uParams")[3], -std::numeric_limits<float>::max());
  // Unchanged state sends nothing: a value put there behind the program's back stays.
  gl.glUniform4f(program->getUniformLocation("uParams"), 7, 7, 7, 7);
  // SetParams writes to the program in use, which is still the one started above.
  program->SetParams(&gl);
  EXPECT_EQ(UniformOf(gl, program, "uParams")[0], 7.0f);
  gl.renderer.drawOrderBase = 0.5;
  program->SetParams(&gl);
  EXPECT_EQ(UniformOf(gl, program, "uParams")[0], 0.5f);
  // One changed value sends the whole vector: the 7 written to this component has been replaced
  // too.
  EXPECT_EQ(UniformOf(gl, program, "uParams")[2], std::numeric_limits<float>::max());
}

TEST_P(CoreProgramsTest, WidthIsSentOnlyWhenItChangesBeyondTheTolerance)
{
  CoreGL& gl = InitializedGL();
  gl.Traits().m_lineWidth = 3.0f;
  ASSERT_TRUE(gl.manager->StartWidthFilterProgram(&gl, kSize, kSize, 0xFF00FF00));
  CVyGLShaderProgramCommon* program = gl.manager->GetCurrentProgram();
  EXPECT_EQ(UniformOf(gl, program, "width")[0], 3.0f);
  // 0xFF00FF00 arrives as components from 0 to 1, with green at 1.
  const std::array<float, 4> color = UniformOf(gl, program, "highlightColor");
  EXPECT_NEAR(color[1], 1.0f, 1e-6);
  EXPECT_NEAR(color[0], 0.0f, 1e-6);
  // The marker 9 survives SetParams while the trait is still 3, which shows that nothing was sent.
  // Changing the trait to 4 overwrites it.
  gl.glUniform1f(program->getUniformLocation("width"), 9.0f);
  program->SetParams(&gl);
  EXPECT_EQ(UniformOf(gl, program, "width")[0], 9.0f);
  gl.Traits().m_lineWidth = 4.0f;
  program->SetParams(&gl);
  EXPECT_EQ(UniformOf(gl, program, "width")[0], 4.0f);
}

TEST_P(CoreProgramsTest, ImageInputVectorOfBothImagePrograms)
{
  CoreGL& gl = InitializedGL();
  gl.Traits().m_imageBrightness = 75;
  gl.Traits().m_imageContrast = 50;
  gl.Traits().m_imageFade = 20;
  ASSERT_TRUE(gl.manager->StartImageOptionsShader(nullptr));
  std::array<float, 4> v = UniformOf(gl, gl.manager->GetCurrentProgram(), "input_vector");
  // Brightness is sent as (75 - 50) / 50 = 0.5, contrast as (50 - 50) / 50 = 0 and fade as 20 /
  // 100 = 0.2.
  EXPECT_FLOAT_EQ(v[0], 0.5f);
  EXPECT_FLOAT_EQ(v[1], 0.0f);
  EXPECT_FLOAT_EQ(v[2], 0.2f);
  ASSERT_TRUE(gl.manager->StartMonochromeImageOptionsShader(nullptr));
  v = UniformOf(gl, gl.manager->GetCurrentProgram(), "input_vector");
  EXPECT_FLOAT_EQ(v[0], 0.5f);
  // The monochrome program gets the contrast as stored, 50, and not the scaled 0 of the other
  // program.
  EXPECT_FLOAT_EQ(v[1], 50.0f);
  EXPECT_FLOAT_EQ(v[2], 0.2f);
}

TEST_P(CoreProgramsTest, LightsUploadAtMostSixWithTheirHalfVectors)
{
  CoreGL& gl = InitializedGL();
  ASSERT_TRUE(gl.manager->StartPhongShaderProgram(&gl));
  CVyGLShaderProgramCommon* phong = gl.manager->GetCurrentProgram();
  GLint count = -1;
  gl.glGetUniformiv(phong->programId(), phong->getUniformLocation("uDirectionLightCount"), &count);
  EXPECT_EQ(count, 0);
  DirectionLight light;
  light.direction[0] = 0;
  light.direction[1] = 0;
  light.direction[2] = 1;
  light.direction[3] = 0;
  light.diffuse[0] = 1;
  gl.lights[0] = light;
  // The program is still current from the start above, so SetParams can pick up the new light
  // without another start.
  phong->SetParams(&gl);
  gl.glGetUniformiv(phong->programId(), phong->getUniformLocation("uDirectionLightCount"), &count);
  EXPECT_EQ(count, 1);
  // Entry 4 of light 0 is its half vector; light 1 is all zero.
  const std::array<float, 4> half = UniformOf(gl, phong, "uDirectionLights[4]");
  EXPECT_EQ(half, (std::array<float, 4>{0, 0, 1, 0}));
  EXPECT_EQ(UniformOf(gl, phong, "uDirectionLights[6]"), (std::array<float, 4>{0, 0, 0, 0}));
  // Brings the map to seven lights, one more than the upload takes; the count has to stop at 6.
  for (int i = 1; i < 7; ++i)
    gl.lights[i] = light;
  phong->SetParams(&gl);
  gl.glGetUniformiv(phong->programId(), phong->getUniformLocation("uDirectionLightCount"), &count);
  EXPECT_EQ(count, 6);
}

TEST_P(CoreProgramsTest, DashedLineHighlighterFollowsTheStipplePattern)
{
  CoreGL& gl = InitializedGL();
  gl.Traits().m_lineStippleOn = true;
  // The period is 16 pixels at factor 1: x is drawn when x mod 16 is below 8, so 7, 16 and 23 are
  // drawn and 8, 15 and 24 are left out.
  gl.Traits().m_lineStipplePattern = 0x00FF; // clear bits first: eight pixels drawn, eight left out
  gl.Traits().m_lineStippleFactor = 1;
  // Set on beforehand to show both halves: the highlighter turns it off, and starting another
  // program brings it back.
  gl.polygonOffset = true;
  Clear(gl, 0, 0, 0, 1);
  VertexColor(gl, 1, 1, 0, 1);
  ASSERT_TRUE(gl.manager->StartProgram(&gl, gl.manager->GetDashedLineHighlighterProgram()));
  EXPECT_FALSE(gl.polygonOffset); // off while the dashes draw
  // From the left edge of the window to past its right edge: the dashes count from the edge.
  Draw(gl, GL_LINES, {-1.0f, Ndc(20), 1.5f, Ndc(20)});
  for (int x : {0, 3, 7, 16, 23, 32})
    ExpectNear(ReadPixel(gl, x, 20), {255, 255, 0, 255}, 0, "drawn at " + std::to_string(x));
  for (int x : {8, 12, 15, 24, 31})
    ExpectNear(ReadPixel(gl, x, 20), {0, 0, 0, 255}, 0, "left out at " + std::to_string(x));
  ASSERT_TRUE(gl.manager->Start2DOptimizedProgram(&gl)); // unsets the highlighter
  EXPECT_TRUE(gl.polygonOffset);
}

TEST_P(CoreProgramsTest, ScreenPatternCutsTrianglesBandsAndPoints)
{
  CoreGL& gl = InitializedGL();
  // Columns 0 to 7 and 16 to 23 of every 32 are set.
  uint8_t mask[128];
  // The pattern is 32 x 32 bits, four bytes a row. Bytes 0 and 2 of a row are set, and the rows
  // are alike, so y doesn't matter.
  for (int i = 0; i < 128; ++i)
    mask[i] = (i % 2 == 0) ? 0xFF : 0x00;
  gl.Traits().setPolygonStippleMask(mask);
  gl.Traits().m_polygonStippleOn = true;
  auto check = [&](const std::string& what) {
    // The pattern repeats in window coordinates: 48 falls on column 16 and is drawn, 40 falls on
    // column 8 and is cut.
    for (int x : {0, 5, 16, 48})
      ExpectNear(ReadPixel(gl, x, 32), {255, 0, 255, 255}, 0, what + " drawn at " + std::to_string(x));
    for (int x : {8, 12, 27, 40})
      ExpectNear(ReadPixel(gl, x, 32), {0, 0, 0, 255}, 0, what + " cut at " + std::to_string(x));
  };
  Clear(gl, 0, 0, 0, 1);
  VertexColor(gl, 1, 0, 1, 1);
  ASSERT_TRUE(gl.manager->StartProgram(&gl, gl.manager->GetTriangleHighlighterProgram()));
  Draw(gl, GL_TRIANGLE_STRIP, {-1, -1, 1, -1, -1, 1, 1, 1});
  check("triangles");
  Clear(gl, 0, 0, 0, 1);
  gl.Traits().m_lineWidth = 9.0f;
  ASSERT_TRUE(gl.manager->StartProgram(&gl, gl.manager->GetLineWeightSegmentsProgram()));
  // The line runs past both window edges, so its round caps stay out of the picture.
  Draw(gl, GL_LINES, {-1.5f, Ndc(32), 1.5f, Ndc(32)});
  check("band");
  // And off again: the band draws whole.
  gl.Traits().m_polygonStippleOn = false;
  Clear(gl, 0, 0, 0, 1);
  // The program is started again so that the changed trait reaches it. Pixel 12 was cut before and
  // must now be drawn.
  ASSERT_TRUE(gl.manager->StartProgram(&gl, gl.manager->GetLineWeightSegmentsProgram()));
  Draw(gl, GL_LINES, {-1.5f, Ndc(32), 1.5f, Ndc(32)});
  ExpectNear(ReadPixel(gl, 12, 32), {255, 0, 255, 255}, 0, "band without the pattern");
  // A point of 31 pixels around x 5: drawn only where the pattern is set.
  gl.Traits().m_polygonStippleOn = true;
  QOpenGLFunctions_3_3_Core points;
  ASSERT_TRUE(points.initializeOpenGLFunctions());
  // The radius of 15.5 puts x 10 well inside the disc, so if it is blank the pattern cut it and
  // not the round edge.
  points.glPointSize(31.0f);
  Clear(gl, 0, 0, 0, 1);
  ASSERT_TRUE(gl.manager->StartProgram(&gl, gl.manager->GetSizedPointsProgram()));
  Draw(gl, GL_POINTS, {Ndc(5), Ndc(32)});
  ExpectNear(ReadPixel(gl, 5, 32), {255, 0, 255, 255}, 0, "point drawn");
  ExpectNear(ReadPixel(gl, 10, 32), {0, 0, 0, 255}, 0, "point cut");
}
} // namespace
