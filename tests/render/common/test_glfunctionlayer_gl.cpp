// The common OpenGL function layer against Mesa's software driver: render buffers clear and
// read back, capability switches are cached, the static circle buffer and stipple textures hold
// what the programs sample, shader failures reach the compile log, and programs switch by the
// manager's protocol.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <boost/core/demangle.hpp>

#include <cmath>
#include <random>
#include <typeinfo>

#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyglframebuffer.h"
#include "cvyhostappservices.h"
#include "glfunctionlayerfixture.h"
#include "support/fakesystemservices.h"
#include "vyglcommonstuff.h"

namespace noru::test::render
{
namespace
{
using VyGLCommonStuff::CVyGLStaticVBOBuffers;
using VyGLCommonStuff::GLStateCacher;

// Host services whose application variables are plain members with their defaults.
class HostServices : public CVyHostAppServices
{
public:
// The .def file expands this macro for each variable it lists, so it must be defined before the
// include. A getter, a setter and a public member come out of each entry, and tests write the
// member directly (m_DEBUGMODE2 = 0x200). ID, RULE, STORE and FLAGS are dropped, so the setter
// stores a value without checking it.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  TYPE get##NAME() const override { return m_##NAME; }           \
  void set##NAME(TYPE value) override { m_##NAME = value; }      \
  TYPE m_##NAME = DEFAULT;
#include "cvyappvariables.def"

  bool isSysVarAllowed(const CVyString&) override { return true; }
  CVyString getRawName(const CVyString& name) override { return name; }
  CVyString getVlName(const CVyString& name) override { return name; }
  CVyString translateAlias(const CVyString& alias) override { return alias; }
  // Nothing is read or written, so a new host starts from the DEFAULT values whatever settings
  // exist on the machine. SetVariablesDefault is empty too: a test that needs the defaults back
  // has to make a new host.
  void LoadVariables(CVySettings*) override {}
  void SaveVariables(CVySettings*) override {}
  void SetVariablesDefault() override {}
};

// Installs a hub with the given host services for the scope.
class HubScope
{
public:
  // The host is passed as a plain pointer and must outlive the scope; the tests declare it just
  // before the hub, so it is destroyed after it.
  explicit HubScope(HostServices* host)
  {
    // The hub gets its host before it is published, so no reader can find it half filled.
    m_hub.hostServices = host;
    SetVySystemServices(&m_hub);
  }
  // Sets null rather than the hub that was installed earlier, so scopes do not nest: after an
  // inner one ends, the outer one has no hub installed. The body runs before m_hub is destroyed,
  // so the pointer is withdrawn while its target still exists.
  ~HubScope() { SetVySystemServices(nullptr); }

private:
  FakeSystemServices m_hub;
};

// The position is really used in main, so the attribute stays active after linking and its
// location can be checked.
const char* const kVertexSource = "#version 120\n"
                                  "attribute vec3 vPosition;\n"
                                  "void main() { gl_Position = vec4(vPosition, 1.0); }\n";
const char* const kFragmentSource = "#version 120\n"
                                    "void main() { gl_FragColor = vec4(1.0); }\n";
// The plus sign without a right operand is a syntax error, so compilation has to fail on any
// driver.
const char* const kBrokenFragmentSource = "#version 120\n"
                                          "void main() { gl_FragColor = vec4(1.0) + ; }\n";

bool IsEnabledInGL(TestGL& gl, GLenum cap) { return gl.glIsEnabled(cap) == GL_TRUE; }

// Reads the 8-bit red texels of a texture through a framebuffer it is attached to.
std::vector<int> ReadRedTexels(TestGL& gl, GLuint texture, int width, int height)
{
  // The texture is read as the colour attachment of a temporary framebuffer. That replaces the
  // caller's framebuffer binding, so a buffer that was bound before the call must be bound again
  // afterwards.
  GLuint fbo = 0;
  gl.glGenFramebuffers(1, &fbo);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4));
  // Rows are packed without padding, which the index arithmetic below relies on. The setting stays
  // in force after the function returns.
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Under Qt the context's own framebuffer need not be number 0, so its name is asked for instead
  // of binding 0.
  gl.glBindFramebuffer(GL_FRAMEBUFFER, QOpenGLContext::currentContext()->defaultFramebufferObject());
  gl.glDeleteFramebuffers(1, &fbo);
  std::vector<int> red;
  // Takes bytes 0, 4, 8 and so on, the red ones of RGBA. The result runs row by row from row 0, so
  // texel (x, y) is at y * width + x.
  for (size_t i = 0; i < rgba.size(); i += 4)
    red.push_back(rgba[i]);
  return red;
}

using FunctionLayer = GLFunctionLayerTest;

TEST_F(FunctionLayer, AFramebufferClearsToTheColourWithRedInTheLowByteAndClearsDepthAndStencil)
{
  for (bool packed : {true, false}) {
    SCOPED_TRACE(packed ? "packed depth-stencil" : "separate depth and stencil");
    ResetPlatform(packed);
    std::unique_ptr<CVyGLFrameBufferImpl> buffer(platform().CreateGLBuffer());
    const bool complete = buffer->CreateBuffer(8, 4, CVyGLBuffer::kWindow, nullptr);
    EXPECT_EQ(buffer->GetBufferType(), CVyGLBuffer::kFrameBufferObject);
    // Checked before the names are compared: two names of 0 would be equal and let the packed case
    // pass with nothing allocated.
    ASSERT_NE(buffer->DepthRenderbuffer(), 0u);
    // A packed format keeps depth and stencil in one renderbuffer, so both getters must give the
    // same name; separate formats need two.
    if (packed) {
      EXPECT_EQ(buffer->StencilRenderbuffer(), buffer->DepthRenderbuffer());
      ASSERT_TRUE(complete);
    } else {
      EXPECT_NE(buffer->StencilRenderbuffer(), buffer->DepthRenderbuffer());
      if (!complete) {
        // The driver may refuse separate depth and stencil; then nothing binds.
        EXPECT_FALSE(buffer->Bind());
        // A refused combination ends this pass without failing the test, since support for
        // separate attachments depends on the driver.
        continue;
      }
    }
    ASSERT_TRUE(buffer->Bind());
    // Fills stencil with 7 and depth with 0.25, values that ClearBackground must replace. Without
    // this, a new buffer that happened to hold 0 and 1.0 would pass the checks below even if it
    // was not cleared.
    gl().glClearStencil(7);
    gl().glClearDepthf(0.25f);
    gl().glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The depth clear value goes back to 1.0, but the stencil clear value stays 7. The 0 expected
    // below therefore needs ClearBackground to set its own stencil value.
    gl().glClearDepthf(1.0f);
    gl().glEnable(GL_SCISSOR_TEST);
    // Limits drawing to the single pixel (0, 0). If ClearBackground cleared with the scissor test
    // still on, pixel (7, 3) would keep its old colour.
    gl().glScissor(0, 0, 1, 1);
    buffer->ClearBackground(0x80FF0000u);
    EXPECT_FALSE(IsEnabledInGL(gl(), GL_SCISSOR_TEST));
    // Alpha 0x80, blue 0xFF: (0, 0, 1.0, 128 / 255).
    EXPECT_EQ(ReadPixel(0, 0), (std::array<int, 4>{0, 0, 255, 128}));
    // The far corner of the 8 x 4 buffer, outside the scissor rectangle set above.
    EXPECT_EQ(ReadPixel(7, 3), (std::array<int, 4>{0, 0, 255, 128}));
    GLint viewport[4] = {};
    gl().glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 8);
    EXPECT_EQ(viewport[3], 4);
    // Depth and stencil were cleared too (to 1.0 and 0).
    float depth = 0.0f;
    gl().glReadPixels(2, 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f);
    // Starts at 9, which is neither the 7 written earlier nor the 0 expected, so a read that fails
    // and writes nothing is noticed.
    unsigned char stencil = 9;
    gl().glReadPixels(2, 2, 1, 1, 0x1901 /* GL_STENCIL_INDEX */, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 0);
    buffer->UnBind();
    GLint bound = -1;
    gl().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // UnBind must go back to the framebuffer of the Qt context, which may have a name other than
    // 0.
    EXPECT_EQ(static_cast<GLuint>(bound), m_context.defaultFramebufferObject());
  }
}

TEST_F(FunctionLayer, ATextureHandedAwayKeepsItsPictureAndTheBufferDrawsIntoANewOne)
{
  std::unique_ptr<CVyGLFrameBufferImpl> buffer(platform().CreateGLBuffer());
  ASSERT_TRUE(buffer->CreateBuffer(4, 4, CVyGLBuffer::kNone, nullptr));
  ASSERT_TRUE(buffer->Bind());
  buffer->ClearBackground(0xFF0000FFu); // opaque red
  // This second holder of the texture decides what UnBind does: a texture that is also held
  // outside is given up by the buffer, while one held by the buffer alone is kept, as the check
  // after the second UnBind shows.
  auto picture = buffer->GetTexture();
  ASSERT_TRUE(picture);
  buffer->UnBind();
  EXPECT_FALSE(buffer->GetTexture());

  // Binding again must supply a new texture, because the first one now belongs to the holder of
  // the picture.
  ASSERT_TRUE(buffer->Bind());
  ASSERT_TRUE(buffer->GetTexture());
  EXPECT_NE(buffer->GetTexture()->GetTextureId(), picture->GetTextureId());
  buffer->ClearBackground(0xFF00FF00u); // opaque green
  EXPECT_EQ(ReadPixel(1, 1), (std::array<int, 4>{0, 255, 0, 255}));
  buffer->UnBind();
  EXPECT_TRUE(buffer->GetTexture()) << "a texture held by the buffer alone stays for the next frame";
  // All 4 * 4 = 16 texels still have red 255. Had the green clear reached this texture, they would
  // read 0.
  EXPECT_EQ(ReadRedTexels(gl(), picture->GetTextureId(), 4, 4), std::vector<int>(16, 255));

  // A destroyed buffer binds nothing.
  buffer->DestroyBuffer();
  // DestroyBuffer may be followed by further calls: Bind reports false and the framebuffer name is
  // 0.
  EXPECT_FALSE(buffer->Bind());
  EXPECT_EQ(buffer->Framebuffer(), 0u);
}

TEST_F(FunctionLayer, ABufferOfTheContextIsMadeOnlyWithTheContextCurrentAndAUsableSize)
{
  // A width of 0 and a height of -5 are both unusable, and each is replaced by 100 instead of
  // making the call fail.
  std::unique_ptr<CVyGLFrameBufferImpl> sized(platform().CreateGLBuffer(nullptr, 0, -5, 1));
  ASSERT_TRUE(sized);
  EXPECT_EQ(sized->GetWidth(), 100);
  EXPECT_EQ(sized->GetHeight(), 100);
  EXPECT_TRUE(sized->IsValid());
  // Released while the context is still current, since deleting OpenGL objects needs one.
  sized.reset();

  m_context.doneCurrent();
  EXPECT_EQ(platform().CreateGLBuffer(nullptr, 10, 10, 2), nullptr);
  // Made current again so that whatever is cleaned up after the test body finds a current context.
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
}

TEST_F(FunctionLayer, TheStateCacherSendsASwitchOnlyWhenItChangesWhatOpenGLHolds)
{
  GLStateCacher cacher(&gl());
  gl().glDisable(GL_DEPTH_TEST);
  // Forgets what the cacher knows about each capability. The next Enable then counts as the first
  // one and goes out at once instead of waiting for Apply.
  cacher.ClearEnumStates();
  EXPECT_FALSE(cacher.IsEnabled(GL_DEPTH_TEST)) << "never switched";

  cacher.Enable(GL_DEPTH_TEST);
  EXPECT_TRUE(IsEnabledInGL(gl(), GL_DEPTH_TEST)) << "the first switch of a capability is sent at once";
  // Switched off behind the cacher's back: a second Enable that reached OpenGL would turn it on.
  gl().glDisable(GL_DEPTH_TEST);
  cacher.Enable(GL_DEPTH_TEST);
  EXPECT_FALSE(IsEnabledInGL(gl(), GL_DEPTH_TEST)) << "the second Enable was sent";
  EXPECT_TRUE(cacher.IsEnabled(GL_DEPTH_TEST));
  // The wanted state equals the state the cacher believes OpenGL has, so Apply has nothing to
  // send. The test switched the capability off directly, and it must still be off afterwards.
  cacher.Apply();
  EXPECT_FALSE(IsEnabledInGL(gl(), GL_DEPTH_TEST)) << "Apply sent a switch that changed nothing";

  // Known enabled: off then on again sends nothing.
  gl().glEnable(GL_DEPTH_TEST);
  // The two calls cancel out before Apply. The driver is then switched off directly, so an Enable
  // sent by Apply would show up as the capability being on.
  cacher.Disable(GL_DEPTH_TEST);
  cacher.Enable(GL_DEPTH_TEST);
  gl().glDisable(GL_DEPTH_TEST);
  cacher.Apply();
  EXPECT_FALSE(IsEnabledInGL(gl(), GL_DEPTH_TEST));

  // A real change is sent by Apply.
  gl().glEnable(GL_DEPTH_TEST);
  cacher.Disable(GL_DEPTH_TEST);
  EXPECT_TRUE(IsEnabledInGL(gl(), GL_DEPTH_TEST)) << "a known capability waits for Apply";
  cacher.Apply();
  EXPECT_FALSE(IsEnabledInGL(gl(), GL_DEPTH_TEST));

  // The scissor test is never deferred.
  cacher.Enable(GL_SCISSOR_TEST);
  // The same trick as with the depth test but with the opposite result: the repeated Enable must
  // reach OpenGL and turn the test on again.
  gl().glDisable(GL_SCISSOR_TEST);
  cacher.Enable(GL_SCISSOR_TEST);
  EXPECT_TRUE(IsEnabledInGL(gl(), GL_SCISSOR_TEST));
  cacher.Disable(GL_SCISSOR_TEST);
  EXPECT_FALSE(IsEnabledInGL(gl(), GL_SCISSOR_TEST));
}

// The emulated object of the shader-based layer: nothing to bind of its own.
class EmulatedVAO : public VyGLCommonStuff::VertexArrayObject
{
public:
  using VertexArrayObject::VertexArrayObject;
  void Bind() override {}
};

bool AttribEnabledInGL(TestGL& gl, GLuint index)
{
  // The driver is asked instead of the object's own record, so the tests can tell an enable that
  // was recorded from one that was sent.
  GLint enabled = 0;
  gl.glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
  return enabled != 0;
}

TEST_F(FunctionLayer, AVertexArrayObjectSendsOnlyChangedEnablesAndCyclesItsRings)
{
  // The 6 is the length of the array buffer ring cycled through below. The last argument is true
  // for an object made without buffers, as with the bare one further down.
  EmulatedVAO vao(&gl(), 6, 2, false);
  for (GLuint i = 0; i < 5; ++i)
    gl().glDisableVertexAttribArray(i);
  // EnableArray just records the wish; FlushArrayState sends the differences. As the checks show,
  // the vertex array uses location 0 and the colour array location 2, while location 1 was not
  // asked for and stays off.
  vao.EnableArray(VY_VERTEX_ARRAY);
  vao.EnableArray(VY_COLOR_ARRAY);
  EXPECT_FALSE(AttribEnabledInGL(gl(), 0)) << "nothing is sent before the flush";
  vao.FlushArrayState();
  EXPECT_TRUE(AttribEnabledInGL(gl(), 0));
  EXPECT_TRUE(AttribEnabledInGL(gl(), 2));
  EXPECT_FALSE(AttribEnabledInGL(gl(), 1));
  // Already applied: a flush does not send it again.
  gl().glDisableVertexAttribArray(0);
  // The object believes location 0 is on, although the test has switched it off in the driver. A
  // flush that sent unchanged states would turn it on again.
  vao.EnableArray(VY_VERTEX_ARRAY);
  vao.FlushArrayState();
  EXPECT_FALSE(AttribEnabledInGL(gl(), 0));

  // The ring wraps: the seventh request of six gives the first buffer again.
  const GLuint first = vao.GetNextArrayBuffer().Name();
  EXPECT_NE(first, 0u);
  // Requests two to six must give other buffers than the first, so data still in use by a draw is
  // not overwritten at once.
  for (int i = 0; i < 5; ++i)
    EXPECT_NE(vao.GetNextArrayBuffer().Name(), first);
  EXPECT_EQ(vao.GetNextArrayBuffer().Name(), first);

  // Replacing an attribute's temporary data deletes the earlier buffer.
  VyGLCommonStuff::VertexBufferObject temp(&gl());
  // The name is saved now because temp is moved into the array object below and can't be asked for
  // it afterwards.
  const GLuint tempName = temp.Name();
  // A generated name becomes a buffer object when it is first bound; until then glIsBuffer would
  // return false for it.
  temp.Bind();
  const float values[3] = {1, 2, 3};
  temp.BufferData(values, sizeof values, GL_STREAM_DRAW);
  VyGLCommonStuff::AttribData order;
  order.index = VY_ORDER_VALUE_ARRAY;
  order.size = 1;
  vao.AddTempVertexData(std::move(temp), order);
  EXPECT_TRUE(gl().glIsBuffer(tempName));
  // Unlike EnableArray, adding temporary data switches its attribute on without waiting for a
  // flush.
  EXPECT_TRUE(AttribEnabledInGL(gl(), 3));
  VyGLCommonStuff::VertexBufferObject replacement(&gl());
  replacement.Bind();
  replacement.BufferData(values, sizeof values, GL_STREAM_DRAW);
  vao.AddTempVertexData(std::move(replacement), order);
  // The replacement was generated while the first buffer still existed, so it can't have been
  // given the same name, and a false answer here really means the first one was deleted.
  EXPECT_FALSE(gl().glIsBuffer(tempName));
  vao.ClearTempVertexData();
  EXPECT_FALSE(AttribEnabledInGL(gl(), 3));

  vao.ClearArrayStates();
  EXPECT_FALSE(AttribEnabledInGL(gl(), 2));
  EXPECT_FALSE(vao.IsArrayEnabled(VY_COLOR_ARRAY));

  // Made without buffers: the flush sends nothing.
  EmulatedVAO bare(&gl(), 6, 2, true);
  EXPECT_FALSE(bare.HasIndexRing());
  // An object without buffers still records the enable, so IsArrayEnabled answers true although
  // the driver was told nothing.
  bare.EnableArray(VY_NORMAL_ARRAY);
  bare.FlushArrayState();
  EXPECT_FALSE(AttribEnabledInGL(gl(), 1));
  EXPECT_TRUE(bare.IsArrayEnabled(VY_NORMAL_ARRAY));

  // A new object gets both matrices; one without buffers gets nothing.
  manager().SetModelMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1});
  // Attribute 8 carries the last column of the model matrix, here the translation (3, 4, 5, 1). It
  // is zeroed first so that an upload can be told from a value left by SetModelMatrix.
  gl().glVertexAttrib4f(8, 0, 0, 0, 0);
  manager().VAOChanged(&bare);
  std::array<float, 4> column{};
  gl().glGetVertexAttribfv(8, GL_CURRENT_VERTEX_ATTRIB, column.data());
  EXPECT_EQ(column, (std::array<float, 4>{0, 0, 0, 0}));
  manager().VAOChanged(&vao);
  gl().glGetVertexAttribfv(8, GL_CURRENT_VERTEX_ATTRIB, column.data());
  EXPECT_EQ(column, (std::array<float, 4>{3, 4, 5, 1}));
  EXPECT_TRUE(manager().IsNormalMatrixUploaded());
}

TEST_F(FunctionLayer, TheStaticCircleBufferHoldsFiveClosedCirclesAndOneMoreVertex)
{
  CVyGLStaticVBOBuffers* buffers = platform().GetStaticVBOs();
  ASSERT_NE(buffers, nullptr);
  ASSERT_TRUE(buffers->AreCirclesReady());
  // The circles have 16, 32, 64, 128 and 256 segments, each with one vertex more to close the
  // strip: 17 + 33 + 65 + 129 + 257 = 501, and the extra vertex at the end makes 502.
  EXPECT_EQ(buffers->CircleVertexCount(), 502u);
  // Each start is the sum of the earlier strip lengths, for example 17 + 33 = 50 and 50 + 65 =
  // 115.
  const uint32_t starts[5] = {0, 17, 50, 115, 244};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(buffers->CircleStart(i), starts[i]) << "circle " << i;

  const std::vector<float>& v = buffers->CircleVertices();
  auto vertex = [&v](size_t i) { return std::array<float, 3>{v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}; };
  EXPECT_EQ(vertex(0), (std::array<float, 3>{0, 1, 0}));
  // The smallest circle has 16 segments, so vertex 4 lies a quarter of the way round. It comes
  // from rounded trigonometry and is compared with a tolerance, while the closing vertex must
  // match the first exactly or the strip would show a gap.
  EXPECT_NEAR(vertex(4)[0], 1.0f, 1e-6f) << "a quarter turn towards +x";
  EXPECT_NEAR(vertex(4)[1], 0.0f, 1e-6f);
  EXPECT_EQ(vertex(16), vertex(0)) << "each strip is closed";
  EXPECT_EQ(vertex(501), vertex(0)) << "the array ends with the smallest circle's first point";

  GLint size = 0;
  gl().glBindBuffer(GL_ARRAY_BUFFER, buffers->CirclesBuffer());
  gl().glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The driver's buffer must have the size of the whole vertex list: 502 vertices of three 4-byte
  // floats, 6024 bytes.
  EXPECT_EQ(size, static_cast<GLint>(502 * 3 * sizeof(float)));

  ASSERT_TRUE(buffers->AreQuadsReady());
  EXPECT_EQ(buffers->BlitQuad().vertexCount, 4u);
  EXPECT_EQ(buffers->BlitQuad().texCoordOffset, 48u);
  // Clear drops the buffer but is not final: the next GetStaticVBOs call fills it again. Names
  // read before a Clear must not be used after it.
  buffers->Clear();
  EXPECT_FALSE(buffers->AreCirclesReady());
  EXPECT_EQ(buffers->CirclesBuffer(), 0u);
  EXPECT_EQ(platform().GetStaticVBOs()->CircleVertexCount(), 502u) << "built again on the next use";
}

TEST_F(FunctionLayer, StippleTexturesHoldTheirPatternMostSignificantBitFirst)
{
  // As 16 bits, 0x00FF is eight zeros and then eight ones. With the highest bit first, texels 0 to
  // 7 are 0 and texels 8 to 15 are 255.
  const GLuint line = manager().getLineStippleTexture(0x00FF);
  ASSERT_NE(line, 0u);
  std::vector<int> expected(8, 0);
  expected.insert(expected.end(), 8, 255);
  EXPECT_EQ(ReadRedTexels(gl(), line, 16, 1), expected);
  EXPECT_EQ(manager().getLineStippleTexture(0x00FF), line) << "cached";
  EXPECT_NE(manager().getLineStippleTexture(0xFF00), line);

  EXPECT_EQ(manager().getPolygonStippleTexture(nullptr), 0u);
  std::vector<uint8_t> mask(128, 0);
  // The mask has 32 rows of 4 bytes, 128 in all. Within a byte the highest bit is the leftmost
  // column, so 0x80 in byte 0 is column 0, and 0x01 in byte 4 * 31 + 3 = 127 is column 31.
  mask[0] = 0x80;          // row 0, column 0
  mask[4 * 31 + 3] = 0x01; // row 31, column 31
  const GLuint polygon = manager().getPolygonStippleTexture(mask.data());
  // A copy at another address must find the same texture, so the cache has to compare the mask's
  // contents and not the pointer.
  std::vector<uint8_t> same = mask;
  EXPECT_EQ(manager().getPolygonStippleTexture(same.data()), polygon);
  const std::vector<int> texels = ReadRedTexels(gl(), polygon, 32, 32);
  EXPECT_EQ(texels[0], 255);
  EXPECT_EQ(texels[1], 0);
  EXPECT_EQ(texels[31 * 32 + 31], 255);
  // Exactly two texels are set, which rules out stray bits from a wrong row or bit order.
  EXPECT_EQ(std::count(texels.begin(), texels.end(), 255), 2);
}

TEST_F(FunctionLayer, AFailingFragmentShaderNamesTheProgramClassAndReachesTheShaderLog)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The log is written under a relative name, so the test works inside a temporary folder and has
  // to remember the old one.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  OdRxObjectImpl<HostServices> host;
  HubScope hub(&host);

  auto vertex = CVyGLShaderProgramCommon::CreateShader(&gl(), VertexShader, kVertexSource);
  auto broken = CVyGLShaderProgramCommon::CreateShader(&gl(), FragmentShader, kBrokenFragmentSource);
  ASSERT_TRUE(vertex->isCompiled());
  ASSERT_FALSE(broken->isCompiled());
  EXPECT_EQ(broken->shaderId(), 0u);

  // Switched off: nothing is written.
  CountingProgram quiet(&manager());
  EXPECT_FALSE(quiet.CreateShaderProgram(vertex.get(), nullptr, broken.get()));
  // The log is off with the default DEBUGMODE2, so no file appears. The error itself is still kept
  // by the manager and is counted below.
  manager().CheckErrorsAndWarnings();
  EXPECT_FALSE(QFile::exists(QStringLiteral("gl_shader_log")));

  // Bit 0x200 of DEBUGMODE2 turns on the writing of the shader log.
  host.m_DEBUGMODE2 = 0x200;
  CountingProgram program(&manager());
  EXPECT_FALSE(program.CreateShaderProgram(vertex.get(), nullptr, broken.get()));
  EXPECT_FALSE(program.isLinked());
  EXPECT_EQ(program.attachedShaders(), std::vector<GLuint>{vertex->shaderId()})
    << "the vertex shader stays attached";
  const std::string prefix = boost::core::demangle(typeid(program).name()) + ": FragmentShader\n";
  const std::string error = program.getErrorMsg();
  EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
  EXPECT_EQ(error, prefix + broken->getErrorMsg() + "\n");
  EXPECT_FALSE(broken->getErrorMsg().empty());
  // One error from the quiet program, made while the log was off, and one from this program.
  ASSERT_EQ(manager().Errors().size(), 2u);
  EXPECT_EQ(manager().Errors().back(), error);

  manager().CheckErrorsAndWarnings();
  QFile log(QStringLiteral("gl_shader_log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString first = QString::fromUtf8(log.readAll());
  log.close();
  EXPECT_TRUE(first.startsWith(QStringLiteral("Errors:\n\n"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QString::fromStdString(error)));
  EXPECT_TRUE(first.endsWith(QStringLiteral("\n\nWarnings:\n\n"))) << first.toStdString();

  // Written again: only what is new is added, nothing is lost.
  manager().CheckErrorsAndWarnings();
  manager().SetShaderProgramWarning("later warning");
  manager().CheckErrorsAndWarnings();
  ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString second = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(second.startsWith(first));
  // The call without news in between added nothing at all. The new warning brings both headings
  // with it, and the error part is empty because its errors were written before.
  EXPECT_EQ(second.mid(first.size()), QStringLiteral("Errors:\n\n\n\nWarnings:\n\nlater warning"));
  // Both programs have the same class and the same broken shader, so their error texts are
  // identical and the text appears twice.
  EXPECT_EQ(second.count(QString::fromStdString(error)), 2) << "both failed programs, each once";
  // The old folder is restored before the temporary one is removed, since some platforms refuse to
  // delete the current folder.
  QDir::setCurrent(previous);
}

TEST_F(FunctionLayer, AProgramFromGoodShadersLinksWithItsStandardLocationsAndStarts)
{
  auto vertex = CVyGLShaderProgramCommon::CreateShader(&gl(), VertexShader, kVertexSource);
  auto fragment = CVyGLShaderProgramCommon::CreateShader(&gl(), FragmentShader, kFragmentSource);
  CountingProgram program(&manager());
  ASSERT_TRUE(program.CreateShaderProgram(vertex.get(), nullptr, fragment.get())) << program.getErrorMsg();
  EXPECT_TRUE(program.attachedShaders().empty()) << "linking detaches";
  EXPECT_EQ(program.GetHandles()->vPosition, 0);
  // A null name is accepted and gives -1, the value OpenGL uses for a uniform that does not exist.
  EXPECT_EQ(program.getUniformLocation(nullptr), -1);

  EXPECT_TRUE(manager().StartProgram(&gl(), &program));
  EXPECT_EQ(manager().GetCurrentProgram(), &program);
  GLint used = 0;
  gl().glGetIntegerv(GL_CURRENT_PROGRAM, &used);
  // The manager's record and the driver's current program are checked separately, because the two
  // could drift apart.
  EXPECT_EQ(static_cast<GLuint>(used), program.programId());

  // A null program: the current one is unset, shaders stop, false.
  EXPECT_FALSE(manager().StartProgram(&gl(), nullptr));
  EXPECT_EQ(program.unsetParams, 1);
  EXPECT_EQ(manager().GetCurrentProgram(), nullptr);
  gl().glGetIntegerv(GL_CURRENT_PROGRAM, &used);
  EXPECT_EQ(used, 0);
}

TEST_F(FunctionLayer, ProgramsSwitchByTheManagersProtocol)
{
  auto vertex = CVyGLShaderProgramCommon::CreateShader(&gl(), VertexShader, kVertexSource);
  auto fragment = CVyGLShaderProgramCommon::CreateShader(&gl(), FragmentShader, kFragmentSource);
  CountingProgram lines(&manager(), 2);
  CountingProgram any(&manager(), 0);
  ASSERT_TRUE(lines.CreateShaderProgram(vertex.get(), nullptr, fragment.get()));
  ASSERT_TRUE(any.CreateShaderProgram(vertex.get(), nullptr, fragment.get()));

  struct ModeCase
  {
    uint32_t drawModes;
    GLenum mode;
    bool accepted;
  };
  // The first number is a kind, not a set of bits: 0 takes any mode, 1 points, 2 lines, 3
  // triangles. As bits, 3 would mean points and lines and would refuse the triangle fan that is
  // accepted here. An unknown kind such as 4 refuses points.
  const ModeCase cases[] = {
    {0, 10, true},  {1, GL_POINTS, true},       {1, GL_LINES, false}, {2, GL_LINE_STRIP, true}, {2, 11, true},
    {2, 10, false}, {3, GL_TRIANGLE_FAN, true}, {3, 13, false},       {4, GL_POINTS, false}};
  for (const ModeCase& c : cases) {
    CountingProgram p(&manager(), c.drawModes);
    EXPECT_EQ(CVyGLShaderManager::IsShaderCompatibleMode(&p, c.mode), c.accepted)
      << c.drawModes << "/" << c.mode;
  }

  {
    CVyShaderProgramRestorer restorer(&manager());
    EXPECT_TRUE(manager().StartProgram(&gl(), &any));
  }
  EXPECT_EQ(manager().GetCurrentProgram(), nullptr) << "no program was current when the restorer was made";

  ASSERT_TRUE(manager().StartProgram(&gl(), &any));
  {
    // The lines program does not take triangles, so the changer reports false and leaves the
    // current program alone. Callers must check ok() before drawing.
    VyGLCommonStuff::CVyShaderChanger refused(&gl(), &lines, GL_TRIANGLES);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(manager().GetCurrentProgram(), &any);
    VyGLCommonStuff::CVyShaderChanger changer(&gl(), &lines, GL_LINES);
    EXPECT_TRUE(changer.ok());
    EXPECT_EQ(manager().GetCurrentProgram(), &lines);
  }
  // The two changers are destroyed in reverse order, so the one that really switched restores
  // first; the refused one must then leave the result as it is.
  EXPECT_EQ(manager().GetCurrentProgram(), &any) << "the changer starts the previous program again";
  {
    CVyShaderProgramRestorer restorer(&manager());
    manager().StartProgram(&gl(), &lines);
  }
  EXPECT_EQ(manager().GetCurrentProgram(), &any);
  // Both programs are local objects, so the manager must not leave the test with one of them as
  // its current program.
  manager().StopShaders();
}

// A manager that counts the binaries it is asked to load and loads none.
class BinaryRefusingManager : public TestShaderManager
{
public:
  using TestShaderManager::TestShaderManager;
  bool LoadProgramBinary(GLuint, GLenum, const void*, GLsizei) const override
  {
    ++loads;
    return false;
  }
  // Mutable because the overridden function is const and still has to count its calls.
  mutable int loads = 0;
};

std::array<float, 16> UniformMatrix(TestGL& gl, GLuint program, GLint location)
{
  std::array<float, 16> m{};
  gl.glGetUniformfv(program, location, m.data());
  return m;
}

TEST_F(FunctionLayer, AShaderBasedProgramUploadsTheProjectionOnlyWhenItsSerialChanged)
{
  const char* const vertexSource = "#version 120\n"
                                   "attribute vec3 vPosition;\n"
                                   "uniform mat4 projMat;\n"
                                   "void main() { gl_Position = projMat * vec4(vPosition, 1.0); }\n";
  const char* const fragmentSource = "#version 120\n"
                                     "uniform vec4 back_color;\n"
                                     "void main() { gl_FragColor = back_color; }\n";
  auto vertex = CVyGLShaderProgramCommon::CreateShader(&gl(), VertexShader, vertexSource);
  auto fragment = CVyGLShaderProgramCommon::CreateShader(&gl(), FragmentShader, fragmentSource);
  // This constructor links straight away, so success is read from isLinked() and not from a return
  // value.
  CVyGLShaderProgramCommonES program(&manager(), ShadersCode{vertex.get(), nullptr, fragment.get()});
  ASSERT_TRUE(program.isLinked()) << program.getErrorMsg();
  const GLint projMat = program.GetHandles()->projMat;
  // Drivers drop uniforms a shader does not use, which is why both sources really use theirs. With
  // location -1 uploads are silently ignored and the checks below would mean nothing.
  ASSERT_NE(projMat, -1);
  EXPECT_EQ(program.GetProjectionId(), -1);
  // Uniform uploads go to the program in use, so begin() has to come before SetParams and the vec4
  // helper.
  ASSERT_TRUE(program.begin());

  gl().projection[0] = 2.0f;
  gl().projectionId = 7;
  EXPECT_TRUE(program.SetParams(&gl()));
  EXPECT_EQ(program.GetProjectionId(), 7);
  EXPECT_EQ(UniformMatrix(gl(), program.programId(), projMat)[0], 2.0f);

  // Same serial: the uniform keeps what was sent even though the floats changed meanwhile.
  gl().projection[0] = 3.0f;
  EXPECT_TRUE(program.SetParams(&gl()));
  EXPECT_EQ(UniformMatrix(gl(), program.programId(), projMat)[0], 2.0f);
  // The serial alone decides whether the matrix is sent. Code that changes the projection must
  // change the serial too, or the program goes on drawing with the old one: here 3.0 arrives only
  // after 7 becomes 8.
  gl().projectionId = 8;
  program.SetMatrixes(&gl());
  EXPECT_EQ(UniformMatrix(gl(), program.programId(), projMat)[0], 3.0f);

  // Model and normal matrices are vertex attributes in this family: no uniform changes.
  const float other[16] = {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1};
  program.SetMatrix(CVyGLShaderProgramCommon::Model, other);
  program.SetMatrix(CVyGLShaderProgramCommon::Normal, other);
  EXPECT_EQ(UniformMatrix(gl(), program.programId(), projMat)[0], 3.0f);

  // The vec4 helper: an equal value sends nothing; a NaN is always sent.
  const GLint backColor = program.GetHandles()->backColor;
  ASSERT_NE(backColor, -1);
  auto uniform4 = [&] {
    std::array<float, 4> v{};
    gl().glGetUniformfv(program.programId(), backColor, v.data());
    return v;
  };
  // The cache is filled by hand and nothing is sent. The driver's uniform is still 0 from linking,
  // so reading 0 after the call shows that it was skipped.
  CVyGLShaderProgramCommonES::Vec4 cache{0.5f, 0.5f, 0.5f, 1.0f};
  program.CheckAndSetVec4Uniform(backColor, {0.5f, 0.5f, 0.5f, 1.0f}, cache);
  EXPECT_EQ(uniform4()[0], 0.0f) << "equal to the cache: not sent";
  // One differing component is enough to send the whole vector, and the cache then takes over the
  // new value.
  program.CheckAndSetVec4Uniform(backColor, {0.25f, 0.5f, 0.5f, 1.0f}, cache);
  EXPECT_EQ(uniform4()[0], 0.25f);
  EXPECT_EQ(cache[0], 0.25f);
  const float nan = std::nanf("");
  cache = {0.25f, 0.5f, 0.5f, nan};
  program.CheckAndSetVec4Uniform(backColor, {0.75f, 0.5f, 0.5f, nan}, cache);
  EXPECT_EQ(uniform4()[0], 0.75f) << "a NaN never equals the cache";
  program.end();
}

TEST_F(FunctionLayer, AProgramFromABinaryTheManagerCannotLoadStaysUnlinkedWithoutText)
{
  BinaryRefusingManager refusing(&gl());
  struct BinaryCase
  {
    std::vector<uint8_t> bytes;
    int32_t length;
    int loads;
  };
  const BinaryCase cases[] = {
    {{1, 2, 3, 4}, 4, 1},  // handed over and refused
    {{1, 2, 3, 4}, 64, 0}, // claims more bytes than it holds
    {{}, 0, 0},            // empty
    {{1, 2}, -3, 0},       // negative length
  };
  for (const BinaryCase& c : cases) {
    refusing.loads = 0;
    VyGLCommonStuff::ProgramBinary binary;
    binary.bytes = c.bytes;
    binary.length = c.length;
    CVyGLShaderProgramCommonES program(&refusing, binary);
    // The length is checked against the bytes held before the manager is asked: 4 of 4 is passed
    // on, while 64 of 4, an empty binary and a length of -3 never reach it.
    EXPECT_EQ(refusing.loads, c.loads) << c.length;
    EXPECT_FALSE(program.isLinked());
    EXPECT_TRUE(program.getErrorMsg().empty());
    // Starting an unlinked program reports false instead of handing it to OpenGL.
    EXPECT_FALSE(program.begin());
  }
  // The common manager loads no binaries at all.
  VyGLCommonStuff::ProgramBinary binary;
  binary.bytes = {1, 2, 3};
  binary.length = 3;
  CVyGLShaderProgramCommonES program(&manager(), binary);
  EXPECT_FALSE(program.isLinked());
  EXPECT_EQ(program.GetProjectionId(), -1);
}

TEST_F(FunctionLayer, TheModelMatrixIsUploadedOnceAndTheNormalMatrixStaysFinite)
{
  auto vertex = CVyGLShaderProgramCommon::CreateShader(&gl(), VertexShader, kVertexSource);
  auto fragment = CVyGLShaderProgramCommon::CreateShader(&gl(), FragmentShader, kFragmentSource);
  CountingProgram lit(&manager(), 0, true);
  ASSERT_TRUE(lit.CreateShaderProgram(vertex.get(), nullptr, fragment.get()));
  ASSERT_TRUE(manager().StartProgram(&gl(), &lit));

  auto attrib = [this](GLuint location) {
    std::array<float, 4> value{};
    gl().glGetVertexAttribfv(location, GL_CURRENT_VERTEX_ATTRIB, value.data());
    return value;
  };
  // Flattened onto z = 0: no inverse exists.
  const CVyGLShaderManagerCommon::Mat4 flat = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 5, 6, 7, 1};
  // Matrices are listed column by column. The third column is zero, so the determinant is 0 and a
  // plain inverse would divide by it. The last four values are the translation that attribute 8
  // receives.
  manager().SetModelMatrix(flat);
  EXPECT_TRUE(manager().IsNormalMatrixUploaded());
  EXPECT_EQ(attrib(8), (std::array<float, 4>{5, 6, 7, 1}));
  for (float value : manager().NormalMatrix())
    EXPECT_TRUE(std::isfinite(value));
  EXPECT_EQ(attrib(11)[2], 1.0f) << "the plane's normal keeps its direction";

  // The same matrix again uploads nothing.
  gl().glVertexAttrib4f(8, 0, 0, 0, 0);
  // Attribute 8 was zeroed directly, so an upload would bring back (5, 6, 7, 1). The manager
  // compares with the matrix it holds and sends nothing.
  manager().SetModelMatrix(flat);
  EXPECT_EQ(attrib(8), (std::array<float, 4>{0, 0, 0, 0}));
  manager().StopShaders();

  struct NormalCase
  {
    CVyGLShaderManagerCommon::Mat4 model;
    CVyGLShaderManagerCommon::Mat3 normal;
  };
  // The normal matrix is the inverse transpose of the upper 3 x 3 part, so scales of 2, 4 and 8
  // give 0.5, 0.25 and 0.125. Scales of 1e-6 have a determinant of about 1e-18 and must not be
  // mistaken for a matrix without an inverse. The all-zero part gives the identity.
  const NormalCase cases[] = {
    {{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1}, {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}},
    {{1e-6f, 0, 0, 0, 0, 1e-6f, 0, 0, 0, 0, 1e-6f, 0, 0, 0, 0, 1}, {1e6f, 0, 0, 0, 1e6f, 0, 0, 0, 1e6f}},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    // A shear: inverse transpose of [[1, 1, 0], [0, 1, 0], [0, 0, 1]] is [[1, 0, 0], [-1, 1, 0], [0, 0, 1]].
    {{1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, -1, 0, 0, 1, 0, 0, 0, 1}},
  };
  for (const NormalCase& c : cases) {
    const auto n = CVyGLShaderManagerCommon::NormalMatrixOf(c.model);
    // The tolerance grows with the expected value: about 10 for 1e6, and 1e-6 for an expected 0.
    for (size_t i = 0; i < 9; ++i)
      EXPECT_NEAR(n[i], c.normal[i], std::fabs(c.normal[i]) * 1e-5 + 1e-6) << i;
  }
}

TEST_F(FunctionLayer, TheFunctionObjectKeepsItsSharedStepsAndState)
{
  EXPECT_EQ(CVyGL::getPrimitiveType(GL_POINTS), eDrawPoints);
  for (GLenum mode : {GLenum(GL_LINES), GLenum(GL_LINE_LOOP), GLenum(GL_LINE_STRIP)})
    EXPECT_EQ(CVyGL::getPrimitiveType(mode), eDrawLines);
  for (GLenum mode :
       {GLenum(GL_TRIANGLES), GLenum(GL_TRIANGLE_STRIP), GLenum(GL_TRIANGLE_FAN), GLenum(10), GLenum(13)})
    EXPECT_EQ(CVyGL::getPrimitiveType(mode), eDrawTriangles);

  gl().glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ZERO);
  gl().glEnable(GL_BLEND);
  // There is a single saved state and not a stack, so Push and Pop calls must not be nested.
  gl().PushBlendingParams();
  gl().glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ZERO, GL_ONE);
  gl().glDisable(GL_BLEND);
  gl().PushBlendingParams(); // overwrites the first
  gl().glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  gl().glEnable(GL_BLEND);
  gl().PopBlendingParams();
  GLint src = 0;
  gl().glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  // A source factor of GL_ONE rules out the first saved state, which had GL_SRC_ALPHA. Blending
  // being off rules out the state set just before the pop.
  EXPECT_EQ(src, GL_ONE);
  EXPECT_FALSE(IsEnabledInGL(gl(), GL_BLEND));

  OdRxObjectImpl<HostServices> host;
  HubScope hub(&host);
  // With this option bit set, BeginPainting must leave the triangle highlight disallowed, so the
  // option is set before the call.
  host.m_DEVOPTIONS = 0x800;
  gl().BeginPainting(nullptr);
  EXPECT_FALSE(gl().IsTriangleHighlightAllowed());
  // BeginPainting switches off six clip planes and EndPainting six more, which gives the 12
  // checked after it.
  EXPECT_EQ(gl().disabledClipPlanes, 6);
  EXPECT_TRUE(IsEnabledInGL(gl(), GL_DEPTH_TEST));
  EXPECT_EQ(gl().Traits().m_depthFunction, static_cast<GLenum>(GL_LEQUAL));
  EXPECT_EQ(*gl().GetColor(), 0u);
  gl().SetColorMaterial(true);
  EXPECT_FALSE(gl().IsMaterialColorsInUse());

  // SELECTIONEFFECT 1 and a driver with the selection effect: the post-processed highlight.
  host.m_SELECTIONEFFECT = 1;
  // The highlight type needs both the variable and the driver's support; with SELECTIONEFFECT back
  // at 0 the type is 0 although the driver still offers the effect.
  platform().m_info.bSelectionEffect = true;
  EXPECT_EQ(gl().checkHighlightType(), 2u);
  host.m_SELECTIONEFFECT = 0;
  EXPECT_EQ(gl().checkHighlightType(), 0u);
  gl().EndPainting();
  EXPECT_EQ(gl().disabledClipPlanes, 12);

  gl().Traits().m_lightingOn = true;
  {
    // With false the object does nothing, neither here nor in its destructor, so the count of
    // switches stays 0.
    CVyGLLightingDisabler off(&gl(), false);
  }
  EXPECT_EQ(gl().lightingSwitches, 0);
  {
    CVyGLLightingDisabler off(&gl());
    EXPECT_FALSE(gl().Traits().m_lightingOn);
  }
  EXPECT_TRUE(gl().Traits().m_lightingOn);
  // One switch off in the constructor and one back on in the destructor.
  EXPECT_EQ(gl().lightingSwitches, 2);
}

TEST_F(FunctionLayer, BadPointersRaiseTheProjectsErrorInsteadOfEndingTheProgram)
{
  try {
    VyGLCommonStuff::VertexBufferObject missing(nullptr);
    FAIL() << "a buffer without a function table was made";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotAvailable);
  }
  VyGLCommonStuff::VertexBufferObject buffer(&gl());
  EXPECT_NE(buffer.Name(), 0u);
  // Null is allowed here and reserves 64 bytes without contents, as glBufferData does.
  // BufferSubData has nothing to copy from null, so it raises an error.
  buffer.CreateFromData(nullptr, 64, GL_DYNAMIC_DRAW);
  buffer.Bind();
  try {
    buffer.BufferSubData(nullptr, 16);
    FAIL() << "null data was uploaded";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  buffer.UnBind();
  // The value 3 names no shader type. Text conversion, construction and compilation must each cope
  // with it: a fixed name, id 0 and false.
  EXPECT_EQ(ShaderTypeToString(static_cast<ShaderType>(3)), "UnknownShaderType");
  CVyGLShader unknown(static_cast<ShaderType>(3), &gl());
  EXPECT_EQ(unknown.shaderId(), 0u);
  EXPECT_FALSE(unknown.compileFromSource(kVertexSource));
}

TEST_F(FunctionLayer, AShaderFileIsReadWholeWhateverTheLengthOfItsLines)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("long.frag"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One line of about 600 characters: a reader that stops at 199 would cut the expression.
  std::string sum = "0.0";
  for (int i = 0; i < 100; ++i)
    sum += " + 0.001";
  file.write(("#version 120\nvoid main() { float v = " + sum + "; gl_FragColor = vec4(v); }").c_str());
  // Closing flushes the text to disk before the program reads the file by its path.
  file.close();

  CountingProgram program(&manager());
  EXPECT_TRUE(program.addShaderFromFile(FragmentShader, path.toStdString())) << program.getErrorMsg();
  CountingProgram missing(&manager());
  // A file that cannot be found is reported like a failed compilation: false, with a text that
  // begins with the shader type.
  EXPECT_FALSE(missing.addShaderFromFile(FragmentShader, folder.filePath("none.frag").toStdString()));
  EXPECT_EQ(missing.getErrorMsg().rfind("FragmentShader\n", 0), 0u);
}

TEST_F(FunctionLayer, MutatedShaderFilesCompileOrFailWithATextNeverACrash)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("mutated.glsl"));
  const std::string fixtures[] = {kVertexSource, kFragmentSource};
  // A fixed seed makes the same build repeat the same edits, so a round number printed by a
  // failure can be run again.
  std::mt19937 random(20261227);
  int failed = 0;
  for (int round = 0; round < 2000; ++round) {
    const ShaderType type = round % 2 ? FragmentShader : VertexShader;
    std::string text = fixtures[round % 2];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The + 1 lets an edit land at the very end and also keeps the divisor from being 0 once a
      // cut has left the text empty.
      const size_t at = random() % (text.size() + 1);
      switch (random() % 4) {
      case 0: // a byte of any value, NUL included
        text.insert(at, 1, static_cast<char>(random() % 256));
        break;
      case 1:
        if (at < text.size())
          text.erase(at, 1 + random() % 8);
        break;
      case 2: // a very long line
        text.insert(at, std::string(200 + random() % 2000, static_cast<char>('a' + random() % 26)));
        break;
      default:
        // Cuts the text at the chosen place; at 0 this leaves an empty file, which the loader must
        // handle as well.
        text.resize(at);
        break;
      }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length is given explicitly because the text may contain NUL bytes, where a plain C
    // string would end early.
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    CountingProgram program(&manager());
    if (!program.addShaderFromFile(type, path.toStdString())) {
      ++failed;
      // Mutations that still compile are fine. One that fails must give a text starting with its
      // shader type, for example "VertexShader" in an even round.
      EXPECT_EQ(program.getErrorMsg().rfind(ShaderTypeToString(type) + "\n", 0), 0u) << round;
    }
  }
  // If no round failed, the check of the error text would not have run even once.
  EXPECT_GT(failed, 0);
}

} // namespace
} // namespace noru::test::render
