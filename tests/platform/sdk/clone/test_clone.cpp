// Deep and wblock cloning: references among the copies go to the copies, records come along
// into other drawings, duplicates follow the caller's choice, and the clone events are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DbDictionary.h"
#include "DbObjectReactor.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "ResBuf.h"
#include "DbRawDxfObject.h"
#include "DbXrecord.h"
#include "OdError.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "clonefixture.h"

using namespace clonetest;

namespace
{
// Keeps the notifications as strings in the order they arrive, so a test can compare the whole
// sequence at once. A test that wants to act in the middle of a clone sets onXlation; left empty,
// it is skipped.
class EventLog : public OdRxEventReactor
{
public:
  std::vector<std::string> events;
  std::function<void(OdDbIdMapping&)> onXlation;

  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override { events.push_back("begin"); }
  // Told when the copies exist but their references have not been translated yet. That makes it
  // the moment to rename a copy or to clone further objects into the same mapping. The event is
  // logged before the callback runs.
  void beginDeepCloneXlation(OdDbIdMapping& map) override
  {
    events.push_back("xlation");
    if (onXlation)
      onXlation(map);
  }
  void abortDeepClone(OdDbIdMapping&) override { events.push_back("abort"); }
  void endDeepClone(OdDbIdMapping&) override { events.push_back("end"); }
  void beginInsert(OdDbDatabase*, const OdString& name, OdDbDatabase*) override
  {
    events.push_back("beginInsert " + name.toUtf8());
  }
  void endInsert(OdDbDatabase*) override { events.push_back("endInsert"); }
  void abortInsert(OdDbDatabase*) override { events.push_back("abortInsert"); }
};

// Listens to the global event object for the length of one test. The log is added after the base
// SetUp, so nothing from building the drawings is recorded, and it is removed in TearDown because
// it is a member that dies with the fixture.
class CloneEventTest : public CloneTest
{
protected:
  void SetUp() override
  {
    CloneTest::SetUp();
    odrxEvent()->addReactor(&log);
  }
  void TearDown() override { odrxEvent()->removeReactor(&log); }
  OdStaticRxObject<EventLog> log;
};

OdDbObjectId firstAttribute(const OdDbObjectId& refId)
{
  // A reference without attributes gives a null id, so a comparison with a real attribute fails
  // instead of reading past the end.
  OdDbBlockReferencePtr ref = refId.safeOpenObject();
  OdDbObjectIteratorPtr it = ref->attributeIterator();
  return it->done() ? OdDbObjectId() : it->objectId();
}
} // namespace

TEST_F(CloneTest, DeepCloneWithinADrawingPointsCopiesAtCopies)
{
  // The line reacts to the insert, and carries an extension dictionary with a record.
  {
    // The inner scope lets go of the line and its dictionary, both open for write, before the
    // clone has to read them.
    OdDbLinePtr l = line.safeOpenObject(OdDb::kForWrite);
    l->addPersistentReactor(insert);
    l->createExtensionDictionary();
    OdDbDictionaryPtr dict = l->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    dict->setAt(L"NOTE", OdDbXrecord::createObject());
  }
  OdStaticRxObject<OdDbIdMapping> map;
  // Source and destination are the same drawing here, so only the listed entities and what they
  // own are copied; the layer and the block are merely referred to and stay shared.
  src->deepCloneObjects(idsOf({line, insert}), src->getModelSpaceId(), map);
  const OdDbIdPair linePair = pairOf(map, line), insertPair = pairOf(map, insert);
  // Primary marks the objects named in the list, as opposed to those that came along because a
  // listed one owns or needs them.
  ASSERT_TRUE(linePair.isCloned() && linePair.isPrimary());
  ASSERT_TRUE(insertPair.isCloned() && insertPair.isPrimary());
  // Two originals and two copies: attributes belong to their reference and are not counted in
  // model space.
  EXPECT_EQ(entitiesOf(src->getModelSpaceId()).size(), 4u);

  OdDbLinePtr lineCopy = linePair.value().safeOpenObject();
  EXPECT_EQ(lineCopy->layerId(), walls); // not copied: the same layer
  // The insert was cloned in the same call, so the mapping holds it and the line copy's reactor id
  // is translated to the new insert.
  EXPECT_EQ(lineCopy->getPersistentReactors()[0], insertPair.value());
  EXPECT_NE(lineCopy->extensionDictionary(), OdDbLinePtr(line.safeOpenObject())->extensionDictionary());
  OdDbDictionaryPtr dictCopy = lineCopy->extensionDictionary().safeOpenObject();
  // The dictionary is owned by the line, so it is copied with it, and the copy's owner must be the
  // new line, not the old one.
  EXPECT_EQ(dictCopy->ownerId(), linePair.value());
  EXPECT_TRUE(dictCopy->has(L"NOTE"));

  OdDbBlockReferencePtr refCopy = insertPair.value().safeOpenObject();
  EXPECT_EQ(refCopy->blockTableRecord(), door);
  const OdDbObjectId attrCopy = firstAttribute(insertPair.value());
  EXPECT_NE(attrCopy, firstAttribute(insert));
  EXPECT_EQ(OdDbAttributePtr(attrCopy.safeOpenObject())->ownerId(), insertPair.value());
  EXPECT_TRUE(pairOf(map, firstAttribute(insert)).isCloned());
  EXPECT_FALSE(pairOf(map, firstAttribute(insert)).isPrimary());

  // The line alone: its reactor stays with the original insert.
  OdStaticRxObject<OdDbIdMapping> alone;
  // A fresh mapping without the insert: an id that has no pair is left as it was during
  // translation, which within one drawing is still a valid reference.
  src->deepCloneObjects(idsOf({line}), src->getModelSpaceId(), alone);
  EXPECT_EQ(OdDbLinePtr(pairOf(alone, line).value().safeOpenObject())->getPersistentReactors()[0], insert);
}

TEST_F(CloneTest, DeepCloneBetweenDrawingsKeepsReferencesThroughTheMapping)
{
  // Taken before the clone, so the later checks can ask for exactly one more block, whatever a new
  // drawing starts with.
  const int blocksBefore = blockCount(dest);
  OdStaticRxObject<OdDbIdMapping> map;
  src->deepCloneObjects(idsOf({line, insert}), dest->getModelSpaceId(), map);
  EXPECT_EQ(map.destDb(), dest.get());
  EXPECT_EQ(map.origDb(), src.get());

  // Neither id was in the list. The layer and the block come along because the line and the insert
  // would otherwise point into another drawing, so they are cloned but not primary.
  const OdDbIdPair layerPair = pairOf(map, walls), blockPair = pairOf(map, door);
  ASSERT_TRUE(layerPair.isCloned());
  ASSERT_TRUE(blockPair.isCloned());
  EXPECT_FALSE(layerPair.isPrimary());
  EXPECT_EQ(layerPair.value().database(), dest.get());
  EXPECT_EQ(OdDbLayerTableRecordPtr(layerPair.value().safeOpenObject())->getName(), OdString(L"WALLS"));
  // Looking the layer up by name shows that the copy was entered in the destination's table and
  // does not merely exist in its database.
  EXPECT_EQ(OdDbLayerTablePtr(dest->getLayerTableId().safeOpenObject())->getAt(L"WALLS"), layerPair.value());

  OdDbLinePtr lineCopy = pairOf(map, line).value().safeOpenObject();
  EXPECT_EQ(lineCopy->layerId(), layerPair.value());
  EXPECT_EQ(lineCopy->ownerId(), dest->getModelSpaceId());
  OdDbBlockReferencePtr refCopy = pairOf(map, insert).value().safeOpenObject();
  EXPECT_EQ(refCopy->blockTableRecord(), blockPair.value());
  EXPECT_EQ(blockCount(dest), blocksBefore + 1);
  // The block's own entities came along, on the copied layer.
  const std::vector<OdDbObjectId> inBlock = entitiesOf(blockPair.value());
  // The circle and the attribute definition, in the order they were appended, so index 0 is the
  // circle, which lay on WALLS in the source.
  ASSERT_EQ(inBlock.size(), 2u);
  EXPECT_EQ(OdDbEntityPtr(inBlock[0].safeOpenObject())->layerId(), layerPair.value());
  EXPECT_EQ(OdDbAttributePtr(firstAttribute(refCopy->objectId()).safeOpenObject())->textString(),
            OdString(L"D1"));

  // A second copy finds the records by name: no second DOOR, the references go to the first.
  OdStaticRxObject<OdDbIdMapping> second;
  src->deepCloneObjects(idsOf({insert}), dest->getModelSpaceId(), second);
  EXPECT_EQ(blockCount(dest), blocksBefore + 1);
  // The pair for DOOR still has a value, the block already there, but is not marked cloned. Code
  // that reads a mapping has to look at the flag as well as the value.
  EXPECT_FALSE(pairOf(second, door).isCloned());
  EXPECT_EQ(OdDbBlockReferencePtr(pairOf(second, insert).value().safeOpenObject())->blockTableRecord(),
            blockPair.value());
}

namespace
{
// A transient reactor on the source object: copied() is called on the original's reactors and
// hands over the new object, whose id is kept for comparison with the mapping.
class CopyWatcher : public OdDbObjectReactor
{
public:
  OdDbObjectId copiedTo;
  void copied(const OdDbObject*, const OdDbObject* pNewObject) override { copiedTo = pNewObject->objectId(); }
};
} // namespace

TEST_F(CloneTest, ExtendedDataTravelsWithItsApplication)
{
  {
    // The application names are registered before the line gets data under them, since extended
    // data refers to its application by a registered name.
    OdDbRegAppTablePtr apps = src->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
    for (const OdChar* name : {L"NORU_A", L"NORU_B"}) {
      OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
      app->setName(name);
      apps->add(app);
    }
    OdDbLinePtr l = line.safeOpenObject(OdDb::kForWrite);
    // Builds one chain of four items: 1001 NORU_A, 1000 "first", 1001 NORU_B, 1070 with 7. A 1001
    // item names the application and the items after it belong to that one until the next 1001.
    OdResBufPtr xd = OdResBuf::newRb(1001);
    xd->setString(L"NORU_A");
    OdResBufPtr value = OdResBuf::newRb(1000);
    value->setString(L"first");
    xd->setNext(value);
    OdResBufPtr second = OdResBuf::newRb(1001);
    second->setString(L"NORU_B");
    value->setNext(second);
    OdResBufPtr number = OdResBuf::newRb(1070);
    number->setInt16(7);
    second->setNext(number);
    l->setXData(xd);
    // Only the asked application comes back.
    OdResBufPtr onlyB = l->xData(L"NORU_B");
    ASSERT_FALSE(onlyB.isNull());
    // The answer starts with the application's own name item, so the value is one step further:
    // NORU_B, then 7, then the end of the chain.
    EXPECT_EQ(onlyB->getString(), OdString(L"NORU_B"));
    EXPECT_EQ(onlyB->next()->getInt16(), 7);
    EXPECT_TRUE(onlyB->next()->next().isNull());
  }
  OdStaticRxObject<CopyWatcher> watcher;
  OdDbLinePtr(line.safeOpenObject())->addReactor(&watcher);
  OdStaticRxObject<OdDbIdMapping> map;
  // Called on the destination, unlike deepCloneObjects above, which is called on the source and
  // finds the destination through the owner id.
  dest->wblockCloneObjects(idsOf({line}), dest->getModelSpaceId(), map, OdDb::kDrcIgnore);
  // The watcher lives on this function's stack while the line lives on in the drawing, so it has
  // to be taken off before the function returns.
  OdDbLinePtr(line.safeOpenObject())->removeReactor(&watcher);
  const OdDbObjectId copy = pairOf(map, line).value();
  EXPECT_EQ(watcher.copiedTo, copy);
  OdDbRegAppTablePtr destApps = dest->getRegAppTableId().safeOpenObject();
  EXPECT_TRUE(destApps->has(L"NORU_A"));
  EXPECT_TRUE(destApps->has(L"NORU_B"));
  OdDbLinePtr lineCopy = copy.safeOpenObject();
  EXPECT_EQ(lineCopy->xData(L"NORU_A")->next()->getString(), OdString(L"first"));
  // Asking for an application the line has no data for gives a null chain, so a caller must test
  // it before calling next().
  EXPECT_TRUE(lineCopy->xData(L"NORU_C").isNull());
}

TEST_F(CloneTest, DuplicateRecordsAreKeptOrReplaced)
{
  // The source layer has color 3 and the one already in the target color 1. Ignoring keeps 1 and
  // reports no clone; replacing brings in 3 and reports one.
  const struct
  {
    int drc;
    OdInt16 color;
    bool cloned;
  } cases[] = {{OdDb::kDrcIgnore, 1, false}, {OdDb::kDrcReplace, 3, true}};
  for (const auto& c : cases) {
    // Each case starts from a new drawing, so the replaced layer of one cannot influence the
    // other.
    OdDbDatabasePtr target = newDrawing();
    const OdDbObjectId existing = addLayer(target, L"WALLS", 1);
    OdStaticRxObject<OdDbIdMapping> map;
    target->wblockCloneObjects(idsOf({walls}), target->getLayerTableId(), map, c.drc);
    const OdDbIdPair pair = pairOf(map, walls);
    // The id is the existing layer's in both cases: replacing changes the record's content in
    // place, so references to it in the target stay valid.
    EXPECT_EQ(pair.value(), existing) << c.drc;
    EXPECT_EQ(pair.isCloned(), c.cloned) << c.drc;
    OdDbLayerTableRecordPtr layer = existing.safeOpenObject();
    EXPECT_EQ(layer->color().colorIndex(), c.color) << c.drc;
    EXPECT_EQ(layer->getName(), OdString(L"WALLS"));
  }
  OdStaticRxObject<OdDbIdMapping> map;
  // Both calls must throw: the first passes 7 as the duplicate choice, the second names a table of
  // src as owner although the clone is asked of dest.
  EXPECT_THROW(dest->wblockCloneObjects(idsOf({walls}), dest->getLayerTableId(), map, 7), OdError);
  EXPECT_THROW(dest->wblockCloneObjects(idsOf({walls}), src->getLayerTableId(), map, 1), OdError);
}

TEST_F(CloneEventTest, EventsFrameTheCloneAndACopyMayBeRenamedBeforeTranslation)
{
  OdDbObjectId renamed;
  log.onXlation = [&](OdDbIdMapping& map) {
    OdDbIdPair pair(door);
    // Guards against clones that do not involve the door: compute fails when the key is absent,
    // and isCloned rules out a pair that only points at an existing record.
    if (map.compute(pair) && pair.isCloned()) {
      OdDbBlockTableRecordPtr copy = pair.value().safeOpenObject(OdDb::kForWrite);
      // The copy shares a table with the original DOOR. Given the name *U it becomes an anonymous
      // block, and the original keeps its name.
      copy->setName(L"*U");
      renamed = pair.value();
    }
  };
  OdStaticRxObject<OdDbIdMapping> map;
  src->deepCloneObjects(idsOf({door}), src->getBlockTableId(), map);
  EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "xlation", "end"}));
  ASSERT_FALSE(renamed.isNull());
  OdDbBlockTableRecordPtr copy = renamed.safeOpenObject();
  EXPECT_TRUE(copy->isAnonymous());
  EXPECT_EQ(OdDbBlockTableRecordPtr(door.safeOpenObject())->getName(), OdString(L"DOOR"));
  const std::vector<OdDbObjectId> inCopy = entitiesOf(renamed);
  ASSERT_EQ(inCopy.size(), 2u);
  EXPECT_EQ(OdDbEntityPtr(inCopy[0].safeOpenObject())->ownerId(), renamed);
  // The lists hold ids, so they differ when the copied block has entities of its own and does not
  // share the original's.
  EXPECT_NE(inCopy, entitiesOf(door));

  // A clone that fails is aborted, not ended.
  log.events.clear();
  // The log was emptied first because the last check compares the whole sequence. The entity
  // stands for a class read raw and cannot be moved to another drawing.
  OdDbRawDxfEntityPtr proxy = OdDbRawDxfEntity::createObject();
  proxy->setDxfName(L"HELIX");
  const OdDbObjectId proxyId = append(src->getModelSpaceId(), proxy);
  // Lets go of the entity, which is still open from its creation, before the clone opens it by id.
  proxy.release();
  OdStaticRxObject<OdDbIdMapping> failing;
  try {
    dest->wblockCloneObjects(idsOf({proxyId}), dest->getModelSpaceId(), failing, OdDb::kDrcIgnore);
    ADD_FAILURE() << "a proxy went into another drawing";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotAllowedForThisProxy);
  }
  // No "xlation" in between: the failure comes while the copies are made, so the callback set
  // above is not run again.
  EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "abort"}));
}

namespace
{
// A record cloned by a reactor into the destination's table as a non-primary object (a block
// that came along with another) is one of the table's records, in the file that is written.
TEST_F(CloneEventTest, ARecordClonedAlongIntoATableIsInTheTable)
{
  const OdDbObjectId extra = addBlock(src, L"ALONG");
  // This local hides the fixture's door. The block is listed for cloning and has no reference to
  // ALONG, so only the callback below can bring that one over.
  const OdDbObjectId door = addBlock(src, L"DOORWAY");
  log.onXlation = [&](OdDbIdMapping& map) {
    OdDbObjectPtr record = extra.safeOpenObject();
    // The mapping pairs the source's block table with the destination's, which is how a reactor
    // finds the owner for a record it adds, without knowing the destination drawing.
    OdDbObjectPtr table = pairOf(map, src->getBlockTableId()).value().safeOpenObject(OdDb::kForWrite);
    // The last argument false asks for a non-primary copy, which the isPrimary check below
    // confirms.
    record->wblockClone(table, map, false);
  };
  OdStaticRxObject<OdDbIdMapping> map;
  dest->wblockCloneObjects(idsOf({door}), dest->getBlockTableId(), map, OdDb::kDrcIgnore);
  const OdDbIdPair pair = pairOf(map, extra);
  ASSERT_TRUE(pair.isCloned());
  EXPECT_FALSE(pair.isPrimary());
  OdDbBlockTablePtr table = dest->getBlockTableId().safeOpenObject();
  EXPECT_EQ(table->getAt(L"ALONG"), pair.value());
  OdDbObjectPtr copy = pair.value().safeOpenObject();
  EXPECT_EQ(copy->ownerId(), dest->getBlockTableId());
  // A name the destination has already: the record maps to that one, as a primary record would.
  OdDbDatabasePtr other = newDrawing();
  const OdDbObjectId existing = addBlock(other, L"ALONG");
  OdStaticRxObject<OdDbIdMapping> again;
  // The callback is still set and runs for this clone too, this time finding the table of the
  // other drawing through the new mapping.
  other->wblockCloneObjects(idsOf({door}), other->getBlockTableId(), again, OdDb::kDrcIgnore);
  EXPECT_EQ(pairOf(again, extra).value(), existing);
  EXPECT_FALSE(pairOf(again, extra).isCloned());
}
} // namespace

namespace
{
// A block written out as a drawing maps to that drawing's model space, and a drawing inserted as
// a block maps its model space to the new block, so clone reactors can follow what the blocks
// carry.
TEST_F(CloneEventTest, WrittenAndInsertedBlocksMapTheirSpaces)
{
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> seen;
  log.onXlation = [&](OdDbIdMapping& map) {
    // Walks all pairs and keeps the cloned ones whose key is a block table record; for entities,
    // layers and the like the cast gives null and the pair is passed over.
    for (OdDbIdMappingIterPtr it = map.newIterator(); !it->done(); it->next()) {
      OdDbIdPair pair;
      it->getMap(pair);
      if (pair.isCloned() && OdDbBlockTableRecord::cast(pair.key().openObject()).get())
        seen.emplace_back(pair.key(), pair.value());
    }
  };
  OdDbDatabasePtr written = src->wblock(door);
  // The key is the block in src and the value model space in the new drawing; the insert below
  // reverses the roles, with model space as key and the new block as value.
  const std::pair<OdDbObjectId, OdDbObjectId> toSpace(door, written->getModelSpaceId());
  EXPECT_NE(std::find(seen.begin(), seen.end(), toSpace), seen.end());
  EXPECT_EQ(entitiesOf(written->getModelSpaceId()).size(), entitiesOf(door).size());
  // The same callback fills the list again during the insert, so pairs from the wblock must not be
  // left to match.
  seen.clear();
  // With true the written drawing is kept as it is, and its model space id is still needed for the
  // comparison after the call.
  const OdDbObjectId inserted = dest->insert(L"DOORCOPY", written.get(), true);
  const std::pair<OdDbObjectId, OdDbObjectId> toBlock(written->getModelSpaceId(), inserted);
  EXPECT_NE(std::find(seen.begin(), seen.end(), toBlock), seen.end());
  EXPECT_EQ(entitiesOf(inserted).size(), entitiesOf(door).size()) << "the block keeps its entities";
  OdDbBlockTableRecordPtr block = inserted.safeOpenObject();
  EXPECT_EQ(block->getName(), OdString(L"DOORCOPY"));
}
} // namespace
