// The owning GL name: made in the current context, deleted once with its own context current,
// moved without a second deletion, kept when released or when another context is current.
// Counted by the driver (glIs…) on an X server.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <utility>

#include "gl/gltest.h"
#include "vyglobject.h"

namespace noru::test::render
{
namespace
{
struct KindCase
{
  VyGLObjectKind kind;
  GLObjectKind counted;
  GLenum stage;
  const char* what;
};

const KindCase kKinds[] = {
  {VyGLObjectKind::Buffer, GLObjectKind::Buffer, 0, "buffer"},
  {VyGLObjectKind::FrameBuffer, GLObjectKind::FrameBuffer, 0, "frame buffer"},
  {VyGLObjectKind::RenderBuffer, GLObjectKind::RenderBuffer, 0, "render buffer"},
  {VyGLObjectKind::Texture, GLObjectKind::Texture, 0, "texture"},
  {VyGLObjectKind::Program, GLObjectKind::Program, 0, "program"},
  {VyGLObjectKind::Shader, GLObjectKind::Shader, GL_FRAGMENT_SHADER, "shader"},
  {VyGLObjectKind::DisplayList, GLObjectKind::DisplayList, 0, "display list"},
  {VyGLObjectKind::VertexArray, GLObjectKind::VertexArray, 0, "vertex array"},
};

using BindArrayCall = void(QOPENGLF_APIENTRYP)(GLuint);

void BindVertexArray(GLuint name)
{
  if (auto bind = reinterpret_cast<BindArrayCall>(
        QOpenGLContext::currentContext()->getProcAddress("glBindVertexArray")))
    bind(name);
}

// Some kinds exist as names only once bound; the test binds what it can so glIs… sees them.
void Bind(const KindCase& c, GLuint name)
{
  QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
  if (c.kind == VyGLObjectKind::Buffer)
    gl->glBindBuffer(GL_ARRAY_BUFFER, name);
  else if (c.kind == VyGLObjectKind::FrameBuffer)
    gl->glBindFramebuffer(GL_FRAMEBUFFER, name);
  else if (c.kind == VyGLObjectKind::RenderBuffer)
    gl->glBindRenderbuffer(GL_RENDERBUFFER, name);
  else if (c.kind == VyGLObjectKind::Texture)
    gl->glBindTexture(GL_TEXTURE_2D, name);
  else if (c.kind == VyGLObjectKind::VertexArray)
    BindVertexArray(name);
}

void Unbind()
{
  QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  BindVertexArray(0);
}

using GLObjects = GLContextTest;

TEST_F(GLObjects, EachKindIsDeletedOnceWhenItsOwnerGoesAndMovesWithoutADeletion)
{
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.what);
    const int before = CountLiveGLNames(c.counted);
    {
      VyGLObject first = VyGLObject::Create(c.kind, c.stage);
      if (!first && c.kind == VyGLObjectKind::DisplayList)
        continue; // a context without the fixed pipeline has no lists
      if (!first && c.kind == VyGLObjectKind::VertexArray)
        continue; // nor one of OpenGL 2.1 vertex arrays
      ASSERT_TRUE(first);
      EXPECT_EQ(first.context(), &m_context);
      Bind(c, first.name());
      Unbind();
      EXPECT_EQ(CountLiveGLNames(c.counted), before + 1);
      VyGLObject moved = std::move(first);
      EXPECT_FALSE(first);
      EXPECT_EQ(CountLiveGLNames(c.counted), before + 1) << "a move deletes nothing";
      VyGLObject assigned;
      assigned = std::move(moved);
      EXPECT_EQ(CountLiveGLNames(c.counted), before + 1);
    }
    EXPECT_EQ(CountLiveGLNames(c.counted), before) << "the owner deleted its name";
    EXPECT_NO_GL_ERROR(c.what);
  }
}

TEST_F(GLObjects, AReleasedNameOrOneOfAnotherContextIsLeftAlone)
{
  QOpenGLFunctions* gl = m_context.functions();
  const int before = CountLiveGLNames(GLObjectKind::Texture);
  GLuint kept = 0;
  {
    VyGLObject texture = VyGLObject::Create(VyGLObjectKind::Texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture.name());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    kept = texture.release();
    EXPECT_FALSE(texture);
  }
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), before + 1) << "released: the caller owns it";
  gl->glDeleteTextures(1, &kept);

  // Made here, dropped while an unrelated context is current: that context's names are not its.
  OtherGLContext other;
  ASSERT_NO_FATAL_FAILURE(MakeOtherContext(other, false));
  VyGLObject texture = VyGLObject::Create(VyGLObjectKind::Texture);
  gl->glBindTexture(GL_TEXTURE_2D, texture.name());
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  const GLuint name = texture.name();
  ASSERT_TRUE(other.MakeCurrent());
  const int othersBefore = CountLiveGLNames(GLObjectKind::Texture);
  texture.reset();
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), othersBefore) << "nothing deleted in the other context";
  other.context.doneCurrent();
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), before + 1) << "its own context still holds it";
  gl->glDeleteTextures(1, &name);
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), before);
}

// A texture is shared with a context of its share group; a frame buffer is a container no
// context shares (some drivers share its names all the same), so it is deleted by its own
// context only and a sharing context current leaves it alone.
TEST_F(GLObjects, ASharingContextDeletesSharedKindsButNotAFrameBuffer)
{
  OtherGLContext sharing;
  ASSERT_NO_FATAL_FAILURE(MakeOtherContext(sharing, true));

  const int framebuffers = CountLiveGLNames(GLObjectKind::FrameBuffer);
  const int textures = CountLiveGLNames(GLObjectKind::Texture);
  VyGLObject texture = VyGLObject::Create(VyGLObjectKind::Texture);
  VyGLObject framebuffer = VyGLObject::Create(VyGLObjectKind::FrameBuffer);
  ASSERT_TRUE(texture && framebuffer);
  Bind(kKinds[3], texture.name());
  Bind(kKinds[1], framebuffer.name());
  Unbind();
  ASSERT_EQ(CountLiveGLNames(GLObjectKind::FrameBuffer), framebuffers + 1);
  GLuint ownName = framebuffer.name();

  ASSERT_TRUE(sharing.MakeCurrent());
  texture.reset();
  framebuffer.reset();
  EXPECT_FALSE(framebuffer) << "forgotten all the same";
  EXPECT_NO_GL_ERROR("dropped with a sharing context current");
  sharing.context.doneCurrent();

  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Texture), textures) << "the shared texture went";
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::FrameBuffer), framebuffers + 1)
    << "the frame buffer is not deleted away from its own context";
  m_context.functions()->glDeleteFramebuffers(1, &ownName);
}

TEST(GLObjectsWithoutContext, NothingIsMadeAndNothingDeletedWithoutACurrentContext)
{
  VyGLObject none = VyGLObject::Create(VyGLObjectKind::Buffer);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.context(), nullptr);
  none.reset();
  EXPECT_EQ(none.release(), 0u);
}

} // namespace
} // namespace noru::test::render
