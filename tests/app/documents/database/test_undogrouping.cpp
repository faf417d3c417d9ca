/*
 * Checks how command names and the UNDOCTL value decide which commands share one undo step. A
 * table pins down the name predicates, a second table runs command sequences through the fixture's
 * helper and compares the number of undo steps, and the last test switches recording off and on
 * again. Each sequence gets a drawing of its own, so no row sees the undo history of another.
 */
#include <vector>

#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
class UndoGroupingTest : public DrawingTest
{
protected:
  // Runs each command as a command runs in a drawing: it announces itself, then changes the
  // drawing (LTSCALE counts the commands). Answers the number of undo steps that take the
  // drawing back to where it started.
  int undoStepsAfter(short undoCtl, const std::vector<const wchar_t*>& commands)
  {
    CVyDatabaseImplPtr db = newDrawing();
    EXPECT_TRUE(db->setUNDOCTL(undoCtl));
    const double start = db->getLTSCALE();
    double scale = start;
    for (const wchar_t* command : commands) {
      db->StartUndoRecord(CVyString(command));
      // The qualified name calls the base class's setter itself, with no virtual dispatch to an
      // override.
      db->OdDbDatabase::setLTSCALE(scale += 1.0);
    }
    int steps = 0;
    // The bound of 20 ends the loop should hasUndo() never turn false; the longest sequence below
    // has three commands.
    while (db->hasUndo() && steps < 20) {
      db->undo();
      ++steps;
    }
    // The count means something only if these undos really brought back the first value.
    EXPECT_EQ(db->getLTSCALE(), start);
    return steps;
  }
};

// The low bit is set in all three values; in a failure message they print as 17, 33 and 1, and
// both groupings together as 49.
constexpr short kViewsTogether = 0x10 | 1;
constexpr short kLayersTogether = 0x20 | 1;
constexpr short kApart = 1;
} // namespace

TEST(UndoCommandClassesTest, NamesMakeViewAndLayerCommands)
{
  struct Row
  {
    const wchar_t* name;
    bool zoom, pan, layer;
  };
  const Row rows[] = {
    {L"INTELLIZOOM", true, false, false},  {L"INTELLI3DMOUSE", true, true, false},
    {L"PAN", false, true, false},          {L"-PAN", false, true, false},
    {L"PANTOGRAPH", false, true, false}, // every name with PAN in it
    {L"ZOOM", false, false, false},        {L"LAYER", false, false, true},
    {L"layerpalette", false, false, true}, {L"LayerDialog", false, false, true},
    {L"-LAYER", false, false, false},      {L"_LAYER", false, false, false},
    {L"LAYERP", false, false, false},      {L"", false, false, false},
  };
  for (const Row& row : rows) {
    const CVyString name(row.name);
    EXPECT_EQ(IsZoomCommand(name), row.zoom) << name.ansi_str();
    EXPECT_EQ(IsPanCommand(name), row.pan) << name.ansi_str();
    EXPECT_EQ(IsViewCommand(name), row.zoom || row.pan) << name.ansi_str();
    EXPECT_EQ(IsLayerCommand(name), row.layer) << name.ansi_str();
  }
}

TEST_F(UndoGroupingTest, RunsOfViewAndLayerCommandsShareAGroup)
{
  struct Row
  {
    short undoCtl;
    std::vector<const wchar_t*> commands;
    int steps;
  };
  // -LAYER is no layer command, so LAYER followed by it stays at 2 steps. With both groupings on,
  // a view command and a layer command still do not merge, in either order.
  const Row rows[] = {
    {kApart, {L"PAN", L"PAN"}, 2},
    {kViewsTogether, {L"PAN", L"PAN"}, 1},
    {kViewsTogether, {L"INTELLIZOOM", L"INTELLIZOOM"}, 1},
    {kViewsTogether, {L"INTELLIZOOM", L"PAN", L"INTELLIZOOM"}, 1},
    {kViewsTogether, {L"INTELLI3DMOUSE", L"INTELLI3DMOUSE", L"PAN"}, 1},
    {kViewsTogether, {L"PAN", L"LINE", L"PAN"}, 3},
    {kViewsTogether, {L"LAYER", L"LAYER"}, 2},
    {kLayersTogether, {L"LAYER", L"layerpalette"}, 1},
    {kLayersTogether, {L"LAYER", L"-LAYER"}, 2},
    {kLayersTogether, {L"PAN", L"PAN"}, 2},
    {kViewsTogether | kLayersTogether, {L"LAYER", L"INTELLIZOOM"}, 2},
    {kViewsTogether | kLayersTogether, {L"INTELLIZOOM", L"LAYER"}, 2},
  };
  for (const Row& row : rows) {
    CVyString sequence;
    for (const wchar_t* command : row.commands)
      sequence = sequence + CVyString(command) + CVyString(L" ");
    EXPECT_EQ(undoStepsAfter(row.undoCtl, row.commands), row.steps)
      << row.undoCtl << ": " << sequence.ansi_str();
  }
}

TEST_F(UndoGroupingTest, NothingIsRecordedWhileUndoIsOff)
{
  CVyDatabaseImplPtr db = newDrawing();
  db->disableUndoRecording(true);
  db->StartUndoRecord(CVyString(L"LINE"));
  EXPECT_FALSE(db->hasUndo());
  db->disableUndoRecording(false);
  // The same call now leaves something to undo, which shows that the disabled recording caused the
  // empty result above.
  db->StartUndoRecord(CVyString(L"LINE"));
  EXPECT_TRUE(db->hasUndo());
}
