// The test support a run loads with "-ld" to make a developer-API selection while no command
// asks: its command NORUTESTQUIETX selects with mode "X" through the command base's quiet input
// of the active document and writes "quiet X: <status> <count> <kinds>" to the command line;
// NORUTESTQUIETLINES selects the whole drawing by the input engine's mode number with the filter
// of lines, which the document's API object evaluates for each candidate.
#include <QStringList>

#include "DbEntity.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvydocument.h"
#include "cvyquiescentuserio.h"
#include "cvyselectionsetimplprivate.h"
#include "vycommandmodule.h"

namespace
{
int selectEverything(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document)
    return RTERROR;
  CVyQuiescentUserIO input(document);
  CVySelectionSetImplPrivate set(document);
  const int status = input.DoSSGet(OdString(L"X"), set, 0, OdString(), OdString(), nullptr, {}, false, 0, nullptr);
  QStringList kinds;
  for (const OdDbObjectId& id : set.GetIds())
    if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject()); !entity.isNull())
      kinds << QString::fromStdWString(entity->isA()->name().str());
  kinds.sort();
  const QString line =
    QStringLiteral("quiet X: %1 %2 %3").arg(status).arg(set.Length()).arg(kinds.join(QLatin1Char(',')));
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
  return status == 5100 ? RTNORM : RTERROR;
}

int selectLines(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyAPI* api = document ? document->GetVyAPI() : nullptr;
  if (!api)
    return RTERROR;
  qpx_resbufW* filter = api->qpx_buildlistW(QPX_T_GROUP0, L"LINE", 0);
  CVyQuiescentUserIO input(document);
  CVySelectionSetImplPrivate set(document);
  const int status = input.DoSSGet(11, set, 0, OdString(), OdString(), filter, {}, false, 0, nullptr);
  api->qpx_relrbW(filter);
  QStringList kinds;
  for (const OdDbObjectId& id : set.GetIds())
    if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject()); !entity.isNull())
      kinds << QString::fromStdWString(entity->isA()->name().str());
  kinds.sort();
  const QString line =
    QStringLiteral("quiet lines: %1 %2 %3").arg(status).arg(set.Length()).arg(kinds.join(QLatin1Char(',')));
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
  return status == 5100 ? RTNORM : RTERROR;
}

class QuietInputModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTEST"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTQUIETX"), selectEverything),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTQUIETLINES"), selectLines)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(QuietInputModule)
