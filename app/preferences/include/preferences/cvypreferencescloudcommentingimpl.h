#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The comment filter of cloud commenting: a set of bits kept as given.
// Settings group "preferences_CloudCommenting"; a key missing from the settings takes its default on Load.
class CVyPreferencesCloudCommentingImpl : public CVyPreferencesCloudCommenting
{
public:
  CVyPreferencesCloudCommentingImpl() = default;
  ~CVyPreferencesCloudCommentingImpl() override = default;

  int GetFilter() const override { return m_Filter; }
  void SetFilter(const int& value) override { m_Filter = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_Filter = 6059;
};
