/*
 * Shows the current layout in the preview engine and, when Preview returns 1, prints it through
 * PrintCurrentLayout. The command fails without a drawing, without a page setup, or when that
 * print fails.
 */
#include "vyplotcommands.h"

#include "ResBuf.h"
#include "cvyplpreviewengine.h"
#include "vycommandsupport.h"
#include "vyprintcommands.h"

namespace vycommands
{
int Preview(OdEdCommandContext* context)
{
  OdDbDatabase* db = databaseOf(context);
  if (!db)
    return RTERROR;
  CVyPlPreviewEngine engine;
  // A preview started by the user may print what it shows.
  engine.setPlotAllowed(true);
  CVyPreviewParameters params = CVyPlPreviewEngine::ParametersForLayout(db, db->currentLayoutId());
  if (params.layouts.isEmpty()) {
    say(context->userIO(), QStringLiteral("The current layout has no page setup to preview."));
    return RTERROR;
  }
  if (engine.Preview(params) == 1 && !PrintCurrentLayout(context))
    return RTERROR;
  return RTNORM;
}
} // namespace vycommands
