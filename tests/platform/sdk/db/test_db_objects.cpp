#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabaseReactor.h"
#include "DbDictionary.h"
#include "DbExtension.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbLine.h"
#include "DbObjectReactor.h"
#include "DbXrecord.h"
#include "RxInit.h"
#include "StaticRxObject.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
class ObjectsTest : public DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  OdDbObjectId appendLine()
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    return ms->appendOdDbEntity(line);
  }

  std::vector<OdString> namesOf(const OdDbObjectId& tableId, bool skipErased = true)
  {
    std::vector<OdString> names;
    OdDbSymbolTablePtr table = tableId.safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, skipErased); !it->done();
         it->step(true, skipErased))
      names.push_back(it->getRecord(OdDb::kForRead, true)->getName());
    return names;
  }

  OdDbDatabasePtr db;
};

struct Log : OdStaticRxObject<OdDbDatabaseReactor>
{
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { events.push_back("appended"); }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) override
  {
    events.push_back("openedForModify");
  }
  void objectModified(const OdDbDatabase*, const OdDbObject*) override { events.push_back("modified"); }
  void objectErased(const OdDbDatabase*, const OdDbObject*, bool erased) override
  {
    events.push_back(erased ? "erased" : "unerased");
  }
  std::vector<std::string> events;
};

using Names = std::vector<OdString>;
} // namespace

TEST_F(ObjectsTest, ANewDrawingHasTheStandardTablesAndLayouts)
{
  EXPECT_EQ(namesOf(db->getLayerTableId()), Names{L"0"});
  EXPECT_EQ(namesOf(db->getLinetypeTableId()), (Names{L"ByBlock", L"ByLayer", L"Continuous"}));
  EXPECT_EQ(namesOf(db->getTextStyleTableId()), Names{L"Standard"});
  EXPECT_EQ(namesOf(db->getRegAppTableId()), Names{L"ACAD"});
  EXPECT_EQ(namesOf(db->getViewportTableId()), Names{L"*ACTIVE"});
  EXPECT_EQ(namesOf(db->getBlockTableId()), (Names{L"*Model_Space", L"*Paper_Space"}));
  EXPECT_TRUE(namesOf(db->getViewTableId()).empty());
  EXPECT_TRUE(namesOf(db->getUCSTableId()).empty());

  OdDbSymbolTablePtr linetypes = db->getLinetypeTableId().safeOpenObject();
  EXPECT_EQ(linetypes->getAt(L"continuous"), db->getLinetypeContinuousId());
  EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
  EXPECT_TRUE(db->getTILEMODE());
  OdDbLayoutPtr model = db->currentLayoutId().safeOpenObject();
  EXPECT_EQ(model->getLayoutName(), OdString(L"Model"));
  EXPECT_TRUE(model->modelType());
  OdDbLayoutPtr paper = db->findLayoutNamed(L"Layout1").safeOpenObject();
  EXPECT_EQ(paper->getBlockTableRecordId(), db->getPaperSpaceId());
  EXPECT_FALSE(db->isModified());
}

TEST_F(ObjectsTest, RecordNamesAreUniqueAndIteratorsSkipErasedRecords)
{
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr a = OdDbLayerTableRecord::createObject();
  a->setName(L"Doors");
  const OdDbObjectId doors = layers->add(a);
  OdDbLayerTableRecordPtr dup = OdDbLayerTableRecord::createObject();
  dup->setName(L"DOORS");
  try {
    layers->add(dup);
    ADD_FAILURE() << "duplicate name";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDuplicateRecordName);
  }
  try {
    dup->setName(L"bad<name>");
    ADD_FAILURE() << "invalid name";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  a->erase();
  a.release();
  layers.release();
  EXPECT_EQ(namesOf(db->getLayerTableId()), Names{L"0"});
  EXPECT_EQ(namesOf(db->getLayerTableId(), false), (Names{L"0", L"Doors"}));
  layers = db->getLayerTableId().safeOpenObject();
  EXPECT_TRUE(layers->getAt(L"Doors").isNull());
  EXPECT_EQ(layers->getAt(L"Doors", true), doors);
  EXPECT_TRUE(doors.openObject().isNull());
  EXPECT_FALSE(doors.openObject(OdDb::kForRead, true).isNull());
}

// A table of many records finds each by name in any letter case, and follows what happens to a
// record after it was found: renamed, erased and brought back, its name given to another, the
// record's add undone.
TEST_F(ObjectsTest, ARecordIsFoundByNameWhateverBecameOfItSinceItWasLastFound)
{
  std::vector<OdDbObjectId> ids;
  {
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 3000; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString(L"Layer") + OdString(std::to_string(i).c_str()));
      ids.push_back(layers->add(layer));
    }
  }
  auto find = [&](const OdChar* name, bool erased = false) {
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject();
    return layers->getAt(name, erased);
  };
  EXPECT_EQ(find(L"Layer2999"), ids[2999]);
  EXPECT_EQ(find(L"LAYER17"), ids[17]);
  EXPECT_EQ(find(L"layer17"), ids[17]);
  EXPECT_TRUE(find(L"Layer3000").isNull());
  // Renamed: the old name finds nothing, the new one the record.
  OdDbLayerTableRecordPtr(ids[17].safeOpenObject(OdDb::kForWrite))->setName(L"Walls");
  EXPECT_TRUE(find(L"Layer17").isNull());
  EXPECT_EQ(find(L"walls"), ids[17]);
  // Erased: found only when erased records are asked for; its name then taken by a new record.
  OdDbLayerTableRecordPtr(ids[18].safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_TRUE(find(L"Layer18").isNull());
  EXPECT_EQ(find(L"Layer18", true), ids[18]);
  OdDbObjectId renamedTo;
  {
    OdDbLayerTableRecordPtr layer = ids[19].safeOpenObject(OdDb::kForWrite);
    layer->setName(L"Layer18");
    renamedTo = ids[19];
  }
  EXPECT_EQ(find(L"Layer18"), renamedTo);
  // A record added in an undo step and undone is found no more; redone, it is found again.
  db->startUndoRecord();
  OdDbObjectId added;
  {
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(L"Added");
    added = layers->add(layer);
  }
  EXPECT_EQ(find(L"Added"), added);
  db->undo();
  EXPECT_TRUE(find(L"Added").isNull());
  db->redo();
  EXPECT_EQ(find(L"Added"), added);
  EXPECT_EQ(find(L"Layer2999"), ids[2999]);
}

TEST_F(ObjectsTest, DictionariesIterateInSortedOrderAndReplaceEntries)
{
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  nod->setAt(L"NORU", dict);
  for (const OdChar* key : {L"beta", L"Alpha", L"gamma"})
    dict->setAt(key, OdDbXrecord::createObject());
  Names keys;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    keys.push_back(it->name());
  EXPECT_EQ(keys, (Names{L"Alpha", L"beta", L"gamma"}));

  const OdDbObjectId oldBeta = dict->getAt(L"BETA");
  const OdDbObjectId newBeta = dict->setAt(L"beta", OdDbXrecord::createObject());
  EXPECT_NE(oldBeta, newBeta);
  EXPECT_TRUE(oldBeta.isErased());
  EXPECT_EQ(dict->numEntries(), 3u);
  EXPECT_EQ(dict->remove(L"gamma"), eOk);
  EXPECT_EQ(dict->remove(L"gamma"), eKeyNotFound);
  EXPECT_TRUE(dict->setName(L"Alpha", L"Omega"));
  EXPECT_FALSE(dict->setName(L"Omega", L"beta"));
  EXPECT_EQ(dict->nameAt(newBeta), OdString(L"beta"));
}

TEST_F(ObjectsTest, ReactorsHearAppendModifyAndErase)
{
  Log log;
  db->addReactor(&log);
  const OdDbObjectId id = appendLine(); // closes when the function's pointer goes
  {
    OdDbLinePtr line = id.safeOpenObject(OdDb::kForWrite);
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    line->setStartPoint(OdGePoint3d(0, 1, 0));
  }
  {
    OdDbLinePtr line = id.safeOpenObject(OdDb::kForWrite);
    line->erase();
  }
  db->removeReactor(&log);
  // The block is changed by the append too.
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"openedForModify", "appended", "modified", "openedForModify",
                                      "modified", "openedForModify", "erased", "modified"}));
  EXPECT_TRUE(db->isModified());
}

TEST_F(ObjectsTest, StableIdsAreCheckedWhenReadBack)
{
  const OdDbObjectId id = appendLine();
  const OdUInt64 stable = id.asStableId();
  EXPECT_NE(stable, 0u);
  EXPECT_EQ(OdDbObjectId::fromStableId(stable), id);
  EXPECT_TRUE(OdDbObjectId::fromStableId(stable + 1000).isNull());
  {
    OdDbObjectPtr obj = id.safeOpenObject(OdDb::kForWrite);
    obj->erase();
  }
  EXPECT_TRUE(OdDbObjectId::fromStableId(stable).isNull());
  // Asked for with erased objects, the deleted line is still found (an entity name stays valid
  // for its restore), a handle that names nothing is not.
  EXPECT_EQ(OdDbObjectId::fromStableId(stable, true), id);
  EXPECT_TRUE(OdDbObjectId::fromStableId(stable + 1000, true).isNull());

  OdDbDatabasePtr other = newDrawing();
  const OdDbObjectId orphan = other->getLayerZeroId();
  const OdUInt64 gone = orphan.asStableId();
  other.release();
  EXPECT_TRUE(OdDbObjectId::fromStableId(gone).isNull());
  EXPECT_TRUE(OdDbObjectId::fromStableId(gone, true).isNull());
  // An id kept after its drawing closed answers as erased instead of reaching freed memory.
  EXPECT_TRUE(orphan.isErased());
  EXPECT_TRUE(orphan.openObject().isNull());
  EXPECT_EQ(OdDbObjectId().asStableId(), 0u);
}

TEST_F(ObjectsTest, SafeOpenRaisesWhatIsWrong)
{
  auto codeOf = [](const OdDbObjectId& id) {
    try {
      id.safeOpenObject();
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  };
  EXPECT_EQ(codeOf(OdDbObjectId()), eNullObjectId);
  EXPECT_EQ(codeOf(OdDbObjectId(db, OdDbHandle(0xFFFFFF))), eKeyNotFound);
  const OdDbObjectId id = appendLine();
  id.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(codeOf(id), eWasErased);
}

TEST_F(ObjectsTest, XDataNeedsARegisteredApplicationAndCanBeRemoved)
{
  const OdDbObjectId id = appendLine();
  OdDbLinePtr line = id.safeOpenObject(OdDb::kForWrite);
  OdResBufPtr xd = OdResBuf::newRb(OdResBuf::kDxfRegAppName);
  xd->setString(L"UNREGISTERED");
  try {
    line->setXData(xd);
    ADD_FAILURE() << "unregistered application";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidRegApp);
  }
  xd->setString(L"ACAD");
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfXdReal);
  value->setDouble(2.0);
  xd->setNext(value);
  line->setXData(xd);
  OdResBufPtr read = line->xData();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->getString(), OdString(L"ACAD"));
  EXPECT_DOUBLE_EQ(read->next()->getDouble(), 2.0);

  OdResBufPtr removal = OdResBuf::newRb(OdResBuf::kDxfRegAppName);
  removal->setString(L"ACAD");
  line->setXData(removal);
  EXPECT_TRUE(line->xData().isNull());
}

namespace
{
struct CloseWatcher : OdStaticRxObject<OdDbObjectReactor>
{
  void objectClosed(const OdDbObjectId&) override { ++closed; }
  int closed = 0;
};
} // namespace

// The current layout's block is its own whether the layout is held open or watched; a layout
// held open stays open as it was, and one that a reactor watches is opened and closed for it.
TEST_F(ObjectsTest, TheActiveLayoutsBlockIsTheCurrentLayoutsInAnyOpenState)
{
  struct Row
  {
    const wchar_t* layout;
    OdDb::OpenMode held; // kNotOpen: nobody holds it
    bool watched;
  };
  const Row rows[] = {
    {L"Model", OdDb::kNotOpen, false},  {L"Layout1", OdDb::kNotOpen, false},
    {L"Model", OdDb::kForRead, false},  {L"Layout1", OdDb::kForWrite, false},
    {L"Model", OdDb::kNotOpen, true},   {L"Layout1", OdDb::kNotOpen, true},
    {L"Layout1", OdDb::kForRead, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << OdString(row.layout).c_str() << " held " << row.held << " watched "
                                    << row.watched);
    OdDbDatabasePtr d = newDrawing();
    d->appServices()->layoutManager()->setCurrentLayout(row.layout, d);
    const OdDbObjectId layoutId = d->currentLayoutId();
    const OdDbObjectId block = OdDbLayoutPtr(layoutId.safeOpenObject())->getBlockTableRecordId();
    ASSERT_EQ(block, OdString(row.layout) == L"Model" ? d->getModelSpaceId() : d->getPaperSpaceId());
    CloseWatcher watcher;
    if (row.watched)
      OdDbObjectPtr(layoutId.safeOpenObject(OdDb::kForWrite))->addReactor(&watcher);
    watcher.closed = 0;
    OdDbObjectPtr held;
    if (row.held != OdDb::kNotOpen)
      held = layoutId.safeOpenObject(row.held);
    EXPECT_EQ(d->getActiveLayoutBTRId(), block);
    EXPECT_EQ(d->getActiveLayoutBTRId(), block);
    if (!held.isNull())
      EXPECT_EQ(held->openMode(), row.held);
    EXPECT_EQ(watcher.closed, row.watched && held.isNull() ? 2 : 0);
    held.release();
    if (row.watched)
      OdDbObjectPtr(layoutId.safeOpenObject(OdDb::kForWrite))->removeReactor(&watcher);
  }
}

TEST_F(ObjectsTest, LayoutsAreCreatedRenamedSwitchedAndDeleted)
{
  struct LayoutLog : OdStaticRxObject<OdDbLayoutManagerReactor>
  {
    void layoutSwitched(const OdString& name, const OdDbObjectId&) override { switched.push_back(name); }
    void layoutRenamed(const OdString&, const OdString& newName, const OdDbObjectId&) override
    {
      renamed.push_back(newName);
    }
    Names switched, renamed;
  } log;
  OdDbLayoutManagerPtr manager = db->appServices()->layoutManager();
  manager->addReactor(&log);
  const OdDbObjectId sheet = manager->createLayout(L"Sheet", db);
  EXPECT_EQ(manager->countLayouts(db), 3);
  manager->setCurrentLayout(L"Sheet", db);
  EXPECT_EQ(db->currentLayoutId(), sheet);
  EXPECT_FALSE(db->getTILEMODE());
  manager->renameLayout(L"Sheet", L"Plan", db);
  EXPECT_EQ(manager->getActiveLayoutName(true, db), OdString(L"Plan"));
  EXPECT_EQ(db->findLayoutNamed(L"Plan"), sheet);
  try {
    manager->renameLayout(L"Plan", L"Layout1", db);
    ADD_FAILURE() << "name in use";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDuplicateRecordName);
  }
  manager->deleteLayout(L"Plan", db);
  EXPECT_EQ(manager->countLayouts(db), 2);
  EXPECT_EQ(manager->getActiveLayoutName(true, db), OdString(L"Layout1"));
  try {
    manager->deleteLayout(L"Layout1", db);
    ADD_FAILURE() << "last paper layout";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eCannotBeErased);
  }
  manager->removeReactor(&log);
  EXPECT_EQ(log.switched, (Names{L"Sheet", L"Layout1"}));
  EXPECT_EQ(log.renamed, Names{L"Plan"});
}

namespace
{
struct LineWatcher : OdStaticRxObject<OdDbObjectReactor>
{
  void modified(const OdDbObject*) override { events.push_back("modified"); }
  void erased(const OdDbObject*, bool erasing) override { events.push_back(erasing ? "erased" : "unerased"); }
  std::vector<std::string> events;
};

// A drawing object that reacts to others as their persistent reactor.
class Follower : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(Follower);

public:
  void modified(const OdDbObject*) override { ++seen; }
  static int seen;
};
int Follower::seen = 0;
ODRX_CONS_DEFINE_MEMBERS(Follower, OdDbObject, NEWOBJ_CONSTR)

class ReactorTest : public ObjectsTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    Follower::rxInit();
  }
  static void TearDownTestSuite()
  {
    Follower::rxUninit();
    DbTest::TearDownTestSuite();
  }
};

struct TileModeLog : OdStaticRxObject<OdDbDatabaseReactor>
{
  void headerSysVar_TILEMODE_WillChange(const OdDbDatabase*) override { ++will; }
  void headerSysVar_TILEMODE_Changed(const OdDbDatabase*) override { ++changed; }
  int will = 0, changed = 0;
};
} // namespace

TEST_F(ReactorTest, TransientAndPersistentReactorsOfAnObject)
{
  const OdDbObjectId lineId = appendLine();
  OdDbObjectId followerId;
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    followerId = nod->setAt(L"FOLLOWER", Follower::createObject());
  }
  LineWatcher watcher;
  Follower::seen = 0;
  {
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->addReactor(&watcher);
    line->addPersistentReactor(followerId);
  }
  {
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->setEndPoint(OdGePoint3d(3, 3, 3));
  }
  EXPECT_EQ(Follower::seen, 1);
  {
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->erase();
    line->removeReactor(&watcher);
  }
  EXPECT_EQ(watcher.events, (std::vector<std::string>{"modified", "erased"}));
  OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForRead, true);
  EXPECT_TRUE(line->hasPersistentReactor(followerId));
}

TEST_F(ReactorTest, TheTileModePairHearsALayoutSwitch)
{
  TileModeLog log;
  db->addReactor(&log);
  db->setTILEMODE(false);
  db->setTILEMODE(false); // no change, no notification
  db->setCurrentLayout(L"Model");
  db->removeReactor(&log);
  EXPECT_EQ(log.will, 2);
  EXPECT_EQ(log.changed, 2);
}

namespace
{
// Counts what it is told; the first of a list changes the list while it is told of an append.
struct Roster : OdStaticRxObject<OdDbDatabaseReactor>
{
  void objectAppended(const OdDbDatabase* d, const OdDbObject*) override
  {
    ++appended;
    if (!onAppend)
      return;
    OdDbDatabase* drawing = const_cast<OdDbDatabase*>(d);
    auto change = std::move(onAppend);
    change(drawing);
  }
  void objectModified(const OdDbDatabase*, const OdDbObject*) override { ++modified; }
  int appended = 0, modified = 0;
  std::function<void(OdDbDatabase*)> onAppend;
};
} // namespace

// Reactors told of one event are those listed when it fired: one that leaves during the event is
// still told of it, one that joins hears from the next event on. Lists of a few reactors and of
// many more than a drawing usually has are told alike.
TEST_F(ReactorTest, ReactorsToldOfAnEventAreThoseListedWhenItFired)
{
  for (const std::size_t count : {std::size_t(1), std::size_t(3), std::size_t(31), std::size_t(32),
                                  std::size_t(33), std::size_t(100)}) {
    SCOPED_TRACE(count);
    db = newDrawing();
    std::vector<std::unique_ptr<Roster>> listed;
    for (std::size_t i = 0; i < count; ++i) {
      listed.push_back(std::make_unique<Roster>());
      db->addReactor(listed.back().get());
    }
    Roster joining;
    Roster* first = listed.front().get();
    Roster* last = listed.back().get();
    // The first removes itself and the last, and adds one more.
    first->onAppend = [&](OdDbDatabase* d) {
      d->removeReactor(first);
      d->removeReactor(last);
      d->addReactor(&joining);
    };
    appendLine(); // the space's close tells of a change too
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(listed[i]->appended, 1) << i;
      EXPECT_EQ(listed[i]->modified, i == 0 || i + 1 == count ? 0 : 1) << i;
    }
    EXPECT_EQ(joining.appended, 0);
    EXPECT_EQ(joining.modified, 1);
    appendLine();
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_EQ(listed[i]->appended, i == 0 || i + 1 == count ? 1 : 2) << i;
    EXPECT_EQ(joining.appended, 1);
    for (const auto& r : listed)
      db->removeReactor(r.get());
    db->removeReactor(&joining);
  }
}

TEST_F(ObjectsTest, TheDrawingsOwnRecordsStayAndCurrentIdsMustNameRecords)
{
  for (const OdDbObjectId& id : {db->getLayerZeroId(), db->getLinetypeContinuousId(), db->getModelSpaceId(),
                                 db->getTextStyleStandardId(), db->activeViewportId()}) {
    OdDbObjectPtr rec = id.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(rec->erase(), eCannotBeErased);
    EXPECT_FALSE(rec->isErased());
  }
  try {
    db->setCLAYER(db->getLinetypeContinuousId());
    ADD_FAILURE() << "a linetype as current layer";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  OdDbObjectId doors;
  {
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::createObject();
    rec->setName(L"Doors");
    doors = layers->add(rec);
  }
  db->setCLAYER(doors);
  EXPECT_EQ(db->getCLAYER(), doors);
  EXPECT_EQ(doors.safeOpenObject(OdDb::kForWrite)->erase(), eCannotBeErased); // current layer
}

// Handles far above the others, then enough objects that the dense ones grow past them: each
// handle finds its own object, and what is erased reads as erased.
TEST_F(ObjectsTest, HandlesFarApartAndCloseTogetherFindTheirObjects)
{
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  std::vector<std::pair<OdUInt64, OdDbObjectId>> added;
  auto add = [&](OdUInt64 handle) {
    OdDbXrecordPtr rec = OdDbXrecord::createObject();
    const OdDbObjectId id = db->addOdDbObject(rec, nod->objectId(), OdDbHandle(handle));
    added.emplace_back(handle, id);
  };
  add(9000);              // far above the new drawing's handles
  add(OdUInt64(1) << 40); // far above any
  for (OdUInt64 h = 0x1000; h < 0x1000 + 3000; ++h)
    add(h);
  add(9500); // the dense handles grow past 9000
  for (int i = 0; i < 3000; ++i)
    added.emplace_back(0, db->addOdDbObject(OdDbXrecord::createObject(), nod->objectId()));
  std::vector<OdUInt64> handles;
  for (const auto& entry : added) {
    const OdUInt64 h = entry.second.getHandle().value();
    if (entry.first)
      ASSERT_EQ(h, entry.first);
    handles.push_back(h);
    OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(h)).openObject();
    ASSERT_FALSE(obj.isNull()) << h;
    ASSERT_EQ(obj->objectId(), entry.second);
  }
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end()) << "a handle was given twice";
  EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(9001)).isNull());
  EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle((OdUInt64(1) << 40) - 1)).isNull());
  added[0].second.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_TRUE(added[0].second.isErased());
  EXPECT_FALSE(added[1].second.isErased());
}

namespace
{
// Counts the objects the application would be told are going.
class DestroyCount : public CVyDbExtension
{
public:
  void ExecuteInMainThread(std::function<void()> fn) override { fn(); }
  void OnObjectAboutToDestroy(OdDbDatabase*, const OdDbObject*) override { ++told; }
  int told = 0;
};

struct GoodbyeWatcher : OdStaticRxObject<OdDbObjectReactor>
{
  void goodbye(const OdDbObject*) override { ++goodbyes; }
  int goodbyes = 0;
};

// How many objects a drawing of lines, one watched and one held, tells the application of as it
// goes; held is the held line, still whole afterwards. The watched line is the first, the held
// one the second, or both lie further on where given.
int toldAsTheDrawingGoes(OdDbDatabasePtr db, int lines, GoodbyeWatcher& watcher, OdDbLinePtr& held,
                         int watchedAt = 0, int heldAt = 1)
{
  DestroyCount count;
  SetVyDbExtension(&count);
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < lines; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setDatabaseDefaults(db);
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      ms->appendOdDbEntity(line);
      if (i == watchedAt)
        line->addReactor(&watcher);
      if (i == heldAt)
        held = line;
    }
  }
  db.release();
  SetVyDbExtension(nullptr);
  return count.told;
}
} // namespace

// A large drawing's objects are looked through on several threads: what someone hears of or holds
// goes the same wherever it lies.
TEST_F(ObjectsTest, AtTheProcessEndPlainEntitiesAreLeftAndWhatSomeoneHearsOfOrHoldsGoes)
{
  odrxSetProcessEnding(true);
  const bool leaves = odrxProcessEnding();
  odrxSetProcessEnding(false);
  if (!leaves)
    GTEST_SKIP() << "this build frees everything to check for leaks";
  // A new drawing's block records (its spaces) hold nothing but their own values either.
  int blocks = 0;
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().safeOpenObject());
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
      ++blocks;
  }
  ASSERT_GE(blocks, 2);
  struct Case
  {
    int lines, watchedAt, heldAt;
  };
  for (const Case c : {Case{50, 0, 1}, Case{30001, 0, 1}, Case{30001, 30000, 15000}}) {
    SCOPED_TRACE(testing::Message() << c.lines << " " << c.watchedAt << " " << c.heldAt);
    GoodbyeWatcher always, ending;
    OdDbLinePtr heldAlways, heldEnding;
    const int toldAlways = toldAsTheDrawingGoes(newDrawing(), c.lines, always, heldAlways, c.watchedAt, c.heldAt);
    odrxSetProcessEnding(true);
    const int toldEnding = toldAsTheDrawingGoes(newDrawing(), c.lines, ending, heldEnding, c.watchedAt, c.heldAt);
    odrxSetProcessEnding(false);
    // The lines and block records nobody holds or hears of are not told of: they are left; the
    // symbol tables, the watched line and the rest go as always.
    EXPECT_EQ(toldAlways - toldEnding, c.lines - 2 + blocks);
    EXPECT_EQ(always.goodbyes, 1);
    EXPECT_EQ(ending.goodbyes, 1);
    // The held line lives on, out of any drawing, in both.
    for (const OdDbLinePtr& line : {heldAlways, heldEnding}) {
      EXPECT_FALSE(line->isDBRO());
      EXPECT_EQ(line->endPoint(), OdGePoint3d(c.heldAt, 1, 0));
    }
  }
}

TEST(ProcessEnd, ContainersAreLeftOnlyWhileTheProcessEnds)
{
  std::vector<int> kept{1, 2, 3};
  odrxLeaveToProcessEnd(kept);
  EXPECT_EQ(kept.size(), 3u);
  odrxSetProcessEnding(true);
  const bool leaves = odrxProcessEnding();
  odrxLeaveToProcessEnd(kept);
  odrxSetProcessEnding(false);
  EXPECT_EQ(kept.empty(), leaves);
}
