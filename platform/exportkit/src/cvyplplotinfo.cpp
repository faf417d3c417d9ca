/*
 * Derives one validated settings object from a plot info's overrides or layouts. The first
 * override wins; without one, the first layout that opens is used. The result is a fresh copy, so
 * the source keeps its values even when policy 2 supplies a default device and sheet.
 */
#include "cvyplplotinfo.h"

#include "DbLayout.h"
#include "OdError.h"

bool CVyPlPlotInfoValidator::validate(CVyPlPlotInfo& info) const
{
  // Dropped first, so that a failed validation leaves no earlier result behind.
  info.m_validated.release();
  OdDbPlotSettingsPtr source;
  if (!info.m_overrides.isEmpty())
    source = info.m_overrides.first();
  for (unsigned i = 0; source.isNull() && i < info.m_layouts.size(); ++i) {
    try {
      OdDbLayoutPtr layout = OdDbLayout::cast(info.m_layouts[i].openObject());
      if (!layout.isNull())
        source = layout;
    } catch (const OdError&) {
      // An id that does not open is passed over.
    }
  }
  if (source.isNull())
    return false;
  OdDbPlotSettingsPtr validated = OdDbPlotSettings::createObject();
  validated->copyFrom(source.get());
  if (m_policy == 2)
    matchMedia(validated);
  info.m_validated = validated;
  return true;
}

void CVyPlPlotInfoValidator::matchMedia(OdDbPlotSettings* settings)
{
  if (!settings)
    return;
  double width = 0.0, height = 0.0;
  settings->getPlotPaperSize(width, height);
  if (width > 0.0 && height > 0.0)
    return;
  OdDbPlotSettingsValidator::instance()->setPlotCfgName(settings, L"DWG To PDF.pc3",
                                                        L"ISO_A4_(210.00_x_297.00_MM)");
}
