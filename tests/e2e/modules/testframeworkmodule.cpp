// An automated-test framework as the program's test service expects one: loaded with "-ld", it
// installs its own test context for the active drawing, with the run's folder as source,
// reference and destination, and prints every status report it is given. NORUATFNODOC puts a
// context without a drawing on top, NORUATFBACK takes it off again; NORUATFXML compares the run's
// "out.xml" with "ref.xml", NORUATFLOOK "b.png" with "a.png" the perceptual way.
#include <QDir>
#include <QImage>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyperceptivecomparisondata.h"
#include "cvytestutils.h"
#include "vycommandmodule.h"

namespace
{
// Answers the test service from the process's present state: the drawing and the three folders are
// worked out anew at each call, so a change of the current directory moves the folders too.
class FrameworkContext : public IVyTestContext
{
public:
  explicit FrameworkContext(bool withDocument) : m_withDocument(withDocument) {}
  // With m_withDocument false this is null even while a drawing is active, which is the sole
  // difference between the two contexts below.
  CVyDocument* GetVyDocument() const override { return m_withDocument ? ACTIVE_DOCUMENT() : nullptr; }
  void ReportStatus(bool success, const CVyString& message, const CVyString& source, unsigned long) override
  {
    // The three texts go into one arg() call, which fills all places in a single pass, so a "%2"
    // inside a message is printed as it stands. Without system services the report is dropped.
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QStringLiteral("FRAMEWORK %1 [%2] from '%3'")
                                 .arg(success ? QStringLiteral("passed") : QStringLiteral("failed"),
                                      message.toQString(), source.toQString())));
  }
  CVyString GetSourceFolder() const override { return CVyString(QDir::currentPath()); }
  CVyString GetReferenceFolder() const override { return CVyString(QDir::currentPath() + QStringLiteral("/ref")); }
  CVyString GetDestinationFolder() const override { return CVyString(QDir::currentPath() + QStringLiteral("/out")); }

private:
  bool m_withDocument;
};

// Both are installed by address, so they have static storage, and uninitApp passes the same
// addresses back for removal before the module goes.
FrameworkContext g_context(true);
FrameworkContext g_noDocument(false);

int noDocument(OdEdCommandContext*)
{
  if (CVyTestUtils* utils = GetVyTestUtils())
    utils->InstallTestContext(&g_noDocument);
  return 5100;
}

int back(OdEdCommandContext*)
{
  if (CVyTestUtils* utils = GetVyTestUtils())
    utils->RemoveTestContext(&g_noDocument);
  return 5100;
}

void say(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text));
}

// A difference is a printed result, not a failed command: the return value is 5100 either way, and
// -5001 only when there is no test service.
int compareXml(OdEdCommandContext*)
{
  CVyTestUtils* utils = GetVyTestUtils();
  if (!utils)
    return -5001;
  const bool same = utils->CompareXML(CVyString(QDir::current().filePath(QStringLiteral("ref.xml"))),
                                      CVyString(QDir::current().filePath(QStringLiteral("out.xml"))), CVyString());
  say(QStringLiteral("FRAMEWORK xml %1").arg(same ? QStringLiteral("same") : QStringLiteral("different")));
  return 5100;
}

int look(OdEdCommandContext*)
{
  CVyTestUtils* utils = GetVyTestUtils();
  if (!utils)
    return -5001;
  // Relative names resolve against the current directory. A file that cannot be read gives a null
  // QImage instead of an error here, so the comparison is still called with it.
  const QImage reference(QStringLiteral("a.png"));
  const QImage comparison(QStringLiteral("b.png"));
  const CVyPerceptiveComparisonMethodInput settings(1.0, 0.25, 0.002, 0.0001, 512, 8, 127.0, 127.0);
  CVyPerceptiveComparisonOutput output;
  const bool ran = utils->CompareImagesPerceptively(CVyPerceptiveComparisonInput(&reference, &comparison, settings), output);
  // The similarity is reduced to two words, so 0.97 prints "below 1" and 1.0 prints "1". The line
  // is printed after a failed comparison too, with whatever output then holds.
  say(QStringLiteral("FRAMEWORK look %1 status %2 similarity %3")
        .arg(ran ? QStringLiteral("ran") : QStringLiteral("failed"))
        .arg(output.status)
        .arg(output.similarity < 1.0 ? QStringLiteral("below 1") : QStringLiteral("1")));
  return 5100;
}

class TestFrameworkModule : public VyCommandModule
{
public:
  void initApp() override
  {
    VyCommandModule::initApp();
    if (CVyTestUtils* utils = GetVyTestUtils())
      utils->InstallTestContext(&g_context);
    else if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QStringLiteral("FRAMEWORK no test service")));
  }
  void uninitApp() override
  {
    if (CVyTestUtils* utils = GetVyTestUtils()) {
      // Contexts come off in the reverse of the order they go on, and this one is asked for even
      // if NORUATFNODOC never ran. Left installed, they would be pointers into an unloaded module.
      utils->RemoveTestContext(&g_noDocument);
      utils->RemoveTestContext(&g_context);
    }
    VyCommandModule::uninitApp();
  }

protected:
  OdString group() const override { return OdString(L"NORUATF"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUATFNODOC"), noDocument),
            VyModuleCommand::create(group(), OdString(L"_NORUATFBACK"), back),
            VyModuleCommand::create(group(), OdString(L"_NORUATFXML"), compareXml),
            VyModuleCommand::create(group(), OdString(L"_NORUATFLOOK"), look)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(TestFrameworkModule)
