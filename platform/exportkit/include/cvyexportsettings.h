#pragma once

#include <QRectF>
#include <QSizeF>

#include "exportkit_export.h"

class OdDbObjectId;
class OdDbPlotSettings;
class OdGsDevice;

// Paper and resolution of an export or plot, and conversion between the plot paper units.
class EXPORTKIT_EXPORT CVyExportSettings
{
public:
  // The plot paper units of the SDK's plot settings.
  enum Units
  {
    kInches = 0,
    kMillimeters = 1,
    kPixels = 2
  };

  struct Paper
  {
    QSizeF size; // millimetres (pixels for a raster device)
  };
  struct DPI
  {
    double x = 0.0;
    double y = 0.0;
  };

  // A rectangle from one unit into another; pixels are converted at the given resolution. An
  // unknown unit or a resolution that is not positive leaves the rectangle as it is.
  static QRectF ConvertUnits(const QRectF& rect, int from, int to, double dpiX, double dpiY);

  // The device plots shaded viewports as the plot settings say (as displayed without settings).
  static void SetupShadePlotType(OdGsDevice* device, const OdDbObjectId& layoutId, const OdDbPlotSettings* settings);
};
