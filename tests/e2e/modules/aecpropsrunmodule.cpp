// The test support a run loads with "-ld" beside the architectural objects' add-in, to read the
// property plug-in's work through the property framework as the palette and LIST do:
// NORUTESTAECPROPS says how many architectural classes have a provider and a report, then for
// each architectural object of model space its palette name and rows and the labels of its
// report; on the wall it switches
// the roof line off and on, sets the second vertex's x to 7000 and writes a comment, saying what
// the wall then holds and what its report says.
#include <QString>
#include <QStringList>

#include "AECDbGridAssembly.h"
#include "AECDbGridAssemblyStyle.h"
#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbRailing.h"
#include "AECDbRoof.h"
#include "AECDbSlab.h"
#include "AECDbSpace.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "RxDynamicLinker.h"
#include "EdCommandContext.h"
#include "FacetModeler/FMContour2D.h"
#include "EdUserIO.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyprintobjectinfo.h"
#include "cvyproperties.h"
#include "vycommandmodule.h"

namespace
{
// Without a context or its user I/O the line is dropped silently, so the commands can report
// without checking first.
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

// The property framework hands out its names and values as CVyString; this brings them to Qt for
// joining and comparing.
QString text(const CVyString& s) { return s.toQString(); }

// The number of classes is written three times, as the size of the static list, as the entries of
// the table and as the count handed back; all are 25 and must change together. An entry is null
// while its class's module is not loaded, so callers have to test each one.
OdRxClass* const* classes(int& count)
{
  // Static so that the pointer returned stays valid after the call. The table below is built on
  // each call and copied over, so classes whose modules were loaded since the last call are picked
  // up.
  static OdRxClass* list[25];
  OdRxClass* all[] = {AECDbDisplayTheme::desc(),
                      AECDbLayoutGrid3d::desc(),
                      AECDbMvBlockRef::desc(),
                      AECDbMassElem::desc(),
                      AECDb2dSection::desc(),
                      AECDbBdgElevLine::desc(),
                      AECDbBdgSectionLine::desc(),
                      AECDbCeilingGrid::desc(),
                      AECDbCurtainWallUnit::desc(),
                      AECDbCurtainWallLayout::desc(),
                      AECDbDoor::desc(),
                      AECDbWindow::desc(),
                      AECDbWindowAssembly::desc(),
                      AECDbOpening::desc(),
                      AECDbWall::desc(),
                      AECDbSpace::desc(),
                      AECDbStair::desc(),
                      AECDbSlab::desc(),
                      AECDbZone::desc(),
                      AECDbRailing::desc(),
                      AECDbRoof::desc(),
                      AECDbRoofSlab::desc(),
                      AECDbColumnGrid::desc(),
                      AECSDbMember::desc(),
                      AECDbDimensionGroup::desc()};
  count = 25;
  for (int i = 0; i < count; ++i)
    list[i] = all[i];
  return list;
}

// Stands for picking an entry of a drop-down row: the tag says which entry, and the element's own
// value is left empty. editWall passes 0 for off and 1 for on.
CVyVariant chosen(int tag) { return CVyVariant(CVyVariantCollectionElement(CVyVariant(), tag)); }

// Expects a wall open for write, since the rows change it through SetValue. The edits go through
// the property rows as the palette's would, and the results are read back from the wall, the row
// and the report.
void editWall(OdEdCommandContext* context, OdDbObject* wall)
{
  // Has to stay alive to the end of the function: the three descriptions found below are plain
  // pointers into this container.
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(wall, false);
  const CVyPropertyDescription* roof = rows ? rows->Find(CVyString(L"Roof Line")) : nullptr;
  const CVyPropertyDescription* x = rows ? rows->Find(CVyString(L"Vertex X")) : nullptr;
  const CVyPropertyDescription* comment = rows ? rows->Find(CVyString(L"Comment")) : nullptr;
  // All three rows are required before the first edit, so a wall that lacks one is left unchanged.
  if (!roof || !x || !comment) {
    say(context, QStringLiteral("wall rows missing"));
    return;
  }
  // Switched off and then on again, so the contour printed afterwards is the one the wall has once
  // its roof line has been made anew. Both result codes go into the same line of output.
  const int off = roof->SetValue(wall, chosen(0));
  const int on = roof->SetValue(wall, chosen(1));
  // Fetches the cut line from the wall when it is called, after both switches, rather than keeping
  // an earlier one that they may have replaced. A wall without a cut line gives an empty text.
  auto line = [wall]() {
    QStringList points;
    AECWallCutLinePtr cut = AECDbWall::cast(wall)->GetTopCutLine();
    for (const OdGePoint2d& p : cut.isNull() ? OdGePoint2dArray() : cut->GetRawContour())
      points << QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
    return points.join(QLatin1Char(' '));
  };
  say(context, QStringLiteral("wall roof line %1 %2: %3").arg(off).arg(on).arg(line()));
  // The last argument picks the vertex, counted from 0, so 1 is the second. The value is read back
  // through the same row and index, which shows what the wall holds and not just what was passed
  // in.
  const int set = x->SetValue(wall, CVyVariant(7000.0, true), CVyVariant(1));
  say(context,
      QStringLiteral("wall vertex x %1: %2").arg(set).arg(x->GetValue(wall, CVyVariant(1)).GetDouble()));
  const int note = comment->SetValue(wall, CVyVariant(CVyString(L"load-bearing")));
  // Collected after the comment has been written, so that the report can show it. The result code
  // of that edit is printed only beside a report line labelled Comment; without such a line
  // neither appears.
  CVyPrintInfoContext report;
  CVyPrintObjectInfoPE::Report(wall, report);
  for (const CVyPrintInfoContext::Line& l : report.GetLines())
    if (text(l.first) == QStringLiteral("Comment"))
      say(context, QStringLiteral("wall comment %1, report: Comment: %2").arg(note).arg(text(l.second)));
}

int listProviders(OdEdCommandContext* context)
{
  int count = 0;
  OdRxClass* const* list = classes(count);
  int providers = 0, reports = 0;
  for (int i = 0; i < count; ++i) {
    // Without this test a class whose module is not loaded would be called through a null pointer.
    // Such a class adds to neither number, so both totals also depend on which modules are loaded.
    if (!list[i])
      continue;
    providers += list[i]->getX(CVyPropertyBase::desc()).isNull() ? 0 : 1;
    reports += list[i]->getX(CVyPrintObjectInfoPE::desc()).isNull() ? 0 : 1;
  }
  // Said before the drawing is looked for, so the totals appear even when the command then ends
  // with RTERROR for want of one.
  say(context, QStringLiteral("architectural providers: %1, reports: %2").arg(providers).arg(reports));
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db)
    return RTERROR;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForRead);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    // Opened for write because editWall may change the object further on; the model space record
    // itself is only read.
    OdDbObjectPtr object = it->objectId().openObject(OdDb::kForWrite);
    if (object.isNull() || !object->isA()->isDerivedFrom(AECDbEntity::desc()))
      continue;
    CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(object);
    // False is passed here and in editWall alike, so the names listed come from the same kind of
    // listing as the rows edited there. Should no rows come back, the loop below does not run and
    // the names stay empty.
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    QStringList names;
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      names << text(rows->GetAt(i)->GetName());
    say(context,
        QStringLiteral("props %1: %2 | %3")
          .arg(QString::fromStdWString(object->isA()->name().c_str()),
               pe.isNull() ? QString() : text(pe->GetClassName(object)), names.join(QStringLiteral(", "))));
    // A new report for each object, so the labels of one are not mixed with those of the object
    // before it.
    CVyPrintInfoContext report;
    CVyPrintObjectInfoPE::Report(object, report);
    QStringList labels;
    for (const CVyPrintInfoContext::Line& l : report.GetLines())
      labels << text(l.first);
    say(context,
        QStringLiteral("report %1: %2")
          .arg(QString::fromStdWString(object->isA()->name().c_str()), labels.join(QStringLiteral(", "))));
    // Comes last, so the rows and report labels above describe the wall before it is edited. Every
    // wall in model space is edited, not just the first.
    if (AECDbWall::cast(object).get())
      editWall(context, object);
  }
  return RTNORM;
}

// The objects the palette is tried on, apart from each other in plan: a wall with a door
// anchored to it (a bifold style, offset 0.5 across the wall), a straight stair of 10 risers and
// a tread of 28 above them, a slab with a hole to the right, areas shown at half scale, a beam
// on an arc beyond it and a multi-view block reference anchored to the door below the wall.
int placeObjects(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!db || !linker)
    return RTERROR;
  try {
    // The modules have to be loaded before the first createObject below. The load is silent and
    // gives null on failure, and the command then ends with RTERROR and no message; only a
    // complete run says "placed".
    for (const wchar_t* name : {L"AecBase", L"AecArchBase", L"AecStructureBase", L"AecArchDACHBase"})
      if (linker->loadModule(OdString(name), true).isNull())
        return RTERROR;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    AECDbWallPtr wall = AECDbWall::createObject();
    wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(5000, 0, 0));
    wall->SetWidth(300);
    wall->SetBaseHeight(3000);
    const OdDbObjectId wallId = space->appendOdDbEntity(wall);

    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    AECDbDoorStylePtr doorStyle = AECDbDoorStyle::createObject();
    doorStyle->SetShapeAndType(0, 9);
    // The style is filled in first and then stored in the dictionary, which yields the id that the
    // door refers to.
    const OdDbObjectId doorStyleId = named->setAt(OdString(L"Bifold"), doorStyle);
    AECDbDoorPtr door = AECDbDoor::createObject();
    door->SetWidth(900);
    door->SetHeight(2100);
    door->SetStyle(doorStyleId);
    space->appendOdDbEntity(door);
    // Made after both wall and door have been appended, since the anchor ties two objects that are
    // already in the drawing.
    AECDbAnchorEntToCurvePtr anchor = door->AnchorToCurve(wallId);
    anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1200);
    anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 0.5);
    anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveZ, 20);

    AECDbStairPtr stair = AECDbStair::createObject();
    stair->SetWidth(1200);
    AECStairCalculatorDataPtr calc = stair->GetCalculatorData();
    calc->SetHeight(1750);
    calc->SetRiserCount(10);
    calc->SetType(AECStairCalculatorData::kTreadFixed);
    calc->SetTread(28);
    // The width is given twice, to the stair and to its creator, and the two figures of 1200 have
    // to be kept alike.
    stair->GetStairCreator()->SetBaseWidth(1200);
    stair->SetLocation(OdGePoint3d(0, 8000, 0));
    space->appendOdDbEntity(stair);

    AECDbSlabPtr slab = AECDbSlab::createObject();
    slab->SetThickness(200);
    slab->SetLocation(OdGePoint3d(10000, 0, 0));
    slab->GetFace()->SetRawProfile({OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(6000, 0),
                                                     OdGePoint2d(6000, 4000), OdGePoint2d(0, 4000)},
                                    OdGePoint2dArray{OdGePoint2d(1000, 1000), OdGePoint2d(1000, 2000),
                                                     OdGePoint2d(2000, 2000), OdGePoint2d(2000, 1000)}});
    space->appendOdDbEntity(slab);
    // A beam on an arc further right, and below the wall a block reference anchored to the door.
    AECSDbMemberPtr beam = AECSDbMember::createObject();
    FacetModeler::Contour2D arc;
    // The second argument is the bulge of the segment that starts at this vertex, the tangent of a
    // quarter of its angle: 1.0 means 180 degrees, a half circle. The chord to (3000, 4000) is
    // 5000, so the radius is 2500 and the arc about 7854 long.
    arc.appendVertex(OdGePoint2d(0, 0), 1.0, 0);
    arc.appendVertex(OdGePoint2d(3000, 4000), 0.0, 0);
    beam->Init(arc);
    beam->SetType(0);
    beam->SetLocation(OdGePoint3d(20000, 0, 0));
    space->appendOdDbEntity(beam);
    AECDbMvBlockRefPtr block = AECDbMvBlockRef::createObject();
    block->SetBlockName(OdString(L"Door tag"));
    block->SetLocation(OdGePoint3d(0, -3000, 0));
    space->appendOdDbEntity(block);
    // Both objects are in the drawing by now; the door's objectId would still be null before its
    // append.
    AECDbAnchorToRef::AnchorTo(block, door->objectId());

    AECDbVarsSetupPtr vars = AECBaseDatabase(db).GetAECBaseSettings(true).safeOpenObject(OdDb::kForWrite);
    // Set on the drawing's settings and not on the slab, so it holds for the whole drawing.
    vars->SetScaleArea(0.5);
  } catch (const OdError&) {
    return RTERROR;
  }
  say(context, QStringLiteral("placed"));
  return RTNORM;
}

// The openings the palette is tried on, below the others: a wall with a window anchored to it
// (0.5 across the wall), a free-standing opening 1000 wide to the right and further right a
// window assembly 450 wide whose style's main grid has edges at 100, 250 and 400.
int placeOpenings(OdEdCommandContext* context)
{
  // Does not depend on placeObjects having run: it loads the modules itself and makes its own wall
  // at y -10000, well below the objects placed there.
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!db || !linker)
    return RTERROR;
  try {
    for (const wchar_t* name : {L"AecBase", L"AecArchBase", L"AecStructureBase", L"AecArchDACHBase"})
      if (linker->loadModule(OdString(name), true).isNull())
        return RTERROR;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    AECDbWallPtr wall = AECDbWall::createObject();
    wall->SetBaseline(OdGePoint3d(0, -10000, 0), OdGePoint3d(5000, -10000, 0));
    wall->SetWidth(300);
    wall->SetBaseHeight(3000);
    const OdDbObjectId wallId = space->appendOdDbEntity(wall);

    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    // The style keeps its default values; only its name and its id matter here, the id being what
    // the window is given.
    const OdDbObjectId windowStyle = named->setAt(OdString(L"Casement"), AECDbWindowStyle::createObject());
    AECDbWindowPtr window = AECDbWindow::createObject();
    window->SetWidth(1200);
    window->SetHeight(1400);
    window->SetStyle(windowStyle);
    space->appendOdDbEntity(window);
    AECDbAnchorEntToCurvePtr anchor = window->AnchorToCurve(wallId);
    anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1000);
    anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 0.5);

    AECDbOpeningPtr opening = AECDbOpening::createObject();
    opening->SetWidth(1000);
    opening->SetHeight(1200);
    opening->SetLocation(OdGePoint3d(8000, -10000, 0));
    space->appendOdDbEntity(opening);

    AECDbWindowAssemblyStylePtr style = AECDbWindowAssemblyStyle::createObject();
    AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::createObject();
    // Each edge is a definition object of its own, inserted into the division's list. The offsets
    // are positions and not widths: 100, 250 and 400 lie 150 apart after the first, and all fall
    // within the assembly's width of 450.
    for (double offset : {100.0, 250.0, 400.0}) {
      AECGeNestedGridDivisionManualEdgeDefPtr edge = AECGeNestedGridDivisionManualEdgeDef::createObject();
      edge->SetOffset(offset);
      division->GetManualEdgeDefinitions().Insert(edge);
    }
    style->GetComponentSet()->GetDivisions().Insert(division);
    // Read only after the division has been inserted into the component set, because the grid
    // definition finds its division there by this index.
    style->GetGridDefinition()->SetDivision(OdUInt16(division->GetIndex()));
    const OdDbObjectId assemblyStyle = named->setAt(OdString(L"Three bays"), style);
    AECDbWindowAssemblyPtr assembly = AECDbWindowAssembly::createObject();
    assembly->SetWidth(450);
    assembly->SetHeight(1000);
    assembly->SetStyle(assemblyStyle);
    assembly->SetLocation(OdGePoint3d(12000, -10000, 0));
    space->appendOdDbEntity(assembly);
  } catch (const OdError&) {
    return RTERROR;
  }
  say(context, QStringLiteral("placed openings"));
  return RTNORM;
}

class AecPropsRunModule : public VyCommandModule
{
public:
  // The property kit is set up before the base class starts the module and taken down after the
  // base class has ended it, so it is there for as long as the commands are. The two functions
  // mirror each other and have to be changed together.
  void initApp() override
  {
    vyPropertyKitInit();
    VyCommandModule::initApp();
  }
  void uninitApp() override
  {
    VyCommandModule::uninitApp();
    vyPropertyKitUninit();
  }

protected:
  OdString group() const override { return L"NORUTESTAECPROPS"; }
  // The group bears the same name as the first command. The two placing commands make the objects,
  // and listProviders reads whatever model space holds at the time, so they are run before it when
  // their objects are to be listed.
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), L"NORUTESTAECPROPS", listProviders, 0),
            VyModuleCommand::create(group(), L"NORUTESTAECPLACE", placeObjects, 0),
            VyModuleCommand::create(group(), L"NORUTESTAECOPENINGS", placeOpenings, 0)};
  }
};
} // namespace

// Stands outside the unnamed namespace, as the entry point it defines must be visible to the
// dynamic linker that loads the library.
ODRX_DEFINE_DYNAMIC_MODULE(AecPropsRunModule)
