#pragma once

#include "DbObjectId.h"
#include "renderbase_export.h"

class OdDbDatabase;

// The block what the user draws goes to: the active layout's, the model while the user works it
// through one of the sheet's viewports (MSPACE), and the edited block in place of either while
// a block-editing session runs.
namespace VyWorkingSpace
{
// The viewport of the active sheet the model is worked through: the one of CVPORT's number, when
// it is on; null on the Model tab and on the sheet's own paper.
RENDERBASE_EXPORT OdDbObjectId ViewportWorkedThrough(OdDbDatabase* db);
// The block new entities go to; null without a drawing.
RENDERBASE_EXPORT OdDbObjectId Of(OdDbDatabase* db);
} // namespace VyWorkingSpace
