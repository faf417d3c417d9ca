/*
 * Decides whether grid points would fall too close together on screen, by turning the smaller grid
 * spacing into pixels at the view's scale.
 */
#include "cvygridtracker.h"

#include <cmath>

#include "DbDatabase.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyview.h"

bool CVyGridTracker::IsGridTooDense(const CVyView* view, OdDbDatabase* database)
{
  if (!database)
    if (CVyDocument* active = ACTIVE_DOCUMENT())
      database = active->GetVyDatabase();
  if (!view || !database)
    return false;
  const double pixelsPerUnit = view->PixelsPerUnit();
  if (!(pixelsPerUnit > 0.0) || !std::isfinite(pixelsPerUnit))
    return false;
  OdGePoint2d spacing = database->getGRIDUNIT();
  const OdGePoint2d snap = database->getSNAPUNIT();
  // An axis with no positive grid spacing takes the snap spacing instead.
  if (!(spacing.x > 0.0))
    spacing.x = snap.x;
  if (!(spacing.y > 0.0))
    spacing.y = snap.y;
  const double closest = std::min(std::fabs(spacing.x), std::fabs(spacing.y)) * pixelsPerUnit;
  // Spacings 10 and 4 at 0.5 pixels per unit give 2 pixels to compare; the negated test makes a
  // NaN result count as too dense.
  return !(closest >= kMinimumSpacingPixels);
}
