/*
 * Checks how CVyUIControl, mixed into a widget or an action, greys marked controls during a
 * command and refreshes the others when one value changes. Both effects rest on state shared by
 * all controls, so each switch a test flips is flipped back.
 */
#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

#include "cvytestutils.h"
#include "cvyuicontrol.h"

namespace
{
class Combo : public QWidget, public CVyUIControl
{
public:
  QObject* GetQObject() override { return this; }
  int updates = 0;

protected:
  void UpdateInternal() override { ++updates; }
};

// An action is no widget but has an enabled state of its own, so greying must work for both kinds.
class ActionControl : public QAction, public CVyUIControl
{
public:
  QObject* GetQObject() override { return this; }
};
} // namespace

TEST(UIControl, MarkedControlsAreGreyedWhileACommandRuns)
{
  Combo marked;
  Combo unmarked;
  ActionControl action;
  marked.SetDisabledOnCommand(true);
  action.SetDisabledOnCommand(true);

  CVyUIControl::SetCommandActive(true);
  EXPECT_TRUE(CVyUIControl::IsCommandActive());
  EXPECT_FALSE(marked.isEnabled());
  EXPECT_FALSE(action.isEnabled());
  EXPECT_TRUE(unmarked.isEnabled());

  // Marking during a command greys at once; unmarking gives the control back.
  unmarked.SetDisabledOnCommand(true);
  EXPECT_FALSE(unmarked.isEnabled());
  unmarked.SetDisabledOnCommand(false);
  EXPECT_TRUE(unmarked.isEnabled());

  CVyUIControl::SetCommandActive(false);
  EXPECT_TRUE(marked.isEnabled());
  EXPECT_TRUE(action.isEnabled());
}

TEST(UIControl, ValueModifiedRefreshesTheOtherControls)
{
  Combo first;
  Combo second;
  {
    Combo third;
    first.ValueModified();
    // The control that reports the change is not refreshed itself.
    EXPECT_EQ(first.updates, 0);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(third.updates, 1);
  }
  // A destroyed control is no longer reached.
  second.ValueModified();
  EXPECT_EQ(first.updates, 1);

  // With the GUI off the call reaches nobody, so second keeps its count of 1.
  CVyTestUtils::SetGUIEnabled(false);
  first.ValueModified();
  EXPECT_EQ(second.updates, 1);
  CVyTestUtils::SetGUIEnabled(true);
}

TEST(UIControl, BoundToADrawingOrFollowingTheActiveDocument)
{
  Combo follows;
  EXPECT_EQ(follows.GetDatabase(), nullptr);
  EXPECT_TRUE(follows.IsFollowingActiveDocument());
  EXPECT_FALSE(follows.IsDisabledOnCommand());
}

TEST(UIControl, FollowingControlRefreshesWhenADocumentIsActivated)
{
  Combo follows;
  follows.DocumentActivated(nullptr);
  EXPECT_EQ(follows.updates, 1);
  follows.addRef();
  // The control lives on the stack, so a release that deleted it would be fatal.
  follows.release(); // not counted: still alive
  follows.DocumentActivated(nullptr);
  EXPECT_EQ(follows.updates, 2);
}
