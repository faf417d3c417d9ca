/*
 * Checks the process-level helpers as they behave on Linux: neutral window levels, hiding and
 * reshowing the application's windows, system facts, permission bits, install paths and library
 * names. Hiding is remembered between calls, so a test that hides the process also shows it again,
 * or later tests would start hidden.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "cvyutilsmacnative.h"

TEST(UtilsMacNative, WindowLevelsAreNeutral)
{
  QWidget widget;
  // The level 5 is not kept: it reads back as 0, the same answer a null widget gives.
  CVyUtilsMacNative::SetWindowLevel(&widget, 5);
  EXPECT_EQ(CVyUtilsMacNative::GetWindowLevel(&widget), 0);
  EXPECT_EQ(CVyUtilsMacNative::GetWindowLevel(nullptr), 0);
  EXPECT_TRUE(CVyUtilsMacNative::IsDockMenuQuitItemEnabled());
  EXPECT_FALSE(CVyUtilsMacNative::IsBigSurOrHigherVersion());
  EXPECT_EQ(UserBreak(), 0);
}

TEST(UtilsMacNative, HidingTheProcessHidesItsWindowsAndShowingBringsThemBack)
{
  QWidget shown;
  // The control case: showing must restore just the windows that hiding took away, not every
  // widget that exists.
  QWidget neverShown;
  shown.show();
  ASSERT_TRUE(CVyUtilsMacNative::IsApplicationVisible());

  CVyUtilsMacNative::ShowHideThisProcess(false);
  EXPECT_FALSE(CVyUtilsMacNative::IsApplicationVisible());
  EXPECT_FALSE(shown.isVisible());

  CVyUtilsMacNative::ShowHideThisProcess(true);
  EXPECT_TRUE(CVyUtilsMacNative::IsApplicationVisible());
  EXPECT_TRUE(shown.isVisible());
  EXPECT_FALSE(neverShown.isVisible());
}

TEST(UtilsMacNative, WindowDeletedWhileHiddenIsSkipped)
{
  // On the heap so that it can be deleted between hiding and showing; a remembered raw pointer
  // would dangle by then.
  auto* window = new QWidget;
  window->show();
  CVyUtilsMacNative::ShowHideThisProcess(false);
  delete window;
  CVyUtilsMacNative::ShowHideThisProcess(true);
  EXPECT_TRUE(CVyUtilsMacNative::IsApplicationVisible());
}

TEST(UtilsMacNative, SystemFacts)
{
  EXPECT_EQ(CVyUtilsMacNative::GetOSType(), 2);
  EXPECT_FALSE(CVyUtilsMacNative::GetOSVersion().isEmpty());
  const QString report = CVyUtilsMacNative::GetSystemReport();
  EXPECT_TRUE(report.startsWith(QStringLiteral("OS Details: Linux ")));
  EXPECT_TRUE(report.contains(QStringLiteral("CPU(s):")));
}

TEST(UtilsMacNative, ClockIsMonotonicMilliseconds)
{
  const std::uint32_t first = CVyUtilsMacNative::GetTickCount();
  const std::uint32_t second = CVyUtilsMacNative::GetTickCount();
  // Unsigned subtraction survives a wrap of the counter: from 4294967290 to 4 gives 10. A clock
  // running backwards would give a huge difference and fail.
  EXPECT_LE(static_cast<std::uint32_t>(second - first), 1000u);
}

TEST(UtilsMacNative, AccessibleForAllAddsOnlyTheAskedBits)
{
  QTemporaryDir temp;
  const QString path = temp.filePath(QStringLiteral("proxy.xml"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Starts from owner read and write alone, whatever the umask, so a group or other bit found
  // later came from the call.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

  ASSERT_TRUE(CVyUtilsMacNative::SetAccessibleForAll(path, true, false, false));
  const QFileDevice::Permissions p = QFileInfo(path).permissions();
  EXPECT_TRUE(p & QFileDevice::ReadGroup);
  EXPECT_TRUE(p & QFileDevice::ReadOther);
  EXPECT_TRUE(p & QFileDevice::WriteOwner);
  EXPECT_FALSE(p & QFileDevice::WriteOther);
  EXPECT_FALSE(p & QFileDevice::ExeOther);
}

TEST(UtilsMacNative, InstallFoldersAndLibraryNames)
{
  // cleanPath resolves the "..": an executable in /opt/app/bin gives the root /opt/app.
  const QString root = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
  EXPECT_EQ(CVyUtilsMacNative::BundleExecutablePath(), root + QStringLiteral("/bin/"));
  EXPECT_EQ(CVyUtilsMacNative::BundleFrameworksPath(), root + QStringLiteral("/lib/noru/"));
  EXPECT_EQ(CVyUtilsMacNative::BundleResourcesPath(), root + QStringLiteral("/share/noru/"));
  // The .dylib suffix becomes .so, while a .tx module keeps its name.
  EXPECT_EQ(CVyUtilsMacNative::NativeLibraryName(QStringLiteral("lispengine.dylib")),
            QStringLiteral("lispengine.so"));
  EXPECT_EQ(CVyUtilsMacNative::NativeLibraryName(QStringLiteral("Custblocks.tx")),
            QStringLiteral("Custblocks.tx"));
}

TEST(UtilsMacNative, RevealRefusesWhatIsNotThere)
{
  EXPECT_FALSE(CVyUtilsMacNative::RevealInFileManager(QString()));
  EXPECT_FALSE(CVyUtilsMacNative::RevealInFileManager(QStringLiteral("/no/such/folder/drawing.dwg")));
}
