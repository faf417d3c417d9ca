/*
 * Drives a drawing's undo and redo and checks header values, entities, dictionary entries and the
 * raw bytes of the undo records. The fixture leaves one undo group open with a line appended in
 * it; a test that starts a group closes that one, makes its change and compares the state after
 * undo and redo. Later tests work one level lower: they pop finished groups from the undo
 * controller as byte streams, compare them with expected frames, or push a damaged group back
 * before undoing it. Objects changed in a group are closed before undo or redo runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabaseReactor.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "DbUndoController.h"
#include "MemoryStream.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
// The append made in SetUp is itself an undo step, so a test that undoes further than its own
// groups takes the line out of model space.
class UndoTest : public DbTest
{
protected:
  void SetUp() override
  {
    db = newDrawing();
    // Opened before the append so that the append is recorded. Without an open group there is no
    // undo filer and the line could not be undone.
    db->startUndoRecord();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    lineId = ms->appendOdDbEntity(line);
  }

  // Opens the line afresh on each call, so the result shows what undo or redo stored and not a
  // pointer held from before. It needs the line not to be erased.
  OdGePoint3d lineEnd() const
  {
    OdDbLinePtr line = lineId.safeOpenObject();
    return line->endPoint();
  }

  // Counts with the default iterator, which passes over erased entities: 1 after SetUp, 0 once the
  // line is erased or its append undone.
  int modelSpaceCount() const
  {
    int n = 0;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      ++n;
    return n;
  }

  OdDbDatabasePtr db;
  OdDbObjectId lineId;
};

// Can live on the stack because OdStaticRxObject does not delete itself when its reference count
// drops. It must therefore be taken off the database before it goes out of scope.
struct HeaderLog : OdStaticRxObject<OdDbDatabaseReactor>
{
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override { changed.push_back(name); }
  std::vector<OdString> changed;
};
} // namespace

TEST_F(UndoTest, UndoAndRedoAHeaderValueAndAnEntityTogether)
{
  // Closes the fixture's group, so the single undo below reverts the scale and the end point but
  // leaves the line in place.
  db->startUndoRecord();
  db->setLTSCALE(2.0);
  {
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->setEndPoint(OdGePoint3d(5, 0, 0));
  }
  HeaderLog log;
  // Attached after the change, so the log holds what undo reports and not the original setLTSCALE.
  db->addReactor(&log);

  db->undo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  EXPECT_EQ(lineEnd(), OdGePoint3d(1, 0, 0));
  EXPECT_TRUE(db->hasRedo());
  // Compared before redo runs, because redo changes LTSCALE again and the reactor is still
  // attached. Exactly one notification is expected for the one variable.
  EXPECT_EQ(log.changed, std::vector<OdString>{OdString(L"LTSCALE")});

  db->redo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.0);
  EXPECT_EQ(lineEnd(), OdGePoint3d(5, 0, 0));
  EXPECT_FALSE(db->hasRedo());

  // Alternating again works on the mirror records.
  db->undo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  db->redo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.0);
  db->removeReactor(&log);
}

TEST_F(UndoTest, UndoOfAnAppendTakesTheEntityOutAndRedoBringsItBack)
{
  // The new group stays empty, and undo goes past it to the finished group that holds the append.
  db->startUndoRecord();
  db->undo();
  EXPECT_TRUE(lineId.isErased());
  // openObject gives a null pointer for an erased object, where safeOpenObject would throw.
  EXPECT_TRUE(lineId.openObject().isNull());
  EXPECT_EQ(modelSpaceCount(), 0);

  db->redo();
  EXPECT_FALSE(lineId.isErased());
  EXPECT_EQ(modelSpaceCount(), 1);
  EXPECT_EQ(lineEnd(), OdGePoint3d(1, 0, 0));
}

TEST_F(UndoTest, EraseIsUndone)
{
  db->startUndoRecord();
  {
    // The inner block closes the line before undo needs to open it for writing.
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(line->erase(), eOk);
  }
  EXPECT_EQ(modelSpaceCount(), 0);
  db->undo();
  EXPECT_EQ(modelSpaceCount(), 1);
  db->redo();
  EXPECT_EQ(modelSpaceCount(), 0);
}

TEST_F(UndoTest, GroupsUndoNewestFirstAndANewChangeDropsTheRedo)
{
  // Two groups take the scale from 1 to 2 and from 2 to 3. The undos must therefore show 2 first
  // and then 1; restoring the oldest group first would show 1 at once.
  db->startUndoRecord();
  db->setLTSCALE(2.0);
  db->startUndoRecord();
  db->setLTSCALE(3.0);
  db->undo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.0);
  db->undo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  EXPECT_TRUE(db->hasRedo());

  db->startUndoRecord();
  // Touches a different variable than the undone groups did: the redo is dropped by the fact of a
  // new change, not by a conflict over the same value.
  db->setTEXTSIZE(5.0);
  EXPECT_FALSE(db->hasRedo());
}

TEST_F(UndoTest, TheApplicationsOwnRecordsReachItsOverrideAndLeaveMirrors)
{
  TestDatabase* appDb = dynamic_cast<TestDatabase*>(db.get());
  ASSERT_NE(appDb, nullptr) << "drawings are created as the host's database class";
  db->startUndoRecord();
  // Shares the group with a header change, so the step mixes a record of the application's class
  // with one of the database's own, and both must come back.
  appDb->setValue(7);
  db->setLTSCALE(4.0);
  db->undo();
  EXPECT_EQ(appDb->value(), 0);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  db->redo();
  EXPECT_EQ(appDb->value(), 7);
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 4.0);
  // One call for the undo and one for the redo. The second can happen only if applying the record
  // during undo wrote a mirror of it for redo.
  EXPECT_EQ(appDb->ownRecordsApplied, 2);
}

TEST_F(UndoTest, NoUndoFilerWhileRecordingIsOffOrNoGroupIsOpen)
{
  db->disableUndoRecording(true);
  // The first argument turns off the automatic copy of the whole object, the second marks the
  // object as modified. This is the preparation for writing a partial record by hand through
  // undoFiler.
  db->assertWriteEnabled(false, true);
  EXPECT_EQ(db->undoFiler(), nullptr);
  db->disableUndoRecording(false);
  // The group opened in SetUp is still open, so switching recording back on is enough to get a
  // filer again.
  EXPECT_NE(db->undoFiler(), nullptr);

  // This drawing never started a group. Its header change goes through, but nothing is recorded
  // and there is nothing to undo.
  OdDbDatabasePtr fresh = newDrawing();
  fresh->setLTSCALE(2.0);
  EXPECT_EQ(fresh->undoFiler(), nullptr);
  EXPECT_FALSE(fresh->hasUndo());
}

TEST_F(UndoTest, AReaderSkipsAnUnknownFramedRecordWhole)
{
  db->startUndoRecord();
  db->setLTSCALE(3.0);
  db->assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = db->undoFiler();
  ASSERT_NE(filer, nullptr);
  // The unknown record sits between the LTSCALE record and the TEXTSIZE record. Whichever way a
  // reader walks the group, it has to get past this one to reach the other value, which works only
  // if the frame tells where the body ends.
  filer->wrClassName(OdString(L"NoSuchClassAnywhere"));
  filer->wrInt32(12345);
  filer->wrString(OdString(L"whatever this record holds"));
  db->setTEXTSIZE(7.0);

  db->undo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 0.2);
  // Redo has to bring back both known values although the group held a record that nobody could
  // apply.
  db->redo();
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 3.0);
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 7.0);
}

TEST_F(UndoTest, ARecordItsObjectRefusesDoesNotStopTheOthers)
{
  db->startUndoRecord();
  db->setLTSCALE(3.0);
  {
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    // Skips the automatic copy of the line, so the hand-written record below is what undo hands to
    // the line.
    line->assertWriteEnabled(false, true);
    OdDbDwgFiler* filer = db->undoFiler();
    // Tagged with the line's own class, so the record does reach the line, which then refuses it.
    // That differs from an unknown class name, where the record is passed over without an error.
    filer->wrClassTag(OdDbLine::desc());
    filer->wrInt32(1);
  }
  db->setTEXTSIZE(7.0);
  // The error has to reach the caller, but only after the remaining records were applied: the
  // header values checked below were recorded on either side of the refused one.
  try {
    db->undo();
    ADD_FAILURE() << "the line cannot read the record";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotApplicable);
  }
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 1.0);
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 0.2);
}

TEST_F(UndoTest, FinishedGroupsGoToTheHostsController)
{
  db->startUndoRecord();
  db->setLTSCALE(2.0);
  // The header change reaches the controller only when its group is closed, which starting the
  // next one does.
  db->startUndoRecord();
  OdDbUndoController* controller = db->undoController();
  ASSERT_NE(controller, nullptr);
  int groups = 0;
  for (OdRxIteratorPtr it = controller->newRecordStackIterator(); !it->done(); it->next())
    ++groups;
  EXPECT_EQ(groups, 2); // the append of the fixture and the header change
  db->clearUndo();
  EXPECT_FALSE(db->hasUndo());
  // The same controller is asked again, so clearUndo has to empty the host's store and not just
  // the database's own view of it.
  EXPECT_FALSE(controller->hasData());
}

TEST_F(UndoTest, ChangesOfAnObjectOpenOnlyForReadAreRefused)
{
  // Opened for read, which is the default mode of safeOpenObject.
  OdDbLinePtr line = lineId.safeOpenObject();
  try {
    line->setEndPoint(OdGePoint3d(9, 9, 9));
    ADD_FAILURE() << "open for read";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotOpenForWrite);
  }
  // Raises the same open pointer to write mode; the call that was refused before now takes effect.
  line->upgradeOpen();
  line->setEndPoint(OdGePoint3d(9, 9, 9));
  EXPECT_EQ(line->endPoint(), OdGePoint3d(9, 9, 9));
}

namespace
{
// A header value changed, and the bytes that end its record once it is damaged.
struct DamagedHeaderCase
{
  const char* name;
  std::function<void(OdDbDatabase*)> change;
  // Widens enum values and the packed date to one 64-bit type, so one comparison serves all the
  // cases.
  std::function<OdInt64(const OdDbDatabase*)> value;
  // Overwrites as many bytes at the end of the group as it holds, so its size must match the width
  // of the stored value: four bytes for the enum values, eight for the date.
  std::vector<OdUInt8> damaged;
};
} // namespace

// An undo record whose value was damaged (999 is no code page, measurement, unit or line weight;
// a date past the days a date counts) is refused with an error, and the value stays as it was.
TEST_F(UndoTest, ADamagedRecordOfAHeaderValueOutsideItsTypeIsRefusedAndTheValueStays)
{
  // Low byte first this is 0x03E7, that is 3 * 256 + 231 = 999.
  const std::vector<OdUInt8> noEnumValue = {0xE7, 0x03, 0x00, 0x00};
  const DamagedHeaderCase cases[] = {
    {"DWGCODEPAGE", [](OdDbDatabase* d) { d->setDWGCODEPAGE(CP_ANSI_1251); },
     [](const OdDbDatabase* d) { return static_cast<OdInt64>(d->getDWGCODEPAGE()); }, noEnumValue},
    {"MEASUREMENT", [](OdDbDatabase* d) { d->setMEASUREMENT(OdDb::kMetric); },
     [](const OdDbDatabase* d) { return static_cast<OdInt64>(d->getMEASUREMENT()); }, noEnumValue},
    {"INSUNITS", [](OdDbDatabase* d) { d->setINSUNITS(OdDb::kUnitsMeters); },
     [](const OdDbDatabase* d) { return static_cast<OdInt64>(d->getINSUNITS()); }, noEnumValue},
    {"CELWEIGHT", [](OdDbDatabase* d) { d->setCELWEIGHT(OdDb::kLnWt050); },
     [](const OdDbDatabase* d) { return static_cast<OdInt64>(d->getCELWEIGHT()); }, noEnumValue},
    {"TDUCREATE", [](OdDbDatabase* d) { d->setTDUCREATE(OdDbDate(2460000, 1000)); },
     [](const OdDbDatabase* d) { return d->getTDUCREATE().packedValue(); },
     {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const DamagedHeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new drawing per case keeps the group down to the single record of that change; no fixture
    // append is mixed in.
    OdDbDatabasePtr d = newDrawing();
    d->startUndoRecord();
    c.change(d);
    // Read after the change, since this is the value that a refused undo must leave alone.
    const OdInt64 changed = c.value(d);
    d->startUndoRecord(); // closes the group of the change
    OdSmartPtr<OdMemoryStream> group = OdMemoryStream::createNew();
    // Takes the group out of the controller, so the damaged copy pushed further down replaces it
    // instead of lying on top of it.
    d->undoController()->popData(group);
    std::vector<OdUInt8> bytes(static_cast<std::size_t>(group->length()));
    // Protects the copy below, which counts back from the end of the buffer and would start before
    // its beginning if the group were shorter than the damage.
    ASSERT_GE(bytes.size(), c.damaged.size());
    group->rewind();
    group->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    // The group's one record ends with the value it restores, low byte first.
    std::copy(c.damaged.begin(), c.damaged.end(), bytes.end() - static_cast<std::ptrdiff_t>(c.damaged.size()));
    OdSmartPtr<OdMemoryStream> back = OdMemoryStream::createNew();
    back->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    // Writing left the position at the end; the controller is handed the stream from its first
    // byte.
    back->rewind();
    d->undoController()->pushData(back, static_cast<OdUInt32>(bytes.size()), 0);
    try {
      d->undo();
      ADD_FAILURE() << "a value outside its type was restored";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
    EXPECT_EQ(c.value(d), changed);
  }
}

namespace
{
// An object of the application's kind that keeps its counter in partial-undo records.
class CounterObject : public OdDbObject
{
  // Declares the runtime class that desc() returns. Both the writer and the reader of the partial
  // record use it as the tag.
  ODRX_DECLARE_MEMBERS(CounterObject);

public:
  int count() const { return m_count; }
  // Records the old count before storing the new one. Undo comes back through this method too, and
  // the record it writes then is the mirror that redo reads.
  void setCount(int count)
  {
    // No automatic copy of the object is wanted, because the partial record below already holds
    // what undo needs.
    assertWriteEnabled(false, true);
    // Without an open group, or with recording off, the filer is null; the count then changes
    // without a record.
    if (OdDbDwgFiler* filer = database()->undoFiler()) {
      filer->wrClassTag(desc());
      filer->wrInt32(m_count);
    }
    m_count = count;
  }
  void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass) override
  {
    // The tag decides who reads the body. A record of another class goes to the base class with
    // its body still unread, since the layout is known only for this class's own tag.
    if (pClass != desc()) {
      OdDbObject::applyPartialUndo(pFiler, pClass);
      return;
    }
    // Reads exactly the one integer that setCount wrote.
    setCount(pFiler->rdInt32());
  }

private:
  int m_count = 0;
};
ODRX_CONS_DEFINE_MEMBERS(CounterObject, OdDbObject, NEWOBJ_CONSTR)

class ObjectUndoTest : public UndoTest
{
protected:
  // The class is registered after the base suite is set up and removed before that suite is torn
  // down. It has to be registered before a test creates such an object.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    CounterObject::rxInit();
  }
  static void TearDownTestSuite()
  {
    CounterObject::rxUninit();
    DbTest::TearDownTestSuite();
  }
};
} // namespace

TEST_F(ObjectUndoTest, PartialRecordsOfAnObjectReachItsOwnReader)
{
  OdDbObjectId counterId;
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    // Falls into the fixture's group, so undoing the test's own group resets the count but keeps
    // the counter object.
    counterId = nod->setAt(L"COUNTER", CounterObject::createObject());
  }
  db->startUndoRecord();
  {
    OdSmartPtr<CounterObject> counter = counterId.safeOpenObject(OdDb::kForWrite);
    // From 0, the two calls record 0 and then 1. Undo reads them newest first, setting 1 and then
    // 0, and writes the mirrors 2 and 1. Redo reads 1 and then 2 and so ends at 2. Applied oldest
    // first, undo would stop at 1.
    counter->setCount(1);
    counter->setCount(2);
  }
  db->undo();
  EXPECT_EQ(OdSmartPtr<CounterObject>(counterId.safeOpenObject())->count(), 0);
  db->redo();
  EXPECT_EQ(OdSmartPtr<CounterObject>(counterId.safeOpenObject())->count(), 2);
}

TEST_F(ObjectUndoTest, AnObjectChangedTwiceInAGroupComesBackAsItWasBeforeTheFirstChange)
{
  db->startUndoRecord();
  {
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->setEndPoint(OdGePoint3d(2, 0, 0));
  }
  {
    // A second, separate opening in the same group. Undo must still go back to the end point (1,
    // 0, 0) and not to the (2, 0, 0) that this opening found.
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->setEndPoint(OdGePoint3d(3, 0, 0));
    OdResBufPtr xd = OdResBuf::newRb(OdResBuf::kDxfRegAppName);
    xd->setString(L"ACAD");
    OdResBufPtr v = OdResBuf::newRb(OdResBuf::kDxfXdInteger16);
    v->setInt16(5);
    // Extended data is a chain in which the application name comes first and its values follow.
    xd->setNext(v);
    line->setXData(xd);
  }
  db->undo();
  EXPECT_EQ(lineEnd(), OdGePoint3d(1, 0, 0));
  OdDbLinePtr line = lineId.safeOpenObject();
  // The extended data was added after the first change of the group, yet it must vanish too,
  // because the line had none when the group began.
  EXPECT_TRUE(line->xData().isNull());
}

TEST_F(ObjectUndoTest, ADictionaryEntryAndItsErasedPredecessorAreRestored)
{
  OdDbObjectId dictId, first;
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    dictId = nod->setAt(L"NORU", dict);
    first = dict->setAt(L"entry", OdDbXrecord::createObject());
  }
  db->startUndoRecord();
  OdDbObjectId second;
  {
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    // Setting a key that is in use replaces the entry and erases the object that held it. One call
    // thus changes the dictionary and two records, and undo must revert all three.
    second = dict->setAt(L"entry", OdDbXrecord::createObject());
  }
  EXPECT_TRUE(first.isErased());
  db->undo();
  OdDbDictionaryPtr dict = dictId.safeOpenObject();
  EXPECT_EQ(dict->getAt(L"entry"), first);
  EXPECT_FALSE(first.isErased());
  EXPECT_TRUE(second.isErased());
}

// An entity's transparency is one of its common properties: undo gives the old one back, and a
// copy and a property transfer carry it.
TEST_F(UndoTest, TransparencyComesBackThroughUndoAndTravelsWithCopies)
{
  OdCmTransparency half;
  half.setAlpha(128);
  db->startUndoRecord();
  {
    OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
    line->setTransparency(half);
  }
  db->undo();
  {
    OdDbLinePtr line = lineId.safeOpenObject();
    // By layer is what a new line starts with, so this is the old value coming back.
    EXPECT_TRUE(line->transparency().isByLayer());
  }
  db->redo();
  OdDbLinePtr line = lineId.safeOpenObject();
  // Compared in serialized form, which covers the kind of transparency together with its alpha.
  EXPECT_EQ(line->transparency().serializeOut(), half.serializeOut());
  OdDbLinePtr copy = OdDbLine::cast(line->clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->transparency().serializeOut(), half.serializeOut());
  OdDbLinePtr other = OdDbLine::createObject();
  // The target was never added to a database; the transfer has to work from the source's
  // properties alone.
  other->setPropertiesFrom(line);
  EXPECT_EQ(other->transparency().serializeOut(), half.serializeOut());
}

namespace
{
// The finished groups of the drawing, newest first.
std::vector<std::vector<OdUInt8>> undoGroupsOf(OdDbDatabase* d)
{
  std::vector<std::vector<OdUInt8>> groups;
  d->startUndoRecord(); // closes the open group
  OdDbUndoController* controller = d->undoController();
  // Popping empties the controller, so the drawing has no stored steps afterwards. Tests that also
  // want to undo build another drawing for it.
  while (controller->hasData()) {
    OdSmartPtr<OdMemoryStream> group = OdMemoryStream::createNew();
    controller->popData(group);
    std::vector<OdUInt8> bytes(static_cast<std::size_t>(group->length()));
    group->rewind();
    // An empty vector may give a null data pointer, so nothing is read into it.
    if (!bytes.empty())
      group->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    groups.push_back(std::move(bytes));
  }
  return groups;
}

std::vector<OdUInt8> countingBytes(std::size_t n)
{
  // Neighbouring bytes differ (1, 8, 15 and so on, wrapping at 256), so a lost or shifted byte
  // shows up in the comparison.
  std::vector<OdUInt8> bytes(n);
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<OdUInt8>(i * 7 + 1);
  return bytes;
}

// A frame as the undo reader reads it: kind, handle and body length low byte first, the body.
std::vector<OdUInt8> frameOf(OdUInt8 kind, OdUInt64 handle, const std::vector<OdUInt8>& body)
{
  std::vector<OdUInt8> bytes{kind};
  // Takes the lowest byte and shifts the rest down, eight times. A handle of 0x1A2 becomes A2 01
  // and six zeros.
  for (int i = 0; i < 8; ++i, handle >>= 8)
    bytes.push_back(static_cast<OdUInt8>(handle & 0xFF));
  // The length counts the body alone, not the 13 bytes in front of it (1 for the kind, 8 for the
  // handle, 4 for the length). A body of 5000 bytes, 0x1388, is announced as 88 13 00 00.
  auto length = static_cast<OdUInt32>(body.size());
  for (int i = 0; i < 4; ++i, length >>= 8)
    bytes.push_back(static_cast<OdUInt8>(length & 0xFF));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}
} // namespace

// The database's own record is one frame of the bytes written to the undo filer, whatever their
// length and however many writes they took.
TEST_F(UndoTest, TheDatabasesOwnRecordIsOneFrameOfItsBytes)
{
  struct Case
  {
    const char* name;
    // One entry for each time the filer is fetched and written to; an empty entry is a write of
    // zero bytes.
    std::vector<std::vector<OdUInt8>> writes;
  };
  const Case cases[] = {
    {"one write", {countingBytes(24)}},
    {"two writes into the same record", {countingBytes(24), {77, 0, 0, 0}}},
    {"an empty record", {{}}},
    {"a record longer than a page", {countingBytes(5000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr d = newDrawing();
    d->startUndoRecord();
    // Called once, ahead of all the writes. Fetching the filer again in the loop must continue the
    // same record, so writes of 24 and 4 bytes give one frame with a length of 28.
    d->assertWriteEnabled(false, true);
    std::vector<OdUInt8> body;
    for (const std::vector<OdUInt8>& write : c.writes) {
      OdDbDwgFiler* filer = d->undoFiler();
      ASSERT_NE(filer, nullptr);
      filer->wrBytes(write.data(), static_cast<OdUInt32>(write.size()));
      body.insert(body.end(), write.begin(), write.end());
    }
    const std::vector<std::vector<OdUInt8>> groups = undoGroupsOf(d);
    ASSERT_EQ(groups.size(), 1u);
    // The whole group must equal the frame, so a second frame or any extra byte fails. The empty
    // record still leaves its 13 leading bytes.
    EXPECT_EQ(groups.front(), frameOf(4, 0, body));
    // Asked through both types, since a hand-written record must mark the database as an object
    // and as a drawing.
    EXPECT_TRUE(static_cast<OdDbObject*>(d.get())->isModified());
    EXPECT_TRUE(d->isModified());
  }
}

// An appended entity's frame names it by its handle, and its record undoes the append.
TEST_F(UndoTest, AnAppendedEntitysFrameNamesItsHandle)
{
  OdDbDatabasePtr d = newDrawing();
  d->startUndoRecord();
  OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId id = ms->appendOdDbEntity(line);
  // Line and block are closed before the group is finished and read.
  line.release();
  ms.release();
  const std::vector<OdUInt8> frame = frameOf(2, id.getHandle().value(), {});
  const std::vector<std::vector<OdUInt8>> groups = undoGroupsOf(d);
  ASSERT_EQ(groups.size(), 1u);
  // Looks for the frame anywhere in the group, because the append may record more than the
  // entity's own frame. The empty body means that the frame holds no copy of the entity.
  EXPECT_NE(std::search(groups.front().begin(), groups.front().end(), frame.begin(), frame.end()),
            groups.front().end());
}

// A group records the state an object had before its first change once, however many objects it
// changes and however often, also when the first changes came in a transaction: a second change
// adds nothing to the group, and undo brings back every object as it was.
TEST_F(UndoTest, AGroupRecordsEachChangedObjectsFormerStateOnce)
{
  struct Case
  {
    const char* name;
    int objects;
    bool inTransaction;
  };
  const Case cases[] = {
    {"one object", 1, false},
    {"eight objects", 8, false},
    {"nine objects", 9, false},
    {"forty objects", 40, false},
    {"one object first changed in a transaction", 1, true},
    {"forty objects first changed in a transaction", 40, true},
  };
  struct Drawing
  {
    OdDbDatabasePtr db;
    std::vector<OdDbObjectId> lines;
  };
  // Builds a drawing with two groups: one appends the lines, the next moves all of them as often
  // as asked. Pass number n sets y to n, so no pass repeats the values of the one before.
  const auto changed = [](const Case& c, int times) {
    Drawing drawing{newDrawing(), {}};
    OdDbDatabase* d = drawing.db;
    d->startUndoRecord();
    {
      OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      for (int i = 0; i < c.objects; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(i, 0, 0));
        drawing.lines.push_back(ms->appendOdDbEntity(line));
      }
    }
    d->startUndoRecord();
    for (int time = 1; time <= times; ++time) {
      // Just the first pass runs in a transaction. Later passes change the same objects directly
      // and must find them already recorded.
      const bool inTransaction = c.inTransaction && time == 1;
      if (inTransaction)
        d->startTransaction();
      for (std::size_t i = 0; i < drawing.lines.size(); ++i) {
        OdDbLinePtr line = drawing.lines[i].safeOpenObject(OdDb::kForWrite);
        line->setEndPoint(OdGePoint3d(static_cast<double>(i), time, 0));
      }
      if (inTransaction)
        d->endTransaction();
    }
    return drawing;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::vector<OdUInt8>> once = undoGroupsOf(changed(c, 1).db);
    // Comparable byte for byte because both drawings are built by the same steps and so give their
    // objects the same handles.
    const std::vector<std::vector<OdUInt8>> twice = undoGroupsOf(changed(c, 2).db);
    ASSERT_EQ(once.size(), 2u);
    EXPECT_EQ(once, twice);

    // A third drawing, since reading the groups above removed them from the other two. After three
    // passes y is 3, and one undo must bring it to 0, not to 2.
    Drawing drawing = changed(c, 3);
    drawing.db->undo();
    for (std::size_t i = 0; i < drawing.lines.size(); ++i) {
      OdDbLinePtr line = drawing.lines[i].safeOpenObject();
      EXPECT_EQ(line->endPoint(), OdGePoint3d(static_cast<double>(i), 0, 0)) << "line " << i;
    }
  }
}

// A group holds its own records alone, whatever the group before it held: the same change makes
// the same bytes after a long group, a change of the same object or an empty group, and its undo
// brings the object back as the group found it.
TEST_F(UndoTest, AGroupHoldsItsOwnRecordsWhateverTheGroupBeforeHeld)
{
  struct Case
  {
    const char* name;
    // Runs between the append and the measured change, and must leave the line's end point at (1,
    // 0, 0) for the groups to stay comparable.
    std::function<void(OdDbDatabase*, const OdDbObjectId&)> before;
  };
  const auto ownRecord = [](std::size_t size) {
    // Captures the size by value, because the function returned here is called long after
    // ownRecord has ended.
    return [size](OdDbDatabase* d, const OdDbObjectId&) {
      d->startUndoRecord();
      d->assertWriteEnabled(false, true);
      const std::vector<OdUInt8> bytes = countingBytes(size);
      d->undoFiler()->wrBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    };
  };
  const Case cases[] = {
    {"only the append", [](OdDbDatabase*, const OdDbObjectId&) {}},
    {"a short record", ownRecord(4)},
    {"a record longer than a page", ownRecord(5000)},
    {"changes of the same line, which leave it as it was",
     [](OdDbDatabase* d, const OdDbObjectId& id) {
       d->startUndoRecord();
       OdDbLinePtr line = id.safeOpenObject(OdDb::kForWrite);
       // Moves the line away and back within one group, so the line is marked as recorded there
       // but looks unchanged. The next group must record it again all the same.
       line->setEndPoint(OdGePoint3d(7, 0, 0));
       line->setEndPoint(OdGePoint3d(1, 0, 0));
     }},
    {"an empty group", [](OdDbDatabase* d, const OdDbObjectId&) { d->startUndoRecord(); }},
  };
  const auto changed = [](const Case& c) {
    OdDbDatabasePtr d = newDrawing();
    d->startUndoRecord();
    OdDbObjectId id;
    {
      OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(1, 0, 0));
      id = ms->appendOdDbEntity(line);
    }
    c.before(d, id);
    // Read just before the last group starts; undoing that group has to lead back to this point.
    const OdGePoint3d found = OdDbLinePtr(id.safeOpenObject())->endPoint();
    d->startUndoRecord();
    OdDbLinePtr(id.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(5, 0, 0));
    // The drawing is returned along with the id to keep it alive while the id is in use.
    return std::make_tuple(d, id, found);
  };
  // The newest group comes first, so front() is the change to (5, 0, 0), whatever groups lie
  // before it.
  const std::vector<OdUInt8> expected = undoGroupsOf(std::get<0>(changed(cases[0]))).front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(undoGroupsOf(std::get<0>(changed(c))).front(), expected);
    // Built again, because the comparison above emptied the controller of the drawing it used.
    const auto [d, id, found] = changed(c);
    d->undo();
    EXPECT_EQ(OdDbLinePtr(id.safeOpenObject())->endPoint(), found);
  }
}
