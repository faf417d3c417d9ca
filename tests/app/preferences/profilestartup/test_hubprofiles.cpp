// The services hub's SDK start brings up the program's profile manager, and its shutdown saves
// the profiles: the hub's own host forwards its profile steps to the installed manager.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvyscriptedanswers.h"
#include "cvysystemservicesimpl.h"
#include "cvytestutils.h"
#include "program/cvyprogramprofiles.h"
#include "services/cvyprofilemanagerhost.h"

#include "profilestartuptest.h"

using namespace noru::test::preferences;

TEST_F(ProfileStartupTest, TheHubsSdkStartStartsTheInstalledProfileManager)
{
  // The setting outlives the test, so it is turned back on at the end for the tests that follow.
  CVyTestUtils::SetGUIEnabled(false);
  CVyScriptedAnswers::Clear();
  CVyProgramProfiles profiles(nullptr);
  // This scope is what lets the hub find the manager; a hub built without one answers null, as the
  // last test shows.
  const CVyProfileManagerHostScope scope(profiles);
  {
    // The inner block ends the hub before the final checks, while profiles lives on and can still
    // be asked.
    CVySystemServicesImpl hub;
    EXPECT_EQ(hub.GetVyProfileManager(), &profiles.Manager());
    hub.InitializeDWGDirect(nullptr, nullptr, nullptr);
    ASSERT_NE(profiles.Manager().ProfileGetCurrent(), nullptr);
    EXPECT_EQ(profiles.Manager().ProfileGetCurrent()->GetName(), CVyString(L"Default"));
    EXPECT_EQ(GetVySystemServices()->GetVyProfileManager()->ProfileGetCurrent(),
              profiles.Manager().ProfileGetCurrent());
    // Starts are counted, so this undoes as many as there were; the profiles must be saved and
    // gone once the count is zero.
    while (hub.GetInitCount() > 0)
      hub.UninitializeDWGDirect();
  }
  EXPECT_EQ(profiles.Manager().ProfileGetCurrent(), nullptr);
  EXPECT_TRUE(QFileInfo::exists(profilesFolder() + "/profile_fixed.xml"));
  EXPECT_TRUE(QFileInfo::exists(profilesFolder() + "/Default/profile_copy.xml"));
  CVyTestUtils::SetGUIEnabled(true);
}

TEST(HubProfiles, WithoutAnInstalledManagerTheHubHasNoProfiles)
{
  CVySystemServicesImpl hub;
  EXPECT_EQ(hub.GetVyProfileManager(), nullptr);
}
