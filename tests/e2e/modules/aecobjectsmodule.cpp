// The test support a run loads with "-ld" to meet architectural objects: no drawing of the
// program's own making holds one, so NORUTESTAECMAKE loads the four architectural base modules by
// name and makes, in the open drawing's model space, a wall of 5000 x 3000 with a roof line, a
// U-shaped stair, a slab with a hole, a door anchored to the wall and a window assembly divided
// by hand, then one object of each other architectural kind (a straight stair of 10 risers with
// a tread of 28 among them). NORUTESTAECLIST writes one line for each architectural object of
// model space: its class and the values the providers read, then one with the automatic values a
// schedule reads. NORUTESTAECEXAMPLE makes the shipped example drawing's objects: one of each
// kind the property providers serve, laid apart so that each can be picked on its own.
#include <QString>
#include <QStringList>

#include "AECDbEntity.h"
#include "AECDbGridAssembly.h"
#include "AECDbGridAssemblyStyle.h"
#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbRailing.h"
#include "AECDbRoof.h"
#include "AECDbSpace.h"
#include "AECDbSlab.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "AECPropertyExtensionBase.h"
#include "DbBlockTableRecord.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbDictionary.h"
#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "vycommandmodule.h"

namespace
{
// A null context, or one without a user I/O, drops the line without an error, so callers need not
// check before they report. The text goes through a wide string whose temporary lives until the
// call ends, long enough for OdString to take its characters.
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

// The way back from the SDK's string to Qt's, by the same wide characters that say uses in the
// other direction.
QString text(const OdString& s) { return QString::fromStdWString(s.c_str()); }

// Ten significant digits with trailing zeros dropped: 300.0 is written 300, and an area of
// 23000000 stays in full where Qt's default of six digits would give 2.3e+07. From 1e+10 upward
// the exponent form appears here too.
QString number(double value) { return QString::number(value, 'g', 10); }

// Callers give each corner once: the first point is not repeated at the end, and nothing here
// closes the ring. The wall's roof line passes through it as well and is meant as an open line, so
// adding a closing point here would spoil that contour.
OdGePoint2dArray ring(std::initializer_list<OdGePoint2d> points)
{
  OdGePoint2dArray out;
  for (const OdGePoint2d& p : points)
    out.append(p);
  return out;
}

// Expects the model space record open for write, since each entity is appended to it. The wall
// comes first because the door's anchor needs its object id. Nothing is caught here: an OdError
// goes up to makeArchitecturalObjects, which reports it.
void makeObjects(OdDbBlockTableRecord* space)
{
  AECDbWallPtr wall = AECDbWall::createObject();
  wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(5000, 0, 0));
  wall->SetWidth(300);
  wall->SetBaseHeight(3000);
  AECWallCutLinePtr roof = AECWallCutLine::createObject();
  // The points are pairs of distance along the wall and height: 2500 at both ends and 3500 in the
  // middle of the 5000 baseline. describe asks for the height at 2500, so moving the middle point
  // changes the ridge it prints.
  roof->SetRawContour(ring({OdGePoint2d(0, 2500), OdGePoint2d(2500, 3500), OdGePoint2d(5000, 2500)}));
  wall->SetTopCutLine(roof);
  // The id exists only once the wall is in the database, so this append cannot move below the
  // door's anchoring.
  const OdDbObjectId wallId = space->appendOdDbEntity(wall);

  AECDbStairPtr stair = AECDbStair::createObject();
  stair->SetWidth(1000);
  stair->SetTerminate(AECDbStair::kTerminateLanding);
  // A height of 2800 over 16 risers comes to 175 each, a round figure to recognise in the riser
  // value that describe prints.
  stair->GetCalculatorData()->SetHeight(2800);
  stair->GetCalculatorData()->SetLength(3900);
  stair->GetCalculatorData()->SetRiserCount(16);
  AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::createObject();
  u->SetBaseWidth(2100);
  u->SetTurn(AECStairCreatorUShaped::kQuarterLandings);
  // The end point repeats two figures set above, 2100 from the base width and 2800 from the
  // calculator's height; a change to one of them has to be carried over here.
  u->SetEndPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 2100, 2800));
  // describe casts the creator back to the U-shaped class to read its turn, so this is the stair
  // for which it has a turn to print.
  stair->SetCreator(u);
  stair->SetLocation(OdGePoint3d(7000, 0, 0));
  space->appendOdDbEntity(stair);

  AECDbSlabPtr slab = AECDbSlab::createObject();
  slab->SetThickness(200);
  // The first ring is the outline, counter-clockwise, and the second the hole, clockwise. The
  // outline covers 6000 x 4000 = 24000000 and the hole 1000 x 1000 = 1000000, which leaves
  // 23000000 net.
  slab->GetFace()->SetRawProfile(
    {ring({OdGePoint2d(0, 0), OdGePoint2d(6000, 0), OdGePoint2d(6000, 4000), OdGePoint2d(0, 4000)}),
     ring({OdGePoint2d(1000, 1000), OdGePoint2d(1000, 2000), OdGePoint2d(2000, 2000),
           OdGePoint2d(2000, 1000)})});
  space->appendOdDbEntity(slab);

  AECDbDoorPtr door = AECDbDoor::createObject();
  door->SetWidth(900);
  door->SetHeight(2100);
  // The door enters the drawing before it is anchored, and the wall is there already, so both ends
  // of the anchor have object ids.
  space->appendOdDbEntity(door);
  AECDbAnchorEntToCurvePtr anchor = door->AnchorToCurve(wallId);
  anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1200);
  // The Y offset carries a third argument that tells which side it is measured to, while the X
  // offset above does without. describe reads both back as signed offsets 0 and 1.
  anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 50, AECDbAnchorEntToCurve::kYToFarSide);

  AECDbWindowAssemblyPtr assembly = AECDbWindowAssembly::createObject();
  assembly->SetWidth(3000);
  assembly->SetHeight(1500);
  // This division belongs to the assembly itself and has edges at 900 and 1800. The style made
  // below gets a separate one with a third edge at 2900, so in the output the cells read from the
  // assembly can be told from the edges read from its style.
  AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::createObject();
  division->SetOffsets(100, 100);
  division->AddEdge(900);
  division->AddEdge(1800);
  AECGeNestedGridDefPtr primary = AECGeNestedGridDef::createObject();
  primary->SetDivision(division);
  assembly->GetGridAssemblyDef()->SetPrimaryGrid(primary);
  // Its style's main grid, as the grid processor reads it: a manual division in the style's
  // components, named by its internal index.
  AECDbWindowAssemblyStylePtr style = AECDbWindowAssemblyStyle::createObject();
  AECGeNestedGridDivisionManualPtr styleDivision = AECGeNestedGridDivisionManual::createObject();
  for (double offset : {900.0, 1800.0, 2900.0})
    styleDivision->AddEdge(offset);
  // The division goes into the component set before its index is read for the grid definition.
  // describe walks the same link backwards, from the grid's division index to the component, so an
  // index that matches no component would leave its edge list empty.
  style->GetComponentSet()->GetDivisions().Insert(styleDivision);
  style->GetGridDefinition()->SetDivision(styleDivision->GetIndex());
  // Opened for write because the style is stored in it. The style gets its object id from being
  // set in the dictionary, and the assembly refers to it by that id, so the entry has to be made
  // first.
  OdDbDictionaryPtr named = space->database()->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  assembly->SetStyle(named->setAt(OdString(L"Storefront"), style));
  space->appendOdDbEntity(assembly);
}

// One of each other kind, after the five above.
int makeOtherObjects(OdDbBlockTableRecord* space)
{
  // Entities wait here and are appended together at the end, in the order they were pushed. The
  // room is the exception: it is appended at once because the zone needs its id, so it comes
  // before the others in model space.
  std::vector<OdDbEntityPtr> made;
  AECDbStairPtr straight = AECDbStair::createObject();
  straight->SetWidth(1200);
  AECStairCalculatorDataPtr calc = straight->GetCalculatorData();
  calc->SetHeight(1750);
  calc->SetRiserCount(10);
  // The type is set to a fixed tread before the tread is given, so 28 is taken as stated rather
  // than worked out from a length; no length is set on this stair. Its risers are 1750 / 10 = 175.
  calc->SetType(AECStairCalculatorData::kTreadFixed);
  calc->SetTread(28);
  straight->SetLocation(OdGePoint3d(0, 8000, 0));
  made.push_back(straight);

  AECDbCurtainWallUnitPtr unit = AECDbCurtainWallUnit::createObject();
  unit->SetWidth(1500);
  unit->SetHeight(2500);
  // The counts are handed over directly; neither this unit nor the layout below is given a grid
  // from which they could be worked out.
  unit->SetCounts(3, 8);
  made.push_back(unit);
  AECDbCurtainWallLayoutPtr layout = AECDbCurtainWallLayout::createObject();
  layout->SetWidth(6000);
  layout->SetHeight(3500);
  layout->SetCounts(12, 31);
  layout->SetBaseCurveRadius(9000);
  made.push_back(layout);

  AECDbRoofPtr roof = AECDbRoof::createObject();
  roof->SetThickness(250);
  // The outer braces make a list of rings with a single ring in it. describe reads ring 0 back:
  // its number of segments, four for this outline, and the overhang of its first edge.
  roof->SetOutline({{OdGePoint2d(0, 0), OdGePoint2d(5000, 0), OdGePoint2d(5000, 4000), OdGePoint2d(0, 4000)}},
                   400);
  made.push_back(roof);

  AECDbRailingPtr railing = AECDbRailing::createObject();
  // Two legs at a right angle, 3600 and 2400 long, so the path measures 6000 in all.
  railing->SetPath({OdGePoint2d(0, 0), OdGePoint2d(3600, 0), OdGePoint2d(3600, 2400)});
  railing->SetValue(AECDbRailing::kDynamicMax, 1000);
  made.push_back(railing);

  AECDbSpacePtr room = AECDbSpace::createObject();
  room->SetName(OdString(L"Office"));
  room->SetHeights(2600, 2500, 200, 100);
  // The outline measures 5000 x 4000, an area of 20000000 to compare with the one describe prints
  // for the room.
  room->SetOutline({OdGePoint2d(0, 0), OdGePoint2d(5000, 0), OdGePoint2d(5000, 4000), OdGePoint2d(0, 4000)});
  // Appended straight away instead of being pushed to the list, since the zone is filled by object
  // id. This is the object that the count returned at the end has to add.
  const OdDbObjectId roomId = space->appendOdDbEntity(room);
  AECDbZonePtr zone = AECDbZone::createObject();
  zone->SetName(OdString(L"North"));
  zone->AddSpace(roomId);
  made.push_back(zone);

  AECSDbMemberPtr beam = AECSDbMember::createObject();
  beam->SetType(AECSDbMember::kBeam);
  // The false leaves the contour open, as a path from one end to the other. Its legs of 3000 and
  // 4000 give a length of exactly 5000, so a wrong path length is easy to notice in the list.
  beam->Init(FacetModeler::Contour2D(OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(3000, 4000)}, false));
  made.push_back(beam);
  AECDbMassElemPtr mass = AECDbMassElem::createObject();
  mass->SetSize(1000, 2000, 3000);
  made.push_back(mass);
  AECDbOpeningPtr opening = AECDbOpening::createObject();
  opening->SetWidth(800);
  opening->SetHeight(800);
  made.push_back(opening);
  AECDbMvBlockRefPtr block = AECDbMvBlockRef::createObject();
  block->SetBlockName(OdString(L"Desk"));
  made.push_back(block);
  // From here on the objects are left just as createObject makes them. Where describe has no
  // branch for a class, its line holds the class name and no values.
  made.push_back(AECDbLayoutGrid3d::createObject());
  made.push_back(AECDbColumnGrid::createObject());
  made.push_back(AECDbCeilingGrid::createObject());
  made.push_back(AECDbDisplayTheme::createObject());
  made.push_back(AECDb2dSection::createObject());
  made.push_back(AECDbBdgElevLine::createObject());
  made.push_back(AECDbBdgSectionLine::createObject());
  made.push_back(AECDbDimensionGroup::createObject());
  for (const OdDbEntityPtr& entity : made)
    space->appendOdDbEntity(entity);
  // The list holds 18 entities, and the one added is the room appended early, so the result is 19.
  // An object pushed to the list counts by itself; one appended directly has to be added here by
  // hand.
  return int(made.size()) + 1;
}

// The open drawing once the four architectural base modules are loaded by name; null, and
// said, when there is none or a module does not load.
CVyDatabase* drawingWithModules(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  // Checked before a module is loaded, so without a drawing the command leaves the set of loaded
  // modules as it was.
  if (!db || !linker) {
    say(context, QStringLiteral("no drawing"));
    return nullptr;
  }
  // The general base module comes first and the more special ones after it. The second argument
  // asks for a silent load: a failure gives a null pointer instead of an exception, which is why
  // the result is tested. This has to run before the first createObject, as the classes come with
  // these modules.
  for (const wchar_t* name : {L"AecBase", L"AecArchBase", L"AecStructureBase", L"AecArchDACHBase"})
    if (linker->loadModule(OdString(name), true).isNull()) {
      say(context, QStringLiteral("architectural module %1 not loaded").arg(QString::fromWCharArray(name)));
      return nullptr;
    }
  return db;
}

// Runs both makers on one model space record held open for write. An OdError from either ends the
// command with RTERROR and the error's description; objects appended before it are not taken back
// here.
int makeArchitecturalObjects(OdEdCommandContext* context)
{
  try {
    CVyDatabase* db = drawingWithModules(context);
    if (!db)
      return RTERROR;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    makeObjects(space);
    say(context, QStringLiteral("architectural objects made: 5"));
    // makeOtherObjects runs while this message is being built, so the line appears only after its
    // objects are in the drawing. If it throws, only the line for the first five has been written.
    say(context, QStringLiteral("other architectural objects made: %1").arg(makeOtherObjects(space)));
  } catch (const OdError& error) {
    say(context, QStringLiteral("architectural objects not made: ") + text(error.description()));
    return RTERROR;
  }
  return RTNORM;
}

// The example drawing's objects, one of each kind: a wall with a door and a window in it, a
// free opening, a window assembly, a stair, a railing, a roof, a roof slab, a slab, a space in
// a zone, a beam, a mass element, a curtain wall, a layout grid and a multi-view block.
int makeExampleObjects(OdEdCommandContext* context)
{
  try {
    CVyDatabase* db = drawingWithModules(context);
    if (!db)
      return RTERROR;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    int made = 0;
    // Appends and counts in one step, so the total reported at the end follows the code: 17
    // entities as it stands. Layers, the door style and the settings are not entities and do not
    // pass through it. The id it returns is what anchors and the zone need.
    auto add = [&](const OdDbEntityPtr& entity) {
      ++made;
      return space->appendOdDbEntity(entity);
    };
    // One outline of 4000 x 3000 serves both the roof slab and the slab; it starts at 0,0 and
    // SetLocation moves each to its place. The railing, roof, room and beam have no location set
    // and carry their plan position in their points.
    const OdGePoint2dArray square =
      ring({OdGePoint2d(0, 0), OdGePoint2d(4000, 0), OdGePoint2d(4000, 3000), OdGePoint2d(0, 3000)});

    // The wall and the door on layers of their own; the door red with a line weight of 0.35.
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    // The layers must be in the table before setLayer names them below, and each record gets its
    // name before it is added, since the table files records by name.
    for (const wchar_t* name : {L"A-Wall", L"A-Door"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString(name));
      layers->add(layer);
    }
    AECDbWallPtr wall = AECDbWall::createObject();
    // Has to come before the layer, colour and line weight are set: it resets those properties to
    // the drawing's current values and would undo them if it ran later.
    wall->setDatabaseDefaults(db);
    wall->setLayer(OdString(L"A-Wall"));
    wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(6000, 0, 0));
    wall->SetWidth(300);
    wall->SetBaseHeight(3000);
    const OdDbObjectId wallId = add(wall);
    AECDbDoorPtr door = AECDbDoor::createObject();
    door->setDatabaseDefaults(db);
    door->setLayer(OdString(L"A-Door"));
    door->setColorIndex(1);
    door->setLineWeight(OdDb::kLnWt035);
    door->SetWidth(900);
    door->SetHeight(2100);
    add(door);
    door->AnchorToCurve(wallId)->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1200);
    AECDbWindowPtr window = AECDbWindow::createObject();
    window->SetWidth(1200);
    window->SetHeight(1400);
    add(window);
    // The door sits at 1200 and the window at 3800 along the 6000 wall. The 2600 between them is
    // more than either width, 900 and 1200, so the two stay clear of each other.
    window->AnchorToCurve(wallId)->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 3800);

    AECDbOpeningPtr opening = AECDbOpening::createObject();
    opening->SetWidth(800);
    opening->SetHeight(800);
    // The free objects stand in rows at y 0, 5000, 10000 and 15000. This first row goes on past
    // the end of the wall at x 6000.
    opening->SetLocation(OdGePoint3d(8000, 0, 0));
    add(opening);
    AECDbWindowAssemblyPtr assembly = AECDbWindowAssembly::createObject();
    assembly->SetWidth(3000);
    assembly->SetHeight(1500);
    assembly->SetLocation(OdGePoint3d(11000, 0, 0));
    add(assembly);

    AECDbStairPtr stair = AECDbStair::createObject();
    stair->SetWidth(1200);
    stair->GetCalculatorData()->SetHeight(2800);
    stair->GetCalculatorData()->SetRiserCount(16);
    stair->SetLocation(OdGePoint3d(0, 5000, 0));
    add(stair);
    AECDbRailingPtr railing = AECDbRailing::createObject();
    railing->SetPath({OdGePoint2d(3000, 5000), OdGePoint2d(6600, 5000), OdGePoint2d(6600, 7400)});
    add(railing);

    AECDbRoofPtr roof = AECDbRoof::createObject();
    roof->SetThickness(250);
    roof->SetOutline({{OdGePoint2d(8000, 5000), OdGePoint2d(12000, 5000), OdGePoint2d(12000, 8000),
                       OdGePoint2d(8000, 8000)}},
                     400);
    add(roof);
    AECDbRoofSlabPtr roofSlab = AECDbRoofSlab::createObject();
    roofSlab->SetThickness(200);
    roofSlab->SetLocation(OdGePoint3d(14000, 5000, 0));
    roofSlab->GetFace()->SetRawProfile({square});
    add(roofSlab);
    AECDbSlabPtr slab = AECDbSlab::createObject();
    slab->SetThickness(200);
    // The outline is 4000 wide, so the slab ends at x 4000 and leaves 2000 free before the room,
    // whose outline starts at x 6000.
    slab->SetLocation(OdGePoint3d(0, 10000, 0));
    slab->GetFace()->SetRawProfile({square});
    add(slab);

    AECDbSpacePtr room = AECDbSpace::createObject();
    room->SetName(OdString(L"Office"));
    room->SetHeights(2600, 2500, 200, 100);
    room->SetOutline(
      {OdGePoint2d(6000, 10000), OdGePoint2d(10000, 10000), OdGePoint2d(10000, 13000), OdGePoint2d(6000, 13000)});
    const OdDbObjectId roomId = add(room);
    AECDbZonePtr zone = AECDbZone::createObject();
    zone->SetName(OdString(L"North"));
    zone->AddSpace(roomId);
    add(zone);

    AECSDbMemberPtr beam = AECSDbMember::createObject();
    beam->SetType(AECSDbMember::kBeam);
    beam->Init(FacetModeler::Contour2D(OdGePoint2dArray{OdGePoint2d(12000, 10000), OdGePoint2d(16000, 10000)}, false));
    add(beam);
    AECDbMassElemPtr mass = AECDbMassElem::createObject();
    mass->SetSize(1000, 2000, 3000);
    mass->SetLocation(OdGePoint3d(18000, 10000, 0));
    add(mass);
    AECDbCurtainWallLayoutPtr curtain = AECDbCurtainWallLayout::createObject();
    curtain->SetWidth(6000);
    curtain->SetHeight(3500);
    curtain->SetCounts(12, 31);
    curtain->SetLocation(OdGePoint3d(0, 15000, 0));
    add(curtain);
    AECDbLayoutGrid3dPtr grid = AECDbLayoutGrid3d::createObject();
    grid->SetLocation(OdGePoint3d(8000, 15000, 0));
    add(grid);
    AECDbMvBlockRefPtr block = AECDbMvBlockRef::createObject();
    block->SetBlockName(OdString(L"Desk"));
    block->SetLocation(OdGePoint3d(12000, 15000, 0));
    add(block);
    // The door's style, and the drawing's architectural settings: the rows of a door's frame and
    // stop and a slab's scaled areas read them. Made last, the objects above keep their handles.
    AECDbDoorStylePtr doorStyle = AECDbDoorStyle::createObject();
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    // The door is already in the drawing but still held open for write by its pointer, so it can
    // take the style's id this late.
    door->SetStyle(named->setAt(OdString(L"Hinged - Single"), doorStyle));
    AECBaseDatabase(db).GetAECBaseSettings(true);
    say(context, QStringLiteral("example objects made: %1").arg(made));
  } catch (const OdError& error) {
    say(context, QStringLiteral("example objects not made: ") + text(error.description()));
    return RTERROR;
  }
  return RTNORM;
}

// Expects an entity that is not null; the caller checks. The first cast that fits decides the
// branch, so a class has to be tested before any base class it derives from, or the base's branch
// would take its objects. The raw pointers outlive the smart pointers that the casts return
// because the caller keeps the entity open.
QString describe(const OdDbEntity* entity)
{
  QStringList values;
  if (const AECDbWall* wall = AECDbWall::cast(entity).get()) {
    double ridge = 0.0;
    // The null test must stand first, as the second part calls through the cut line. HeightAt
    // fills ridge by reference, and the value is printed only when the call returned true.
    const bool cut = !wall->GetTopCutLine().isNull() && wall->GetTopCutLine()->HeightAt(2500, ridge);
    values << number(wall->GetLength()) << number(wall->GetWidth()) << number(wall->GetBaseHeight())
           << (cut ? QStringLiteral("ridge ") + number(ridge) : QStringLiteral("no roof line"));
  } else if (const AECDbStair* stair = AECDbStair::cast(entity).get()) {
    // The cast gives null for a creator of another kind, and the turn is then printed as 0.
    const AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::cast(stair->GetCreator().get());
    values << number(stair->GetWidth()) << QStringLiteral("kind %1").arg(stair->GetCreator()->GetKind())
           << QStringLiteral("turn %1").arg(u.isNull() ? 0 : u->GetTurn())
           << QStringLiteral("riser ") + number(stair->GetCalculatorData()->GetRiserHeight())
           << QStringLiteral("tread ") + number(stair->GetCalculatorData()->GetTread());
  } else if (const AECDbSlab* slab = AECDbSlab::cast(entity).get()) {
    values << number(slab->GetThickness()) << QStringLiteral("holes %1").arg(slab->GetFace()->GetHoleCount())
           << QStringLiteral("area ") + number(slab->GetFace()->GetArea());
  } else if (const AECDbDoor* door = AECDbDoor::cast(entity).get()) {
    const AECDbAnchorEntToCurvePtr anchor = door->GetAnchorToCurve();
    // The host is reached through the id the anchor keeps, and its class name is printed. A door
    // without an anchor, or one whose host does not open, reads "on nothing"; without an anchor
    // both offsets read 0.
    OdDbObjectPtr host = anchor.isNull() ? OdDbObjectPtr() : anchor->GetCurve().openObject();
    values << number(door->GetWidth()) << number(door->GetHeight())
           << QStringLiteral("on ") + (host.isNull() ? QStringLiteral("nothing") : text(host->isA()->name()))
           << QStringLiteral("x ") + number(anchor.isNull() ? 0 : anchor->GetSignedOffset(0))
           << QStringLiteral("y ") + number(anchor.isNull() ? 0 : anchor->GetSignedOffset(1));
  } else if (const AECDbWindowAssembly* assembly = AECDbWindowAssembly::cast(entity).get()) {
    QStringList cells;
    for (double cell : assembly->GetPrimaryCellSizes())
      cells << number(cell);
    values << number(assembly->GetWidth()) << number(assembly->GetHeight())
           << QStringLiteral("cells ") + cells.join(QLatin1Char('/'));
    // Held in a variable of its own because the style pointer below refers to the object it keeps
    // open. An assembly without a style gives null here and just lacks the style edges.
    OdDbObjectPtr styleObject = assembly->GetStyle().openObject();
    if (const AECDbWindowAssemblyStyle* style =
          styleObject.isNull() ? nullptr : AECDbWindowAssemblyStyle::cast(styleObject).get()) {
      // Resolves the index stored in the grid definition against the style's own component set.
      // The cast is null when that division is not a manual one, and the label is then printed
      // with no edges; the style named Storefront gives 900/1800/2900.
      const AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::cast(
        style->GetComponentSet()
          ->GetDivisionByInternalIndex(style->GetGridDefinition()->GetDivisionIndex())
          .get());
      QStringList edges;
      if (!division.isNull())
        for (const auto& edge : division->GetEdges())
          edges << number(edge.offset);
      values << QStringLiteral("style edges ") + edges.join(QLatin1Char('/'));
    }
  } else if (const AECDbGridAssembly* grid = AECDbGridAssembly::cast(entity).get()) {
    values << number(grid->GetWidth()) << number(grid->GetHeight())
           << QStringLiteral("cells %1 edges %2").arg(grid->GetCellCount()).arg(grid->GetEdgeCount())
           << QStringLiteral("radius ") + number(grid->GetBaseCurveRadius());
  } else if (const AECDbRoof* roof = AECDbRoof::cast(entity).get()) {
    const AECGeCompCurve2dPtr ring = roof->GetProfile()->GetRingByIndex(0);
    // Only ring 0 and its first segment are looked at. Without a ring there is no edge to cast,
    // and the edge count and overhang are both printed as 0.
    const AECGeRoofSegmentPtr edge =
      ring.isNull() ? AECGeRoofSegmentPtr() : AECGeRoofSegment::cast(ring->GetSegmentByIndex(0).get());
    values << number(roof->GetThickness())
           << QStringLiteral("edges %1").arg(ring.isNull() ? 0 : ring->GetSegmentCount())
           << QStringLiteral("overhang ") + number(edge.isNull() ? 0 : edge->GetOverhang());
  } else if (const AECDbRailing* railing = AECDbRailing::cast(entity).get()) {
    // Post and baluster counts and the guardrail length come from the railing's draw cache and not
    // from the entity's own settings, so they show what was worked out for drawing it.
    const AECDrawRailingPtr cache = AECDrawRailing::cast(AECInternalTools::GetDrawCache(railing).get());
    values << QStringLiteral("posts %1+%2").arg(cache->GetFixedPostCount()).arg(cache->GetDynamicPostCount())
           << QStringLiteral("balusters %1").arg(cache->GetBalusterCount())
           << QStringLiteral("guardrail ") + number(cache->GetGuardrailLength());
  } else if (const AECDbSpace* room = AECDbSpace::cast(entity).get()) {
    values << text(room->GetName()) << QStringLiteral("area ") + number(room->GetArea());
  } else if (const AECDbZone* zone = AECDbZone::cast(entity).get()) {
    values << text(zone->GetName()) << QStringLiteral("spaces %1").arg(zone->GetSpaces().size());
  } else if (const AECSDbMember* member = AECSDbMember::cast(entity).get()) {
    values << QStringLiteral("type %1").arg(member->GetType())
           << QStringLiteral("length ") + number(member->GetPathLength());
  } else if (const AECDbMassElem* mass = AECDbMassElem::cast(entity).get()) {
    values << number(mass->GetWidth()) << number(mass->GetDepth()) << number(mass->GetHeight());
  } else if (const AECDbMvBlockRef* block = AECDbMvBlockRef::cast(entity).get()) {
    values << text(block->GetBlockName());
  } else if (const AECDbOpening* opening = AECDbOpening::cast(entity).get()) {
    values << number(opening->GetWidth()) << number(opening->GetHeight())
           << QStringLiteral("shape %1").arg(opening->GetShapeType());
  }
  return text(entity->isA()->name()) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

// The names come from the property extension found for the entity, so the list follows whatever
// that extension offers. Without an extension the line still appears, with the class name and no
// values.
QString schedule(const OdDbEntity* entity)
{
  QStringList values;
  if (const AECPropertyExtensionBasePtr pe = AECPropertyExtensionBase::of(entity))
    for (const OdString& name : pe->GetAutomaticNames(entity)) {
      // Made anew for each name, so nothing from the previous property is carried over. A name
      // whose value cannot be had is left out of the line altogether.
      AECVariant value;
      if (!pe->GetAutomaticValue(entity, name, value))
        continue;
      // Text is put in quotes and numbers are not, so a text "300" can be told from the number 300
      // in the output.
      values << text(name) + QLatin1Char('=') +
                  (value.type == AECVariant::kText ? QLatin1Char('"') + text(value.text) + QLatin1Char('"')
                                                   : number(value.number));
    }
  return QStringLiteral("schedule ") + text(entity->isA()->name()) + QStringLiteral(": ") +
         values.join(QStringLiteral("; "));
}

// Only reads: model space is opened without write access and no module is loaded. Each
// architectural object gives two lines, its described values and then its schedule, and the
// closing count covers the objects, not the lines.
int listArchitecturalObjects(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db)
    return RTERROR;
  // Null while no architectural module is loaded: nothing is of the classes then.
  const OdRxClass* base = AECDbEntity::desc();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  int count = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    // The null test on base has to come before isKindOf uses it. With base null each entity is
    // passed over and the count is reported as 0, which is no error.
    if (entity.isNull() || !base || !entity->isKindOf(base))
      continue;
    say(context, describe(entity.get()));
    say(context, schedule(entity.get()));
    ++count;
  }
  say(context, QStringLiteral("architectural objects in model space: %1").arg(count));
  return RTNORM;
}

class AecObjectsModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTAEC"); }
  // Ties each command name to the function that runs it; all three share the group name above. A
  // new command needs an entry here and a function that takes the command context and returns
  // RTNORM or RTERROR.
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTAECMAKE"), makeArchitecturalObjects),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTAECLIST"), listArchitecturalObjects),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTAECEXAMPLE"), makeExampleObjects)};
  }
};
} // namespace

// Gives the library the entry point by which the dynamic linker creates the module. It stands
// outside the unnamed namespace because that entry point must be visible from outside the library.
ODRX_DEFINE_DYNAMIC_MODULE(AecObjectsModule)
