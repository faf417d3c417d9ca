// The storage of a drawing's customizable blocks: where it lives, its queries, the custom data
// of blocks, its groups in a DXF file read back, and damaged input refused.
#include "support/custblocks/custblocktestsupport.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"

#include "support/sdk/dxfcheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
class StorageTest : public CustBlockTest
{
protected:
  OdDbObjectId block(OdDbDatabase* db, const OdString& name)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return table->add(record);
  }

  static OdResBufPtr values(OdInt32 marker)
  {
    OdResBufPtr rb = OdResBuf::newRb(5010);
    rb->setInt32(marker);
    return rb;
  }

  void reference(OdDbDatabase* db, const OdDbObjectId& blockId)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    space->appendOdDbEntity(ref);
  }

  // A drawing with master M (a graph of one point parameter) and its instance *U1 with values.
  OdDbDatabasePtr drawing()
  {
    OdDbDatabasePtr db = newDrawing();
    master = block(db, L"M");
    instance = block(db, L"*U1");
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    graph->AppendNode(CVyCustBlockPointParameter::createObject());
    EXPECT_TRUE(storage->AppendMasterBlock(master, graph));
    EXPECT_TRUE(storage->SetCustomData(master, instance, values(7)));
    return db;
  }

  OdDbObjectId master;
  OdDbObjectId instance;
};

TEST_F(StorageTest, TheStorageIsFoundOrMadeUnderItsKey)
{
  OdDbDatabasePtr db = newDrawing();
  EXPECT_TRUE(CVyDbCustBlockStorage::GetStorage(nullptr, OdDb::kForRead, true).isNull());
  EXPECT_TRUE(CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false).isNull());
  CVyDbCustBlockStoragePtr made = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, true);
  ASSERT_FALSE(made.isNull());
  EXPECT_FALSE(made->isWriteEnabled()) << "returned open for read";
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
  EXPECT_EQ(nod->getAt(L"VY_CUST_BLOCK_DATA"), made->objectId());
  const OdDbObjectId id = made->objectId();
  made.release();
  nod.release();
  CVyDbCustBlockStoragePtr again = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, true);
  EXPECT_EQ(again->objectId(), id) << "the same object";
}

TEST_F(StorageTest, QueriesOfMastersAndInstances)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId other = block(db, L"PLAIN");
  CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
  ASSERT_FALSE(s.isNull());
  const struct
  {
    const char* what;
    OdDbObjectId id;
    bool customizable;
    bool isMaster;
  } rows[] = {
    {"master", master, true, true}, {"instance", instance, true, false}, {"plain", other, false, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(s->IsBlockCustomizable(row.id), row.customizable) << row.what;
    EXPECT_EQ(s->IsBlockMaster(row.id), row.isMaster) << row.what;
    OdDbObjectId m;
    EXPECT_EQ(s->GetMasterBlockId(row.id, m), row.customizable) << row.what;
    if (row.customizable)
      EXPECT_EQ(m, master) << row.what;
  }
  OdDbObjectId g1;
  OdDbObjectId g2;
  EXPECT_TRUE(s->GetMasterBlockGraphId(master, g1));
  EXPECT_TRUE(s->GetMasterBlockGraphId(instance, g2));
  EXPECT_EQ(g1, g2);
  EXPECT_EQ(g1.openObject()->ownerId(), s->objectId()) << "the storage owns the graph";
  OdDbObjectIdArray list;
  list.append(other);
  EXPECT_FALSE(s->GetAllBlockInstancesForMasterBlock(instance, list));
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(s->GetAllBlockInstancesForMasterBlock(master, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], instance);
  // A master always needs a block of its own; an instance only when shared.
  EXPECT_TRUE(s->IsNewBlockInstanceRequired(master));
  EXPECT_FALSE(s->IsNewBlockInstanceRequired(other));
  s.release();
  reference(db, instance);
  s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
  EXPECT_FALSE(s->IsNewBlockInstanceRequired(instance)) << "one reference";
  s.release();
  reference(db, instance);
  s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
  EXPECT_TRUE(s->IsNewBlockInstanceRequired(instance)) << "two references";
}

TEST_F(StorageTest, CustomDataFallsBackToTheMastersGraph)
{
  OdDbDatabasePtr db = drawing();
  CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, false);
  OdResBufPtr data;
  ASSERT_TRUE(s->GetCustomData(instance, data));
  ASSERT_FALSE(data.isNull());
  EXPECT_EQ(data->getInt32(), 7);
  ASSERT_TRUE(s->GetCustomData(master, data));
  ASSERT_FALSE(data.isNull());
  EXPECT_EQ(data->restype(), 5005) << "the graph's own state begins with its identifier";
  EXPECT_FALSE(s->GetCustomData(OdDbObjectId(), data));
  EXPECT_TRUE(s->SetCustomData(instance, values(9)));
  ASSERT_TRUE(s->GetCustomData(instance, data));
  EXPECT_EQ(data->getInt32(), 9);
  EXPECT_FALSE(s->SetCustomData(block(db, L"PLAIN"), values(1))) << "no entry";
  CVyDbCustBlockGraphPtr updated;
  EXPECT_TRUE(s->GetUpdatedGraph(master, updated));
  ASSERT_FALSE(updated.isNull());
  EXPECT_TRUE(updated->objectId().isNull()) << "a copy outside the drawing";
  EXPECT_EQ(updated->GetAllNodeIds().size(), 1u);
  EXPECT_TRUE(s->EraseMasterCustomData(instance));
}

TEST_F(StorageTest, TheStorageRoundTripsThroughDxf)
{
  OdDbDatabasePtr db = drawing();
  const std::string bytes = writeDxfBytes(db, OdDb::kDHL_CURRENT);
  EXPECT_NE(bytes.find("VY_BLOCK_STORAGE\n  2\nVyDbCustBlockStorage\n  3\nVYDBCB Classes"),
            std::string::npos);
  const std::size_t at = bytes.find("100\nVyDbCustBlockStorage\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(bytes.find("100\nM\n360\n", at), std::string::npos) << "a master owns its graph";
  EXPECT_NE(bytes.find("100\n*U1\n330\n", at), std::string::npos) << "an instance points at it";

  OdDbDatabasePtr back = host().createDatabase(false);
  readDxfBytes(back, bytes);
  CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(back, OdDb::kForRead, false);
  ASSERT_FALSE(s.isNull());
  OdDbBlockTablePtr table = back->getBlockTableId().safeOpenObject();
  const OdDbObjectId m = table->getAt(L"M");
  const OdDbObjectId u = table->getAt(L"*U1");
  EXPECT_TRUE(s->IsBlockMaster(m));
  EXPECT_TRUE(s->IsBlockCustomizable(u));
  OdResBufPtr data;
  ASSERT_TRUE(s->GetCustomData(u, data));
  EXPECT_EQ(data->getInt32(), 7);
  OdDbObjectId graphId;
  ASSERT_TRUE(s->GetMasterBlockGraphId(u, graphId));
  EXPECT_FALSE(CVyDbCustBlockGraph::cast(graphId.openObject().get()).isNull());
  s.release();
  table.release();
  EXPECT_EQ(writeDxfBytes(back, OdDb::kDHL_CURRENT), bytes) << "a second save changes nothing";
}

TEST_F(StorageTest, DamagedDxfGroupsFailTheRead)
{
  OdDbDatabasePtr db = drawing();
  const std::string bytes = writeDxfBytes(db, OdDb::kDHL_CURRENT);
  const std::size_t at = bytes.find("100\nVyDbCustBlockStorage\n");
  ASSERT_NE(at, std::string::npos);
  // A master's graph under 330 is accepted; an entry count of a wrong code is not.
  std::string soft = bytes;
  const std::size_t graph = soft.find("100\nM\n360\n", at);
  ASSERT_NE(graph, std::string::npos);
  soft.replace(graph + 6, 3, "330");
  OdDbDatabasePtr back = host().createDatabase(false);
  readDxfBytes(back, soft);
  CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(back, OdDb::kForRead, false);
  ASSERT_FALSE(s.isNull());
  EXPECT_TRUE(s->IsBlockMaster(OdDbBlockTablePtr(back->getBlockTableId().safeOpenObject())->getAt(L"M")));

  std::string wrong = bytes;
  const std::size_t count = wrong.find(" 90\n", at);
  ASSERT_NE(count, std::string::npos);
  wrong.replace(count, 4, " 91\n");
  OdDbDatabasePtr broken = host().createDatabase(false);
  bool failed = false;
  try {
    readDxfBytes(broken, wrong);
    failed = CVyDbCustBlockStorage::GetStorage(broken, OdDb::kForRead, false).isNull();
  } catch (const OdError&) {
    failed = true;
  }
  EXPECT_TRUE(failed) << "the storage is not taken from a damaged record";
}

TEST_F(StorageTest, CleanUpDropsErasedBlocksWithTheirInstances)
{
  OdDbDatabasePtr db = drawing();
  {
    CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
    OdResBufPtr data;
    ASSERT_TRUE(s->GetCustomData(instance, data));
  }
  OdDbObjectPtr(master.safeOpenObject(OdDb::kForWrite))->erase();
  CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, false);
  OdDbObjectId graphId;
  ASSERT_TRUE(s->GetMasterBlockGraphId(master, graphId));
  s->CleanUp();
  EXPECT_FALSE(s->IsBlockCustomizable(master));
  EXPECT_FALSE(s->IsBlockCustomizable(instance)) << "the master's instances go with it";
  EXPECT_TRUE(graphId.isErased());
}
} // namespace

namespace
{
TEST_F(StorageTest, TheStorageRoundTripsThroughItsDwgFields)
{
  OdDbDatabasePtr db = drawing();
  CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
  auto bytesOf = [&](const CVyDbCustBlockStorage* storage) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
    storage->dwgOutFields(filer);
    std::string bytes(static_cast<std::size_t>(filer->stream()->length()), '\0');
    filer->stream()->rewind();
    filer->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
    return bytes;
  };
  auto readInto = [&](CVyDbCustBlockStorage* storage, const std::string& bytes) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, db);
    filer->setStream(OdFlatMemStream::createNew(bytes.data(), bytes.size()).get());
    return storage->dwgInFields(filer);
  };
  const std::string bytes = bytesOf(s);
  CVyDbCustBlockStoragePtr back = CVyDbCustBlockStorage::createObject();
  ASSERT_EQ(readInto(back, bytes), eOk);
  EXPECT_EQ(bytesOf(back), bytes);
  EXPECT_TRUE(back->IsBlockMaster(master));
  OdDbObjectId m;
  EXPECT_TRUE(back->GetMasterBlockId(instance, m));
  EXPECT_EQ(m, master);
  // An entry count beyond the bytes left fails the read instead of reading on.
  const OdInt32 huge = 0x7fffffff;
  CVyDbCustBlockStoragePtr empty = CVyDbCustBlockStorage::createObject();
  std::string none = bytesOf(empty);
  ASSERT_GE(none.size(), 12u);
  std::memcpy(&none[none.size() - 4], &huge, sizeof huge);
  EXPECT_EQ(readInto(CVyDbCustBlockStorage::createObject(), none), eDwgObjectImproperlyRead);
  if (const char* dir = std::getenv("NORU_SEED_DIR")) {
    std::ofstream(std::string(dir) + "/storage-master-instance", std::ios::binary) << bytes;
  }
}
} // namespace
