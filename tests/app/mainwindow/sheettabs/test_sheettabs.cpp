// The sheet tabs of a drawing window, offscreen: the tabs follow the drawing's tab order, clicks,
// keys and drags become sheet commands, and the tab menu's operations name and place sheets.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

#include "cvymenu.h"
#include "cvyscriptedanswers.h"
#include "docking/cvydlglayoutrename.h"
#include "mainwindow/cvysheettabwidget.h"
#include "mainwindow/cvytabbar.h"
#include "mainwindow/cvytabbarstyle.h"
#include "sheettabstestsupport.h"

namespace noru::test::sheettabs
{
namespace
{
// Drives the tab bar of a shown widget with synthetic events. The helpers read the widget that
// show() creates, so show() comes first in each test.
class SheetTabBarTest : public SheetTabsTest
{
protected:
  void TearDown() override
  {
    // The widget was built on the document that the base TearDown takes away, so it goes first.
    tabs.reset();
    SheetTabsTest::TearDown();
  }

  CVyTabBar* show(const std::vector<std::pair<QString, int>>& sheets)
  {
    // Replaces the drawing and document of an earlier call while the old widget still exists; a
    // test that calls show() again resets tabs beforehand.
    drawingWithSheets(sheets);
    tabs = std::make_unique<CVySheetTabWidget>(document, nullptr);
    tabs->resize(900, 30);
    tabs->show();
    tabs->UpdateLayoutTabs();
    return tabs->sheetTabBar();
  }
  QStringList texts() const
  {
    QStringList shown;
    for (int i = 0; i < bar()->count(); ++i)
      shown << bar()->tabText(i);
    return shown;
  }
  CVyTabBar* bar() const { return tabs->sheetTabBar(); }
  void makeCurrent(const QString& name)
  {
    // Sets the layout in the drawing itself and rebuilds the tabs, so no command is recorded and
    // tests can start with an empty list.
    drawing->setCurrentLayout(layoutNamed(name));
    tabs->UpdateLayoutTabs();
  }
  void mouse(QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    // As Qt reports them: a move names no button but has the left one held, and a release names
    // the left button with none held any more.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, bar()->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(bar(), &event);
  }
  void click(int tab, Qt::KeyboardModifiers modifiers)
  {
    const QPoint at = bar()->tabRect(tab).center();
    mouse(QEvent::MouseButtonPress, at, modifiers);
    mouse(QEvent::MouseButtonRelease, at, modifiers);
  }
  // Presses on one tab, moves in steps to a point of another and lets go there.
  void drag(int from, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    // The press carries no modifier, so a Ctrl drag starts as a plain press and the key counts
    // from the first move on. The moves cover a quarter of the way each, and the fourth ends
    // exactly on the target.
    const QPoint start = bar()->tabRect(from).center();
    mouse(QEvent::MouseButtonPress, start);
    for (int step = 1; step <= 4; ++step)
      mouse(QEvent::MouseMove, start + (to - start) * step / 4, modifiers);
    mouse(QEvent::MouseButtonRelease, to, modifiers);
  }
  QPoint leftHalf(int tab) const
  {
    // A quarter of the width from the centre is the middle of that half: on a tab 40 wide, 10 to
    // the left.
    return bar()->tabRect(tab).center() - QPoint(bar()->tabRect(tab).width() / 4, 0);
  }
  QPoint rightHalf(int tab) const
  {
    return bar()->tabRect(tab).center() + QPoint(bar()->tabRect(tab).width() / 4, 0);
  }

  std::unique_ptr<CVySheetTabWidget> tabs;
};

TEST_F(SheetTabBarTest, EqualTabOrdersKeepAPlaceEachAfterModelWithTheirIdsAndFullNames)
{
  // Sharing order 1 costs neither Alpha nor Beta its tab, and the gap before 3 leaves no empty
  // place: the sheets sit at tabs 1, 2 and 3.
  show({{"Alpha", 1}, {"Beta", 1}, {"Gamma", 3}});
  EXPECT_EQ(texts(), (QStringList{"Model", "Alpha", "Beta", "Gamma"}));
  for (int tab = 1; tab < 4; ++tab) {
    EXPECT_EQ(bar()->layoutOfTab(tab), layoutNamed(texts()[tab]));
    EXPECT_EQ(bar()->tabToolTip(tab), texts()[tab]);
  }
  EXPECT_EQ(bar()->layoutOfTab(bar()->currentIndex()), drawing->currentLayoutId());
  EXPECT_TRUE(sheetHub.sent.isEmpty()) << "a rebuild sends nothing";
}

TEST_F(SheetTabBarTest, LongNamesShowTheirEndsAroundDotsAndStayDistinct)
{
  // Ten characters, "abc", then ten more. The label keeps both tens and puts three dots between
  // them, so at this length it is no shorter than the name.
  const QString twentyThree = QStringLiteral("ABCDEFGHIJabcKLMNOPQRST");
  ASSERT_EQ(twentyThree.size(), 23);
  const QString twentyTwo = QStringLiteral("0123456789ab0123456789");
  ASSERT_EQ(twentyTwo.size(), 22);
  // Has the same first and last ten characters as the first name but four others between them, so
  // both would shorten to the same label. The tooltip still gives the full name.
  const QString sameEnds = QStringLiteral("ABCDEFGHIJxyzwKLMNOPQRST");
  show({{twentyThree, 1}, {twentyTwo, 2}, {sameEnds, 3}});
  EXPECT_EQ(texts()[1], QStringLiteral("ABCDEFGHIJ...KLMNOPQRST"));
  EXPECT_EQ(texts()[1].size(), 23);
  EXPECT_EQ(bar()->tabToolTip(1), twentyThree);
  EXPECT_EQ(texts()[2], twentyTwo) << "22 characters show whole";
  EXPECT_EQ(texts()[3], QStringLiteral("ABCDEFGHIJ...KLMNOPQRST ")) << "a blank keeps it apart";
  EXPECT_EQ(bar()->tabToolTip(3), sameEnds);
}

TEST_F(SheetTabBarTest, ShiftClickSelectsTheRangeFromTheCurrentTabTowardsTheClickedOne)
{
  show({{"S1", 1}, {"S2", 2}, {"S3", 3}, {"S4", 4}, {"S5", 5}});
  makeCurrent("S4");
  ASSERT_EQ(bar()->currentIndex(), 4);
  click(1, Qt::ShiftModifier);
  // The selection is ordered outwards from the current tab, so going left it reads downwards.
  EXPECT_EQ(bar()->selection(), (QList<int>{4, 3, 2, 1}));
  makeCurrent("S2");
  click(5, Qt::ShiftModifier);
  EXPECT_EQ(bar()->selection(), (QList<int>{2, 3, 4, 5}));
  click(3, Qt::ControlModifier);
  EXPECT_EQ(bar()->selection(), (QList<int>{2, 4, 5})) << "Ctrl takes a selected tab out";
  click(3, Qt::ControlModifier);
  // A tab put back goes to the end: the list keeps the order of picking and not that of the tabs.
  EXPECT_EQ(bar()->selection(), (QList<int>{2, 4, 5, 3}));
  EXPECT_TRUE(sheetHub.sent.isEmpty()) << "selecting activates nothing";
}

TEST_F(SheetTabBarTest, AClickActivatesItsSheetOnlyAfterTheDoubleClickInterval)
{
  show({{"North", 1}, {"South", 2}});
  makeCurrent("North");
  click(2, Qt::NoModifier);
  EXPECT_TRUE(sheetHub.sent.isEmpty()) << "a double click may still follow";
  // Runs the event loop so that the bar's delayed activation can fire; it returns once something
  // is sent and gives up after five seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetHub.sent.isEmpty(); }, 5000));
  EXPECT_EQ(sheetHub.sheetCommands(), (QList<QStringList>{{"_ACTIVATE", "South"}}));
  EXPECT_EQ(bar()->previousSheet(), layoutNamed("North"));
}

TEST_F(SheetTabBarTest, CtrlPageDownOnTheLastTabWrapsToModelWithOneActivation)
{
  show({{"North", 1}, {"South", 2}});
  makeCurrent("South");
  bar()->DocumentActivated(document);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
  // Sent to the widget around the bar, not to the bar itself. From South at tab 2 the next tab
  // would be 3, which doesn't exist, so the step goes to 0. The whole list is compared, so a
  // second activation caused by the index change would fail.
  QApplication::sendEvent(tabs.get(), &key);
  EXPECT_EQ(bar()->currentIndex(), 0);
  EXPECT_EQ(sheetHub.sheetCommands(), (QList<QStringList>{{"_ACTIVATE", "Model"}}));
}

TEST_F(SheetTabBarTest, AShakyClickIsNoDragButAMoveBeyondTheStartDistanceIs)
{
  show({{"A", 1}, {"B", 2}, {"C", 3}});
  makeCurrent("A");
  // Well within the start distance, over the right half of its own tab.
  const QPoint press = bar()->tabRect(1).center();
  // Less than half the start distance but at least one pixel: a distance of 10 gives 4, and a
  // distance of 2 would give 0 and is raised to 1.
  const int jitter = std::max(1, QApplication::startDragDistance() / 2 - 1);
  mouse(QEvent::MouseButtonPress, press);
  mouse(QEvent::MouseMove, press + QPoint(jitter, 0));
  EXPECT_TRUE(bar()->dropArrow()->isHidden());
  mouse(QEvent::MouseButtonRelease, press + QPoint(jitter, 0));
  EXPECT_TRUE(sheetHub.sheetCommands().isEmpty()) << "a jittery click moves no sheet";
}

// Where a dropped sheet goes: before the drop tab over its left half, after it over its right
// half, a copy with Ctrl; nothing from or onto the Model tab.
TEST_F(SheetTabBarTest, DroppedSheetsSendTheirTabPositions)
{
  struct Case
  {
    const char* what;
    int from;
    int onto;
    bool left;
    Qt::KeyboardModifiers modifiers;
    QList<QStringList> sent;
  };
  // A move counts the place the sheet leaves. A dropped after tab 3 aims at 4 and lands at 3;
  // dropped before tab 3 it aims at 3 and lands at 2. C moving left to 1 passes no gap, so nothing
  // is subtracted. A copy leaves its original in place, so after tab 2 is simply 3.
  const Case cases[] = {
    {"onto the right half of tab 3", 1, 3, false, Qt::NoModifier, {{"_TABORDER", "A", "3"}}},
    {"onto the left half of tab 3", 1, 3, true, Qt::NoModifier, {{"_TABORDER", "A", "2"}}},
    {"leftwards onto the left half of tab 1", 3, 1, true, Qt::NoModifier, {{"_TABORDER", "C", "1"}}},
    {"copied after tab 2", 1, 2, false, Qt::ControlModifier, {{"_COPY", "A", "A (2)", "3"}}},
    {"onto the Model tab", 1, 0, false, Qt::NoModifier, {}},
    {"the Model tab itself", 0, 2, false, Qt::NoModifier, {}},
  };
  for (const Case& c : cases) {
    show({{"A", 1}, {"B", 2}, {"C", 3}});
    // The dragged sheet is made current first. The empty string fills index 0, so that a tab
    // number picks its own sheet's name.
    makeCurrent(c.from == 0 ? QStringLiteral("Model") : QStringList{"", "A", "B", "C"}[c.from]);
    sheetHub.sent.clear();
    drag(c.from, c.left ? leftHalf(c.onto) : rightHalf(c.onto), c.modifiers);
    EXPECT_EQ(sheetHub.sheetCommands(), c.sent) << c.what;
    EXPECT_TRUE(bar()->dropArrow()->isHidden()) << c.what;
    // The next round's show() replaces the drawing this widget displays.
    tabs.reset();
  }
}

TEST_F(SheetTabBarTest, MovesOfSeveralSheetsLandInTheirOrderBeforeTheTarget)
{
  show({{"S1", 1}, {"S2", 2}, {"S3", 3}, {"S4", 4}, {"S5", 5}});
  struct Case
  {
    QList<int> tabs;
    int target;
    QList<QStringList> sent;
  };
  // Each move is worked out on the order the previous one leaves. For {1, 2} before 4, S1 goes to
  // 3 and the order is S2 S3 S1 S4 S5; S2 then leaves tab 1 and also goes to 3, right behind S1.
  // For {2, 4} before 4, S2 goes to 3 and S4 already stands at 4, so nothing is sent for it. There
  // are six tabs, so target 6 would be the end and 7 is refused.
  const Case cases[] = {
    {{4, 5}, 1, {{"_TABORDER", "S4", "1"}, {"_TABORDER", "S5", "2"}}},
    {{1, 2}, 4, {{"_TABORDER", "S1", "3"}, {"_TABORDER", "S2", "3"}}},
    {{2, 4}, 4, {{"_TABORDER", "S2", "3"}}},
    {{1}, 7, {}},
  };
  // The hub only records the moves, so each case starts again from S1 to S5 without a rebuild.
  for (const Case& c : cases) {
    sheetHub.sent.clear();
    bar()->moveLayouts(c.tabs, c.target);
    EXPECT_EQ(sheetHub.sheetCommands(), c.sent) << c.target;
  }
}

TEST_F(SheetTabBarTest, CopiesTakeTheNextFreeNumberAfterTheirOwn)
{
  show({{"Plan", 1}, {"Plan (2)", 2}, {"Plan (2) old", 3}, {"Plan (0)", 4}, {"Plan (1)", 5}});
  struct Case
  {
    QList<int> tabs;
    int target;
    QList<bool> configurations;
    QList<QStringList> sent;
  };
  // The number in brackets is taken out wherever it stands and a new one is added at the end.
  // "Plan (2) old" loses "(2)", which leaves two blanks between the words, and becomes "Plan  old
  // (3)". For "Plan (0)" both 1 and 2 are taken, so 3 follows. Target 6 is the end of the six tabs
  // and is accepted; 9 is beyond it and sends nothing. In the group, the targets rise by one per
  // copy, and Plan and Plan (2) both get 3 because the recorded copies never enter the drawing.
  const Case cases[] = {
    // Plan (2) exists already, so Plan's copy is Plan (3).
    {{1}, 2, {false}, {{"_COPY", "Plan", "Plan (3)", "2"}}},
    {{2}, 6, {true}, {{"_WITHCFGCOPY", "Plan (2)", "Plan (3)", "6"}}},
    {{3}, 1, {false}, {{"_COPY", "Plan (2) old", "Plan  old (3)", "1"}}},
    {{4}, 1, {false}, {{"_COPY", "Plan (0)", "Plan (3)", "1"}}},
    {{1, 2, 3},
     2,
     {false, false, false},
     {{"_COPY", "Plan", "Plan (3)", "2"},
      {"_COPY", "Plan (2)", "Plan (3)", "3"},
      {"_COPY", "Plan (2) old", "Plan  old (3)", "4"}}},
    {{1}, 9, {false}, {}},
  };
  for (const Case& c : cases) {
    sheetHub.sent.clear();
    bar()->copyLayouts(c.tabs, c.target, c.configurations);
    EXPECT_EQ(sheetHub.sheetCommands(), c.sent) << c.target;
  }
}

TEST_F(SheetTabBarTest, TheFirstCopyOfASheetIsNumberedTwo)
{
  show({{"Plan", 1}});
  // A name without a number counts as the first, so its copy is 2 although "Plan (1)" is free.
  bar()->copyLayouts({1}, 2, {false});
  EXPECT_EQ(sheetHub.sheetCommands(), (QList<QStringList>{{"_COPY", "Plan", "Plan (2)", "2"}}));
  sheetHub.sent.clear();
  tabs.reset();
  // Here 1 is taken by another sheet, so the copy of 0 passes over it to 2.
  show({{"Plan (0)", 1}, {"Plan (1)", 2}});
  bar()->copyLayouts({1}, 3, {false});
  EXPECT_EQ(sheetHub.sheetCommands(), (QList<QStringList>{{"_COPY", "Plan (0)", "Plan (2)", "3"}}));
}

TEST_F(SheetTabBarTest, ANewSheetTakesTheFirstFreeNumberOfTheCommonerPrefix)
{
  struct Case
  {
    std::vector<std::pair<QString, int>> sheets;
    const char* expected;
  };
  // Sheet4 doesn't stop the gap at 3 from being filled. Two Layout names against no Sheet name
  // choose Layout; one of each is a tie and goes to Sheet. Plan has neither prefix, so numbering
  // begins at Sheet1.
  const Case cases[] = {
    {{{"Sheet1", 1}, {"Sheet2", 2}, {"Sheet4", 3}}, "Sheet3"},
    {{{"Layout1", 1}, {"Layout2", 2}}, "Layout3"},
    {{{"Layout1", 1}, {"Sheet1", 2}}, "Sheet2"},
    {{{"Plan", 1}}, "Sheet1"},
  };
  for (const Case& c : cases) {
    show(c.sheets);
    EXPECT_EQ(bar()->getNewSheetName(), QString::fromLatin1(c.expected));
    sheetHub.sent.clear();
    bar()->OnNewLayout();
    EXPECT_EQ(sheetHub.sheetCommands(), (QList<QStringList>{{"_NEW", c.expected}}));
    tabs.reset();
  }
}

TEST_F(SheetTabBarTest, TheModelTabsMenuOffersNoRenameDeleteOrMove)
{
  show({{"North", 1}, {"South", 2}});
  makeCurrent("North");
  // The actions are enabled or disabled for the tab the menu opens on, so their state is read
  // after each opening and before the next.
  auto menuFor = [&](int tab) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, bar()->tabRect(tab).center());
    QApplication::sendEvent(bar(), &event);
    return bar()->contextMenu();
  };
  CVyMenu* menu = menuFor(0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), QStringLiteral("CVyMenu_CVyTabBar_Main"));
  for (CVyTabBar::Action key : {CVyTabBar::kRename, CVyTabBar::kDelete, CVyTabBar::kMoveCopy})
    EXPECT_FALSE(bar()->action(key)->isEnabled()) << bar()->action(key)->text().toStdString();
  EXPECT_FALSE(menu->actions().contains(bar()->action(CVyTabBar::kImportSheet)))
    << "no sheet group module is loaded";
  menu->close();
  menu = menuFor(2);
  for (CVyTabBar::Action key : {CVyTabBar::kRename, CVyTabBar::kDelete, CVyTabBar::kMoveCopy})
    EXPECT_TRUE(bar()->action(key)->isEnabled()) << bar()->action(key)->text().toStdString();
  EXPECT_TRUE(menu->actions().contains(bar()->action(CVyTabBar::kActivateModel)));
  EXPECT_FALSE(bar()->action(CVyTabBar::kPlot)->isEnabled()) << "South is not the current tab";
  menu->close();
}

TEST_F(SheetTabBarTest, DeletingASelectionWithModelDeletesOnlyTheSheetsFromTheRight)
{
  show({{"North", 1}, {"East", 2}, {"South", 3}});
  // Select All takes the sheets but not Model, so the Ctrl click adds tab 0, at the end of the
  // list.
  bar()->OnSelectAll();
  click(0, Qt::ControlModifier);
  ASSERT_EQ(bar()->selection(), (QList<int>{1, 2, 3, 0}));
  QContextMenuEvent event(QContextMenuEvent::Mouse, bar()->tabRect(0).center());
  QApplication::sendEvent(bar(), &event);
  // Delete is offered although the menu was opened on Model, because the selection also holds
  // sheets that can go.
  EXPECT_TRUE(bar()->action(CVyTabBar::kDelete)->isEnabled());
  bar()->contextMenu()->close();
  // Queued ahead of OnDelete, whose message box takes the answer while the call runs.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Ok);
  bar()->OnDelete();
  QList<QStringList> deletes;
  // Only the deletes are compared, as other commands may be sent with them. They run from right to
  // left, so removing South at 3 leaves East and North at 2 and 1.
  for (const QStringList& command : sheetHub.sheetCommands())
    if (command.front() == QLatin1String("_DELETE"))
      deletes << command;
  EXPECT_EQ(deletes, (QList<QStringList>{{"_DELETE", "South"}, {"_DELETE", "East"}, {"_DELETE", "North"}}));

  // Cancel leaves everything as it was.
  sheetHub.sent.clear();
  // The recorded deletes removed nothing, so North is still at tab 1 to be clicked.
  QContextMenuEvent onNorth(QContextMenuEvent::Mouse, bar()->tabRect(1).center());
  QApplication::sendEvent(bar(), &onNorth);
  bar()->contextMenu()->close();
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Cancel);
  bar()->OnDelete();
  EXPECT_TRUE(sheetHub.sent.isEmpty());
}

TEST_F(SheetTabBarTest, ActivateModelThenPreviousReturnsToTheSheet)
{
  show({{"North", 1}, {"South", 2}});
  makeCurrent("South");
  bar()->OnActivateModel();
  // The recorded command doesn't switch the drawing, so the test does it; going back then starts
  // from Model.
  drawing->setCurrentLayout(layoutNamed("Model"));
  bar()->OnActivatePrevious();
  EXPECT_EQ(sheetHub.sheetCommands(), (QList<QStringList>{{"_ACTIVATE", "Model"}, {"_ACTIVATE", "South"}}));
  bar()->OnPlot();
  // Printing goes out as macro text through the variadic overload, so it is found in macros and
  // not among the sheet commands.
  EXPECT_EQ(sheetHub.macros, QStringList{"^P_.PRINT"});
}

TEST_F(SheetTabBarTest, ADoubleClickOpensTheRenameEditWhoseEnterRenamesTheSheet)
{
  show({{"North", 1}, {"South", 2}});
  makeCurrent("North");
  const QPoint at = bar()->tabRect(2).center();
  mouse(QEvent::MouseButtonPress, at);
  mouse(QEvent::MouseButtonRelease, at);
  mouse(QEvent::MouseButtonDblClick, at);
  // Checked before the event loop runs again, so this activation can't come from the delayed
  // click; the double click sent it itself.
  EXPECT_EQ(sheetHub.sheetCommands(), (QList<QStringList>{{"_ACTIVATE", "South"}})) << "made current at once";
  auto* edit = bar()->findChild<CVyLayoutRenameControl*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("South"));
  // The whole name is selected, so typing replaces it: the result is "Harbour" and not
  // "SouthHarbour".
  EXPECT_EQ(edit->selectedText(), QStringLiteral("South"));
  QTest::keyClicks(edit, "Harbour");
  EXPECT_EQ(bar()->tabText(2), QStringLiteral("Harbour")) << "the tab follows the typing";
  QTest::keyClick(edit, Qt::Key_Return);
  // Lets the event loop deal with what Return has posted, such as a deferred deletion, before the
  // bar is searched for the edit.
  QTest::qWait(50);
  // The hub runs no commands, so finding the new name in the drawing shows that the edit renames
  // the sheet directly.
  EXPECT_FALSE(layoutNamed("Harbour").isNull());
  EXPECT_EQ(bar()->findChild<CVyLayoutRenameControl*>(), nullptr);
  EXPECT_EQ(bar()->tabText(2), QStringLiteral("Harbour"));

  // Escape after typing keeps the name; the tab shows it again.
  mouse(QEvent::MouseButtonDblClick, bar()->tabRect(1).center());
  edit = bar()->findChild<CVyLayoutRenameControl*>();
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "Other");
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::qWait(50);
  // The tab followed the typing here too, so Escape has to undo the label as well as leave the
  // drawing alone.
  EXPECT_TRUE(layoutNamed("Other").isNull());
  EXPECT_EQ(bar()->tabText(1), QStringLiteral("North"));

  // No rename edit on the Model tab.
  mouse(QEvent::MouseButtonDblClick, bar()->tabRect(0).center());
  EXPECT_EQ(bar()->findChild<CVyLayoutRenameControl*>(), nullptr);
}

TEST(SheetTabStyle, TheOutlineSlantsAThirdOfTheHeightWithBevelsAtTheBottom)
{
  // A height of 24 gives a slant of 8. The last column is 59 and the last row 23, one less than
  // the width and height, and the right side mirrors the left: the bottom edge runs from 10 to 59
  // - 10 = 49. The final point lies one above the top.
  const QPolygon outline = CVyTabBarCommonStyle::TabOutline(60, 24);
  ASSERT_EQ(outline.size(), 10);
  EXPECT_EQ(outline[2], QPoint(7, 21));
  EXPECT_EQ(outline[3], QPoint(9, 22));
  EXPECT_EQ(outline[4], QPoint(10, 23));
  EXPECT_EQ(outline[5], QPoint(59 - 10, 23));
  EXPECT_EQ(outline[9], QPoint(59, -1));
  CVyTabBarMacStyle style;
  // These metrics are how far a tab's contents move when it is selected; zero keeps the text
  // still.
  EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabShiftHorizontal), 0);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabShiftVertical), 0);
}
} // namespace
} // namespace noru::test::sheettabs
