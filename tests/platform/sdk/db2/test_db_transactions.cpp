// Transactions: an abort takes back every change made since its start, an end keeps them, and
// kept changes join the open undo group.
#include <gtest/gtest.h>

#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "OdError.h"
#include "blockfixture.h"

using namespace blocktest;

namespace
{
class TransactionTest : public BlockTest
{
protected:
  void SetUp() override
  {
    BlockTest::SetUp();
    line = addLine(db->getModelSpaceId(), 0, 0, 1, 0);
  }
  double lineEndX() const { return OdDbLinePtr(line.safeOpenObject())->endPoint().x; }
  void setLineEndX(double x) const
  {
    OdDbLinePtr(line.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(x, 0, 0));
  }
  bool hasLayer(const OdChar* name) const
  {
    return OdDbLayerTablePtr(db->getLayerTableId().safeOpenObject())->has(name);
  }
  void addLayer(const OdChar* name) const
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layers->add(layer);
  }

  OdDbObjectId line;
};
} // namespace

TEST_F(TransactionTest, AbortRollsBackEveryChange)
{
  const double textSize = db->getTEXTSIZE();
  db->startTransaction();
  EXPECT_EQ(db->numActiveTransactions(), 1);
  setLineEndX(5);
  const OdDbObjectId added = addLine(db->getModelSpaceId(), 2, 2, 3, 3);
  addLayer(L"SCRATCH");
  db->setTEXTSIZE(textSize * 4);
  OdDbEntityPtr(line.safeOpenObject(OdDb::kForWrite))->erase();
  db->abortTransaction();

  EXPECT_EQ(db->numActiveTransactions(), 0);
  EXPECT_FALSE(line.isErased());
  EXPECT_DOUBLE_EQ(lineEndX(), 1.0);
  EXPECT_TRUE(added.isErased());
  EXPECT_EQ(entitiesOf(db->getModelSpaceId()), std::vector<OdDbObjectId>{line});
  EXPECT_FALSE(hasLayer(L"SCRATCH"));
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), textSize);
  // The rollback leaves nothing to redo.
  EXPECT_FALSE(db->hasRedo());
}

TEST_F(TransactionTest, NestedTransactionsAndUndo)
{
  const struct
  {
    const char* what;
    bool endInner;
    bool endOuter;
    double expected;
  } cases[] = {
    {"inner ended, outer aborted", true, false, 1.0},
    {"inner aborted, outer ended", false, true, 2.0},
    {"both ended", true, true, 3.0},
  };
  for (const auto& c : cases) {
    setLineEndX(1);
    db->startTransaction();
    setLineEndX(2);
    db->startTransaction();
    setLineEndX(3);
    c.endInner ? db->endTransaction() : db->abortTransaction();
    c.endOuter ? db->endTransaction() : db->abortTransaction();
    EXPECT_DOUBLE_EQ(lineEndX(), c.expected) << c.what;
  }

  // Ended transactions belong to the open undo group: one undo takes back the group.
  setLineEndX(1);
  db->startUndoRecord();
  setLineEndX(4);
  db->startTransaction();
  setLineEndX(6);
  addLayer(L"KEPT");
  db->endTransaction();
  EXPECT_DOUBLE_EQ(lineEndX(), 6.0);
  db->undo();
  EXPECT_DOUBLE_EQ(lineEndX(), 1.0);
  EXPECT_FALSE(hasLayer(L"KEPT"));
  db->redo();
  EXPECT_DOUBLE_EQ(lineEndX(), 6.0);
  EXPECT_TRUE(hasLayer(L"KEPT"));

  // An abort inside a group keeps the group's earlier changes.
  db->startUndoRecord();
  setLineEndX(7);
  db->startTransaction();
  setLineEndX(8);
  db->abortTransaction();
  EXPECT_DOUBLE_EQ(lineEndX(), 7.0);
  db->undo();
  EXPECT_DOUBLE_EQ(lineEndX(), 6.0);
}

TEST_F(TransactionTest, MisuseIsRefused)
{
  EXPECT_THROW(db->endTransaction(), OdError);
  EXPECT_THROW(db->abortTransaction(), OdError);
  db->startUndoRecord();
  setLineEndX(2);
  db->startTransaction();
  // Undo inside a transaction would replay records the transaction depends on.
  EXPECT_THROW(db->undo(), OdError);
  // Recording switched off does not stop an abort from working.
  db->disableUndoRecording(true);
  setLineEndX(9);
  db->abortTransaction();
  db->disableUndoRecording(false);
  EXPECT_DOUBLE_EQ(lineEndX(), 2.0);
}
