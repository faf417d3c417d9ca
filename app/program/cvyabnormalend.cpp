#include "program/cvyabnormalend.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include "cvyfilelockmanager.h"
#include "cvylogging.h"
#include "cvymessagebox.h"
#include "crashreport.h"
#include "cvytestutils.h"
#include "documents/cvydatabaseimpl.h"
#include "program/cvyprogrambreak.h"
#include "services/cvysystemservicesimpl.h"
#include "startup/cvysessionimpl.h"
#include "startup/cvystartupchecks.h"

namespace
{
CVySessionImpl* g_session = nullptr;
std::atomic<bool> g_ending{false};

const char* signalName(int signal)
{
  switch (signal) {
  case SIGTERM:
    return "SIGTERM";
  case SIGHUP:
    return "SIGHUP";
  case SIGINT:
    return "SIGINT";
  default:
    return "a signal";
  }
}

void say(const QString& text)
{
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

// Nobody answers a box any more: its text goes to standard error and it takes its default.
bool toStandardError(const QString& title, const QString& text)
{
  say(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
  return true;
}
bool nobodyAnswers() { return true; }

bool onMainThread()
{
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

[[noreturn]] void displayLost()
{
  VyAbnormalEnd::SaveAndEnd(QCoreApplication::translate("main", "the display connection was lost"), 1, true);
}

// Xlib's own connection (the OpenGL windows') ends the process with exit() once this returns.
int xlibIOError(void*)
{
  // Off the main thread nothing of the drawings may be touched: the main thread meets the same
  // broken connection through Qt in a moment; this thread waits for that end.
  if (!onMainThread()) {
    ::sleep(30);
    ::_exit(1);
  }
  displayLost();
}
} // namespace

namespace VyAbnormalEnd
{
void SetSession(CVySessionImpl* session) { g_session = session; }

void InstallSignalSaves()
{
  VyProgramBreak::InstallSignalHandlers([](int signal) {
    SaveAndEnd(QCoreApplication::translate("main", "ended by %1").arg(QLatin1String(signalName(signal))),
               128 + signal, false);
  });
}

void WatchDisplay()
{
  SetDisplayLostHandler(&displayLost);
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  // Xlib comes with Qt's X platform; it is asked for by name so that the program needs no link
  // to it where the platform is another.
  using Handler = int (*)(void*);
  using Setter = Handler (*)(Handler);
  if (auto set = reinterpret_cast<Setter>(::dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
    set(&xlibIOError);
}

void SaveAndEnd(const QString& reason, int status, bool displayGone)
{
  // A second way to the end while the first saves ends at once.
  if (g_ending.exchange(true))
    ::_exit(status);
  say(QCoreApplication::translate("main",
                                  "The session %1: the open drawings with unsaved changes are saved as "
                                  "emergency copies.")
        .arg(reason));
  CVyMessageBox::SetUnattended(&toStandardError, &nobodyAnswers);
  if (displayGone) {
    CVyTestUtils::SetGUIEnabled(false);
    // The drawings' previews would be drawn through the display that is gone.
    CVyDatabaseImpl::SetPreviewsOff(true);
  }
  if (auto* hub = dynamic_cast<CVySystemServicesImpl*>(GetVySystemServices()))
    hub->SaveEmergencyUnasked();
  CVyFileLockManager::Uninit();
  VyLogging::CVyLogging::instance()->WriteToLog(QStringLiteral("Session %1").arg(reason),
                                                QString::fromLatin1(VyLogging::kSystemLogChannel));
  StopCrashHandler();
  if (g_session) {
    g_session->VyLog() << QStringLiteral("\r\n%1").arg(reason);
    g_session->End();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // Threads still run (drawing readers, render threads, the web engine): static destructors would
  // pull their objects from under them.
  ::_exit(status);
}
} // namespace VyAbnormalEnd
