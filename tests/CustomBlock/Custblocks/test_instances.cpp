// Instance blocks: made from a master or another instance, rebuilt when the master changes, copied
// within a drawing and into another one with their customization, swapped and stripped.
#include "support/custblocks/custblocktestsupport.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "StaticRxObject.h"
#include "DbXrecord.h"
#include "RxEvent.h"
#include "Custblocks/Database/VyCustBlockDeepClone.h"
#include "Custblocks/Database/VyCustBlockEditorHelper.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"

#include "cvyaccessors.h"
#include "cvysystemservicesimpl.h"
#include "support/services/hubtestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// One value per block; a value above the limit is shown but refused for evaluation, as a kind
// whose master was changed incompatibly would refuse it.
class ValueKind : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(ValueKind);

public:
  // The base class reads its part first, and its failure is passed on before the two integers are
  // touched. They are read in the order dwgOutFields writes them, since the stream does not name
  // its values.
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override
  {
    const OdResult res = CVyCustBlockElement::dwgInFields(filer, graph);
    if (res != eOk)
      return res;
    m_value = filer->rdInt32();
    m_limit = filer->rdInt32();
    return eOk;
  }
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override
  {
    CVyCustBlockElement::dwgOutFields(filer, graph);
    filer->wrInt32(m_value);
    filer->wrInt32(m_limit);
  }
  // Only the value goes into the instance data. The limit stays in the graph, so lowering it in
  // the master's graph affects instances whose values were saved earlier.
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext*) const override
  {
    OdResBufPtr rb = OdResBuf::newRb(5010);
    rb->setInt32(m_value);
    return rb;
  }
  // Takes exactly one 5010 entry and leaves the cursor on the following one. A missing or
  // different entry returns false without moving the cursor. A value refused for evaluation has
  // already been consumed, but m_value keeps its old content. With a limit of 100, for example, 50
  // is loaded and 500 is refused, while a load that is not for evaluation takes 500 as well.
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override
  {
    if (cursor.isNull() || cursor->restype() != 5010)
      return false;
    const OdInt32 v = cursor->getInt32();
    cursor = cursor->next();
    if (context && context->IsForEvaluate() && v > m_limit)
      return false;
    m_value = v;
    return true;
  }

  // The tests read 1 as the master's state, so a block showing 1 has no value of its own or was
  // reset.
  OdInt32 m_value = 1;
  // Higher than every value the tests set, so a refusal occurs only after a test lowers it.
  OdInt32 m_limit = 1000;
};
ODRX_DEFINE_MEMBERS(ValueKind, CVyCustBlockElement)

// Keeps what reaches the command line.
class LineHub : public CVySystemServicesImpl
{
public:
  explicit LineHub(CVySystemServicesHost* host) : CVySystemServicesImpl(host) {}
  void WriteLine(const CVyString& text, CVyDocument*, bool) override { lines.push_back(text.toQString().toStdString()); }
  std::vector<std::string> lines;
};

// Gives each test a drawing whose block WINDOW is a master with one ValueKind node. drawing() has
// to run first, because it sets master and kindId, which the other helpers and the tests use. A
// second call replaces master with the id from the newer drawing. The helpers work with ids and
// open objects for each call, so they show the state of the database and not that of an object a
// test still holds.
class InstanceTest : public CustBlockTest
{
protected:
  // A class is registered after its parent, so ValueKind joins once the base suite is set up and
  // leaves before that suite is torn down.
  static void SetUpTestSuite()
  {
    CustBlockTest::SetUpTestSuite();
    ValueKind::rxInit();
  }
  static void TearDownTestSuite()
  {
    ValueKind::rxUninit();
    CustBlockTest::TearDownTestSuite();
  }

  static OdDbObjectId block(OdDbDatabase* db, const OdString& name, bool withLine = true)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    const OdDbObjectId id = table->add(record);
    if (withLine) {
      // A single entity is enough to show whether a copy brought the contents along.
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(0, 0, 0));
      line->setEndPoint(OdGePoint3d(10, 0, 0));
      record->appendOdDbEntity(line);
    }
    return id;
  }

  static OdDbObjectId reference(OdDbDatabase* db, const OdDbObjectId& blockId)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    return space->appendOdDbEntity(ref);
  }

  // Reads the target from the database on each call, because rebuilding or splitting an instance
  // points the reference at another definition.
  static OdDbObjectId blockOf(const OdDbObjectId& referenceId)
  {
    OdDbBlockReferencePtr ref = referenceId.safeOpenObject();
    return ref->blockTableRecord();
  }

  // The last argument asks not to create a storage, so a drawing without one gives null. Only
  // drawing() passes true and creates it.
  static CVyDbCustBlockStoragePtr storage(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
  {
    return CVyDbCustBlockStorage::GetStorage(db, mode, false);
  }

  // The value the block's custom data holds for the value kind; -1 without any.
  static OdInt32 valueOf(OdDbDatabase* db, const OdDbObjectId& blockId)
  {
    CVyDbCustBlockStoragePtr s = storage(db);
    CVyDbCustBlockGraphPtr graph;
    if (s.isNull() || !s->GetUpdatedGraph(blockId, graph) || graph.isNull())
      return -1;
    // Instances use the master's graph as their pattern, so the node id recorded for the master
    // finds the matching node in theirs too.
    ValueKind* kindNode = ValueKind::cast(graph->GetNode(kindId).get()).get();
    return kindNode ? kindNode->m_value : -1;
  }

  // Gives the block its own values: the master's graph with the kind's value changed.
  static void setValue(OdDbDatabase* db, const OdDbObjectId& blockId, OdInt32 value)
  {
    CVyDbCustBlockStoragePtr s = storage(db, OdDb::kForWrite);
    CVyDbCustBlockGraphPtr graph;
    // A failing ASSERT leaves only this helper; the calling test goes on with the old value.
    ASSERT_TRUE(s->GetUpdatedGraph(blockId, graph));
    ValueKind::cast(graph->GetNode(kindId).get())->m_value = value;
    CVyDbCustBlockGraphInstanceContext context(db, 0);
    // What is stored for the block is the chain SaveInstance builds from the graph, here one 5010
    // entry with the value, and not the graph itself.
    ASSERT_TRUE(s->SetCustomData(blockId, graph->SaveInstance(&context).get()));
  }

  // An id can stay non-null after its object is erased or can belong to another drawing, so both
  // are checked besides null.
  static bool hasBlock(OdDbDatabase* db, const OdDbObjectId& id)
  {
    return !id.isNull() && !id.isErased() && id.database() == db;
  }

  // Master "WINDOW" with a line and a graph of one value kind.
  OdDbDatabasePtr drawing()
  {
    OdDbDatabasePtr db = newDrawing();
    master = block(db, L"WINDOW");
    CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    // The id is whatever AppendNode hands out. Later lookups use this variable and do not assume a
    // number.
    kindId = graph->AppendNode(ValueKind::createObject());
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(s->AppendMasterBlock(master, graph));
    return db;
  }

  // The source may be a master or another instance. If the call fails, made stays null, so a
  // following hasBlock check fails as well.
  OdDbObjectId instanceOf(OdDbDatabase* db, const OdDbObjectId& source)
  {
    OdDbObjectId made;
    EXPECT_TRUE(storage(db, OdDb::kForWrite)->CreateBlockInstance(source, made));
    return made;
  }

  OdDbObjectId master;
  // Static because the static helpers valueOf and setValue need it; each drawing() call sets it
  // again.
  static int kindId;
};
int InstanceTest::kindId = 0;

TEST_F(InstanceTest, ANewInstanceIsAnAnonymousCopyKeptFromPurgeAndRegistered)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId made = instanceOf(db, master);
  ASSERT_TRUE(hasBlock(db, made));
  {
    OdDbBlockTableRecordPtr copy = made.safeOpenObject();
    EXPECT_TRUE(copy->isAnonymous());
    EXPECT_EQ(std::wstring(copy->getName().c_str()).rfind(L"*U", 0), 0u) << "anonymous name";
    int entities = 0;
    for (OdDbObjectIteratorPtr it = copy->newIterator(); !it->done(); it->step())
      ++entities;
    EXPECT_EQ(entities, 1) << "the master's line came along";
    OdDbDictionaryPtr xdict = copy->extensionDictionary().safeOpenObject();
    OdDbXrecordPtr preventor = OdDbXrecord::cast(xdict->getAt(L"VyPurgePreventor").openObject().get());
    ASSERT_FALSE(preventor.isNull());
    // With this flag the ids inside the record are translated when it is cloned, so a copied
    // instance can point at the copied master.
    EXPECT_TRUE(preventor->isXlateReferences());
    EXPECT_EQ(preventor->mergeStyle(), 1);
    OdResBufPtr chain = preventor->rbChain();
    ASSERT_FALSE(chain.isNull());
    // 340 is a hard pointer, which counts as a use of the object it names. The instance thereby
    // keeps its master from being purged.
    EXPECT_EQ(chain->restype(), 340);
    EXPECT_EQ(chain->getObjectId(db), master);
    EXPECT_TRUE(chain->next().isNull()) << "exactly one entry";
  }
  CVyDbCustBlockStoragePtr s = storage(db);
  EXPECT_TRUE(s->IsBlockCustomizable(made));
  EXPECT_FALSE(s->IsBlockMaster(made));
  OdDbObjectId m;
  ASSERT_TRUE(s->GetMasterBlockId(made, m));
  EXPECT_EQ(m, master);
  // The storage is let go here because setValue below opens it for write.
  s.release();
  EXPECT_EQ(valueOf(db, made), 1) << "the master's state";

  // Splitting an instance carries its values into the new block.
  setValue(db, made, 42);
  const OdDbObjectId split = instanceOf(db, made);
  ASSERT_TRUE(hasBlock(db, split));
  EXPECT_NE(split, made);
  EXPECT_EQ(valueOf(db, split), 42);
  // Splitting must leave the source alone: both blocks now hold 42, each in its own custom data.
  EXPECT_EQ(valueOf(db, made), 42);
}

TEST_F(InstanceTest, ABlockWithoutCustomizationMakesNoInstance)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId plain = block(db, L"PLAIN");
  const OdDbObjectId before = plain;
  // The output starts with a valid id, so a call that cleared it on failure would be noticed. A
  // null start could not show that.
  OdDbObjectId out = before;
  CVyDbCustBlockStoragePtr s = storage(db, OdDb::kForWrite);
  EXPECT_FALSE(s->CreateBlockInstance(plain, out));
  EXPECT_EQ(out, before) << "the output stays";
  EXPECT_FALSE(s->CreateBlockInstance(OdDbObjectId(), out));
  EXPECT_EQ(out, before);
}

TEST_F(InstanceTest, RebuildingSelectsInstancesByListAndExclusion)
{
  // The numbers in listed are indexes into the three instances, and rebuilt gives the expected
  // result for each index. With {0, 2} listed and excluded, only index 1 is left to rebuild.
  struct Row
  {
    const char* what;
    bool withList;
    std::vector<int> listed;
    bool exclude;
    std::vector<bool> rebuilt;
  };
  const Row rows[] = {
    {"no list: all", false, {}, false, {true, true, true}},
    {"listed only", true, {0, 2}, false, {true, false, true}},
    {"all but listed", true, {0, 2}, true, {false, true, false}},
    {"empty list: none", true, {}, false, {false, false, false}},
    {"empty list excluded: all", true, {}, true, {true, true, true}},
  };
  for (const Row& row : rows) {
    // Rebuilding erases definitions, so each row starts from a new drawing.
    OdDbDatabasePtr db = drawing();
    std::vector<OdDbObjectId> instances, refs;
    for (int i = 0; i < 3; ++i) {
      instances.push_back(instanceOf(db, master));
      refs.push_back(reference(db, instances.back()));
      // The values 10, 11 and 12 differ, so an instance that received its neighbour's value would
      // be caught.
      setValue(db, instances.back(), 10 + i);
    }
    OdDbObjectIdArray list;
    for (int i : row.listed)
      list.append(instances[i]);
    // A null pointer and an empty list are different requests: null selects every instance, while
    // an empty list selects none unless the exclusion flag turns it round.
    ASSERT_TRUE(CVyDbCustBlockStorage::UpdateBlockInstances(master, row.withList ? &list : nullptr, row.exclude))
      << row.what;
    for (int i = 0; i < 3; ++i) {
      const OdDbObjectId now = blockOf(refs[i]);
      // Rebuilding does not edit a definition in place. It makes a new one, moves the reference to
      // it and erases the old one, so a changed id is the sign of a rebuild.
      EXPECT_EQ(now != instances[i], row.rebuilt[i]) << row.what << " #" << i;
      EXPECT_EQ(instances[i].isErased(), row.rebuilt[i]) << row.what << " #" << i;
      EXPECT_NE(now, master) << row.what << " #" << i;
      EXPECT_EQ(valueOf(db, now), 10 + i) << row.what << " #" << i << ": values kept";
    }
  }
}

TEST_F(InstanceTest, RebuildingDropsUnusedInstancesAndCountsResetOnes)
{
  OdDbDatabasePtr db = drawing();
  // This instance gets no reference, which is why the rebuild drops it instead of making a
  // successor.
  const OdDbObjectId unused = instanceOf(db, master);
  const OdDbObjectId kept = instanceOf(db, master);
  const OdDbObjectId refused = instanceOf(db, master);
  const OdDbObjectId keptRef = reference(db, kept);
  const OdDbObjectId refusedRef = reference(db, refused);
  setValue(db, kept, 50);
  // 500 is still below the limit of 1000 at this point, so it can be stored. It becomes
  // unacceptable when the limit falls to 100 below.
  setValue(db, refused, 500);
  {
    // The master changes: its value kind no longer evaluates values above 100.
    CVyDbCustBlockStoragePtr s = storage(db);
    OdDbObjectId graphId;
    ASSERT_TRUE(s->GetMasterBlockGraphId(master, graphId));
    // The graph is changed directly and closes with the scope, so the new limit is in the database
    // before the rebuild reads it.
    CVyDbCustBlockGraphPtr graph = graphId.safeOpenObject(OdDb::kForWrite);
    ValueKind::cast(graph->GetNode(kindId).get())->m_limit = 100;
  }
  services::RecordingHost host;
  LineHub hub(&host);
  SetVySystemServices(&hub);
  const bool done = CVyDbCustBlockStorage::UpdateBlockInstances(master, nullptr, false);
  // The hub is a local object, so it is taken out before the ASSERT below can end the test and
  // leave a pointer to it behind.
  SetVySystemServices(nullptr);
  ASSERT_TRUE(done);
  EXPECT_TRUE(unused.isErased());
  OdDbObjectIdArray left;
  storage(db)->GetAllBlockInstancesForMasterBlock(master, left);
  for (const OdDbObjectId& id : left)
    EXPECT_TRUE(id != unused || id.isErased()) << "not recreated";
  // The erased id may or may not still be listed. If it is, one is subtracted: three listed ids
  // with the unused one among them give 2.
  EXPECT_EQ(left.size() - (left.contains(unused) ? 1 : 0), 2u) << "two live instances";
  EXPECT_EQ(valueOf(db, blockOf(keptRef)), 50);
  EXPECT_EQ(valueOf(db, blockOf(refusedRef)), 1) << "reset to the master's state";
  EXPECT_TRUE(kept.isErased());
  EXPECT_TRUE(refused.isErased());
  ASSERT_EQ(hub.lines.size(), 1u);
  // Only the refused instance is counted. The unused one was dropped, not reset, and the one
  // holding 50 passed the limit.
  EXPECT_EQ(hub.lines[0], "Number of reset blocks due to incompatible changes: 1.");

  EXPECT_FALSE(CVyDbCustBlockStorage::UpdateBlockInstances(blockOf(keptRef), nullptr, false)) << "not a master";
  EXPECT_FALSE(CVyDbCustBlockStorage::UpdateBlockInstances(block(newDrawing(), L"X"), nullptr, false))
    << "no storage";
}

TEST_F(InstanceTest, RemovingAMasterPointsItsReferencesBackAndKeepsTheDefinitions)
{
  OdDbDatabasePtr db = drawing();
  std::vector<OdDbObjectId> instances, refs;
  for (int i = 0; i < 3; ++i) {
    instances.push_back(instanceOf(db, master));
    refs.push_back(reference(db, instances.back()));
  }
  // The instances lose their registration together with the master. Their references move to the
  // master's block, which itself stays in the drawing as an ordinary block.
  ASSERT_TRUE(storage(db, OdDb::kForWrite)->RemoveBlock(master, false));
  CVyDbCustBlockStoragePtr s = storage(db);
  EXPECT_FALSE(s->IsBlockCustomizable(master));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blockOf(refs[i]), master) << i;
    EXPECT_FALSE(s->IsBlockCustomizable(instances[i])) << i;
    EXPECT_TRUE(hasBlock(db, instances[i])) << i << ": the definition stays";
  }
  EXPECT_FALSE(s->RemoveBlock(master, true)) << "no entry any more";
}

TEST_F(InstanceTest, SwappingMovesAMastersFamilyOnlyBetweenNonInstances)
{
  const struct
  {
    const char* what;
    int a; // 0 master, 1 instance, 2 plain, 3 other plain
    int b;
    bool swaps;
  } rows[] = {
    {"master with plain", 0, 2, true},
    {"plain with master", 2, 0, true},
    {"instance with plain", 1, 2, false},
    {"master with instance", 0, 1, false},
    {"two plain", 2, 3, false},
  };
  for (const auto& row : rows) {
    OdDbDatabasePtr db = drawing();
    const OdDbObjectId instance = instanceOf(db, master);
    // The position in this array is the number used in the rows, so the two have to be changed
    // together.
    const OdDbObjectId ids[] = {master, instance, block(db, L"PLAIN"), block(db, L"OTHER")};
    const OdDbObjectId plain = ids[2];
    OdDbObjectId graphId;
    // The graph's id is noted before the swap, so the test can tell the same graph moving along
    // from a new one being made.
    storage(db)->GetMasterBlockGraphId(master, graphId);
    storage(db, OdDb::kForWrite)->SwapBlockIds(ids[row.a], ids[row.b]);
    CVyDbCustBlockStoragePtr s = storage(db);
    // In both rows that swap, the partner is the block at index 2, so plain is the expected new
    // master there.
    const OdDbObjectId nowMaster = row.swaps ? plain : master;
    EXPECT_TRUE(s->IsBlockMaster(nowMaster)) << row.what;
    EXPECT_EQ(s->IsBlockCustomizable(row.swaps ? master : plain), false) << row.what;
    OdDbObjectId m;
    ASSERT_TRUE(s->GetMasterBlockId(instance, m)) << row.what;
    EXPECT_EQ(m, nowMaster) << row.what;
    OdDbObjectId g;
    ASSERT_TRUE(s->GetMasterBlockGraphId(nowMaster, g)) << row.what;
    EXPECT_EQ(g, graphId) << row.what;
    CVyDbCustBlockGraphPtr graph = g.safeOpenObject();
    // The graph holds its own pointer to the block, and this must follow the swap together with
    // the storage's entry.
    EXPECT_EQ(graph->GetBlockDefinitionId(), nowMaster) << row.what;
  }
}

TEST_F(InstanceTest, CopyingAMasterIntoItselfOrFromAPlainBlock)
{
  OdDbDatabasePtr db = drawing();
  OdStaticRxObject<OdDbIdMapping> mapping;
  // Source and destination are the same block, so the call has nothing to do and still reports
  // success.
  EXPECT_TRUE(CVyDbCustBlockStorage::CopyMasterBlock(master, master, mapping));
  EXPECT_TRUE(storage(db)->IsBlockMaster(master));
  // A leftover entry of the destination is cleared when the source is not customizable.
  const OdDbObjectId leftover = instanceOf(db, master);
  const OdDbObjectId plain = block(db, L"PLAIN");
  // Success here means that the destination now matches its source: a plain source leaves a plain
  // destination.
  EXPECT_TRUE(CVyDbCustBlockStorage::CopyMasterBlock(plain, leftover, mapping));
  EXPECT_FALSE(storage(db)->IsBlockCustomizable(leftover));
  EXPECT_TRUE(storage(db)->IsBlockMaster(master));
}

TEST_F(InstanceTest, ACopyWithinTheDrawingBecomesAMasterWithTheValues)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId instance = instanceOf(db, master);
  setValue(db, instance, 33);
  OdSmartPtr<OdDbIdMapping> mapping;
  // Copying takes two steps. This call copies the block itself and creates the mapping, and
  // CopyMasterBlock then uses that mapping to carry over the customization.
  const OdDbObjectId copy = CVyDbCustBlockStorage::CopyBlockTableRecord(instance, mapping);
  ASSERT_TRUE(hasBlock(db, copy));
  EXPECT_FALSE(storage(db)->IsBlockCustomizable(copy)) << "a plain copy";
  ASSERT_TRUE(CVyDbCustBlockStorage::CopyMasterBlock(instance, copy, *mapping));
  CVyDbCustBlockStoragePtr s = storage(db);
  // The copy of an instance does not join WINDOW as one more instance. It becomes a master and
  // takes 33 as its own state.
  EXPECT_TRUE(s->IsBlockMaster(copy));
  OdDbObjectId g1, g2;
  ASSERT_TRUE(s->GetMasterBlockGraphId(copy, g1));
  ASSERT_TRUE(s->GetMasterBlockGraphId(master, g2));
  EXPECT_NE(g1, g2) << "a graph of its own";
  s.release();
  EXPECT_EQ(valueOf(db, copy), 33);
  EXPECT_TRUE(CVyDbCustBlockStorage::CopyBlockTableRecord(OdDbObjectId(), mapping).isNull());
}

TEST_F(InstanceTest, AWblockIntoANewDrawingRegistersMasterAndInstances)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId instance = instanceOf(db, master);
  setValue(db, instance, 77);
  reference(db, instance);
  OdDbDatabasePtr dest = newDrawing();
  OdStaticRxObject<OdDbIdMapping> mapping;
  OdDbObjectIdArray ids;
  ids.append(master);
  ids.append(instance);
  // kDrcIgnore keeps the destination's record when a name already exists there. The mapping
  // records which copy belongs to which source id.
  dest->wblockCloneObjects(ids, dest->getBlockTableId(), mapping, OdDb::kDrcIgnore);
  OdDbObjectId copies[2];
  for (int i = 0; i < 2; ++i) {
    OdDbIdPair pair(ids[i]);
    ASSERT_TRUE(mapping.compute(pair)) << i;
    copies[i] = pair.value();
    ASSERT_TRUE(hasBlock(dest, copies[i])) << i;
    // The customization is carried over by an explicit call for each block, whereas in
    // DeepCloneTest the reactor does this during the clone. Called this way, the instance arrives
    // as a master of its own.
    EXPECT_TRUE(CVyDbCustBlockStorage::CopyMasterBlock(ids[i], copies[i], mapping)) << i;
  }
  CVyDbCustBlockStoragePtr s = storage(dest);
  ASSERT_FALSE(s.isNull());
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(s->IsBlockMaster(copies[i])) << i;
    OdDbObjectId g;
    ASSERT_TRUE(s->GetMasterBlockGraphId(copies[i], g));
    // The graph must be an object of the new drawing and not a pointer back into the source.
    EXPECT_EQ(g.database(), dest.get()) << i;
    CVyDbCustBlockGraphPtr graph = g.safeOpenObject();
    EXPECT_EQ(graph->GetBlockDefinitionId(), copies[i]) << i;
  }
  s.release();
  EXPECT_EQ(valueOf(dest, copies[0]), 1);
  EXPECT_EQ(valueOf(dest, copies[1]), 77) << "the instance's values";
  EXPECT_TRUE(storage(db)->IsBlockMaster(master)) << "the source keeps its own";
}

TEST_F(InstanceTest, StrippingRemovesDynamicBlockDataAndCustomization)
{
  OdDbDatabasePtr db = drawing();
  // The first four names are those of dynamic blocks and are expected to go. NORU_KEEP is the
  // control and has to stay last, because the check below runs over indexes 0 to 3.
  static const OdChar* const apps[] = {L"AcDbBlockRepETag", L"AcDbDynamicBlockGUID",
                                       L"AcDbDynamicBlockTrueName", L"AcDbDynamicBlockTrueName2", L"NORU_KEEP"};
  {
    // Extended data may only use application names found in this table, so they are registered
    // before setXData.
    OdDbRegAppTablePtr table = db->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
    for (const OdChar* name : apps) {
      OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
      app->setName(name);
      table->add(app);
    }
    OdDbBlockTableRecordPtr m = master.safeOpenObject(OdDb::kForWrite);
    OdResBufPtr head, last;
    for (const OdChar* name : apps) {
      OdResBufPtr app = OdResBuf::newRb(1001);
      app->setString(name);
      OdResBufPtr value = OdResBuf::newRb(1000);
      value->setString(L"x");
      app->setNext(value);
      if (head.isNull())
        head = app;
      else
        last->setNext(app);
      // The tail is the value and not the name, so the next application is linked behind a
      // complete pair. Five names give a chain of ten entries: 1001, 1000, 1001, 1000 and so on.
      last = value;
    }
    m->setXData(head);
    m->createExtensionDictionary();
    OdDbDictionaryPtr xdict = m->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    // These two entries are all the test puts into the dictionary. Once both are stripped from the
    // copy it is empty, which is why the copy is expected to have no dictionary.
    xdict->setAt(L"ACAD_ENHANCEDBLOCK", OdDbXrecord::createObject().get());
    xdict->setAt(L"AcDbDynamicBlockRoundTripPurgePreventer", OdDbXrecord::createObject().get());
  }
  OdSmartPtr<OdDbIdMapping> mapping;
  const OdDbObjectId copy = CVyDbCustBlockStorage::CopyBlockTableRecord(master, mapping);
  ASSERT_TRUE(hasBlock(db, copy));
  {
    OdDbBlockTableRecordPtr c = copy.safeOpenObject();
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(c->xData(apps[i]).isNull()) << i;
    EXPECT_FALSE(c->xData(L"NORU_KEEP").isNull()) << "other applications stay";
    EXPECT_TRUE(c->extensionDictionary().isNull()) << "emptied and released";
    OdDbBlockTableRecordPtr m = master.safeOpenObject();
    EXPECT_FALSE(m->xData(apps[0]).isNull()) << "the source keeps its data";
    EXPECT_FALSE(m->extensionDictionary().isNull());
  }
  // A reference's customization: an instance's references go back to the master.
  const OdDbObjectId instance = instanceOf(db, master);
  const OdDbObjectId ref = reference(db, instance);
  const OdDbObjectId other = reference(db, instance);
  // Only one reference is passed, but the customization belongs to the shared block, so the other
  // reference goes back to the master too.
  CVyDbCustBlockStorage::RemoveReferenceCustomization(ref, true, false);
  EXPECT_EQ(blockOf(ref), master);
  EXPECT_EQ(blockOf(other), master);
  EXPECT_FALSE(storage(db)->IsBlockCustomizable(instance));
  EXPECT_TRUE(storage(db)->IsBlockMaster(master));
  CVyDbCustBlockStorage::RemoveBlockCustomization(master, true, false);
  EXPECT_FALSE(storage(db)->IsBlockCustomizable(master));
  // A null id must be accepted quietly. There is no result to compare; the test passes if both
  // calls return without throwing.
  CVyDbCustBlockStorage::RemoveReferenceCustomization(OdDbObjectId(), true, true);
  CVyDbCustBlockStorage::RemoveBlockCustomization(OdDbObjectId(), true, true);
}

// The clone reactor: what a wblock or copy of customizable blocks brings into the destination.
class DeepCloneTest : public InstanceTest
{
protected:
  // The reactor is a member of the fixture and the event object keeps a pointer to it, so TearDown
  // has to remove it before the fixture is destroyed.
  void SetUp() override
  {
    InstanceTest::SetUp();
    odrxEvent()->addReactor(&reactor);
  }
  void TearDown() override
  {
    odrxEvent()->removeReactor(&reactor);
    InstanceTest::TearDown();
  }
  // Returns a null id for an object that was not cloned, which hasBlock then rejects.
  static OdDbObjectId valueIn(const OdDbIdMapping& map, const OdDbObjectId& id)
  {
    OdDbIdPair pair(id);
    return map.compute(pair) ? pair.value() : OdDbObjectId();
  }

  OdStaticRxObject<CVyCustBlockDeepCloneReactor> reactor;
  CVyCustBlockDeepCloneEvalWatcher watcher;
};

TEST_F(DeepCloneTest, AnInstanceWrittenAloneBringsItsMasterAlong)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId instance = instanceOf(db, master);
  // Making the instance copied a block within the source: that drawing's own record goes.
  watcher.DatabaseToBeDestroyed(db);
  setValue(db, instance, 61);
  OdDbDatabasePtr dest = newDrawing();
  OdStaticRxObject<OdDbIdMapping> map;
  OdDbObjectIdArray ids;
  // Only the instance is listed, so a master found in the destination was brought along by the
  // clone.
  ids.append(instance);
  dest->wblockCloneObjects(ids, dest->getBlockTableId(), map, OdDb::kDrcIgnore);
  const OdDbObjectId copy = valueIn(map, instance);
  const OdDbObjectId masterCopy = valueIn(map, master);
  ASSERT_TRUE(hasBlock(dest, copy));
  ASSERT_TRUE(hasBlock(dest, masterCopy)) << "the master came along";
  CVyDbCustBlockStoragePtr s = storage(dest);
  ASSERT_FALSE(s.isNull()) << "the destination's storage was made";
  EXPECT_EQ(valueIn(map, storage(db)->objectId()), s->objectId()) << "the source storage maps to it";
  EXPECT_TRUE(s->IsBlockMaster(masterCopy));
  OdDbObjectId m;
  ASSERT_TRUE(s->GetMasterBlockId(copy, m));
  EXPECT_EQ(m, masterCopy) << "registered as an instance of the copied master";
  s.release();
  EXPECT_EQ(valueOf(dest, copy), 61);
  // The clone itself does not rebuild anything. It leaves one pending update for the copied master
  // with the copied instance listed, and Evaluate works it off later.
  ASSERT_EQ(watcher.Pending().size(), 1u);
  EXPECT_EQ(watcher.Pending()[0].master, masterCopy);
  EXPECT_TRUE(watcher.Pending()[0].masterWasCloned);
  ASSERT_EQ(watcher.Pending()[0].blocks.size(), 1u);
  EXPECT_EQ(watcher.Pending()[0].blocks[0], copy);
  // With the master cloned, the listed blocks are the ones not rebuilt.
  reference(dest, copy);
  watcher.Evaluate(dest);
  EXPECT_TRUE(watcher.Pending().empty());
  // The copy is listed and its master was cloned, so it counts as up to date. A rebuild would have
  // erased it and put a new block in its place.
  EXPECT_FALSE(copy.isErased());
}

TEST_F(DeepCloneTest, PendingUpdatesOfAClosedDrawingAreDropped)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId instance = instanceOf(db, master);
  // Making the instance copied a block within the source: that drawing's own record goes.
  watcher.DatabaseToBeDestroyed(db);
  OdDbDatabasePtr dest = newDrawing();
  OdStaticRxObject<OdDbIdMapping> map;
  OdDbObjectIdArray ids;
  ids.append(instance);
  dest->wblockCloneObjects(ids, dest->getBlockTableId(), map, OdDb::kDrcIgnore);
  ASSERT_EQ(watcher.Pending().size(), 1u);
  watcher.DatabaseToBeDestroyed(dest);
  EXPECT_TRUE(watcher.Pending().empty());
}

TEST_F(DeepCloneTest, AnAbortedCloneLeavesNoGraphOrMasterCopy)
{
  OdDbDatabasePtr db = drawing();
  const OdDbObjectId instance = instanceOf(db, master);
  // Making the instance copied a block within the source: that drawing's own record goes.
  watcher.DatabaseToBeDestroyed(db);
  // With the reactor out of the way the wblock runs without it, and the test can then make the
  // reactor calls by hand in the order of a failing clone.
  odrxEvent()->removeReactor(&reactor);
  OdDbDatabasePtr dest = newDrawing();
  OdStaticRxObject<OdDbIdMapping> map;
  OdDbObjectIdArray ids;
  ids.append(instance);
  dest->wblockCloneObjects(ids, dest->getBlockTableId(), map, OdDb::kDrcIgnore);
  odrxEvent()->addReactor(&reactor);
  // As the SDK tells it when the clone fails before translation ends.
  reactor.beginDeepCloneXlation(map);
  OdDbObjectId graphId;
  ASSERT_TRUE(storage(db)->GetMasterBlockGraphId(master, graphId));
  const OdDbObjectId graphCopy = valueIn(map, graphId);
  const OdDbObjectId masterCopy = valueIn(map, master);
  // Both copies are checked before the abort, because finding them erased afterwards proves
  // something only if they existed.
  ASSERT_TRUE(hasBlock(dest, graphCopy));
  ASSERT_TRUE(hasBlock(dest, masterCopy));
  reactor.abortDeepClone(map);
  EXPECT_TRUE(graphCopy.isErased());
  EXPECT_TRUE(masterCopy.isErased());
  // An end call that follows the abort must find nothing to continue, so no update is queued for
  // the erased copies.
  reactor.endDeepClone(map);
  EXPECT_TRUE(watcher.Pending().empty()) << "the context is gone";
}

// The reference editor helper: values changed through it belong to that reference alone.
TEST_F(InstanceTest, TheEditorHelperSplitsASharedInstanceBlock)
{
  OdDbDatabasePtr db = drawing();
  CVyCustBlockUtilsImpl utils;
  const OdDbObjectId shared = instanceOf(db, master);
  setValue(db, shared, 5);
  const OdDbObjectId first = reference(db, shared);
  const OdDbObjectId second = reference(db, shared);
  // The order decides the result. The first reference shares its block with the second and is
  // split off; after that the second is the only user and keeps the block.
  for (const OdDbObjectId& refId : {first, second}) {
    OdDbBlockReferencePtr ref = refId.safeOpenObject(OdDb::kForWrite);
    // No explicit save is made: the new value reaches the block as these objects leave the scope.
    // They go in reverse order of declaration, the graph first, then the helper and last the
    // reference it works on. The caller owns the helper, hence the unique_ptr.
    std::unique_ptr<CVyCustBlockEditorHelper> helper(utils.CreateEditorHelper(ref.get()));
    CVyDbCustBlockGraphPtr graph = helper->GetRepresentation(OdDb::kForWrite);
    ASSERT_FALSE(graph.isNull());
    ValueKind::cast(graph->GetNode(kindId).get())->m_value = refId == first ? 21 : 22;
  }
  const OdDbObjectId firstBlock = blockOf(first);
  const OdDbObjectId secondBlock = blockOf(second);
  EXPECT_NE(firstBlock, shared) << "the first reference got a block of its own";
  EXPECT_EQ(secondBlock, shared) << "the second was then alone on the shared block";
  EXPECT_EQ(valueOf(db, firstBlock), 21);
  EXPECT_EQ(valueOf(db, secondBlock), 22);
}

TEST_F(InstanceTest, TheEditorHelperReadingOnlyOrOnAPlainBlockChangesNothing)
{
  OdDbDatabasePtr db = drawing();
  CVyCustBlockUtilsImpl utils;
  const OdDbObjectId shared = instanceOf(db, master);
  setValue(db, shared, 5);
  const OdDbObjectId first = reference(db, shared);
  reference(db, shared);
  {
    OdDbBlockReferencePtr ref = first.safeOpenObject(OdDb::kForWrite);
    CVyCustBlockEditorHelper helper(ref.get());
    CVyDbCustBlockGraphPtr graph = helper.GetRepresentation(OdDb::kForRead);
    ASSERT_FALSE(graph.isNull());
    // The value is changed on purpose in a graph obtained for read. It must end with that graph
    // and reach neither the shared block nor a new one.
    ValueKind::cast(graph->GetNode(kindId).get())->m_value = 99;
  }
  EXPECT_EQ(blockOf(first), shared) << "no block of its own";
  EXPECT_EQ(valueOf(db, shared), 5) << "nothing saved";
  const OdDbObjectId plainRef = reference(db, block(db, L"PLAIN"));
  OdDbBlockReferencePtr ref = plainRef.safeOpenObject(OdDb::kForWrite);
  CVyCustBlockEditorHelper helper(ref.get());
  // A block without customization has no graph to show, and asking for write does not create one.
  EXPECT_TRUE(helper.GetRepresentation(OdDb::kForRead).isNull());
  EXPECT_TRUE(helper.GetRepresentation(OdDb::kForWrite).isNull());
  // A helper without a reference can be constructed and answers with a null graph, so callers have
  // to check the result before using it.
  CVyCustBlockEditorHelper none(nullptr);
  EXPECT_TRUE(none.GetRepresentation(OdDb::kForWrite).isNull());
}
} // namespace
