// The right-click menu over docks and toolbars, and the commands its entries send.
#include <QAction>
#include <QMenu>

#include "support/mainwindow/mainwindowtestsupport.h"

using namespace noru::test::mainwindow;

namespace
{
// Looks only at the menu's own entries, not inside submenus, and compares the whole text. An
// absent entry gives null, which the tests below use to show that an entry is not offered.
QAction* actionTexted(QMenu* menu, const QString& text)
{
  for (QAction* action : menu->actions())
    if (action->text() == text)
      return action;
  return nullptr;
}
} // namespace

TEST_F(MainWindowTest, WithNoDrawingOpenNoMenuIsOffered)
{
  EXPECT_EQ(window->createPopupMenu(), nullptr);
}

TEST_F(MainWindowTest, TheMenuListsThePanelsSortedAndCheckedByVisibility)
{
  // A drawing has to be open first, since createPopupMenu returns null without one.
  addDocument(1, true);
  window->show();
  window->ShowMatrixToolbarWindow(false);
  window->ShowPropertiesWindow(true);
  // The caller owns the returned menu, so the pointer deletes it when the test ends.
  std::unique_ptr<QMenu> menu(window->createPopupMenu());
  ASSERT_NE(menu, nullptr);
  QStringList panels;
  for (QAction* action : menu->actions()) {
    // The panels stand before the first separator; entries after it must not enter the sorted
    // list.
    if (action->isSeparator())
      break;
    panels << action->text();
  }
  EXPECT_EQ(panels, (QStringList{QStringLiteral("Command Window"), QStringLiteral("Options Toolbar"),
                                 QStringLiteral("Properties"), QStringLiteral("Tool Matrix")}));
  EXPECT_TRUE(actionTexted(menu.get(), QStringLiteral("Properties"))->isChecked());
  EXPECT_FALSE(actionTexted(menu.get(), QStringLiteral("Tool Matrix"))->isChecked());

  // Entries that would send commands the program does not have are not offered.
  EXPECT_EQ(actionTexted(menu.get(), QStringLiteral("Toolbars...")), nullptr);
  EXPECT_EQ(actionTexted(menu.get(), QStringLiteral("Customize Interface...")), nullptr);
  QAction* lock = actionTexted(menu.get(), QStringLiteral("Lock Location"));
  ASSERT_NE(lock, nullptr);
  EXPECT_NE(lock->menu(), nullptr);
}

TEST_F(MainWindowTest, TheLockSlotsSendNothingUnlessAMenuActionTriggersThem)
{
  // Called directly rather than through a signal, the slots have no QAction as sender.
  window->OnLockFloatingToolbar();
  window->OnLockDockingToolbar();
  EXPECT_TRUE(hub.sent.isEmpty());
}
