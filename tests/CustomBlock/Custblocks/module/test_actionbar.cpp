// The block editor's action bars over a block-editing session: where a bar is placed and which
// pixel hits which icon, the tracker's bars following the authoring entities, a click that
// selects an action (and tells the palette), a drag that moves a bar and saves it, a right
// press that opens the shortcut menu, and the menus' commands and active action.
#include "moduletestsupport.h"

#include "Custblocks/ui/VyActionBar.h"
#include "Custblocks/ui/VyActionBarTracker.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvyhittestinfo.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"
#include "support/fakesystemservices.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace noru::test::custblocks;

namespace
{
// Counts the custom events of one type a widget is sent.
class EventCounter : public QObject
{
public:
  explicit EventCounter(int type) : m_type(type) {}
  int count = 0;
  // Returning false lets the event go on to the widget, so counting does not change what the
  // widget does with it.
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (int(event->type()) == m_type)
      ++count;
    return false;
  }

private:
  int m_type;
};

// Runs the tracker against a real editing session on the master block, with a faked document, main
// frame and view. The tests feed it mouse events in pixels and read the result from the bars, the
// selection set and the entities.
class ActionBarTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    // The base has to come first: it registers the module that makeMaster and service() depend on.
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    selection = std::make_unique<CVySelectionSetImplPrivate>(document, true);
    // The document gets a plain pointer while the fixture keeps the ownership, so TearDown must
    // clear it before the set is destroyed.
    document->mainSelection = selection.get();
    hub.mainFrame = &frame;
    master = makeMaster(drawing);
    ASSERT_FALSE(master.isNull());
    {
      // A table action besides the master's own: its menu offers the value table.
      CVyDbCustBlockGraphPtr graph = service()->GetGraph(master, OdDb::kForWrite);
      ASSERT_FALSE(graph.isNull());
      CVyCustBlockLookupActionPtr table = CVyCustBlockLookupAction::createObject();
      // Appended before the session starts, so that the session makes an entity for it as well. It
      // is linked to no parameter and therefore gets no bar, which keeps the number of bars at
      // four.
      graph->AppendNode(table);
      lookup = table->GetElementId();
    }
    // The parameters and actions exist as entities in the block from here on, so the searches
    // below have to come after this call.
    service()->AfterBEDITStarted(document, master, master, false);
    ASSERT_TRUE(service()->IsBEDITActive(document));
    // 400 by 300 pixels over 30 units: 10 pixels a unit, the origin in the middle.
    view.setDeviceSize(400, 300);
    view.setFieldHeight(30);
    width = CVyCustBlockElementUtilsPE::SearchForEntity(master, linear);
    ASSERT_FALSE(width.isNull());
    OdDbBlockTableRecordPtr block = master.safeOpenObject();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (!CVyDbCustBlockActionEntity::cast(it->objectId().openObject().get()).isNull()) {
        actions.push_back(it->objectId());
        tracker.OnActionEntityAdded(it->objectId());
      }
    // Parameters and grips pass through the tracker without effect.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      tracker.OnActionEntityAdded(it->objectId());
  }
  void TearDown() override
  {
    // The bars are dropped while the session's entities still exist. The frame and selection
    // pointers are cleared next, and the module goes last, since service() is needed to end the
    // session.
    tracker.Clear();
    service()->BeforeBEDITEnded(document, true);
    hub.mainFrame = nullptr;
    document->mainSelection = nullptr;
    ModuleTest::TearDown();
  }

  // The action entity of the width parameter (its stretch).
  OdDbObjectId stretch() const
  {
    // The stretch is recognized by the parameter it belongs to. A null id means the session made
    // no such entity.
    for (const OdDbObjectId& id : actions)
      if (CVyActionBarTracker::GetParameterEntityId(id) == width)
        return id;
    return OdDbObjectId();
  }
  // A bar's position is the world point of its upper left corner. Adding (5,5) pixels to the
  // result, as the tests do, lands inside the first icon.
  QPointF barOrigin(const CVyActionBar* bar) const { return view.WorldToScreen(bar->GetPosition()); }

  // One mouse event through the tracker as the input point manager hands it: the update, then
  // the action for presses and releases. The answer of the action, or false for a move.
  bool mouse(QEvent::Type type, const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
  {
    // Qt reports the buttons still held after the event, hence none for a release. A move carries
    // the left button here, as it would in the middle of a drag.
    QMouseEvent event(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    hit.Initialize(&view, &event);
    // The context is new for each event, so whatever has to last from press to release, such as a
    // running drag, is kept in the tracker.
    CVyTrackerContext context(document, &view);
    // The update finds the icon under the cursor, and the action then works on it; the order
    // cannot be swapped.
    tracker.Update(&context, &hit);
    if (type == QEvent::MouseMove)
      return false;
    return tracker.DoAction(&context, &hit);
  }
  int postedPaletteUpdates(const std::function<void()>& step)
  {
    EventCounter counter(1268);
    frame.GetVyWidget()->installEventFilter(&counter);
    step();
    // Posted events wait in the queue until they are sent. This has to happen while the filter is
    // still installed, or the count would stay at zero.
    QCoreApplication::sendPostedEvents();
    frame.GetVyWidget()->removeEventFilter(&counter);
    return counter.count;
  }

  // Members are destroyed from last to first, so the tracker goes before the view, the selection
  // and the drawing it worked with.
  CVyDatabaseImplPtr drawing;
  noru::test::documents::FakeDocument* document = nullptr;
  std::unique_ptr<CVySelectionSetImplPrivate> selection;
  noru::test::FakeMainFrame frame;
  OdDbObjectId master, width;
  int lookup = 0;
  std::vector<OdDbObjectId> actions;
  CVyView view;
  CVyHitTestInfo hit;
  CVyActionBarTracker tracker;
};

TEST_F(ActionBarTest, ANewBarSitsAtTheDefaultPlaceMovedByTheOffsetAndIsKeptAsTheCurrentPlace)
{
  OdGePoint3d defaultPlace;
  {
    CVyDbCustBlockParameterEntityPtr entity = width.safeOpenObject();
    defaultPlace = entity->GetDefaultActivityIconPosition();
    // The session gave it the parameter's kept place; without one the bar goes beside it.
    entity->upgradeOpen();
    // With the flag off the point given is not used, so the origin here is just a filler.
    entity->SetDefinedActivityIconPosition(false, OdGePoint3d::kOrigin);
  }
  CVyActionBar bar(width, OdGeVector3d(2, -2, 0));
  EXPECT_TRUE(bar.GetPosition().isEqualTo(defaultPlace + OdGeVector3d(2, -2, 0)));
  // Making the bar has already written to the entity: the place it chose is stored there as the
  // current one.
  CVyDbCustBlockParameterEntityPtr entity = width.safeOpenObject();
  EXPECT_TRUE(entity->UseCurrentActivityIconPosition());
  EXPECT_TRUE(entity->GetCurrentActivityIconPosition().isEqualTo(bar.GetPosition()));
  // Let go here because the next block opens the same entity for writing.
  entity.release();

  // A parameter with a defined place keeps it: the offset is not added.
  {
    CVyDbCustBlockParameterEntityPtr write = width.safeOpenObject(OdDb::kForWrite);
    write->SetDefinedActivityIconPosition(true, OdGePoint3d(7, 8, 0));
  }
  CVyActionBar defined(width, OdGeVector3d(2, -2, 0));
  // With the offset added the bar would stand at (9,6).
  EXPECT_TRUE(defined.GetPosition().isEqualTo(OdGePoint3d(7, 8, 0)));
  // Nothing that opens gives a bar at the origin.
  CVyActionBar none(OdDbObjectId(), OdGeVector3d(2, -2, 0));
  // The offset is left out here as well; otherwise the bar would be at (2,-2).
  EXPECT_TRUE(none.GetPosition().isEqualTo(OdGePoint3d::kOrigin));
}

TEST_F(ActionBarTest, EachPixelOfABarHitsTheIconUnderItAndTheBoundsAreIncluded)
{
  CVyActionBar bar(width, OdGeVector3d(0, 0, 0));
  // At 10 pixels a unit with the origin in the middle of 400 by 300, this is the pixel (150,100),
  // well inside the view.
  bar.SetPosition(OdGePoint3d(-5, 5, 0));
  std::vector<CVyActionBarItem*> items;
  for (int i = 0; i < 3; ++i) {
    // The items are made directly, so the bar accepts actions of other parameters. Appending by
    // entity id would refuse them, as the next test shows.
    items.push_back(new CVyActionBarItem(actions[std::size_t(i)]));
    bar.AppendItem(items.back());
  }
  ASSERT_EQ(bar.GetItemCount(), 3u);
  const QPointF o = barOrigin(&bar);
  const struct
  {
    // An icon takes 22 pixels of width, so the borders lie at 22, 44 and 66. A pixel on a border
    // belongs to the icon on its right: 21.9 hits item 0 and 22 hits item 1. At 66 there is no
    // further icon, so nothing is hit. Downwards 22 still counts and 22.5 does not.
    double dx, dy;
    int item; // -1: none
  } rows[] = {
    {0, 0, 0},     {21.9, 10, 0}, {22, 10, 1},  {43.9, 0, 1}, {44, 0, 2},   {44, 22, 2},
    {65.9, 22, 2}, {66, 10, -1},  {10, 22.5, -1}, {10, -0.5, -1}, {-0.1, 10, -1}, {70, 10, -1},
  };
  for (const auto& row : rows) {
    const CVyActionBarItem* found = bar.SelectItem(o + QPointF(row.dx, row.dy), &view);
    EXPECT_EQ(found, row.item < 0 ? nullptr : items[std::size_t(row.item)]) << row.dx << "," << row.dy;
  }
  // A hidden bar is hit by nothing.
  bar.SetVisible(false);
  EXPECT_EQ(bar.SelectItem(o + QPointF(5, 5), &view), nullptr);
  // Taking an item out leaves it to the caller; appending it again puts it last.
  EXPECT_TRUE(bar.RemoveItem(items[0]));
  EXPECT_FALSE(bar.HasItem(items[0]));
  // The order is now items 1, 2, 0, so index 2 holds the one put back. This also returns it to the
  // bar, which the caller would otherwise have to delete.
  bar.AppendItem(items[0]);
  EXPECT_EQ(bar.GetItem(2), items[0]);
  // An index past the last item gives null.
  EXPECT_EQ(bar.GetItem(3), nullptr);
}

TEST_F(ActionBarTest, TheTrackerKeepsOneBarPerParameterWithActionsAndDropsItWithItsLastAction)
{
  // The width, corner, mirror and alignment parameters each drive one action.
  EXPECT_EQ(tracker.GetActionBars().size(), 4u);
  const OdDbObjectId action = stretch();
  ASSERT_FALSE(action.isNull());
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetItemCount(), 1u);
  EXPECT_EQ(bar->GetItem(0u)->GetActionType(), 6) << "a stretch";
  {
    // In error exactly when its element is not valid (the stretch has no frame yet).
    CVyDbCustBlockEntityPtr entity = action.safeOpenObject();
    // The icon stands for an entity, but validity is a matter of the element in the graph, so the
    // way leads from the entity's element id to the node.
    CVyDbCustBlockGraphPtr graph = service()->GetGraph(master, OdDb::kForRead);
    ASSERT_FALSE(graph.isNull());
    CVyCustBlockElementPtr element = graph->GetNode(entity->GetAssociatedElement());
    ASSERT_FALSE(element.isNull());
    // Compared with the element's own answer, not with a fixed value, so the check still holds if
    // the stretch becomes valid.
    EXPECT_EQ(bar->GetItem(0u)->IsError(), !element->IsValid());
  }
  // Added twice, it is still one icon.
  tracker.OnActionEntityAdded(action);
  EXPECT_EQ(bar->GetItemCount(), 1u);
  // An action of another parameter is refused by this bar.
  for (const OdDbObjectId& other : actions)
    if (other != action)
      EXPECT_EQ(bar->AppendItem(other), nullptr);

  // This was the bar's one icon, so the bar is destroyed and the pointer above no longer holds.
  // The checks that follow ask the tracker again.
  tracker.OnActionEntityRemoved(action);
  EXPECT_EQ(tracker.GetActionBar(width), nullptr) << "its last action went";
  EXPECT_EQ(tracker.GetActionBars().size(), 3u);
  tracker.OnActionEntityAdded(action);
  ASSERT_NE(tracker.GetActionBar(width), nullptr) << "back with its action";
  EXPECT_EQ(tracker.GetActionBar(width)->GetItemCount(), 1u);
}

TEST_F(ActionBarTest, AClickSelectsTheActionTellsThePaletteAndAClickAgainLetsItGo)
{
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  const QPointF icon = barOrigin(bar) + QPointF(5, 5);
  const OdDbObjectId action = stretch();
  const OdGePoint3d before = bar->GetPosition();

  // Press and release together must send one update, not one apiece. Both answer true, meaning
  // that the tracker has used them up.
  EXPECT_EQ(postedPaletteUpdates([&] {
              EXPECT_TRUE(mouse(QEvent::MouseButtonPress, icon));
              EXPECT_TRUE(tracker.IsEager()) << "the press belongs to the bar";
              EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, icon));
            }),
            1);
  EXPECT_TRUE(selection->IsMember(action));
  ASSERT_NE(tracker.GetSelectedItem(), nullptr);
  EXPECT_EQ(tracker.GetSelectedItem()->GetActionEntityId(), action);
  EXPECT_TRUE(bar->GetPosition().isEqualTo(before)) << "a click does not move the bar";

  // A click on another action moves the selection.
  CVyActionBar* other = nullptr;
  for (const auto& entry : tracker.GetActionBars())
    if (entry.first != width)
      other = entry.second.get();
  ASSERT_NE(other, nullptr);
  // Ten units are 100 pixels, while a bar with one icon is 22 wide, so the two bars cannot overlap
  // and the click is sure to mean this one. The pixel is worked out after the move for the same
  // reason.
  other->SetPosition(bar->GetPosition() + OdGeVector3d(10, 0, 0));
  const QPointF otherIcon = barOrigin(other) + QPointF(5, 5);
  mouse(QEvent::MouseButtonPress, otherIcon);
  mouse(QEvent::MouseButtonRelease, otherIcon);
  // The newly clicked action replaces the earlier one instead of joining it in the set.
  EXPECT_FALSE(selection->IsMember(action));
  EXPECT_TRUE(selection->IsMember(other->GetItem(0u)->GetActionEntityId()));

  // Clicked again, it leaves the set and nothing is selected.
  mouse(QEvent::MouseButtonPress, otherIcon);
  mouse(QEvent::MouseButtonRelease, otherIcon);
  EXPECT_TRUE(selection->IsEmpty());
  EXPECT_EQ(tracker.GetSelectedItem(), nullptr);

  // A selection emptied elsewhere deselects.
  mouse(QEvent::MouseButtonPress, icon);
  mouse(QEvent::MouseButtonRelease, icon);
  ASSERT_NE(tracker.GetSelectedItem(), nullptr);
  selection->Clear();
  // The set was emptied without a click, so the tracker learns of it through this call and must
  // drop its selected item to stay in step.
  tracker.OnMainSelectionSetChanged();
  EXPECT_EQ(tracker.GetSelectedItem(), nullptr);
}

TEST_F(ActionBarTest, ADragMovesTheBarByTheCursorsWorldDistanceAndSavesWhereItWasDropped)
{
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  const OdGePoint3d start = bar->GetPosition();
  const QPointF icon = barOrigin(bar) + QPointF(5, 5);
  ASSERT_TRUE(mouse(QEvent::MouseButtonPress, icon));
  // A press alone counts as the start of a drag. Whether it turns out to be a click is decided by
  // the release.
  EXPECT_TRUE(tracker.IsDragging());
  mouse(QEvent::MouseMove, icon + QPointF(30, 0));
  EXPECT_TRUE(tracker.IsEager()) << "the whole drag";
  // 30 pixels right and 20 down: 3 units right, 2 down.
  ASSERT_TRUE(mouse(QEvent::MouseButtonRelease, icon + QPointF(30, 20)));
  EXPECT_FALSE(tracker.IsDragging());
  const OdGePoint3d dropped = start + OdGeVector3d(3, -2, 0);
  // The place has gone from world to pixels and back, which can leave a rounding error, so it is
  // compared within 1e-9.
  EXPECT_TRUE(bar->GetPosition().isEqualTo(dropped, OdGeTol(1e-9))) << bar->GetPosition().x << "," << bar->GetPosition().y;
  EXPECT_TRUE(selection->IsEmpty()) << "a drag selects nothing";
  {
    CVyDbCustBlockParameterEntityPtr entity = width.safeOpenObject();
    // The drop is also written to the parameter entity, which is what a bar made later would read.
    EXPECT_TRUE(entity->GetCurrentActivityIconPosition().isEqualTo(dropped, OdGeTol(1e-9)));
  }
  // A change of the parameter that leaves its geometry keeps the bar where it was dropped.
  tracker.OnActionEntityModified(width);
  // The parameter's points are the same as before, so this notice must not send the bar back to
  // its default place.
  EXPECT_TRUE(bar->GetPosition().isEqualTo(dropped, OdGeTol(1e-9)));
  // Reset puts it back beside the parameter.
  tracker.ResetIcons(width);
  OdGePoint3d defaultPlace;
  {
    CVyDbCustBlockParameterEntityPtr entity = width.safeOpenObject();
    defaultPlace = entity->GetDefaultActivityIconPosition();
  }
  // After a reset the bar stands at the default place plus the tracker's standard offset, so the
  // dragged distance is gone.
  EXPECT_TRUE(bar->GetPosition().isEqualTo(defaultPlace + CVyActionBarTracker::StandardOffset()));
}

TEST_F(ActionBarTest, ACommandStartedDuringADragEndsItWithoutSavingThePlace)
{
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  OdGePoint3d saved;
  {
    CVyDbCustBlockParameterEntityPtr entity = width.safeOpenObject();
    // Read before the press, as it is the value that must still be stored when the drag is broken
    // off.
    saved = entity->GetCurrentActivityIconPosition();
  }
  const QPointF icon = barOrigin(bar) + QPointF(5, 5);
  ASSERT_TRUE(mouse(QEvent::MouseButtonPress, icon));
  // Set between press and move, so the drag is already running when the document begins to report
  // a script. The next update notices it and ends the drag.
  document->context.script = true;
  mouse(QEvent::MouseMove, icon + QPointF(30, 0));
  EXPECT_FALSE(tracker.IsDragging());
  EXPECT_EQ(tracker.GetHoveredItem(), nullptr);
  // The drag is gone by now, so the tracker leaves the release to others and writes no place.
  EXPECT_FALSE(mouse(QEvent::MouseButtonRelease, icon + QPointF(30, 0))) << "the release is not the bar's";
  document->context.script = false;
  CVyDbCustBlockParameterEntityPtr entity = width.safeOpenObject();
  EXPECT_TRUE(entity->GetCurrentActivityIconPosition().isEqualTo(saved));
}

TEST_F(ActionBarTest, ARightPressOnAnIconOpensItsMenuAndOneBesideTheBarsIsNotTaken)
{
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  const QPointF icon = barOrigin(bar) + QPointF(5, 5);
  // One hundred pixels away on both axes is outside the bar, and the press is left for whoever
  // comes next.
  EXPECT_FALSE(mouse(QEvent::MouseButtonPress, icon + QPointF(100, 100), Qt::RightButton));
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), OdDbObjectId());
  EXPECT_TRUE(mouse(QEvent::MouseButtonPress, icon, Qt::RightButton));
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), stretch());
  // Hiding the menu lets it go.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<CVyActionBarContextMenu*>(widget))
      menu->hide();
  for (QWidget* widget : frame.GetVyWidget()->findChildren<CVyActionBarContextMenu*>())
    widget->hide();
  // Deferred deletes are not carried out by an ordinary sendPostedEvents call outside an event
  // loop, so they are asked for by type. The active action is given up when the menu is really
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), OdDbObjectId());
}

// The entries' texts, top to bottom, submenus as "title>entry"; separators as "-".
QStringList entries(const QMenu* menu)
{
  QStringList texts;
  // A submenu is listed through its entries and gets no line of its own, so one without entries
  // would leave no trace in the list.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      texts << QStringLiteral("-");
    else if (action->menu())
      for (QAction* inner : action->menu()->actions())
        texts << action->text() + QStringLiteral(">") + inner->text();
    else
      texts << action->text();
  }
  return texts;
}

TEST_F(ActionBarTest, TheMenuOffersTheActionsCommandsAndEachEntrySendsItsOwn)
{
  const OdDbObjectId action = stretch();
  bool shown = true;
  int calls = 0;
  // The callback receives true for show and false for hide. The counter makes sure that each
  // command calls it once.
  CVyActionBarContextMenu menu(action, [&](bool show) {
    shown = show;
    ++calls;
  });
  ASSERT_TRUE(menu.Build());
  EXPECT_EQ(entries(&menu), (QStringList{"Delete", "-", "Activity Selection Set>New Selection Set",
                                         "Activity Selection Set>Modify Selection Set", "-", "Rename Activity",
                                         "-", "Show All Activities", "Hide All Activities"}));
  // The slots are called directly, so the value table command can be checked on a stretch although
  // its menu does not offer that entry.
  const struct
  {
    void (CVyActionBarContextMenu::*slot)();
    const char* sent;
  } rows[] = {
    {&CVyActionBarContextMenu::OnDelete, "_CBREMOVEACTIVITY"},
    {&CVyActionBarContextMenu::OnLookupTable, "_CBVALUETABLE"},
    {&CVyActionBarContextMenu::OnNewSelectionSet, "_CBNEWACTIVITYSELECTION"},
    {&CVyActionBarContextMenu::OnModifySelectionSet, "_CBMODIFYACTIVITYSELECTION"},
    {&CVyActionBarContextMenu::OnRename, "_CBRENAMEACTIVITY"},
  };
  for (const auto& row : rows) {
    // Cleared for each row, so that the comparison also catches a slot that sends more than one
    // command.
    hub.sentStrings.clear();
    (menu.*row.slot)();
    EXPECT_EQ(hub.sentStrings, QStringList{QString::fromLatin1(row.sent)});
  }
  hub.sentStrings.clear();
  menu.OnHideAll();
  EXPECT_FALSE(shown);
  menu.OnShowAll();
  EXPECT_TRUE(shown);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(hub.sentStrings.isEmpty()) << "show and hide send nothing";

  // Without a callback the menu ends with the rename and its separator.
  CVyActionBarContextMenu bare(action, CVyActionBarContextMenu::ShowAllCallback());
  ASSERT_TRUE(bare.Build());
  // Taking the last two entries is enough: with show and hide present they would be those two
  // instead.
  EXPECT_EQ(entries(&bare).mid(entries(&bare).size() - 2), (QStringList{"Rename Activity", "-"}));
  // A table action offers its value table instead of the selection sets.
  const OdDbObjectId table = CVyCustBlockElementUtilsPE::SearchForEntity(master, lookup);
  ASSERT_FALSE(table.isNull());
  CVyActionBarContextMenu tableMenu(table, CVyActionBarContextMenu::ShowAllCallback());
  ASSERT_TRUE(tableMenu.Build());
  EXPECT_EQ(entries(&tableMenu), (QStringList{"Delete", "-", "Open Value Table...", "-", "Rename Activity", "-"}));
  hub.sentStrings.clear();
  // Triggered through the entry and not through the slot, so the connection between the two is
  // tested as well.
  tableMenu.findAction(QStringLiteral("Open Value Table..."))->trigger();
  EXPECT_EQ(hub.sentStrings, QStringList{QStringLiteral("_CBVALUETABLE")});
  // An action that does not resolve gives no entries.
  CVyActionBarContextMenu unresolved(width, CVyActionBarContextMenu::ShowAllCallback());
  // The id given is that of a parameter entity, which exists but is no action. Build reports the
  // failure and leaves the menu empty.
  EXPECT_FALSE(unresolved.Build());
  EXPECT_TRUE(unresolved.actions().isEmpty());
}

TEST_F(ActionBarTest, EveryMenuTakesOutItsOwnActiveActionWhateverOrderTheyGoIn)
{
  const OdDbObjectId first = actions[0], second = actions[1];
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), OdDbObjectId());
  // Made on the heap so that the test can choose the order in which the menus go.
  auto* one = new CVyActionBarContextMenu(first, {});
  auto* two = new CVyActionBarContextMenu(second, {});
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), second);
  delete two;
  // With the newer menu gone, the action of the one still open is active again, so the earlier
  // entry was kept and not overwritten.
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), first);
  two = new CVyActionBarContextMenu(second, {});
  // The first menu goes first: the second's action stays the active one.
  delete one;
  // Had the older menu simply removed the latest entry, the first action would be active here.
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), second);
  delete two;
  EXPECT_EQ(CVyActionBarContextMenu::GetActiveElement(), OdDbObjectId());
}

TEST_F(ActionBarTest, IconsComeFromTheirKindsResourceInEveryStyleAndState)
{
  EXPECT_EQ(CVyActionBarIconCache::ResourcePath(6, false),
            QStringLiteral(":/images/svg_icons/light/custom_block/actions/stretch-20.svg"));
  EXPECT_EQ(CVyActionBarIconCache::ResourcePath(6, true),
            QStringLiteral(":/images/svg_icons/light/custom_block/actions/error-stretch-20.svg"));
  EXPECT_EQ(CVyActionBarIconCache::ResourcePath(42, false),
            QStringLiteral(":/images/svg_icons/light/custom_block/actions/move-20.svg"))
    << "an unknown kind shows the move icon";
  // The kind stands in the low bits and the error flag in bit 28, which makes this key 268435462.
  // The two looks of one kind therefore do not share a place in the cache.
  EXPECT_EQ(CVyActionBarIconCache::Key(6, true), 6u | (1u << 28));
  // Emptied first, so the icons below are loaded by this test and not left over from an earlier
  // one.
  CVyActionBarIconCache::Destroy();
  for (int type = 0; type < 8; ++type)
    for (bool error : {false, true}) {
      const QImage& image = CVyActionBarIconCache::Get().GetIcon(type, error);
      EXPECT_EQ(image.size(), QSize(20, 20)) << CVyActionBarIconCache::ResourcePath(type, error).toStdString();
      // Counts the pixels that are not fully transparent, out of 400. An image of the right size
      // that failed to render would pass the size check but not this one.
      int ink = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
      EXPECT_GT(ink, 10) << CVyActionBarIconCache::ResourcePath(type, error).toStdString();
    }
  CVyActionBarIconCache::Destroy();
}

TEST_F(ActionBarTest, ABarHiddenByTheUserStaysHiddenUntilItsParametersOwnVisibilityChanges)
{
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  tracker.HideIcons(width);
  EXPECT_FALSE(bar->IsVisible());
  // The update compares the parameter's visibility with what it was before; as both are the same,
  // the user's choice to hide the bar stands.
  bar->UpdateVisiblity();
  EXPECT_FALSE(bar->IsVisible()) << "the parameter's visibility did not change";
  {
    // The scope closes the entity before the bar reads its visibility again.
    OdDbEntityPtr entity = width.safeOpenObject(OdDb::kForWrite);
    entity->setVisibility(OdDb::kInvisible);
  }
  bar->UpdateVisiblity();
  EXPECT_FALSE(bar->IsVisible());
  tracker.ShowIcons(width);
  // Asking for the icons does not outweigh the parameter: as long as it is invisible its bar stays
  // hidden.
  EXPECT_FALSE(bar->IsVisible()) << "an invisible parameter shows no bar";
  {
    OdDbEntityPtr entity = width.safeOpenObject(OdDb::kForWrite);
    entity->setVisibility(OdDb::kVisible);
  }
  bar->UpdateVisiblity();
  EXPECT_TRUE(bar->IsVisible()) << "shown again with its parameter";
}
TEST_F(ActionBarTest, AChangeOfTheParametersGeometryPutsADraggedBarBackInItsPlace)
{
  // A point parameter's entity of its own in model space, outside the session.
  OdDbObjectId corner;
  {
    // With an entity of its own the test can move the parameter freely, without the session or the
    // tracker reacting to it.
    CVyDbCustBlockPointParameterEntityPtr entity = CVyDbCustBlockPointParameterEntity::createObject();
    OdArray<OdGePoint3d> points;
    points.append(OdGePoint3d(1, 1, 0));
    entity->SetDefinitionPoints(points);
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    corner = space->appendOdDbEntity(entity);
  }
  const OdGeVector3d offset(2, -2, 0);
  // The entity is open just for the length of the call, so the bar can open it again straight
  // afterwards.
  const auto moveTo = [&](const OdGePoint3d& at) {
    CVyDbCustBlockParameterEntityPtr entity = corner.safeOpenObject(OdDb::kForWrite);
    OdArray<OdGePoint3d> points;
    points.append(at);
    entity->SetDefinitionPoints(points);
  };
  const auto defaultPlace = [&] {
    CVyDbCustBlockParameterEntityPtr entity = corner.safeOpenObject();
    return entity->GetDefaultActivityIconPosition();
  };
  CVyActionBar bar(corner, offset);
  const OdGePoint3d placed = defaultPlace() + offset;
  EXPECT_TRUE(bar.GetPosition().isEqualTo(placed));
  bar.SetPosition(OdGePoint3d(9, 9, 0));
  // Puts (9,9) into the entity as the current place, which a later check uses to show that
  // following the parameter writes nothing.
  bar.SavePosition();
  // Any change that leaves the geometry keeps the dragged bar.
  bar.UpdatePosition(offset);
  EXPECT_TRUE(bar.GetPosition().isEqualTo(OdGePoint3d(9, 9, 0)));
  // A moved parameter takes its bar along, without writing to the entity.
  moveTo(OdGePoint3d(4, 5, 0));
  ASSERT_TRUE(defaultPlace().isEqualTo(OdGePoint3d(4, 5, 0))) << "a point parameter's bar point is its point";
  bar.UpdatePosition(offset);
  // The parameter is now at (4,5), so with the offset (2,-2) the bar stands at (6,3).
  EXPECT_TRUE(bar.GetPosition().isEqualTo(defaultPlace() + offset));
  {
    CVyDbCustBlockParameterEntityPtr entity = corner.safeOpenObject();
    EXPECT_TRUE(entity->GetCurrentActivityIconPosition().isEqualTo(OdGePoint3d(9, 9, 0)))
      << "following the parameter writes nothing";
  }
  // With a defined place the bar goes back there.
  {
    CVyDbCustBlockParameterEntityPtr entity = corner.safeOpenObject(OdDb::kForWrite);
    entity->SetDefinedActivityIconPosition(true, OdGePoint3d(-3, 7, 0));
  }
  bar.SetPosition(OdGePoint3d(9, 9, 0));
  moveTo(OdGePoint3d(6, 6, 0));
  bar.UpdatePosition(offset);
  // The move to (6,6) would give (8,4) from the default place, but the defined place wins and
  // takes no offset.
  EXPECT_TRUE(bar.GetPosition().isEqualTo(OdGePoint3d(-3, 7, 0)));
  // Reset forgets the defined place.
  bar.ResetPosition(offset);
  // Now the default place counts again: (6,6) plus (2,-2) is (8,4).
  EXPECT_TRUE(bar.GetPosition().isEqualTo(defaultPlace() + offset));
  CVyDbCustBlockParameterEntityPtr entity = corner.safeOpenObject();
  EXPECT_FALSE(entity->UseDefinedActivityIconPosition());
  // Unlike the update after a move, a reset writes the new place to the entity.
  EXPECT_TRUE(entity->GetCurrentActivityIconPosition().isEqualTo(bar.GetPosition()));
}

TEST_F(ActionBarTest, ErasingTheHoveredActionEndsTheDragAndTakesItsBarWithIt)
{
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  const QPointF icon = barOrigin(bar) + QPointF(5, 5);
  // This click selects the action, and the press after it starts a drag on the same icon. The
  // action is then hovered, selected and dragged at once, and its removal has to clear the three
  // together.
  mouse(QEvent::MouseButtonPress, icon);
  mouse(QEvent::MouseButtonRelease, icon);
  ASSERT_NE(tracker.GetSelectedItem(), nullptr);
  ASSERT_TRUE(mouse(QEvent::MouseButtonPress, icon));
  ASSERT_TRUE(tracker.IsDragging());
  tracker.OnActionEntityRemoved(stretch());
  EXPECT_EQ(tracker.GetHoveredItem(), nullptr);
  EXPECT_EQ(tracker.GetSelectedItem(), nullptr);
  EXPECT_FALSE(tracker.IsDragging());
  // The bar pointer is stale from here on; the release below uses the pixel worked out earlier.
  EXPECT_EQ(tracker.GetActionBar(width), nullptr);
  // The release that follows is not the bar's any more.
  EXPECT_FALSE(mouse(QEvent::MouseButtonRelease, icon + QPointF(30, 0)));
}
TEST_F(ActionBarTest, TheFocusedActionShowsItsParameterAndPointAndTheSelectedOneWhatItDrives)
{
  // The stretch drives the block's line.
  OdDbObjectId line;
  {
    OdDbBlockTableRecordPtr block = master.safeOpenObject();
    // Stops at the first line found. The session's own entities are in this block too, hence the
    // test of the type.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done() && line.isNull(); it->step())
      if (!OdDbLine::cast(it->objectId().openObject().get()).isNull())
        line = it->objectId();
    CVyDbCustBlockEntityPtr entity = stretch().safeOpenObject();
    CVyDbCustBlockGraphPtr graph = service()->GetGraph(master, OdDb::kForWrite);
    CVyCustBlockActionPtr action = CVyCustBlockAction::cast(graph->GetNode(entity->GetAssociatedElement()).get());
    ASSERT_FALSE(action.isNull());
    OdDbObjectIdArray driven;
    driven.append(line);
    action->SetEntities(0, driven);
  }
  ASSERT_FALSE(line.isNull());
  CVyActionBar* bar = tracker.GetActionBar(width);
  ASSERT_NE(bar, nullptr);
  const QPointF icon = barOrigin(bar) + QPointF(5, 5);
  // What one draw shows: the drawables with their decorations.
  const auto drawn = [&] {
    // A new context for each draw, so the list holds what this one call drew and nothing from
    // before.
    CVyTrackerContext context(document, &view);
    tracker.DrawDDTracker(&context);
    std::vector<std::pair<std::string, int>> items;
    for (const auto& item : context.DrawnItems()) {
      // The class name stays as the label if no case below applies, so an unexpected drawable
      // shows up by name in the failed comparison.
      std::string what = item.drawable->isA()->name().toUtf8();
      if (CVyDbCustBlockParameterEntity* copy = CVyDbCustBlockParameterEntity::cast(item.drawable.get()).get()) {
        EXPECT_TRUE(copy->UseColorOverride());
        EXPECT_TRUE(copy->objectId().isNull()) << "a copy, not the drawing's entity";
        what = "parameter";
      } else if (item.drawable->id() == line) {
        // Recognized by its id, so this is the drawing's own line and not a copy as with the
        // parameter.
        what = "line";
      } else if (OdDbEntity::cast(item.drawable.get()).isNull()) {
        what = "crosses";
      }
      items.emplace_back(what, item.decoration);
    }
    return items;
  };
  using Drawn = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(drawn(), Drawn{}) << "nothing in focus";

  // Switched on before the hover, so that the missing line in the next check is due to the action
  // being hovered and not to the setting.
  host->setBDEPENDENCYHIGHLIGHT(1);
  mouse(QEvent::MouseMove, icon);
  ASSERT_NE(tracker.GetHoveredItem(), nullptr);
  EXPECT_EQ(drawn(), (Drawn{{"parameter", 0}, {"crosses", 4}})) << "a hovered action never shows what it drives";

  mouse(QEvent::MouseButtonPress, icon);
  mouse(QEvent::MouseButtonRelease, icon);
  ASSERT_NE(tracker.GetSelectedItem(), nullptr);
  // The same setting now adds the line, as the action is selected. The order of the list is the
  // order of drawing.
  EXPECT_EQ(drawn(), (Drawn{{"parameter", 0}, {"line", 4}, {"crosses", 4}}));
  host->setBDEPENDENCYHIGHLIGHT(0);
  // Turning the setting off takes away the line alone; the parameter and the crosses do not depend
  // on it.
  EXPECT_EQ(drawn(), (Drawn{{"parameter", 0}, {"crosses", 4}}));
  {
    CVyDbCustBlockParameterEntityPtr original = width.safeOpenObject();
    EXPECT_FALSE(original->UseColorOverride()) << "the drawing is not changed";
  }
  // A view that shows nothing draws nothing.
  CVyView empty;
  // This view was given neither a device size nor a field height, unlike the fixture's. The action
  // is still selected, so the empty result comes from the view.
  CVyTrackerContext context(document, &empty);
  tracker.DrawTracker(&context);
  EXPECT_TRUE(context.DrawnItems().empty());
}
} // namespace
