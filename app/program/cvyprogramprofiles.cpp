#include "program/cvyprogramprofiles.h"

CVyProgramProfiles::CVyProgramProfiles(const CVyStartupSwitches* switches)
{
  m_manager.SetStartupSwitches(switches);
}

void CVyProgramProfiles::OnDWGDirectInitialized() { m_manager.OnDWGDirectInitialized(); }

void CVyProgramProfiles::OnDWGDirectUninitialized() { m_manager.OnDWGDirectUninitialized(); }
