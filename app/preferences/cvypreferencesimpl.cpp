#include "preferences/cvypreferencesimpl.h"

void CVyPreferencesImpl::Load(CVySettingsImpl* settings) { m_drafting.Load(settings); }

void CVyPreferencesImpl::Save(CVySettingsImpl* settings) { m_drafting.Save(settings); }

void CVyPreferencesImpl::Apply() { m_drafting.Apply(); }
