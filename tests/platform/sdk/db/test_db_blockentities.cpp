#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockEntities.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbText.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
class BlockEntitiesTest : public DbTest
{
protected:
  static OdDbObjectId append(OdDbDatabase* db, OdDbEntityPtr entity)
  {
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(entity);
  }
  static std::vector<OdDbObjectId> of(OdDbDatabase* db, std::initializer_list<const OdRxClass*> classes)
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    const OdDbObjectIdArray ids = oddbBlockEntitiesOfClass(space.get(), classes);
    return std::vector<OdDbObjectId>(ids.begin(), ids.end());
  }
};

// Large enough for the look-through on several threads; the matches lie at the pieces' edges too.
TEST_F(BlockEntitiesTest, FindsTheWantedClassesAndTheirDerivedOnesInBlockOrderLeavingErasedOnesOut)
{
  for (const int count : {5, 30001}) {
    SCOPED_TRACE(count);
    OdDbDatabasePtr db = newDrawing();
    std::vector<OdDbObjectId> texts;
    std::vector<OdDbObjectId> references;
    for (int i = 0; i < count; ++i) {
      if (i == 0 || i == count / 2 || i == count - 1) {
        // An attribute definition is a text of its own.
        OdDbEntityPtr text = (i == count / 2) ? OdDbEntityPtr(OdDbAttributeDefinition::createObject())
                                              : OdDbEntityPtr(OdDbText::createObject());
        texts.push_back(append(db, text));
      } else if (i == 1 || i == count - 2) {
        references.push_back(append(db, OdDbBlockReference::createObject()));
      } else {
        append(db,
               i % 2 ? OdDbEntityPtr(OdDbLine::createObject()) : OdDbEntityPtr(OdDbCircle::createObject()));
      }
    }
    // An erased text is not found.
    OdDbEntity::cast(append(db, OdDbText::createObject()).openObject(OdDb::kForWrite))->erase();

    EXPECT_EQ(of(db, {OdDbText::desc()}), texts);
    EXPECT_EQ(of(db, {OdDbBlockReference::desc()}), references);
    std::vector<OdDbObjectId> both = of(db, {OdDbText::desc(), OdDbBlockReference::desc()});
    ASSERT_EQ(both.size(), texts.size() + references.size());
    EXPECT_EQ(both[0], texts[0]);
    EXPECT_EQ(both[1], references[0]);
    EXPECT_EQ(both.back(), texts.back());
    // Every entity derives from the entity class.
    EXPECT_EQ(of(db, {OdDbEntity::desc()}).size(), static_cast<std::size_t>(count));
  }
}

TEST_F(BlockEntitiesTest, NoBlockOrNoWantedClassGivesNothing)
{
  EXPECT_TRUE(oddbBlockEntitiesOfClass(nullptr, {OdDbText::desc()}).empty());
  OdDbDatabasePtr db = newDrawing();
  append(db, OdDbLine::createObject());
  EXPECT_TRUE(of(db, {}).empty());
  EXPECT_TRUE(of(db, {OdDbText::desc()}).empty());
}
// The texts and attributes whose first point follows their alignment point are the ones
// adjustAlignment moves, given in block order with each reference's attributes at its place;
// erased ones and those of an erased reference are left out. A block large enough for the
// look-through on several threads holds them at its pieces' edges too, and the answer is the same.
TEST_F(BlockEntitiesTest, TextsToAlignAreThoseTheirAlignmentMovesInBlockOrder)
{
  struct Alignment
  {
    OdDb::TextHorzMode horz;
    OdDb::TextVertMode vert;
    bool moves;
  };
  const Alignment alignments[] = {
    {OdDb::kTextLeft, OdDb::kTextBase, false},  {OdDb::kTextAlign, OdDb::kTextBase, false},
    {OdDb::kTextFit, OdDb::kTextBase, false},   {OdDb::kTextCenter, OdDb::kTextBase, true},
    {OdDb::kTextRight, OdDb::kTextBase, true},  {OdDb::kTextMid, OdDb::kTextBase, true},
    {OdDb::kTextLeft, OdDb::kTextVertMid, true}, {OdDb::kTextLeft, OdDb::kTextTop, true},
    {OdDb::kTextLeft, OdDb::kTextBottom, true},
  };
  const auto aligned = [](OdDbText* text, const Alignment& a) {
    text->setHorizontalMode(a.horz);
    text->setVerticalMode(a.vert);
    return text;
  };
  for (const int count : {40, 30001}) {
    SCOPED_TRACE(count);
    OdDbDatabasePtr db = newDrawing();
    std::vector<OdDbObjectId> expected;
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
      const Alignment& a = alignments[next++ % (sizeof alignments / sizeof alignments[0])];
      const bool edge = i < 30 || i % 3750 < 3 || i > count - 4;
      if (!edge) {
        append(db, OdDbLine::createObject());
      } else if (i % 3 == 0) {
        // A text or an attribute definition, left in the drawing or erased.
        OdDbTextPtr text = i % 2 ? OdDbTextPtr(OdDbAttributeDefinition::createObject()) : OdDbText::createObject();
        const OdDbObjectId id = append(db, aligned(text.get(), a));
        if (i % 9 == 6)
          OdDbEntity::cast(id.openObject(OdDb::kForWrite))->erase();
        else if (a.moves)
          expected.push_back(id);
      } else {
        // A reference with two attributes, one of them erased now and then; a reference that is
        // erased brings none of its own.
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        const OdDbObjectId refId = append(db, reference);
        reference = OdDbBlockReference::cast(refId.openObject(OdDb::kForWrite));
        const bool referenceErased = i % 7 == 5;
        for (int k = 0; k < 2; ++k) {
          const Alignment& b = alignments[(next + k) % (sizeof alignments / sizeof alignments[0])];
          OdDbAttributePtr attribute = OdDbAttribute::createObject();
          aligned(attribute.get(), b);
          const OdDbObjectId id = reference->appendAttribute(attribute);
          attribute.release();
          if (k == 1 && i % 5 == 4)
            OdDbEntity::cast(id.openObject(OdDb::kForWrite))->erase();
          else if (b.moves && !referenceErased)
            expected.push_back(id);
        }
        if (referenceErased)
          reference->erase();
      }
    }
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    const OdDbObjectIdArray found = oddbBlockTextsToAlign(space.get());
    EXPECT_EQ(std::vector<OdDbObjectId>(found.begin(), found.end()), expected);
    ASSERT_FALSE(expected.empty());
    // Each one found is moved by its alignment.
    for (const OdDbObjectId& id : expected) {
      OdDbTextPtr text = OdDbText::cast(id.openObject(OdDb::kForWrite));
      text->setAlignmentPoint(OdGePoint3d(100.0, 50.0, 0.0));
      text->setTextString(OdString(L"TAG"));
      text->adjustAlignment();
      EXPECT_FALSE(text->position().isEqualTo(OdGePoint3d(0.0, 0.0, 0.0)));
    }
  }
  EXPECT_TRUE(oddbBlockTextsToAlign(nullptr).empty());
}

// A walk over a block larger than the iterator's look-up batch: erased entities are skipped (an
// entity erased after the walk began too) or given on request, forward and backward, and each
// entity opened is the one of its id, open for read.
TEST_F(BlockEntitiesTest, AWalkOverManyEntitiesSkipsTheErasedOnesEitherWay)
{
  OdDbDatabasePtr db = newDrawing();
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 1500; ++i)
    ids.push_back(append(db, OdDbLine::createObject()));
  const auto erase = [](const OdDbObjectId& id) {
    OdDbEntity::cast(id.openObject(OdDb::kForWrite))->erase();
  };
  for (std::size_t i = 0; i < ids.size(); i += 7)
    erase(ids[i]);
  const auto kept = [&](std::size_t i) { return i % 7 != 0 && i != 1000 && i != 512 && i != 300; };
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  struct Case
  {
    bool forward, skipErased;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << c.forward << c.skipErased);
    OdDbObjectIteratorPtr it = space->newIterator(c.forward, c.skipErased);
    std::vector<OdDbObjectId> walked;
    bool erasedLater = false;
    for (; !it->done(); it->step(c.forward, c.skipErased)) {
      OdDbEntityPtr entity = it->entity(OdDb::kForRead, !c.skipErased);
      ASSERT_FALSE(entity.isNull());
      EXPECT_EQ(entity->objectId(), it->objectId());
      EXPECT_TRUE(entity->isReadEnabled());
      walked.push_back(it->objectId());
      if (!erasedLater) {
        // Ahead of the walk either way, once its batch was looked up.
        erasedLater = true;
        entity.release();
        for (const std::size_t k : {std::size_t(1000), std::size_t(512), std::size_t(300)})
          if (c.skipErased && !ids[k].isErased())
            erase(ids[k]);
      }
    }
    std::vector<OdDbObjectId> expected;
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (!c.skipErased || kept(i))
        expected.push_back(ids[i]);
    if (!c.forward)
      std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(walked, expected);
  }
}
} // namespace
