#include "cvytestutils.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace
{
std::atomic<bool> g_crashReportSilent{false};
std::atomic<bool> g_guiEnabled{true};
std::atomic<bool> g_atfMode{false};
std::atomic<bool> g_atfWorker{false};
QMutex g_namesMutex;
QString g_applicationName;
QString g_applicationFilePath;
} // namespace

bool CVyTestUtils::IsCrashReportSilentMode() { return g_crashReportSilent.load(); }
void CVyTestUtils::SetCrashReportSilentMode(bool silent) { g_crashReportSilent.store(silent); }
bool CVyTestUtils::IsGUIEnabled() { return g_guiEnabled.load(); }
void CVyTestUtils::SetGUIEnabled(bool enabled) { g_guiEnabled.store(enabled); }
bool CVyTestUtils::IsDesktopShown()
{
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !IsGUIEnabled())
    return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
bool CVyTestUtils::IsATFMode() { return g_atfMode.load(); }
void CVyTestUtils::SetATFMode(bool on) { g_atfMode.store(on); }
bool CVyTestUtils::IsATFMPWorker() { return g_atfWorker.load(); }
void CVyTestUtils::SetATFMPWorker(bool on) { g_atfWorker.store(on); }

void CVyTestUtils::SetApplicationName(const QString& name)
{
  QMutexLocker lock(&g_namesMutex);
  g_applicationName = name;
}

QString CVyTestUtils::GetApplicationName()
{
  QMutexLocker lock(&g_namesMutex);
  return g_applicationName;
}

void CVyTestUtils::SetApplicationFilePath(const QString& path)
{
  QMutexLocker lock(&g_namesMutex);
  g_applicationFilePath = path;
}

QString CVyTestUtils::GetApplicationFilePath()
{
  QMutexLocker lock(&g_namesMutex);
  return g_applicationFilePath;
}
