// The architectural objects as the property providers read them: a wall with a roof line, a
// U-shaped stair, a slab with a hole, a door anchored to the wall and a window assembly divided
// by hand, made in a drawing's model space and read back from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "AECDbEntity.h"
#include "AECModuleNames.h"
#include "AECDbOpening.h"
#include "AECDbSlab.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "AECPropertyExtensionBase.h"
#include "DbBlockTableRecord.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "RxSysRegistry.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace noru::test
{
namespace
{
// The fixture gives each test its own empty drawing with the architectural classes registered. The
// helpers fill that drawing, and the tests then open the objects again by id instead of looking at
// the pointers they built them with.
class AecObjectsTest : public DbTest
{
protected:
  void SetUp() override
  {
    // The classes are registered before the drawing exists, because the tests call desc() and
    // createObject() on them right away.
    aecInit();
    m_db = newDrawing();
  }
  void TearDown() override
  {
    // The drawing goes before the classes do: the objects it holds are instances of classes that
    // aecUninit may take out of the registry.
    m_db.release();
    aecUninit();
  }

  // Appends to model space and returns the new id. The space closes when its pointer goes out of
  // scope, but the entity stays open as long as the caller holds it, so tests release their own
  // pointer before they open the id in another mode.
  OdDbObjectId add(const OdDbEntityPtr& entity)
  {
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }

  // Several tests rely on these numbers: a straight 5000 long baseline and a roof line that climbs
  // from 2500 at the start to 3500 at x = 2500 and falls back to 2500 at the end. The wall is
  // closed on return, as its pointer is local.
  OdDbObjectId makeWall()
  {
    AECDbWallPtr wall = AECDbWall::createObject();
    wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(5000, 0, 0));
    wall->SetWidth(300);
    wall->SetBaseHeight(3000);
    AECWallCutLinePtr roof = AECWallCutLine::createObject();
    // In each point x is the distance along the wall and y the height there.
    OdGePoint2dArray line;
    line.append(OdGePoint2d(0, 2500));
    line.append(OdGePoint2d(2500, 3500));
    line.append(OdGePoint2d(5000, 2500));
    roof->SetRawContour(line);
    wall->SetTopCutLine(roof);
    wall->SetDescription(OdString(L"gable wall"));
    return add(wall);
  }

  // One of each filed kind, the wall first and the window anchored to it.
  std::vector<OdDbObjectId> makeAll()
  {
    // The order of the returned ids is a contract: 0 wall, 1 stair, 2 roof slab, 3 window, 4
    // window assembly. The schedule test indexes by it, and the file test expects the wall to be
    // the first entity in model space.
    const OdDbObjectId wallId = makeWall();
    std::vector<OdDbEntityPtr> made;
    AECDbStairPtr stair = AECDbStair::createObject();
    stair->GetCalculatorData()->SetRiserCount(12);
    AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::createObject();
    u->SetTurn(AECStairCreatorUShaped::kQuarterLandings);
    u->SetBaseWidth(1800);
    u->SetEndPoints(OdGePoint3d(), OdGePoint3d(0, 1800, 0));
    stair->SetCreator(u);
    made.push_back(stair);
    AECDbRoofSlabPtr slab = AECDbRoofSlab::createObject();
    slab->SetThickness(250);
    OdGePoint2dArray outline;
    for (const OdGePoint2d& p : {OdGePoint2d(0, 0), OdGePoint2d(10, 0), OdGePoint2d(10, 10)})
      outline.append(p);
    // The same triangle serves as outline and as hole, so there are two rings of three points and
    // the area cancels: 50 - 50 = 0.
    slab->GetFace()->SetRawProfile({outline, outline});
    made.push_back(slab);
    AECDbWindowPtr window = AECDbWindow::createObject();
    window->SetWidth(1200);
    window->SetOpenPercent(30);
    made.push_back(window);
    AECDbWindowAssemblyPtr assembly = AECDbWindowAssembly::createObject();
    assembly->SetWidth(2000);
    AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::createObject();
    // The first edge carries a definition of its own and the second has none, so both cases go
    // through copying, undo and filing. facts() shows them as "edge 500+" and "edge 1500".
    division->AddEdge(500, AECGeNestedGridEdgeDef::createObject());
    division->AddEdge(1500);
    AECGeNestedGridDefPtr primary = AECGeNestedGridDef::createObject();
    primary->SetDivision(division);
    AECGeNestedGridDefPtr inner = AECGeNestedGridDef::createObject();
    // The nested grid gets the plain base division, while the primary one has a manual division,
    // so both kinds are held by the same assembly.
    inner->SetDivision(AECGeNestedGridDivision::createObject());
    primary->AddNestedGrid(inner);
    assembly->GetGridAssemblyDef()->SetPrimaryGrid(primary);
    made.push_back(assembly);

    std::vector<OdDbObjectId> ids{wallId};
    for (const OdDbEntityPtr& entity : made)
      ids.push_back(add(entity));
    // The window is anchored once it is in the drawing: its anchor is an object of its own.
    window->AnchorToCurve(wallId)->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 20,
                                             AECDbAnchorEntToCurve::kYToFarSide);
    return ids;
  }

  OdDbDatabasePtr m_db;
};

TEST_F(AecObjectsTest, EveryClassKnowsItsPlace)
{
  // One row per class: its descriptor, the descriptor expected as its direct parent, and its DXF
  // name. An empty name is expected of the bases and of the creator and division classes, which
  // are held inside another object.
  struct Case
  {
    OdRxClass* cls;
    OdRxClass* parent;
    const wchar_t* dxfName;
  };
  const Case cases[] = {
    {AECDbEntity::desc(), OdDbEntity::desc(), L""},
    {AECDbGeo::desc(), AECDbEntity::desc(), L""},
    {AECDbWall::desc(), AECDbGeo::desc(), L"AEC_WALL"},
    {AECDbStair::desc(), AECDbGeo::desc(), L"AEC_STAIR"},
    {AECStairCreatorUShaped::desc(), AECStairCreator::desc(), L""},
    {AECDbSlab::desc(), AECDbSlabBase::desc(), L"AEC_SLAB"},
    {AECDbRoofSlab::desc(), AECDbSlabBase::desc(), L"AEC_ROOFSLAB"},
    {AECDbDoor::desc(), AECDbOpenFiller::desc(), L"AEC_DOOR"},
    {AECDbWindow::desc(), AECDbOpenFiller::desc(), L"AEC_WINDOW"},
    {AECDbOpenFiller::desc(), AECDbOpeningBase::desc(), L""},
    {AECGeNestedGridDivisionManual::desc(), AECGeNestedGridDivision::desc(), L""},
    {AECDbWindowAssembly::desc(), AECDbGridAssembly::desc(), L"AEC_WINDOW_ASSEMBLY"},
  };
  for (const Case& c : cases) {
    // A missing registration ends the test here, before the descriptor is dereferenced below.
    ASSERT_NE(c.cls, nullptr);
    EXPECT_EQ(c.cls->myParent(), c.parent) << c.cls->name().c_str();
    EXPECT_TRUE(c.cls->isDerivedFrom(OdRxObject::desc()));
    EXPECT_EQ(c.cls->dxfName(), OdString(c.dxfName)) << c.cls->name().c_str();
  }
  // Door and window are siblings under the filler class: both count as AECDbGeo through the chain
  // of parents, yet neither may pass for the other in a cast.
  EXPECT_TRUE(AECDbDoor::desc()->isDerivedFrom(AECDbGeo::desc()));
  EXPECT_FALSE(AECDbDoor::desc()->isDerivedFrom(AECDbWindow::desc()));
  // The bases are abstract: nothing is made of them by name.
  EXPECT_TRUE(AECDbOpeningBase::desc()->create().isNull());
  EXPECT_FALSE(AECDbWall::desc()->create().isNull());
}

TEST_F(AecObjectsTest, AWallWithARoofLineAnswersFromModelSpace)
{
  const OdDbObjectId id = makeWall();
  // The cast gives null when the opened object is of another class, so the assertion below covers
  // both a wrong class and a failed cast.
  AECDbWallPtr wall = AECDbWall::cast(id.openObject(OdDb::kForRead).get());
  ASSERT_FALSE(wall.isNull());
  EXPECT_DOUBLE_EQ(wall->GetLength(), 5000.0);
  EXPECT_DOUBLE_EQ(wall->GetWidth(), 300.0);
  EXPECT_DOUBLE_EQ(wall->GetBaseHeight(), 3000.0);
  EXPECT_EQ(wall->GetDescription(), OdString(L"gable wall"));
  ASSERT_FALSE(wall->GetTopCutLine().isNull());
  EXPECT_EQ(wall->GetTopCutLine()->GetRawContour().size(), 3u);
  double height = 0.0;
  // HeightAt interpolates between neighbouring points: 1250 is halfway from 0 to 2500, so the
  // height is halfway from 2500 to 3500, which is 3000.
  ASSERT_TRUE(wall->GetTopCutLine()->HeightAt(1250.0, height));
  EXPECT_DOUBLE_EQ(height, 3000.0);
  // Past the last point the line is held level: 9000 lies beyond 5000, so the call still succeeds
  // and gives the end height of 2500.
  ASSERT_TRUE(wall->GetTopCutLine()->HeightAt(9000.0, height));
  EXPECT_DOUBLE_EQ(height, 2500.0);
  // Opened for read, the wall refuses changes.
  EXPECT_THROW(wall->SetWidth(1.0), OdError);
  // The read pointer is let go before the same object is opened for write.
  wall.release();

  wall = AECDbWall::cast(id.openObject(OdDb::kForWrite).get());
  // SetLength reports bad input by its return code and leaves the length alone. That differs from
  // a setter on an object opened for read, which throws.
  EXPECT_EQ(wall->SetLength(4000.0), eOk);
  EXPECT_DOUBLE_EQ(wall->GetLength(), 4000.0);
  EXPECT_EQ(wall->SetLength(-1.0), eInvalidInput);
  // An arc wall does not take a length directly. The refusal comes as eNotApplicable even though
  // 100 would be a valid value, and the 4000 set earlier stays.
  wall->SetWallType(AECDbWall::kArc);
  EXPECT_TRUE(wall->IsLengthReadOnly());
  EXPECT_EQ(wall->SetLength(100.0), eNotApplicable);
  EXPECT_DOUBLE_EQ(wall->GetLength(), 4000.0);
  // Moving the wall moves its baseline, and the location follows the start point: (0, 0, 0)
  // becomes (0, 100, 0) for both.
  EXPECT_EQ(wall->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 100, 0))), eOk);
  EXPECT_EQ(wall->GetStartPoint(), OdGePoint3d(0, 100, 0));
  EXPECT_EQ(wall->GetLocation(), OdGePoint3d(0, 100, 0));
}

TEST_F(AecObjectsTest, AUShapedStairKeepsItsCalculatorAndCreator)
{
  AECDbStairPtr stair = AECDbStair::createObject();
  // A new stair already has a straight creator. Together with the refusal of a null creator
  // further down, this means GetCreator() can be used without a null check, as facts() does.
  EXPECT_EQ(stair->GetCreator()->GetKind(), AECStairCreator::kStraight);
  stair->SetWidth(1000);
  stair->SetTerminate(AECDbStair::kTerminateLanding);
  // This is the calculator the stair itself holds, not a copy: nothing is set back on the stair,
  // yet the values are read from it after it is reopened.
  AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
  calc->SetHeight(2800);
  calc->SetLength(3900);
  calc->SetRiserCount(16);
  AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::createObject();
  u->SetBaseWidth(2100);
  // A turn that is not one of the known values is refused with a code. kQuarterLandings has the
  // value 4, as the read below shows.
  EXPECT_EQ(u->SetTurn(3), eInvalidInput);
  EXPECT_EQ(u->SetTurn(AECStairCreatorUShaped::kQuarterLandings), eOk);
  u->SetEndPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 2100, 2800));
  stair->SetCreator(u);
  EXPECT_THROW(stair->SetCreator(AECStairCreatorPtr()), OdError);
  const OdDbObjectId id = add(stair);
  stair.release();

  AECDbStairPtr read = AECDbStair::cast(id.openObject(OdDb::kForRead).get());
  ASSERT_FALSE(read.isNull());
  EXPECT_DOUBLE_EQ(read->GetWidth(), 1000.0);
  EXPECT_EQ(read->GetTerminate(), AECDbStair::kTerminateLanding);
  // The two divisors differ by one: 16 risers share the height, 2800 / 16 = 175, but there are
  // only 15 treads between them, 3900 / 15 = 260.
  EXPECT_DOUBLE_EQ(read->GetCalculatorData()->GetRiserHeight(), 175.0);
  EXPECT_DOUBLE_EQ(read->GetCalculatorData()->GetTreadDepth(), 260.0);
  ASSERT_EQ(read->GetCreator()->GetKind(), AECStairCreator::kUShaped);
  // The kind tells which creator it is, but the turn and the end points are reached through the
  // derived class, hence the cast.
  AECStairCreatorUShapedPtr creator = AECStairCreatorUShaped::cast(read->GetCreator().get());
  ASSERT_FALSE(creator.isNull());
  EXPECT_EQ(creator->GetTurn(), 4);
  EXPECT_DOUBLE_EQ(creator->GetBaseWidth(), 2100.0);
  EXPECT_EQ(creator->GetEndPoint(), OdGePoint3d(0, 2100, 2800));
  // A calculator without risers divides by nothing.
  AECStairCalculatorDataPtr none = AECStairCalculatorData::createObject();
  none->SetHeight(100);
  EXPECT_DOUBLE_EQ(none->GetRiserHeight(), 0.0);
  EXPECT_DOUBLE_EQ(none->GetTreadDepth(), 0.0);
}

TEST_F(AecObjectsTest, ASlabWithAHoleLeavesTheHoleOutOfItsArea)
{
  AECDbSlabPtr slab = AECDbSlab::createObject();
  slab->SetThickness(200);
  OdGePoint2dArray outline, hole;
  for (const OdGePoint2d& p :
       {OdGePoint2d(0, 0), OdGePoint2d(6000, 0), OdGePoint2d(6000, 4000), OdGePoint2d(0, 4000)})
    outline.append(p);
  // Clockwise, as a hole usually runs: its area counts all the same.
  for (const OdGePoint2d& p :
       {OdGePoint2d(1000, 1000), OdGePoint2d(1000, 2000), OdGePoint2d(2000, 2000), OdGePoint2d(2000, 1000)})
    hole.append(p);
  // The first ring is the outline and those after it are holes, so two rings give a hole count of
  // 1.
  slab->GetFace()->SetRawProfile({outline, hole});
  const OdDbObjectId id = add(slab);
  slab.release();

  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  ASSERT_TRUE(object->isKindOf(AECDbSlabBase::desc()));
  AECDbSlabPtr read = AECDbSlab::cast(object.get());
  EXPECT_DOUBLE_EQ(read->GetThickness(), 200.0);
  EXPECT_EQ(read->GetFace()->GetHoleCount(), 1);
  // The outline is 6000 by 4000, which is 24e6, and the hole is 1000 by 1000, which is 1e6. Were
  // the signed area of the clockwise hole subtracted, the result would grow to 25e6 instead.
  EXPECT_DOUBLE_EQ(read->GetFace()->GetArea(), 24e6 - 1e6);
  EXPECT_DOUBLE_EQ(AECGeSlabFace::createObject()->GetArea(), 0.0);
}

TEST_F(AecObjectsTest, ADoorAnchoredToTheWallAnswersItsOffsets)
{
  const OdDbObjectId wallId = makeWall();
  AECDbDoorPtr door = AECDbDoor::createObject();
  door->SetWidth(900);
  door->SetHeight(2100);
  door->SetLeaf(50);
  // Out of range on purpose: the percentage is clamped, not refused, and reads back as 100.
  door->SetOpenPercent(140);
  door->SetMeasureTo(AECDbOpenFiller::kMeasureToInsideFrame);
  // Not in a drawing, the door cannot be anchored.
  EXPECT_TRUE(door->AnchorToCurve(wallId).isNull());
  const OdDbObjectId id = add(door);
  {
    // The anchor is held in a block of its own so that it is closed before the door is read back
    // and the anchor is opened again by id.
    AECDbAnchorEntToCurvePtr anchor = door->AnchorToCurve(wallId);
    ASSERT_FALSE(anchor.isNull());
    EXPECT_EQ(anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1200), eOk);
    EXPECT_EQ(
      anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 50, AECDbAnchorEntToCurve::kYToFarSide),
      eOk);
    // 7 names no axis, so the call fails and the offsets set before it stay as they were.
    EXPECT_EQ(anchor->SetOffset(7, 1), eInvalidInput);
    // The offsets as the providers reach them: through the anchor's parameters.
    anchor->GetZParams()->SetOffset(20);
  }
  // Anchored again, the door keeps its one anchor.
  const OdDbObjectId anchorId = door->GetAnchor();
  // Anchoring again returns the existing object, recognised by its id, so repeated calls do not
  // leave spare anchors in the drawing.
  EXPECT_EQ(door->AnchorToCurve(wallId)->objectId(), anchorId);
  door.release();

  AECDbDoorPtr read = AECDbDoor::cast(id.openObject(OdDb::kForRead).get());
  ASSERT_FALSE(read.isNull());
  EXPECT_DOUBLE_EQ(read->GetWidth(), 900.0);
  EXPECT_DOUBLE_EQ(read->GetHeight(), 2100.0);
  EXPECT_DOUBLE_EQ(read->GetLeaf(), 50.0);
  EXPECT_EQ(read->GetOpenPercent(), 100);
  EXPECT_EQ(read->GetMeasureTo(), AECDbOpenFiller::kMeasureToInsideFrame);
  EXPECT_EQ(read->GetAnchor(), anchorId);
  // The door stores the id of its anchor, not the anchor itself. openObject without a mode opens
  // for read, which is why the change tried below has to throw.
  AECDbAnchorEntToCurvePtr held = AECDbAnchorEntToCurve::cast(read->GetAnchor().openObject().get());
  ASSERT_FALSE(held.isNull());
  EXPECT_DOUBLE_EQ(held->GetXParams()->GetOffset(), 1200.0);
  EXPECT_EQ(held->GetYParams()->GetTo(), AECDbAnchorEntToCurve::kYToFarSide);
  EXPECT_DOUBLE_EQ(held->GetZParams()->GetOffset(), 20.0);
  // Read only, the parameters refuse changes.
  EXPECT_THROW(held->GetXParams()->SetOffset(1), OdError);
  EXPECT_EQ(held->GetCurve(), wallId);
  EXPECT_TRUE(held->GetCurve().openObject()->isKindOf(AECDbWall::desc()));
  // GetOffset gives the plain distance, while GetSignedOffset turns it negative when it is
  // measured to the far side: 50 with kYToFarSide becomes -50. X and Z were set without a far side
  // and keep their sign.
  EXPECT_DOUBLE_EQ(held->GetSignedOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX), 1200.0);
  EXPECT_DOUBLE_EQ(held->GetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY), 50.0);
  EXPECT_DOUBLE_EQ(held->GetSignedOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY), -50.0);
  EXPECT_DOUBLE_EQ(held->GetSignedOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveZ), 20.0);
}

TEST_F(AecObjectsTest, AWindowAssemblyDividedByHandGivesItsCells)
{
  AECDbWindowAssemblyPtr assembly = AECDbWindowAssembly::createObject();
  assembly->SetWidth(3000);
  assembly->SetHeight(1500);
  AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::createObject();
  // Space kept free at the start and the end. The cells share what is left: of a width of 3000,
  // 100 + 100 goes and 2800 remains. Edge offsets are measured within that span.
  division->SetOffsets(100, 100);
  AECGeNestedGridEdgeDefPtr mullion = AECGeNestedGridEdgeDef::createObject();
  mullion->SetWidth(60);
  mullion->SetDepth(120);
  // The edges are added out of order; the division keeps them sorted by offset.
  division->AddEdge(1800, mullion);
  division->AddEdge(900);
  division->AddEdge(5000); // beyond the room left: passed over
  AECGeNestedGridDefPtr primary = AECGeNestedGridDef::createObject();
  primary->SetName(OdString(L"Primary"));
  primary->SetDivision(division);
  primary->AddNestedGrid(AECGeNestedGridDef::createObject());
  assembly->GetGridAssemblyDef()->SetPrimaryGrid(primary);
  const OdDbObjectId id = add(assembly);
  assembly.release();

  AECDbWindowAssemblyPtr read = AECDbWindowAssembly::cast(id.openObject(OdDb::kForRead).get());
  ASSERT_FALSE(read.isNull());
  // The edges at 900 and 1800 cut the 2800 span into 900, 1800 - 900 = 900 and 2800 - 1800 = 1000.
  // The edge at 5000 lies outside the span and makes no cell.
  EXPECT_EQ(read->GetPrimaryCellSizes(), (std::vector<double>{900, 900, 1000}));
  AECGeNestedGridDefPtr grid = read->GetGridAssemblyDef()->GetPrimaryGrid();
  EXPECT_EQ(grid->GetName(), OdString(L"Primary"));
  EXPECT_EQ(grid->GetNestedGrids().size(), 1u);
  AECGeNestedGridDivisionManualPtr manual = AECGeNestedGridDivisionManual::cast(grid->GetDivision().get());
  ASSERT_FALSE(manual.isNull());
  // The edge that was passed over is still stored, so a larger assembly could use it. After
  // sorting, index 0 is the bare edge at 900 and index 1 the mullion at 1800.
  ASSERT_EQ(manual->GetEdges().size(), 3u);
  EXPECT_DOUBLE_EQ(manual->GetEdges()[1].offset, 1800.0);
  EXPECT_DOUBLE_EQ(manual->GetEdges()[1].def->GetDepth(), 120.0);
  EXPECT_TRUE(manual->GetEdges()[0].def.isNull());
  // Turned upright, the same division runs over the height.
  manual->SetOrientation(AECGeNestedGridDivision::kVertical);
  // The height of 1500 less the two offsets leaves 1300, so the edge at 900 gives 900 and 400, and
  // the one at 1800 now falls outside as well. The assembly sees the new orientation because it
  // handed out the division it holds.
  EXPECT_EQ(read->GetPrimaryCellSizes(), (std::vector<double>{900, 400}));
  // 150 is less than the two offsets together, so there is no room for a cell and the list comes
  // back empty.
  EXPECT_TRUE(manual->GetCellSizes(150).empty());
}

TEST_F(AecObjectsTest, DisplayOverridesWinOverTheStyleUntilTurnedOff)
{
  AECDbWallPtr wall = AECDbWall::createObject();
  // The two spaces serve just as valid ids that differ from each other; the wall stores them by
  // display name without their being display properties.
  const OdDbObjectId styleProps = m_db->getModelSpaceId();
  const OdDbObjectId ownProps = m_db->getPaperSpaceId();
  const OdString plan(L"Plan");
  EXPECT_TRUE(wall->GetCurrentDispProps(plan).isNull());
  wall->SetStyleDispProps(plan, styleProps);
  EXPECT_EQ(wall->GetCurrentDispProps(plan), styleProps);
  wall->OverrideDispProps(plan, true, ownProps);
  EXPECT_TRUE(wall->IsDispPropsOverridden(plan));
  EXPECT_EQ(wall->GetCurrentDispProps(plan), ownProps);
  // Turning the override off brings back the style's entry, which was kept beside it all the time.
  wall->OverrideDispProps(plan, false);
  EXPECT_EQ(wall->GetCurrentDispProps(plan), styleProps);
  // The second axis is the first one scaled by two. Parallel directions span no plane, so they are
  // refused whatever their lengths.
  EXPECT_EQ(wall->SetAxes(OdGeVector3d::kXAxis, OdGeVector3d::kXAxis * 2), eInvalidInput);
  // Axes of any length are accepted when they are not parallel, and they are stored as unit
  // vectors: (2, 0, 0) reads back as (1, 0, 0).
  EXPECT_EQ(wall->SetAxes(OdGeVector3d(2, 0, 0), OdGeVector3d(0, 0, 5)), eOk);
  EXPECT_EQ(wall->GetXDirection(), OdGeVector3d::kXAxis);
}

// What the providers read of an object, as one line, to compare copies with their sources.
std::string facts(const OdDbObject* object)
{
  // The stream prints six significant digits by default, so differences smaller than that do not
  // show in a comparison.
  std::ostringstream out;
  // The casts run one after another, not as alternatives: a wall adds its entity, its location and
  // its wall part. A failed cast is null and adds nothing. The raw pointers outlive the smart
  // pointers the casts return, so the caller must keep the object open during the call.
  if (const AECDbEntity* e = AECDbEntity::cast(object).get())
    out << e->isA()->name().toUtf8() << " '" << e->GetDescription().toUtf8() << "'";
  if (const AECDbGeo* g = AECDbGeo::cast(object).get())
    out << " at " << g->GetLocation().x << "," << g->GetLocation().y << " anchor "
        << !g->GetAnchor().isNull();
  if (const AECDbWall* w = AECDbWall::cast(object).get()) {
    out << " wall " << w->GetLength() << " " << w->GetWidth() << " " << w->GetBaseHeight() << " type "
        << w->GetWallType();
    if (!w->GetTopCutLine().isNull())
      for (const OdGePoint2d& p : w->GetTopCutLine()->GetRawContour())
        out << " " << p.x << "/" << p.y;
  }
  if (const AECDbStair* st = AECDbStair::cast(object).get()) {
    // Null for a creator of another shape. The kind and base width are printed through the base
    // class either way, and the turn and end point follow only for this one.
    const AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::cast(st->GetCreator().get());
    out << " stair " << st->GetWidth() << " " << st->GetTerminate() << " "
        << st->GetCalculatorData()->GetRiserCount() << " " << st->GetCalculatorData()->GetHeight() << " kind "
        << st->GetCreator()->GetKind() << " base " << st->GetCreator()->GetBaseWidth();
    if (!u.isNull())
      out << " turn " << u->GetTurn() << " end " << u->GetEndPoint().y;
  }
  // Cast to the shared base, so that plain slabs and roof slabs are both covered.
  if (const AECDbSlabBase* sl = AECDbSlabBase::cast(object).get()) {
    out << " slab " << sl->GetThickness();
    for (const OdGePoint2dArray& ring : sl->GetFace()->GetRawProfile())
      out << " ring " << ring.size();
    out << " area " << sl->GetFace()->GetArea();
  }
  if (const AECDbOpenFiller* f = AECDbOpenFiller::cast(object).get()) {
    out << " filler " << f->GetWidth() << " " << f->GetHeight() << " " << f->GetLeaf() << " "
        << f->GetOpenPercent();
    // The curve is named by its handle, because an object id belongs to one drawing while the
    // handle is kept in the file and matches after a round trip. The window from makeAll, 20 to
    // the far side, prints "y -20".
    if (!f->GetAnchorToCurve().isNull())
      out << " on " << f->GetAnchorToCurve()->GetCurve().getHandle().ascii().toUtf8() << " y "
          << f->GetAnchorToCurve()->GetSignedOffset(1);
  }
  if (const AECDbWindowAssembly* a = AECDbWindowAssembly::cast(object).get()) {
    out << " assembly " << a->GetWidth() << " " << a->GetHeight() << " cells";
    // The cell sizes are calculated on each call, so comparing them also checks the offsets, edges
    // and orientation they come from.
    for (double cell : a->GetPrimaryCellSizes())
      out << " " << cell;
    const AECGeNestedGridDefPtr grid = a->GetGridAssemblyDef()->GetPrimaryGrid();
    if (!grid.isNull()) {
      out << " nested " << grid->GetNestedGrids().size();
      const AECGeNestedGridDivisionManualPtr m =
        AECGeNestedGridDivisionManual::cast(grid->GetDivision().get());
      if (!m.isNull())
        for (const auto& edge : m->GetEdges())
          out << " edge " << edge.offset << (edge.def.isNull() ? "" : "+");
    }
  }
  return out.str();
}

TEST_F(AecObjectsTest, CopiesAndUndoKeepWhatTheObjectsHold)
{
  const std::vector<OdDbObjectId> ids = makeAll();
  const OdDbObjectId wallId = ids.front();
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr source = id.openObject();
    // The clone is not added to a drawing, yet it must still answer in full, including the
    // window's link to its wall.
    OdDbObjectPtr copy = OdDbObject::cast(source->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(facts(copy), facts(source));
  }

  // Undo gives back the wall as it was, roof line and all.
  const std::string before = facts(wallId.openObject());
  // Marks the state that undo() returns to; it has to come before the wall is opened for write.
  m_db->startUndoRecord();
  {
    AECDbWallPtr wall = AECDbWall::cast(wallId.openObject(OdDb::kForWrite).get());
    wall->SetWidth(1);
    // Unlike the stair's creator, the cut line may be null, which takes the roof line off the
    // wall.
    wall->SetTopCutLine(AECWallCutLinePtr());
    wall->SetDescription(OdString(L"changed"));
  }
  // Shows that the edits really took hold. Without this check the comparison after the undo would
  // also pass if nothing had changed.
  EXPECT_NE(facts(wallId.openObject()), before);
  m_db->undo();
  EXPECT_EQ(facts(wallId.openObject()), before);
}

// A drawing file is outside input: the objects written into one come back as entities that keep
// their groups, and a few thousand seeded mutations of it either read or fail with an OdError,
// and what reads writes a file that reads again.
TEST_F(AecObjectsTest, ADrawingFileKeepsTheObjectsAndItsMutationsNeverCrash)
{
  const std::vector<OdDbObjectId> ids = makeAll();
  const std::string written = writeDxfBytes(m_db, OdDb::kDHL_1032);
  // The entries of the file's CLASSES section: DXF name, then class name under group 2 and
  // application name under group 3.
  for (const char* entry : {"\nAEC_WALL\n  2\nAECDbWall\n  3\nAecArchBase\n",
                            "\nAEC_WINDOW_ASSEMBLY\n  2\nAECDbWindowAssembly\n  3\nAecArchBase\n"})
    EXPECT_NE(written.find(entry), std::string::npos) << entry;
  EXPECT_NE(written.find("\n100\nAecDbWall\n"), std::string::npos);

  // Read back while the classes are registered, each object is of its class again and holds
  // what it was written with.
  std::vector<std::string> before;
  for (const OdDbObjectId& id : ids)
    before.push_back(facts(id.openObject()));
  OdDbDatabasePtr back = newDrawing();
  readDxfBytes(back, written);
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  std::vector<std::string> after;
  // Model space is walked in the order the entities were appended, which is the order of ids, so
  // the two lists can be compared directly. The anchor is not an entity of the space and does not
  // show up here.
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    after.push_back(facts(it->entity()));
  EXPECT_EQ(after, before);
  // The second file must match the first byte for byte, so anything lost, reordered or formatted
  // differently on reading shows up, even where facts() does not print it.
  EXPECT_EQ(writeDxfBytes(back, OdDb::kDHL_1032), written);

  // A wall in another program's form does not fail the drawing: it is kept as it stands.
  std::string foreign = written;
  const std::string wallMarker = "\n100\nAecDbWall\n";
  // find() gives the first marker, which belongs to the wall as makeAll puts it first. That is why
  // the first entity is the one examined below.
  const std::size_t marker = foreign.find(wallMarker);
  ASSERT_NE(marker, std::string::npos);
  foreign.replace(marker, wallMarker.size(), "\n100\nAecDbWallOther\n");
  OdDbDatabasePtr other = newDrawing();
  ASSERT_NO_THROW(readDxfBytes(other, foreign));
  OdDbBlockTableRecordPtr otherSpace = other->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr first = otherSpace->newIterator();
  ASSERT_FALSE(first->done());
  EXPECT_FALSE(first->entity()->isKindOf(AECDbWall::desc()));
  // The unknown marker must survive being written again, so data this program cannot interpret is
  // not dropped on saving.
  EXPECT_NE(writeDxfBytes(other, OdDb::kDHL_1032).find("\n100\nAecDbWallOther\n"), std::string::npos);

  // A fixed seed repeats the same mutations from run to run, so the number in a failure message
  // leads back to its input.
  std::mt19937 rng(20261230);
  int failures = 0;
  const int kMutations = 2000;
  for (int n = 0; n < kMutations; ++n) {
    std::string bytes = written;
    const int edits = 1 + static_cast<int>(rng() % 3);
    // Erasing may use up the text, and the modulo below would then divide by zero, so the loop
    // stops once nothing is left.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 3) {
      case 0:
        // Picks one of 14 characters: the ten digits, minus, point, newline and space. A stray
        // newline shifts the pairing of group codes and values for the lines after it.
        bytes[at] = "0123456789-.\n "[rng() % 14];
        break;
      case 1:
        bytes.erase(at, 1 + rng() % 48);
        break;
      default:
        // Copies a run of 1 to 48 bytes to another place, which repeats or splits groups. substr()
        // makes its own copy first, so the source may overlap the insertion point.
        bytes.insert(at, bytes.substr(rng() % bytes.size(), 1 + rng() % 48));
        break;
      }
    }
    OdDbDatabasePtr db = newDrawing();
    try {
      readDxfBytes(db, bytes);
    } catch (const OdError&) {
      ++failures;
      continue;
    }
    OdDbDatabasePtr again = newDrawing();
    try {
      // A drawing that was read from damaged input, perhaps only in part, must still produce a
      // file that the reader takes.
      readDxfBytes(again, writeDxfBytes(db, OdDb::kDHL_1032));
    } catch (const OdError& e) {
      ADD_FAILURE() << "mutation " << n << ": the written file does not read: " << e.description().toUtf8();
    }
  }
  // If no mutation were refused, the edits would not be reaching the parser's checks and the loop
  // would prove little.
  EXPECT_GT(failures, 0);
}

TEST_F(AecObjectsTest, SchedulesReadTheAutomaticValuesByName)
{
  const std::vector<OdDbObjectId> ids = makeAll();
  OdDbObjectPtr wall = ids[0].openObject();
  AECPropertyExtensionBasePtr pe = AECPropertyExtensionBase::of(wall);
  ASSERT_FALSE(pe.isNull());
  struct Case
  {
    OdDbObjectId id;
    const wchar_t* name;
    int type;
    double number;
    const wchar_t* text;
  };
  // The part of the value a type does not use is expected at its default: 0 beside a text, an
  // empty text beside a number. Whole numbers such as the riser count also come as doubles. Names
  // are matched with their case, so "length" finds nothing.
  const Case cases[] = {
    {ids[0], L"Length", AECVariant::kDouble, 5000, L""},
    {ids[0], L"BaseHeight", AECVariant::kDouble, 3000, L""},
    {ids[0], L"Description", AECVariant::kText, 0, L"gable wall"},
    {ids[1], L"RiserCount", AECVariant::kDouble, 12, L""},
    {ids[2], L"Thickness", AECVariant::kDouble, 250, L""},
    {ids[3], L"Width", AECVariant::kDouble, 1200, L""},
    {ids[3], L"OpenPercent", AECVariant::kDouble, 30, L""},
    {ids[4], L"Width", AECVariant::kDouble, 2000, L""},
    // Names of another class, or none at all, answer nothing.
    {ids[0], L"RiserCount", AECVariant::kEmpty, 0, L""},
    {ids[3], L"Length", AECVariant::kEmpty, 0, L""},
    {ids[0], L"length", AECVariant::kEmpty, 0, L""},
  };
  for (const Case& c : cases) {
    // Filled with -1 beforehand, so a name without an answer must reset the value to empty and 0
    // and not just leave it untouched.
    AECVariant value = AECVariant::ofDouble(-1);
    // The one extension obtained from the wall answers for objects of the other classes too; the
    // object passed in decides which names apply.
    EXPECT_EQ(pe->GetAutomaticValue(c.id.openObject(), OdString(c.name), value), c.type != AECVariant::kEmpty)
      << OdString(c.name).toUtf8();
    EXPECT_EQ(value.type, c.type) << OdString(c.name).toUtf8();
    EXPECT_DOUBLE_EQ(value.number, c.number) << OdString(c.name).toUtf8();
    EXPECT_EQ(value.text, OdString(c.text));
  }
  const OdStringArray names = pe->GetAutomaticNames(ids[3].openObject());
  EXPECT_EQ(names.size(), 8u); // with the sill and head heights and the notes
  EXPECT_EQ(names[0], OdString(L"Description"));
  // Not architectural: no extension.
  EXPECT_TRUE(AECPropertyExtensionBase::of(m_db->getModelSpaceId().openObject()).isNull());
}

TEST_F(AecObjectsTest, InitIsCounted)
{
  aecInit(); // a second user
  // This gives back the second count alone. The one from SetUp is still held, so the classes stay
  // registered until TearDown.
  aecUninit();
  EXPECT_NE(AECDbWall::desc(), nullptr);
}
// The table the drawing library loads modules by names every registered class that files under
// a DXF name, under its application's module, and nothing else.
TEST_F(AecObjectsTest, TheModuleTableNamesEveryRegisteredClassUnderItsApplication)
{
  std::map<std::string, std::string> registered;
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done(); it->next()) {
    OdRxClassPtr cls = OdRxClass::cast(it->object());
    // Leaves out classes without a DXF name and those that are not database objects, such as
    // creators and divisions.
    if (cls.isNull() || cls->dxfName().isEmpty() || !cls->isDerivedFrom(OdDbObject::desc()))
      continue;
    const std::string app = cls->appName().toUtf8();
    // A starts-with test: rfind from position 0 can match only at the very beginning. It keeps out
    // classes registered by the drawing library itself or by other applications.
    if (app.rfind("Aec", 0) == 0)
      registered[cls->dxfName().toUtf8()] = app;
  }
  std::map<std::string, std::string> table;
  for (const AECModules::ClassModule& entry : AECModules::kClassModules) {
    // emplace reports false for a name that is already there, so a duplicate row fails here
    // instead of vanishing in the map.
    EXPECT_TRUE(table.emplace(entry.dxfName, OdString(entry.module).toUtf8()).second) << entry.dxfName;
  }
  // Comparing whole maps works in both directions: a class missing from the table, a row without a
  // class and a row under the wrong module each make them differ.
  EXPECT_EQ(table, registered);
  // Every module of the table is one of the families, in the order they load.
  for (const auto& entry : table)
    EXPECT_NE(std::find_if(std::begin(AECModules::kLoadOrder), std::end(AECModules::kLoadOrder),
                           [&](const wchar_t* m) { return OdString(m).toUtf8() == entry.second; }),
              std::end(AECModules::kLoadOrder))
      << entry.first;
}

} // namespace
} // namespace noru::test
