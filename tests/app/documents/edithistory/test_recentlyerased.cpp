// The recently erased objects: an erasing command publishes what it erased, in order, only when it
// ends normally; undelete drops the list whatever its end.

#include <gtest/gtest.h>

#include "documents/cvyrecentlyerasedimpl.h"

namespace
{
OdDbDatabase* const kDrawing = reinterpret_cast<OdDbDatabase*>(0x1000);
OdDbDatabase* const kOther = reinterpret_cast<OdDbDatabase*>(0x2000);

OdDbObjectId id(OdUInt64 handle) { return OdDbObjectId::fromUInt64(handle, kDrawing); }

class RecentlyErasedTest : public ::testing::Test
{
protected:
  void SetUp() override { tracker.SetDatabase(nullptr, kDrawing); }
  void erase(OdUInt64 handle, bool erasing = true, const OdDbDatabase* db = kDrawing)
  {
    tracker.objectErased(db, id(handle), erasing);
  }
  std::vector<OdUInt64> published() const
  {
    std::vector<OdUInt64> out;
    for (const OdDbObjectId& o : tracker.GetObjects())
      out.push_back(o.asUInt64());
    return out;
  }
  CVyRecentlyErasedImpl tracker;
};

TEST_F(RecentlyErasedTest, DeletePublishesErasuresInOrderAndAnEmptyDeleteClearsThem)
{
  tracker.commandWillStart(L"_DELETE");
  erase(7);
  erase(3);
  erase(5, false); // unerasing is not recorded
  erase(9, true, kOther);
  erase(5);
  tracker.commandEnded(L"_DELETE");
  EXPECT_EQ(published(), (std::vector<OdUInt64>{7, 3, 5}));
  EXPECT_FALSE(tracker.IsEnabled());

  erase(11); // not collected outside a tracked command
  tracker.commandWillStart(L"_DELETE");
  tracker.commandEnded(L"_DELETE");
  EXPECT_TRUE(published().empty());
}

TEST_F(RecentlyErasedTest, CancelledOrFailedCommandKeepsThePreviousList)
{
  tracker.commandWillStart(L"_DELETE");
  erase(1);
  tracker.commandEnded(L"_DELETE");
  for (bool cancel : {true, false}) {
    tracker.commandWillStart(L"_MAKEBLOCK");
    erase(2);
    if (cancel)
      tracker.commandCancelled(L"_MAKEBLOCK");
    else
      tracker.commandFailed(L"_MAKEBLOCK");
    EXPECT_EQ(published(), (std::vector<OdUInt64>{1}));
  }
  // The half-way erasures of the cancelled one do not leak into the next.
  tracker.commandWillStart(L"_-EXPORTDRAWING");
  erase(4);
  tracker.commandEnded(L"_-EXPORTDRAWING");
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
  const Case cases[] = {{L"_UNDELETE", 0, true},       {L"_UNDELETE", 1, true},
                        {L"_UNDELETE", 2, true},       {L"_CLOSECOMPONENT", 0, true},
                        {L"_SAVECOMPONENT", 1, true},  {L"_undelete", 0, false},
                        {L"_LINE", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CVyString(c.name).toQString().toStdString());
    tracker.commandWillStart(L"_DELETE");
    erase(1);
    tracker.commandEnded(L"_DELETE");
    tracker.commandWillStart(c.name);
    if (c.end == 0)
      tracker.commandEnded(c.name);
    else if (c.end == 1)
      tracker.commandCancelled(c.name);
    else
      tracker.commandFailed(c.name);
    EXPECT_EQ(published().empty(), c.drops);
  }
  // "_delete" is not tracked.
  tracker.commandWillStart(L"_delete");
  EXPECT_FALSE(tracker.IsEnabled());
}
} // namespace
