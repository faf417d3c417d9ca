#include "vyplotcommands.h"

#include "ResBuf.h"
#include "cvyplpreviewengine.h"
#include "vycommandsupport.h"

namespace vycommands
{
int Preview(OdEdCommandContext* context)
{
  OdDbDatabase* db = databaseOf(context);
  if (!db)
    return RTERROR;
  CVyPlPreviewEngine engine;
  CVyPreviewParameters params = CVyPlPreviewEngine::ParametersForLayout(db, db->currentLayoutId());
  if (params.layouts.isEmpty()) {
    say(context->userIO(), QStringLiteral("The current layout has no page setup to preview."));
    return RTERROR;
  }
  engine.Preview(params);
  return RTNORM;
}
} // namespace vycommands
