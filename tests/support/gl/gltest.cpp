#include "gl/gltest.h"

#include <QGuiApplication>
#include <QOpenGLFunctions>

#include <cstdio>
#include <mutex>

namespace noru::test
{
namespace
{
std::mutex g_lock;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  {
    std::lock_guard<std::mutex> lock(g_lock);
    g_lines << text;
  }
  if (g_previous)
    g_previous(type, context, text);
}

using IsName = GLboolean(QOPENGLF_APIENTRYP)(GLuint);

} // namespace

int CountLiveGLNames(GLObjectKind kind, GLuint limit)
{
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context)
    return 0;
  QOpenGLFunctions* gl = context->functions();
  IsName isList = nullptr;
  if (kind == GLObjectKind::DisplayList) {
    isList = reinterpret_cast<IsName>(context->getProcAddress("glIsList"));
    if (!isList)
      return 0;
  }
  int live = 0;
  for (GLuint name = 1; name <= limit; ++name) {
    bool is = false;
    switch (kind) {
    case GLObjectKind::Buffer:
      is = gl->glIsBuffer(name);
      break;
    case GLObjectKind::FrameBuffer:
      is = gl->glIsFramebuffer(name);
      break;
    case GLObjectKind::RenderBuffer:
      is = gl->glIsRenderbuffer(name);
      break;
    case GLObjectKind::Texture:
      is = gl->glIsTexture(name);
      break;
    case GLObjectKind::Program:
      is = gl->glIsProgram(name);
      break;
    case GLObjectKind::Shader:
      is = gl->glIsShader(name);
      break;
    case GLObjectKind::DisplayList:
      is = isList(name);
      break;
    }
    live += is ? 1 : 0;
  }
  // glIsShader and glIsProgram raise GL_INVALID_VALUE for a name of the other kind on some
  // drivers; the probe is not the test's step.
  TakeGLErrors();
  return live;
}

std::vector<GLenum> TakeGLErrors()
{
  std::vector<GLenum> errors;
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context)
    return errors;
  for (int i = 0; i < 32; ++i) {
    const GLenum error = context->functions()->glGetError();
    if (error == GL_NO_ERROR)
      break;
    errors.push_back(error);
  }
  return errors;
}

std::string DescribeGLErrors(const std::vector<GLenum>& errors)
{
  std::string text;
  for (GLenum error : errors) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", error);
    text += (text.empty() ? "" : ", ") + std::string(code);
  }
  return text.empty() ? "no error" : text;
}

LoggedMessages::LoggedMessages()
{
  std::lock_guard<std::mutex> lock(g_lock);
  g_lines.clear();
  g_previous = qInstallMessageHandler(Collect);
}

LoggedMessages::~LoggedMessages()
{
  qInstallMessageHandler(g_previous);
  std::lock_guard<std::mutex> lock(g_lock);
  g_previous = nullptr;
}

const QStringList& LoggedMessages::Lines() const { return g_lines; }

bool LoggedMessages::Contains(const QString& text) const
{
  std::lock_guard<std::mutex> lock(g_lock);
  for (const QString& line : g_lines)
    if (line.contains(text))
      return true;
  return false;
}

void GLContextTest::SetUp()
{
  if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X server: run under xvfb-run";
  m_context.setFormat(Format());
  if (!m_context.create())
    GTEST_SKIP() << "the driver makes no context of the asked format";
  m_surface.setFormat(m_context.format());
  m_surface.create();
  ASSERT_TRUE(m_surface.isValid());
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  m_current = true;
  TakeGLErrors();
}

void GLContextTest::TearDown()
{
  if (!m_current)
    return;
  if (QOpenGLContext::currentContext() != &m_context)
    m_context.makeCurrent(&m_surface);
  EXPECT_NO_GL_ERROR("at the end of the test");
  m_context.doneCurrent();
  m_current = false;
}

} // namespace noru::test
