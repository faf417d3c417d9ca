#pragma once

#include <QRectF>
#include <QSizeF>
#include <QStringList>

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
  // ---- The paper, resolution and stamp fields of one device's exports.
  // A value from one unit into another at the resolution; unchanged where it cannot convert.
  static double ConvertUnits(double value, int from, int to, double dpi);
  // The paper in the unit asked for (millimetres kept).
  Paper GetPaper(int unit) const;
  void SetPaper(const QSizeF& millimetres) { m_paperMillimetres = millimetres; }
  DPI GetDPI() const { return m_dpi; }
  void SetDPI(double x, double y) { m_dpi.x = x, m_dpi.y = y; }
  // What the print stamp shows, in order (drawing name, layout name, date, ...).
  QStringList GetStampFields() const { return m_stampFields; }
  void SetStampFields(const QStringList& fields) { m_stampFields = fields; }

private:
  QSizeF m_paperMillimetres{210.0, 297.0};
  DPI m_dpi{150.0, 150.0};
  QStringList m_stampFields;
};
