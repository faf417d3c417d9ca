// The driver facts per OpenGL profile, from one temporary context each, and whether a context of
// a format can be made.
#include "cvygldriverinfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShader>
#include <QStringList>
#include <QSurfaceFormat>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Constants the GL ES headers Qt brings may lack.
const unsigned kMaxElementsVertices = 0x80E8;
const unsigned kMaxElementsIndices = 0x80E9;
const unsigned kAliasedLineWidthRange = 0x846E;
const unsigned kPointSizeRange = 0x0B12;
const unsigned kShadingLanguageVersion = 0x8B8C;

struct State
{
  QMutex mutex;
  bool probed = false;
  bool test = false;
  CVyGLDriverInfo::Facts facts[2];
  // The probe made ahead on a thread of its own (ProbeAhead), with surfaces the GUI thread made.
  bool probingAhead = false;
  QWaitCondition aheadDone;
  std::thread ahead;
  std::unique_ptr<QOffscreenSurface> aheadSurfaces[2];
  CVyGLDriverInfo::Facts aheadFacts[2];

  ~State()
  {
    if (ahead.joinable())
      ahead.join();
    // The application object, which surfaces need to go, is gone by now.
    for (auto& surface : aheadSurfaces)
      (void)surface.release();
  }
};

State& state()
{
  static State s_state;
  return s_state;
}

// A temporary context leaves the caller's context current again, as it found it.
class KeepCurrent
{
public:
  KeepCurrent() : m_context(QOpenGLContext::currentContext()), m_surface(m_context ? m_context->surface() : nullptr)
  {
  }
  ~KeepCurrent()
  {
    if (m_context && m_surface)
      m_context->makeCurrent(m_surface);
  }
  KeepCurrent(const KeepCurrent&) = delete;
  KeepCurrent& operator=(const KeepCurrent&) = delete;

private:
  QOpenGLContext* m_context;
  QSurface* m_surface;
};

QString glString(QOpenGLFunctions* gl, unsigned name)
{
  const GLubyte* text = gl->glGetString(name);
  return text ? QString::fromLatin1(reinterpret_cast<const char*>(text)) : QString();
}

// "4.50 ..." -> 450; 0 when it does not start with a version.
int glslNumber(const QString& text)
{
  const QString first = text.section(QLatin1Char(' '), 0, 0);
  const int dot = first.indexOf(QLatin1Char('.'));
  if (dot <= 0)
    return 0;
  bool majorOk = false;
  bool minorOk = false;
  const int major = first.left(dot).toInt(&majorOk);
  const int minor = first.mid(dot + 1, 2).leftJustified(2, QLatin1Char('0')).toInt(&minorOk);
  return majorOk && minorOk ? major * 100 + minor : 0;
}

QSurfaceFormat probeFormat(OPENGL_PROFILE profile)
{
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  if (profile == OPENGL_PROFILE_CORE) {
    // The lowest core version: the driver answers with the highest it has.
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setVersion(3, 2);
  } else {
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
  }
  return format;
}

// The surface given, or one of the context's format made here (on the GUI thread) into own.
QOffscreenSurface* surfaceFor(const QOpenGLContext& context, QOffscreenSurface* given,
                              std::unique_ptr<QOffscreenSurface>& own)
{
  if (given)
    return given;
  own = std::make_unique<QOffscreenSurface>();
  own->setFormat(context.format());
  own->create();
  return own.get();
}

// On the GUI thread with a surface of its own, or on any thread with a surface the GUI thread
// made for the profile's format.
CVyGLDriverInfo::Facts probeOn(OPENGL_PROFILE profile, QOffscreenSurface* given)
{
  CVyGLDriverInfo::Facts facts;
  const KeepCurrent keep;
  QOpenGLContext context;
  context.setFormat(probeFormat(profile));
  if (context.create()) {
    std::unique_ptr<QOffscreenSurface> own;
    QOffscreenSurface* surface = surfaceFor(context, given, own);
    if (surface->isValid() && context.makeCurrent(surface)) {
      const QSurfaceFormat made = context.format();
      const bool coreMade =
        made.profile() == QSurfaceFormat::CoreProfile && made.version() >= qMakePair(3, 2);
      // A compatibility request answered with a core context (a forward-compatible driver)
      // has none of the fixed-function calls the compatibility device draws with.
      if (profile == OPENGL_PROFILE_CORE ? coreMade : made.profile() != QSurfaceFormat::CoreProfile) {
        QOpenGLFunctions* gl = context.functions();
        facts.valid = true;
        facts.vendor = glString(gl, GL_VENDOR);
        facts.renderer = glString(gl, GL_RENDERER);
        facts.version = glString(gl, GL_VERSION);
        facts.majorVersion = made.majorVersion();
        facts.minorVersion = made.minorVersion();
        facts.glslVersion = glslNumber(glString(gl, kShadingLanguageVersion));
        GLint value[2] = {0, 0};
        gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, value);
        facts.maxTextureSize = value[0];
        value[0] = value[1] = 0;
        gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, value);
        facts.maxViewWidth = value[0];
        facts.maxViewHeight = value[1];
        value[0] = 0;
        gl->glGetIntegerv(kMaxElementsVertices, value);
        facts.maxElemVertices = value[0];
        value[0] = 0;
        gl->glGetIntegerv(kMaxElementsIndices, value);
        facts.maxElemIndices = value[0];
        GLfloat range[2] = {0.0f, 0.0f};
        gl->glGetFloatv(kAliasedLineWidthRange, range);
        facts.maxLineWidth = range[1];
        range[0] = range[1] = 0.0f;
        gl->glGetFloatv(kPointSizeRange, range);
        facts.maxPointSize = range[1];
        // A query the profile does not know leaves an error behind; it is not ours to report.
        while (gl->glGetError() != GL_NO_ERROR) {
        }
        QStringList extensions;
        for (const QByteArray& name : context.extensions())
          extensions << QString::fromLatin1(name);
        extensions.sort();
        facts.extensions = extensions.join(QLatin1Char(' '));
        facts.geometryShader = QOpenGLShader::hasOpenGLShaders(QOpenGLShader::Geometry, &context);
        facts.packedDepthStencil = facts.majorVersion >= 3 ||
                                   context.hasExtension(QByteArrayLiteral("GL_EXT_packed_depth_stencil")) ||
                                   context.hasExtension(QByteArrayLiteral("GL_OES_packed_depth_stencil"));
      }
      context.doneCurrent();
    }
  }
  return facts;
}

CVyGLDriverInfo::Facts probe(OPENGL_PROFILE profile)
{
  // Contexts and surfaces belong to the GUI thread of a GUI application.
  QCoreApplication* app = QCoreApplication::instance();
  if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread())
    return {};
  if (QCoreApplication::testAttribute(Qt::AA_UseOpenGLES))
    return {};
  return probeOn(profile, nullptr);
}

// Waits for the probe made ahead; on the GUI thread its thread and surfaces go too.
void settleAhead(State& s)
{
  while (s.probingAhead)
    s.aheadDone.wait(&s.mutex);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread())
    return;
  if (s.ahead.joinable())
    s.ahead.join();
  for (auto& surface : s.aheadSurfaces)
    surface.reset();
}

// On the GUI thread with a surface of its own, or on any thread with one the GUI thread made.
CVyGLContextCheck::Answer tryContextOn(const QSurfaceFormat& format, QOffscreenSurface* given)
{
  CVyGLContextCheck::Answer answer;
  const KeepCurrent keep;
  QOpenGLContext context;
  context.setFormat(format);
  answer.created = context.create() && context.isValid();
  if (!answer.created)
    return answer;
  std::unique_ptr<QOffscreenSurface> own;
  QOffscreenSurface* surface = surfaceFor(context, given, own);
  if (surface->isValid() && context.makeCurrent(surface)) {
    answer.current = true;
    answer.made = context.format();
    context.doneCurrent();
  }
  return answer;
}

CVyGLContextCheck::Answer tryContext(const QSurfaceFormat& format) { return tryContextOn(format, nullptr); }

struct ContextChecks
{
  QMutex mutex;
  CVyGLContextCheck::Probe probe = &tryContext;
  std::vector<std::pair<QSurfaceFormat, CVyGLContextCheck::Answer>> answers;
};

ContextChecks& contextChecks()
{
  static ContextChecks s_checks;
  return s_checks;
}

CVyGLDriverInfo::Facts factsOf(OPENGL_PROFILE profile)
{
  if (profile != OPENGL_PROFILE_COMPATIBILITY && profile != OPENGL_PROFILE_CORE)
    return {};
  State& s = state();
  QMutexLocker lock(&s.mutex);
  settleAhead(s);
  if (!s.probed && !s.test) {
    // Only a GUI thread can probe; elsewhere the question waits for one that can.
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread())
      return {};
    // A profile the probe made ahead could not make is tried here, as it would have been.
    for (const OPENGL_PROFILE p : {OPENGL_PROFILE_COMPATIBILITY, OPENGL_PROFILE_CORE}) {
      s.facts[p] = s.aheadFacts[p].valid ? s.aheadFacts[p] : probe(p);
      s.aheadFacts[p] = CVyGLDriverInfo::Facts();
    }
    s.probed = true;
  }
  return s.facts[profile];
}
} // namespace

CVyGLDriverInfo::Facts CVyGLDriverInfo::GetFacts(OPENGL_PROFILE profile) { return factsOf(profile); }

bool CVyGLDriverInfo::CheckOpenGL()
{
  return factsOf(OPENGL_PROFILE_COMPATIBILITY).valid || factsOf(OPENGL_PROFILE_CORE).valid;
}

bool CVyGLDriverInfo::canUseCoreProfile()
{
  const Facts core = factsOf(OPENGL_PROFILE_CORE);
  return core.valid && qMakePair(core.majorVersion, core.minorVersion) >= qMakePair(3, 3);
}

QString CVyGLDriverInfo::glVendor(OPENGL_PROFILE profile) { return factsOf(profile).vendor; }
QString CVyGLDriverInfo::glRenderer(OPENGL_PROFILE profile) { return factsOf(profile).renderer; }
QString CVyGLDriverInfo::glVersion(OPENGL_PROFILE profile) { return factsOf(profile).version; }
QString CVyGLDriverInfo::glExtensions(OPENGL_PROFILE profile) { return factsOf(profile).extensions; }
int CVyGLDriverInfo::glMajorVersion(OPENGL_PROFILE profile) { return factsOf(profile).majorVersion; }
int CVyGLDriverInfo::glMinorVersion(OPENGL_PROFILE profile) { return factsOf(profile).minorVersion; }
int CVyGLDriverInfo::glMaxTextureSize(OPENGL_PROFILE profile) { return factsOf(profile).maxTextureSize; }

void CVyGLDriverInfo::glMaxViewSize(OPENGL_PROFILE profile, int& width, int& height)
{
  const Facts facts = factsOf(profile);
  width = facts.maxViewWidth;
  height = facts.maxViewHeight;
}

int CVyGLDriverInfo::glMaxElemVertices(OPENGL_PROFILE profile) { return factsOf(profile).maxElemVertices; }
int CVyGLDriverInfo::glMaxElemIndices(OPENGL_PROFILE profile) { return factsOf(profile).maxElemIndices; }
float CVyGLDriverInfo::glMaxLineWidth(OPENGL_PROFILE profile) { return factsOf(profile).maxLineWidth; }
float CVyGLDriverInfo::glMaxPointSize(OPENGL_PROFILE profile) { return factsOf(profile).maxPointSize; }
bool CVyGLDriverInfo::isGLSLSupported(OPENGL_PROFILE profile) { return factsOf(profile).glslVersion > 0; }
bool CVyGLDriverInfo::isGeometryShaderSupported(OPENGL_PROFILE profile)
{
  return factsOf(profile).geometryShader;
}

CVyGLProfileInfo CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE profile)
{
  const Facts facts = factsOf(profile);
  CVyGLProfileInfo info;
  if (!facts.valid)
    return info;
  const bool core = profile == OPENGL_PROFILE_CORE;
  info.bAvailable = core ? canUseCoreProfile() : true;
  info.bPackedDepthStencil = facts.packedDepthStencil;
  // The selection effect and the glow highlight are drawn by shaders.
  info.bSelectionEffect = facts.glslVersion >= 130;
  info.bHighlight = facts.glslVersion >= 130;
  info.bGeometryShader = facts.geometryShader;
  info.nGLSLVersion = facts.glslVersion;
  info.nMajorVersion = facts.majorVersion;
  info.nMinorVersion = facts.minorVersion;
  info.nMaxTextureSize = facts.maxTextureSize;
  return info;
}

void CVyGLDriverInfo::ProbeAhead(AheadChecks checks)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread() ||
      QCoreApplication::testAttribute(Qt::AA_UseOpenGLES))
    return;
  State& s = state();
  QMutexLocker lock(&s.mutex);
  if (s.probed || s.test || s.probingAhead || s.ahead.joinable())
    return;
  std::unique_ptr<QOffscreenSurface> surfaces[2];
  for (const OPENGL_PROFILE p : {OPENGL_PROFILE_COMPATIBILITY, OPENGL_PROFILE_CORE}) {
    surfaces[p] = std::make_unique<QOffscreenSurface>();
    surfaces[p]->setFormat(probeFormat(p));
    surfaces[p]->create();
    // A surface that is a hidden window belongs to the GUI thread: the probe waits for it.
    if (!surfaces[p]->isValid() || !surfaces[p]->handle())
      return;
  }
  for (const OPENGL_PROFILE p : {OPENGL_PROFILE_COMPATIBILITY, OPENGL_PROFILE_CORE})
    s.aheadSurfaces[p] = std::move(surfaces[p]);
  s.probingAhead = true;
  s.ahead = std::thread([&s, checks] {
    const Facts compatibility = probeOn(OPENGL_PROFILE_COMPATIBILITY, s.aheadSurfaces[0].get());
    const Facts core = probeOn(OPENGL_PROFILE_CORE, s.aheadSurfaces[1].get());
    if (checks) {
      // Only contexts made are kept: one that failed here is tried again when asked.
      for (const QSurfaceFormat& format : checks(core)) {
        QOffscreenSurface* surface =
          s.aheadSurfaces[format.profile() == QSurfaceFormat::CoreProfile ? 1 : 0].get();
        ContextChecks& known = contextChecks();
        QMutexLocker lock(&known.mutex);
        if (known.probe != &tryContext || std::any_of(known.answers.begin(), known.answers.end(),
                                                      [&](const auto& a) { return a.first == format; }))
          continue;
        const CVyGLContextCheck::Answer answer = tryContextOn(format, surface);
        if (answer.current)
          known.answers.emplace_back(format, answer);
      }
    }
    QMutexLocker done(&s.mutex);
    s.aheadFacts[0] = compatibility;
    s.aheadFacts[1] = core;
    s.probingAhead = false;
    s.aheadDone.wakeAll();
  });
}

void CVyGLDriverInfo::FinishProbeAhead()
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  settleAhead(s);
}

void CVyGLDriverInfo::SetTestFacts(const Facts& compatibility, const Facts& core)
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  settleAhead(s);
  s.test = true;
  s.facts[0] = compatibility;
  s.facts[1] = core;
}

void CVyGLDriverInfo::ClearTestFacts()
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  settleAhead(s);
  s.test = false;
  s.probed = false;
  for (int p = 0; p < 2; ++p)
    s.facts[p] = s.aheadFacts[p] = Facts();
}

bool CVyGLContextCheck::IsHeadless()
{
  const QString platform = QGuiApplication::platformName();
  return !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || platform.isEmpty() ||
         platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

CVyGLContextCheck::Answer CVyGLContextCheck::Of(const QSurfaceFormat& format)
{
  ContextChecks& checks = contextChecks();
  QMutexLocker lock(&checks.mutex);
  for (const auto& known : checks.answers)
    if (known.first == format)
      return known.second;
  const Answer answer = checks.probe(format);
  checks.answers.emplace_back(format, answer);
  return answer;
}

void CVyGLContextCheck::SetTestProbe(Probe probe)
{
  ContextChecks& checks = contextChecks();
  QMutexLocker lock(&checks.mutex);
  checks.probe = probe ? probe : &tryContext;
  checks.answers.clear();
}
