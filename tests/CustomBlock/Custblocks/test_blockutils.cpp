// The module's side of the kernel's block service: naming a block that leaves its family,
// resets, stripping a reference, typed values and the parameter label font.
#include "support/custblocks/custblocktestsupport.h"

#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockReference.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// The helpers build a small family in a drawing: a block, a master registered with a graph, an
// instance of it and references to either. They hand out ids and leave nothing open, so the
// service under test can open the same objects for writing.
class BlockUtilsTest : public CustBlockTest
{
protected:
  static OdDbObjectId block(OdDbDatabase* db, const OdString& name)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return table->add(record);
  }
  static OdDbObjectId reference(OdDbDatabase* db, const OdDbObjectId& blockId)
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    return space->appendOdDbEntity(ref);
  }
  // Opens the reference anew on each call, so it tells which block the reference uses now and not
  // which one it was made with.
  static OdDbObjectId blockOf(const OdDbObjectId& referenceId)
  {
    return OdDbBlockReferencePtr(referenceId.safeOpenObject())->blockTableRecord();
  }
  static OdString nameOf(const OdDbObjectId& blockId)
  {
    return OdDbBlockTableRecordPtr(blockId.safeOpenObject())->getName();
  }
  // A master of the given name with a graph of one point parameter (or none).
  OdDbObjectId master(OdDbDatabase* db, const OdString& name, bool withElement = true)
  {
    const OdDbObjectId id = block(db, name);
    // Passing true lets the storage be made on first use, so a master can be added to a fresh
    // drawing.
    CVyDbCustBlockStoragePtr s = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    // Without the node the block is still registered, only with an empty graph. Queries that ask
    // for elements tell the two cases apart.
    if (withElement)
      graph->AppendNode(CVyCustBlockPointParameter::createObject());
    EXPECT_TRUE(s->AppendMasterBlock(id, graph));
    return id;
  }
  // The master has to exist in the same drawing first: the storage is asked for with false here
  // and the result is used unchecked. EXPECT is used because ASSERT cannot stand in a function
  // that returns a value.
  OdDbObjectId instance(OdDbDatabase* db, const OdDbObjectId& masterId)
  {
    OdDbObjectId made;
    EXPECT_TRUE(CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, false)->CreateBlockInstance(masterId, made));
    return made;
  }

  CVyCustBlockUtilsImpl utils;
};

TEST_F(BlockUtilsTest, AnInstanceLeavingItsFamilyTakesTheMastersNextFreeName)
{
  // A trailing number is counted up, otherwise 1 is added to the name, and taken names are
  // skipped: Door12 tries Door13, finds it taken and becomes Door14. The digits of the last row
  // exceed even 64 bits and cannot be counted up. Its expected name equals the master's, which
  // marks that no exact name is demanded.
  const struct
  {
    const char* what;
    const wchar_t* master;
    std::vector<const wchar_t*> taken;
    const wchar_t* expected;
  } rows[] = {
    {"plain name", L"Window", {}, L"Window1"},
    {"next free", L"Window", {L"Window1", L"Window2"}, L"Window3"},
    {"a number alone", L"7", {}, L"8"},
    {"a trailing number", L"Door12", {L"Door13"}, L"Door14"},
    {"a number too long for the range", L"W99999999999999999999", {}, L"W99999999999999999999"},
  };
  for (const auto& row : rows) {
    // A new drawing for each row, so that names taken in one row do not shift the result of the
    // next.
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId m = master(db, row.master);
    for (const wchar_t* name : row.taken)
      block(db, name);
    const OdDbObjectId inst = instance(db, m);
    const OdDbObjectId ref = reference(db, inst);
    ASSERT_TRUE(utils.RemoveBlockInstanceCustomization(inst)) << row.what;
    const OdString name = nameOf(inst);
    // For the marked row it is enough that the block did not end up with the name its master still
    // holds.
    if (std::wstring(row.expected) == row.master)
      EXPECT_NE(name, OdString(row.master)) << row.what << ": a name not taken";
    else
      EXPECT_EQ(name, OdString(row.expected)) << row.what;
    EXPECT_FALSE(utils.IsCustomBlock(inst, false)) << row.what;
    EXPECT_TRUE(utils.IsMasterBlock(m, false)) << row.what << ": the master keeps its family";
    // The instance is renamed in place and not replaced, so references need no change.
    EXPECT_EQ(blockOf(ref), inst) << row.what << ": the reference keeps its block";
  }
}

TEST_F(BlockUtilsTest, ResettingAnInstanceGivesTheReferencesTheMaster)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId m = master(db, L"M");
  EXPECT_TRUE(utils.ResetBlock(m, OdDbObjectId())) << "a master: nothing to do";
  EXPECT_FALSE(utils.ResetBlock(block(db, L"PLAIN"), OdDbObjectId()));
  const OdDbObjectId inst = instance(db, m);
  const OdDbObjectId refs[] = {reference(db, inst), reference(db, inst), reference(db, inst)};
  // Given one reference, the reset moves that one alone. The instance stays, because two others
  // still use it. The result is false although the reference was moved; true was the answer for
  // the master, where there was nothing to do.
  EXPECT_FALSE(utils.ResetBlock(inst, refs[1]));
  EXPECT_EQ(blockOf(refs[0]), inst);
  EXPECT_EQ(blockOf(refs[1]), m) << "only the one given";
  EXPECT_EQ(blockOf(refs[2]), inst);
  EXPECT_FALSE(inst.isErased());
  EXPECT_TRUE(utils.IsCustomBlock(inst, false));
  // A null reference id means all that are left. With the last one moved to the master nothing
  // uses the instance, and it is erased.
  EXPECT_FALSE(utils.ResetBlock(inst, OdDbObjectId()));
  EXPECT_EQ(blockOf(refs[0]), m);
  EXPECT_EQ(blockOf(refs[2]), m);
  EXPECT_TRUE(inst.isErased());
}

TEST_F(BlockUtilsTest, QueriesAskForElementsWhenTold)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId empty = master(db, L"EMPTY", false);
  const OdDbObjectId full = master(db, L"FULL");
  // The second argument asks for elements as well: a registered block with an empty graph counts
  // with false and does not count with true.
  EXPECT_TRUE(utils.IsCustomBlock(empty, false));
  EXPECT_FALSE(utils.IsCustomBlock(empty, true));
  EXPECT_TRUE(utils.IsMasterBlock(full, true));
  const OdDbObjectId inst = instance(db, full);
  EXPECT_TRUE(utils.IsCustomBlock(inst, true));
  EXPECT_FALSE(utils.IsMasterBlock(inst, false));
  EXPECT_EQ(utils.GetMasterBlock(inst), full);
  EXPECT_TRUE(utils.GetMasterBlock(block(db, L"P")).isNull());
}

TEST_F(BlockUtilsTest, AReferenceOfTheMasterGetsANamedBlockOfItsOwn)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId m = master(db, L"Window");
  const OdDbObjectId ref = reference(db, m);
  const OdDbObjectId other = reference(db, m);
  // The reference used the master directly, so the master cannot simply be renamed. The reference
  // gets a separate block named Window1, and the other reference stays where it was.
  ASSERT_TRUE(utils.RemoveBlockReferenceCustomization(ref));
  const OdDbObjectId own = blockOf(ref);
  EXPECT_NE(own, m);
  EXPECT_EQ(nameOf(own), OdString(L"Window1"));
  EXPECT_FALSE(utils.IsCustomBlock(own, false));
  EXPECT_EQ(blockOf(other), m);
  EXPECT_TRUE(utils.IsMasterBlock(m, false));
  // A new instance for the references of a block.
  const OdDbObjectId made = utils.CreateBlockInstance(m, nullptr);
  ASSERT_FALSE(made.isNull());
  // No reference is named in the call, yet the one still using the master was moved to the new
  // instance.
  EXPECT_EQ(blockOf(other), made);
  EXPECT_TRUE(utils.CreateBlockInstance(block(db, L"P"), nullptr).isNull());
}

TEST_F(BlockUtilsTest, StrippingAMasterTakesItsInstancesAlong)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId m = master(db, L"M");
  const OdDbObjectId inst = instance(db, m);
  const OdDbObjectId ref = reference(db, inst);
  // The call is made on the instance but reaches the whole family: the master is no longer
  // registered, the reference falls back to it and the instance is erased.
  EXPECT_TRUE(utils.RemoveBlockCustomization(inst, true, true));
  EXPECT_FALSE(utils.IsCustomBlock(m, false));
  EXPECT_EQ(blockOf(ref), m);
  EXPECT_TRUE(inst.isErased());
}

TEST_F(BlockUtilsTest, TypedTextBecomesAResbufOfItsCode)
{
  // Codes 70 and 5003 take whole numbers of 16 bits, so 70000 fails and -32768 just fits. Codes 90
  // and 5010 take 32 bits, so 2147483647 passes and one more does not. Code 5004 is an angle read
  // in degrees unless marked with r: 180 becomes pi and 1r stays 1. Text left over after the
  // number, as in 12a, makes the whole conversion fail.
  const struct
  {
    const wchar_t* text;
    int type;
    bool made;
    double number;
  } rows[] = {
    {L"12.5", 70, false, 0},     {L"12", 70, true, 12},       {L"70000", 70, false, 0},
    {L"-32768", 5003, true, -32768}, {L"12.5", 40, true, 12.5}, {L"x", 5001, false, 0},
    {L"", 40, false, 0},        {L"2147483647", 90, true, 2147483647.0}, {L"2147483648", 5010, false, 0},
    {L"1e3", 5001, true, 1000}, {L"12a", 90, false, 0},      {L"180", 5004, true, 3.14159265358979323846},
    {L"1r", 5004, true, 1},     {L"abc", 5004, false, 0},    {L"1", 999, false, 0},
  };
  for (const auto& row : rows) {
    OdResBufPtr rb = CVyCustBlockUtilsImpl::ConvertStringToResbuf(row.text, row.type);
    EXPECT_EQ(!rb.isNull(), row.made) << row.type << " " << OdString(row.text).c_str();
    // A failed EXPECT does not stop the loop, so a missing buffer has to be skipped before it is
    // read.
    if (rb.isNull() || !row.made)
      continue;
    EXPECT_EQ(rb->restype(), row.type);
    double v = 0;
    // The value has to be read with the getter of the width its code stores.
    if (row.type == 70 || row.type == 5003)
      v = rb->getInt16();
    else if (row.type == 90 || row.type == 5010)
      v = rb->getInt32();
    else
      v = rb->getDouble();
    EXPECT_NEAR(v, row.number, 1e-9) << row.type;
  }
  // These codes keep the text as it is, and the negative one comes back with its sign.
  for (int type : {1, 5005, -5005}) {
    OdResBufPtr rb = CVyCustBlockUtilsImpl::ConvertStringToResbuf(L"any text", type);
    ASSERT_FALSE(rb.isNull());
    EXPECT_EQ(rb->restype(), type);
    EXPECT_EQ(rb->getString(), OdString(L"any text"));
  }
}

TEST_F(BlockUtilsTest, TheLabelFontComesFromTheWordsOfItsSetting)
{
  // The family is made of the words before the first style word, in any case of letters. Bold
  // Arial therefore has no family, and its prefix leaves out the font part along with the bold
  // flag. The prefix escapes semicolon, bar and backslash, which would otherwise end or split the
  // font code; the family itself is returned unescaped.
  const struct
  {
    const wchar_t* value;
    const wchar_t* family;
    bool bold;
    bool italic;
    const wchar_t* prefix;
  } rows[] = {
    {L"Arial Bold Italic", L"Arial", true, true, L"\\A1;\\fArial|b1|i1;"},
    {L"", L"", false, false, L"\\A1;"},
    {L"Bold Arial", L"", true, false, L"\\A1;"},
    {L"Times New Roman italic", L"Times New Roman", false, true, L"\\A1;\\fTimes New Roman|i1;"},
    {L"A;B|c\\d", L"A;B|c\\d", false, false, L"\\A1;\\fA\\;B\\|c\\\\d;"},
  };
  for (const auto& row : rows) {
    // Both start true, so the rows that expect false show that the function writes the flags in
    // every case.
    bool bold = true, italic = true;
    EXPECT_EQ(CVyCustBlockUtilsImpl::GetParameterMTextFont(row.value, bold, italic), OdString(row.family));
    EXPECT_EQ(bold, row.bold);
    EXPECT_EQ(italic, row.italic);
    EXPECT_EQ(CVyCustBlockUtilsImpl::GetParameterMTextPrefix(row.value), OdString(row.prefix));
  }
}

TEST_F(BlockUtilsTest, WarningsAreClearedForEveryDrawingWhenWritten)
{
  OdDbDatabasePtr a = newDrawing();
  OdDbDatabasePtr b = newDrawing();
  utils.SetWarning(a, 1);
  utils.SetWarning(b, 2);
  // A warning without a drawing is not kept, which is why the count below is two.
  utils.SetWarning(nullptr, 1);
  EXPECT_EQ(utils.Warnings().size(), 2u);
  utils.WriteWarnings(nullptr);
  EXPECT_TRUE(utils.Warnings().empty());
  // The service handed out to other code is the fixture's own object, so calls that go through Get
  // reach the same state as calls on utils.
  EXPECT_EQ(CVyCustBlockUtils::Get(), &utils);
}

TEST_F(BlockUtilsTest, TheReferenceAndDefinitionWrappersAnswerThroughTheService)
{
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId empty = master(db, L"EMPTY", false);
  const OdDbObjectId m = master(db, L"Window");
  const OdDbObjectId inst = instance(db, m);
  const OdDbObjectId onMaster = reference(db, m);
  const OdDbObjectId onInstance = reference(db, inst);
  const OdDbObjectId onEmpty = reference(db, empty);
  // The two wrappers differ on an empty graph: for the definition being registered is enough, for
  // the reference there must be elements.
  EXPECT_TRUE(CVyDbCustomBlockTableRecord(empty).IsCustomBlock()) << "registered at all";
  EXPECT_FALSE(CVyDbCustBlockReference(onEmpty).IsCustomBlock()) << "no elements";
  EXPECT_TRUE(CVyDbCustBlockReference(onMaster).IsCustomBlock());
  EXPECT_EQ(CVyDbCustBlockReference(onMaster).GetMasterBlockTableRecord(), m);
  EXPECT_TRUE(CVyDbCustBlockReference(onMaster).GetAnonymousBlockTableRecord().isNull());
  EXPECT_EQ(CVyDbCustBlockReference(onInstance).GetAnonymousBlockTableRecord(), inst);
  OdDbObjectIdArray ids;
  CVyDbCustomBlockTableRecord(m).GetAnonymousBlockIds(ids);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], inst);
  EXPECT_TRUE(CVyDbCustomBlockTableRecord(inst).UpdateAnonymousBlocks());
  // The update replaced the instance by a new block, so an id kept from before is out of date and
  // has to be read again from the reference.
  const OdDbObjectId rebuilt = blockOf(onInstance);
  EXPECT_NE(rebuilt, inst);
  EXPECT_TRUE(utils.IsCustomBlock(rebuilt, false));
  // A static block: the reference keeps a block the storage no longer knows.
  CVyDbCustBlockReference wrapper(onInstance);
  ASSERT_TRUE(wrapper.ConvertToStaticBlock());
  const OdDbObjectId fixed = blockOf(onInstance);
  EXPECT_FALSE(utils.IsCustomBlock(fixed, false));
  // Becoming static does not give the block a name of its own; it stays anonymous.
  EXPECT_TRUE(OdDbBlockTableRecordPtr(fixed.safeOpenObject())->isAnonymous());
  EXPECT_FALSE(CVyDbCustBlockReference(OdDbObjectId()).ConvertToStaticBlock());
}
} // namespace
