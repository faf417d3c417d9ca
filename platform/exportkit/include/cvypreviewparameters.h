#pragma once

#include "DbObjectId.h"
#include "DbPlotSettings.h"
#include "OdArray.h"

class OdDbDatabase;

// What a print preview shows: the drawing, the layouts, and the plot settings per layout.
struct CVyPreviewParameters
{
  OdDbDatabase* database = nullptr;
  OdDbObjectIdArray layouts;
  OdArray<OdDbPlotSettingsPtr> plotSettings;
};
