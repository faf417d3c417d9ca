/*
 * Exercises full-screen switching, the shadow menu entry, the menu bar height and the quit, about
 * and preferences actions on real Qt windows. Both classes are reached through instance(), so
 * state left by one test is seen by the next. The shadow is a hidden entry in a menu bar;
 * getAction yields nothing until installMenuShadow has been given a bar, and the shadow lasts no
 * longer than that bar.
 */
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "cvyuimenumac.h"
#include "cvyuimenumacnative.h"

TEST(UIMenuMacNative, FullScreenOnlyWhenTheStateDiffers)
{
  QMainWindow window;
  window.show();
  CVyUIMenuMacNative::instance()->fullscreen(&window, true);
  EXPECT_TRUE(window.isFullScreen());
  // Asking for the state already held must change nothing; a plain toggle would leave full screen
  // here.
  CVyUIMenuMacNative::instance()->fullscreen(&window, true);
  EXPECT_TRUE(window.isFullScreen());
  CVyUIMenuMacNative::instance()->fullscreen(&window, false);
  EXPECT_FALSE(window.isFullScreen());
  CVyUIMenuMacNative::instance()->fullscreen(nullptr, true);
}

TEST(UIMenuMacNative, ShadowEntryHidesAndShows)
{
  QMenuBar bar;
  QMenu* shadow = bar.addMenu(QStringLiteral("Mac"));
  CVyUIMenuMacNative* native = CVyUIMenuMacNative::instance();
  native->setMenuShadow(shadow);
  native->hideMenuShadow(true);
  EXPECT_FALSE(shadow->menuAction()->isVisible());
  native->hideMenuShadow(false);
  EXPECT_TRUE(shadow->menuAction()->isVisible());
  // The singleton outlives this local bar, so its pointer is dropped before the bar goes; hiding
  // without a shadow must then be harmless.
  native->setMenuShadow(nullptr);
  native->hideMenuShadow(true);
}

TEST(UIMenuMacNative, MenuBarHeightComesFromTheMainWindowAndIsKept)
{
  CVyUIMenuMacNative* native = CVyUIMenuMacNative::instance();
  {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.show();
    const int height = native->menuBarHeight();
    EXPECT_GT(height, 0);
  }
  // Cached once known.
  EXPECT_GT(native->menuBarHeight(), 0);
  EXPECT_FALSE(CVyUIMenuMacNative::IsAppleInterfaceStyleDark());
}

TEST(UIMenuMac, ShadowIsBuiltOnceAndStaysHidden)
{
  CVyUIMenuMac* shadow = CVyUIMenuMac::instance();
  // Holds only while no live shadow from an earlier test exists in the process, because the
  // instance is shared.
  EXPECT_EQ(shadow->getAction(CVyUIMenuMac::kQuit), nullptr); // before the first install
  shadow->installMenuShadow(nullptr);
  EXPECT_EQ(shadow->getAction(CVyUIMenuMac::kQuit), nullptr);

  QMenuBar bar;
  shadow->installMenuShadow(&bar);
  QAction* quit = shadow->getAction(CVyUIMenuMac::kQuit);
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->menuRole(), QAction::QuitRole);
  EXPECT_EQ(shadow->getAction(CVyUIMenuMac::kAbout)->menuRole(), QAction::AboutRole);
  EXPECT_EQ(shadow->getAction(CVyUIMenuMac::kPreferences)->menuRole(), QAction::PreferencesRole);
  EXPECT_EQ(shadow->getAction(3), nullptr);

  // Installing again into the same bar must reuse the shadow: same action pointer, still one entry
  // in the bar.
  shadow->installMenuShadow(&bar);
  EXPECT_EQ(shadow->getAction(CVyUIMenuMac::kQuit), quit);
  ASSERT_EQ(bar.actions().size(), 1);
  EXPECT_FALSE(bar.actions().first()->isVisible());

  shadow->setBlockAppleMenuActions(true);
  EXPECT_FALSE(quit->isEnabled());
  EXPECT_FALSE(shadow->getAction(CVyUIMenuMac::kAbout)->isEnabled());
  shadow->setBlockAppleMenuActions(false);
  EXPECT_TRUE(quit->isEnabled());

  // Without a services hub the macros go nowhere, and nothing breaks.
  quit->trigger();
  shadow->setMenusDisabled(true);
  EXPECT_TRUE(shadow->areMenusDisabled());
  shadow->setMenusDisabled(false);
}

TEST(UIMenuMac, ShadowOfADeletedMenuBarIsBuiltAgain)
{
  CVyUIMenuMac* shadow = CVyUIMenuMac::instance();
  {
    QMenuBar first;
    shadow->installMenuShadow(&first);
    ASSERT_NE(shadow->getAction(CVyUIMenuMac::kAbout), nullptr);
  }
  // The actions went with the bar, so the lookup must answer null instead of a dangling pointer.
  EXPECT_EQ(shadow->getAction(CVyUIMenuMac::kAbout), nullptr);
  shadow->setBlockAppleMenuActions(true); // nothing to block, nothing breaks
  QMenuBar second;
  shadow->installMenuShadow(&second);
  EXPECT_NE(shadow->getAction(CVyUIMenuMac::kAbout), nullptr);
}
