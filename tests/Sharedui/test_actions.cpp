// Actions and menus: triggered and the stored checked flag, ownership of what a menu holds, and
// where a menu pops up under a view.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuiverticallayout.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIAction;
using VyUIKit::CVyUIMenu;
using VyUIKit::CVyUIObject;
using VyUIKit::CVyUIVerticalLayout;

namespace
{
// Yields null when the handle is not a QAction; the tests dereference the result directly, so a
// wrong handle type would crash here instead of failing an expectation.
QAction* ActionOf(const CVyUIAction& action) { return qobject_cast<QAction*>(action.getHandle()); }
QMenu* MenuOf(const CVyUIMenu& menu) { return qobject_cast<QMenu*>(menu.getHandle()); }

class Chooser : public CVyUIObject
{
public:
  // sender() identifies the object whose signal is being delivered, so it has to be read inside
  // the handler. The stored pointers are not owned.
  void OnTriggered() { chosen.push_back(sender()); }
  std::vector<CVyUIObject*> chosen;
};
} // namespace

TEST(Action, CheckableActionIsCheckedInsideItsHandler)
{
  CVyUIAction action;
  action.setCheckable(true);
  std::vector<std::pair<bool, bool>> seen; // argument, isChecked() inside
  action.triggered().connect([&](bool checked) { seen.emplace_back(checked, action.isChecked()); });
  // Triggering a checkable QAction flips it from unchecked to checked before it emits. The pair
  // {true, true} shows that the kit's own flag is already updated when its handlers run, not
  // afterwards.
  ActionOf(action)->trigger();
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

TEST(Action, StoredValuesAndWhatReachesTheQAction)
{
  CVyUIAction action;
  int triggers = 0;
  action.triggered().connect([&](bool) { ++triggers; });
  // The action is not checkable here, so the flag lives in the kit object and the QAction does not
  // take part.
  action.setChecked(true);
  EXPECT_EQ(triggers, 0) << "setChecked emits nothing";
  // A QAction that is not checkable triggers with false; that value must not overwrite the stored
  // flag.
  ActionOf(action)->trigger();
  EXPECT_TRUE(action.isChecked()) << "a plain action keeps the set flag";
  action.setData(QStringLiteral("payload"));
  EXPECT_EQ(action.data(), QVariant(QStringLiteral("payload")));
  // Data stays in the kit object, so code that reads it from the QAction gets an invalid QVariant.
  // Text, enabled and visible are forwarded, as the checks below show.
  EXPECT_FALSE(ActionOf(action)->data().isValid());
  action.setText(QStringLiteral("Open"));
  action.setEnabled(false);
  action.setVisible(false);
  EXPECT_EQ(ActionOf(action)->text(), QStringLiteral("Open"));
  EXPECT_FALSE(ActionOf(action)->isEnabled());
  EXPECT_FALSE(ActionOf(action)->isVisible());
}

TEST(Action, DyingActionTakesItsQActionAlong)
{
  auto* action = new CVyUIAction;
  QPointer<QAction> qaction = ActionOf(*action);
  delete action;
  // No events are processed after the delete, so the QAction must go at once and not through
  // deleteLater.
  EXPECT_TRUE(qaction.isNull());
}

TEST(Menu, MemberHandlersTellTheChosenActionBySender)
{
  CVyUIMenu menu;
  auto* open = new CVyUIAction;
  auto* close = new CVyUIAction;
  menu.addAction(open);
  menu.addSeparator();
  menu.addAction(close);
  Chooser chooser;
  open->triggered().connect(static_cast<CVyUIObject*>(&chooser), &Chooser::OnTriggered);
  close->triggered().connect(static_cast<CVyUIObject*>(&chooser), &Chooser::OnTriggered);
  // The separator is an action of the QMenu too: open is at 0, the separator at 1 and close at 2,
  // which is why index 2 is triggered next.
  ASSERT_EQ(MenuOf(menu)->actions().size(), 3);
  MenuOf(menu)->actions().at(2)->trigger();
  EXPECT_EQ(chooser.chosen, std::vector<CVyUIObject*>{close});
}

TEST(Menu, OwnsWhatIsAddedAndClearDeletesTheActions)
{
  auto* menu = new CVyUIMenu;
  auto* action = new CVyUIAction;
  auto* sub = new CVyUIMenu;
  menu->addAction(action);
  menu->addMenu(sub);
  // Both kinds of entry become children of the menu, in the order they were added.
  EXPECT_EQ(menu->children(), (QList<CVyUIObject*>{action, sub}));
  // A submenu appears in its parent QMenu as one action, so one action and one submenu make two.
  EXPECT_EQ(MenuOf(*menu)->actions().size(), 2);

  QPointer<QAction> qaction = ActionOf(*action);
  // Clearing empties the QMenu of both entries but deletes just the action: the submenu remains a
  // child of the kit menu and still dies with it. The raw pointer `action` dangles from here on.
  menu->clear();
  EXPECT_TRUE(qaction.isNull()) << "cleared actions are deleted";
  EXPECT_TRUE(MenuOf(*menu)->actions().isEmpty());
  EXPECT_EQ(menu->children(), QList<CVyUIObject*>{sub});

  // Added after clear() to show that the emptied menu takes ownership again.
  auto* later = new CVyUIAction;
  menu->addAction(later);
  QPointer<QAction> laterAction = ActionOf(*later);
  QPointer<QMenu> frontend = MenuOf(*menu);
  QPointer<QMenu> subFrontend = MenuOf(*sub);
  delete menu;
  EXPECT_TRUE(laterAction.isNull());
  // The QAction is gone straight after the delete, but the QMenus are released by deferred
  // deletion. No event loop is running here, so those events are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frontend.isNull());
  EXPECT_TRUE(subFrontend.isNull());
}

TEST(Menu, ClearLeavesAnActionThatMovedToAnotherOwner)
{
  CVyUIMenu menu;
  CVyUIObject other;
  auto* action = new CVyUIAction;
  menu.addAction(action);
  // Moving the action to another parent takes it out of the menu's ownership, so clear() must go
  // by the current parent and not by what was once added. `other` deletes it in the end.
  action->setParent(&other);
  menu.clear();
  EXPECT_EQ(other.children(), QList<CVyUIObject*>{action});
}

TEST(Menu, PopsUpRightAlignedUnderTheView)
{
  CVyUIVerticalLayout view;
  auto* widget = qobject_cast<QWidget*>(view.getHandle());
  widget->setGeometry(300, 200, 100, 30);
  widget->show();
  CVyUIMenu menu;
  auto* action = new CVyUIAction;
  action->setText(QStringLiteral("A long enough entry"));
  menu.addAction(action);
  int shows = 0;
  menu.aboutToShow().connect([&] { ++shows; });
  // Measured before the popup, because the expected position is computed from this width.
  const int hintWidth = MenuOf(menu)->sizeHint().width();
  menu.popup(&view);
  EXPECT_EQ(shows, 1);
  // The x offset is the view's width plus one, less the menu's width; y is the view's height. With
  // the view at (300, 200) and a hint width of 160, the offset is (-59, 30) and the menu lands at
  // (241, 230).
  EXPECT_EQ(MenuOf(menu)->pos(), widget->mapToGlobal(QPoint(100 + 1 - hintWidth, 30)));
  int hides = 0;
  menu.aboutToHide().connect([&] { ++hides; });
  menu.hide();
  EXPECT_EQ(hides, 1);

  CVyUIMenu lonely;
  lonely.popup(nullptr); // no view: nothing happens
  EXPECT_FALSE(MenuOf(lonely)->isVisible());
}
} // namespace noru::test::sharedui
