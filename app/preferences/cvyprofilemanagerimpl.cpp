#include "cvyprofilemanagerimpl.h"

#include <algorithm>

#include "preferences/cvyprofileimpl.h"
#include "preferences/cvysettingsimpl.h"

int CVyProfileManagerImpl::ProfileSetCurrent(CVyProfileImpl* profile)
{
  // A copy: a reactor may register or unregister while it is called.
  const std::vector<CVyProfileManagerReactor*> reactors = m_reactors;
  CVyProfileImpl* old = m_current;
  if (old) {
    CVySettingsImpl* store = old->BeginSave();
    for (CVyProfileManagerReactor* reactor : reactors)
      reactor->currentProfileWillBeSaved(old->GetName(), store);
    old->EndSave();
    for (CVyProfileManagerReactor* reactor : reactors)
      reactor->currentProfileSaved(old->GetName());
    for (CVyProfileManagerReactor* reactor : reactors)
      reactor->currentProfileWillChange(old->GetName());
  }
  m_current = profile;
  if (profile) {
    // The first profile of a run also takes the installers' override files.
    const int mode = old ? 0 : 2;
    CVySettingsImpl* store = profile->GetSettingsImpl();
    for (CVyProfileManagerReactor* reactor : reactors)
      reactor->currentProfileWillBeLoaded(profile->GetName(), store);
    profile->BeginLoad(mode);
    profile->EndLoad();
    // Alias files changed on disk count from the next time a profile becomes current.
    profile->LoadAliases();
    for (CVyProfileManagerReactor* reactor : reactors)
      reactor->currentProfileLoaded(profile->GetName());
    for (CVyProfileManagerReactor* reactor : reactors)
      reactor->currentProfileChanged(profile->GetName());
    if (old)
      profile->GetPreferences()->Apply();
  }
  return kOk;
}

void CVyProfileManagerImpl::addReactor(CVyProfileManagerReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CVyProfileManagerImpl::removeReactor(CVyProfileManagerReactor* reactor)
{
  const auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (it != m_reactors.end())
    m_reactors.erase(it);
}
