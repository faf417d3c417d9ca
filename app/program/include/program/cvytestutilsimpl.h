#pragma once

#include <QMutex>
#include <QStringList>

#include <vector>

#include "cvyqpxfuncregistrator.h"
#include "cvytestutils.h"

class CVyAPI;

// The context a test gets when its framework brings none: the active document, its drawing's
// folder as source and reference, the system's temporary folder as destination, and status lines
// written to the command line as HTML.
class CVyDefaultTestContext : public IVyTestContext
{
public:
  CVyDefaultTestContext();
  virtual ~CVyDefaultTestContext() = default;
  CVyDocument* GetVyDocument() const override;
  void ReportStatus(bool success, const CVyString& message, const CVyString& source,
                    unsigned long code) override;
  CVyString GetSourceFolder() const override;
  CVyString GetReferenceFolder() const override;
  CVyString GetDestinationFolder() const override;

private:
  mutable CVyString m_sourceFolder;
  CVyString m_destinationFolder;
};

// The test service an automated-test module drives: a stack of test contexts, the vyatf_ LISP
// functions and the VYATF_TR command while a context is installed, and the picture and file
// comparisons.
class CVyTestUtilsImpl : public CVyTestUtils, public CVyQPXFuncRegistrator
{
public:
  CVyTestUtilsImpl();
  ~CVyTestUtilsImpl() override;

  IVyTestContext* Context() const override;
  void InstallTestContext(IVyTestContext* context) override;
  void RemoveTestContext(IVyTestContext* context) override;
  void CompareImages(const QImage& first, const QImage& second, QImage& difference, int tolerance,
                     int& different, int& near) override;
  void CompareImagesWithTolerance(const QImage& first, const QImage& second, QImage& difference, int tolerance,
                                  int background, int& different, int& tolerated,
                                  int& backgroundTolerated) override;
  bool CompareImagesPerceptively(const CVyPerceptiveComparisonInput& input,
                                 CVyPerceptiveComparisonMethodOutput& output) override;
  bool CompareXML(const CVyString& reference, const CVyString& output, const CVyString& name) override;
  void InstallDefaultContext() override;
  void RemoveDefaultContext() override;
  bool TestGSCapture(QImage& picture) override;
  bool TestGSTrackers(QImage& picture, const OdGePoint3d& point, unsigned int flags) override;
  bool TestGSTrackers(QImage& picture, QEvent** events, unsigned int flags) override;

  void RegisterQPXFunctions(CVyDocument* document) override;
  void UnregisterQPXFunctions(CVyDocument* document) override;

  // Two ARGB colours whose red, green and blue differ by at most tolerance in sum.
  static bool IsEqual(unsigned int a, unsigned int b, unsigned int tolerance);
  bool IsCommandRegistered() const;
  // The LISP file of the test framework, only from the program's folder and only when it may be
  // loaded as code; empty otherwise.
  static QString TrustedFunctionsFile();

private:
  std::vector<IVyTestContext*> m_contexts;
  mutable QMutex m_mutex{QMutex::Recursive};
  bool m_commandRegistered = false;
  CVyDefaultTestContext* m_defaultContext = nullptr;
};

// Made by the program's main function when the run asks for the test service, and destroyed
// before it ends; the kernel's GetVyTestUtils answers it in between.
void VyTestUtilsInitialize();
void VyTestUtilsUninitialize();

namespace VyTestQPX
{
IVyTestContext* GetCurrentTestContext();
CVyAPI* GetCurrentTestQPX();
int GetCommandOutput();
}

// Reads a text file as trimmed lines; false when it is missing or cannot be read.
bool VyTestLoadLines(const CVyString& path, QStringList& lines);
