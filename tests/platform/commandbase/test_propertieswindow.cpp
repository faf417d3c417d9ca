/*
 * Checks when the properties palette refreshes, who owns widgets added to it and how a running
 * command disables it. Refresh requests made while it is hidden are merged into one that is served
 * on showing; once visible, each request is served straight away.
 */
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "cvypropertieswindow.h"

TEST(PropertiesWindow, RefreshWaitsUntilThePaletteShows)
{
  CVyPropertiesWindow window;
  QSignalSpy updated(&window, &CVyPropertiesWindow::propertiesUpdated);

  window.UpdateProperties();
  window.UpdateProperties();
  EXPECT_EQ(updated.count(), 0);
  EXPECT_TRUE(window.IsUpdatePending());

  window.show();
  EXPECT_EQ(updated.count(), 1); // both requests served once
  EXPECT_FALSE(window.IsUpdatePending());

  window.UpdateProperties();
  window.On_PICKADD_Changed();
  // One refresh from showing, plus one for each of the two calls above.
  EXPECT_EQ(updated.count(), 3);

  window.hide();
  // A forced update does not wait for the palette to show, so it counts as the fourth.
  window.ForcedUpdate();
  EXPECT_EQ(window.UpdateCount(), 4);
}

TEST(PropertiesWindow, CustomWidgetsAreShownAndHandedBack)
{
  CVyPropertiesWindow window;
  // QPointer turns null if the window deletes the label, which the check after the removal would
  // catch.
  QPointer<QLabel> label = new QLabel(QStringLiteral("extra"));
  window.addCustomWidget(label);
  EXPECT_EQ(label->parentWidget(), &window);
  window.addCustomWidget(label); // once only
  window.removeCustomWidget(label);
  ASSERT_FALSE(label.isNull());
  EXPECT_EQ(label->parentWidget(), nullptr);
  delete label;
  window.removeCustomWidget(nullptr);
}

TEST(PropertiesWindow, DisabledOnCommandGreysThePalette)
{
  CVyPropertiesWindow window;
  window.SetDisabledOnCommand(true);
  CVyUIControl::SetCommandActive(true);
  EXPECT_FALSE(window.isEnabled());
  CVyUIControl::SetCommandActive(false);
  EXPECT_TRUE(window.isEnabled());
}
