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

TEST_F(ConcurrentReads, AnObjectOpenedForReadStaysReadableWhileOtherThreadsCloseIt)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId id = ms->appendOdDbEntity(line);
  ms.release();
  line.release();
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
} // namespace
