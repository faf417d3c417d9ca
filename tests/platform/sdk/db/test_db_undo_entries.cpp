// Undo of container entries: block records, symbol tables and dictionaries record the entry that
// came or went, not a copy of the container.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabaseReactor.h"
#include "DbDictionary.h"
#include "DbFiler.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbUndoController.h"
#include "DbXrecord.h"
#include "MemoryStream.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
// The members are public because the change and show functions of the case table reach them
// through a reference to the fixture.
class EntryUndoTest : public DbTest
{
public:
  // Starts no undo group, so the dictionary made here, and whatever a test adds before its first
  // group, is not recorded and survives undo.
  void SetUp() override
  {
    db = newDrawing();
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    dictId = nod->setAt(L"NORU", OdDbDictionary::createObject());
  }

  // Appends to the given block, or to model space if the id is null. The block is open for write
  // only during the call, so several calls are several separate changes of the same block.
  OdDbObjectId addLine(double y, const OdDbObjectId& blockId = OdDbObjectId())
  {
    OdDbBlockTableRecordPtr block =
      (blockId.isNull() ? db->getModelSpaceId() : blockId).safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, y, 0));
    line->setEndPoint(OdGePoint3d(1, y, 0));
    return block->appendOdDbEntity(line);
  }

  // Lists the ids in the block's order without erased entities, so a comparison covers the order
  // as well as the members.
  std::vector<OdDbObjectId> modelSpace() const
  {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }

  std::vector<std::string> layers() const
  {
    std::vector<std::string> names;
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
      names.push_back(OdString(it->getRecord()->getName()).toUtf8());
    return names;
  }

  // The keys of the test dictionary, in its order.
  std::vector<std::string> entries() const
  {
    std::vector<std::string> out;
    OdDbDictionaryPtr dict = dictId.safeOpenObject();
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
      out.push_back(OdString(it->name()).toUtf8());
    return out;
  }

  // An existing key gets a new record in place of the old one. The dictionary is closed again on
  // return, which lets undo open it.
  OdDbObjectId setEntry(const OdChar* name)
  {
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    return dict->setAt(name, OdDbXrecord::createObject());
  }

  // The bytes of the newest stored undo step (it stays stored).
  OdUInt64 newestStepBytes()
  {
    db->startUndoRecord(); // closes the open step
    OdDbUndoController* controller = db->undoController();
    OdSmartPtr<OdMemoryStream> step = OdMemoryStream::createNew();
    // The step's options are kept and handed back with it, so the stored step is the same as
    // before and can still be undone.
    const OdUInt32 options = controller->popData(step);
    const OdUInt64 size = step->length();
    // The stream goes back to its start so that the whole step is pushed.
    step->seek(0, OdDb::kSeekFromStart);
    controller->pushData(step, static_cast<OdUInt32>(size), options);
    return size;
  }

  OdDbDatabasePtr db;
  OdDbObjectId dictId;
};
} // namespace

// Each kind of container: the change, what the container shows before and after it.
TEST_F(EntryUndoTest, AddedEntriesGoWithUndoAndComeBackWithRedo)
{
  struct Case
  {
    const char* container;
    std::function<void(EntryUndoTest&)> change;
    std::function<std::string(const EntryUndoTest&)> show;
  };
  // Keeps the order of the names, so entries that come back in a different order make the strings
  // differ.
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v)
      s += e + ";";
    return s;
  };
  const std::vector<Case> cases = {
    {"block record", [](EntryUndoTest& t) { t.addLine(1), t.addLine(2); },
     [](const EntryUndoTest& t) { return std::to_string(t.modelSpace().size()); }},
    {"symbol table",
     [](EntryUndoTest& t) {
       OdDbLayerTablePtr table = t.db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
       OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
       layer->setName(L"Walls");
       table->add(layer);
     },
     [&](const EntryUndoTest& t) { return join(t.layers()); }},
    {"dictionary", [](EntryUndoTest& t) { t.setEntry(L"b"), t.setEntry(L"a"); },
     [&](const EntryUndoTest& t) { return join(t.entries()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.container);
    // The framework ran SetUp once before the test; running it again gives each case its own
    // drawing and dictionary.
    SetUp();
    // Made before the group starts, so the containers are not empty after undo. For the block the
    // counts go 1, 3 and back to 1.
    setEntry(L"m");
    addLine(0);
    const std::string before = c.show(*this);
    db->startUndoRecord();
    c.change(*this);
    const std::string after = c.show(*this);
    // If the change did not show, the undo checks below would pass without proving anything.
    ASSERT_NE(before, after);

    db->undo();
    EXPECT_EQ(c.show(*this), before);
    db->redo();
    EXPECT_EQ(c.show(*this), after);
    // The mirrors alternate as often as asked.
    db->undo();
    EXPECT_EQ(c.show(*this), before);
    db->redo();
    EXPECT_EQ(c.show(*this), after);
  }
}

TEST_F(EntryUndoTest, AnAppendsUndoStepDoesNotGrowWithTheBlock)
{
  db->startUndoRecord();
  addLine(0);
  const OdUInt64 small = newestStepBytes();
  // These appends go into the group that newestStepBytes opened when it closed the first one.
  for (int i = 0; i < 2000; ++i)
    addLine(i);
  // Separates the last append from the 2000, so the measured step holds a single entry again.
  db->startUndoRecord();
  addLine(-1);
  const OdUInt64 large = newestStepBytes();
  EXPECT_EQ(large, small);
  EXPECT_LT(large, 256u); // a copy of 2000 ids would take 16000 bytes

  db->undo();
  // The measured step was pushed back and is undone here: 2002 lines less the last one.
  EXPECT_EQ(modelSpace().size(), 2001u);
}

TEST_F(EntryUndoTest, StepsUndoNewestFirstAndRedoInTheirOrder)
{
  std::vector<OdDbObjectId> lines;
  for (int i = 0; i < 3; ++i) {
    db->startUndoRecord();
    // One append per group, so each undo must take out exactly the newest line still present.
    lines.push_back(addLine(i));
  }
  db->undo();
  db->undo();
  EXPECT_EQ(modelSpace(), std::vector<OdDbObjectId>{lines[0]});
  db->redo();
  EXPECT_EQ(modelSpace(), (std::vector<OdDbObjectId>{lines[0], lines[1]}));
  db->redo();
  EXPECT_EQ(modelSpace(), lines);
  EXPECT_FALSE(db->hasRedo());
}

TEST_F(EntryUndoTest, ABlockedGroupUndoesAllItsAppendsAtOnce)
{
  addLine(0);
  // Opens a group by itself; no startUndoRecord has been called on this drawing yet. The line
  // added before it is not recorded and stays after undo.
  db->blockUndoRecording(true);
  const OdDbObjectId a = addLine(1);
  db->startUndoRecord(); // inside the block: the same group goes on
  const OdDbObjectId b = addLine(2);
  // Blocks nest: the inner release leaves the outer block in force, and the group runs on until
  // the second release.
  db->blockUndoRecording(true);
  const OdDbObjectId c = addLine(3);
  db->blockUndoRecording(false);
  db->blockUndoRecording(false);
  ASSERT_EQ(modelSpace().size(), 4u);

  db->undo();
  // One undo removes the three lines added inside the blocks, 4 down to 1.
  EXPECT_EQ(modelSpace().size(), 1u);
  db->redo();
  EXPECT_EQ(modelSpace(), (std::vector<OdDbObjectId>{modelSpace()[0], a, b, c}));
}

// Entry records and whole-object records of one container in the same step.
TEST_F(EntryUndoTest, AppendsAroundAChangeOfTheBlockItself)
{
  addLine(0);
  db->startUndoRecord();
  const OdDbObjectId first = addLine(1);
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // Comes between two appends to the same block, so undo has to revert the second append, the
    // comment and the first append in turn, without one record overwriting the result of another.
    ms->setComments(L"changed");
  }
  const OdDbObjectId second = addLine(2);
  const std::vector<OdDbObjectId> after = modelSpace();

  auto comments = [&] {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    return std::string(OdString(ms->comments()).toUtf8());
  };
  db->undo();
  EXPECT_EQ(modelSpace().size(), 1u);
  EXPECT_EQ(comments(), "");
  EXPECT_TRUE(first.isErased());
  db->redo();
  // Compares ids and order, so redo must bring back the same two entities and not new ones.
  EXPECT_EQ(modelSpace(), after);
  EXPECT_EQ(comments(), "changed");
  EXPECT_FALSE(second.isErased());
}

namespace
{
// Whether the block lists the object while the drawing tells of it leaving and returning.
struct AppendLog : OdStaticRxObject<OdDbDatabaseReactor>
{
  // Supplied by the test, which knows the database to look in. It must be set before the reactor
  // is attached, as an empty function throws when called.
  std::function<bool(const OdDbObject*)> listed;
  std::vector<std::string> events;
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* obj) override
  {
    events.push_back(std::string("out:") + (listed(obj) ? "listed" : "gone"));
  }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* obj) override
  {
    events.push_back(std::string("back:") + (listed(obj) ? "listed" : "gone"));
  }
};
} // namespace

TEST_F(EntryUndoTest, TheBlockListsTheEntityWhileItLeavesAndReturns)
{
  db->startUndoRecord();
  const OdDbObjectId line = addLine(1);
  AppendLog log;
  log.listed = [&](const OdDbObject* obj) {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    // The second argument keeps erased entities in the walk, so the answer depends on the block's
    // list and not on whether the entity is erased at that moment.
    for (OdDbObjectIteratorPtr it = ms->newIterator(true, false); !it->done(); it->step())
      if (it->objectId() == obj->objectId())
        return true;
    return false;
  };
  db->addReactor(&log);
  db->undo();
  db->redo();
  db->removeReactor(&log);
  // On undo the notice comes while the block still lists the entity, on redo when it lists it
  // again. A listener can thus find the entity in its block both times.
  EXPECT_EQ(log.events, (std::vector<std::string>{"out:listed", "back:listed"}));
  EXPECT_FALSE(line.isErased());
}

TEST_F(EntryUndoTest, ARemovedDictionaryEntryComesBackWithItsOwner)
{
  const OdDbObjectId entry = setEntry(L"kept");
  db->startUndoRecord();
  {
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(dict->remove(L"kept"), eOk);
  }
  // Removing the entry detaches the object without erasing it: it still opens, but has no owner.
  EXPECT_TRUE(entry.safeOpenObject()->ownerId().isNull());
  db->undo();
  EXPECT_EQ(OdDbDictionaryPtr(dictId.safeOpenObject())->getAt(L"kept"), entry);
  // The owner is kept in the object and the key in the dictionary, so undo has to restore both
  // sides.
  EXPECT_EQ(entry.safeOpenObject()->ownerId(), dictId);
  db->redo();
  EXPECT_TRUE(OdDbDictionaryPtr(dictId.safeOpenObject())->getAt(L"kept").isNull());
  EXPECT_TRUE(entry.safeOpenObject()->ownerId().isNull());
}

TEST_F(EntryUndoTest, ARenameOverAnErasedEntryIsUndoneWhole)
{
  const OdDbObjectId a = setEntry(L"a");
  const OdDbObjectId b = setEntry(L"b");
  // Erasing the object leaves its key in the dictionary, so the rename below meets a name that is
  // still taken by an erased entry.
  b.safeOpenObject(OdDb::kForWrite)->erase();
  db->startUndoRecord();
  {
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    ASSERT_TRUE(dict->setName(L"a", L"b"));
  }
  db->undo();
  OdDbDictionaryPtr dict = dictId.safeOpenObject();
  EXPECT_EQ(dict->getAt(L"a"), a);
  // The rename pushed out the erased entry, so undo must return that one too, under its old name,
  // besides renaming the other back.
  EXPECT_EQ(dict->nameAt(b), OdString(L"b"));
  // Closes the dictionary, which redo has to change.
  dict.release();
  db->redo();
  dict = dictId.safeOpenObject();
  EXPECT_EQ(dict->getAt(L"b"), a);
  EXPECT_TRUE(dict->getAt(L"a").isNull());
  // After redo the erased entry is gone again, and asking for its name gives an empty string.
  EXPECT_EQ(dict->nameAt(b), OdString());
}

TEST_F(EntryUndoTest, ADamagedEntryRecordDoesNotStopTheOthers)
{
  db->startUndoRecord();
  const OdDbObjectId line = addLine(1);
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // Keeps the block from recording a full copy, so the damaged entry record written next stands
    // for itself.
    ms->assertWriteEnabled(false, true);
    OdDbDwgFiler* filer = db->undoFiler();
    filer->wrClassTag(OdDbBlockTableRecord::desc());
    filer->wrInt16(99); // no such kind
    filer->wrSoftPointerId(line);
    filer->wrInt32(0);
  }
  db->setLTSCALE(2.0);
  // Last in the step: a change that opened a record and wrote nothing.
  db->assertWriteEnabled(false, true);
  try {
    db->undo();
    ADD_FAILURE() << "the damaged record is reported";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotApplicable);
  }
  // The append was recorded before the damaged record and the scale after it. Both are reverted
  // although undo ends with an error.
  EXPECT_TRUE(modelSpace().empty());
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
}
