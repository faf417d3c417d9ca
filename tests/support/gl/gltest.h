#pragma once

// The OpenGL tests' common ground: a current context on an offscreen surface of an X server
// (Mesa's software driver under xvfb-run), a check that no GL error is pending after a step, a
// count of the names of one object kind the context holds, and the warnings logged meanwhile.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QString>
#include <QStringList>
#include <QSurfaceFormat>
#include <QtGui/qopengl.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace noru::test
{
enum class GLObjectKind
{
  Buffer,
  FrameBuffer,
  RenderBuffer,
  Texture,
  Program,
  Shader,
  DisplayList,
  VertexArray
};

// The names of one kind the current context answers glIs… for, probed from 1 to limit (drivers
// hand out small names first). 0 without a current context; display lists only where the
// context has glIsList, vertex arrays only where it has glIsVertexArray.
int CountLiveGLNames(GLObjectKind kind, GLuint limit = 2048);

// The errors pending in the current context, drained (bounded, as a lost context keeps
// answering with one).
std::vector<GLenum> TakeGLErrors();
std::string DescribeGLErrors(const std::vector<GLenum>& errors);
// Drains the pending errors, failing on any but the allowed ones: a step whose driver refuses a
// call the code makes on purpose says so, and why, instead of leaving the error to the test's end.
void ExpectOnlyGLErrors(std::initializer_list<GLenum> allowed, const char* why);

// Every message logged through Qt while it lives; the previous handler is put back after.
class LoggedMessages
{
public:
  LoggedMessages();
  ~LoggedMessages();
  LoggedMessages(const LoggedMessages&) = delete;
  LoggedMessages& operator=(const LoggedMessages&) = delete;

  const QStringList& Lines() const;
  bool Contains(const QString& text) const;
};

// A second context with a surface to make it current on, made by GLContextTest::MakeOtherContext.
struct OtherGLContext
{
  bool MakeCurrent() { return context.makeCurrent(&surface); }

  QOpenGLContext context;
  QOffscreenSurface surface;
};

// Skips without an X server, or when the driver offers a lower version than Format() asks;
// otherwise makes a context of Format() current for the test and, at its end, fails on a GL
// error left pending. Steps that must leave no error say so with
// EXPECT_NO_GL_ERROR("what was done"). A fixture over it puts its own set-up in SetUpContext,
// which runs only with the context current (a test without one is skipped), and calls
// TearDown last.
class GLContextTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
  // The fixture's own set-up, with the context current.
  virtual void SetUpContext() {}
  // The context's format; the platform's default unless a test asks for another.
  virtual QSurfaceFormat Format() const { return QSurfaceFormat::defaultFormat(); }
  // Whether the context has a profile to test at all; SetUp skips when it does not.
  bool HasContext() const { return m_current; }

  // A core profile of the version with a 24-bit depth and an 8-bit stencil buffer.
  static QSurfaceFormat CoreFormat(int major = 3, int minor = 3);
  // Makes and binds a frame buffer of the size with an RGBA8 colour and a depth-and-stencil
  // render buffer, deleted at the test's end; false when the driver calls it incomplete.
  bool BindPictureFrameBuffer(int width, int height);
  GLuint PictureFrameBuffer() const { return m_picture[0]; }
  // Makes other a context of the test context's format, in its share group when sharing and
  // unrelated to it otherwise, with a surface of its format; fails the test when the driver
  // makes none or shares otherwise than asked. Call it under ASSERT_NO_FATAL_FAILURE.
  void MakeOtherContext(OtherGLContext& other, bool sharing);

  QOpenGLContext m_context;
  QOffscreenSurface m_surface;

private:
  bool m_current = false;
  // The picture's frame buffer, then its colour and depth-and-stencil render buffers.
  GLuint m_picture[3] = {0, 0, 0};
};

// A 3.3 core context (CoreFormat()).
class GLCoreContextTest : public GLContextTest
{
protected:
  QSurfaceFormat Format() const override { return CoreFormat(); }
};

} // namespace noru::test

// Fails the test, naming the step and the errors, when the current context holds a GL error.
#define EXPECT_NO_GL_ERROR(step)                                                                   \
  do {                                                                                             \
    const std::vector<GLenum> glErrors_ = ::noru::test::TakeGLErrors();                            \
    EXPECT_TRUE(glErrors_.empty()) << (step) << ": " << ::noru::test::DescribeGLErrors(glErrors_); \
  } while (0)
