#pragma once

#include <QString>

#include <cstdint>

#include "macos_export.h"

class QWidget;

// Native window, process and system services. On Linux the window levels and macOS version
// tests have no counterpart and answer neutrally; the rest maps to Qt and POSIX calls.
class MACOS_EXPORT CVyUtilsMacNative
{
public:
  // Native window levels do not exist on X11/Wayland: setting does nothing, reading gives 0.
  static void SetWindowLevel(QWidget* widget, int level);
  static int GetWindowLevel(QWidget* widget);

  // Hides every shown top-level window of the process, or shows those again.
  static void ShowHideThisProcess(bool show);
  // True unless the process was hidden with ShowHideThisProcess.
  static bool IsApplicationVisible();
  // The Dock's quit entry exists only on macOS; quitting is never vetoed by it.
  static bool IsDockMenuQuitItemEnabled();
  // Window-list refresh of the native frame; nothing to do here.
  static void UpdateMainWindow(QWidget* frame);

  // macOS version tests: never true on Linux.
  static bool IsBigSurOrHigherVersion();
  static bool IsMacOSVersionAtLeast(int major, int minor);

  static QString homePath();

  // Shows the folder of a file (or the folder itself) in the desktop's file manager.
  static bool RevealInFileManager(const QString& path);

  // System facts for reports: OS type 2 (Linux), kernel release ("os.version"), and a report
  // of the machine from uname and /proc/cpuinfo.
  static int GetOSType();
  static QString GetOSVersion();
  static QString GetSystemReport();

  // Monotonic clock in milliseconds, cut to 32 bits.
  static std::uint32_t GetTickCount();

  // Adds read, write and execute for every user (the "chmod a+rwx" of the program).
  static bool SetAccessibleForAll(const QString& path, bool read, bool write, bool execute);

  // The install's folders in place of the bundle's: program folder (bin/), libraries and
  // modules (lib/noru/), shared data (share/noru/); all below the program folder's parent.
  static QString BundleExecutablePath();
  static QString BundleFrameworksPath();
  static QString BundleResourcesPath();
  // A library name of the macOS build in its Linux form (".dylib" becomes ".so").
  static QString NativeLibraryName(const QString& name);
};

// The user-break hook of the platform: no break is ever requested this way.
extern "C" MACOS_EXPORT int UserBreak();
