// The owners of GL names in the common device give back every name they made: off-screen frame
// buffers, shaders and programs, named and stipple textures, the static circle and quad buffers
// and the context's texture pool, each counted by the driver (glIs…) before and after; and none
// deletes a name while an unrelated context is current. On an X server (xvfb-run).
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cvyglframebuffer.h"
#include "cvygltexturebuffer.h"
#include "glfunctionlayerfixture.h"
#include "vyglcommonstuff.h"

namespace noru::test::render
{
namespace
{
// The live names of the kinds an owner makes.
struct Counts
{
  int framebuffers, renderbuffers, textures, programs, shaders;
  bool operator==(const Counts& o) const
  {
    return framebuffers == o.framebuffers && renderbuffers == o.renderbuffers && textures == o.textures &&
           programs == o.programs && shaders == o.shaders;
  }
};

Counts Count()
{
  return {CountLiveGLNames(GLObjectKind::FrameBuffer), CountLiveGLNames(GLObjectKind::RenderBuffer),
          CountLiveGLNames(GLObjectKind::Texture), CountLiveGLNames(GLObjectKind::Program),
          CountLiveGLNames(GLObjectKind::Shader)};
}

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
  return out << "{frame buffers " << c.framebuffers << ", render buffers " << c.renderbuffers << ", textures "
             << c.textures << ", programs " << c.programs << ", shaders " << c.shaders << "}";
}

const char* const kVertex = "#version 120\nattribute vec4 vPosition;\nvoid main() { gl_Position = vPosition; }\n";
const char* const kFragment = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";

class GLObjectOwners : public GLFunctionLayerTest
{
protected:
  // The pool's spare textures are the pool's: emptied so that a count shows what is left.
  Counts Settled()
  {
    platform().ClearScreenTextures();
    return Count();
  }
};

// Each owner's life, from making its names to giving them back; the counts after equal those
// before. The frame buffer goes through both depth-and-stencil layouts and is made twice over.
TEST_F(GLObjectOwners, EachOwnerGivesBackEveryNameItMade)
{
  QTemporaryDir dir;
  std::vector<QString> files;
  for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(0xFF336699u);
    files.push_back(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(image.save(files.back(), "PNG"));
  }
  struct Case
  {
    const char* what;
    std::function<void()> life;
  };
  const Case cases[] = {
    {"packed frame buffer",
     [&] {
       ResetPlatform(true);
       std::unique_ptr<CVyGLFrameBufferImpl> buffer(platform().CreateGLBuffer());
       ASSERT_TRUE(buffer->CreateBuffer(8, 8, CVyGLBuffer::kWindow, nullptr));
       ASSERT_TRUE(buffer->CreateBuffer(16, 8, CVyGLBuffer::kWindow, nullptr)) << "made again";
       ASSERT_TRUE(buffer->Bind());
       buffer->UnBind();
     }},
    {"separate depth and stencil",
     [&] {
       ResetPlatform(false);
       std::unique_ptr<CVyGLFrameBufferImpl> buffer(platform().CreateGLBuffer());
       buffer->CreateBuffer(8, 8, CVyGLBuffer::kWindow, nullptr);
       EXPECT_NE(buffer->StencilRenderbuffer(), buffer->DepthRenderbuffer());
       buffer->DestroyBuffer();
       buffer->CreateBuffer(4, 4, CVyGLBuffer::kWindow, nullptr);
     }},
    {"linked program",
     [&] {
       CVyGLShaderProgram program(&gl());
       ASSERT_TRUE(program.addShaderFromSource(VertexShader, kVertex));
       ASSERT_TRUE(program.addShaderFromSource(FragmentShader, kFragment));
       ASSERT_TRUE(program.link()) << program.getErrorMsg();
       EXPECT_NE(program.programId(), 0u);
     }},
    {"shader that does not compile",
     [&] {
       CVyGLShader shader(FragmentShader, &gl());
       EXPECT_FALSE(shader.compileFromSource("not a shader"));
       EXPECT_EQ(shader.shaderId(), 0u) << "its name went at once";
     }},
    {"program that does not link",
     [&] {
       CVyGLShaderProgram program(&gl());
       ASSERT_TRUE(program.addShaderFromSource(FragmentShader, "#version 120\nvoid f();\nvoid main() { f(); }\n"));
       EXPECT_FALSE(program.link());
       EXPECT_EQ(program.programId(), 0u) << "its name went at once";
     }},
    {"named textures, the oldest dropped",
     [&] {
       const int start = CountLiveGLNames(GLObjectKind::Texture);
       CVyGLTextureBuffer buffer(&platform());
       for (const QString& file : files)
         ASSERT_NE(buffer.GetTexture(file).texture, 0u);
       EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), start + int(CVyGLTextureBuffer::kMaxTextures));
       buffer.Clear();
       EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), start);
       buffer.GetTexture(files.front()); // the buffer's end gives this one back
     }},
    {"stipple textures of the shader manager",
     [&] {
       const int start = CountLiveGLNames(GLObjectKind::Texture);
       const uint8_t mask[CVyGLTraits::kPolygonStippleBytes] = {0xAA, 0x55};
       EXPECT_NE(manager().getLineStippleTexture(0xF0F0), 0u);
       EXPECT_EQ(manager().getLineStippleTexture(0xF0F0), manager().getLineStippleTexture(0xF0F0));
       EXPECT_NE(manager().getPolygonStippleTexture(mask), 0u);
       EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), start + 2);
       ResetPlatform(true); // the manager goes with its function object
     }},
    {"static circles and quads",
     [&] {
       // Buffers are counted here alone: the platform context keeps static buffers of its own,
       // made with its function object.
       CVyGL* functions = &gl();
       const int start = CountLiveGLNames(GLObjectKind::Buffer);
       {
         VyGLCommonStuff::CVyGLStaticVBOBuffers statics(functions);
         statics.Init(true);
         ASSERT_TRUE(statics.AreCirclesReady());
         EXPECT_NE(statics.CirclesBuffer(), 0u);
         EXPECT_EQ(CountLiveGLNames(GLObjectKind::Buffer), start + 3) << "the circles and two quads";
         statics.Clear();
         EXPECT_EQ(CountLiveGLNames(GLObjectKind::Buffer), start);
         statics.Init(true);
       }
       EXPECT_EQ(CountLiveGLNames(GLObjectKind::Buffer), start) << "the end of the owner gave them back";
     }},
    {"pooled textures",
     [&] {
       auto wrap = std::make_shared<VyGLCommonStuff::CVyGLTextureWrap>(&platform(), 8u, 8u, false);
       EXPECT_NE(wrap->GetTextureId(), 0u);
       VyGLObject lent = platform().GetNewTexture(8, 8, true);
       platform().FreeTexture(std::move(lent), 8, 8, true);
       platform().ClearScreenTextures();
       wrap.reset(); // given back to an emptied pool: deleted
     }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Counts before = Settled();
    c.life();
    EXPECT_EQ(Settled(), before);
    EXPECT_NO_GL_ERROR(c.what);
  }
}

// Dropped while a context that holds none of their names is current, the owners delete nothing
// there; their own context keeps the names (they went with it, had it gone).
TEST_F(GLObjectOwners, NoNameIsDeletedWithAnUnrelatedContextCurrent)
{
  auto buffer = std::unique_ptr<CVyGLFrameBufferImpl>(platform().CreateGLBuffer());
  ASSERT_TRUE(buffer->CreateBuffer(8, 8, CVyGLBuffer::kWindow, nullptr));
  auto program = std::make_unique<CVyGLShaderProgram>(&gl());
  ASSERT_TRUE(program->addShaderFromSource(VertexShader, kVertex));
  ASSERT_TRUE(program->link());
  const Counts held = Count();

  OtherGLContext other;
  ASSERT_NO_FATAL_FAILURE(MakeOtherContext(other, false));
  ASSERT_TRUE(other.MakeCurrent());
  // Names of the other context under the same numbers, which must stay.
  QOpenGLFunctions* gl = other.context.functions();
  GLuint framebuffer = 0, renderbuffer = 0, texture = 0;
  gl->glGenFramebuffers(1, &framebuffer);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl->glGenRenderbuffers(1, &renderbuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  gl->glGenTextures(1, &texture);
  gl->glBindTexture(GL_TEXTURE_2D, texture);
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  const GLuint otherProgram = gl->glCreateProgram();
  const Counts others = Count();
  buffer.reset();
  program.reset();
  EXPECT_EQ(Count(), others) << "nothing of the other context went";
  gl->glDeleteProgram(otherProgram);
  gl->glDeleteTextures(1, &texture);
  gl->glDeleteRenderbuffers(1, &renderbuffer);
  gl->glDeleteFramebuffers(1, &framebuffer);
  other.context.doneCurrent();

  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  EXPECT_EQ(Count(), held) << "forgotten, not deleted, in their own context";
}

} // namespace
} // namespace noru::test::render
