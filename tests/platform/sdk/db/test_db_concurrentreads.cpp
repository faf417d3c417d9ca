// Several threads opening the same objects for read at once, as the drawing compare engine's
// workers do: every open answers an object that is readable while it is held, however the opens
// and the closes of the other threads interleave.
#include <atomic>
#include <thread>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLayerTable.h"
#include "DbLine.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using noru::test::DbTest;

class ConcurrentReads : public DbTest
{};

// Lines 1, 2, ... units long in the drawing's model space.
std::vector<OdDbObjectId> appendLines(OdDbDatabase* db, int count)
{
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < count; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(i + 1, 0, 0));
    ids.push_back(ms->appendOdDbEntity(line));
  }
  return ids;
}

TEST_F(ConcurrentReads, AnObjectOpenedForReadStaysReadableWhileOtherThreadsCloseIt)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId id = appendLines(db, 1).front();
  const OdDbObjectId layer = db->getLayerZeroId();
  std::atomic<int> unreadable{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        OdDbObjectPtr object = (i % 2 ? id : layer).openObject(OdDb::kForRead);
        if (object.isNull() || !object->isReadEnabled())
          ++unreadable;
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(unreadable.load(), 0);
}

// Opened in bulk, each id answers what openObject(kForRead) answers: a null id, an erased object and
// an id of another drawing among them; each object closes once its last holder lets go.
TEST_F(ConcurrentReads, ObjectsOpenedInBulkAnswerAsEachOpenedAlone)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbDatabasePtr other = newDrawing();
  const std::vector<OdDbObjectId> lines = appendLines(db, 5);
  lines[3].safeOpenObject(OdDb::kForWrite)->erase();
  const std::vector<OdDbObjectId> ids = {lines[0], OdDbObjectId(),          lines[1], lines[3],
                                         lines[2], other->getLayerZeroId(), lines[4], lines[0]};
  std::vector<OdDbObjectPtr> opened(ids.size());
  OdDbObjectId::openObjectsForRead(ids.data(), ids.size(), opened.data());
  for (size_t i = 0; i < ids.size(); ++i) {
    const OdDbObjectPtr alone = ids[i].openObject(OdDb::kForRead);
    EXPECT_EQ(opened[i].get(), alone.get()) << "id " << i;
    if (opened[i])
      EXPECT_TRUE(opened[i]->isReadEnabled()) << "id " << i;
  }
  OdDbObject* first = opened[0].get();
  OdDbObject::releaseObjects(opened.data(), opened.size());
  for (const OdDbObjectPtr& object : opened)
    EXPECT_TRUE(object.isNull());
  EXPECT_FALSE(first->isReadEnabled()) << "closed with its last holder";
}

// Threads opening and letting go of the same objects in bulk, beside single opens: what each holds
// stays readable.
TEST_F(ConcurrentReads, ObjectsOpenedInBulkStayReadableWhileOtherThreadsCloseThem)
{
  OdDbDatabasePtr db = newDrawing();
  const std::vector<OdDbObjectId> ids = appendLines(db, 64);
  std::atomic<int> unreadable{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      std::vector<OdDbObjectPtr> held(ids.size());
      for (int i = 0; i < 2000; ++i) {
        if (t % 2) {
          OdDbObjectId::openObjectsForRead(ids.data(), ids.size(), held.data());
          for (const OdDbObjectPtr& object : held)
            if (object.isNull() || !object->isReadEnabled())
              ++unreadable;
          OdDbObject::releaseObjects(held.data(), held.size());
        } else {
          OdDbObjectPtr object = ids[static_cast<size_t>(i) % ids.size()].openObject(OdDb::kForRead);
          if (object.isNull() || !object->isReadEnabled())
            ++unreadable;
        }
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(unreadable.load(), 0);
}
} // namespace
