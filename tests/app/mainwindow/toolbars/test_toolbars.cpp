// Where shown toolbars go from their saved records, and how their arrangement is recorded.
#include <QAction>
#include <QLayout>
#include <QMainWindow>

#include "support/mainwindow/mainwindowtestsupport.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "toolbartestsupport.h"

using namespace noru::test::mainwindow;
using noru::test::toolbars::FakeToolbarItem;

namespace
{
class ToolbarsTest : public MainWindowTest
{
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    window->SetInitialized(true);
    window->resize(900, 700);
    window->show();
    registry = window->GetToolBarsImpl();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // registry without checking it.
    ASSERT_NE(registry, nullptr);
  }

  // Makes an item whose record names the wanted place; nothing is shown until SetVisible. The
  // vector holds pointers, so the returned reference stays valid when later calls make it grow.
  FakeToolbarItem& toolbar(const wchar_t* uid, int area, int row, int column, bool floating = false,
                           QPoint position = QPoint())
  {
    items.push_back(std::make_unique<FakeToolbarItem>(uid, uid));
    FakeToolbarItem& item = *items.back();
    item.data.area = area;
    item.data.row = row;
    item.data.column = column;
    item.data.floating = floating;
    item.data.position = position;
    // One button, so that the toolbar has a size.
    buttons.push_back(std::make_unique<FakeToolbarItem>(L"B", L"B"));
    buttons.back()->action = new QAction(QStringLiteral("B"));
    // The child list stores the bare pointer; the buttons vector owns the entry and has to keep it
    // as long as the item is used.
    item.children.Add(buttons.back().get());
    return item;
  }

  CVyToolBarWidget* widgetOf(FakeToolbarItem& item)
  {
    // Null means either that the registry has no object of that name or that the object has no
    // widget, as after hiding.
    CVyToolBarImpl* found = registry->Find(item.GetObjectName());
    return found ? found->GetWidget() : nullptr;
  }

  // Records the live arrangement into the drawing layout and answers (row, column) of the item.
  std::pair<int, int> recorded(FakeToolbarItem& item)
  {
    // This reads layout 1 as it stands. The tests call SaveState first, as the window's present
    // arrangement gets into the layout there.
    const ToolBarData* record = registry->Layout(1).toolBarData(item.GetObjectName(), false);
    // The pair (-9, -9) equals no expected place, so a missing record fails the comparison instead
    // of being dereferenced.
    return record ? std::make_pair(record->row, record->column) : std::make_pair(-9, -9);
  }

  CVyToolBarsImpl* registry = nullptr;
  std::vector<std::unique_ptr<FakeToolbarItem>> items;
  std::vector<std::unique_ptr<FakeToolbarItem>> buttons;
};
} // namespace

TEST_F(ToolbarsTest, ARecordOnARowBetweenTwoRowsBecomesARowOfItsOwn)
{
  FakeToolbarItem& first = toolbar(L"first", Qt::TopToolBarArea, 1, 0);
  FakeToolbarItem& third = toolbar(L"third", Qt::TopToolBarArea, 3, 0);
  FakeToolbarItem& second = toolbar(L"second", Qt::TopToolBarArea, 2, 0);
  registry->SetVisible(&first, true);
  registry->SetVisible(&third, true);
  // Shown last on purpose: rows 1 and 3 already stand, and row 2 has to be put between them, not
  // behind them.
  registry->SetVisible(&second, true);

  ASSERT_NE(widgetOf(second), nullptr);
  EXPECT_EQ(window->toolBarArea(widgetOf(second)), Qt::TopToolBarArea);
  EXPECT_TRUE(window->toolBarBreak(widgetOf(second)));
  // The third toolbar needs its own break as well; without it, it would run on in the second one's
  // row.
  EXPECT_TRUE(window->toolBarBreak(widgetOf(third)));

  registry->SaveState(false, 1, false, nullptr, false);
  // Saved rows are counted from 0 as they stand in the window, so the records 1, 2 and 3 come back
  // as 0, 1 and 2.
  EXPECT_EQ(recorded(first), std::make_pair(0, 0));
  EXPECT_EQ(recorded(second), std::make_pair(1, 0));
  EXPECT_EQ(recorded(third), std::make_pair(2, 0));
}

TEST_F(ToolbarsTest, ThreeTopToolbarsWithTheSecondOnANewLineAreRecordedByLineAndPlace)
{
  FakeToolbarItem& a = toolbar(L"a", Qt::TopToolBarArea, 0, 0);
  FakeToolbarItem& b = toolbar(L"b", Qt::TopToolBarArea, 1, 0);
  FakeToolbarItem& c = toolbar(L"c", Qt::TopToolBarArea, 1, 1);
  registry->SetVisible(&a, true);
  registry->SetVisible(&b, true);
  registry->SetVisible(&c, true);

  registry->SaveState(false, 1, false, nullptr, false);
  EXPECT_EQ(recorded(a), std::make_pair(0, 0));
  EXPECT_EQ(recorded(b), std::make_pair(1, 0));
  // Row 1 holds two toolbars, so c differs from b in the column alone.
  EXPECT_EQ(recorded(c), std::make_pair(1, 1));
  const ToolBarData* record = registry->Layout(1).toolBarData(c.GetObjectName(), false);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->visible);
  EXPECT_EQ(record->area, Qt::TopToolBarArea);
  EXPECT_FALSE(record->floating);
}

// A layout saved while a toolbar is hidden keeps its place between the shown ones, so that it
// comes back where it stood, however often the layout is saved meanwhile.
TEST_F(ToolbarsTest, AHiddenToolbarKeepsItsPlaceInItsRowThroughSavesAndComesBackThere)
{
  FakeToolbarItem& a = toolbar(L"a", Qt::TopToolBarArea, 0, 0);
  FakeToolbarItem& b = toolbar(L"b", Qt::TopToolBarArea, 0, 1);
  FakeToolbarItem& c = toolbar(L"c", Qt::TopToolBarArea, 0, 2);
  for (FakeToolbarItem* item : {&a, &b, &c})
    registry->SetVisible(item, true);
  registry->SaveState(false, 1, false, nullptr, false);
  registry->SetVisible(&b, false);
  // The second pass starts from a layout that was itself saved while b was hidden, which shows a
  // place that would drift from save to save. The toolbar c stays at column 2 although just one
  // shown toolbar stands before it.
  for (int save = 0; save < 2; ++save) {
    registry->SaveState(false, 1, false, nullptr, false);
    EXPECT_EQ(recorded(a), std::make_pair(0, 0)) << save;
    EXPECT_EQ(recorded(b), std::make_pair(0, 1)) << save;
    EXPECT_EQ(recorded(c), std::make_pair(0, 2)) << save;
    const ToolBarData* hidden = registry->Layout(1).toolBarData(b.GetObjectName(), false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->visible);
  }

  registry->SetVisible(&b, true);
  ASSERT_NE(widgetOf(b), nullptr);
  const int at = window->layout()->indexOf(widgetOf(b));
  EXPECT_GT(at, window->layout()->indexOf(widgetOf(a)));
  EXPECT_LT(at, window->layout()->indexOf(widgetOf(c)));
  // No break before b or c means that both are still in a's row; the order alone would not show
  // that.
  EXPECT_FALSE(window->toolBarBreak(widgetOf(b)));
  EXPECT_FALSE(window->toolBarBreak(widgetOf(c)));
}

TEST_F(ToolbarsTest, AFloatingRecordFloatsOnlyWhereAScreenShowsIt)
{
  struct Case
  {
    const wchar_t* uid;
    QPoint position;
    bool floats;
  };
  // The second position lies far outside a usual desktop, so that toolbar must dock although its
  // record says floating.
  const Case cases[] = {{L"onscreen", QPoint(20, 30), true}, {L"offscreen", QPoint(-30000, -30000), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromWCharArray(c.uid).toStdString());
    FakeToolbarItem& item = toolbar(c.uid, Qt::BottomToolBarArea, 0, 0, true, c.position);
    registry->SetVisible(&item, true);
    CVyToolBarWidget* widget = widgetOf(item);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->isFloating(), c.floats);
    // Docked instead: in the area the record names.
    if (!c.floats)
      EXPECT_EQ(window->toolBarArea(widget), Qt::BottomToolBarArea);
    EXPECT_TRUE(registry->IsVisible(&item));
  }
}

TEST_F(ToolbarsTest, HidingDestroysTheWidgetAndUnchecksTheToggleAction)
{
  FakeToolbarItem& item = toolbar(L"t", Qt::TopToolBarArea, 0, 0);
  registry->SetVisible(&item, true);
  CVyToolBarImpl* toolBar = registry->Find(item.GetObjectName());
  ASSERT_NE(toolBar, nullptr);
  EXPECT_TRUE(toolBar->GetAction()->isChecked());

  // The toggle action is what menus show; unchecking it hides the toolbar.
  toolBar->GetAction()->trigger();
  // Hiding removes the widget while the toolbar object stays in the registry, so its action can
  // show the toolbar again. The item is told too: its default state is cleared and destroy() runs
  // once.
  EXPECT_EQ(toolBar->GetWidget(), nullptr);
  EXPECT_FALSE(registry->IsVisible(&item));
  EXPECT_FALSE(item.onByDefault);
  EXPECT_EQ(item.destroyed, 1);

  // Names that differ only in case share the toolbar object.
  FakeToolbarItem twin(L"T", L"twin");
  EXPECT_EQ(registry->Find(twin.GetObjectName()), toolBar);
}

TEST_F(ToolbarsTest, RestoringHidesWhatTheLayoutDoesNotShowAndRebuildsWhatStays)
{
  FakeToolbarItem& kept = toolbar(L"kept", Qt::TopToolBarArea, 0, 0);
  FakeToolbarItem& dropped = toolbar(L"dropped", Qt::TopToolBarArea, 0, 1);
  registry->SetVisible(&kept, true);
  registry->SetVisible(&dropped, true);
  registry->SaveState(false, 1, false, nullptr, false);
  // The key is the item's object name G_dropped in lower case. Just the visible flag changes; the
  // place in the record stays.
  registry->Layout(1).Records()[CVyString(L"g_dropped")].visible = false;
  QPointer<CVyToolBarWidget> before = widgetOf(kept);

  // The two calls differ in the second argument: with 16 the shown toolbar keeps its widget, with
  // 0 it gets a new one. Both hide what the layout marks as not visible.
  registry->RestoreState(1, 16);
  EXPECT_FALSE(registry->IsVisible(&dropped));
  EXPECT_EQ(widgetOf(kept), before.data());

  registry->RestoreState(1, 0);
  // An object given to deleteLater() lives until its deferred delete event is handled. No event
  // loop runs here, so these events are delivered by hand before the old widget is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(registry->IsVisible(&kept));
  EXPECT_TRUE(before.isNull());
  EXPECT_TRUE(registry->Find(kept.GetObjectName())->GetAction()->isChecked());
  EXPECT_FALSE(registry->IsVisible(&dropped));
}

TEST_F(ToolbarsTest, DestroyingAnItemDeletesItsToolbarObject)
{
  FakeToolbarItem& item = toolbar(L"gone", Qt::TopToolBarArea, 0, 0);
  registry->SetVisible(&item, true);
  ASSERT_EQ(registry->ToolBars().size(), 1u);
  // Unlike hiding, this removes the toolbar object from the registry; a null item is accepted and
  // changes nothing.
  registry->Destroy(&item);
  EXPECT_TRUE(registry->ToolBars().empty());
  registry->Destroy(nullptr);
}

TEST_F(ToolbarsTest, PlacingByNumberDocksInTheNamedAreaAndIgnoresUnknownNumbers)
{
  FakeToolbarItem& item = toolbar(L"placed", Qt::TopToolBarArea, 0, 0);
  registry->SetVisible(&item, true);
  CVyToolBarImpl* toolBar = registry->Find(item.GetObjectName());
  ASSERT_NE(toolBar, nullptr);
  // The order matters: 7 is no known place, so it must leave the toolbar at the bottom, where 4
  // has just put it. The last row moves it away again.
  const struct
  {
    int state;
    Qt::ToolBarArea area;
  } rows[] = {{1, Qt::LeftToolBarArea},
              {2, Qt::RightToolBarArea},
              {4, Qt::BottomToolBarArea},
              {7, Qt::BottomToolBarArea},
              {3, Qt::TopToolBarArea}};
  for (const auto& row : rows) {
    toolBar->SetState(row.state, 0, 0);
    ASSERT_NE(toolBar->GetWidget(), nullptr) << row.state;
    EXPECT_EQ(window->toolBarArea(toolBar->GetWidget()), row.area) << row.state;
    EXPECT_EQ(toolBar->GetArea(), static_cast<int>(row.area)) << row.state;
  }
  // 5 hands the toolbar to the tool matrix: no window widget any more.
  toolBar->SetState(5, 0, 0);
  EXPECT_EQ(toolBar->GetWidget(), nullptr);
  // The flag on the item is what records the move into the matrix.
  EXPECT_TRUE(item.inMatrix);
}
