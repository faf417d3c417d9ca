#pragma once

#include <QString>
#include <QSurfaceFormat>

class CVyApplication;
class CVyPreferencesSystem;
class CVyRenderBaseGateImpl;
class CVyStartupSwitches;

// The graphics mode of the start-up: 0 when desktop OpenGL is usable, 3 when it is not (the
// painter-based renderer).
enum VyGraphicsSettings
{
  kVyGraphicsDesktopGL = 0,
  kVyGraphicsNoDesktopGL = 3,
};

// What the graphics profile selection asks of the outside: the kernel's driver information and
// the driver blacklist, the two render gates of the OpenGL devices, and the current profile's
// system preferences. The built-in one stands in for a build without an OpenGL device: no usable
// desktop OpenGL, nothing blacklisted, gates that paint with the painter, no preferences. The
// program or a test installs another one with a CVyGraphicsDriverScope. Main thread only.
class CVyGraphicsDriver
{
public:
  // Told when the graphics information file is written: the folder to copy it into and the copy
  // function (writeGLInfoFile), which gets the folder and the written file.
  struct FinishedCallback
  {
    QString folder;
    void (*function)(const QString& folder, const QString& writtenFile) = nullptr;
  };

  virtual ~CVyGraphicsDriver();

  // ---- Driver information ----
  // Collects the device information and tests OpenGL; false when it cannot be used.
  virtual bool CheckOpenGL();
  virtual bool IsCoreProfileAvailable();
  // The core profile's OpenGL version (0.0 when unknown).
  virtual void GetCoreProfileVersion(int& major, int& minor);
  // Whether a compatibility context can be made (a driver may answer with a core one only).
  virtual bool IsCompatibilityProfileAvailable() { return true; }
  // What the driver names as the compatibility profile's version ("3.0 Mesa ..."); empty when
  // it offers none or cannot be asked.
  virtual QString GetCompatibilityProfileVersion() { return QString(); }

  // Whether a context of the default surface format can be made and made current, of the core
  // profile (3.3 or later) or of the compatibility one: the probe may pass and the window's
  // context still fail. The built-in one is not asked.
  virtual bool CanMakeContext(bool /*core*/) { return true; }

  // ---- Driver blacklist (built once from the program folder) ----
  virtual void BuildBlacklist(const QString& programFolder);
  virtual bool IsDesktopGLDisabled();
  // Bit 0: the core profile is not to be used.
  virtual unsigned int GetFeatures();
  // Negative when the matching entries give none.
  virtual int DisplayOptions();
  virtual QString GetBlackListedDriverInfo();
  // Whether the blacklist asks for the painter instead of OpenGL and DirectX (read in the
  // automated test mode, when a document makes its display device).
  virtual bool UseQPainterRenderer() { return false; }
  // Whether there is driver information to judge the driver by. The built-in one has none (no
  // OpenGL device in the build), so it never calls a driver out-dated.
  virtual bool HasDriverInformation() { return true; }
  // Writes "gl_info.txt" once per process (empty target: its default place) and then calls the
  // record's function with the record's folder and the written file; later calls do nothing.
  virtual void WriteGLInfoFile(const QString& target, FinishedCallback* callback);
  // Whether the file is complete; waits at most the milliseconds for its writer, cancelling the
  // writer's slow part first when asked. The built-in one writes at once.
  virtual bool WaitForGLInfoFileReady(int /*milliseconds*/, bool /*cancel*/) { return true; }

  // ---- Render gates, made with new and handed to the render gate holder ----
  virtual CVyRenderBaseGateImpl* CreateCoreProfileGate();
  virtual CVyRenderBaseGateImpl* CreateCompatibilityProfileGate();

  // ---- The current profile's system preferences; null without profiles ----
  virtual CVyPreferencesSystem* GetSystemPreferences();

  // The installed one, else the built-in one; never null.
  static CVyGraphicsDriver* Installed();
};

// Installs a driver for its own life time and puts back the one before.
class CVyGraphicsDriverScope
{
public:
  explicit CVyGraphicsDriverScope(CVyGraphicsDriver& driver);
  ~CVyGraphicsDriverScope();
  CVyGraphicsDriverScope(const CVyGraphicsDriverScope&) = delete;
  CVyGraphicsDriverScope& operator=(const CVyGraphicsDriverScope&) = delete;

private:
  CVyGraphicsDriver* m_previous;
};

// Whether desktop OpenGL is usable (the arguments are not read), asked of the driver by making
// contexts; without an application object a GUI one is made for the question and gone again.
int SelectQtGLAttribute(int argc, char** argv, const QString& programFolder);

// Before the application object, where the program shares its OpenGL contexts: Qt would make the
// context every other shares with as the application object starts, before any window can show
// and in a format the profile chosen later may replace. A context not yet made takes its place;
// setGraphicsSettings makes it, in the format chosen, before any window of a drawing needs it. It
// is deleted where Qt would delete its own, as the application object ends.
void deferSharedGLContext();

// After SDK start and before any window of a drawing: the driver warning of mode 3,
// DISPLAYOPTIONS, RENDERENGINE, the render gate the switch "glprofile" or the driver asks for,
// the shared context deferSharedGLContext held in place, and the copy of the graphics
// information file into the session folder (callback may be null).
void setGraphicsSettings(CVyApplication* application, int mode, const QString& sessionFolder,
                         CVyGraphicsDriver::FinishedCallback* callback);
// The same with the start-up switches given directly (null: none given).
void setGraphicsSettings(const CVyStartupSwitches* switches, int mode, const QString& sessionFolder,
                         CVyGraphicsDriver::FinishedCallback* callback);

// Install the core-profile or the compatibility-profile gate (replacing and deleting the one
// before) and set up the default surface format.
void setCoreProfileRenderer();
void setCompatibilityProfileRenderer();
// The default surface format the core profile sets for a driver of that core version: 4.4 (with a
// debug context when asked) from 4.4 on, else 3.3.
QSurfaceFormat coreProfileFormat(int major, int minor, bool debugContext);
// What the profile choice had to tell the user (a profile the driver lacks), written on the
// command line once the start-up drawings are open; said once.
void sayGraphicsNotes();

// Copies the written file to "<folder>/gl_info.txt" when both exist, replacing an older copy.
void writeGLInfoFile(const QString& folder, const QString& writtenFile);
