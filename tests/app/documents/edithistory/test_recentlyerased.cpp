// The recently erased objects: an erasing command publishes what it erased, in order, only when it
// ends normally; undelete drops the list whatever its end.

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "documents/cvyrecentlyerasedimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "namedcommand.h"

namespace
{
// Drives the tracker by hand: the tests make the command and erase notifications themselves, with
// bare handles, so no object has to exist behind them.
class RecentlyErasedTest : public noru::test::documents::DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    drawing = newDrawing();
    other = newDrawing();
    tracker = std::make_unique<CVyRecentlyErasedImpl>();
    tracker->SetDatabase(nullptr, drawing.get());
  }
  void TearDown() override
  {
    // The tracker goes before the drawing it is bound to, and both drawings are let go before the
    // base fixture is torn down.
    tracker.reset();
    drawing.release();
    other.release();
    DrawingTest::TearDown();
  }
  void erase(OdUInt64 handle, bool erasing = true, bool inOther = false)
  {
    OdDbDatabase* db = inOther ? other.get() : drawing.get();
    tracker->objectErased(db, OdDbObjectId::fromUInt64(handle, db), erasing);
  }
  std::vector<OdUInt64> published() const
  {
    std::vector<OdUInt64> out;
    for (const OdDbObjectId& o : tracker->GetObjects())
      out.push_back(o.asUInt64());
    return out;
  }
  CVyDatabaseImplPtr drawing;
  CVyDatabaseImplPtr other;
  std::unique_ptr<CVyRecentlyErasedImpl> tracker;
};

TEST_F(RecentlyErasedTest, DeletePublishesErasuresInOrderAndAnEmptyDeleteClearsThem)
{
  tracker->commandWillStart(L"_DELETE");
  erase(7);
  erase(3);
  erase(5, false); // unerasing is not recorded
  // Handle 9 is erased in the drawing the tracker is not bound to, so it must be missing from the
  // list below.
  erase(9, true, true);
  erase(5);
  tracker->commandEnded(L"_DELETE");
  // The order is that of the erasures, not of the handles. Unerasing 5 left no trace, and its
  // later erasure puts it last.
  EXPECT_EQ(published(), (std::vector<OdUInt64>{7, 3, 5}));
  EXPECT_FALSE(tracker->IsEnabled());

  erase(11); // not collected outside a tracked command
  tracker->commandWillStart(L"_DELETE");
  tracker->commandEnded(L"_DELETE");
  // A delete that erases nothing still ends normally, so its empty list replaces {7, 3, 5}. Had 11
  // been collected between the commands, it would show up here.
  EXPECT_TRUE(published().empty());
}

TEST_F(RecentlyErasedTest, CancelledOrFailedCommandKeepsThePreviousList)
{
  tracker->commandWillStart(L"_DELETE");
  erase(1);
  tracker->commandEnded(L"_DELETE");
  for (bool cancel : {true, false}) {
    tracker->commandWillStart(L"_MAKEBLOCK");
    erase(2);
    if (cancel)
      tracker->commandCancelled(L"_MAKEBLOCK");
    else
      tracker->commandFailed(L"_MAKEBLOCK");
    // Handle 2 was collected but its command did not end normally, so the list of the first
    // delete, {1}, stays published in both rounds.
    EXPECT_EQ(published(), (std::vector<OdUInt64>{1}));
  }
  // The half-way erasures of the cancelled one do not leak into the next.
  tracker->commandWillStart(L"_-EXPORTDRAWING");
  erase(4);
  tracker->commandEnded(L"_-EXPORTDRAWING");
  EXPECT_EQ(published(), (std::vector<OdUInt64>{4}));
}

TEST_F(RecentlyErasedTest, DroppingCommandsAndExactNames)
{
  struct Case
  {
    const wchar_t* name;
    int end; // 0 ended, 1 cancelled, 2 failed
    bool drops;
  };
  // The first five names drop the list, at whatever end is tried. The lower-case name shows that
  // case counts, and an ordinary command leaves the list alone.
  const Case cases[] = {{L"_UNDELETE", 0, true},       {L"_UNDELETE", 1, true},
                        {L"_UNDELETE", 2, true},       {L"_CLOSECOMPONENT", 0, true},
                        {L"_SAVECOMPONENT", 1, true},  {L"_undelete", 0, false},
                        {L"_LINE", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CVyString(c.name).toQString().toStdString());
    // Each case fills the list afresh, so an earlier drop cannot make a later case look as if it
    // dropped something.
    tracker->commandWillStart(L"_DELETE");
    erase(1);
    tracker->commandEnded(L"_DELETE");
    tracker->commandWillStart(c.name);
    if (c.end == 0)
      tracker->commandEnded(c.name);
    else if (c.end == 1)
      tracker->commandCancelled(c.name);
    else
      tracker->commandFailed(c.name);
    EXPECT_EQ(published().empty(), c.drops);
  }
  // "_delete" is not tracked.
  tracker->commandWillStart(L"_delete");
  EXPECT_FALSE(tracker->IsEnabled());
}
} // namespace

// Bound to a real drawing: the tracker hears the drawing's erasures.

namespace
{
using noru::test::NamedCommand;

class BoundRecentlyErasedTest : public noru::test::documents::DrawingTest
{};

TEST_F(BoundRecentlyErasedTest, ErasuresOfItsDrawingDuringDeleteArePublished)
{
  CVyDatabaseImplPtr db = newDrawing();
  std::vector<OdDbObjectId> ids;
  {
    // The block keeps the space open only while the lines are added: leaving it releases the
    // pointer and closes the space before the erasing starts.
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 0; i < 3; ++i)
      ids.push_back(space->appendOdDbEntity(OdDbLine::createObject().get()));
  }
  {
    CVyRecentlyErasedImpl tracker;
    tracker.SetDatabase(nullptr, db.get());
    // Only the command notifications are passed by hand here; the erasures reach the tracker from
    // the drawing itself.
    CVyEditorReactor* face = tracker.GetEditorReactor();

    OdStaticRxObject<NamedCommand> erase;
    erase.name = L"_DELETE";
    face->commandWillStart(&erase, nullptr);
    // Erasing against the order of appending tells the two apart: the list must read ids[2],
    // ids[0].
    for (int i : {2, 0})
      ids[static_cast<std::size_t>(i)].openObject(OdDb::kForWrite)->erase();
    face->commandEnded(&erase, nullptr);
    const OdArray<OdDbObjectId> published = tracker.GetObjects();
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0], ids[2]);
    EXPECT_EQ(published[1], ids[0]);
  }
}
} // namespace
