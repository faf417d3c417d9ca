// The platform's add-in libraries: only a trusted folder gives one, and every refusal or failure
// is written on the command line with the file and its reason.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "cvyautomationapimanager.h"
#include "fakesystemservices.h"
#include "recordingsecurity.h"
#include "support/paths.h"

namespace
{
class AddInLibraryTest : public ::testing::Test
{
protected:
  void SetUp() override { SetVySecurity(&security); }
  void TearDown() override { SetVySecurity(nullptr); }

  QString lines() const { return hub.writtenLines.join(QLatin1Char('|')); }

  noru::test::FakeSystemServices hub;
  noru::test::SystemServicesScope scope{&hub};
  noru::test::RecordingSecurity security;
  CVyAddInLibraryManager manager;
  QTemporaryDir folder;
};

TEST_F(AddInLibraryTest, ALibraryOfATrustedFolderLoads)
{
  const QString library = noru::test::binDir() + QStringLiteral("/../lib/liblispengine.so");
  ASSERT_TRUE(QFile::exists(library));
  EXPECT_TRUE(manager.LoadLibrary(CVyString(library)));
  // The file judged is the file the name leads to, with its "..", as it is loaded.
  EXPECT_EQ(security.asked, QStringList{QFileInfo(library).canonicalFilePath()});
  EXPECT_TRUE(hub.writtenLines.isEmpty()) << lines().toStdString();
  manager.Uninit();
}

TEST_F(AddInLibraryTest, RefusalsAndFailuresNameTheFileAndTheReason)
{
  const QString damaged = folder.filePath(QStringLiteral("damaged.so"));
  QFile out(damaged);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray(200, 'x'));
  out.close();
  struct Case
  {
    QString file;
    bool trusted;
    const char* reason;
  };
  const Case cases[] = {
    {folder.filePath(QStringLiteral("missing.so")), true, "no such file"},
    {damaged, false, "not in a trusted folder"},
    {damaged, true, "could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    hub.writtenLines.clear();
    security.answer = c.trusted;
    EXPECT_FALSE(manager.LoadLibrary(CVyString(c.file)));
    ASSERT_EQ(hub.writtenLines.size(), 1);
    EXPECT_TRUE(hub.writtenLines[0].contains(c.file)) << lines().toStdString();
    EXPECT_TRUE(hub.writtenLines[0].contains(QString::fromLatin1(c.reason))) << lines().toStdString();
  }
}
} // namespace
