// The test support a run loads with "-ld" to meet architectural objects: no drawing of the
// program's own making holds one, so NORUTESTAECMAKE loads the architectural base modules by name
// and makes, in the open drawing's model space, a wall of 5000 x 3000 with a roof line, a
// U-shaped stair, a slab with a hole, a door anchored to the wall and a window assembly divided
// by hand. NORUTESTAECLIST writes one line for each architectural object of model space: its
// class and the values the providers read, then one with the automatic values a schedule reads.
#include <QString>
#include <QStringList>

#include "AECDbEntity.h"
#include "AECDbOpening.h"
#include "AECDbSlab.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "AECPropertyExtensionBase.h"
#include "DbBlockTableRecord.h"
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
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

QString text(const OdString& s) { return QString::fromStdWString(s.c_str()); }

QString number(double value) { return QString::number(value, 'g', 10); }

OdGePoint2dArray ring(std::initializer_list<OdGePoint2d> points)
{
  OdGePoint2dArray out;
  for (const OdGePoint2d& p : points)
    out.append(p);
  return out;
}

void makeObjects(OdDbBlockTableRecord* space)
{
  AECDbWallPtr wall = AECDbWall::createObject();
  wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(5000, 0, 0));
  wall->SetWidth(300);
  wall->SetBaseHeight(3000);
  AECWallCutLinePtr roof = AECWallCutLine::createObject();
  roof->SetRawContour(ring({OdGePoint2d(0, 2500), OdGePoint2d(2500, 3500), OdGePoint2d(5000, 2500)}));
  wall->SetTopCutLine(roof);
  const OdDbObjectId wallId = space->appendOdDbEntity(wall);

  AECDbStairPtr stair = AECDbStair::createObject();
  stair->SetWidth(1000);
  stair->SetTerminate(AECDbStair::kTerminateLanding);
  stair->GetCalculatorData()->SetHeight(2800);
  stair->GetCalculatorData()->SetLength(3900);
  stair->GetCalculatorData()->SetRiserCount(16);
  AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::createObject();
  u->SetBaseWidth(2100);
  u->SetTurn(AECStairCreatorUShaped::kQuarterLandings);
  u->SetEndPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 2100, 2800));
  stair->SetCreator(u);
  stair->SetLocation(OdGePoint3d(7000, 0, 0));
  space->appendOdDbEntity(stair);

  AECDbSlabPtr slab = AECDbSlab::createObject();
  slab->SetThickness(200);
  slab->GetFace()->SetRawProfile(
    {ring({OdGePoint2d(0, 0), OdGePoint2d(6000, 0), OdGePoint2d(6000, 4000), OdGePoint2d(0, 4000)}),
     ring({OdGePoint2d(1000, 1000), OdGePoint2d(1000, 2000), OdGePoint2d(2000, 2000), OdGePoint2d(2000, 1000)})});
  space->appendOdDbEntity(slab);

  AECDbDoorPtr door = AECDbDoor::createObject();
  door->SetWidth(900);
  door->SetHeight(2100);
  AECDbAnchorEntToCurvePtr anchor = AECDbAnchorEntToCurve::createObject();
  anchor->SetCurve(wallId);
  anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1200);
  anchor->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 50, AECDbAnchorEntToCurve::kYToFarSide);
  door->SetAnchorToCurve(anchor);
  door->SetAnchor(wallId);
  space->appendOdDbEntity(door);

  AECDbWindowAssemblyPtr assembly = AECDbWindowAssembly::createObject();
  assembly->SetWidth(3000);
  assembly->SetHeight(1500);
  AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::createObject();
  division->SetOffsets(100, 100);
  division->AddEdge(900);
  division->AddEdge(1800);
  AECGeNestedGridDefPtr primary = AECGeNestedGridDef::createObject();
  primary->SetDivision(division);
  assembly->GetGridAssemblyDef()->SetPrimaryGrid(primary);
  space->appendOdDbEntity(assembly);
}

int makeArchitecturalObjects(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!db || !linker) {
    say(context, QStringLiteral("no drawing"));
    return RTERROR;
  }
  try {
    for (const wchar_t* name : {L"AecBase", L"AecArchBase"})
      if (linker->loadModule(OdString(name), true).isNull()) {
        say(context, QStringLiteral("architectural module %1 not loaded").arg(QString::fromWCharArray(name)));
        return RTERROR;
      }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    makeObjects(space);
    say(context, QStringLiteral("architectural objects made: 5"));
  } catch (const OdError& error) {
    say(context, QStringLiteral("architectural objects not made: ") + text(error.description()));
    return RTERROR;
  }
  return RTNORM;
}

QString describe(const OdDbEntity* entity)
{
  QStringList values;
  if (const AECDbWall* wall = AECDbWall::cast(entity).get()) {
    double ridge = 0.0;
    const bool cut = !wall->GetTopCutLine().isNull() && wall->GetTopCutLine()->HeightAt(2500, ridge);
    values << number(wall->GetLength()) << number(wall->GetWidth()) << number(wall->GetBaseHeight())
           << (cut ? QStringLiteral("ridge ") + number(ridge) : QStringLiteral("no roof line"));
  } else if (const AECDbStair* stair = AECDbStair::cast(entity).get()) {
    const AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::cast(stair->GetCreator().get());
    values << number(stair->GetWidth()) << QStringLiteral("kind %1").arg(stair->GetCreator()->GetKind())
           << QStringLiteral("turn %1").arg(u.isNull() ? 0 : u->GetTurn())
           << QStringLiteral("riser ") + number(stair->GetCalculatorData()->GetRiserHeight())
           << QStringLiteral("tread ") + number(stair->GetCalculatorData()->GetTreadDepth());
  } else if (const AECDbSlab* slab = AECDbSlab::cast(entity).get()) {
    values << number(slab->GetThickness()) << QStringLiteral("holes %1").arg(slab->GetFace()->GetHoleCount())
           << QStringLiteral("area ") + number(slab->GetFace()->GetArea());
  } else if (const AECDbDoor* door = AECDbDoor::cast(entity).get()) {
    const AECDbAnchorEntToCurvePtr anchor = door->GetAnchorToCurve();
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
  }
  return text(entity->isA()->name()) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

QString schedule(const OdDbEntity* entity)
{
  QStringList values;
  if (const AECPropertyExtensionBasePtr pe = AECPropertyExtensionBase::of(entity))
    for (const OdString& name : pe->GetAutomaticNames(entity)) {
      AECVariant value;
      if (!pe->GetAutomaticValue(entity, name, value))
        continue;
      values << text(name) + QLatin1Char('=') +
                  (value.type == AECVariant::kText ? QLatin1Char('"') + text(value.text) + QLatin1Char('"')
                                                   : number(value.number));
    }
  return QStringLiteral("schedule ") + text(entity->isA()->name()) + QStringLiteral(": ") +
         values.join(QStringLiteral("; "));
}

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
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTAECMAKE"), makeArchitecturalObjects),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTAECLIST"), listArchitecturalObjects)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(AecObjectsModule)
