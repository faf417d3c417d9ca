// The rest of the architectural object model as the property providers read it: walls' cleanup
// overrides, roof lines and areas, stairs with styles and plan display, text notes, grid
// assemblies, roofs, railings laid out along their paths, spaces and zones, structural members,
// mass elements and openings; and all of them kept by copies and drawing files.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "AECDbGridAssembly.h"
#include "AECDbGridAssemblyStyle.h"
#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbRailing.h"
#include "AECDbRoof.h"
#include "AECDbSlab.h"
#include "AECDbSpace.h"
#include "AECDbStair.h"
#include "AECDbTextNote.h"
#include "AECDbWall.h"
#include "AECDisplayManager.h"
#include "AECPropertyExtensionBase.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "OdError.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace noru::test
{
namespace
{
// Each test gets a fresh drawing in an initialised AEC module. The helpers hand back object ids
// rather than open pointers, so a test decides itself when an object is open and for what; most of
// the scopes and release() calls below exist to close an object before its id is opened again.
class AecBuildingTest : public DbTest
{
protected:
  // The module is started before the drawing is made, so the AEC classes are there when objects
  // are created and read.
  void SetUp() override
  {
    aecInit();
    m_db = newDrawing();
  }
  void TearDown() override
  {
    // The drawing goes first, because it owns objects whose classes belong to the module that the
    // next line shuts down.
    m_db.release();
    aecUninit();
  }

  // Appends to model space and returns the new id. The caller's smart pointer still refers to the
  // object afterwards and keeps it open until released. The order of calls is the order in which
  // model space is walked later, which the file comparisons rely on.
  OdDbObjectId add(const OdDbEntityPtr& entity)
  {
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }

  // The wall most tests measure: a face of 5000 by 3000 is 15e6, and at a width of 300 the volume
  // is 4.5e9. The expected areas, volumes and cut line points are worked out from these numbers,
  // so changing them changes those expectations too.
  OdDbObjectId wall5000x3000()
  {
    AECDbWallPtr wall = AECDbWall::createObject();
    wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(5000, 0, 0));
    wall->SetWidth(300);
    wall->SetHeight(3000);
    return add(wall);
  }

  // Asks the property extension belonging to the object's class, as a property provider would, and
  // returns the numeric part of the answer. A property that is not answered is recorded as a
  // failure with its name, but the test goes on with whatever number the variant holds. The object
  // is opened for read here, so callers close their write pointers first.
  double automatic(const OdDbObjectId& id, const wchar_t* name)
  {
    OdDbObjectPtr object = id.openObject();
    AECVariant value;
    EXPECT_TRUE(AECPropertyExtensionBase::of(object)->GetAutomaticValue(object, OdString(name), value))
      << OdString(name).toUtf8();
    return value.number;
  }

  // An L-shaped path with legs of 3600 and 2400, 6000 in total. The post, baluster and rail
  // figures checked later follow from this path and the two maximum distances below.
  OdDbObjectId railing()
  {
    AECDbRailingPtr railing = AECDbRailing::createObject();
    railing->SetPath({OdGePoint2d(0, 0), OdGePoint2d(3600, 0), OdGePoint2d(3600, 2400)});
    railing->SetValue(AECDbRailing::kDynamicMax, 1000);
    railing->SetValue(AECDbRailing::kBalusterMax, 150);
    // The flags stand for guardrail, handrail, bottom rail and fixed posts at corners, in that
    // order; the handrail is the one left out, so its laid out length must come to zero.
    railing->SetPresent(true, false, true, true);
    railing->SetBottomrailCount(2);
    railing->SetOffsetSides(AECDefs::kBoth, 7);
    railing->GetFixedPost()->SetTopExtension(50);
    railing->GetFixedPost()->SetBottomExtension(20);
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    // An empty dictionary serves as the profile record, since only its id and the name it is filed
    // under are used. It has to be in the named objects dictionary to have both.
    const OdDbObjectId profile = named->setAt(OdString(L"Round 40"), OdDbDictionary::createObject());
    railing->GetBaluster()->SetProfile(AECDefs::kCustomProfile, profile);
    return add(railing);
  }

  // One of each new kind in model space, with values of its own.
  std::vector<OdDbObjectId> makeAll()
  {
    // The order is fixed, as tests pick objects by index: 0 wall, 1 curtain wall layout, 2 roof, 3
    // railing, 4 space, 5 zone, 6 member, 7 mass element, 8 opening, 9 multi-view block, 10 column
    // grid. A new kind belongs at the end.
    std::vector<OdDbObjectId> ids{wall5000x3000()};
    {
      // The wall is already in the drawing, so it is reopened for write through its id; the scope
      // closes it again before the other objects are made.
      AECDbWallPtr wall = AECDbWall::cast(ids[0].openObject(OdDb::kForWrite).get());
      wall->CreateTopCutLine()->SetRawCutLine(
        FacetModeler::Contour2D(OdGePoint2dArray{OdGePoint2d(0, 3000), OdGePoint2d(5000, 3000)}, false));
      AECWallCleanupRadiusOverridePtr end = AECWallCleanupRadiusOverride::createObject();
      end->SetPosition(AECWallStyleOverride::kEnd);
      end->SetRadius(75);
      wall->GetStyleOverrides().Insert(end);
      // A new wall cleans up automatically and takes its bounding from its style. Both are set to
      // something else here, so that a copy or file that loses them differs from the source.
      wall->SetAutomaticCleanups(false);
      wall->SetBoundSpaces(AECDefs::kBoundNo);
    }
    AECDbCurtainWallLayoutPtr layout = AECDbCurtainWallLayout::createObject();
    layout->SetWidth(4000);
    layout->SetHeight(3000);
    // Six cells and eleven edges; two different numbers, so that a swap on the way through a file
    // would show.
    layout->SetCounts(6, 11);
    layout->SetBaseCurveRadius(8000);
    layout->SetSimpleCurve(false);
    ids.push_back(add(layout));
    AECDbRoofPtr roof = AECDbRoof::createObject();
    roof->SetThickness(250);
    // One ring of three points, which closes into three edges with an overhang of 400 each. The
    // file test looks for this ring by an edge count of 3, so adding a point here would make that
    // search fail.
    roof->SetOutline({{OdGePoint2d(0, 0), OdGePoint2d(8000, 0), OdGePoint2d(8000, 6000)}}, 400);
    ids.push_back(add(roof));
    ids.push_back(railing());
    AECDbSpacePtr space = AECDbSpace::createObject();
    {
      // The modifier styles must be filed in the dictionary to get ids, which is what the override
      // stores. The names they are filed under are also what facts() prints for them.
      OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
      AECSpaceOverrideCalculationModifierPtr calc = AECSpaceOverrideCalculationModifier::createObject();
      calc->AddModifier(
        named->setAt(OdString(L"Plaster allowance"), AECDbCalculationModifierStyle::createObject()));
      calc->AddModifier(
        named->setAt(OdString(L"Column cut-out"), AECDbCalculationModifierStyle::createObject()));
      space->AddOverride(calc);
    }
    space->SetName(OdString(L"Office 1"));
    // The first height, 2600, is the one the base volume is computed with: 20e6 * 2600.
    space->SetHeights(2600, 2500, 200, 100);
    space->SetOutline(
      {OdGePoint2d(0, 0), OdGePoint2d(5000, 0), OdGePoint2d(5000, 4000), OdGePoint2d(0, 4000)});
    ids.push_back(add(space));
    AECDbZonePtr zone = AECDbZone::createObject();
    zone->SetName(OdString(L"North"));
    // ids.back() is the space only because it was added just before; adding another object in
    // between would put the wrong id into the zone.
    zone->AddSpace(ids.back());
    ids.push_back(add(zone));
    AECSDbMemberPtr member = AECSDbMember::createObject();
    member->SetType(AECSDbMember::kBeam);
    member->SetStartOffset(10);
    // A single segment from (0, 0) to (3, 4), so the path length is exactly 5.
    member->Init(FacetModeler::Contour2D(OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(3, 4)}, false));
    ids.push_back(add(member));
    AECDbMassElemPtr mass = AECDbMassElem::createObject();
    mass->SetShape(5);
    // Three different sizes, so that width, depth and height cannot change places unnoticed.
    mass->SetSize(1, 2, 3);
    ids.push_back(add(mass));
    AECDbOpeningPtr opening = AECDbOpening::createObject();
    opening->SetShapeType(3);
    opening->SetWidth(800);
    ids.push_back(add(opening));
    AECDbMvBlockRefPtr block = AECDbMvBlockRef::createObject();
    block->SetBlockName(OdString(L"Chair"));
    ids.push_back(add(block));
    ids.push_back(add(AECDbColumnGrid::createObject()));
    // A window assembly style with grids, so that the drawing's mutations reach its reader too.
    AECDbWindowAssemblyStylePtr style = AECDbWindowAssemblyStyle::createObject();
    AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::createObject();
    division->AddEdge(600);
    // The insertion gives the division its internal index, so it has to come before the next line
    // reads that index; the grid refers to the division by number, not by pointer.
    style->GetComponentSet()->GetDivisions().Insert(division);
    style->GetGridDefinition()->SetDivision(division->GetIndex());
    AECGeNgCellAssignmentPtr cell = AECGeNgCellAssignment::createObject();
    cell->CreateIndexSpecifier(AECIndexSpecifier::kExplicit);
    cell->CreateGridDefinition();
    style->GetGridDefinition()->GetCellAssignments().Insert(cell);
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    // The style is no entity in model space, so its id is not in the returned list and facts()
    // does not compare it. It still travels in the written file.
    named->setAt(OdString(L"Window assembly style"), style);
    return ids;
  }

  OdDbDatabasePtr m_db;
};

TEST_F(AecBuildingTest, EveryClassKnowsItsPlaceAndItsFamily)
{
  // One row of what the class registry must say: the class, its direct parent, its DXF name and
  // the application it is registered under.
  struct Case
  {
    OdRxClass* cls;
    OdRxClass* parent;
    const wchar_t* dxfName;
    const wchar_t* family;
  };
  // The DXF and application names are spelled out rather than taken from the classes, because
  // drawing files refer to classes by them: a changed name has to fail here.
  const Case cases[] = {
    {AECDbTextNote::desc(), OdDbObject::desc(), L"AEC_TEXT_NOTE", L"AecBase"},
    {AECDbDisplayTheme::desc(), AECDbGeo::desc(), L"AEC_DISPLAYTHEME", L"AecBase"},
    {AECDbLayoutGrid3d::desc(), AECDbGeo::desc(), L"AEC_LAYOUT_GRID_3D", L"AecBase"},
    {AECDbMvBlockRef::desc(), AECDbGeo::desc(), L"AEC_MVBLOCK_REF", L"AecBase"},
    {AECDbMassElem::desc(), AECDbGeo::desc(), L"AEC_MASS_ELEM", L"AecBase"},
    {AECDb2dSection::desc(), AECDbGeo::desc(), L"AEC_2DSECTION", L"AecBase"},
    {AECDbBdgElevLine::desc(), AECDbGeo::desc(), L"AEC_BDG_ELEVLINE", L"AecArchBase"},
    {AECDbBdgSectionLine::desc(), AECDbGeo::desc(), L"AEC_BDG_SECTIONLINE", L"AecArchBase"},
    {AECDbCeilingGrid::desc(), AECDbGeo::desc(), L"AEC_CEILING_GRID", L"AecArchBase"},
    {AECDbCurtainWallUnit::desc(), AECDbGridAssembly::desc(), L"AEC_CURTAIN_WALL_UNIT", L"AecArchBase"},
    {AECDbCurtainWallLayout::desc(), AECDbGridAssembly::desc(), L"AEC_CURTAIN_WALL_LAYOUT", L"AecArchBase"},
    {AECDbOpening::desc(), AECDbOpeningBase::desc(), L"AEC_OPENING", L"AecArchBase"},
    {AECDbSpace::desc(), AECDbGeo::desc(), L"AEC_SPACE", L"AecArchBase"},
    {AECDbZone::desc(), AECDbGeo::desc(), L"AEC_ZONE", L"AecArchBase"},
    {AECDbRailing::desc(), AECDbGeo::desc(), L"AEC_RAILING", L"AecArchBase"},
    {AECDbRoof::desc(), AECDbGeo::desc(), L"AEC_ROOF", L"AecArchBase"},
    {AECDbStairStyle::desc(), OdDbObject::desc(), L"AEC_STAIR_STYLE", L"AecArchBase"},
    {AECDbSlabStyle::desc(), OdDbObject::desc(), L"AEC_SLAB_STYLE", L"AecArchBase"},
    {AECDbDispPropsStairPlan::desc(), OdDbObject::desc(), L"AEC_DISPPROPS_STAIR_PLAN", L"AecArchBase"},
    {AECDbColumnGrid::desc(), AECDbGeo::desc(), L"AEC_COLUMN_GRID", L"AecStructureBase"},
    {AECSDbMember::desc(), AECDbGeo::desc(), L"AEC_MEMBER", L"AecStructureBase"},
    {AECDbDimensionGroup::desc(), AECDbGeo::desc(), L"AEC_DIMENSION_GROUP", L"AecArchDACHBase"},
  };
  for (const Case& c : cases) {
    // A missing class ends the test, as the lines after it call through the pointer.
    ASSERT_NE(c.cls, nullptr);
    // This compares the direct parent, so a class put in between would fail here even though the
    // derivation still held.
    EXPECT_EQ(c.cls->myParent(), c.parent) << c.cls->name().toUtf8();
    EXPECT_EQ(c.cls->dxfName(), OdString(c.dxfName)) << c.cls->name().toUtf8();
    EXPECT_EQ(c.cls->appName(), OdString(c.family)) << c.cls->name().toUtf8();
    // A class that can make an instance through its descriptor can also be made by name when a
    // drawing is read.
    EXPECT_FALSE(c.cls->create().isNull()) << c.cls->name().toUtf8();
  }
  // These three are checked for derivation only, which also holds when there are other classes in
  // between.
  EXPECT_TRUE(AECRailingVerticalComponent::desc()->isDerivedFrom(AECImpObj::desc()));
  EXPECT_TRUE(AECGeRoofSegment::desc()->isDerivedFrom(AECGeSegment2d::desc()));
  EXPECT_TRUE(AECWallCleanupRadiusOverride::desc()->isDerivedFrom(AECWallStyleOverride::desc()));
}

TEST_F(AecBuildingTest, AWallKeepsItsRoofLineCleanupOverridesAndBoundSpaces)
{
  const OdDbObjectId id = wall5000x3000();
  AECDbWallPtr wall = AECDbWall::cast(id.openObject(OdDb::kForWrite).get());
  EXPECT_TRUE(wall->UseAutomaticCleanups());
  EXPECT_EQ(AECSpacePE::GetBoundSpaces(wall), AECDefs::kBoundByStyle);
  // A value outside the known settings is refused and the wall keeps what it had.
  EXPECT_EQ(AECSpacePE::SetBoundSpaces(wall, 3), eInvalidInput);
  EXPECT_EQ(AECSpacePE::SetBoundSpaces(wall, AECDefs::kBoundYes), eOk);
  // The stored setting is read as a plain number here: kBoundYes answers 0, so 0 must not be taken
  // for "not set".
  EXPECT_EQ(wall->GetBoundSpaces(), 0);
  // An object that is no wall, here the model space record, answers -1, which is none of the
  // settings.
  EXPECT_EQ(AECSpacePE::GetBoundSpaces(m_db->getModelSpaceId().openObject()), -1);

  // The roof line as the providers make it: two vertices along the top.
  AECWallCutLinePtr cut = wall->CreateTopCutLine();
  // The contour is open, in the wall's own plane: x runs along the wall from 0 to its length and y
  // is the height.
  cut->SetRawCutLine(FacetModeler::Contour2D(
    OdGePoint2dArray{OdGePoint2d(0, 3000), OdGePoint2d(wall->GetLength(), 3000)}, false));
  const FacetModeler::Contour2D back = wall->GetTopCutLine()->GetRawCutLine(0, 0);
  ASSERT_EQ(back.numVerts(), 2u);
  OdGePoint2d p;
  back.getPointAt(1, p);
  // The second vertex comes back at (5000, 3000), the far end of the wall at its full height.
  EXPECT_EQ(p, OdGePoint2d(5000, 3000));
  wall->RemoveTopCutLine();
  EXPECT_TRUE(wall->GetTopCutLine().isNull());

  // Cleanup radius overrides by end, in the order added.
  AECWallCleanupRadiusOverridePtr start = AECWallCleanupRadiusOverride::createObject();
  start->SetRadius(40);
  wall->GetStyleOverrides().Insert(start);
  // Index 0 puts the plain override in front, so the radius override added first moves to index 1.
  // The plain one has no radius, which is why the cast of item 0 gives null.
  wall->GetStyleOverrides().Insert(AECWallStyleOverride::createObject(), 0);
  EXPECT_EQ(wall->GetStyleOverrideCount(), 2);
  EXPECT_TRUE(AECWallCleanupRadiusOverride::cast(wall->GetStyleOverrides().GetAt(0).get()).isNull());
  EXPECT_DOUBLE_EQ(AECWallCleanupRadiusOverride::cast(wall->GetStyleOverrides().GetAt(1).get())->GetRadius(),
                   40.0);
  // With two overrides the indices are 0 and 1; reading past the end gives null instead of
  // throwing.
  EXPECT_TRUE(wall->GetStyleOverrides().GetAt(2).isNull());
  // Removal by object finds the override wherever it stands, while RemoveAt answers false for an
  // index that does not exist. Only the first of the two takes one away, so one of the two
  // overrides is left.
  EXPECT_TRUE(wall->GetStyleOverrides().Remove(start));
  EXPECT_FALSE(wall->GetStyleOverrides().RemoveAt(5));
  EXPECT_EQ(wall->GetStyleOverrideCount(), 1);

  EXPECT_EQ(wall->GetECS().GetMatrix().getCsOrigin(), OdGePoint3d(0, 0, 0));
  wall->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1200)));
  EXPECT_EQ(wall->GetECS().origin, OdGePoint3d(0, 0, 1200));
  // The coordinate system can also be read as a flat row of numbers that starts with the origin,
  // so index 2 is the origin's z.
  EXPECT_DOUBLE_EQ(wall->GetECS()[2], 1200.0);
  EXPECT_EQ(wall->GetECS().yAxis, OdGeVector3d::kYAxis);
  // GetECS gives a copy: changing it leaves the wall alone until it is handed back with SetECS.
  AECECS moved = wall->GetECS();
  moved.origin.x = 10;
  EXPECT_EQ(wall->SetECS(moved), eOk);
  EXPECT_DOUBLE_EQ(wall->GetLocation().x, 10.0);
  // With z equal to x the axes no longer span a coordinate system, so it is refused.
  moved.zAxis = moved.xAxis;
  EXPECT_EQ(wall->SetECS(moved), eInvalidInput);
  // The write pointer has to go before the id is opened for read; otherwise the object would still
  // be open for write and the calls below would not be refused.
  wall.release();
  // Read only, nothing changes.
  AECDbWallPtr read = AECDbWall::cast(id.openObject().get());
  // Through a non-const pointer both calls can lead to a change, so they need the object open for
  // write. Readers such as facts() go through a const pointer and may use an object open for read.
  EXPECT_THROW(read->GetStyleOverrides(), OdError);
  EXPECT_THROW(read->CreateTopCutLine(), OdError);
}

TEST_F(AecBuildingTest, WallAreasFollowTheRoofLineAndLeaveTheOpeningsOut)
{
  const OdDbObjectId id = wall5000x3000();
  // 5000 * 3000 = 15e6, times the width of 300 for the volume.
  EXPECT_DOUBLE_EQ(automatic(id, L"Area - Left Gross"), 15e6);
  EXPECT_DOUBLE_EQ(automatic(id, L"Volume - Gross"), 15e6 * 300);
  AECDbDoorPtr door = AECDbDoor::createObject();
  door->SetWidth(1000);
  door->SetHeight(2000);
  add(door);
  // The anchor is what makes the door an opening of this wall. It takes 1000 * 2000 = 2e6 off the
  // face, leaving a net area of 15e6 - 2e6 = 13e6.
  door->AnchorToCurve(id);
  door.release();
  add(AECDbWindow::createObject()); // free standing: not in the wall
  EXPECT_DOUBLE_EQ(automatic(id, L"Area - Right Net"), 13e6);
  EXPECT_DOUBLE_EQ(automatic(id, L"Volume - Net"), 13e6 * 300);
  {
    // A gable: 2500 at the ends, 3500 in the middle.
    AECDbWallPtr wall = AECDbWall::cast(id.openObject(OdDb::kForWrite).get());
    // Each half is 2500 wide with a mean height of (2500 + 3500) / 2 = 3000, which gives 7.5e6, so
    // the gable comes to 15e6 again and the door still leaves 13e6.
    wall->CreateTopCutLine()->SetRawContour(
      OdGePoint2dArray{OdGePoint2d(0, 2500), OdGePoint2d(2500, 3500), OdGePoint2d(5000, 2500)});
  }
  EXPECT_DOUBLE_EQ(automatic(id, L"Area - Left Gross"), 15e6);
  EXPECT_DOUBLE_EQ(automatic(id, L"Area - Left Net"), 13e6);
}

TEST_F(AecBuildingTest, AStairReadsItsStyleAndShowsItsPlanThroughAnOverride)
{
  AECDbStairStylePtr style = AECDbStairStyle::createObject();
  style->SetTreadThickness(40);
  style->SetLandingThickness(180);
  OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  // The style needs an id before the stair can refer to it, so it is filed in the dictionary
  // first.
  const OdDbObjectId styleId = named->setAt(OdString(L"Stair style"), style);
  named.release();
  style.release();

  AECDbStairPtr stair = AECDbStair::createObject();
  stair->SetStyle(styleId);
  AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
  // Ten risers have nine treads between them, so a run of 900 gives treads of 900 / 9 = 100.
  calc->SetRiserCount(10);
  calc->SetLength(900);
  EXPECT_DOUBLE_EQ(calc->GetTread(), 100.0); // the run over the treads
  // The rule that fixes the tread: the run follows from it.
  calc->SetType(AECStairCalculatorData::kTreadFixed);
  calc->SetTread(28);
  // With the tread fixed at 28, nine treads make a run of 9 * 28 = 252.
  EXPECT_DOUBLE_EQ(calc->GetTread() * (calc->GetRiserCount() - 1), 252.0);
  calc->SetRiserCount(19);
  // Nineteen risers have eighteen treads; a tread of 14 keeps the run at 18 * 14 = 252.
  calc->SetTread(28.0 * 9 / 18);
  EXPECT_DOUBLE_EQ(calc->GetTread(), 14.0);
  const OdDbObjectId id = add(stair);
  // Neither thickness was set on the stair: 40 and 180 are the style's values, found through the
  // style id.
  EXPECT_DOUBLE_EQ(stair->GetCalculatorData()->GetTreadThickness(), 40.0);
  EXPECT_DOUBLE_EQ(stair->GetCalculatorData()->GetLandingThickness(), 180.0);
  stair.release();

  // The plan shows the style's display properties until the stair overrides them with its own.
  AECDisplayManager manager(m_db);
  // The returned string identifies the plan representation and is the key for the display property
  // calls below. Asking again gives the same string, and asking without a class gives an empty
  // one.
  const OdString plan = manager.UpdateDisplayRepresentation(AECDbDispRepStairPlan::desc());
  EXPECT_EQ(plan, manager.GetDisplayRepresentation(AECDbDispRepStairPlan::desc()));
  EXPECT_TRUE(manager.GetDisplayRepresentation(nullptr).isEmpty());
  stair = AECDbStair::cast(id.openObject(OdDb::kForWrite).get());
  // Null means that the stair has no display properties of its own for this representation.
  EXPECT_TRUE(stair->GetCurrentDispProps(plan).isNull());
  // Creates the stair's own properties and returns their id. A second call returns the same id, so
  // values already set on the override are not replaced by new defaults.
  const OdDbObjectId own = stair->OverrideDispProps(plan, true);
  ASSERT_FALSE(own.isNull());
  EXPECT_EQ(stair->OverrideDispProps(plan, true), own); // the override there is stays
  EXPECT_EQ(stair->GetCurrentDispProps(plan), own);
  // A representation the drawing does not know gets no override, and the null id says so.
  EXPECT_TRUE(stair->OverrideDispProps(OdString(L"NoSuchRep"), true).isNull());
  stair.release();
  {
    AECDbDispPropsStairPlanPtr props = AECDbDispPropsStairPlan::cast(own.openObject(OdDb::kForWrite).get());
    ASSERT_FALSE(props.isNull());
    props->SetIsOverrideCutPlane(true);
    // The largest finite double. It is compared for exact equality below, so storing it must not
    // round it or turn it into infinity.
    props->SetCutplaneElevation(1.7976931348623157e308);
  }
  // Opened anew for read after the scope above has closed the write pointer, so the values come
  // from the stored object.
  AECDbDispPropsStairPlanPtr props = AECDbDispPropsStairPlan::cast(own.openObject().get());
  EXPECT_TRUE(props->IsOverrideCutPlane());
  EXPECT_EQ(props->GetCutplaneElevation(), 1.7976931348623157e308);
  props.release();

  // The drawing keeps the stair's own display properties and the style with it.
  OdDbDatabasePtr back = newDrawing();
  readDxfBytes(back, writeDxfBytes(m_db, OdDb::kDHL_1032));
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = space->newIterator();
  ASSERT_FALSE(it->done());
  // The stair is the only entity added to the drawing, so the first one read back must be it.
  AECDbStairPtr read = AECDbStair::cast(it->entity().get());
  ASSERT_FALSE(read.isNull());
  AECDbDispPropsStairPlanPtr readProps =
    AECDbDispPropsStairPlan::cast(read->GetCurrentDispProps(plan).openObject().get());
  ASSERT_FALSE(readProps.isNull());
  // The string obtained from the first drawing is used as the key in the second one, so it has to
  // mean the same representation in both.
  EXPECT_TRUE(readProps->IsOverrideCutPlane());
  EXPECT_DOUBLE_EQ(read->GetCalculatorData()->GetTreadThickness(), 40.0);
}

TEST_F(AecBuildingTest, ATextNoteLivesInTheExtensionDictionary)
{
  const OdDbObjectId id = wall5000x3000();
  {
    OdDbObjectPtr wall = id.openObject(OdDb::kForWrite);
    // The wall has no extension dictionary until one is created, and the next line opens it by id,
    // so this has to come first.
    wall->createExtensionDictionary();
    OdDbDictionaryPtr dictionary = wall->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    AECDbTextNotePtr note = AECDbTextNote::createObject();
    note->SetNote(OdString(L"check on site"));
    // The note is a plain database object and no entity, so it is owned by a dictionary and not by
    // model space. It is filed under the class's key here and looked up by the literal name after
    // reading, which pins the key that files use.
    dictionary->setAt(OdString(AECDbTextNote::key()), note);
  }
  OdDbDatabasePtr back = newDrawing();
  readDxfBytes(back, writeDxfBytes(m_db, OdDb::kDHL_1032));
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = space->newIterator();
  ASSERT_FALSE(it->done());
  OdDbDictionaryPtr dictionary = it->entity()->extensionDictionary().safeOpenObject();
  AECDbTextNotePtr note =
    AECDbTextNote::cast(dictionary->getAt(OdString(L"AEC_TEXT_NOTE"), OdDb::kForRead).get());
  ASSERT_FALSE(note.isNull());
  EXPECT_EQ(note->GetNote(), OdString(L"check on site"));
}

TEST_F(AecBuildingTest, GridAssembliesRoofsAndRailingsAnswerWhatTheyHold)
{
  AECDbCurtainWallUnitPtr unit = AECDbCurtainWallUnit::createObject();
  // Negative counts are refused; the first number is the cells and the second the edges.
  EXPECT_EQ(unit->SetCounts(-1, 2), eInvalidInput);
  EXPECT_EQ(unit->SetCounts(4, 9), eOk);
  EXPECT_EQ(unit->GetCellCount(), 4);
  EXPECT_EQ(unit->GetEdgeCount(), 9);
  // Read through the base class, as a provider does that treats all grid assemblies alike. A unit
  // that was given no curve has a radius of 0.
  const AECDbGridAssembly* grid = unit.get();
  EXPECT_DOUBLE_EQ(grid->GetBaseCurveRadius(), 0.0);

  AECDbRoofPtr roof = AECDbRoof::createObject();
  // A roof without an outline still has a profile, only one without rings, so readers can ask for
  // the count without a null check.
  EXPECT_EQ(roof->GetProfile()->GetRingCount(), 0);
  // Four points give four edges, the last one running from (0, 10) back to (0, 0), and the
  // overhang goes to the edges of the ring, the closing one included.
  roof->SetOutline({{OdGePoint2d(0, 0), OdGePoint2d(10, 0), OdGePoint2d(10, 10), OdGePoint2d(0, 10)}}, 300);
  ASSERT_EQ(roof->GetProfile()->GetRingCount(), 1);
  AECGeCompCurve2dPtr ring = roof->GetProfile()->GetRingByIndex(0);
  ASSERT_EQ(ring->GetSegmentCount(), 4);
  // An index past the last ring gives null.
  EXPECT_TRUE(roof->GetProfile()->GetRingByIndex(1).isNull());
  AECGeRoofSegmentPtr last = AECGeRoofSegment::cast(ring->GetSegmentByIndex(3).get());
  ASSERT_FALSE(last.isNull());
  EXPECT_DOUBLE_EQ(last->GetOverhang(), 300.0);
  EXPECT_EQ(last->GetEndPoint(), OdGePoint2d(0, 0)); // the ring closes
  FacetModeler::Profile2D raw;
  roof->GetProfile()->GetRawProfile(raw);
  ASSERT_EQ(raw.size(), 1u);
  // The points run counter-clockwise, so the signed area is positive: 10 * 10 = 100.
  EXPECT_DOUBLE_EQ(raw.signedArea(), 100.0);

  // Fixed posts at both ends and the corner; dynamic posts so that no span exceeds 1000
  // (3600: three, 2400: two); balusters so that none is further than 150 apart.
  const OdDbObjectId id = railing();
  AECDbRailingPtr railing = AECDbRailing::cast(id.openObject().get());
  // The railing is laid out for drawing in this cache, and the counts and lengths are read from it
  // rather than from the railing.
  AECDrawRailingPtr cache = AECDrawRailing::cast(AECInternalTools::GetDrawCache(railing).get());
  ASSERT_FALSE(cache.isNull());
  EXPECT_EQ(cache->GetFixedPostCount(), 3);
  // 3600 is split into four spans of 900 by three posts, and 2400 into three spans of 800 by two
  // posts; one post less on either leg would leave a span above 1000.
  EXPECT_EQ(cache->GetDynamicPostCount(), 5);
  // A span of 900 has six gaps of 150 and so five balusters. A span of 800 needs six gaps as well,
  // of about 133, since five would be 160 each. That makes 4 * 5 + 3 * 5 = 35.
  EXPECT_EQ(cache->GetBalusterCount(), 4 * 5 + 3 * 5);
  EXPECT_DOUBLE_EQ(cache->GetGuardrailLength(), 6000.0);
  EXPECT_DOUBLE_EQ(cache->GetHandrailLength(), 0.0); // no handrail
  // There are two bottom rails, and both run the whole path: 2 * 6000.
  EXPECT_DOUBLE_EQ(cache->GetBottomrailLength(), 12000.0);
  EXPECT_DOUBLE_EQ(railing->GetFixedPost()->GetTopExtension() + railing->GetFixedPost()->GetBottomExtension(),
                   70.0);
  // A roof has no such layout, so the answer is null; callers have to check before using the
  // cache.
  EXPECT_TRUE(AECInternalTools::GetDrawCache(AECDbRoof::createObject()).isNull());
  // A custom profile is named by its dictionary record.
  EXPECT_EQ(AECInternalTools::GetDictRecordName(railing->GetBaluster()->GetProfile()), OdString(L"Round 40"));
  EXPECT_TRUE(AECInternalTools::GetDictRecordName(m_db->getModelSpaceId()).isEmpty()); // a table's
  EXPECT_TRUE(AECInternalTools::GetDictRecordName(OdDbObjectId()).isEmpty());
}

TEST_F(AecBuildingTest, SpacesZonesMembersAndMassElementsAnswerTheirValues)
{
  const std::vector<OdDbObjectId> ids = makeAll();
  const OdDbObjectId space = ids[4], zone = ids[5];
  // The outline of 5000 by 4000 gives an area of 20e6 and a perimeter of 2 * (5000 + 4000) =
  // 18000.
  EXPECT_DOUBLE_EQ(automatic(space, L"Base Area"), 20e6);
  EXPECT_DOUBLE_EQ(automatic(space, L"Base Perimeter"), 18000.0);
  EXPECT_DOUBLE_EQ(automatic(space, L"Base Volume"), 20e6 * 2600);
  // The zone has no outline of its own; its figures come from the one space it holds.
  EXPECT_DOUBLE_EQ(automatic(zone, L"Net Area"), 20e6);
  EXPECT_DOUBLE_EQ(automatic(zone, L"Gross Calculated Perimeter"), 18000.0);
  {
    // A zone that holds itself is refused; one that holds another counts its spaces once.
    AECDbZonePtr z = AECDbZone::cast(zone.openObject(OdDb::kForWrite).get());
    // A zone inside itself would make the totals run in a circle, so it is refused when it is
    // added.
    EXPECT_EQ(z->AddZone(zone), eInvalidInput);
    AECDbZonePtr outer = AECDbZone::createObject();
    outer->AddZone(zone);
    // The inner zone is closed before the totals of the outer one are asked for, because that
    // opens the zones it holds.
    z.release();
    const OdDbObjectId outerId = add(outer);
    outer.release();
    // The outer zone has no space directly, only the nested zone, so the 20e6 is reached through
    // it.
    EXPECT_DOUBLE_EQ(automatic(outerId, L"Base Area"), 20e6);
  }

  {
    // A multi-view block placed on the opening: its anchor refers to it.
    AECDbMvBlockRefPtr block = AECDbMvBlockRef::cast(ids[9].openObject(OdDb::kForWrite).get());
    AECDbAnchorToRefPtr anchor = AECDbAnchorToRef::AnchorTo(block, ids[8]);
    ASSERT_FALSE(anchor.isNull());
    EXPECT_EQ(block->GetAnchor(), anchor->objectId());
    // Anchoring the block to the same opening again returns the anchor it already has.
    EXPECT_EQ(AECDbAnchorToRef::AnchorTo(block, ids[8])->objectId(), anchor->objectId());
    // This block was never added to a drawing, so it gets no anchor.
    EXPECT_TRUE(AECDbAnchorToRef::AnchorTo(AECDbMvBlockRef::createObject(), ids[8]).isNull());
  }
  {
    AECDbAnchorToRefPtr anchor = AECDbAnchorToRef::cast(
      AECDbMvBlockRef::cast(ids[9].openObject().get())->GetAnchor().openObject().get());
    ASSERT_FALSE(anchor.isNull());
    EXPECT_EQ(anchor->GetReference(), ids[8]);
  }
  AECSDbMemberPtr member = AECSDbMember::cast(ids[6].openObject(OdDb::kForWrite).get());
  EXPECT_EQ(member->GetType(), AECSDbMember::kBeam);
  // An unknown type is refused; the test goes on to use the member as it was.
  EXPECT_EQ(member->SetType(3), eInvalidInput);
  ASSERT_EQ(member->GetPath()->GetSegmentCount(), 1);
  EXPECT_DOUBLE_EQ(member->GetPathLength(), 5.0);
  EXPECT_EQ(member->GetPath()->GetSegmentByIndex(0)->GetStartPoint(), OdGePoint2d(0, 0));
  // Re-initialised from a contour with roof segments, the path is of them.
  member->GetPath()->Init(
    FacetModeler::Contour2D(OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(1, 1)}, false),
    AECGeRoofSegment::desc());
  // The contour is open, so three points give two segments; they replace the single one the member
  // was made with.
  EXPECT_EQ(member->GetPath()->GetSegmentCount(), 2);
  EXPECT_FALSE(AECGeRoofSegment::cast(member->GetPath()->GetSegmentByIndex(1).get()).isNull());
  AECDbMassElemPtr mass = AECDbMassElem::cast(ids[7].openObject(OdDb::kForWrite).get());
  EXPECT_EQ(mass->SetShape(13), eInvalidInput);
  // The refused value has not touched the shape set before.
  EXPECT_EQ(mass->GetShape(), 5);
  AECDbOpeningPtr opening = AECDbOpening::cast(ids[8].openObject(OdDb::kForWrite).get());
  EXPECT_EQ(opening->SetShapeType(-1), eInvalidInput);
  EXPECT_EQ(opening->GetShapeType(), 3);
}

TEST_F(AecBuildingTest, SlabsAnswerTheirProfileStylesAndTheDrawingsAreaScale)
{
  AECDbSlabPtr slab = AECDbSlab::createObject();
  // A right triangle with sides 4 and 3. The baseline is the first edge, 4 long; the perimeter is
  // 4 + 3 + 5 = 12 and the area 4 * 3 / 2 = 6.
  slab->GetFace()->SetRawProfile({OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(4, 0), OdGePoint2d(4, 3)}});
  EXPECT_DOUBLE_EQ(slab->GetSlabFace()->GetBaselineLength(), 4.0);
  EXPECT_DOUBLE_EQ(slab->GetSlabFace()->GetPerimeter(), 12.0);
  FacetModeler::Profile2D raw;
  slab->GetSlabFace()->GetGeProfile()->GetRawProfile(raw);
  EXPECT_DOUBLE_EQ(raw.signedArea(), 6.0);

  AECBaseDatabase aec(m_db);
  // With false the call only looks, and a new drawing has no settings. With true they are made on
  // the first call, and later calls return the same id.
  EXPECT_TRUE(aec.GetAECBaseSettings(false).isNull());
  const OdDbObjectId settings = aec.GetAECBaseSettings(true);
  ASSERT_FALSE(settings.isNull());
  EXPECT_EQ(aec.GetAECBaseSettings(true), settings);
  EXPECT_DOUBLE_EQ(AECDbVarsSetup::cast(settings.openObject().get())->GetScaleArea(), 1.0);

  AECDbSlabEdgeStylePtr edge = AECDbSlabEdgeStyle::createObject();
  double distance = -1;
  // The result says whether an overhang is set, so the distance is to be used only when it is
  // true.
  EXPECT_FALSE(edge->GetOverhang(distance));
  edge->SetOverhang(true, 150);
  EXPECT_TRUE(edge->GetOverhang(distance));
  EXPECT_DOUBLE_EQ(distance, 150.0);
}

TEST_F(AecBuildingTest, DoorAndWindowStylesKeepTheirShapesTypesAndSizesInTheDrawing)
{
  AECDbDoorStylePtr door = AECDbDoorStyle::createObject();
  EXPECT_EQ(door->SetShapeAndType(13, 1), eInvalidInput);
  // Shape and type are checked separately: 13 is refused as a shape above, and here 21 is refused
  // as a type although the shape 5 is valid.
  EXPECT_EQ(door->SetShapeAndType(5, 21), eInvalidInput);
  EXPECT_EQ(door->SetShapeAndType(5, 6), eOk);
  door->SetFrameDepth(90);
  door->SetAutoAdjustToWidthOfWall(true);
  AECDbWindowStylePtr window = AECDbWindowStyle::createObject();
  EXPECT_EQ(window->SetWindowType(16), eInvalidInput);
  // 15 is accepted and 16 is not, so 15 is the highest window type.
  EXPECT_EQ(window->SetWindowType(15), eOk);
  EXPECT_EQ(window->SetWindowShape(-1), eInvalidInput);
  window->SetGlassThickness(8);
  {
    // The inner scope closes the dictionary, and the releases after it close the styles, before
    // the drawing is written.
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    named->setAt(OdString(L"Door style"), door);
    named->setAt(OdString(L"Window style"), window);
  }
  door.release();
  window.release();
  // The opening's own shape, apart from its style's.
  AECDbDoorPtr opening = AECDbDoor::createObject();
  EXPECT_EQ(opening->SetShapeType(13), eInvalidInput);
  // The door is given a shape of 7 while the door style has 5, so that the two cannot be confused
  // after reading. No style is assigned to it here.
  EXPECT_EQ(opening->SetShapeType(7), eOk);
  add(opening);
  opening.release();

  OdDbDatabasePtr back = newDrawing();
  readDxfBytes(back, writeDxfBytes(m_db, OdDb::kDHL_1032));
  OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().safeOpenObject();
  AECDbDoorStylePtr doorBack =
    AECDbDoorStyle::cast(named->getAt(OdString(L"Door style"), OdDb::kForRead).get());
  ASSERT_FALSE(doorBack.isNull());
  EXPECT_EQ(doorBack->GetDoorShape(), 5);
  EXPECT_EQ(doorBack->GetDoorType(), 6);
  EXPECT_DOUBLE_EQ(doorBack->GetFrameDepth(), 90.0);
  EXPECT_TRUE(doorBack->GetAutoAdjustToWidthOfWall());
  AECDbWindowStylePtr windowBack =
    AECDbWindowStyle::cast(named->getAt(OdString(L"Window style"), OdDb::kForRead).get());
  ASSERT_FALSE(windowBack.isNull());
  EXPECT_EQ(windowBack->GetWindowType(), 15);
  EXPECT_DOUBLE_EQ(windowBack->GetGlassThickness(), 8.0);
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = space->newIterator();
  ASSERT_FALSE(it->done());
  // The door is the only entity in model space, so the iterator's first one is enough.
  EXPECT_EQ(AECDbDoor::cast(it->entity().get())->GetShapeType(), 7);
}

// A window assembly style's grids as the grid processor walks them: the main grid names a manual
// division of the component set, one column has an assignment of its own with a nested grid on
// a repeat division; all of it kept by the drawing.
TEST_F(AecBuildingTest, AWindowAssemblyStyleKeepsItsGridsAssignmentsAndDivisions)
{
  AECDbWindowAssemblyStylePtr style = AECDbWindowAssemblyStyle::createObject();
  EXPECT_EQ(style->SetShapeType(13), eInvalidInput);
  EXPECT_EQ(style->SetShapeType(4), eOk);
  // The set holds the divisions, infills and frames, and the grids refer to them by number. Parts
  // therefore go into the set before a grid uses their index.
  AECGaComponentSetPtr set = style->GetComponentSet();
  AECGeNestedGridDivisionManualPtr manual = AECGeNestedGridDivisionManual::createObject();
  for (double offset : {100.0, 250.0, 400.0}) {
    AECGeNestedGridDivisionManualEdgeDefPtr edge = AECGeNestedGridDivisionManualEdgeDef::createObject();
    edge->SetOffset(offset);
    manual->GetManualEdgeDefinitions().Insert(edge);
  }
  // The refused origin leaves the edges measured as before, which the cell sizes below depend on.
  EXPECT_EQ(manual->GetManualEdgeDefinitionIndex(0)->SetOffsetOrigin(1), eInvalidInput);
  set->GetDivisions().Insert(manual);
  AECGeNestedGridDivisionRepeatPtr repeat = AECGeNestedGridDivisionRepeat::createObject();
  repeat->SetCellDimension(30);
  repeat->SetOffsets(10, 0);
  set->GetDivisions().Insert(repeat);
  // Each division gets an internal index of its own, by which grids name it.
  EXPECT_EQ(manual->GetIndex(), 1);
  EXPECT_EQ(repeat->GetIndex(), 2);
  EXPECT_EQ(set->GetDivisionByInternalIndex(2).get(), repeat.get());
  EXPECT_TRUE(set->GetDivisionByInternalIndex(0).isNull());
  EXPECT_TRUE(set->GetDivisionByInternalIndex(9).isNull());
  // Edges at 100, 250 and 400 cut a length of 450 into 100, 150, 150 and the remaining 50.
  EXPECT_EQ(manual->GetCellSizes(450), (std::vector<double>{100, 150, 150, 50}));
  // The start offset of 10 is taken off first, so 90 is left for exactly three cells of 30.
  EXPECT_EQ(repeat->GetCellSizes(100), (std::vector<double>{30, 30, 30}));
  // Here 100 is left: three cells of 30 and a last one of 10 for the rest.
  EXPECT_EQ(repeat->GetCellSizes(110), (std::vector<double>{30, 30, 30, 10}));
  repeat->SetAutoAdjustCells(true);
  // With automatic adjustment the same 100 is shared out evenly over three cells, so no narrow
  // rest remains. The setting stays on and appears as "auto 1" in the text expected below.
  EXPECT_EQ(repeat->GetCellSizes(110), (std::vector<double>{100.0 / 3, 100.0 / 3, 100.0 / 3}));
  AECGeNestedGridInfillArchPtr panel = AECGeNestedGridInfillArch::createObject();
  EXPECT_EQ(panel->SetAlignment(3), eInvalidInput);
  EXPECT_EQ(panel->SetAlignment(AECGeNestedGridInfillDef::kBack), eOk);
  panel->SetPanelThickness(24);
  set->GetInfills().Insert(panel);
  set->GetFrameComponents().Insert(AECGeNestedGridEdgeDef::createObject());

  AECGeNestedGridDefPtr main = style->GetGridDefinition();
  main->SetDivision(manual->GetIndex());
  AECGeNgCellAssignmentPtr column = AECGeNgCellAssignment::createObject();
  column->SetName(OdString(L"SmCellAssignment_2"));
  // Only the kind 1, the explicit list of indices, can be made here; kind 2 gives null.
  EXPECT_TRUE(column->CreateIndexSpecifier(2).isNull());
  AECIndexSpecifierExplicitPtr cells = AECIndexSpecifierExplicit::cast(column->CreateIndexSpecifier(1).get());
  ASSERT_FALSE(cells.isNull());
  // The list is still empty, so position 1 would leave a gap and is refused; position 0 is
  // accepted and holds the column number 1.
  EXPECT_EQ(cells->SetIndexByIndex(1, 5), eInvalidInput);
  EXPECT_EQ(cells->SetIndexByIndex(0, 1), eOk);
  column->CreateGridDefinition()->SetDivision(repeat->GetIndex());
  // Infills are numbered differently from divisions: the panel answers to 0, as the lookup in
  // walk() shows.
  column->SetInfill(0);
  main->GetCellAssignments().Insert(column);
  // The default assignment is kept apart and not counted, so only the column's own assignment
  // makes up the 1.
  EXPECT_EQ(main->GetCellAssignmentCount(), 1);
  EXPECT_FALSE(main->GetDefaultCellAssignment().isNull());
  // The same object is returned on each call, so changes made through one pointer are seen through
  // the next.
  EXPECT_EQ(main->GetDefaultCellAssignment().get(), main->GetDefaultCellAssignment().get());
  main->GetDefaultBoundaryEdgeAssignment()->SetEdgeDefinition(0);

  OdDbObjectId id;
  {
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    id = named->setAt(OdString(L"Storefront"), style);
  }
  // The style is closed before its id is opened for read further down.
  style.release();
  // What a reader of the style finds, in a copy and in a drawing read back.
  auto walk = [](const OdDbObject* object) {
    std::ostringstream out;
    // The raw pointer outlives the temporary smart pointer because the caller keeps the object
    // alive for the whole call, even when it passes a clone made in the argument.
    const AECDbWindowAssemblyStyle* s = AECDbWindowAssemblyStyle::cast(object).get();
    // A wrong or null object gives a text that cannot match, so the comparison fails with a
    // readable message instead of a crash.
    if (!s)
      return std::string("not a window assembly style");
    const AECGeNestedGridDefPtr grid = s->GetGridDefinition();
    const AECGaComponentSetPtr components = s->GetComponentSet();
    out << "shape " << s->GetShapeType() << " main " << grid->GetDivisionIndex() << " cells "
        << grid->GetCellAssignmentCount();
    for (int i = 0; i < grid->GetCellAssignmentCount(); ++i) {
      const AECGeNgCellAssignmentPtr cell = grid->GetCellAssignmentByIndex(i);
      const AECIndexSpecifierExplicitPtr e = AECIndexSpecifierExplicit::cast(cell->GetIndexSpecifier().get());
      // -1 marks a missing part in the text, as indices are never negative.
      out << " " << cell->GetName().toUtf8() << " [" << (e.isNull() ? -1 : e->GetIndexByIndex(0))
          << "] nested "
          << (cell->GetGridDefinition().isNull() ? -1 : cell->GetGridDefinition()->GetDivisionIndex());
    }
    for (int i = 0; i < components->GetDivisions().GetSize(); ++i) {
      const AECGeNestedGridDivisionPtr d = components->GetDivisions().GetAt(i);
      out << " division " << d->GetIndex() << " " << d->isA()->name().toUtf8() << " at "
          << d->GetStartOffset();
      if (const AECGeNestedGridDivisionManual* m = AECGeNestedGridDivisionManual::cast(d.get()).get())
        for (const auto& edge : m->GetEdges())
          out << " " << edge.offset;
      if (const AECGeNestedGridDivisionRepeat* r = AECGeNestedGridDivisionRepeat::cast(d.get()).get())
        out << " cell " << r->GetCellDimension() << " auto " << r->AutoAdjustCells();
    }
    const AECGeNestedGridInfillArchPtr infill =
      AECGeNestedGridInfillArch::cast(components->GetInfillByInternalIndex(0).get());
    out << " panel " << (infill.isNull() ? -1 : infill->GetPanelThickness()) << " aligned "
        << (infill.isNull() ? -1 : infill->GetAlignment()) << " frames "
        << components->GetFrameComponents().GetSize();
    return out.str();
  };
  // The text traces the links: the main grid uses division 1, the column with index 1 has a nested
  // grid on division 2, and that one starts at its offset of 10. The alignment 2 is kBack.
  const std::string expected =
    "shape 4 main 1 cells 1 SmCellAssignment_2 [1] nested 2 division 1 "
    "AECGeNestedGridDivisionManual at 0 100 250 400 division 2 "
    "AECGeNestedGridDivisionRepeat at 10 cell 30 auto 1 panel 24 aligned 2 frames 1";
  OdDbObjectPtr source = id.openObject();
  EXPECT_EQ(walk(source), expected);
  EXPECT_EQ(walk(OdDbObject::cast(source->clone())), expected);
  source.release();
  const std::string written = writeDxfBytes(m_db, OdDb::kDHL_1032);
  OdDbDatabasePtr back = newDrawing();
  readDxfBytes(back, written);
  OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().safeOpenObject();
  EXPECT_EQ(walk(named->getAt(OdString(L"Storefront"), OdDb::kForRead)), expected);
  // Writing the drawing read back has to give the same bytes, which also catches losses that
  // walk() does not print.
  EXPECT_EQ(writeDxfBytes(back, OdDb::kDHL_1032), written);
}

// What an object holds, as one line, to compare copies and files with their sources.
std::string facts(const OdDbObject* object)
{
  // A line starts with the class name, and then each block adds its part if the object is of that
  // class. The blocks are not exclusive: a curtain wall layout, for one, prints both its grid and
  // its curve setting.
  std::ostringstream out;
  out << object->isA()->name().toUtf8();
  if (const AECDbWall* w = AECDbWall::cast(object).get()) {
    out << " auto " << w->UseAutomaticCleanups() << " bound " << w->GetBoundSpaces() << " overrides";
    for (int i = 0; i < w->GetStyleOverrideCount(); ++i) {
      const AECWallStyleOverridePtr o = w->GetStyleOverrides().GetAt(i);
      const AECWallCleanupRadiusOverridePtr r = AECWallCleanupRadiusOverride::cast(o.get());
      // An override without a radius prints -1, so the order of plain and radius overrides can be
      // seen too.
      out << " " << o->GetPosition() << "/" << (r.isNull() ? -1 : r->GetRadius());
    }
    if (!w->GetTopCutLine().isNull())
      out << " cut " << w->GetTopCutLine()->GetRawContour().size();
  }
  if (const AECDbGridAssembly* g = AECDbGridAssembly::cast(object).get())
    out << " grid " << g->GetWidth() << " " << g->GetHeight() << " " << g->GetCellCount() << " "
        << g->GetEdgeCount() << " " << g->GetBaseCurveRadius();
  if (const AECDbCurtainWallLayout* l = AECDbCurtainWallLayout::cast(object).get())
    out << " simple " << l->IsSimpleCurve();
  if (const AECDbRoof* r = AECDbRoof::cast(object).get()) {
    out << " roof " << r->GetThickness();
    for (int i = 0; i < r->GetProfile()->GetRingCount(); ++i)
      for (int j = 0; j < r->GetProfile()->GetRingByIndex(i)->GetSegmentCount(); ++j) {
        const AECGeRoofSegmentPtr s =
          AECGeRoofSegment::cast(r->GetProfile()->GetRingByIndex(i)->GetSegmentByIndex(j).get());
        // The start points are enough to describe a ring, since each edge ends where the next one
        // starts.
        out << " " << s->GetStartPoint().x << "," << s->GetStartPoint().y << "^" << s->GetOverhang();
      }
  }
  if (const AECDbRailing* r = AECDbRailing::cast(object).get()) {
    // For the baluster's profile only its presence is printed, not its id, because ids need not
    // agree between two drawings.
    out << " railing " << r->GetPath().size() << " " << r->IsGuardrailPresent() << r->IsHandrailPresent()
        << r->IsBottomrailPresent() << r->IsFixedPostsAtCornersPresent() << " " << r->GetBottomrailCount()
        << " " << r->GetDynamicPostsMaxDistance() << " " << r->GetBalustersMaxDistance() << " "
        << r->GetHandrailOffsetSide() << " " << r->GetGuardrailOffsetSide() << " "
        << r->GetFixedPost()->GetTopExtension() << " " << r->GetBaluster()->GetProfileType() << " "
        << !r->GetBaluster()->GetProfile().isNull();
  }
  if (const AECDbSpace* s = AECDbSpace::cast(object).get())
    out << " space " << s->GetName().toUtf8() << " " << s->GetArea() << " " << s->GetDefaultDefaultHeight()
        << " " << s->GetFloorThickness();
  if (const AECDbEntity* e = AECDbEntity::cast(object).get())
    for (int i = 0; i < e->GetOverrideCount(); ++i) {
      const AECSpaceOverrideCalculationModifierPtr calc =
        AECSpaceOverrideCalculationModifier::cast(e->GetOverrideByIndex(i).get());
      out << " override";
      // The modifiers appear under their dictionary names for the same reason; an override of
      // another kind prints no names.
      for (int m = 0; !calc.isNull() && m < calc->GetModifierCount(); ++m)
        out << " " << AECInternalTools::GetDictRecordName(calc->GetModifierByIndex(m)).toUtf8();
    }
  if (const AECDbZone* z = AECDbZone::cast(object).get())
    out << " zone " << z->GetName().toUtf8() << " " << z->GetSpaces().size() << " " << z->GetZones().size();
  if (const AECSDbMember* m = AECSDbMember::cast(object).get())
    out << " member " << m->GetType() << " " << m->GetStartOffset() << " " << m->GetPathLength();
  if (const AECDbMassElem* m = AECDbMassElem::cast(object).get())
    out << " mass " << m->GetShape() << " " << m->GetWidth() << m->GetDepth() << m->GetHeight();
  if (const AECDbOpening* o = AECDbOpening::cast(object).get())
    out << " opening " << o->GetShapeType() << " " << o->GetWidth();
  if (const AECDbMvBlockRef* b = AECDbMvBlockRef::cast(object).get())
    out << " block " << b->GetBlockName().toUtf8();
  return out.str();
}

TEST_F(AecBuildingTest, CopiesAndDrawingFilesKeepEverythingAndMutationsNeverCrash)
{
  const std::vector<OdDbObjectId> ids = makeAll();
  std::vector<std::string> before;
  for (const OdDbObjectId& id : ids) {
    // Source and copy are both open during the comparison. The source's line is kept as well, to
    // be compared with what the file gives back.
    OdDbObjectPtr source = id.openObject();
    OdDbObjectPtr copy = OdDbObject::cast(source->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(facts(copy), facts(source));
    before.push_back(facts(source));
  }

  const std::string written = writeDxfBytes(m_db, OdDb::kDHL_1032);
  for (const char* marker :
       {"\n100\nAecDbRailing\n", "\n100\nAecDbRoof\n", "\n100\nAecDbZone\n", "\nAEC_MEMBER\n"})
    EXPECT_NE(written.find(marker), std::string::npos) << marker;
  OdDbDatabasePtr back = newDrawing();
  readDxfBytes(back, written);
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  std::vector<std::string> after;
  // Model space is walked in the order the objects were added, so the two lists can be compared
  // position by position.
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    after.push_back(facts(it->entity()));
  EXPECT_EQ(after, before);
  // Equal bytes mean that reading and writing again changes nothing, even in values that facts()
  // leaves out.
  EXPECT_EQ(writeDxfBytes(back, OdDb::kDHL_1032), written);

  // A count of a million edges in a roof's ring, with no edges after it, makes no million
  // edges: the groups of the part bound what its lists can hold, and the roof fails to read.
  {
    std::string inflated = written;
    const std::size_t roof = inflated.find("\nAecDbRoof\n");
    ASSERT_NE(roof, std::string::npos);
    const std::size_t count = inflated.find("\n 91\n3\n", roof);
    ASSERT_NE(count, std::string::npos);
    inflated.replace(count, 8, "\n 91\n1000000\n");
    OdDbDatabasePtr db = newDrawing();
    try {
      readDxfBytes(db, inflated);
      // A reader that does not refuse the file may keep the roof, provided its ring stays far
      // below the count claimed in the file.
      OdDbBlockTableRecordPtr inflatedSpace = db->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = inflatedSpace->newIterator(); !it->done(); it->step())
        if (const AECDbRoof* r = AECDbRoof::cast(it->entity().get()).get())
          EXPECT_LT(r->GetProfile()->GetRingByIndex(0)->GetSegmentCount(), 1000);
    } catch (const OdError&) {
      // refused: an answer as good
    }
  }

  // The seed is fixed, so a failing mutation can be found again by its number when the same test
  // is run again. Adding or removing a call of rng() changes the mutations after it.
  std::mt19937 rng(20261231);
  int failures = 0;
  for (int n = 0; n < 1000; ++n) {
    std::string bytes = written;
    // One to three edits for each file. The check for empty bytes protects the remainder by size
    // below, as an edit may have erased much of the text.
    for (int e = 0, edits = 1 + int(rng() % 3); e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 3) {
      case 0:
        // One of fourteen characters that also occur in numbers and line breaks, so that group
        // codes and values are changed as well as names.
        bytes[at] = "0123456789-.\n "[rng() % 14];
        break;
      case 1:
        bytes.erase(at, 1 + rng() % 48);
        // Erasing stops at the end of the text when fewer characters are left, so a position near
        // the end needs no special case.
        break;
      default:
        // A piece of the file itself is repeated elsewhere, up to 48 characters long, which
        // doubles or misplaces whole groups.
        bytes.insert(at, bytes.substr(rng() % bytes.size(), 1 + rng() % 48));
        break;
      }
    }
    OdDbDatabasePtr db = newDrawing();
    try {
      readDxfBytes(db, bytes);
    } catch (const OdError&) {
      // Refusing a damaged file with an OdError is a proper answer and only counted; another kind
      // of exception is not caught here and fails the test.
      ++failures;
      continue;
    }
    OdDbDatabasePtr again = newDrawing();
    try {
      // A damaged file that was accepted must leave a drawing in order: what is written from it
      // has to be readable.
      readDxfBytes(again, writeDxfBytes(db, OdDb::kDHL_1032));
    } catch (const OdError& e) {
      // The failure is added without ending the loop, so one run reports each mutation that goes
      // wrong.
      ADD_FAILURE() << "mutation " << n << ": the written file does not read: " << e.description().toUtf8();
    }
  }
  // Some files must have been refused; with none, the edits would not have reached anything the
  // reader checks.
  EXPECT_GT(failures, 0);
}
} // namespace
} // namespace noru::test
