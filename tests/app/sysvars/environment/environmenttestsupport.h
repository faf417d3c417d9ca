#pragma once

#include <memory>

#include "support/sysvars/changetestsupport.h"
#include "preferences/cvyprofileimpl.h"
#include "cvyprofilemanagerimpl.h"

namespace noru::test::sysvars
{
// The hub with a profile manager and a version text, in front of the drawing tests' hub (which
// still answers the active document).
class EnvironmentHub : public RecordingHub
{
public:
  CVyProfileManager* profiles = nullptr;
  CVyString version;

  CVyProfileManager* GetVyProfileManager() override { return profiles; }
  CVyString GetVersion() const override { return version; }
};

// A profile manager with one profile made current, and the hub that hands it out.
class EnvironmentTest : public ChangeTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the profile current; without it the hub has a manager but no current profile.
  void makeProfileCurrent();
  // The hub answers no profile manager at all.
  void dropProfileManager() { envHub.profiles = nullptr; }

  EnvironmentHub envHub;
  CVyProfileManagerImpl profiles;
  std::unique_ptr<CVyProfileImpl> profile;
};
} // namespace noru::test::sysvars
