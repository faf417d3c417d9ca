// An annotative instance block written into a new drawing is annotative there, with the
// annotation application registered in that drawing.
#include "support/custblocks/custblocktestsupport.h"

#include "Custblocks/Database/VyCustBlockDeepClone.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbRegAppTable.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "cvyobjectannotationcontext.h"

#include <gtest/gtest.h>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// The reactor is registered for the length of a test body, so it sees the clone made there but
// none of the base fixture's own setup and teardown.
class AnnotativeCloneTest : public CustBlockTest
{
protected:
  void SetUp() override
  {
    CustBlockTest::SetUp();
    odrxEvent()->addReactor(&reactor);
  }
  void TearDown() override
  {
    // The event source was given the address of a member, so the reactor has to come off before
    // the fixture is destroyed. Taking it off first mirrors the order in SetUp.
    odrxEvent()->removeReactor(&reactor);
    CustBlockTest::TearDown();
  }
  OdStaticRxObject<CVyCustBlockDeepCloneReactor> reactor;
  CVyCustBlockDeepCloneEvalWatcher watcher;
};

TEST_F(AnnotativeCloneTest, AnAnnotativeInstanceStaysAnnotativeInTheNewDrawing)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbObjectId master;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(L"Label");
    master = table->add(record);
  }
  OdDbObjectId instance;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    graph->AppendNode(CVyCustBlockPointParameter::createObject());
    ASSERT_TRUE(storage->AppendMasterBlock(master, graph));
    ASSERT_TRUE(storage->CreateBlockInstance(master, instance));
  }
  watcher.DatabaseToBeDestroyed(db);
  ASSERT_TRUE(CVyObjectAnnotationContext::SetAnnotative(instance, true, false));
  OdDbDatabasePtr dest = newDrawing();
  OdStaticRxObject<OdDbIdMapping> map;
  OdDbObjectIdArray ids;
  // Only the instance is listed, not its master or the storage, so whatever else the checks below
  // find in dest got there through the clone.
  ids.append(instance);
  dest->wblockCloneObjects(ids, dest->getBlockTableId(), map, OdDb::kDrcIgnore);
  // The pair starts with the source id as its key. compute fills in the id of the copy, and fails
  // if the instance has none.
  OdDbIdPair pair(instance);
  ASSERT_TRUE(map.compute(pair));
  // Starts false, so the second check holds only if IsAnnotative wrote true and did not merely
  // succeed.
  bool annotative = false;
  EXPECT_TRUE(CVyObjectAnnotationContext::IsAnnotative(pair.value(), &annotative));
  EXPECT_TRUE(annotative);
  OdDbRegAppTablePtr apps = dest->getRegAppTableId().safeOpenObject();
  EXPECT_TRUE(apps->has(L"AcadAnnotative"));
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(dest, OdDb::kForRead, false);
  ASSERT_FALSE(storage.isNull());
  EXPECT_TRUE(storage->IsBlockCustomizable(pair.value()));
}
} // namespace
