// The graphics information file "gl_info.txt": its quick part on the caller's thread, the rest
// on the writer thread.
#include "gldriverblacklist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTextStream>

#include "cvyenvironmentunix.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvywriteglinfothread.h"
#include "gpudeviceinfo.h"

namespace
{
// Written by the caller's thread before the writer starts; read by the callback and later readers.
CVyString g_sGLInfoFilePath;
// Set as soon as the file has been opened for writing. From then on WriteGLInfoFile returns at
// once, until ResetGLInfoFileForTesting clears the flag.
std::atomic<bool> g_bGLInfoFileStarted{false};
// Set by the last statement of the writer's run(), or by WriteGLInfoFile itself when there is no
// callback and so no writer.
std::atomic<bool> g_bGLInfoFileReady{false};
// Stays null when no callback was given. The object is kept after its thread has ended, so that
// WaitForGLInfoFileReady can still use it; the reset deletes it.
CVyWriteGLInfoThread* g_pWriteGLInfoThread = nullptr;

// One flag bit and the text printed for it. The bit is 64 bits wide so that the feature flags and
// the narrower display options can share printedNames.
struct PrintedName
{
  int64_t bit;
  const char* name;
};

// "comaptibility" as the file has always printed it; support scripts search for it.
const PrintedName kPrintedFeatures[] = {
  {0x1, "disable_core_profile"}, {0x2, "disable_comaptibility_profile"}, {0x4, "disable_d3d11"},
  {0x8, "disable_d3d9"},         {0x10, "disable_gles_native"},
};

const PrintedName kPrintedDisplayOptions[] = {
  {0x1, "use_pbuffers"},
  {0x2, "use_fbo"},
  {0x4, "smooth_zoom"},
  {0x8, "use_single_buffer"},
  {0x10, "use_texture_copy_wo_qglwidget"},
  {0x80, "use_compatibility_gl_profile"},
  {0x1000, "use_gdi_painter"},
  {0x10000, "use_copytexsubimagefix"},
  {0x200000, "disable_primitive_restart"},
  {0x400000, "use_intel_cursor_fix"},
};

// The names come in table order, and bits without an entry are dropped: display options 0x1001
// give "use_pbuffers, use_gdi_painter", while 0x20 alone gives an empty text.
QString printedNames(int64_t bits, const PrintedName* table, size_t count)
{
  QString text;
  for (size_t i = 0; i < count; ++i)
    if (bits & table[i].bit)
      GLDriver::Blacklist::appendText(text, QString::fromLatin1(table[i].name));
  return text;
}

// Any link of the chain may be null; the result is then empty and WriteGLInfoFile falls back to a
// bare file name.
QString defaultFolder()
{
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  return files ? files->GetTempPath().toQString() : QString();
}
} // namespace

namespace GLDriver
{
void Blacklist::appendText(QString& text, const QString& name)
{
  // The separator goes in front of every name but the first, so the text has no comma at either
  // end.
  if (!text.isEmpty())
    text += QStringLiteral(", ");
  text += name;
}

QString Blacklist::FeatureNames(int64_t features)
{
  return printedNames(features, kPrintedFeatures, sizeof kPrintedFeatures / sizeof kPrintedFeatures[0]);
}

QString Blacklist::DisplayOptionNames(int32_t options)
{
  // Going through uint32_t keeps a negative value from spreading its sign into the upper 32 bits
  // when it is widened to int64_t.
  return printedNames(static_cast<uint32_t>(options), kPrintedDisplayOptions,
                      sizeof kPrintedDisplayOptions / sizeof kPrintedDisplayOptions[0]);
}

// Writes one block for a profile. An unsupported core profile leaves a single line, and the ES
// profile leaves nothing unless the application asked for OpenGL ES.
void Blacklist::PrintProfileInfo(QTextStream& stream, OPENGL_PROFILE profile)
{
  const bool es = QCoreApplication::testAttribute(Qt::AA_UseOpenGLES);
  // This is the profile requested in the default format, not one read from a live context. When ES
  // is in use, neither desktop profile is marked as active.
  const QSurfaceFormat::OpenGLContextProfile asked = QSurfaceFormat::defaultFormat().profile();
  switch (profile) {
  case OPENGL_PROFILE_COMPATIBILITY:
    stream << "Profile - Compatibility"
           << (asked == QSurfaceFormat::CompatibilityProfile && !es ? "(Active)" : "") << Qt::endl;
    break;
  case OPENGL_PROFILE_CORE:
    if (!CVyGLDriverInfo::canUseCoreProfile()) {
      stream << "Core profile is not supported!" << Qt::endl;
      return;
    }
    stream << "Profile - Core" << (asked == QSurfaceFormat::CoreProfile && !es ? "(Active)" : "") << Qt::endl;
    break;
  case OPENGL_PROFILE_ES:
    if (!es)
      return;
    stream << "Profile - Angle(Active)" << Qt::endl;
    break;
  }
  stream << "Vendor - " << CVyGLDriverInfo::glVendor(profile) << Qt::endl;
  stream << "Renderer - " << CVyGLDriverInfo::glRenderer(profile) << Qt::endl;
  stream << "Version - " << CVyGLDriverInfo::glVersion(profile) << Qt::endl;
  stream << "Max texture size - " << CVyGLDriverInfo::glMaxTextureSize(profile) << Qt::endl;
  // Starting from zero gives the line defined numbers even if the query leaves them untouched.
  int width = 0;
  int height = 0;
  CVyGLDriverInfo::glMaxViewSize(profile, width, height);
  stream << "Max view size - " << width << " x " << height << Qt::endl;
  stream << "Max vertices/indices - " << CVyGLDriverInfo::glMaxElemVertices(profile) << "/"
         << CVyGLDriverInfo::glMaxElemIndices(profile) << Qt::endl;
  stream << "Max lineWidth/pointSize - " << CVyGLDriverInfo::glMaxLineWidth(profile) << "/"
         << CVyGLDriverInfo::glMaxPointSize(profile) << Qt::endl;
}

// Picks a path, writes the quick part here and leaves the slow part to CVyWriteGLInfoThread. The
// path is the given folder if it exists, else a file with the process id in the temporary folder,
// else a name relative to the working directory.
void Blacklist::WriteGLInfoFile(const CVyString& directory, FinishedCallback* callback) const
{
  // The first call that opens the file wins; a later one returns without using its callback.
  if (g_bGLInfoFileStarted)
    return;
  const QString folder = directory.toQString();
  QString path;
  if (!folder.isEmpty() && QFileInfo::exists(folder))
    path = QDir::toNativeSeparators(folder + QDir::separator() + QStringLiteral("gl_info.txt"));
  else {
    // The shared temporary folder holds one file per process: a run that copies it later
    // must find its own facts, never those another run wrote since.
    const QString temp = defaultFolder();
    if (!temp.isEmpty()) {
      // The files of runs that have ended are of no more use to anyone.
      const QDir folder(temp);
      // The wildcard below also matches names such as "gl_info-old.txt"; this pattern lets only
      // those with a number in that place be removed.
      const QRegularExpression own(QStringLiteral("^gl_info-(\\d+)\\.txt$"));
      for (const QString& name : folder.entryList({QStringLiteral("gl_info-*.txt")}, QDir::Files)) {
        const QRegularExpressionMatch m = own.match(name);
        // A file goes only if its number is not our own process id and /proc has no entry for it:
        // "gl_info-4711.txt" stays as long as /proc/4711 exists.
        if (m.hasMatch() && m.captured(1).toLongLong() != QCoreApplication::applicationPid() &&
            !QFileInfo::exists(QStringLiteral("/proc/") + m.captured(1)))
          QFile::remove(folder.filePath(name));
      }
      path = folder.absoluteFilePath(QStringLiteral("gl_info-%1.txt").arg(QCoreApplication::applicationPid()));
    }
  }
  if (path.isEmpty())
    path = QStringLiteral("gl_info.txt");

  QFile file(path);
  // Nothing written and no flag changed: a later call tries again.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return;
  g_sGLInfoFilePath = CVyString(path);
  g_bGLInfoFileStarted = true;
  g_bGLInfoFileReady = false;

  QTextStream stream(&file);
  stream << "OpenGL Information:" << Qt::endl;
  // Without a usable context the profile queries are skipped and one line says so; the screen and
  // driver facts below are still written.
  if (CVyGLDriverInfo::CheckOpenGL()) {
    PrintProfileInfo(stream, OPENGL_PROFILE_COMPATIBILITY);
    stream << Qt::endl;
    PrintProfileInfo(stream, OPENGL_PROFILE_CORE);
    if (QCoreApplication::testAttribute(Qt::AA_UseOpenGLES)) {
      stream << Qt::endl;
      PrintProfileInfo(stream, OPENGL_PROFILE_ES);
    }
  } else {
    stream << "OpenGL context creation failed." << Qt::endl;
  }
  stream << Qt::endl;
  // The application object may be a plain QCoreApplication, which has no screens to ask for; the
  // counts and sizes are then printed as 0.
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const QScreen* primary = gui ? QGuiApplication::primaryScreen() : nullptr;
  stream << "Display monitors count - " << (gui ? QGuiApplication::screens().size() : 0) << Qt::endl;
  stream << "Primary display monitor resolution - " << (primary ? primary->geometry().width() : 0) << " x "
         << (primary ? primary->geometry().height() : 0) << Qt::endl;
  stream << Qt::endl;
  stream << m_status << Qt::endl;
  if (m_blacklisted) {
    stream << "Driver has known issues/workarounds:" << Qt::endl;
    // "no_features" stands for a value of zero only. A value made up of unlisted bits prints an
    // empty list.
    const QString features = FeatureNames(m_features);
    stream << "  Features: " << (m_features == 0 ? QStringLiteral("no_features") : features) << Qt::endl;
    const QString options = DisplayOptionNames(m_displayOptions);
    stream << "  DisplayOptions: " << (m_displayOptions == 0 ? QStringLiteral("no_options") : options)
           << Qt::endl;
  } else {
    stream << "Driver doesn't have known issues/workarounds." << Qt::endl;
  }
  if (!m_driverInfo.isEmpty())
    stream << " Info:" << m_driverInfo << Qt::endl;
  stream << Qt::endl;
  // Everything must be on disk before the writer starts, as it opens the same path to append and
  // its text has to follow this part.
  stream.flush();
  file.close();

  // Without a callback no writer is started: the file then consists of the quick part alone and is
  // ready at once.
  if (callback) {
    auto* thread = new CVyWriteGLInfoThread(path);
    g_pWriteGLInfoThread = thread;
    // Direct: the callback runs on the writer thread as it ends, exactly once.
    QObject::connect(
      thread, &QThread::finished, thread,
      [callback] {
        // Only the pointer was captured, so the callback object must live until the writer has
        // finished.
        if (callback->function)
          callback->function(callback->text, g_sGLInfoFilePath);
      },
      Qt::DirectConnection);
    // Started after the connection is made, so that the finished signal of a quick run cannot be
    // missed.
    thread->start(QThread::InheritPriority);
  } else {
    g_bGLInfoFileReady = true;
  }
}

// Returns whether the writer is done with the file, which does not mean that the callback has
// returned. With a time of zero or less it only polls, after passing on the cancel request: (0,
// true) cancels and returns false unless the file was ready already.
bool Blacklist::WaitForGLInfoFileReady(int milliseconds, bool cancel)
{
  if (g_bGLInfoFileReady)
    return true;
  if (!g_bGLInfoFileStarted || !g_pWriteGLInfoThread)
    return false;
  if (cancel)
    g_pWriteGLInfoThread->Cancel();
  if (milliseconds <= 0)
    return false;
  g_pWriteGLInfoThread->wait(static_cast<unsigned long>(milliseconds));
  // The flag is read again instead of using the result of wait(), as it may have been set just as
  // the time ran out.
  return g_bGLInfoFileReady;
}

CVyString Blacklist::GetGLInfoFilePath() { return g_sGLInfoFilePath; }

void Blacklist::ResetGLInfoFileForTesting()
{
  if (g_pWriteGLInfoThread) {
    // Waits without a limit, because a QThread must not be deleted while it runs. The callback
    // runs on that thread too, so it has also returned by then.
    g_pWriteGLInfoThread->wait();
    delete g_pWriteGLInfoThread;
    g_pWriteGLInfoThread = nullptr;
  }
  g_sGLInfoFilePath = CVyString();
  g_bGLInfoFileStarted = false;
  g_bGLInfoFileReady = false;
}

// Runs a program and returns true only if it ended normally and printed something; its exit code
// is not looked at. The waits are slices of one second, shared by starting and running: with 10,
// the tenth slice that times out gives up. On failure the output is empty.
bool Blacklist::GetExternalProcessOutput(const QString& program, const QStringList& arguments,
                                         QByteArray& output, const std::atomic<bool>* cancel, int waits)
{
  output.clear();
  // A null pointer means that the call cannot be cancelled.
  const auto cancelled = [cancel] { return cancel && cancel->load(); };
  if (cancelled())
    return false;
  QProcess process;
  // Error text is dropped, and a program that reads its input meets the end of file instead of
  // blocking.
  process.setStandardErrorFile(QProcess::nullDevice());
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program, arguments, QIODevice::ReadOnly);
  int counter = 1;
  bool ok = true;
  while (ok && process.state() == QProcess::Starting) {
    // Waiting in short slices lets a cancel request take effect within about a second.
    if (process.waitForStarted(1000))
      break;
    if (process.state() != QProcess::Starting || counter >= waits) {
      ok = false;
      break;
    }
    ++counter;
    if (cancelled())
      ok = false;
  }
  // A start can fail before the loop above is ever entered, so the error is checked here as well.
  if (ok && process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
    ok = false;
  while (ok && process.state() == QProcess::Running) {
    if (process.waitForFinished(1000))
      break;
    // The program may have ended although the wait returned false; that is no failure, and its
    // exit status is judged below.
    if (process.state() == QProcess::NotRunning)
      break;
    if (process.error() != QProcess::Timedout || counter >= waits) {
      ok = false;
      break;
    }
    ++counter;
    if (cancelled())
      ok = false;
  }
  if (ok && process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit &&
      process.error() != QProcess::FailedToStart) {
    output = process.readAllStandardOutput();
    return !output.isEmpty();
  }
  // Reached with a live process after a timeout or a cancel: it is killed and given a second to
  // end.
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(1000);
  }
  output.clear();
  return false;
}
} // namespace GLDriver

// Appends the slow part to what WriteGLInfoFile wrote. Cancelling skips the system and device
// facts, but the extensions are still listed.
void CVyWriteGLInfoThread::run()
{
  QFile file(m_path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
    QTextStream stream(&file);
    if (!m_cancel) {
      stream << "OS - " << CVyEnvironmentUnix::getMacOSVersion().toQString() << Qt::endl;
      stream << Qt::endl;
      // Kernel name, release, version, machine and system; never the node name: the file is
      // sent to support and keeps only facts of the system and its graphics.
      QByteArray output;
      const QString uname = QFileInfo::exists(QStringLiteral("/bin/uname"))
                              ? QStringLiteral("/bin/uname")
                              : QStringLiteral("/usr/bin/uname");
      if (GLDriver::Blacklist::GetExternalProcessOutput(uname,
                                                        {QStringLiteral("-s"), QStringLiteral("-r"),
                                                         QStringLiteral("-v"), QStringLiteral("-m"),
                                                         QStringLiteral("-o")},
                                                        output, &m_cancel, 10))
        stream << "OS Details: " << QString::fromLocal8Bit(output) << Qt::endl << Qt::endl;
      // Asked again, as the request may have come while uname was running.
      if (!m_cancel) {
        const GPUDeviceInfo device = GPUDeviceInfo::get();
        stream << "Graphics device: vendor 0x" << QString::number(device.vendorId, 16) << ", device 0x"
               << QString::number(device.deviceId, 16) << ", driver " << device.driverVersion[0] << "."
               << device.driverVersion[1] << "." << device.driverVersion[2] << "." << device.driverVersion[3]
               << Qt::endl
               << Qt::endl;
      }
    }
    stream << "OpenGL extensions:" << Qt::endl;
    // The extensions come as one text separated by spaces; each space becomes a line break, so "a
    // b" is printed as two lines.
    if (CVyGLDriverInfo::CheckOpenGL())
      stream << CVyGLDriverInfo::glExtensions(OPENGL_PROFILE_COMPATIBILITY)
                  .replace(QLatin1Char(' '), QLatin1Char('\n'))
             << Qt::endl;
    else
      stream << "Not available" << Qt::endl;
    stream << Qt::endl;
    stream.flush();
    file.close();
  }
  // Set after the file is closed, and also when it could not be opened or the run was cancelled,
  // so that nobody waits for a file that will not change any more.
  g_bGLInfoFileReady = true;
}
