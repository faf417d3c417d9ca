// The scoped undo step (CVyUndoStep). What these tests prove:
// - an empty step keeps the redo history: a step that records nothing leaves what there is to
//   redo, adds no undo step and writes no name;
// - a commit prunes the redo tail exactly once: the step's first change drops the whole tail, the
//   step then undoes and redoes as one group, and nothing of the old tail comes back;
// - a nested step changes nothing on its own: opened and closed inside another it opens no group,
//   writes no name and keeps the redo history; its changes belong to the outer step;
// - the command name is recorded: undo and redo of the step show the outermost step's name.
// Besides: the step keeps StartUndoRecord's grouping, closes when left by an exception, and does
// nothing without a drawing or while undo is off.

#include <stdexcept>

#include "DbUndoController.h"
#include "documents/cvyundostep.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
// The drawing hub with a command line that keeps what Write was given.
class WrittenHub : public DrawingTestHub
{
public:
  std::vector<CVyString> written;
  void Write(const CVyString& text, CVyDocument*) override { written.push_back(text); }
};

class UndoStepTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    writtenHub.host = host.get();
    SetVySystemServices(&writtenHub);
    db = newDrawing();
    db->clearUndo();
    openDocument(db.get());
  }
  void TearDown() override
  {
    db.release();
    DrawingTest::TearDown();
  }

  // The finished undo groups that the drawing's controller holds.
  int storedGroups() const
  {
    int count = 0;
    for (OdRxIteratorPtr it = db->undoController()->newRecordStackIterator(); !it->done(); it->next())
      ++count;
    return count;
  }

  // One recorded change: LTSCALE to the value.
  void change(double scale) { db->OdDbDatabase::setLTSCALE(scale); }

  // Commands A and B, each a step with one change (LTSCALE 2, then 3), both undone: the drawing
  // is back at LTSCALE 1 with two groups to redo.
  void twoUndoneSteps()
  {
    change(1.0);
    {
      CVyUndoStep a(db.get(), L"A");
      change(2.0);
    }
    {
      CVyUndoStep b(db.get(), L"B");
      change(3.0);
    }
    db->undo();
    db->undo();
    ASSERT_EQ(db->getLTSCALE(), 1.0);
    ASSERT_TRUE(db->hasRedo());
    writtenHub.written.clear();
  }

  WrittenHub writtenHub;
  CVyDatabaseImplPtr db;
};
} // namespace

TEST_F(UndoStepTest, EmptyStepKeepsTheRedoHistory)
{
  twoUndoneSteps();
  const int groups = storedGroups();
  {
    CVyUndoStep list(db.get(), L"LIST");
    EXPECT_TRUE(list.IsOutermost());
  }
  EXPECT_TRUE(db->hasRedo());
  EXPECT_EQ(storedGroups(), groups);
  // The next step undoes what was before the empty one; the way forward is whole.
  db->redo();
  EXPECT_EQ(db->getLTSCALE(), 2.0);
  db->redo();
  EXPECT_EQ(db->getLTSCALE(), 3.0);
  EXPECT_EQ(writtenHub.written, (std::vector<CVyString>{L"\nRedo A", L"\nRedo B"}));
}

TEST_F(UndoStepTest, EmptyStepOnAFreshDrawingAddsNoUndoStep)
{
  {
    CVyUndoStep list(db.get(), L"LIST");
  }
  EXPECT_FALSE(db->hasUndo());
  EXPECT_FALSE(db->isUndoBlockStarted());
}

TEST_F(UndoStepTest, CommitPrunesTheRedoTailExactlyOnce)
{
  twoUndoneSteps();
  {
    CVyUndoStep circle(db.get(), L"CIRCLE");
    change(5.0);
    EXPECT_FALSE(db->hasRedo());
    change(6.0);
  }
  EXPECT_FALSE(db->hasRedo());
  // One step takes back both changes; its redo is all there is to redo.
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  db->redo();
  EXPECT_EQ(db->getLTSCALE(), 6.0);
  EXPECT_FALSE(db->hasRedo());
  db->redo();
  EXPECT_EQ(db->getLTSCALE(), 6.0);
  // Undo goes on into the history before the undone steps, not into them.
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  EXPECT_EQ(writtenHub.written,
            (std::vector<CVyString>{L"\nUndo CIRCLE", L"\nRedo CIRCLE", L"\nUndo CIRCLE"}));
}

TEST_F(UndoStepTest, NestedStepChangesNothingOnItsOwn)
{
  twoUndoneSteps();
  const int groups = storedGroups();
  {
    CVyUndoStep outer(db.get(), L"OUTER");
    {
      CVyUndoStep inner(db.get(), L"INNER");
      EXPECT_FALSE(inner.IsOutermost());
    }
    EXPECT_TRUE(db->hasRedo());
    EXPECT_EQ(storedGroups(), groups);
    EXPECT_TRUE(db->isUndoBlockStarted()); // the inner step lifted no block of the outer one
  }
  EXPECT_TRUE(db->hasRedo());
  EXPECT_EQ(storedGroups(), groups);
  EXPECT_TRUE(writtenHub.written.empty());
}

TEST_F(UndoStepTest, NestedChangesBelongToTheOuterStep)
{
  change(1.0);
  {
    CVyUndoStep outer(db.get(), L"OUTER");
    change(2.0);
    {
      CVyUndoStep inner(db.get(), L"INNER");
      change(3.0);
      // A command that starts inside adds to the same group, through either method.
      db->StartUndoRecord(L"LINE");
      db->startUndoRecord();
      change(4.0);
    }
    change(5.0);
  }
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  EXPECT_FALSE(db->hasUndo());
  ASSERT_FALSE(writtenHub.written.empty());
  EXPECT_EQ(writtenHub.written.front(), CVyString(L"\nUndo OUTER"));
  EXPECT_EQ(std::count(writtenHub.written.begin(), writtenHub.written.end(), CVyString(L"\nUndo INNER")), 0);
}

TEST_F(UndoStepTest, CommandNameIsRecorded)
{
  db->setCIRCLERAD(1.0);
  {
    CVyUndoStep line(db.get(), L"LINE");
    EXPECT_TRUE(db->setCIRCLERAD(2.5));
  }
  db->undo();
  EXPECT_EQ(db->getCIRCLERAD(), 1.0);
  EXPECT_EQ(writtenHub.written, (std::vector<CVyString>{L"\nUndo LINE"}));
  db->redo();
  EXPECT_EQ(db->getCIRCLERAD(), 2.5);
  EXPECT_EQ(writtenHub.written, (std::vector<CVyString>{L"\nUndo LINE", L"\nRedo LINE"}));
}

// The steps follow StartUndoRecord's grouping of view and layer commands.
TEST_F(UndoStepTest, StepsShareGroupsAsStartUndoRecordDoes)
{
  struct Row
  {
    short undoCtl;
    const wchar_t* first;
    const wchar_t* second;
    int steps;
    std::vector<CVyString> written;
  };
  const Row rows[] = {
    {1, L"PAN", L"PAN", 2, {L"\nUndo PAN", L"\nUndo PAN"}},
    {0x10 | 1, L"PAN", L"PAN", 1, {L"\nUndo PAN", L"\nUndo PAN"}},
    // A zoom after a zoom is no step of its own and records no name.
    {0x10 | 1, L"INTELLIZOOM", L"INTELLIZOOM", 1, {L"\nUndo INTELLIZOOM"}},
    {0x20 | 1, L"LAYER", L"LAYERPALETTE", 1, {L"\nUndo LAYERPALETTE", L"\nUndo LAYER"}},
  };
  for (const Row& row : rows) {
    db = newDrawing();
    db->clearUndo();
    ASSERT_TRUE(db->setUNDOCTL(row.undoCtl));
    writtenHub.written.clear();
    change(1.0);
    {
      CVyUndoStep step(db.get(), row.first);
      change(2.0);
    }
    {
      CVyUndoStep step(db.get(), row.second);
      change(3.0);
    }
    int steps = 0;
    while (db->hasUndo() && steps < 5) {
      db->undo();
      ++steps;
    }
    EXPECT_EQ(steps, row.steps) << row.undoCtl << " " << CVyString(row.first).ansi_str();
    EXPECT_EQ(db->getLTSCALE(), 1.0);
    EXPECT_EQ(writtenHub.written, row.written) << row.undoCtl << " " << CVyString(row.first).ansi_str();
  }
}

TEST_F(UndoStepTest, StepLeftByAnExceptionCloses)
{
  change(1.0);
  try {
    CVyUndoStep step(db.get(), L"MOVE");
    change(2.0);
    throw std::runtime_error("cancelled");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(db->isUndoBlockStarted());
  {
    CVyUndoStep next(db.get(), L"COPY");
    EXPECT_TRUE(next.IsOutermost());
    change(3.0);
  }
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), 2.0);
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  EXPECT_EQ(writtenHub.written, (std::vector<CVyString>{L"\nUndo COPY", L"\nUndo MOVE"}));
}

TEST_F(UndoStepTest, NothingIsRecordedWhileUndoIsOffNorWithoutADrawing)
{
  db->disableUndoRecording(true);
  {
    CVyUndoStep step(db.get(), L"LINE");
    change(2.0);
  }
  EXPECT_FALSE(db->hasUndo());
  EXPECT_FALSE(db->isUndoBlockStarted());

  CVyUndoStep none(nullptr, L"LINE");
  EXPECT_FALSE(none.IsOutermost());
}
