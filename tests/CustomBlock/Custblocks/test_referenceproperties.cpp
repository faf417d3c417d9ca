// The properties of a customizable block reference for code outside the module: one per value of
// each parameter, with units and allowed values, read and written through the reference's own
// values.
#include "support/custblocks/custblocktestsupport.h"

#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockReference.h"
#include "Custblocks/Database/VyDbCustBlockReferenceProperty.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// Builds a drawing with a customizable "DOOR" block, inserts references to it in model space and
// reads their properties back. blockOf tells which block record a reference points at, and byName
// gives its properties by name.
class ReferencePropertyTest : public CustBlockTest
{
protected:
  static OdDbObjectId reference(OdDbDatabase* db, const OdDbObjectId& blockId)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    return space->appendOdDbEntity(ref);
  }
  // Opens the reference anew on each call, so a test sees the block record it points at now, which
  // setting a value may have changed.
  static OdDbObjectId blockOf(const OdDbObjectId& referenceId)
  {
    return OdDbBlockReferencePtr(referenceId.safeOpenObject())->blockTableRecord();
  }
  // "DOOR": a width (linear, 10 long, one of 5, 10 or 20) and two visibility states.
  OdDbObjectId door(OdDbDatabase* db)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(L"DOOR");
    const OdDbObjectId id = table->add(record);
    CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
    const OdGePoint3d ends[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)};
    // Defined, current and updated ends all get the same points, so the width starts at 10
    // whichever set is read.
    for (unsigned i = 0; i < 2; ++i) {
      width->SetDefinedPosition(i, ends[i]);
      width->SetCurrentPosition(i, ends[i]);
      width->SetUpdatedPosition(i, ends[i]);
    }
    // The id is read after the append, and 0 stands for an append that failed.
    widthId = graph->AppendNode(width) ? width->GetElementId() : 0;
    OdArray<double> list;
    list.append(5.0);
    list.append(10.0);
    list.append(20.0);
    width->GetValueInfoForModify(0)->SetList(list, width);
    CVyCustBlockVisibilityParameterPtr states = CVyCustBlockVisibilityParameter::createObject();
    // GetBlockProperties lists the width at 0 and the states at 1, the order in which the two
    // parameters enter the graph. The first test relies on it.
    graph->AppendNode(states);
    states->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
    states->AddState(L"Closed", OdDbObjectIdArray(), CVyIntArray());
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(s->AppendMasterBlock(id, graph));
    return id;
  }
  // A second property of the same name would replace the first in the map, so this serves to find
  // properties, not to count them.
  static std::map<std::string, CVyDbCustBlockReferencePropertyPtr> byName(const OdDbObjectId& ref)
  {
    OdArray<CVyDbCustBlockReferencePropertyPtr> list;
    CVyDbCustBlockReference(ref).GetBlockProperties(list);
    std::map<std::string, CVyDbCustBlockReferencePropertyPtr> named;
    for (const CVyDbCustBlockReferencePropertyPtr& p : list)
      named[p->GetPropertyName().toUtf8()] = p;
    return named;
  }

  // Set by door and 0 until then. GetDescriptor must report this same element id for the width.
  int widthId = 0;
  CVyCustBlockUtilsImpl utils;
};

TEST_F(ReferencePropertyTest, EachParameterValueIsAPropertyWithItsUnitsAndAllowedValues)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId m = door(db);
  const OdDbObjectId ref = reference(db, m);
  OdArray<CVyDbCustBlockReferencePropertyPtr> list;
  CVyDbCustBlockReference(ref).GetBlockProperties(list);
  // Fatal, because the next lines index the list at 0 and 1.
  ASSERT_EQ(list.size(), 2u);
  const CVyDbCustBlockReferencePropertyPtr width = list[0];
  const CVyDbCustBlockReferencePropertyPtr states = list[1];
  EXPECT_EQ(width->GetBlockId(), ref);
  EXPECT_EQ(width->GetUnitsType(), CVyDbBlkElementPropertyDescriptor::kUnitsDistance);
  // The type is the group code of the value's result buffer: 5001 is read with getDouble here,
  // 5005 further down with getString.
  EXPECT_EQ(width->GetPropertyType(), 5001);
  OdArray<OdResBufPtr> allowed;
  width->GetAllowedValues(allowed);
  ASSERT_EQ(allowed.size(), 3u);
  EXPECT_EQ(allowed[2]->restype(), 5001);
  EXPECT_DOUBLE_EQ(allowed[2]->getDouble(), 20.0);
  // The copies are the caller's: changing one leaves the property's list alone.
  allowed[2]->setDouble(99.0);
  // The array still holds the changed 99.0. This call replaces its contents instead of appending,
  // so index 2 reads 20.0 again.
  width->GetAllowedValues(allowed);
  EXPECT_DOUBLE_EQ(allowed[2]->getDouble(), 20.0);
  OdInt32 element = 0;
  CVyDbBlkElementPropertyDescriptor d;
  width->GetDescriptor(element, d);
  EXPECT_EQ(element, widthId);
  EXPECT_TRUE(d.hasAllowedValues);

  EXPECT_EQ(states->GetPropertyType(), 5005) << "state names";
  EXPECT_EQ(states->GetUnitsType(), CVyDbBlkElementPropertyDescriptor::kUnitsNone);
  states->GetAllowedValues(allowed);
  ASSERT_EQ(allowed.size(), 2u);
  EXPECT_EQ(allowed[0]->getString(), OdString(L"Open"));
  EXPECT_EQ(allowed[1]->getString(), OdString(L"Closed"));
  EXPECT_EQ(states->GetValue()->getString(), OdString(L"Open"));

  // Not a customizable reference, or no reference: nothing.
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr plain = OdDbBlockTableRecord::createObject();
  plain->setName(L"PLAIN");
  const OdDbObjectId plainId = table->add(plain);
  // Table and record are closed before the new reference points at the block, so neither is still
  // open for write by then.
  table.release();
  plain.release();
  // The list still holds the two door properties, so an empty result shows that the call clears it
  // first.
  CVyDbCustBlockReference(reference(db, plainId)).GetBlockProperties(list);
  EXPECT_TRUE(list.isEmpty());
  CVyDbCustBlockReference(OdDbObjectId()).GetBlockProperties(list);
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(ReferencePropertyTest, AValueSetOnOneReferenceStaysWithIt)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId m = door(db);
  OdDbObjectId shared;
  // Both references below point at this one instance block, which is what makes a leak from one to
  // the other possible.
  ASSERT_TRUE(CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, false)->CreateBlockInstance(m, shared));
  const OdDbObjectId first = reference(db, shared);
  const OdDbObjectId second = reference(db, shared);
  // The first property in name order is just a starting value. The loop picks the width by its
  // distance units, so the test doesn't depend on the property's name.
  CVyDbCustBlockReferencePropertyPtr width = byName(first).begin()->second;
  for (const auto& named : byName(first))
    if (named.second->GetUnitsType() == CVyDbBlkElementPropertyDescriptor::kUnitsDistance)
      width = named.second;
  ASSERT_DOUBLE_EQ(width->GetValue()->getDouble(), 10.0);
  // The buffer carries the width's own type 5001, and 20 is one of its allowed values 5, 10 and
  // 20.
  OdResBufPtr twenty = OdResBuf::newRb(5001);
  twenty->setDouble(20.0);
  ASSERT_TRUE(width->SetValue(twenty));
  EXPECT_NE(blockOf(first), shared) << "the reference got a block of its own";
  EXPECT_EQ(blockOf(second), shared);
  // The property object was fetched before the reference changed its block, and it still reads the
  // new value.
  EXPECT_DOUBLE_EQ(width->GetValue()->getDouble(), 20.0);
  for (const auto& named : byName(second))
    if (named.second->GetUnitsType() == CVyDbBlkElementPropertyDescriptor::kUnitsDistance)
      EXPECT_DOUBLE_EQ(named.second->GetValue()->getDouble(), 10.0) << "the other reference keeps its value";
  EXPECT_TRUE(width->IsVisibleInCurrentVisibilityState());
  // A text is no width.
  OdResBufPtr word = OdResBuf::newRb(5005);
  word->setString(L"wide");
  EXPECT_FALSE(width->SetValue(word));
}
} // namespace
