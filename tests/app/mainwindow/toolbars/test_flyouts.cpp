// Flyout buttons: press, hold and release picks a command; the customisation's actions stay its
// own; the cell flow layout of the tool matrix.
#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include "support/mainwindow/mainwindowtestsupport.h"
#include "mainwindow/cvyflyouttoolbutton.h"
#include "toolbartestsupport.h"

using namespace noru::test::toolbars;

namespace
{
class FlyoutTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    target.type = CVyUIToolbarItem::kButton;
    target.owner = &group;
    group.toolbars.Add(&target);
    for (int i = 0; i < 3; ++i) {
      entries.push_back(std::make_unique<FakeToolbarItem>(L"e", L"e"));
      // The actions are children of owner, not of the entries, so deleting an entry, a button or a
      // flyout must leave them alive.
      shared.push_back(new QAction(QStringLiteral("command %1").arg(i), &owner));
      entries.back()->action = shared.back();
      target.children.Add(entries.back().get());
    }
    flyoutItem.type = CVyUIToolbarItem::kFlyout;
    flyoutItem.flyoutId = CVyString(L"TARGET");
    // The flyout item is not in the group's list. It shares the group with the target, and its
    // flyout id "TARGET" is the target's id.
    flyoutItem.owner = &group;
  }

  ToolbarGroup group;
  FakeToolbarItem target{L"TARGET", L"Target"};
  FakeToolbarItem flyoutItem{L"F", L"Flyout"};
  std::vector<std::unique_ptr<FakeToolbarItem>> entries;
  QObject owner;
  std::vector<QAction*> shared;
};
} // namespace

TEST_F(FlyoutTest, PressHoldAndReleaseOverAnEntryRunsItOnceAndTheButtonShowsIt)
{
  QWidget host;
  auto* button = new CVyFlyoutToolButton(&flyoutItem, &host);
  ASSERT_TRUE(button->hasFlyoutToolbar());
  button->setPopupMode(QToolButton::DelayedPopup);
  host.show();
  EXPECT_EQ(button->defaultAction(), shared[0]);

  QSignalSpy picked(shared[1], &QAction::triggered);
  QSignalSpy first(shared[0], &QAction::triggered);
  QTest::mousePress(button, Qt::LeftButton);
  CVyFlyoutToolBar* flyout = button->flyoutToolbar();
  // The delay comes from the style and may be zero. Then the flyout must already be open after the
  // press, and the wait below is skipped.
  const int delay = button->style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, button);
  if (delay > 0) {
    EXPECT_FALSE(flyout->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(flyout->isVisible(), delay + 2000);
  }
  // The Qt Test wait above does not report to GoogleTest, so the state is asserted again here
  // before the release.
  ASSERT_TRUE(flyout->isVisible());
  // The release goes to the flyout, not to the pressed button, at the centre of the second entry
  // in the flyout's own coordinates.
  QTest::mouseRelease(flyout, Qt::LeftButton, Qt::NoModifier, flyout->actionGeometry(shared[1]).center());

  EXPECT_FALSE(flyout->isVisible());
  EXPECT_EQ(picked.count(), 1);
  EXPECT_EQ(first.count(), 0);
  EXPECT_EQ(button->defaultAction(), shared[1]);
}

TEST_F(FlyoutTest, TheFlyoutNeitherTakesNorDeletesTheCustomisationsActions)
{
  // A QPointer turns null when its object is deleted, so the actions can be tested after the
  // button has gone without touching freed memory.
  std::vector<QPointer<QAction>> watched(shared.begin(), shared.end());
  {
    QWidget host;
    auto* button = new CVyFlyoutToolButton(&flyoutItem, &host);
    ASSERT_TRUE(button->hasFlyoutToolbar());
    EXPECT_EQ(button->flyoutToolbar()->actions().size(), 3);
    // Selecting an entry of the flyout must not reparent its action; the parent is checked after
    // the host and its button are destroyed.
    button->flyoutToolbar()->setSelectedAction(shared[2]);
  }
  for (const QPointer<QAction>& action : watched) {
    ASSERT_FALSE(action.isNull());
    EXPECT_EQ(action->parent(), &owner);
  }
}

TEST_F(FlyoutTest, ANameThatFindsNoToolbarOrOnlyAnObsoleteOneGivesNoFlyout)
{
  QWidget host;
  flyoutItem.flyoutId = CVyString(L"NOWHERE");
  EXPECT_FALSE(CVyFlyoutToolButton(&flyoutItem, &host).hasFlyoutToolbar());
  flyoutItem.flyoutId = CVyString(L"TARGET");
  // The name matches again, so the obsolete flag alone is what now denies the flyout.
  target.obsolete = true;
  EXPECT_FALSE(CVyFlyoutToolButton(&flyoutItem, &host).hasFlyoutToolbar());
}

TEST_F(FlyoutTest, ANestedFlyoutThatNamesItsOwnParentIsLeftOut)
{
  FakeToolbarItem loop(L"loop", L"loop");
  loop.type = CVyUIToolbarItem::kFlyout;
  loop.flyoutId = CVyString(L"TARGET");
  loop.owner = &group;
  target.children.Add(&loop);
  QWidget host;
  // Declared after its parent, so it is destroyed first and takes itself out of the host, which
  // then does not delete it a second time.
  CVyFlyoutToolButton button(&flyoutItem, &host);
  ASSERT_TRUE(button.hasFlyoutToolbar());
  // The loop entry opens TARGET, the toolbar it sits in. Were it given a button, building TARGET's
  // flyout would meet the same entry again without end.
  EXPECT_TRUE(button.flyoutToolbar()->findChildren<CVyFlyoutToolButton*>().isEmpty());
}

TEST(FlowLayout, CellsWrapIntoRowsAndHiddenCellsTakeNoPlace)
{
  QWidget panel;
  auto* layout = new CVyFlowLayout(&panel, 1, 1, 1, 24);
  std::vector<QWidget*> cells;
  for (int i = 0; i < 6; ++i) {
    cells.push_back(new QWidget(&panel));
    layout->addWidget(cells.back());
  }
  cells[2]->hide();
  // A cell of 24 and a gap of 1 take 25 pixels after the margin of 1. Three cells end at 75, a
  // fourth would end at 100, so 80 holds three; the five visible cells need two rows.
  EXPECT_EQ(layout->columnCount(80), 3);
  EXPECT_EQ(layout->rowCount(80), 2);
  // Two rows of 24, one gap and two margins: 1 + 24 + 1 + 24 + 1 = 51.
  EXPECT_EQ(layout->heightForWidth(80), 51);
  // A width below one cell still has one column.
  EXPECT_EQ(layout->columnCount(10), 1);

  layout->setGeometry(QRect(0, 0, 80, 200));
  EXPECT_EQ(cells[0]->geometry(), QRect(1, 1, 24, 24));
  // With cells[2] hidden, cells[3] moves up to the third place, x = 1 + 2 * 25 = 51, and cells[4]
  // starts the second row at y = 26.
  EXPECT_EQ(cells[3]->geometry(), QRect(51, 1, 24, 24));
  EXPECT_EQ(cells[4]->geometry(), QRect(1, 26, 24, 24));
  EXPECT_EQ(layout->itemAt(99), nullptr);
  EXPECT_EQ(layout->takeAt(-1), nullptr);
}

TEST_F(FlyoutTest, TheFlyoutOpensAwayFromTheEdgeItsToolbarIsDockedAt)
{
  // The flyout runs across its toolbar: vertical from a top or bottom bar, horizontal from a side
  // bar.
  struct Case
  {
    Qt::ToolBarArea area;
    Qt::Orientation orientation;
  };
  const Case cases[] = {{Qt::TopToolBarArea, Qt::Vertical},
                        {Qt::BottomToolBarArea, Qt::Vertical},
                        {Qt::LeftToolBarArea, Qt::Horizontal},
                        {Qt::RightToolBarArea, Qt::Horizontal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.area));
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(600, 400);
    auto* bar = new QToolBar(&window);
    window.addToolBar(c.area, bar);
    auto* button = new CVyFlyoutToolButton(&flyoutItem, bar);
    bar->addWidget(button);
    window.show();
    button->showFlyout();
    CVyFlyoutToolBar* flyout = button->flyoutToolbar();
    ASSERT_TRUE(flyout->isVisible());
    EXPECT_EQ(flyout->orientation(), c.orientation);
    // Compared with a little slack: the platform may put a window frame around the popup.
    const QRect around(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect shown = flyout->frameGeometry();
    switch (c.area) {
    case Qt::TopToolBarArea:
      // QRect::bottom() is top + height - 1. For a button at y 100 with height 24 it is 123, so
      // the flyout may start at 120 or lower.
      EXPECT_GE(shown.top(), around.bottom() - 3);
      break;
    case Qt::BottomToolBarArea:
      EXPECT_LE(shown.bottom(), around.top() + 3);
      break;
    case Qt::LeftToolBarArea:
      EXPECT_GE(shown.left(), around.right() - 3);
      break;
    default:
      EXPECT_LE(shown.right(), around.left() + 3);
      break;
    }
    button->hideMenu();
    EXPECT_FALSE(flyout->isVisible());
  }
}
