#include <gtest/gtest.h>

#include "DbSymbolTable.h"
#include "DbUCSTableRecord.h"
#include "cvydatabasehistory.h"
#include "documents/cvyhistorystacks.h"
#include "documents/cvyucshistory.h"
#include "support/documents/documenttestsupport.h"

using namespace noru::test::documents;

namespace
{
// A coordinate system by its origin's x and the named UCS it came from.
class TestCCS : public CVyUCSHistoryRecord
{
public:
  TestCCS(double x, OdDbObjectId named = OdDbObjectId()) : x(x), named(named) {}
  CVyHistoryItem* Clone() const override { return new TestCCS(*this); }
  bool IsSameCCS(const CVyUCSHistoryRecord& other) const override
  {
    auto* ccs = dynamic_cast<const TestCCS*>(&other);
    return ccs && ccs->x == x && ccs->named == named;
  }
  OdDbObjectId GetNamedCCS() const override { return named; }
  void Validate() override { named = OdDbObjectId(); }

  double x;
  OdDbObjectId named;
};

double topX(CVyUCSHistory& history)
{
  auto* top = dynamic_cast<TestCCS*>(history.Top());
  return top ? top->x : -1.0;
}

using UCSHistoryTest = DocumentTest;

TEST_F(UCSHistoryTest, RepeatsInARowAreDroppedOthersKept)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyUCSHistory history(db.get());
  EXPECT_TRUE(history.IsEmpty());
  EXPECT_EQ(history.Top(), nullptr);
  history.Pop();
  history.Push(TestCCS(1));
  history.Push(TestCCS(1));
  EXPECT_EQ(history.GetStackDepth(), 1);
  history.Push(TestCCS(2));
  history.Push(TestCCS(1));
  EXPECT_EQ(history.GetStackDepth(), 3);
  EXPECT_EQ(topX(history), 1.0);
  history.Pop();
  EXPECT_EQ(topX(history), 2.0);
}

TEST_F(UCSHistoryTest, EachSpaceKeepsItsOwnStack)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyUCSHistory& history = *dynamic_cast<CVyUCSHistory*>(db->GetDatabaseHistory()->Get(CVyString(L"CCS")));
  ASSERT_TRUE(db->IsModelLayoutActive());
  history.Push(TestCCS(1));
  history.Push(TestCCS(2));

  db->setTILEMODE(false);
  ASSERT_FALSE(db->IsModelLayoutActive());
  EXPECT_TRUE(history.IsEmpty());
  EXPECT_EQ(history.GetStackDepth(), 0);
  // The same record in paper space is no repeat of model space's top.
  history.Push(TestCCS(2));
  EXPECT_EQ(history.GetStackDepth(), 1);

  db->setTILEMODE(true);
  EXPECT_EQ(history.GetStackDepth(), 2);
  EXPECT_EQ(topX(history), 2.0);
}

TEST_F(UCSHistoryTest, AnErasedNamedUcsIsDroppedFromTheTop)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbObjectId ucsId;
  {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getUCSTableId().openObject(OdDb::kForWrite));
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
    ucs->setName(L"FRONT");
    ucsId = table->add(ucs.get());
  }
  CVyUCSHistory history(db.get());
  history.Push(TestCCS(7, ucsId));
  ASSERT_EQ(dynamic_cast<TestCCS*>(history.Top())->named, ucsId);
  OdDbObjectPtr(ucsId.openObject(OdDb::kForWrite))->erase(true);

  EXPECT_EQ(history.GetStackDepth(), 1);
  auto* top = dynamic_cast<TestCCS*>(history.Top());
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->named.isNull());
  EXPECT_EQ(top->x, 7.0);
}

TEST_F(UCSHistoryTest, HistoryListensToItsDrawingOnlyWhileItLives)
{
  CVyDatabaseImplPtr db = newDrawing();
  {
    CVyUCSHistory history(db.get());
    history.Push(TestCCS(1));
  }
  // Announcing a change after the history is gone must not reach it.
  db->setLTSCALE(3.0);
  CVyUCSHistory detached(nullptr);
  detached.Push(TestCCS(1));
  EXPECT_EQ(detached.GetStackDepth(), 1);
}
} // namespace
