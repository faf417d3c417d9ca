// Graphics profile selection: the OpenGL probe, the host variables that steer rendering, the
// driver warning, the render gate and the graphics information file.
#include "startup/vygraphicssettings.h"
#include "services/cvynohostinstalled.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QStringList>

#include <cstdio>

#include <memory>

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvymessagebox.h"
#include "cvypreferences.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvytimers.h"
#include "cvytestutils.h"
#include "services/cvystartupswitches.h"
#include "startup/cvyapplication.h"

QT_BEGIN_NAMESPACE
// Qt's own modules set the context all others share with these; Qt 5 has no public setter.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace
{
CVyGraphicsDriver*& installedDriver()
{
  static CVyGraphicsDriver* s_driver = nullptr;
  return s_driver;
}

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

const int kNoDesktopGL = 0x10000;
const int kForcePainter = 0x2000;
const int kPreferCompatibility = 0x80;
const int kDebugContext = 0x200;
} // namespace

// ---------------------------------------------------------------------------------------------
// The built-in driver: no OpenGL device in this build.
// ---------------------------------------------------------------------------------------------

CVyGraphicsDriver::~CVyGraphicsDriver() = default;
bool CVyGraphicsDriver::CheckOpenGL() { return false; }
bool CVyGraphicsDriver::IsCoreProfileAvailable() { return false; }
void CVyGraphicsDriver::GetCoreProfileVersion(int& major, int& minor)
{
  major = 0;
  minor = 0;
}
void CVyGraphicsDriver::BuildBlacklist(const QString&) {}
bool CVyGraphicsDriver::IsDesktopGLDisabled() { return false; }
unsigned int CVyGraphicsDriver::GetFeatures() { return 0; }
int CVyGraphicsDriver::DisplayOptions() { return -1; }
QString CVyGraphicsDriver::GetBlackListedDriverInfo() { return QString(); }

void CVyGraphicsDriver::WriteGLInfoFile(const QString& target, FinishedCallback* callback)
{
  static bool s_written = false;
  if (s_written)
    return;
  s_written = true;
  QString path = target;
  if (path.isEmpty()) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    path = folder + QStringLiteral("/gl_info.txt");
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return;
  file.write("OpenGL: not available in this build; drawings are painted by the painter-based renderer.\n");
  file.close();
  if (callback && callback->function)
    callback->function(callback->folder, path);
}

CVyRenderBaseGateImpl* CVyGraphicsDriver::CreateCoreProfileGate() { return new CVyRenderBaseGateImpl(); }
CVyRenderBaseGateImpl* CVyGraphicsDriver::CreateCompatibilityProfileGate() { return new CVyRenderBaseGateImpl(); }
CVyPreferencesSystem* CVyGraphicsDriver::GetSystemPreferences() { return nullptr; }

namespace
{
class CVyBuiltInGraphicsDriver final : public CVyGraphicsDriver
{
public:
  bool HasDriverInformation() override { return false; }
};
} // namespace

CVyGraphicsDriver* CVyGraphicsDriver::Installed()
{
  static CVyBuiltInGraphicsDriver s_builtIn;
  if (!installedDriver())
    VyNoHostInstalled("CVyGraphicsDriver");
  return installedDriver() ? installedDriver() : &s_builtIn;
}

CVyGraphicsDriverScope::CVyGraphicsDriverScope(CVyGraphicsDriver& driver) : m_previous(installedDriver())
{
  installedDriver() = &driver;
}

CVyGraphicsDriverScope::~CVyGraphicsDriverScope() { installedDriver() = m_previous; }

// ---------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------

int SelectQtGLAttribute(int, char**, const QString& programFolder)
{
  CVyGraphicsDriver* driver = CVyGraphicsDriver::Installed();
  // Set before the application object, where the program probes with its own.
  if (!QCoreApplication::testAttribute(Qt::AA_UseDesktopOpenGL))
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
  // The probe makes OpenGL contexts, so it needs a GUI application object; one made here is
  // gone again before the program's.
  std::unique_ptr<QCoreApplication> temporary;
  if (!QCoreApplication::instance()) {
    static char name[] = "noru";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    temporary.reset(new QGuiApplication(argc, argv));
  }
  const bool openGL = driver->CheckOpenGL();
  driver->BuildBlacklist(programFolder);
  const bool disabled = driver->IsDesktopGLDisabled();
  // The attribute stays set for the program's own application object.
  temporary.reset();
  return !openGL || disabled ? kVyGraphicsNoDesktopGL : kVyGraphicsDesktopGL;
}

namespace
{
void driverWarning(const CVyStartupSwitches* switches, CVyGraphicsDriver* driver, CVyHostAppServices* host)
{
  if (host)
    host->setDISPLAYOPTIONS(host->getDISPLAYOPTIONS() | kNoDesktopGL);

  const QString info = driver->GetBlackListedDriverInfo();
  QString text = info.isEmpty()
                   ? QCoreApplication::translate("CVyOverallWindowGL",
                                                 "The video card driver is out-dated and can cause display "
                                                 "and stability problems. Please update the driver.")
                   : QCoreApplication::translate("CVyOverallWindowGL",
                                                 "The video card driver %1 is out-dated and can cause display "
                                                 "and stability problems. Please update the driver.")
                       .arg(info);
  const CVyResources* resources = GetVyResources();
  const QString helpUrl = resources ? resources->GetDriverHelpUrl().toQString() : QString();
  if (!helpUrl.isEmpty())
    text += QCoreApplication::translate("CVyOverallWindowGL", "<p>Visit for help: <a href=\"%1\">%1</a></p>")
              .arg(helpUrl);

  // A build without an OpenGL device knows nothing of the driver: it would blame a driver it
  // never looked at.
  if (!driver->HasDriverInformation())
    return;

  CVyPreferencesSystem* preferences = driver->GetSystemPreferences();
  const bool skipped = switches && (switches->IsIgnoreBlacklist() || switches->IsAutomation());
  const bool wanted = !preferences || preferences->GetCheckBackBufferIssues();
  // Without a GUI nobody could answer the box, and its default (Abort) would end a batch run
  // for a question it never asked: the warning waits for an interactive start.
  if (!CVyTestUtils::IsGUIEnabled() && !skipped && wanted)
    return;

  if (!skipped && wanted) {
    // A run with a script is not ended for a warning nobody sees: it goes to the output and
    // the run goes on.
    const bool scripted = switches && !switches->GetScriptAsGiven().isEmpty();
    const CVyMessageBox::StandardButton answer = CVyMessageBox::critical(
      nullptr, QCoreApplication::translate("CVyOverallWindowGL", "Driver incompatibility"), text,
      CVyMessageBox::Abort | CVyMessageBox::Ignore, scripted ? CVyMessageBox::Ignore : CVyMessageBox::Abort);
    if (answer == CVyMessageBox::Abort) {
      if (CVySystemServices* hub = GetVySystemServices())
        hub->ExitApplication(0);
      return;
    }
  }
  if (preferences)
    preferences->SetCheckBackBufferIssues(false);
}
} // namespace

namespace
{
QStringList& graphicsNotes()
{
  static QStringList notes;
  return notes;
}

// Said at once on standard error, and on the command line once the start-up drawings are open.
void reportProfileFallback(const QString& text)
{
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
  graphicsNotes() << text;
}
} // namespace

void sayGraphicsNotes()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  for (const QString& note : graphicsNotes())
    hub->WriteLine(CVyString(note + QLatin1Char('\n')), nullptr, false);
  graphicsNotes().clear();
}

namespace
{
// Where the program shares its OpenGL contexts, the application object made the context every
// other shares with in the format of that moment; a window's context of another profile or
// version would not share with it. The chosen format gets a shared context of its own, made
// before any window is.
void setProgramFormat(const QSurfaceFormat& format)
{
  if (QSurfaceFormat::defaultFormat() == format)
    return;
  QOpenGLContext* shared = QOpenGLContext::globalShareContext();
  if (!shared || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
      !QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
    QSurfaceFormat::setDefaultFormat(format);
    return;
  }
  // Set with no shared context in place, which Qt would warn about otherwise.
  qt_gl_set_global_share_context(nullptr);
  QSurfaceFormat::setDefaultFormat(format);
  auto replacement = std::make_unique<QOpenGLContext>();
  replacement->setFormat(format);
  if (!replacement->create()) {
    // The caller tries the other profile; the old context stays until one is made.
    qt_gl_set_global_share_context(shared);
    return;
  }
  // The application object deletes the one in place when it goes.
  qt_gl_set_global_share_context(replacement.release());
  delete shared;
}

// The context held in place by deferSharedGLContext, made in the format chosen; a profile that
// replaced it made its own already.
void makeDeferredSharedContext()
{
  QOpenGLContext* shared = qt_gl_global_share_context();
  if (!shared || shared->isValid() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return;
  shared->setScreen(QGuiApplication::primaryScreen());
  shared->setFormat(QSurfaceFormat::defaultFormat());
  shared->create();
}

void deleteSharedContext()
{
  delete qt_gl_global_share_context();
  qt_gl_set_global_share_context(nullptr);
}

void useProfile(bool core)
{
  if (core) {
    setCoreProfileRenderer();
  } else {
    // A core format left by the other profile would make core contexts again.
    setProgramFormat(QSurfaceFormat());
    setCompatibilityProfileRenderer();
  }
}

QString contextFallbackText(CVyGraphicsDriver* driver, bool coreRefused)
{
  int major = 0, minor = 0;
  driver->GetCoreProfileVersion(major, minor);
  const QString coreVersion = QStringLiteral("%1.%2").arg(major).arg(minor);
  const QString compatibilityVersion = driver->GetCompatibilityProfileVersion();
  return coreRefused ? QCoreApplication::translate("CVyGraphicsSettings",
                                                   "An OpenGL context of the core profile (the driver offers "
                                                   "OpenGL %1) could not be made. The compatibility profile "
                                                   "(OpenGL %2) is used instead.")
                         .arg(coreVersion, compatibilityVersion)
                     : QCoreApplication::translate("CVyGraphicsSettings",
                                                   "An OpenGL context of the compatibility profile (the driver "
                                                   "offers OpenGL %1) could not be made. The core profile "
                                                   "(OpenGL %2) is used instead.")
                         .arg(compatibilityVersion, coreVersion);
}
} // namespace

void setGraphicsSettings(CVyApplication* application, int mode, const QString& sessionFolder,
                         CVyGraphicsDriver::FinishedCallback* callback)
{
  setGraphicsSettings(application ? &application->GetStartupSwitches() : nullptr, mode, sessionFolder, callback);
}

void setGraphicsSettings(const CVyStartupSwitches* switches, int mode, const QString& sessionFolder,
                         CVyGraphicsDriver::FinishedCallback* callback)
{
  CVyIncrementalTimerHelper timer("main::CVyDriverBlacklist");
  CVyGraphicsDriver* driver = CVyGraphicsDriver::Installed();
  CVyHostAppServices* host = hostServices();

  if (mode == kVyGraphicsNoDesktopGL)
    driverWarning(switches, driver, host);

  const int displayOptions = host ? host->getDISPLAYOPTIONS() : 0;
  if (displayOptions & kForcePainter)
    mode = kVyGraphicsNoDesktopGL;
  const int blacklistOptions = driver->DisplayOptions();
  if (host) {
    host->setDISPLAYOPTIONS(displayOptions | (blacklistOptions < 0 ? 0 : blacklistOptions));
    host->setRENDERENGINE(static_cast<short>(mode == kVyGraphicsNoDesktopGL ? 1 : 2));
  }

  const QString profile = switches ? switches->GetGLProfileName().toQString() : QString();
  bool core;
  if (profile.compare(QLatin1String("core"), Qt::CaseInsensitive) == 0) {
    core = true;
    // A driver that offers no 3.3 core profile would fail at the first window: the other
    // profile is taken once, and the user told why.
    const QString offered =
      driver->IsCoreProfileAvailable() ? QString() : driver->GetCompatibilityProfileVersion();
    if (!offered.isEmpty()) {
      core = false;
      int major = 0, minor = 0;
      driver->GetCoreProfileVersion(major, minor);
      const QString coreOffered =
        major > 0 ? QCoreApplication::translate("CVyGraphicsSettings", "a core profile of OpenGL %1.%2 only")
                      .arg(major)
                      .arg(minor)
                  : QCoreApplication::translate("CVyGraphicsSettings", "no core profile");
      reportProfileFallback(QCoreApplication::translate(
                              "CVyGraphicsSettings",
                              "The OpenGL core profile asked for (-glprofile core, OpenGL 3.3) cannot start: "
                              "the driver offers %1, and OpenGL %2 in its compatibility profile. The "
                              "compatibility profile is used instead.")
                              .arg(coreOffered, offered));
    }
  } else if (profile.startsWith(QLatin1String("comp"), Qt::CaseInsensitive)) {
    core = false;
    // The mirror case: a driver that answers a compatibility request with a core context only.
    if (!driver->IsCompatibilityProfileAvailable() && driver->IsCoreProfileAvailable()) {
      core = true;
      int major = 0, minor = 0;
      driver->GetCoreProfileVersion(major, minor);
      reportProfileFallback(QCoreApplication::translate(
                              "CVyGraphicsSettings",
                              "The OpenGL compatibility profile asked for (-glprofile %1) cannot start: the "
                              "driver offers no compatibility profile, and OpenGL %2.%3 in its core profile. "
                              "The core profile is used instead.")
                              .arg(profile)
                              .arg(major)
                              .arg(minor));
    }
  } else {
    core = !((host && (host->getDISPLAYOPTIONS() & kPreferCompatibility)) || (driver->GetFeatures() & 1u) ||
             !driver->IsCoreProfileAvailable());
  }
  useProfile(core);
  // The probe passed, but the window's context may still be refused: the other profile is tried
  // once, and the user told. Where neither can be made, the display takes the painter.
  if (mode != kVyGraphicsNoDesktopGL && !driver->CanMakeContext(core)) {
    useProfile(!core);
    if (driver->CanMakeContext(!core)) {
      reportProfileFallback(contextFallbackText(driver, core));
      core = !core;
    } else {
      useProfile(core);
      reportProfileFallback(QCoreApplication::translate(
        "CVyGraphicsSettings",
        "No OpenGL context of the core or the compatibility profile could be made. The drawings "
        "are painted without OpenGL."));
    }
  }

  makeDeferredSharedContext();

  if (callback) {
    callback->folder = sessionFolder;
    callback->function = &writeGLInfoFile;
  }
  driver->WriteGLInfoFile(QString(), callback);
}

void deferSharedGLContext()
{
  if (QCoreApplication::instance() || qt_gl_global_share_context())
    return;
  qt_gl_set_global_share_context(new QOpenGLContext);
  // Where Qt deletes the shared context it made itself: after the application's other clean-ups
  // (those of Qt WebEngine among them), before the window system goes.
  qAddPostRoutine(&deleteSharedContext);
}

void setCoreProfileRenderer()
{
  CVyGraphicsDriver* driver = CVyGraphicsDriver::Installed();
  SetVyRenderBaseGate(driver->CreateCoreProfileGate());

  int major = 0;
  int minor = 0;
  driver->GetCoreProfileVersion(major, minor);
  CVyHostAppServices* host = hostServices();
  setProgramFormat(coreProfileFormat(major, minor, host && (host->getDEVOPTIONS() & kDebugContext)));
}

QSurfaceFormat coreProfileFormat(int major, int minor, bool debugContext)
{
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CoreProfile);
  if (major == 4 && minor >= 4) {
    format.setVersion(4, 4);
    if (debugContext)
      format.setOption(QSurfaceFormat::DebugContext);
  } else {
    format.setVersion(3, 3);
  }
  return format;
}

void setCompatibilityProfileRenderer()
{
  SetVyRenderBaseGate(CVyGraphicsDriver::Installed()->CreateCompatibilityProfileGate());
  const CVyRenderBaseGateImpl* gate = GetVyRenderBaseGate();
  if (gate && !gate->IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightGlow)) {
    if (CVyHostAppServices* host = hostServices()) {
      host->setSELECTIONEFFECT(0);
      host->setPRESELECTIONEFFECT(0);
    }
  }
}

void writeGLInfoFile(const QString& folder, const QString& writtenFile)
{
  if (folder.isEmpty() || writtenFile.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(writtenFile).isFile())
    return;
  const QString target = QDir::toNativeSeparators(QStringLiteral("%1/gl_info.txt").arg(folder));
  if (QFileInfo::exists(target))
    QFile::remove(target);
  QFile::copy(writtenFile, target);
}
