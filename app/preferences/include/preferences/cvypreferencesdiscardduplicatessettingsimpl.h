#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The duplicate removal page. The ignored properties are a 64-bit set of flags, kept whole.
// Settings group "preferences_DiscardDuplicates_settings"; a key missing from the settings takes its default on Load.
class CVyPreferencesDiscardDuplicatesSettingsImpl : public CVyPreferencesDiscardDuplicatesSettings
{
public:
  CVyPreferencesDiscardDuplicatesSettingsImpl() = default;
  ~CVyPreferencesDiscardDuplicatesSettingsImpl() override = default;

  double GetTolerance() const override { return m_Tolerance; }
  void SetTolerance(const double& value) override { m_Tolerance = value; }
  std::uint64_t GetIgnoreObjectProperties() const override { return m_IgnoreObjectProperties; }
  void SetIgnoreObjectProperties(const std::uint64_t& value) override { m_IgnoreObjectProperties = value; }
  bool GetOptimizePolyline() const override { return m_OptimizePolyline; }
  void SetOptimizePolyline(const bool& value) override { m_OptimizePolyline = value; }
  bool GetIgnorePolylineWidth() const override { return m_IgnorePolylineWidth; }
  void SetIgnorePolylineWidth(const bool& value) override { m_IgnorePolylineWidth = value; }
  bool GetDonotBreakPolyline() const override { return m_DonotBreakPolyline; }
  void SetDonotBreakPolyline(const bool& value) override { m_DonotBreakPolyline = value; }
  bool GetCombinePartialOverlap() const override { return m_CombinePartialOverlap; }
  void SetCombinePartialOverlap(const bool& value) override { m_CombinePartialOverlap = value; }
  bool GetCombineEndtoEndAligned() const override { return m_CombineEndtoEndAligned; }
  void SetCombineEndtoEndAligned(const bool& value) override { m_CombineEndtoEndAligned = value; }
  bool GetMaintainAssociativity() const override { return m_MaintainAssociativity; }
  void SetMaintainAssociativity(const bool& value) override { m_MaintainAssociativity = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  double m_Tolerance = 1e-06;
  std::uint64_t m_IgnoreObjectProperties = 0;
  bool m_OptimizePolyline = true;
  bool m_IgnorePolylineWidth = false;
  bool m_DonotBreakPolyline = false;
  bool m_CombinePartialOverlap = true;
  bool m_CombineEndtoEndAligned = true;
  bool m_MaintainAssociativity = true;
};
