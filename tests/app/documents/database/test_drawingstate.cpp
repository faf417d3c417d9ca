/*
 * These tests cover drawing state that depends on more than the stored value: the current layer,
 * the tile mode, the timers, the paper limits and the last point. Several results change with the
 * document opened for the drawing and with the command it is running, so tests call `openDocument`
 * and put tokens into the fake document's context before calling a setter. Messages to the user
 * are read from `hub.lines`, and the stored value behind a getter is read with a qualified
 * `OdDbDatabase::` call.
 */
#include "DbBlockTableRecord.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "EdCommandStack.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
// Compared with the whole list of output lines, so a second message or a changed wording fails the
// test as well.
const CVyString kRefused(L"Cannot set CLAYER to that value.");

// A command that does nothing when run; the tests need only its registered name, by which a token
// finds it.
class NamedCommand : public OdEdCommand
{
public:
  explicit NamedCommand(const wchar_t* name) : m_name(name) {}
  const OdString groupName() const override { return OdString(L"DBVARS_TEST"); }
  const OdString globalName() const override { return m_name; }
  void execute(OdEdCommandContext*) override {}

private:
  OdString m_name;
};

class DrawingStateTest : public DrawingTest
{
protected:
  // The command stack outlives the test, so the commands go by their group name before the base
  // fixture shuts down. The group must match the one used in `runCommand`.
  void TearDown() override
  {
    odedRegCmds()->removeGroup(OdString(L"DBVARS_TEST"));
    DrawingTest::TearDown();
  }

  OdDbObjectId addLayer(CVyDatabaseImpl* db, const wchar_t* name, bool frozen)
  {
    // Opened for writing because a record is added. The layer gets its name before that, as the
    // table finds its records by name.
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    layer->setIsFrozen(frozen);
    return table->add(layer);
  }

  bool isFrozen(const OdDbObjectId& id)
  {
    return OdDbLayerTableRecord::cast(id.safeOpenObject())->isFrozen();
  }

  // The document runs the command of that global name.
  void runCommand(FakeDocument& document, const wchar_t* globalName)
  {
    // Attaching takes over the reference that the new object already has; adding another one would
    // leak the command.
    OdEdCommandPtr command(new OdRxObjectImpl<NamedCommand>(globalName), kOdRxObjAttach);
    odedRegCmds()->addCommand(OdString(L"DBVARS_TEST"), command.get());
    m_commands.push_back(command);
    document.context.tokens.push_back(CVyCommandToken(CVyString(globalName), nullptr));
    // The token carries only the name, so this confirms that it resolves to the command registered
    // above. The check needs a void function, and on failure it leaves only this helper.
    ASSERT_EQ(document.context.tokens.back().GetCommand(), command.get());
  }

  // Holds a reference to each command for as long as the fixture lives, past the removal of the
  // group in `TearDown`.
  std::vector<OdEdCommandPtr> m_commands;
};
} // namespace

TEST_F(DrawingStateTest, FrozenLayerIsRefusedWhileTheDocumentIsActive)
{
  CVyDatabaseImplPtr db = newDrawing();
  openDocument(db.get());
  const OdDbObjectId layer0 = db->getCLAYER();
  const OdDbObjectId frozen = addLayer(db.get(), L"FROZEN", true);

  db->setCLAYER(frozen);
  EXPECT_EQ(db->getCLAYER(), layer0);
  EXPECT_TRUE(isFrozen(frozen));
  EXPECT_EQ(hub.lines, std::vector<CVyString>{kRefused});

  // A layer that is not frozen is taken at once.
  const OdDbObjectId thawed = addLayer(db.get(), L"THAWED", false);
  db->setCLAYER(thawed);
  EXPECT_EQ(db->getCLAYER(), thawed);
  // Still the one line from the refusal: taking a layer prints nothing.
  EXPECT_EQ(hub.lines.size(), 1u);
}

TEST_F(DrawingStateTest, IsolatingLayersThawsTheLayerItMakesCurrent)
{
  CVyDatabaseImplPtr db = newDrawing();
  FakeDocument& document = openDocument(db.get());
  const OdDbObjectId layer0 = db->getCLAYER();
  const OdDbObjectId frozen = addLayer(db.get(), L"FROZEN", true);

  runCommand(document, L"_LINE");
  db->setCLAYER(frozen);
  EXPECT_EQ(db->getCLAYER(), layer0);
  EXPECT_EQ(hub.lines, std::vector<CVyString>{kRefused});

  // The first command has to be gone, so that the one that isolates layers is the only one
  // running.
  document.context.tokens.clear();
  runCommand(document, L"_UNISOLATELAYER");
  db->setCLAYER(frozen);
  EXPECT_EQ(db->getCLAYER(), frozen);
  // Not only made current but thawed too, unlike the case without an active document, where the
  // layer stays frozen.
  EXPECT_FALSE(isFrozen(frozen));
  EXPECT_EQ(hub.lines.size(), 1u);
}

TEST_F(DrawingStateTest, WithoutActiveDocumentAFrozenLayerBecomesCurrent)
{
  CVyDatabaseImplPtr db = newDrawing();
  const OdDbObjectId frozen = addLayer(db.get(), L"FROZEN", true);
  db->setCLAYER(frozen);
  EXPECT_EQ(db->getCLAYER(), frozen);
  EXPECT_TRUE(isFrozen(frozen));
  EXPECT_TRUE(hub.lines.empty());
}

TEST_F(DrawingStateTest, DrawingWithoutLayersKeepsWithoutCurrentLayer)
{
  CVyDatabaseImplPtr source = newDrawing();
  CVyDatabaseImplPtr bare = CVyDatabaseImpl::createObject();
  ASSERT_TRUE(bare->getCLAYER().isNull());
  // The id belongs to a text style of another drawing. Without a current layer to begin with, the
  // call changes nothing and prints nothing.
  bare->setCLAYER(source->getTextStyleStandardId());
  EXPECT_TRUE(bare->getCLAYER().isNull());
  EXPECT_TRUE(hub.lines.empty());
}

TEST_F(DrawingStateTest, TileModeSwitchesThroughTheLayouts)
{
  CVyDatabaseImplPtr db = newDrawing();
  ASSERT_TRUE(db->OdDbDatabase::getTILEMODE());
  const OdDbObjectId model = db->currentLayoutId();

  // The mode is already on, so the current layout must stay the same.
  db->setTILEMODE(true);
  EXPECT_EQ(db->currentLayoutId(), model);

  db->setTILEMODE(false);
  EXPECT_FALSE(db->OdDbDatabase::getTILEMODE());
  // The expected layout is taken from the paper space block record, so the test needs no layout
  // name.
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().safeOpenObject());
  EXPECT_EQ(db->currentLayoutId(), paper->getLayoutId());

  db->setTILEMODE(true);
  EXPECT_TRUE(db->OdDbDatabase::getTILEMODE());
  EXPECT_EQ(db->currentLayoutId(), model);
}

TEST_F(DrawingStateTest, TimersReadZeroForDrawingsThatAreNotActive)
{
  CVyDatabaseImplPtr active = newDrawing();
  CVyDatabaseImplPtr background = newDrawing();
  openDocument(active.get(), true);
  openDocument(background.get(), false);

  const OdTimeStamp hour(0, 3600000);
  // TDUSRTIMER is stored as the moment the timer started, TDINDWG as a length of time; hence one
  // gets a point in time an hour back and the other a plain hour.
  const OdDbDate hourAgo(OdTimeStamp(OdTimeStamp::kInitUniversalTime) - hour);
  for (CVyDatabaseImpl* db : {active.get(), background.get()}) {
    EXPECT_TRUE(db->setTDUSRTIMER(hourAgo));
    EXPECT_TRUE(db->setTDINDWG(OdDbDate(hour)));
  }
  EXPECT_EQ(background->getTDUSRTIMER(), OdDbDate());
  EXPECT_EQ(background->getTDINDWG(), OdDbDate());
  // The stored values stay for saving.
  EXPECT_EQ(background->OdDbDatabase::getTDUSRTIMER(), hourAgo);

  const OdInt64 userTimer = active->getTDUSRTIMER().packedValue();
  // An hour is 3600000 milliseconds, and the upper bound leaves one minute for the test itself to
  // run.
  EXPECT_GE(userTimer, 3600000);
  EXPECT_LT(userTimer, 3660000);
  // The editing time counts from the last save (the drawing was made just now) onto the stored
  // hour ...
  EXPECT_LT(active->getTDINDWG().packedValue(), 3600000 + 60000);
  // ... or from the timer start when that is later.
  EXPECT_TRUE(active->setTDUUPDATE(OdDbDate(hourAgo - hour)));
  // The save now lies two hours back and the timer start one hour, so counting begins at the timer
  // start: 1 h stored + 1 h = 7200000 ms. Counting from the save would give 3 h and break the
  // upper bound.
  const OdInt64 inDrawing = active->getTDINDWG().packedValue();
  EXPECT_GE(inDrawing, 2 * 3600000);
  EXPECT_LT(inDrawing, 2 * 3600000 + 60000);
}

TEST_F(DrawingStateTest, UserTimerKeepsItsTimeWhileSwitchedOff)
{
  CVyDatabaseImplPtr db = newDrawing();
  openDocument(db.get());
  const OdTimeStamp minute(0, 60000);
  db->setTDUSRTIMER(OdDbDate(OdTimeStamp(OdTimeStamp::kInitUniversalTime) - minute));

  db->setUSRTIMER(false);
  EXPECT_FALSE(db->getUSRTIMER());
  const OdInt64 accumulated = db->getElapsedTime().packedValue();
  EXPECT_GE(accumulated, 60000);

  db->setUSRTIMER(true);
  EXPECT_TRUE(db->getUSRTIMER());
  // The elapsed time goes on from what it had; the reading starts again from now.
  EXPECT_GE(db->getElapsedTime().packedValue(), accumulated);
  // The start was a minute back before the switch, so a reading under 60000 shows that a new start
  // was stored.
  EXPECT_LT(db->getTDUSRTIMER().packedValue(), 60000);
}

TEST_F(DrawingStateTest, PaperLimitsWithoutPaperOutline)
{
  CVyDatabaseImplPtr db = newDrawing();
  // The minimum lies above the maximum, the usual form of an empty extent, here for a layout
  // without an outline.
  EXPECT_EQ(db->getPLIMMIN(), OdGePoint2d(1e20, 1e20));
  EXPECT_EQ(db->getPLIMMAX(), OdGePoint2d(-1e20, -1e20));

  // A drawing without a paper-space layout keeps its stored limits.
  CVyDatabaseImplPtr bare = CVyDatabaseImpl::createObject();
  bare->OdDbDatabase::setPLIMMAX(OdGePoint2d(420.0, 297.0));
  EXPECT_EQ(bare->getPLIMMAX(), OdGePoint2d(420.0, 297.0));
  EXPECT_EQ(bare->getPLIMMIN(), bare->OdDbDatabase::getPLIMMIN());
}

TEST_F(DrawingStateTest, LastPointFollowsOrdinaryCommandsOnly)
{
  CVyDatabaseImplPtr db = newDrawing();
  const OdGePoint3d first(1.0, 2.0, 3.0);
  // Answers true even when the point is ignored, so only the getter tells the cases apart.
  EXPECT_TRUE(db->setLASTPOINTImpl(first));
  EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d::kOrigin);

  FakeDocument& document = openDocument(db.get());
  EXPECT_TRUE(db->setLASTPOINTImpl(first));
  EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d::kOrigin);

  document.context.tokens.push_back(CVyCommandToken(CVyString(L"(getpoint)"), nullptr));
  EXPECT_TRUE(db->setLASTPOINTImpl(first));
  EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d::kOrigin);

  // Replaces the expression's token instead of adding one, so that LINE alone decides the outcome.
  document.context.tokens.back() = CVyCommandToken(CVyString(L"LINE"), nullptr);
  EXPECT_TRUE(db->setLASTPOINTImpl(first));
  EXPECT_EQ(db->getLASTPOINT(), first);
}
