// The splash images in the resources: the numbered ones are counted up to the first gap, a
// resolution variant is taken where it exists and the plain image where it does not, and the
// image gets the device pixel ratio of its suffix either way.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>

#include "cvytestutils.h"
#include "startup/vysplashscreen.h"

namespace
{
TEST(SplashImages, NumberedImagesAreCountedUpToTheFirstGap)
{
  // splash1 and splash2 exist, splash3 does not: splash4 is never shown.
  EXPECT_EQ(VySplash::CountNumberedImages(), 2);
}

TEST(SplashImages, VariantsAndTheirFallbacks)
{
  EXPECT_EQ(VySplash::ImagePath(0, QStringLiteral("-2x")), QStringLiteral(":/images/splash-2x.png"));
  EXPECT_EQ(VySplash::ImagePath(1, QStringLiteral("-2x")), QStringLiteral(":/images/splash1-2x.png"));
  EXPECT_EQ(VySplash::ImagePath(2, QStringLiteral("-2x")), QStringLiteral(":/images/splash2.png"));
  EXPECT_EQ(VySplash::ImagePath(1, QString()), QStringLiteral(":/images/splash1.png"));
}

TEST(SplashImages, TheImageTakesTheRatioOfItsSuffix)
{
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const int logical = screen->geometry().width();
  ASSERT_GT(logical, 0);
  CVyTestUtils::SetGUIEnabled(false);
  QSettings().remove(QStringLiteral("SplashScreen"));
  // Over a whole sequence every index comes up, with and without a "-2x" variant.
  const int w = 2000 > 2 * logical ? 2000 : 2 * logical;
  ASSERT_LE(w, 3999) << "the offscreen screen is wider than the test expects";
  for (int start = 0; start < 39; ++start) {
    QSplashScreen splash;
    doSplash(&splash, w);
    ASSERT_FALSE(splash.pixmap().isNull()) << start;
    EXPECT_EQ(splash.pixmap().devicePixelRatio(), w / logical) << start;
  }
  // Below 2000 device pixels the plain images are used at ratio 1.
  QSplashScreen plain;
  doSplash(&plain, 1000);
  EXPECT_EQ(plain.pixmap().width(), 10);
  EXPECT_EQ(plain.pixmap().devicePixelRatio(), 1.0);
  QSettings().remove(QStringLiteral("SplashScreen"));
  CVyTestUtils::SetGUIEnabled(true);
}
} // namespace
