// Drawings made from parts of others (wblock) and drawings brought in as blocks (insert); purge.
#include <gtest/gtest.h>

#include <algorithm>

#include "DbRawDxfObject.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "clonefixture.h"
#include "support/sdk/dxfcheck.h"

using namespace clonetest;
using noru::test::ezdxfFacts;
using noru::test::readDxfBytes;
using noru::test::writeDxfBytes;

namespace
{
// Model space as text: each entity's class, layer and, for inserts, block and attributes.
std::vector<std::string> describe(OdDbDatabase* pDb)
{
  // Lines follow block order, so comparing two results checks order as well as content. The
  // fixture's insert gives "OdDbBlockReference 0 DOOR MARK=D1"; anything that is not an insert
  // stops after the layer.
  std::vector<std::string> out;
  OdDbBlockTableRecordPtr ms = pDb->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr ent = it->entity();
    std::string line = ent->isA()->name().toUtf8() + " " + ent->layer().toUtf8();
    if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(ent)) {
      line += " " + OdDbBlockTableRecordPtr(ref->blockTableRecord().safeOpenObject())->getName().toUtf8();
      for (OdDbObjectIteratorPtr a = ref->attributeIterator(); !a->done(); a->step()) {
        OdDbAttributePtr attr = OdDbAttribute::cast(a->entity());
        line += " " + attr->tag().toUtf8() + "=" + attr->textString().toUtf8();
      }
    }
    out.push_back(line);
  }
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
  // Matches a whole line, not a part of one, and at any position, so the order of the facts does
  // not matter.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Records the insert notifications alone, with shorter names; otherInsert is the one told between
// begin and end.
class InsertLog : public OdRxEventReactor
{
public:
  std::vector<std::string> events;
  void beginInsert(OdDbDatabase*, const OdString& name, OdDbDatabase*) override
  {
    events.push_back("begin " + name.toUtf8());
  }
  void otherInsert(OdDbDatabase*, OdDbIdMapping&, OdDbDatabase*) override { events.push_back("other"); }
  void endInsert(OdDbDatabase*) override { events.push_back("end"); }
  void abortInsert(OdDbDatabase*) override { events.push_back("abort"); }
};
} // namespace

TEST_F(CloneTest, WblockOfTwoEntitiesWritesDxfAndReadsBack)
{
  // The point given here becomes the new drawing's insertion base, which is checked below and
  // again after each round trip through DXF.
  OdDbDatabasePtr part = src->wblock(idsOf({line, insert}), OdGePoint3d(5, 5, 0));
  EXPECT_EQ(describe(part), (std::vector<std::string>{"OdDbLine WALLS", "OdDbBlockReference 0 DOOR MARK=D1"}));
  // An anonymous block in the new drawing (the source again, as a block) with a reference to it.
  const OdDbObjectId anon = part->insert(L"*U", src);
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(anon);
    ref->setLayer(part->getLayerZeroId());
    append(part->getModelSpaceId(), ref);
  }
  // The drawing completes the name *U itself, so the real name has to be read back before the
  // expected lines can be written.
  const std::string anonName = OdDbBlockTableRecordPtr(anon.safeOpenObject())->getName().toUtf8();
  const std::vector<std::string> expected{"OdDbLine WALLS", "OdDbBlockReference 0 DOOR MARK=D1",
                                          "OdDbBlockReference 0 " + anonName};
  EXPECT_EQ(describe(part), expected);
  EXPECT_EQ(part->getINSBASE(), OdGePoint3d(5, 5, 0));
  EXPECT_EQ(describe(src).size(), 2u); // the source is untouched

  for (OdDb::DwgVersion version : {OdDb::kDHL_1015, OdDb::kDHL_1032}) {
    const std::string bytes = writeDxfBytes(part, version);
    // Each version is read into a new drawing, so nothing from the previous pass can hide a loss
    // in this one.
    OdDbDatabasePtr back = newDrawing();
    readDxfBytes(back, bytes);
    EXPECT_EQ(describe(back), expected) << version;
    EXPECT_EQ(back->getINSBASE(), OdGePoint3d(5, 5, 0));
    const std::vector<std::string> facts = ezdxfFacts(bytes, NORU_DXF_CHECKER);
    // With no facts from the external check there is nothing to compare, and the pass ends here;
    // the comparison of the drawing read back has already been made.
    if (facts.empty())
      continue;
    EXPECT_TRUE(has(facts, "errors 0")) << ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "insert DOOR MARK=D1")) << ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "entity LINE WALLS")) << ::testing::PrintToString(facts);
    // The entity types appear in alphabetical order, not block order: DOOR holds the circle first,
    // yet ATTDEF is listed before CIRCLE, and INSERT before LINE further down.
    EXPECT_TRUE(has(facts, "block DOOR ATTDEF CIRCLE")) << ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "insert " + anonName)) << ::testing::PrintToString(facts);
    EXPECT_TRUE(has(facts, "block " + anonName + " INSERT LINE")) << ::testing::PrintToString(facts);
  }
}

TEST_F(CloneTest, WblockOfABlockAndOfTheWholeDrawing)
{
  OdDbDatabasePtr fromBlock = src->wblock(door);
  // The block's content becomes the new model space in the same order, and the WALLS layer comes
  // along for the circle.
  EXPECT_EQ(describe(fromBlock), (std::vector<std::string>{"OdDbCircle WALLS", "OdDbAttributeDefinition 0"}));

  OdDbDatabasePtr whole = src->wblock();
  EXPECT_EQ(describe(whole), describe(src));
  // A copy of the whole drawing keeps the handles, while the object ids belong to the new
  // database. That is why objects are looked up below by the handle of their original.
  EXPECT_EQ(whole->getModelSpaceId().getHandle(), src->getModelSpaceId().getHandle());
  EXPECT_EQ(OdDbBlockTableRecordPtr(whole->getModelSpaceId().safeOpenObject())->database(), whole.get());
  EXPECT_FALSE(whole->getOdDbObjectId(insert.getHandle()).isNull());

  // A raw object (a style of a class the SDK reads raw) goes along under its handle.
  OdDbRawDxfObjectPtr style = OdDbRawDxfObject::createObject();
  style->setDxfName(L"TABLESTYLE");
  const OdDbObjectId styleId = src->addOdDbObject(style);
  // The object is let go before the drawing is copied, so that it is no longer open from its
  // creation.
  style.release();
  OdDbDatabasePtr withStyle = src->wblock();
  OdDbRawDxfObjectPtr copied = OdDbRawDxfObject::cast(withStyle->getOdDbObjectId(styleId.getHandle()).openObject());
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied->dxfName(), OdString(L"TABLESTYLE"));

  OdDbRawDxfEntityPtr proxy = OdDbRawDxfEntity::createObject();
  proxy->setDxfName(L"HELIX");
  append(src->getModelSpaceId(), proxy);
  proxy.release();
  // Form 0 copies the whole drawing and form 1 a selection; both must refuse the proxy with the
  // same error.
  for (int form = 0; form < 2; ++form) {
    try {
      if (form == 0)
        src->wblock();
      else
        src->wblock(idsOf({entitiesOf(src->getModelSpaceId()).back()}), OdGePoint3d());
      ADD_FAILURE() << "form " << form << " wrote a proxy";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotAllowedForThisProxy) << form;
    }
  }
}

TEST_F(CloneTest, InsertBringsADrawingInAsABlock)
{
  OdStaticRxObject<InsertLog> log;
  odrxEvent()->addReactor(&log);
  const OdDbObjectId plan = dest->insert(L"PLAN", src);
  EXPECT_EQ(log.events, (std::vector<std::string>{"begin PLAN", "other", "end"}));
  OdDbBlockTableRecordPtr btr = plan.safeOpenObject();
  EXPECT_EQ(btr->getName(), OdString(L"PLAN"));
  // The line and the insert from the source's model space; the attribute stays with its insert and
  // is not counted.
  EXPECT_EQ(entitiesOf(plan).size(), 2u);
  EXPECT_TRUE(OdDbBlockTablePtr(dest->getBlockTableId().safeOpenObject())->has(L"DOOR"));

  // Anonymous names are chosen by the drawing, and stay unique.
  const OdDbObjectId anon1 = dest->insert(L"*U", src);
  const OdDbObjectId anon2 = dest->insert(L"*U", src);
  const OdString name1 = OdDbBlockTableRecordPtr(anon1.safeOpenObject())->getName();
  const OdString name2 = OdDbBlockTableRecordPtr(anon2.safeOpenObject())->getName();
  // Longer than two characters means that something was added after *U to tell the names apart.
  EXPECT_TRUE(name1.left(2) == L"*U" && name1.getLength() > 2) << name1.toUtf8();
  EXPECT_NE(name1, name2);

  // A name in use is refused and changes nothing.
  const int blocks = blockCount(dest);
  log.events.clear();
  EXPECT_THROW(dest->insert(L"PLAN", src), OdError);
  // A drawing cannot be inserted into itself, even under a name that is free.
  EXPECT_THROW(dest->insert(L"SELF", dest), OdError);
  EXPECT_EQ(blockCount(dest), blocks);
  // The refusal comes before beginInsert, so listeners see neither a begin nor an abort.
  EXPECT_TRUE(log.events.empty());
  // The log is a local object, so it must be off the global event object before this test ends.
  odrxEvent()->removeReactor(&log);

  // Undo takes an insert back whole.
  dest->startUndoRecord();
  const OdDbObjectId later = dest->insert(L"LATER", src);
  // Collected while the block can still be opened. Afterwards the ids remain usable for asking
  // whether their objects are erased.
  const std::vector<OdDbObjectId> laterEntities = entitiesOf(later);
  dest->undo();
  EXPECT_FALSE(OdDbBlockTablePtr(dest->getBlockTableId().safeOpenObject())->has(L"LATER"));
  for (const OdDbObjectId& id : laterEntities)
    EXPECT_TRUE(id.isErased());
  // Back to the earlier count, which already included DOOR from the first insert.
  EXPECT_EQ(blockCount(dest), blocks);

  // Into model space through a matrix.
  dest->insert(OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0)), src);
  const std::vector<OdDbObjectId> ms = entitiesOf(dest->getModelSpaceId());
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(OdDbLinePtr(ms[0].safeOpenObject())->startPoint(), OdGePoint3d(0, 10, 0));
  EXPECT_EQ(describe(src).size(), 2u);
}

TEST_F(CloneTest, PurgeKeepsWhatIsUsed)
{
  const OdDbObjectId spare = addLayer(src, L"SPARE", 5);
  const OdDbObjectId unusedBlock = addBlock(src, L"UNUSED");
  // Six ids go in. WALLS is used by the line and the circle, DOOR by the insert, and layer 0 and
  // model space are kept in any drawing, which leaves SPARE and UNUSED.
  OdDbObjectIdArray ids = idsOf({walls, spare, src->getLayerZeroId(), door, unusedBlock, src->getModelSpaceId()});
  // Purge erases nothing itself: it takes out of the array what must stay, and the caller may then
  // erase what is left.
  src->purge(ids);
  EXPECT_EQ(std::vector<OdDbObjectId>(ids.begin(), ids.end()), (std::vector<OdDbObjectId>{spare, unusedBlock}));
}
