#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

#include "cvygldriverinfo.h"
#include "cvystring.h"
#include "glcommon_export.h"

class QTextStream;

// Known driver problems, read from "driver_black_list.json" beside the program and matched
// against the running system, and the graphics information file "gl_info.txt".
namespace GLDriver
{
// The facts of the running system that the entries are matched against.
struct GLCOMMON_EXPORT DriverInfo
{
  enum
  {
    kWindows = 0,
    kMac = 1,
    kLinux = 2,
  };

  int32_t osType = kLinux;
  // On Linux the kernel's version (the distribution has no version of its own to compare).
  int32_t osMajor = 0;
  int32_t osMinor = 0;
  int32_t osMicro = 0;
  uint32_t vendorId = 0;
  uint32_t deviceId = 0;
  // Most significant part first; all zero when the driver does not tell.
  uint16_t driverVersion[4] = {0, 0, 0, 0};
  QString glRenderer;
  QString glVendor;
  QString glVersion;

  // Known when any of the first three parts is non-zero.
  bool IsDriverVersionKnown() const;

  // The running system's facts (the GL strings of the compatibility profile).
  static DriverInfo get();
};

// Feature bits (what to switch off).
enum Feature : int32_t
{
  kDisableCoreProfile = 0x1,
  kDisableCompatibilityProfile = 0x2,
  kDisableD3D11 = 0x4,
  kDisableD3D9 = 0x8,
  kDisableGlesNative = 0x10,
};

class GLCOMMON_EXPORT Blacklist
{
public:
  // Owned by the caller and kept until the writer thread has finished: the caller's text and the
  // function that gets it and the path of the written file.
  struct FinishedCallback
  {
    CVyString text;
    void (*function)(const CVyString& text, const CVyString& path) = nullptr;
  };

  // Reads the running system's facts and the file in the directory.
  explicit Blacklist(const QString& directory);
  // Reads the file with an empty directory.
  explicit Blacklist(const DriverInfo& info);
  // Matches the given entries only; no file, both texts stay empty.
  Blacklist(const DriverInfo& info, const QJsonArray& entries);

  void CheckDriverIssues(const DriverInfo& info, const QString& directory);

  bool IsDriverBlackListed() const { return m_blacklisted; }
  bool AreEntriesRead() const { return m_entriesRead; }
  int64_t GetFeatures() const { return m_features; }
  bool IsDesktopGLDisabled() const;
  bool IsDirectxDisabled() const;
  // Both of the above: the painter draws instead of OpenGL.
  bool UseQPainterRenderer() const;
  int32_t DisplayOptions() const { return m_displayOptions; }
  CVyString GetBlackListedDriverInfo() const { return CVyString(m_driverInfo); }
  // "JSON issue checker version …", the parse error, or empty when no file was read.
  QString GetStatusText() const { return m_status; }

  // Writes the quick part of "gl_info.txt" now and hands the slow part to a background thread,
  // which calls the callback when it is done; once per process.
  void WriteGLInfoFile(const CVyString& directory, FinishedCallback* callback) const;
  // True when the file is complete; otherwise waits for the writer (cancelling it first when
  // asked) at most the given milliseconds.
  static bool WaitForGLInfoFileReady(int milliseconds, bool cancel);
  // The path of the file once it was opened; empty before.
  static CVyString GetGLInfoFilePath();

  static void PrintProfileInfo(QTextStream& stream, OPENGL_PROFILE profile);
  // Runs a fixed program with its arguments (no shell) and takes its standard output; at most
  // the given number of one-second waits, ended early by the cancel flag. True when it ended
  // normally and wrote something.
  static bool GetExternalProcessOutput(const QString& program, const QStringList& arguments,
                                       QByteArray& output, const std::atomic<bool>* cancel, int waits);
  // ", name", or only the name while the text is empty.
  static void appendText(QString& text, const QString& name);
  // The printed names of the set bits, in their table order.
  static QString FeatureNames(int64_t features);
  static QString DisplayOptionNames(int32_t options);

  // Tests only: forgets the written file (after waiting for its writer), so that another test
  // can write one.
  static void ResetGLInfoFileForTesting();

private:
  void matchEntries(const DriverInfo& info, const QJsonArray& entries);

  bool m_blacklisted = false;
  bool m_entriesRead = false;
  int32_t m_displayOptions = 0;
  int64_t m_features = 0;
  QString m_driverInfo;
  QString m_status;
};

// The process-wide blacklist, read on the first call from the directory given then.
GLCOMMON_EXPORT const Blacklist& GetGlobalBlacklist(const QString& directory);
} // namespace GLDriver
