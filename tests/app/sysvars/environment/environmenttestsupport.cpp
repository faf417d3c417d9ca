/*
 * Puts a hub with its own profile manager in front of the drawing fixture's hub for the length of
 * one test, and restores that hub before the base teardown runs.
 */
#include "environmenttestsupport.h"

#include "cvyaccessors.h"

namespace noru::test::sysvars
{
void EnvironmentTest::SetUp()
{
  ChangeTest::SetUp();
  profile = std::make_unique<CVyProfileImpl>(CVyString(), false);
  profile->SetImportedProfileName(L"Drafting and Annotation");
  envHub.host = host.get();
  envHub.profiles = &profiles;
  SetVySystemServices(&envHub);
}

void EnvironmentTest::TearDown()
{
  profiles.ProfileSetCurrent(nullptr);
  SetVySystemServices(&recordingHub);
  ChangeTest::TearDown();
}

void EnvironmentTest::makeProfileCurrent() { profiles.ProfileSetCurrent(profile.get()); }
} // namespace noru::test::sysvars
