// The test support a run loads with "-ld" to reach the array service's copy, which no command of
// the program calls:
//   NORUTESTCOPYARRAYS: hands every entity of model space, in its order, to the service's
//     CopyEntities with an offset of (0, 100, 0) and the current layer; writes "arrays copied" or
//     "no array service".
#include <QString>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "cassocpatternutils.h"
#include "vycommandmodule.h"

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

int copyArrays(OdEdCommandContext* context)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  OdDbDatabase* db = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
  if (!service || !db) {
    say(context, QStringLiteral("no array service"));
    return RTERROR;
  }
  OdDbObjectIdArray ids;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      ids.append(it->objectId());
  }
  service->CopyEntities(db, nullptr, ids, OdGeVector3d(0, 100, 0), true);
  say(context, QStringLiteral("arrays copied"));
  return RTNORM;
}

class ArrayCopyModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTARRAYCOPY"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTCOPYARRAYS"), copyArrays)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ArrayCopyModule)
