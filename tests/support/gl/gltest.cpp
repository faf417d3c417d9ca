/*
 * Inspects the current OpenGL context for tests, collects Qt's log messages and runs the life of a
 * fixture's context. SetUp skips, fails or leaves a context current before it calls SetUpContext;
 * TearDown returns to that context, deletes the picture buffers and checks for errors before
 * releasing it. Error checks all go through TakeGLErrors, which removes what it reads, so an error
 * shows up only in the first check after it. The log collector's state is shared by the whole
 * process, so only one LoggedMessages may live at a time.
 */
#include "gl/gltest.h"

#include <QGuiApplication>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace noru::test
{
namespace
{
// Guards g_lines, since Qt calls the handler on whichever thread logs.
std::mutex g_lock;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  {
    // Held only for the append and released before the previous handler runs, so its output does
    // not hold up other threads.
    std::lock_guard<std::mutex> lock(g_lock);
    g_lines << text;
  }
  if (g_previous)
    g_previous(type, context, text);
}

using IsName = GLboolean(QOPENGLF_APIENTRYP)(GLuint);

} // namespace

// Compare counts taken with the same limit, as names above it go unseen. A buffer or texture name
// that was generated but never bound does not count yet. Check for errors before calling: the
// probe ends by draining all that is pending, earlier steps' errors included.
int CountLiveGLNames(GLObjectKind kind, GLuint limit)
{
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context)
    return 0;
  QOpenGLFunctions* gl = context->functions();
  // Looked up at run time because QOpenGLFunctions covers only the OpenGL ES 2.0 calls, which lack
  // this one and glIsVertexArray.
  IsName isList = nullptr;
  if (kind == GLObjectKind::DisplayList) {
    isList = reinterpret_cast<IsName>(context->getProcAddress("glIsList"));
    if (!isList)
      return 0;
  }
  IsName isVertexArray = nullptr;
  if (kind == GLObjectKind::VertexArray) {
    isVertexArray = reinterpret_cast<IsName>(context->getProcAddress("glIsVertexArray"));
    if (!isVertexArray)
      return 0;
  }
  int live = 0;
  // Starts at 1 because 0 is never the name of an object.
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
    case GLObjectKind::VertexArray:
      is = isVertexArray(name);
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
  // Each glGetError call gives and clears one error, so two pending errors take three calls, the
  // last answering GL_NO_ERROR.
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
    // GL_INVALID_ENUM followed by GL_INVALID_OPERATION reads "0x0500, 0x0502".
    std::snprintf(code, sizeof code, "0x%04x", error);
    text += (text.empty() ? "" : ", ") + std::string(code);
  }
  return text.empty() ? "no error" : text;
}

void ExpectOnlyGLErrors(std::initializer_list<GLenum> allowed, const char* why)
{
  // An allowed error need not occur: with nothing pending the check passes.
  std::vector<GLenum> others;
  for (GLenum error : TakeGLErrors())
    if (std::find(allowed.begin(), allowed.end(), error) == allowed.end())
      others.push_back(error);
  EXPECT_TRUE(others.empty()) << why << ": " << DescribeGLErrors(others);
}

LoggedMessages::LoggedMessages()
{
  // Held across the install, so a thread that enters Collect at once waits until g_previous is
  // set.
  std::lock_guard<std::mutex> lock(g_lock);
  g_lines.clear();
  g_previous = qInstallMessageHandler(Collect);
}

LoggedMessages::~LoggedMessages()
{
  // Collect is taken out before g_previous is cleared; the other way round, a message in between
  // would reach no earlier handler.
  qInstallMessageHandler(g_previous);
  std::lock_guard<std::mutex> lock(g_lock);
  g_previous = nullptr;
}

// Refers to the shared list, not a copy: it grows with each message and the next LoggedMessages
// empties it.
const QStringList& LoggedMessages::Lines() const { return g_lines; }

bool LoggedMessages::Contains(const QString& text) const
{
  std::lock_guard<std::mutex> lock(g_lock);
  // Case-sensitive and within one message; text split over two messages is not found.
  for (const QString& line : g_lines)
    if (line.contains(text))
      return true;
  return false;
}

void GLContextTest::SetUp()
{
  if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X server: run under xvfb-run";
  const QSurfaceFormat asked = Format();
  m_context.setFormat(asked);
  if (!m_context.create())
    GTEST_SKIP() << "the driver makes no context of the asked format";
  // The asked format is only a request, so create() can succeed with less: 3.1 for an asked 3.3
  // skips here.
  if (m_context.format().version() < asked.version())
    GTEST_SKIP() << "the driver offers no " << asked.majorVersion() << "." << asked.minorVersion()
                 << (asked.profile() == QSurfaceFormat::CoreProfile ? " core" : "") << " context";
  // Uses the format the context really got, so that the surface fits it.
  m_surface.setFormat(m_context.format());
  m_surface.create();
  ASSERT_TRUE(m_surface.isValid());
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  // Set only once the context is current. GoogleTest runs TearDown after a skipped or failed SetUp
  // too, and this flag tells it whether there is anything to undo.
  m_current = true;
  TakeGLErrors();
  SetUpContext();
}

QSurfaceFormat GLContextTest::CoreFormat(int major, int minor)
{
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setVersion(major, minor);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  return format;
}

void GLContextTest::MakeOtherContext(OtherGLContext& other, bool sharing)
{
  other.context.setFormat(m_context.format());
  // Has to come before create(), which is when sharing takes effect.
  if (sharing)
    other.context.setShareContext(&m_context);
  ASSERT_TRUE(other.context.create());
  // Qt can create the context even when sharing fails, so success above does not prove it.
  ASSERT_EQ(QOpenGLContext::areSharing(&other.context, &m_context), sharing);
  other.surface.setFormat(other.context.format());
  other.surface.create();
}

bool GLContextTest::BindPictureFrameBuffer(int width, int height)
{
  QOpenGLFunctions* gl = m_context.functions();
  // The names are made once per test; a later call with another size only gives the same buffers
  // new storage.
  if (m_picture[0] == 0) {
    gl->glGenFramebuffers(1, &m_picture[0]);
    gl->glGenRenderbuffers(2, &m_picture[1]);
  }
  gl->glBindFramebuffer(GL_FRAMEBUFFER, m_picture[0]);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, m_picture[1]);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8 */, width, height);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_picture[1]);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, m_picture[2]);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, 0x88F0 /* GL_DEPTH24_STENCIL8 */, width, height);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, 0x821A /* GL_DEPTH_STENCIL_ATTACHMENT */, GL_RENDERBUFFER,
                                m_picture[2]);
  // The attachments stay, and the frame buffer is left bound for the caller to draw into.
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GLContextTest::TearDown()
{
  if (!m_current)
    return;
  // A test may have left another context current, and the deletions and error check below act on
  // the current one.
  if (QOpenGLContext::currentContext() != &m_context)
    m_context.makeCurrent(&m_surface);
  if (m_picture[0] != 0) {
    QOpenGLFunctions* gl = m_context.functions();
    gl->glDeleteFramebuffers(1, &m_picture[0]);
    gl->glDeleteRenderbuffers(2, &m_picture[1]);
    m_picture[0] = m_picture[1] = m_picture[2] = 0;
  }
  // Comes after the deletions to catch their errors too, and before doneCurrent, since without a
  // context no errors are read and the check would pass.
  EXPECT_NO_GL_ERROR("at the end of the test");
  m_context.doneCurrent();
  m_current = false;
}

} // namespace noru::test
