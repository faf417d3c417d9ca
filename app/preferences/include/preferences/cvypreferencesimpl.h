#pragma once

#include "preferences/cvypreferencesdraftingimpl.h"

class CVySettingsImpl;

// The preference pages of one profile, held by value; a page getter never answers null.
class CVyPreferencesImpl
{
public:
  CVyPreferencesImpl() = default;
  virtual ~CVyPreferencesImpl() = default;
  CVyPreferencesImpl(const CVyPreferencesImpl&) = delete;
  CVyPreferencesImpl& operator=(const CVyPreferencesImpl&) = delete;

  virtual CVyPreferencesDraftingImpl* Drafting() { return &m_drafting; }

  // Every page from and to the profile's settings.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply();

private:
  CVyPreferencesDraftingImpl m_drafting;
};
