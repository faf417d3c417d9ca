#pragma once

#include <memory>

#include "preferences/cvyprofilemanagerimpl.h"
#include "services/cvyprofilemanagerhost.h"

class CVyStartupSwitches;

// The program's profile manager as the services hub reaches it: the hub's SDK start brings the
// profiles up with the run's start-up switches, its shutdown saves and frees them. Installed by
// the program for its whole run with a CVyProfileManagerHostScope.
class CVyProgramProfiles : public CVyProfileManagerHost
{
public:
  // switches: not owned, outlive this object; null: none given.
  explicit CVyProgramProfiles(const CVyStartupSwitches* switches);
  ~CVyProgramProfiles() override;

  CVyProfileManager* GetProfileManager() override { return &m_manager; }
  void OnDWGDirectInitialized() override;
  void OnDWGDirectUninitialized() override;

  CVyProfileManagerImpl& Manager() { return m_manager; }

private:
  CVyProfileManagerImpl m_manager;
  // Declared after the manager, which it refers to.
  std::unique_ptr<CVyProfileManagerImpl::Migration> m_migration;
};
