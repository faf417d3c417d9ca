// The splash image's rotation kept in the settings (the seed advances every 13 × (n + 1) starts),
// the resolution variants by screen width, the fallback to the plain image, the dialog watch
// that hides the splash screen once, and the finish that waits for the main window's exposure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QWidget>
#include <QWindow>

#include <set>

#include "cvylogging.h"
#include "cvytestutils.h"
#include "startup/vysplashscreen.h"

namespace
{
class Splash : public ::testing::Test
{
protected:
  void SetUp() override { QSettings().remove(QStringLiteral("SplashScreen")); }
  void TearDown() override
  {
    QSettings().remove(QStringLiteral("SplashScreen"));
    CVyTestUtils::SetGUIEnabled(true);
  }
};

TEST_F(Splash, WithoutNumberedImagesTheSeedAdvancesEveryThirteenStarts)
{
  ASSERT_EQ(VySplash::CountNumberedImages(), 0);
  CVyTestUtils::SetGUIEnabled(false);
  QSplashScreen splash;
  for (unsigned int start = 1; start <= 12; ++start) {
    doSplash(&splash, 1000);
    const VySplash::Rotation state = VySplash::ReadRotation();
    EXPECT_EQ(state.seed, 0u) << start;
    EXPECT_EQ(state.calls, start);
  }
  doSplash(&splash, 1000);
  const VySplash::Rotation first = VySplash::ReadRotation();
  EXPECT_NE(first.seed, 0u);
  EXPECT_EQ(first.calls, 0u);
  // The next sequence starts from the new seed and ends 13 starts later with another one.
  for (int start = 0; start < 13; ++start)
    doSplash(&splash, 1000);
  const VySplash::Rotation second = VySplash::ReadRotation();
  EXPECT_NE(second.seed, first.seed);
  EXPECT_EQ(second.calls, 0u);
  EXPECT_FALSE(splash.isVisible());
}

TEST_F(Splash, NineImagesRotateOverTenIndicesAndRenewTheSeedEvery130Starts)
{
  VySplash::Rotation state;
  std::set<int> seen;
  for (int start = 1; start <= 130; ++start) {
    const int index = VySplash::NextImage(state, 9);
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 9);
    seen.insert(index);
    if (start < 130) {
      ASSERT_EQ(state.seed, 0u);
      ASSERT_EQ(state.calls, static_cast<unsigned int>(start));
    }
  }
  EXPECT_EQ(state.calls, 0u);
  EXPECT_NE(state.seed, 0u);
  EXPECT_GT(seen.size(), 5u);

  // Stored state resumes the same sequence: a start from a saved state picks what the
  // uninterrupted run picked.
  VySplash::Rotation a{12345u, 0u};
  std::vector<int> straight;
  for (int i = 0; i < 20; ++i)
    straight.push_back(VySplash::NextImage(a, 9));
  VySplash::Rotation b{12345u, 0u};
  for (int i = 0; i < 20; ++i) {
    VySplash::WriteRotation(b);
    VySplash::Rotation resumed = VySplash::ReadRotation();
    EXPECT_EQ(VySplash::NextImage(resumed, 9), straight[static_cast<size_t>(i)]) << i;
    b = resumed;
  }
}

// A count the rotation never stores (a damaged setting) starts the round again instead of
// discarding that many values; the seed stays.
TEST_F(Splash, ADamagedCountStartsTheRoundAgain)
{
  VySplash::Rotation fresh{777u, 0u};
  const int first = VySplash::NextImage(fresh, 9);
  for (unsigned int calls : {130u, 4000000000u, 4294967295u}) {
    VySplash::Rotation damaged{777u, calls};
    EXPECT_EQ(VySplash::NextImage(damaged, 9), first) << calls;
    EXPECT_EQ(damaged.calls, 1u);
    EXPECT_EQ(damaged.seed, 777u);
  }
}

TEST_F(Splash, ScreenWidthChoosesTheResolutionVariant)
{
  const std::pair<int, const char*> cases[] = {{0, ""},       {1999, ""},    {2000, "-2x"}, {2880, "-2x"},
                                               {3999, "-2x"}, {4000, "-3x"}, {5999, "-3x"}, {6000, "-4x"}};
  for (const auto& c : cases)
    EXPECT_EQ(VySplash::ResolutionSuffix(c.first).toStdString(), c.second) << c.first;
}

TEST_F(Splash, MissingVariantsFallBackToThePlainImage)
{
  EXPECT_EQ(VySplash::ImagePath(0, QStringLiteral("-2x")), QStringLiteral(":/images/splash.png"));
  EXPECT_EQ(VySplash::ImagePath(3, QStringLiteral("-4x")), QStringLiteral(":/images/splash3.png"));
  EXPECT_EQ(VySplash::ImagePath(0, QString()), QStringLiteral(":/images/splash.png"));
}

TEST_F(Splash, ShowingTheSplashLogsBothWidths)
{
  CVyTestUtils::SetGUIEnabled(false);
  VyLogging::CVyLogging::instance()->clearRecentLines();
  QSplashScreen splash;
  doSplash(&splash, 6000);
  const int logical =
    QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry().width() : 6000;
  EXPECT_TRUE(VyLogging::CVyLogging::instance()
                ->recentLines(QString::fromLatin1(VyLogging::kSystemLogChannel))
                .contains(QStringLiteral("Show Splash screen O-Width 6000 C-Width %1").arg(logical)));
}

TEST_F(Splash, TheFirstDialogHidesTheSplashAndTheFilterThenStepsAside)
{
  QSplashScreen splash;
  CVySplashScreenEventFilter filter(&splash);
  qApp->installEventFilter(&filter);
  splash.show();

  QWidget plain;
  plain.show();
  EXPECT_TRUE(splash.isVisible()) << "only dialogs hide the splash";

  QDialog dialog;
  dialog.show();
  EXPECT_FALSE(splash.isVisible());

  // Removed: a splash shown again is left alone by later dialogs.
  splash.show();
  QDialog later;
  later.show();
  EXPECT_TRUE(splash.isVisible());
  qApp->removeEventFilter(&filter);
}
// The finish returns once the main window is exposed, at the latest after a second for one that
// never is, and closes the splash either way.
TEST_F(Splash, FinishWaitsForTheWindowsExposureThenClosesTheSplash)
{
  {
    QSplashScreen splash;
    splash.show();
    QWidget window;
    window.show();
    finishSplash(&splash, &window);
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->isExposed());
    EXPECT_FALSE(splash.isVisible());
  }
  {
    QSplashScreen splash;
    splash.show();
    QWidget hidden;
    QElapsedTimer clock;
    clock.start();
    finishSplash(&splash, &hidden);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_FALSE(splash.isVisible());
  }
  {
    QSplashScreen splash;
    splash.show();
    finishSplash(&splash, nullptr);
    EXPECT_FALSE(splash.isVisible());
  }
}
} // namespace
