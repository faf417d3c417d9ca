#pragma once

#include <QString>

#include "cvyaccessors.h"
#include "cvystring.h"
#include "corekernel_export.h"

class QEvent;
class QImage;
class OdGePoint3d;
class CVyDocument;
struct CVyPerceptiveComparisonInput;
struct CVyPerceptiveComparisonMethodOutput;

// A test run's context, installed by the automated-test framework; whoever installs one owns it.
class COREKERNEL_EXPORT IVyTestContext
{
public:
  virtual CVyDocument* GetVyDocument() const = 0;
  virtual void ReportStatus(bool success, const CVyString& message, const CVyString& source,
                            unsigned long code) = 0;
  virtual CVyString GetSourceFolder() const = 0;
  virtual CVyString GetReferenceFolder() const = 0;
  virtual CVyString GetDestinationFolder() const = 0;

protected:
  ~IVyTestContext() = default;
};

// Test support: process-wide switches of automated runs (statics), and the interface of the
// program's test service, registered with SetVyTestUtils (see cvyaccessors.h).
class COREKERNEL_EXPORT CVyTestUtils
{
public:
  // Crash reports are neither shown nor sent (and no session folder is started).
  static bool IsCrashReportSilentMode();
  static void SetCrashReportSilentMode(bool silent);
  // False while the user interface is switched off: composers return empty text and visual
  // updates are skipped. True by default.
  static bool IsGUIEnabled();
  static void SetGUIEnabled(bool enabled);
  // Windows show on a screen: the user interface is on and Qt's platform is neither
  // "offscreen" nor "minimal" (a run without a display shows nobody anything).
  static bool IsDesktopShown();
  // Runs under the automated-test framework, and as one of its parallel workers.
  static bool IsATFMode();
  static void SetATFMode(bool on);
  static bool IsATFMPWorker();
  static void SetATFMPWorker(bool on);
  // The name and program path the test run reports, empty until set.
  static void SetApplicationName(const QString& name);
  static QString GetApplicationName();
  static void SetApplicationFilePath(const QString& path);
  static QString GetApplicationFilePath();

  virtual IVyTestContext* Context() const = 0;
  virtual void InstallTestContext(IVyTestContext* context) = 0;
  virtual void RemoveTestContext(IVyTestContext* context) = 0;
  virtual void CompareImages(const QImage& first, const QImage& second, QImage& difference, int tolerance,
                             int& different, int& near) = 0;
  virtual void CompareImagesWithTolerance(const QImage& first, const QImage& second, QImage& difference,
                                          int tolerance, int background, int& different, int& tolerated,
                                          int& backgroundTolerated) = 0;
  virtual bool CompareImagesPerceptively(const CVyPerceptiveComparisonInput& input,
                                         CVyPerceptiveComparisonMethodOutput& output) = 0;
  virtual bool CompareXML(const CVyString& reference, const CVyString& output, const CVyString& name) = 0;
  virtual void InstallDefaultContext() = 0;
  virtual void RemoveDefaultContext() = 0;
  virtual bool TestGSCapture(QImage& picture) = 0;
  virtual bool TestGSTrackers(QImage& picture, const OdGePoint3d& point, unsigned int flags) = 0;
  virtual bool TestGSTrackers(QImage& picture, QEvent** events, unsigned int flags) = 0;

protected:
  ~CVyTestUtils() = default;
};
