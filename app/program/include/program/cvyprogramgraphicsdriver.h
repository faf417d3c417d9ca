#pragma once

#include <thread>

#include "startup/vygraphicssettings.h"

// The graphics profile selection's view of the running system: the kernel's driver facts, the
// driver blacklist beside the program and the graphics information file of the OpenGL device
// library. The core profile's render gate is the core-profile device's, the compatibility
// profile's the compatibility-profile device's.
class CVyProgramGraphicsDriver final : public CVyGraphicsDriver
{
public:
  bool CheckOpenGL() override;
  bool IsCoreProfileAvailable() override;
  void GetCoreProfileVersion(int& major, int& minor) override;
  bool IsCompatibilityProfileAvailable() override;
  QString GetCompatibilityProfileVersion() override;
  bool CanMakeContext(bool core) override;

  void BuildBlacklist(const QString& programFolder) override;
  bool IsDesktopGLDisabled() override;
  unsigned int GetFeatures() override;
  int DisplayOptions() override;
  QString GetBlackListedDriverInfo() override;
  bool UseQPainterRenderer() override;
  void WriteGLInfoFile(const QString& target, FinishedCallback* callback) override;
  bool WaitForGLInfoFileReady(int milliseconds, bool cancel) override;

  // A CGldeviceGate, noted in the log.
  CVyRenderBaseGateImpl* CreateCoreProfileGate() override;
  // A CGllegacyGate, noted in the log.
  CVyRenderBaseGateImpl* CreateCompatibilityProfileGate() override;

  CVyPreferencesSystem* GetSystemPreferences() override;

  // After the main window exists: off-screen OpenGL contexts made ahead for prints, when an
  // OpenGL device's gate is installed and the window system gives OpenGL; noted in the log.
  static void ReserveOffscreenContexts();
  // At shutdown, on the main thread, while the gate still stands: every off-screen context goes.
  static void ReleaseOffscreenContexts();
};

// Readies the OpenGL driver for the window system's display on a thread of its own: loading it,
// its settings and its list of visuals takes longer than the main window takes to be made, and the
// main window's native window waits for it. Only on X11 with Qt's GLX integration, where the
// display offers GLX; elsewhere nothing is done.
class CVyGLDriverWarmUp
{
public:
  CVyGLDriverWarmUp();
  ~CVyGLDriverWarmUp();
  CVyGLDriverWarmUp(const CVyGLDriverWarmUp&) = delete;
  CVyGLDriverWarmUp& operator=(const CVyGLDriverWarmUp&) = delete;

  // Before the first native window: the driver is then ready for the display, and is not
  // readied a second time on the main thread at the same moment. The driver's facts are then
  // probed on a thread of their own while the window is set up (CVyGLDriverInfo::ProbeAhead).
  void Wait();

private:
  std::thread m_thread;
};
