#include "program/cvyprogramgraphicsdriver.h"

#include <dlfcn.h>

#include <memory>
#include <vector>

#include <QGuiApplication>
#include <QSurfaceFormat>
#include <qpa/qplatformnativeinterface.h>

#include "cgldevicegate.h"
#include "cgllegacygate.h"
#include "cvyglcontextallocator.h"
#include "cvyrenderbasegate.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvygldriverinfo.h"
#include "cvypreferences.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "gldriverblacklist.h"
#include "gpudeviceinfo.h"
#include "preferences/cvyprofileimpl.h"

namespace
{
// The caller's record, told through the blacklist's own record once the file is written. Both
// outlive the writer thread: main owns the first, this file the second.
CVyGraphicsDriver::FinishedCallback* g_callerRecord = nullptr;
GLDriver::Blacklist::FinishedCallback g_blacklistRecord;

void tellCaller(const CVyString&, const CVyString& path)
{
  if (g_callerRecord && g_callerRecord->function)
    g_callerRecord->function(g_callerRecord->folder, path.toQString());
}

// Built from the program folder by the first question (BuildBlacklist); the same object after.
const GLDriver::Blacklist& blacklist() { return GLDriver::GetGlobalBlacklist(QString()); }
} // namespace

bool CVyProgramGraphicsDriver::CheckOpenGL()
{
  GPUDeviceInfo::init();
  return CVyGLDriverInfo::CheckOpenGL();
}

bool CVyProgramGraphicsDriver::IsCoreProfileAvailable()
{
  return CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE_CORE).bAvailable;
}

void CVyProgramGraphicsDriver::GetCoreProfileVersion(int& major, int& minor)
{
  major = CVyGLDriverInfo::glMajorVersion(OPENGL_PROFILE_CORE);
  minor = CVyGLDriverInfo::glMinorVersion(OPENGL_PROFILE_CORE);
}

bool CVyProgramGraphicsDriver::IsCompatibilityProfileAvailable()
{
  return CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE_COMPATIBILITY).bAvailable;
}

QString CVyProgramGraphicsDriver::GetCompatibilityProfileVersion()
{
  return CVyGLDriverInfo::glVersion(OPENGL_PROFILE_COMPATIBILITY);
}

bool CVyProgramGraphicsDriver::CanMakeContext(bool core)
{
  // Headless runs draw with the painter: there is no window context to try.
  if (CVyGLContextCheck::IsHeadless())
    return true;
  // The first document window asks the same of the same format: the answer is kept for it.
  const CVyGLContextCheck::Answer answer = CVyGLContextCheck::OfDefaultFormat();
  if (!answer.current)
    return false;
  const bool isCore = answer.made.profile() == QSurfaceFormat::CoreProfile;
  return core ? isCore && answer.made.version() >= qMakePair(3, 3) : !isCore;
}

void CVyProgramGraphicsDriver::BuildBlacklist(const QString& programFolder)
{
  GLDriver::GetGlobalBlacklist(programFolder);
}

bool CVyProgramGraphicsDriver::IsDesktopGLDisabled() { return blacklist().IsDesktopGLDisabled(); }

unsigned int CVyProgramGraphicsDriver::GetFeatures()
{
  return static_cast<unsigned int>(blacklist().GetFeatures());
}

int CVyProgramGraphicsDriver::DisplayOptions() { return blacklist().DisplayOptions(); }

QString CVyProgramGraphicsDriver::GetBlackListedDriverInfo()
{
  return blacklist().GetBlackListedDriverInfo().toQString();
}

bool CVyProgramGraphicsDriver::UseQPainterRenderer() { return blacklist().UseQPainterRenderer(); }

void CVyProgramGraphicsDriver::WriteGLInfoFile(const QString& target, FinishedCallback* callback)
{
  // Once written, the file is not written again: the first caller's record stays the one told.
  if (callback && GLDriver::Blacklist::GetGLInfoFilePath().toQString().isEmpty()) {
    g_callerRecord = callback;
    g_blacklistRecord.text = CVyString(callback->folder);
    g_blacklistRecord.function = &tellCaller;
  }
  blacklist().WriteGLInfoFile(CVyString(target), callback ? &g_blacklistRecord : nullptr);
}

bool CVyProgramGraphicsDriver::WaitForGLInfoFileReady(int milliseconds, bool cancel)
{
  return GLDriver::Blacklist::WaitForGLInfoFileReady(milliseconds, cancel);
}

CVyPreferencesSystem* CVyProgramGraphicsDriver::GetSystemPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->System() : nullptr;
}

CVyRenderBaseGateImpl* CVyProgramGraphicsDriver::CreateCoreProfileGate()
{
  VyLogging::CVyLogging::instance()->WriteToLog(QStringLiteral("Render gate: CGldeviceGate (core profile)"),
                                                QString::fromLatin1(VyLogging::kSystemLogChannel));
  // Each core-profile function object gets the device's fixed programs, built once per process
  // and loaded from the binary cache by every later context.
  CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
  return new CGldeviceGate();
}

CVyRenderBaseGateImpl* CVyProgramGraphicsDriver::CreateCompatibilityProfileGate()
{
  VyLogging::CVyLogging::instance()->WriteToLog(
    QStringLiteral("Render gate: CGllegacyGate (compatibility profile)"),
    QString::fromLatin1(VyLogging::kSystemLogChannel));
  return new CGllegacyGate();
}

void CVyProgramGraphicsDriver::ReserveOffscreenContexts()
{
  if (!dynamic_cast<CGlcommonGate*>(GetVyRenderBaseGate()))
    return;
  auto* log = VyLogging::CVyLogging::instance();
  // Headless runs have no window system to make the contexts' windows in.
  if (CVyGLContextCheck::IsHeadless()) {
    log->WriteToLog(QStringLiteral("OpenGL context reserve: none without a window system"),
                    QString::fromLatin1(VyLogging::kSystemLogChannel));
    return;
  }
  if (blacklist().UseQPainterRenderer()) {
    log->WriteToLog(QStringLiteral("OpenGL context reserve: none, the painter draws"),
                    QString::fromLatin1(VyLogging::kSystemLogChannel));
    return;
  }
  CVyGLContextAllocator* allocator = CVyGLContextAllocator::globalAllocator();
  allocator->reserve(QSize(1024, 1024));
  log->WriteToLog(QStringLiteral("OpenGL context reserve: %1 of %2")
                    .arg(allocator->GetReserveSize())
                    .arg(allocator->GetReserveTarget()),
                  QString::fromLatin1(VyLogging::kSystemLogChannel));
}

void CVyProgramGraphicsDriver::ReleaseOffscreenContexts()
{
  CVyGLContextAllocator::globalAllocator()->deallocateContexts();
}

namespace
{
// Looked up in the libraries the program is linked with already: the warm-up loads nothing the
// program would not load anyway.
struct GLXCalls
{
  void* gl = nullptr;
  void* x11 = nullptr;
  int (*queryExtension)(void*, const char*, int*, int*, int*) = nullptr;
  int (*defaultScreen)(void*) = nullptr;
  int (*free)(void*) = nullptr;
  void* (*getFBConfigs)(void*, int, int*) = nullptr;

  GLXCalls()
  {
    gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!gl || !x11)
      return;
    queryExtension = reinterpret_cast<decltype(queryExtension)>(dlsym(x11, "XQueryExtension"));
    defaultScreen = reinterpret_cast<decltype(defaultScreen)>(dlsym(x11, "XDefaultScreen"));
    free = reinterpret_cast<decltype(free)>(dlsym(x11, "XFree"));
    getFBConfigs = reinterpret_cast<decltype(getFBConfigs)>(dlsym(gl, "glXGetFBConfigs"));
  }
  ~GLXCalls()
  {
    if (gl)
      dlclose(gl);
    if (x11)
      dlclose(x11);
  }
  GLXCalls(const GLXCalls&) = delete;
  GLXCalls& operator=(const GLXCalls&) = delete;
  bool complete() const { return queryExtension && defaultScreen && free && getFBConfigs; }
};
} // namespace

CVyGLDriverWarmUp::CVyGLDriverWarmUp()
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
  if (!integration.isEmpty() && integration != "xcb_glx")
    return;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  // Qt's own connection, which Qt opened for use from several threads: the driver is readied
  // for the display its windows are made on.
  void* display = native ? native->nativeResourceForIntegration(QByteArrayLiteral("display")) : nullptr;
  auto calls = std::make_shared<GLXCalls>();
  if (!display || !calls->complete())
    return;
  m_thread = std::thread([calls, display] {
    int opcode = 0, event = 0, error = 0;
    if (!calls->queryExtension(display, "GLX", &opcode, &event, &error))
      return;
    int count = 0;
    if (void* configs = calls->getFBConfigs(display, calls->defaultScreen(display), &count))
      calls->free(configs);
  });
}

CVyGLDriverWarmUp::~CVyGLDriverWarmUp()
{
  if (m_thread.joinable())
    m_thread.join();
  CVyGLDriverInfo::FinishProbeAhead();
}

void CVyGLDriverWarmUp::Wait()
{
  if (!m_thread.joinable())
    return;
  m_thread.join();
  // The driver facts the profile choice asks for, probed while the main window is made, and the
  // contexts it then tries in the format either profile sets.
  CVyGLDriverInfo::ProbeAhead([](const CVyGLDriverInfo::Facts& core) {
    return std::vector<QSurfaceFormat>{coreProfileFormat(core.majorVersion, core.minorVersion, false),
                                       QSurfaceFormat()};
  });
}
