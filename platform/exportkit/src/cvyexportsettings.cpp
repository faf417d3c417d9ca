/*
 * Converts lengths and rectangles between inches, millimetres and pixels by way of millimetres,
 * and gives the stored paper size in a chosen unit. Both converters hand their input back
 * unchanged when a unit is unknown or when pixels come without a positive resolution, so callers
 * get no error for these.
 */
#include "cvyexportsettings.h"

#include "DbPlotSettings.h"
#include "Gs/Gs.h"

namespace
{
// Millimetres per unit, with pixels given by the resolution of their axis.
double toMillimetres(int unit, double dpi)
{
  switch (unit) {
  case CVyExportSettings::kInches:
    return 25.4;
  case CVyExportSettings::kMillimeters:
    return 1.0;
  case CVyExportSettings::kPixels:
    // Zero stands for "no factor", as for an unknown unit; both converters test for it before they
    // divide.
    return dpi > 0.0 ? 25.4 / dpi : 0.0;
  default:
    return 0.0;
  }
}
} // namespace

QRectF CVyExportSettings::ConvertUnits(const QRectF& rect, int from, int to, double dpiX, double dpiY)
{
  if (from == to)
    return rect;
  const double fx = toMillimetres(from, dpiX), fy = toMillimetres(from, dpiY);
  const double tx = toMillimetres(to, dpiX), ty = toMillimetres(to, dpiY);
  if (fx <= 0.0 || fy <= 0.0 || tx <= 0.0 || ty <= 0.0)
    return rect;
  // Inches to pixels at 300 dpi give 25.4 / (25.4 / 300) = 300, so a width of 2 becomes 600.
  const double sx = fx / tx, sy = fy / ty;
  return QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

void CVyExportSettings::SetupShadePlotType(OdGsDevice* device, const OdDbObjectId&, const OdDbPlotSettings* settings)
{
  if (!device)
    return;
  device->setShadePlotMode(settings ? static_cast<int>(settings->shadePlot()) : 0);
}

double CVyExportSettings::ConvertUnits(double value, int from, int to, double dpi)
{
  if (from == to)
    return value;
  const double f = toMillimetres(from, dpi), t = toMillimetres(to, dpi);
  return f > 0.0 && t > 0.0 ? value * f / t : value;
}

CVyExportSettings::Paper CVyExportSettings::GetPaper(int unit) const
{
  Paper paper;
  paper.size = QSizeF(ConvertUnits(m_paperMillimetres.width(), kMillimeters, unit, m_dpi.x),
                      ConvertUnits(m_paperMillimetres.height(), kMillimeters, unit, m_dpi.y));
  return paper;
}
