// The start-up step: drawings named on the command line are opened by the name given (a file of
// the start folder by its absolute path), a missing one is reported and skipped, and a new drawing is made only when nothing was opened and no file
// open is under way.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "apptestsupport.h"
#include "startup/cvyapplication.h"
#include "support/services/hubtestsupport.h"

namespace noru::test::startup
{
namespace
{
class StartupTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hub.files[L"here.dwg"] = CVyString(L"/drawings/here.dwg");
    hub.files[L"sheets.dst"] = CVyString(L"/drawings/sheets.DST");
    hub.documents.opened = &document;
    CVySingleApplication::m_bOpenFileOnStartUp = false;
  }
  void TearDown() override { CVySingleApplication::m_bOpenFileOnStartUp = false; }

  int start(std::vector<CVyString> names) { return GetApp()->Startup(names); }

  StaticDocument document;
  RecordingHub hub;
  SystemServicesScope scope{&hub};
};

TEST_F(StartupTest, FoundDrawingIsOpenedByTheNameGivenAndNoNewDrawingIsMade)
{
  EXPECT_EQ(start({CVyString(L"here.dwg")}), 1);
  EXPECT_EQ(hub.documents.calls, (std::vector<std::string>{"open:here.dwg:32:-1"}));
}

// A relative name that is a file of the folder the program was started in is that file, also
// where the search paths know none of that name; it opens by its absolute path.
TEST_F(StartupTest, ADrawingOfTheStartFolderIsOpenedByItsAbsolutePath)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QDir().mkpath(folder.filePath(QStringLiteral("plans")));
  QFile drawing(folder.filePath(QStringLiteral("plans/local.dwg")));
  ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
  drawing.close();
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  const int opened = start({CVyString(L"plans/local.dwg")});
  QDir::setCurrent(before);
  EXPECT_EQ(opened, 1);
  const std::string expected =
    "open:" +
    QDir::cleanPath(QDir(folder.path()).absoluteFilePath(QStringLiteral("plans/local.dwg"))).toStdString() +
    ":32:-1";
  EXPECT_EQ(hub.documents.calls, (std::vector<std::string>{expected}));
  EXPECT_TRUE(hub.messages.isEmpty());
}

TEST_F(StartupTest, MissingDrawingIsReportedAndThenANewDrawingIsMade)
{
  EXPECT_EQ(start({CVyString(L"gone.dwg"), CVyString()}), 0);
  EXPECT_EQ(hub.messages, QStringList{QStringLiteral("Error|Cannot find drawing gone.dwg.|0")});
  EXPECT_EQ(hub.documents.calls, (std::vector<std::string>{"new:"}));
}

TEST_F(StartupTest, SheetGroupWithoutItsModuleOpensAsADocument)
{
  start({CVyString(L"sheets.dst")});
  EXPECT_EQ(hub.documents.calls, (std::vector<std::string>{"open:sheets.dst:32:-1"}));
}

TEST_F(StartupTest, FileOpenUnderWaySuppressesTheNewDrawingOnce)
{
  CVySingleApplication::m_bOpenFileOnStartUp = true;
  start({});
  EXPECT_TRUE(hub.documents.calls.empty());
  EXPECT_FALSE(CVySingleApplication::m_bOpenFileOnStartUp);
  start({});
  EXPECT_EQ(hub.documents.calls, (std::vector<std::string>{"new:"}));
}

TEST_F(StartupTest, WithAutoNewOffTheNewDrawingHasNoTemplate)
{
  OdStaticRxObject<services::HostServices> host;
  host.setAUTONEW(false);
  hub.hostServices = &host;
  start({});
  EXPECT_EQ(hub.documents.calls, (std::vector<std::string>{"new:"}));
  hub.hostServices = nullptr;
}
} // namespace
} // namespace noru::test::startup
