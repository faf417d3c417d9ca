// Dynamic-block data filed with the drawing: a graph with every node kind and the representation
// blocks come back from a DXF file, and a damaged chain is refused without touching what is filed.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "DynBlockFactory.h"
#include "MemoryStream.h"
#include "RxEvent.h"
#include "cvyutils.h"

#include "support/sdk/dbtestsupport.h"

namespace
{
using namespace noru::test;

// Saves the drawing to memory as DXF and returns the bytes, so no test touches the disk. The
// length is taken while the stream holds the whole file, and the bytes are then copied out,
// because the stream goes away with this function.
std::string writeDxf(OdDbDatabase* db)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream, OdDb::kDxf, OdDb::kDHL_1032);
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  // Writing leaves the stream's position at its end; without going back, getBytes would have
  // nothing in front of it to read.
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// The stream works on the caller's string. A temporary such as the result of writeDxf(back) lives
// until the full expression ends, so it is still there while readFile runs.
void readDxf(OdDbDatabase* db, const std::string& bytes)
{
  OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  db->readFile(stream);
}

// The first line where two descriptions part, or "" when they agree.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
  // The loop runs to the end of the longer list, so a missing tail counts as a difference. For
  // {"90 5", "90 6"} against {"90 5"} the answer is "1: 90 6 / (end)".
  for (std::size_t i = 0; i < a.size() || i < b.size(); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i])
      return std::to_string(i) + ": " + (i < a.size() ? a[i] : "(end)") + " / " +
             (i < b.size() ? b[i] : "(end)");
  return "";
}

// One line per group, ids as handles, so chains of two drawings compare.
std::vector<std::string> describe(const OdResBuf* chain)
{
  std::vector<std::string> lines;
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get()) {
    std::string line = std::to_string(rb->restype()) + " ";
    // The type code already stands at the front of the line, so two groups with the same value but
    // different types still differ: "90 1" is not "160 1".
    switch (rb->restype()) {
    case 1:
    case 2:
      // Cutting a character down to a char is enough for the plain ASCII names these tests use.
      // Two characters that differ in their higher bits alone would look the same here.
      for (const OdChar* c = rb->getString().c_str(); *c; ++c)
        line += static_cast<char>(*c);
      break;
    case 10: {
      const OdGePoint3d p = rb->getPoint3d();
      // A negative zero reads back as zero.
      line += std::to_string(p.x + 0.0) + "," + std::to_string(p.y + 0.0) + "," + std::to_string(p.z + 0.0);
      break;
    }
    // to_string prints six decimals, so 0.25 becomes "0.250000" and a difference well below a
    // millionth does not show.
    case 40:
      line += std::to_string(rb->getDouble());
      break;
    case 90:
      line += std::to_string(rb->getInt32());
      break;
    case 160:
      line += std::to_string(rb->getInt64());
      break;
    case 290:
      line += rb->getBool() ? "1" : "0";
      break;
    case 330:
      line += std::to_string(rb->getHandle().value());
      break;
    // A type not handled above gives its code and a question mark: its presence and place are
    // compared, its value is not.
    default:
      line += "?";
      break;
    }
    lines.push_back(line);
  }
  return lines;
}

// Holds the drawings a test makes and releases them after it, so a test can pass plain database
// pointers around without owning them.
class DynBlockFilingTest : public DbTest
{
protected:
  // The SDK is set up before the dynamic-block classes are registered on it, and the tear-down
  // goes the other way round. These static functions hide those of DbTest, so they have to call
  // them by name.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odDynBlocksInit();
  }
  static void TearDownTestSuite()
  {
    odDynBlocksUninit();
    DbTest::TearDownTestSuite();
  }
  // The graph class is told to forget a drawing while its pointer still names a live database.
  // Clearing the list first would leave nothing valid to pass to it.
  void TearDown() override
  {
    for (OdDbDatabasePtr& db : m_dbs)
      OdDbEvalGraph::forgetDatabase(db.get());
    m_dbs.clear();
  }
  // The pointer returned stays good when more drawings are made: a growing vector moves its smart
  // pointers, not the databases they hold.
  OdDbDatabase* drawing()
  {
    m_dbs.push_back(newDrawing());
    return m_dbs.back().get();
  }
  // A name that is not in the table gives a null id, which is why callers check the result before
  // they go on with it.
  static OdDbObjectId blockNamed(OdDbDatabase* db, const OdString& name)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    return table->getAt(name);
  }
  // The stretch block with a node of every other kind added.
  static OdDynBlockFactoryResult richBlock(OdDbDatabase* db)
  {
    OdDynBlockFactory factory(db);
    // The result carries the ids of the block, its entities and its parameters; the nodes added
    // below point back at them.
    OdDynBlockFactoryResult r = factory.makeStretchBlock(L"DOOR", 2, 1);
    OdSmartPtr<OdDbBlockPointParameter> point = OdDbBlockPointParameter::createObject();
    point->setName(L"Position");
    point->setPositionName(L"Position1");
    // The definition point and the current point are given different values, so a filer that mixed
    // them up or wrote one of them twice would show in the comparison.
    point->setDefinitionPoint(OdGePoint3d(1, 2, 0));
    point->setPoint(OdGePoint3d(3, 4, 0));
    OdDynBlockFactory::addNode(r.block, point);
    OdSmartPtr<OdDbBlockBasepointParameter> base = OdDbBlockBasepointParameter::createObject();
    base->setDefinitionPoint(OdGePoint3d(-1, -1, 0));
    base->setChainActions(true);
    OdDynBlockFactory::addNode(r.block, base);
    OdSmartPtr<OdDbBlockMoveAction> move = OdDbBlockMoveAction::createObject();
    move->setDistanceMultiplier(2.5);
    move->setAngleOffset(0.25);
    move->setEntitySelectionSet(r.entities);
    // This set holds node ids of the graph, while the entity set above holds object ids of the
    // drawing. Filing has to carry both kinds.
    OdArray<OdUInt64> elements;
    elements.push_back(r.visibilityParameter);
    move->setElementSelectionSet(elements);
    move->setConnectionName(3, L"UpdatedBase");
    OdDynBlockFactory::addNode(r.block, move);
    // A row has one text per column in the order the columns were added: "10" belongs to Distance1
    // and "All" to Visibility1. The columns differ in their flag, so both values of it are filed.
    OdSmartPtr<OdDbBlockLookupAction> lookup = OdDbBlockLookupAction::createObject();
    lookup->addColumn({r.linearParameter, L"Distance1", true});
    lookup->addColumn({r.visibilityParameter, L"Visibility1", false});
    lookup->addRow({L"10", L"All"});
    lookup->addRow({L"15", L"Frame only"});
    OdDynBlockFactory::addNode(r.block, lookup);
    OdSmartPtr<OdDbBlockGrip> grip = OdDbBlockGrip::createObject();
    grip->setInsertionCycling(true);
    grip->setDefinitionGripOffset(OdGeVector3d(0, 1, 0));
    OdDynBlockFactory::addNode(r.block, grip);
    OdSmartPtr<OdDbBlockVisibilityParameter> visibility = OdDbBlockVisibilityParameter::cast(
      OdDbEvalGraph::getGraph(r.block, L"ACAD_ENHANCEDBLOCK")->getNode(r.visibilityParameter).get());
    // The state is set to 1 so that a reader which lost it and left a zero there would be noticed.
    visibility->setCurrentState(1);
    return r;
  }
  std::vector<OdDbDatabasePtr> m_dbs;
};

// The description of the graph taken before any save is the yardstick for both round trips. The
// second trip starts from the drawing that was read, so data that survives one pass but not the
// next is caught too.
TEST_F(DynBlockFilingTest, TheGraphAndItsRepresentationsComeBackFromASavedDrawing)
{
  OdDbDatabase* db = drawing();
  const OdDynBlockFactoryResult r = richBlock(db);
  const OdResBufPtr before = OdDbEvalGraph::getGraph(r.block, L"ACAD_ENHANCEDBLOCK")->toResBuf();
  ASSERT_FALSE(before.isNull());
  // The program tells every save to the SDK's event reactors.
  ASSERT_FALSE(odrxEvent().isNull());
  // Writing the file does not by itself file the graphs; this event does. A block made after it is
  // missing from the file, as the next test shows, so the event has to come before the bytes are
  // taken.
  odrxEvent()->fire_beginSave(db, OdString(L"door.dxf"));
  const std::string bytes = writeDxf(db);

  OdDbDatabase* back = drawing();
  ASSERT_NO_THROW(readDxf(back, bytes));
  const OdDbObjectId block = blockNamed(back, L"DOOR");
  ASSERT_FALSE(block.isNull());
  EXPECT_TRUE(OdDbDynBlockTableRecord(block).isDynamicBlock());
  OdDbEvalGraphPtr graph = OdDbEvalGraph::getGraph(block, L"ACAD_ENHANCEDBLOCK");
  ASSERT_FALSE(graph.isNull());
  EXPECT_EQ(firstDifference(describe(graph->toResBuf()), describe(before)), "");
  // Entity ids name the read drawing's own lines.
  OdSmartPtr<OdDbBlockVisibilityParameter> visibility =
    OdDbBlockVisibilityParameter::cast(graph->getNode(r.visibilityParameter).get());
  ASSERT_FALSE(visibility.isNull());
  // Asserted, not just expected, since the lines below index the first element.
  ASSERT_EQ(visibility->blockEntities().size(), 4u);
  // An id still bound to the source drawing would point into the wrong database, even if its
  // handle matched.
  EXPECT_EQ(visibility->blockEntities()[0].database(), back);
  EXPECT_FALSE(OdDbEntity::cast(visibility->blockEntities()[0].openObject().get()).isNull());
  EXPECT_EQ(visibility->currentState(), 1);

  // The representation block knows its definition, for the model and for the kernel alike.
  OdArray<OdDbObjectId> anonymous;
  OdDbDynBlockTableRecord(block).getAnonymousBlockIds(anonymous);
  ASSERT_EQ(anonymous.size(), 1u);
  EXPECT_EQ(OdDbDynBlockTableRecord(anonymous[0]).blockTableRecordId(), block);
  OdDbObjectIdArray refs;
  // The second argument asks for direct references, so a reference that is merely nested deeper
  // would not be counted.
  OdDbBlockTableRecordPtr(anonymous[0].safeOpenObject())->getBlockReferenceIds(refs, true);
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(CVyUtils::GetDynBlockId(refs[0]), block);
  EXPECT_EQ(OdDbDynBlockReference(refs[0]).dynamicBlockTableRecord(), block);

  // Saved again, the drawing holds the same.
  odrxEvent()->fire_beginSave(back, OdString(L"door.dxf"));
  OdDbDatabase* again = drawing();
  ASSERT_NO_THROW(readDxf(again, writeDxf(back)));
  EXPECT_EQ(
    firstDifference(
      describe(OdDbEvalGraph::getGraph(blockNamed(again, L"DOOR"), L"ACAD_ENHANCEDBLOCK")->toResBuf()),
      describe(before)),
    "");
}

// Three blocks differ in when they change around the save event: KEPT is left alone, DROPPED loses
// its graph after the event, and LATE is made after it. All three blocks reach the file, but just
// the first comes back dynamic.
TEST_F(DynBlockFilingTest, ARemovedGraphIsNotReadBackAndAnUnsavedOneIsNotInTheFile)
{
  OdDbDatabase* db = drawing();
  OdDynBlockFactory factory(db);
  const OdDbObjectId kept = factory.makeStretchBlock(L"KEPT", 0, 0).block;
  const OdDbObjectId dropped = factory.makeStretchBlock(L"DROPPED", 0, 0).block;
  odrxEvent()->fire_beginSave(db, OdString(L"a.dxf"));
  // No further save event follows this call, so the removal itself must also take away what the
  // event has already filed.
  OdDbEvalGraph::removeGraph(dropped, L"ACAD_ENHANCEDBLOCK");
  EXPECT_FALSE(OdDbDynBlockTableRecord(dropped).isDynamicBlock());
  // Made after the last save: not in the file.
  factory.makeStretchBlock(L"LATE", 0, 0);
  OdDbDatabase* back = drawing();
  ASSERT_NO_THROW(readDxf(back, writeDxf(db)));
  EXPECT_TRUE(OdDbDynBlockTableRecord(blockNamed(back, L"KEPT")).isDynamicBlock());
  EXPECT_FALSE(OdDbDynBlockTableRecord(blockNamed(back, L"DROPPED")).isDynamicBlock());
  EXPECT_FALSE(OdDbDynBlockTableRecord(blockNamed(back, L"LATE")).isDynamicBlock());
  // Looked up by its id in the source drawing: saving and removing another block's graph leave
  // this one dynamic.
  EXPECT_TRUE(OdDbDynBlockTableRecord(kept).isDynamicBlock());
}

// Each damage of a good chain is refused as a whole.
TEST_F(DynBlockFilingTest, ADamagedChainIsRefusedAndWhatIsFiledStaysAsItWas)
{
  OdDbDatabase* db = drawing();
  const OdDynBlockFactoryResult r = richBlock(db);
  const OdResBufPtr good = OdDbEvalGraph::getGraph(r.block, L"ACAD_ENHANCEDBLOCK")->toResBuf();
  // The undamaged chain must be accepted first; otherwise the refusals below would prove nothing
  // about the damage.
  ASSERT_FALSE(OdDbEvalGraph::fromResBuf(good, db).isNull());
  int length = 0;
  // The length lets the damages address groups from the end: length - 1 is the last group and
  // length - 2 the one before it.
  for (OdResBufPtr rb = good; !rb.isNull(); rb = rb->next())
    ++length;

  struct Damage
  {
    const char* what;
    std::function<void(OdResBufPtr&)> apply;
  };
  // Counts from 0, so at(c, 3) is the fourth group. An index past the end gives null instead of
  // running off the chain.
  auto at = [](OdResBufPtr& chain, int index) {
    OdResBufPtr rb = chain;
    for (int i = 0; i < index && !rb.isNull(); ++i)
      rb = rb->next();
    return rb;
  };
  // The indices rely on the order of the filed groups: marker at 0, version at 1, next id at 2,
  // node count at 3, the first node's kind at 4, and edges at the tail. A change of that layout
  // has to be followed here. The count 1 << 30 is 1073741824, far more nodes than the chain has
  // groups.
  const Damage damages[] = {
    {"another marker", [&](OdResBufPtr& c) { c->setString(L"Other"); }},
    {"another version", [&](OdResBufPtr& c) { at(c, 1)->setInt32(2); }},
    {"a next id below the nodes'", [&](OdResBufPtr& c) { at(c, 2)->setInt64(2); }},
    {"a negative node count", [&](OdResBufPtr& c) { at(c, 3)->setInt32(-1); }},
    {"a node count beyond the chain", [&](OdResBufPtr& c) { at(c, 3)->setInt32(1 << 30); }},
    {"an unknown kind", [&](OdResBufPtr& c) { at(c, 4)->setString(L"OdDbBlockElement"); }},
    {"a repeated node id",
     [&](OdResBufPtr& c) {
       // The search begins behind the first node's kind at index 4, so the next group of type 2
       // opens a later node. The group after it is that node's id, and 1 is already taken.
       for (OdResBufPtr rb = at(c, 6); !rb.isNull(); rb = rb->next())
         if (rb->restype() == 2) {
           rb->next()->setInt64(1);
           break;
         }
     }},
    {"a group of another type", [&](OdResBufPtr& c) { at(c, 6)->setRestype(40); }},
    {"cut short", [&](OdResBufPtr& c) { at(c, length / 2)->setNext(nullptr); }},
    {"a group too many", [&](OdResBufPtr& c) { at(c, length - 1)->setNext(OdResBuf::newRb(90)); }},
    {"an edge to no node", [&](OdResBufPtr& c) { at(c, length - 2)->setInt64(999); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Every damage gets a fresh copy of the good chain, so the damages do not add up and a refusal
    // can be traced to one change.
    OdResBufPtr chain = good->cloneChain();
    d.apply(chain);
    EXPECT_TRUE(OdDbEvalGraph::fromResBuf(chain, db).isNull());
  }
  EXPECT_TRUE(OdDbEvalGraph::fromResBuf(nullptr, db).isNull());

  // A drawing whose filed graph is damaged: the block reads as not dynamic, and a save leaves the
  // damaged record for a later version or a repair to find.
  odrxEvent()->fire_beginSave(db, OdString(L"a.dxf"));
  OdDbDatabase* back = drawing();
  ASSERT_NO_THROW(readDxf(back, writeDxf(db)));
  const OdDbObjectId block = blockNamed(back, L"DOOR");
  OdDbDictionaryPtr xdict =
    OdDbBlockTableRecordPtr(block.safeOpenObject())->extensionDictionary().safeOpenObject();
  OdDbXrecordPtr record = xdict->getAt(L"ACAD_ENHANCEDBLOCK", OdDb::kForWrite);
  OdResBufPtr damaged = record->rbChain();
  // The count is changed in the chain, and the record takes it over through setFromRbChain. The
  // chain is kept, as the last check compares the filed record with it.
  at(damaged, 3)->setInt32(-5);
  record->setFromRbChain(damaged);
  // The record and its dictionary are let go before the block is questioned, because an object
  // still open for writing cannot be opened again by other code.
  record.release();
  xdict.release();
  EXPECT_FALSE(OdDbDynBlockTableRecord(block).isDynamicBlock());
  // This save meets a block whose graph could not be read. It must neither rewrite the record nor
  // drop it.
  odrxEvent()->fire_beginSave(back, OdString(L"a.dxf"));
  OdDbDatabase* again = drawing();
  ASSERT_NO_THROW(readDxf(again, writeDxf(back)));
  xdict = OdDbBlockTableRecordPtr(blockNamed(again, L"DOOR").safeOpenObject())
            ->extensionDictionary()
            .safeOpenObject();
  record = xdict->getAt(L"ACAD_ENHANCEDBLOCK", OdDb::kForRead);
  ASSERT_FALSE(record.isNull());
  // The -5 has to come back from the file as it was put in, along with the other groups.
  EXPECT_EQ(firstDifference(describe(record->rbChain()), describe(damaged)), "");
}
} // namespace
