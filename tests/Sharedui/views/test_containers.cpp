// Container views: one currentChanged per change, the scroll area keeping a replaced content's
// widget alive, collapse notifications, and the dock view's content events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>

#include "sharedui/cvyuicontainerviews.h"
#include "sharedui/cvyuidockwidget.h"
#include "sharedui/cvyuilabel.h"

namespace noru::test::sharedui
{
using namespace VyUIKit;

// Changes are kept as a list, not a count, so a missing, repeated or out-of-order notification
// shows up in the comparisons below.
TEST(TabWidget, OneCurrentChangedPerChange)
{
  CVyUITabWidget tabs;
  QList<int> changes;
  tabs.currentChanged().connect([&](int index) { changes << index; });
  // With no tabs the view answers 0, where an empty QTabWidget answers -1, so index 0 does not
  // prove that a tab exists.
  EXPECT_EQ(tabs.currentIndex(), 0);
  tabs.setCurrentIndex(0); // no tab yet
  auto* first = new CVyUILabel;
  auto* second = new CVyUILabel;
  tabs.addTab(first, "One");
  tabs.addTab(second, "Two");
  // Qt makes the first added tab current by itself, moving from -1 to 0; that automatic move must
  // not surface as a change.
  EXPECT_TRUE(changes.isEmpty());
  tabs.setCurrentWidget(second);
  // Tab 1 is already current after setCurrentWidget(second), so this call must add nothing.
  tabs.setCurrentIndex(1);
  CVyUILabel stranger;
  // A widget that is no page leaves tab 1 current, and indexOf answers 2, equal to the tab count,
  // where QTabWidget would answer -1.
  tabs.setCurrentWidget(&stranger);
  EXPECT_EQ(tabs.indexOf(&stranger), 2);
  EXPECT_EQ(changes, QList<int>({1}));
  // Going through the Qt widget bypasses the kit's setters, so the change has to travel back from
  // Qt into both the signal and currentIndex().
  qobject_cast<QTabWidget*>(tabs.getHandle())->setCurrentIndex(0); // the user's tab click
  EXPECT_EQ(changes, QList<int>({1, 0}));
  EXPECT_EQ(tabs.currentIndex(), 0);
  // With two tabs, index 5 has to be tolerated; the following call shows that a real index still
  // works.
  tabs.setTabText(5, "x");
  tabs.setTabText(1, "Second");
  EXPECT_EQ(qobject_cast<QTabWidget*>(tabs.getHandle())->tabText(1), "Second");
}

TEST(TabWidget, FrontendOutlivingTheViewStaysQuietWhileItsPagesGo)
{
  // QPointer turns null when the widget dies, which tells a pending deletion from a finished one.
  QPointer<QTabWidget> frontend;
  int changes = 0;
  {
    CVyUITabWidget tabs;
    tabs.currentChanged().connect([&](int) { ++changes; });
    tabs.addTab(new CVyUILabel, "One");
    tabs.addTab(new CVyUILabel, "Two");
    frontend = qobject_cast<QTabWidget*>(tabs.getHandle());
  }
  // The frontend's deletion was deferred; removing its pages changes its current tab.
  ASSERT_FALSE(frontend.isNull());
  frontend->removeTab(0);
  // No event loop runs here, so deferred deletions stay queued until they are asked for by type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frontend.isNull());
  EXPECT_EQ(changes, 0);
}

TEST(StackedWidget, IndexFollowsTheKit)
{
  CVyUIStackedWidget stack;
  int changes = 0;
  stack.currentChanged().connect([&](int) { ++changes; });
  stack.addPage(new CVyUILabel);
  stack.addPage(new CVyUILabel);
  // Page 0 became current silently when it was added. Going from 0 to 1 is the one change; the
  // repeat and the -1 leave both the index and the count alone.
  stack.setCurrentIndex(1);
  stack.setCurrentIndex(1);
  stack.setCurrentIndex(-1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(stack.currentIndex(), 1);
}

TEST(ScrollableArea, ReplacingTheContentKeepsTheEarlierWidgetAlive)
{
  CVyUIScrollableArea area;
  EXPECT_FALSE(area.horizontalScrollingEnabled());
  EXPECT_FALSE(area.verticalScrollingEnabled());
  auto* first = new CVyUILabel;
  auto* second = new CVyUILabel;
  area.addView(first);
  // QScrollArea::setWidget deletes the widget it held before, so the earlier one has to be taken
  // out first. Otherwise this pointer would turn null and the label would lose its widget.
  QPointer<QObject> firstWidget = first->getHandle();
  area.addView(second);
  auto* qtArea = qobject_cast<QScrollArea*>(area.getHandle());
  EXPECT_EQ(qtArea->widget(), second->getHandle());
  EXPECT_FALSE(firstWidget.isNull());
  EXPECT_EQ(first->getHandle(), firstWidget.data());
  area.setVerticalScrollingEnabled(true);
  EXPECT_EQ(qtArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // Nothing is checked after this call; it has to cope with an area that was never shown.
  area.scrollTo(second);
}

TEST(GroupBox, CollapseNotifiesOncePerChange)
{
  CVyUIGroupBox box;
  QList<bool> states;
  box.onCollapsedStateChanged().connect([&](bool collapsed) { states << collapsed; });
  // The box starts expanded, so this call changes nothing; of the three calls just the middle one
  // may notify.
  box.setCollapsed(false);
  box.setCollapsed(true);
  box.setCollapsed(true);
  EXPECT_EQ(states, QList<bool>({true}));
  box.setTitle("Options");
  EXPECT_EQ(box.title(), "Options");
  auto* label = new CVyUILabel;
  box.addView(label);
  EXPECT_EQ(qobject_cast<QWidget*>(label->getHandle())->parentWidget(), box.getHandle());
}

TEST(DockView, PassesShowAndHideToItsContent)
{
  // Counts deliveries, so an event passed on twice would show as 2. The content is declared before
  // the dock and therefore outlives it.
  struct Content : CVyUILabel
  {
    int shows = 0, hides = 0;
    void showEvent(CVyUIShowEvent*) override { ++shows; }
    void hideEvent(CVyUIHideEvent*) override { ++hides; }
  } content;
  CVyUIDockWidget dock(1);
  CVyUIShowEvent show;
  CVyUIHideEvent hide;
  dock.showEvent(&show); // no content yet
  dock.setWidget(&content);
  dock.showEvent(&show);
  dock.hideEvent(&hide);
  // A count of 1 after two show events means the one sent before setWidget was dropped and not
  // replayed.
  EXPECT_EQ(content.shows, 1);
  EXPECT_EQ(content.hides, 1);
  // The kit view makes no Qt dock of its own: the handle stays null until setHandle supplies one,
  // and raise() has to cope with that.
  EXPECT_EQ(dock.getHandle(), nullptr);
  dock.raise();
}
// The Qt dock is its creator's: deleting the kit view neither deletes nor schedules it.
TEST(DockView, LeavesItsDockToItsCreator)
{
  QPointer<QDockWidget> frame = new QDockWidget;
  auto* dock = new CVyUIDockWidget(1);
  dock->setHandle(frame);
  delete dock;
  // Flushing the queue makes a scheduled deletion take effect now; without it a deleteLater on the
  // frame would go unnoticed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame);
  delete frame;
}
} // namespace noru::test::sharedui
