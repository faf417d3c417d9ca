// The test support a run loads with "-ld" to call the program's automation helper as an outside
// command module does. NORUTESTSOLIDS extrudes, revolves and slices every entity of model space
// on its own and lofts the circles together, writing for each call what came back:
//   "extrude <DXF name>: <count> created <yes|no>", "revolve <DXF name>: <count>",
//   "loft: <null|made> created <yes|no>", "slice: <count>".
// NORUTESTPICKCOLOR asks for a text, answers the helper's colour picker with it and writes
// "picker <text>: <colour>" (the colour starts as index 3; a refused text leaves it).
#include <QDialog>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbRawDxfObject.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydialog.h"
#include "cvydocument.h"
#include "cvyscriptedanswers.h"
#include "cvyvlapihelper.h"
#include "vycommandmodule.h"

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

QString nameOf(const OdDbObjectId& id)
{
  OdDbObjectPtr object = id.openObject();
  if (object.isNull())
    return QStringLiteral("?");
  // Entities this SDK keeps raw (a ray read from a file) carry the name they were read under.
  if (OdDbRawDxfEntity* raw = OdDbRawDxfEntity::cast(object.get()).get())
    return QString::fromStdWString(raw->dxfName().str());
  return QString::fromStdWString(object->isA()->dxfName().str());
}

int solidOperations(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyVLAPIHelper* helper = GetVyVLAPIHelper();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!helper || !db) {
    say(context, QStringLiteral("no helper"));
    return RTERROR;
  }
  OdArray<OdDbObjectId> ids, circles;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    ids.push_back(it->objectId());
    if (nameOf(it->objectId()) == QLatin1String("CIRCLE"))
      circles.push_back(it->objectId());
  }
  for (const OdDbObjectId& id : ids) {
    const QString name = nameOf(id);
    bool created = true;
    const OdRxObjectPtrArray made = helper->ExtrudeEntitiesByHeight(document, db, {id}, 10.0, 0.0, false, created);
    say(context, QStringLiteral("extrude %1: %2 created %3")
                   .arg(name)
                   .arg(made.size())
                   .arg(created ? QStringLiteral("yes") : QStringLiteral("no")));
    const OdRxObjectPtrArray revolved =
      helper->RevolveEntities(document, db, {id}, OdGePoint3d(0, -100, 0), OdGeVector3d::kYAxis, 3.0, false);
    say(context, QStringLiteral("revolve %1: %2").arg(name).arg(revolved.size()));
  }
  bool created = true;
  const OdDbEntityPtr loft =
    helper->LoftEntities(document, db, circles, {}, 1, 0, true, 0.0, 0.0, 0.0, 0.0, false, false, created);
  say(context, QStringLiteral("loft: %1 created %2")
                 .arg(loft.isNull() ? QStringLiteral("null") : QStringLiteral("made"))
                 .arg(created ? QStringLiteral("yes") : QStringLiteral("no")));
  const OdRxObjectPtrArray halves =
    helper->SliceEntities(ids, OdDbObjectId(), OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), true,
                          OdGePoint3d::kOrigin);
  say(context, QStringLiteral("slice: %1").arg(halves.size()));
  return RTNORM;
}

int pickColor(OdEdCommandContext* context)
{
  CVyVLAPIHelper* helper = GetVyVLAPIHelper();
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!helper || !io)
    return RTERROR;
  const QString text = QString::fromStdWString(io->getString(OdString(L"Picker text: ")).str());
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyQtColorPicker"), QDialog::Accepted, text);
  CVyDialog* picker = helper->CreateColorPicker(false, false);
  OdCmColor color;
  color.setColorIndex(3);
  if (picker && picker->exec() == QDialog::Accepted)
    helper->getColorPickerColor(picker, color);
  delete picker;
  say(context, QStringLiteral("picker %1: %2").arg(text, QString::fromStdWString(color.getDescription().str())));
  return RTNORM;
}

class SolidHelperModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTEST"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTSOLIDS"), solidOperations),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPICKCOLOR"), pickColor)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SolidHelperModule)
