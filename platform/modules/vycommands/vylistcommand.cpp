#include "vylistcommand.h"

#include "DbEntity.h"
#include "DbSelectionSet.h"
#include "RxObjectImpl.h"
#include "cvyprintobjectinfo.h"
#include "vycommandsupport.h"

namespace vycommands
{
int List(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io || !databaseOf(context))
    return RTERROR;
  OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
  if (selection.isNull() || selection->numEntities() == 0)
    return RTNORM;
  for (const OdDbObjectId& id : selection->objectIdArray()) {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull())
      continue;
    CVyPrintInfoContext report;
    if (!CVyPrintObjectInfoPE::Report(object.get(), report)) {
      // A class without a report of its own gets the lines every entity has.
      OdStaticRxObject<CVyPrintObjectInfoPE> generic;
      generic.PrintObjectHeader(object.get(), report);
      generic.PrintObjectInfo(object.get(), report);
    }
    for (const CVyPrintInfoContext::Line& line : report.GetLines())
      say(io, QStringLiteral("%1: %2").arg(line.first.toQString(), line.second.toQString()));
    say(io, QString());
  }
  return RTNORM;
}
} // namespace vycommands
