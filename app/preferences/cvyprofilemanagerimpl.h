#pragma once

#include <vector>

#include "preferences/cvyprofileimpl.h"
#include "cvyprofilemanager.h"
#include "cvystring.h"

// The profiles of the user and the current one, a member of the services hub. The profile
// objects belong to whoever made them; the manager only points at the current one. Main thread
// only.
class CVyProfileManagerImpl : public CVyProfileManager
{
public:
  // Results of the profile operations.
  enum Result
  {
    kOk = 0
  };

  CVyProfileManagerImpl() = default;
  ~CVyProfileManagerImpl() override = default;
  CVyProfileManagerImpl(const CVyProfileManagerImpl&) = delete;
  CVyProfileManagerImpl& operator=(const CVyProfileManagerImpl&) = delete;

  // Null before a profile is current.
  CVyProfileImpl* ProfileGetCurrent() override { return m_current; }
  CVyProfileImpl* ProfileGetFixed() override { return m_fixed; }
  // Saves the profile being left, announces the switch, loads the new one (may be none) and
  // announces it; when switching between two profiles the new one's preferences apply.
  virtual int ProfileSetCurrent(CVyProfileImpl* profile);
  void SetFixedProfile(CVyProfileImpl* profile) { m_fixed = profile; }

  // Each reactor is registered at most once; unknown ones are ignored on removal.
  void addReactor(CVyProfileManagerReactor* reactor) override;
  void removeReactor(CVyProfileManagerReactor* reactor) override;

  // The name of this installation's version folder in the user-data folder, set at start-up.
  CVyString GetUserVersion() override { return m_userVersion; }
  void SetUserVersion(const CVyString& version) { m_userVersion = version; }
  CVyString GetPreviousUserVersion() const { return m_previousUserVersion; }
  void SetPreviousUserVersion(const CVyString& version) { m_previousUserVersion = version; }

private:
  CVyProfileImpl* m_fixed = nullptr;
  CVyProfileImpl* m_current = nullptr;
  std::vector<CVyProfileManagerReactor*> m_reactors;
  CVyString m_userVersion;
  CVyString m_previousUserVersion;
};
