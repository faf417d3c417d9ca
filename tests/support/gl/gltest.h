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
  DisplayList
};

// The names of one kind the current context answers glIs… for, probed from 1 to limit (drivers
// hand out small names first). 0 without a current context; display lists only where the
// context has glIsList.
int CountLiveGLNames(GLObjectKind kind, GLuint limit = 2048);

// The errors pending in the current context, drained (bounded, as a lost context keeps
// answering with one).
std::vector<GLenum> TakeGLErrors();
std::string DescribeGLErrors(const std::vector<GLenum>& errors);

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

// Skips without an X server; otherwise makes a context of Format() current for the test and,
// at its end, fails on a GL error left pending. Steps that must leave no error say so with
// EXPECT_NO_GL_ERROR("what was done").
class GLContextTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
  // The context's format; the platform's default unless a test asks for another.
  virtual QSurfaceFormat Format() const { return QSurfaceFormat::defaultFormat(); }
  // Whether the context has a profile to test at all; SetUp skips when it does not.
  bool HasContext() const { return m_current; }

  QOpenGLContext m_context;
  QOffscreenSurface m_surface;

private:
  bool m_current = false;
};

} // namespace noru::test

// Fails the test, naming the step and the errors, when the current context holds a GL error.
#define EXPECT_NO_GL_ERROR(step)                                                                   \
  do {                                                                                             \
    const std::vector<GLenum> glErrors_ = ::noru::test::TakeGLErrors();                            \
    EXPECT_TRUE(glErrors_.empty()) << (step) << ": " << ::noru::test::DescribeGLErrors(glErrors_); \
  } while (0)
