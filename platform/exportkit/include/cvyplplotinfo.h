#pragma once

#include "DbObjectId.h"
#include "DbPlotSettings.h"
#include "OdArray.h"
#include "exportkit_export.h"

// What one plot or preview covers: the layouts, the settings the caller wants for them, and the
// settings that remain after validation.
class EXPORTKIT_EXPORT CVyPlPlotInfo
{
public:
  void setLayouts(const OdDbObjectIdArray& layouts) { m_layouts = layouts; }
  const OdDbObjectIdArray& layouts() const { return m_layouts; }
  // One entry per layout, or fewer: then every layout takes the validated settings.
  void setOverrideSettings(const OdArray<OdDbPlotSettingsPtr>& settings) { m_overrides = settings; }
  const OdArray<OdDbPlotSettingsPtr>& overrideSettingsArray() const { return m_overrides; }
  // Null until validated.
  OdDbPlotSettingsPtr validatedSettings() const { return m_validated; }

private:
  friend class CVyPlPlotInfoValidator;
  OdDbObjectIdArray m_layouts;
  OdArray<OdDbPlotSettingsPtr> m_overrides;
  OdDbPlotSettingsPtr m_validated;
};

// Makes the settings of a plot info usable for its device: the first override or, without one, the
// first layout's own settings, with a paper the device has.
class EXPORTKIT_EXPORT CVyPlPlotInfoValidator
{
public:
  // 2: take the closest paper the device has when the settings' paper does not match.
  void setMediaMatchingPolicy(int policy) { m_policy = policy; }
  int mediaMatchingPolicy() const { return m_policy; }
  // False when there was nothing to validate (no override and no layout that opens).
  bool validate(CVyPlPlotInfo& info) const;
  // Settings that name no paper the device has take ISO A4 of the PDF device, as a plot of them
  // would; others are left as they are.
  static void matchMedia(OdDbPlotSettings* settings);

private:
  int m_policy = 0;
};
