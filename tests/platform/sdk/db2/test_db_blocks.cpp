// Block records, references and attributes: anonymous names, the references of a block, the
// block transform, attributes taken from definitions, draw order, undo and audit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "DbAuditInfo.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbSortentsTable.h"
#include "OdError.h"
#include "blockfixture.h"

using namespace blocktest;

namespace
{
// Rotations leave rounding errors in the coordinates, so points are compared by distance and not
// for equality.
bool near(const OdGePoint3d& a, const OdGePoint3d& b) { return a.distanceTo(b) < 1e-9; }
} // namespace

TEST_F(BlockTest, AnonymousNamesStayUnique)
{
  std::set<std::string> names;
  std::vector<OdDbObjectId> ids;
  // The lower-case pattern sits between the others to show that case does not matter and that all
  // three draw on one sequence of numbers.
  for (const OdChar* pattern : {L"*U", L"*u", L"*U"}) {
    ids.push_back(addBlock(pattern));
    names.insert(nameOf(ids.back()));
  }
  // A set drops duplicates, so a repeated name would leave fewer than three entries and fail here.
  EXPECT_EQ(names, (std::set<std::string>{"*U1", "*U2", "*U3"}));
  // The temporary pointer closes the record at the end of the statement, before the next block is
  // added.
  OdDbBlockTableRecordPtr(ids[2].safeOpenObject(OdDb::kForWrite))->erase();
  // An erased record keeps its name: it may come back by undo.
  EXPECT_EQ(nameOf(addBlock(L"*U")), "*U4");

  // A named block renamed to the pattern gets a fresh name as well.
  const OdDbObjectId named = addBlock(L"DOOR");
  // The rename goes through the same numbering as an add, so the block takes the next number after
  // *U4.
  OdDbBlockTableRecordPtr(named.safeOpenObject(OdDb::kForWrite))->setName(L"*U");
  EXPECT_EQ(nameOf(named), "*U5");
  EXPECT_TRUE(OdDbBlockTableRecordPtr(named.safeOpenObject())->isAnonymous());

  // After undo of an append the freed number is not handed to a second block twice.
  db->startUndoRecord();
  const OdDbObjectId undone = addBlock(L"*U");
  EXPECT_EQ(nameOf(undone), "*U6");
  db->undo();
  const OdDbObjectId again = addBlock(L"*U");
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  // Whatever number the new block got, its name must lead to the new record and not to the one
  // that undo took away.
  EXPECT_EQ(table->getAt(nameOf(again).c_str()), again);
  std::set<std::string> all;
  int count = 0;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step(), ++count)
    all.insert(it->getRecord()->getName().toUtf8());
  // Two records with the same name would fall together in the set, which would then be smaller
  // than the count.
  EXPECT_EQ(static_cast<int>(all.size()), count);
}

TEST_F(BlockTest, ReferenceIdsDirectAndThroughOtherBlocks)
{
  const OdDbObjectId ms = db->getModelSpaceId();
  const OdDbObjectId inner = addBlock(L"BOLT");
  addLine(inner, 0, 0, 1, 0);
  const OdDbObjectId outer = addBlock(L"PLATE");
  const OdDbObjectId innerInOuter = addReference(outer, inner, OdGePoint3d(1, 1, 0));
  const OdDbObjectId outerInMs = addReference(ms, outer, OdGePoint3d(5, 5, 0));
  const OdDbObjectId innerInMs = addReference(ms, inner, OdGePoint3d(9, 9, 0));
  // This reference is erased at once, so it must be missing from both lists below.
  const OdDbObjectId erased = addReference(ms, inner, OdGePoint3d(3, 3, 0));
  OdDbEntityPtr(erased.safeOpenObject(OdDb::kForWrite))->erase();

  // The ids go into a set because the test asks which references are found, not in what order.
  auto refs = [&](bool directOnly) {
    OdDbObjectIdArray ids;
    OdDbBlockTableRecordPtr(inner.safeOpenObject())->getBlockReferenceIds(ids, directOnly);
    return std::set<OdDbObjectId>(ids.begin(), ids.end());
  };
  // Direct references are those that name BOLT themselves, whichever block owns them: one in PLATE
  // and one in model space.
  EXPECT_EQ(refs(true), (std::set<OdDbObjectId>{innerInOuter, innerInMs}));
  // The full list adds the reference to PLATE, since PLATE holds a BOLT and so shows one wherever
  // it is inserted.
  EXPECT_EQ(refs(false), (std::set<OdDbObjectId>{innerInOuter, innerInMs, outerInMs}));

  // A block may not hold a reference to itself, directly or through another block: drawing it
  // would never end. Both the append and a later change of the block are refused.
  try {
    addReference(inner, inner, OdGePoint3d());
    ADD_FAILURE() << "a block took a reference to itself";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEntityReferencesItself);
  }
  // PLATE already holds a BOLT, so a PLATE inside BOLT would close a loop of two blocks.
  EXPECT_THROW(addReference(inner, outer, OdGePoint3d()), OdError);
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(innerInOuter.safeOpenObject(OdDb::kForWrite));
    // This reference lives in PLATE, so pointing it at PLATE would make that block contain itself.
    // The refusal has to come before the change, as the next check expects the old block to be
    // still in place.
    EXPECT_THROW(ref->setBlockTableRecord(outer), OdError);
    EXPECT_EQ(ref->blockTableRecord(), inner);
  }
  // The refused attempts must leave no reference behind: the count is still the three found above.
  EXPECT_EQ(refs(false).size(), 3u);
  OdGeExtents3d ext;
  EXPECT_NO_THROW(OdDbEntityPtr(innerInMs.safeOpenObject())->getGeomExtents(ext));
}

TEST_F(BlockTest, BlockTransformFollowsTransformBy)
{
  const OdDbObjectId block = addBlock(L"ARROW", OdGePoint3d(1, 1, 0));
  addLine(block, 1, 1, 3, 1);
  const OdDbObjectId refId = addReference(db->getModelSpaceId(), block, OdGePoint3d(10, 0, 0), M_PI / 2, 2.0);
  OdDbBlockReferencePtr ref = refId.safeOpenObject(OdDb::kForWrite);
  // The block's origin lands on the position; block x runs along world y, twice as long.
  EXPECT_TRUE(near(OdGePoint3d(1, 1, 0).transformBy(ref->blockTransform()), OdGePoint3d(10, 0, 0)));
  // The point (2,1,0) is one unit along x from the block's origin. Scale 2 makes that two units
  // and the quarter turn points it along y, so it lands two above the position (10,0,0).
  EXPECT_TRUE(near(OdGePoint3d(2, 1, 0).transformBy(ref->blockTransform()), OdGePoint3d(10, 2, 0)));

  // The first sample is the block's origin. The last has a z of 2, so an error in the third axis
  // shows up as well.
  const OdGePoint3d samples[] = {OdGePoint3d(1, 1, 0), OdGePoint3d(3, 2, 0), OdGePoint3d(-1, 4, 2)};
  // Each case keeps right angles and scales evenly, so position, rotation, scale and normal can
  // hold the result. The mirror turns the handedness round and the tilt takes the normal off the z
  // axis.
  const struct
  {
    const char* what;
    OdGeMatrix3d xfm;
  } cases[] = {
    {"move", OdGeMatrix3d::translation(OdGeVector3d(3, -4, 1))},
    {"rotate", OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis, OdGePoint3d(2, 2, 0))},
    {"scale", OdGeMatrix3d::scaling(0.5, OdGePoint3d(1, 0, 0))},
    {"mirror", OdGeMatrix3d::mirroring(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 1, 0))},
    {"tilt", OdGeMatrix3d::rotation(0.4, OdGeVector3d::kXAxis)},
  };
  for (const auto& c : cases) {
    // The reference is not reset between cases, so the changes pile up and each case starts from
    // the transform the last one left.
    const OdGeMatrix3d before = ref->blockTransform();
    ASSERT_EQ(ref->transformBy(c.xfm), eOk) << c.what;
    const OdGeMatrix3d after = ref->blockTransform();
    for (const OdGePoint3d& p : samples) {
      OdGePoint3d expected = p;
      // The expected point goes through the old block transform first and the case's matrix
      // second. For the move, the origin (1,1,0) goes to (10,0,0) and then to (13,-4,1).
      expected.transformBy(before).transformBy(c.xfm);
      OdGePoint3d actual = p;
      EXPECT_TRUE(near(actual.transformBy(after), expected)) << c.what;
    }
  }
  // A skew cannot be held by position, rotation and scale.
  OdGeMatrix3d skew;
  // The matrix starts as identity, so this adds half of y to x: (0,1,0) goes to (0.5,1,0), no
  // longer square to the x axis.
  skew.entry[0][1] = 0.5;
  EXPECT_NE(ref->transformBy(skew), eOk);
  // A zero factor would flatten the block and leave a transform with no inverse.
  EXPECT_THROW(ref->setScaleFactors(OdGeScale3d(0, 1, 1)), OdError);
}

TEST_F(BlockTest, AttributesComeFromDefinitionsAndGoWithTheReference)
{
  const OdDbObjectId block = addBlock(L"TITLE");
  addLine(block, 0, 0, 4, 0);
  addAttDef(block, L"NAME", L"unnamed", OdGePoint3d(1, 0, 0));
  addAttDef(block, L"REV", L"A", OdGePoint3d(0, 1, 0));
  addAttDef(block, L"FIXED", L"constant", OdGePoint3d(0, 2, 0), true);
  EXPECT_TRUE(OdDbBlockTableRecordPtr(block.safeOpenObject())->hasAttributeDefinitions());

  const OdDbObjectId refId = addReference(db->getModelSpaceId(), block, OdGePoint3d(10, 10, 0), 0.0, 2.0);
  // FIXED is left out because its definition is constant; the others follow the order of their
  // definitions.
  EXPECT_EQ(attributesOf(refId), (std::vector<std::string>{"NAME=unnamed", "REV=A"}));
  OdDbObjectId nameId;
  {
    OdDbBlockReferencePtr ref = refId.safeOpenObject();
    OdDbObjectIteratorPtr it = ref->attributeIterator();
    nameId = it->objectId();
    OdDbAttributePtr attr = it->entity();
    EXPECT_TRUE(near(attr->position(), OdGePoint3d(12, 10, 0)));
    // The definition's height of 0.5 is doubled by the scale of the reference.
    EXPECT_DOUBLE_EQ(attr->height(), 1.0);
    EXPECT_EQ(attr->ownerId(), refId);
  }
  // An attribute stores its own position in the drawing, so moving the reference has to move the
  // attribute with it: y goes from 10 to 15.
  OdDbBlockReferencePtr(refId.safeOpenObject(OdDb::kForWrite))
    ->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0)));
  EXPECT_TRUE(near(OdDbAttributePtr(nameId.safeOpenObject())->position(), OdGePoint3d(12, 15, 0)));

  // A tag may not contain a space.
  EXPECT_THROW(OdDbAttribute::createObject()->setTag(L"TWO WORDS"), OdError);
  OdDbAttributePtr loose = OdDbAttribute::createObject();
  EXPECT_THROW(loose->setAttributeFromBlock(nullptr, OdGeMatrix3d::kIdentity), OdError);

  // Erasing the reference erases its attributes; un-erasing brings them back.
  OdDbBlockReferencePtr(refId.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_TRUE(nameId.isErased());
  // The reference is erased by now, so it opens only with the second argument set.
  OdDbBlockReferencePtr(refId.safeOpenObject(OdDb::kForWrite, true))->erase(false);
  EXPECT_FALSE(nameId.isErased());
}

TEST_F(BlockTest, UndoRestoresAnEditedReference)
{
  const OdDbObjectId block = addBlock(L"VALVE");
  addAttDef(block, L"TAG", L"V-1", OdGePoint3d());
  const OdDbObjectId refId = addReference(db->getModelSpaceId(), block, OdGePoint3d(1, 2, 0));
  const OdDbObjectId other = addBlock(L"PUMP");
  // The undo group starts after the blocks and the reference exist, so undo takes back the edits
  // below and not their creation.
  db->startUndoRecord();
  {
    OdDbBlockReferencePtr ref = refId.safeOpenObject(OdDb::kForWrite);
    ref->setPosition(OdGePoint3d(7, 8, 0));
    ref->setScaleFactors(OdGeScale3d(3));
    // PUMP has no definitions, yet the TAG attribute stays: a change of block leaves the
    // attributes already on the reference alone.
    ref->setBlockTableRecord(other);
    OdDbAttributePtr extra = OdDbAttribute::createObject();
    extra->setTag(L"EXTRA");
    extra->setTextString(L"x");
    ref->appendAttribute(extra);
    // An attribute is an object of its own, so its edit has to be recorded for undo apart from
    // those of the reference.
    OdDbAttributePtr first = OdDbAttribute::cast(ref->attributeIterator()->entity(OdDb::kForWrite));
    first->setTextString(L"V-2");
  }
  EXPECT_EQ(attributesOf(refId), (std::vector<std::string>{"TAG=V-2", "EXTRA=x"}));
  db->undo();
  OdDbBlockReferencePtr ref = refId.safeOpenObject();
  EXPECT_TRUE(near(ref->position(), OdGePoint3d(1, 2, 0)));
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 1.0);
  EXPECT_EQ(ref->blockTableRecord(), block);
  // The reference is closed before redo has to write to it.
  ref.release();
  EXPECT_EQ(attributesOf(refId), (std::vector<std::string>{"TAG=V-1"}));
  db->redo();
  EXPECT_EQ(attributesOf(refId), (std::vector<std::string>{"TAG=V-2", "EXTRA=x"}));
}

TEST_F(BlockTest, DrawOrderFollowsTheSortEntitiesTable)
{
  const OdDbObjectId ms = db->getModelSpaceId();
  const OdDbObjectId a = addLine(ms, 0, 0, 1, 0);
  const OdDbObjectId b = addLine(ms, 0, 1, 1, 1);
  const OdDbObjectId c = addLine(ms, 0, 2, 1, 2);
  {
    OdDbBlockTableRecordPtr btr = ms.safeOpenObject(OdDb::kForWrite);
    // With false the table is only looked up, which shows that none exists yet; the call without
    // an argument creates it.
    EXPECT_TRUE(btr->getSortentsTable(false).isNull());
    OdDbSortentsTablePtr order = btr->getSortentsTable();
    OdDbObjectIdArray relative;
    // Only the listed entities trade places among the slots they hold. The lines start as a, b, c;
    // c takes the first slot, a the last, and b keeps the middle one.
    relative.append(c);
    relative.append(a);
    order->setRelativeDrawOrder(relative);
    OdDbObjectIdArray bad;
    // A layer is not an entity of this block, so the call is refused, and the order set above must
    // survive it.
    bad.append(db->getLayerZeroId());
    EXPECT_THROW(order->setRelativeDrawOrder(bad), OdError);
  }
  EXPECT_EQ(entitiesOf(ms, true), (std::vector<OdDbObjectId>{c, b, a}));
  EXPECT_EQ(entitiesOf(ms, false), (std::vector<OdDbObjectId>{a, b, c}));
  // A new entity is drawn last; moving one to the bottom puts it first.
  const OdDbObjectId d = addLine(ms, 0, 3, 1, 3);
  {
    OdDbBlockTableRecordPtr btr = ms.safeOpenObject(OdDb::kForWrite);
    OdDbObjectIdArray moved;
    moved.append(d);
    btr->getSortentsTable()->moveToBottom(moved);
  }
  EXPECT_EQ(entitiesOf(ms, true), (std::vector<OdDbObjectId>{d, c, b, a}));
}

TEST_F(BlockTest, AuditFindsAndFixesBrokenReferences)
{
  const OdDbObjectId block = addBlock(L"GONE");
  const OdDbObjectId refId = addReference(db->getModelSpaceId(), block, OdGePoint3d());
  const OdDbObjectId lineId = addLine(db->getModelSpaceId(), 0, 0, 1, 1);
  // The reference now points at an erased block, which is the first error the audit should find.
  OdDbBlockTableRecordPtr(block.safeOpenObject(OdDb::kForWrite))->erase();
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(L"TEMP");
    const OdDbObjectId layerId = layers->add(layer);
    OdDbEntityPtr(lineId.safeOpenObject(OdDb::kForWrite))->setLayer(layerId);
    layer.release();
    // The line still names this layer after it is erased, which is the second error.
    OdDbLayerTableRecordPtr(layerId.safeOpenObject(OdDb::kForWrite))->erase();
  }

  OdDbAuditInfo check;
  db->auditDatabase(&check);
  // Without the fix flag the audit counts both errors and leaves the drawing as it is.
  EXPECT_EQ(check.numErrors(), 2);
  EXPECT_EQ(check.numFixes(), 0);
  EXPECT_FALSE(refId.isErased());

  OdDbAuditInfo fix;
  fix.setFixErrors(true);
  db->auditDatabase(&fix);
  EXPECT_EQ(fix.numFixes(), 2);
  // A reference without its block cannot be repaired and is erased, while the line only loses its
  // layer and moves to layer zero.
  EXPECT_TRUE(refId.isErased());
  EXPECT_EQ(OdDbEntityPtr(lineId.safeOpenObject())->layerId(), db->getLayerZeroId());
  // A further pass with a new counter shows that the repairs left no errors behind.
  OdDbAuditInfo again;
  db->auditDatabase(&again);
  EXPECT_EQ(again.numErrors(), 0);
}
