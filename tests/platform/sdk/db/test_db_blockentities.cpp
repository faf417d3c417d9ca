#include <gtest/gtest.h>

#include <vector>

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
} // namespace
