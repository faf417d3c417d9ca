// GoogleTest main for every test of the tree: a QApplication on the offscreen platform, and a
// private user-data folder per test so that no test touches the real home folder.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "asserts.h"
#include "testapplication.h"

namespace
{
std::unique_ptr<QTemporaryDir> g_processHome;

class UserDataFolderPerTest : public ::testing::EmptyTestEventListener
{
public:
  void OnTestStart(const ::testing::TestInfo&) override
  {
    m_dir = std::make_unique<QTemporaryDir>(QDir(g_processHome->path()).filePath("appdata-XXXXXX"));
    qputenv("VY_VELKRANE_APPDATA_DIR", m_dir->path().toUtf8());
    noru::test::AssertRecorder::clearAll();
  }
  void OnTestEnd(const ::testing::TestInfo&) override
  {
    qunsetenv("VY_VELKRANE_APPDATA_DIR");
    m_dir.reset();
  }

private:
  std::unique_ptr<QTemporaryDir> m_dir;
};
} // namespace

// A plain application; binaries linking noru_testsupport_app run under the program's own.
__attribute__((weak)) std::unique_ptr<QApplication> noruCreateTestApplication(int& argc, char** argv)
{
  return std::make_unique<QApplication>(argc, argv);
}

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  // XDG folders point into a private folder before Qt reads them.
  g_processHome = std::make_unique<QTemporaryDir>();
  const QByteArray home = g_processHome->path().toUtf8();
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", home + "/config");
  qputenv("XDG_DATA_HOME", home + "/data");
  qputenv("XDG_CACHE_HOME", home + "/cache");
  qputenv("XDG_RUNTIME_DIR", home + "/runtime");
  // The machine-wide settings too (SECURELOAD and the other security variables live there): a test
  // that sets one must not change the machine's.
  qputenv("XDG_CONFIG_DIRS", home + "/machine");
  // The tests' add-ins are found by name, as a run of the program is told (see programrun.cpp).
  if (qEnvironmentVariableIsEmpty("NORU_MODULE_PATH"))
    qputenv("NORU_MODULE_PATH", QByteArray(NORU_TEST_ADDIN_DIR));
  QDir().mkpath(QString::fromUtf8(home + "/runtime"));
  QFile::setPermissions(QString::fromUtf8(home + "/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  std::unique_ptr<QApplication> app = noruCreateTestApplication(argc, argv);
  app->setOrganizationName("noru-tests");
  app->setApplicationName("noru-tests");

  noru::test::AssertRecorder::installGlobal();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new UserDataFolderPerTest);
  const int rc = RUN_ALL_TESTS();
  g_processHome.reset();
  return rc;
}
