// The profile manager's start-up and shut-down against an installation in a temporary folder and
// the test's private user-data folder: the first start installs the default profiles, the
// stored and the -p profile become current, the marker of -migration resets this version's data
// (and nothing else), and shut-down writes every profile with its backup copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

#include "cvytestutils.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "services/cvystartupswitches.h"

#include "profilestartuptest.h"

using namespace noru::test::preferences;

namespace
{
// Turns each reactor call into one string, so that a single comparison checks the events, their
// profile names and their order. A change to profile B is kept as "changed B".
class Recorder : public CVyProfileManagerReactor
{
public:
  void currentProfileChanged(const CVyString& n) override { add("changed", n); }
  void currentProfileWillBeLoaded(const CVyString& n, CVySettings*) override { add("current load", n); }
  void profileWillBeLoaded(const CVyString& n, CVySettings*) override { add("load", n); }
  void add(const char* what, const CVyString& name)
  {
    heard.push_back(std::string(what) + " " + name.toQString().toStdString());
  }
  std::vector<std::string> heard;
};

// Puts a program name in front, as a real command line has one: {"-p", "WORK"} becomes three
// arguments, and an empty list still gives a count of one.
CVyStartupSwitches switchesOf(QStringList args)
{
  args.prepend(QStringLiteral("noru"));
  int count = args.size();
  return CVyStartupSwitches(count, nullptr, args);
}
} // namespace

TEST_F(ProfileStartupTest, FirstStartInstallsTheDefaultProfilesAndShutDownWritesThem)
{
  {
    // The block destroys this manager before the second one starts, so what the second one knows
    // can only come from the files.
    CVyProfileManagerImpl manager;
    manager.OnDWGDirectInitialized();
    EXPECT_EQ(manager.GetUserVersion(), CVyString(L"21.1"));
    // No earlier run has stored a version yet, and the previous version then equals the installed
    // one.
    EXPECT_EQ(manager.GetPreviousUserVersion(), CVyString(L"21.1"));
    ASSERT_NE(manager.ProfileGetFixed(), nullptr);
    EXPECT_EQ(manager.ProfileGetFixed()->GetName(), CVyString(L"fixed"));
    // The lookup by name ignores letter case and also finds the fixed profile, although the list
    // checked next holds just the default one.
    EXPECT_EQ(manager.GetProfile(CVyString(L"FIXED")), manager.ProfileGetFixed());
    ASSERT_EQ(manager.Profiles().size(), 1u);
    ASSERT_NE(manager.ProfileGetCurrent(), nullptr);
    EXPECT_EQ(manager.ProfileGetCurrent()->GetName(), CVyString(L"Default"));
    EXPECT_EQ(manager.ProfileGetCurrent()->GetDescription(), CVyString(L"As installed"));
    // Checked before the shut-down, so it is the start that puts the default profile into the user
    // data.
    EXPECT_TRUE(QFileInfo::exists(profilesFolder() + "/Default/profile.xml"));
    // The fixed profile is no listed profile: it cannot be deleted by its name.
    EXPECT_EQ(manager.ProfileDelete(CVyString(L"fixed")), 4);
    // Changes the profile in memory; the file and the second start below must show "Mine", which
    // proves that the shut-down saved it.
    manager.ProfileGetCurrent()->SetDescription(CVyString(L"Mine"));
    manager.OnDWGDirectUninitialized();
    // The shut-down lets go of the fixed, the current and the listed profiles, so a profile
    // pointer fetched earlier must not be used after it.
    EXPECT_EQ(manager.ProfileGetCurrent(), nullptr);
    EXPECT_EQ(manager.ProfileGetFixed(), nullptr);
    EXPECT_TRUE(manager.Profiles().empty());
  }
  for (const char* file :
       {"/profile_fixed.xml", "/profile_fixed_copy.xml", "/Default/profile.xml", "/Default/profile_copy.xml"})
    EXPECT_TRUE(QFileInfo::exists(profilesFolder() + file)) << file;
  const QSettings::SettingsMap fixed = settingsOf(profilesFolder() + "/profile_fixed.xml");
  // The map compares keys by letter case: the name comes back under a lower-case key, although
  // other tests store it as variables/CPROFILE.
  EXPECT_EQ(fixed.value("variables/cprofile").toString(), QStringLiteral("Default"));
  EXPECT_EQ(fixed.value("profile_names/default").toString(), QStringLiteral("Default"));
  EXPECT_EQ(fixed.value("prev_user_version/version").toString(), QStringLiteral("21.1"));
  EXPECT_EQ(settingsOf(profilesFolder() + "/Default/profile.xml").value("profile/description").toString(),
            QStringLiteral("Mine"));

  // The next start finds the profiles and copies nothing over them.
  CVyProfileManagerImpl again;
  again.OnDWGDirectInitialized();
  ASSERT_NE(again.ProfileGetCurrent(), nullptr);
  EXPECT_EQ(again.ProfileGetCurrent()->GetDescription(), CVyString(L"Mine"));
  again.OnDWGDirectUninitialized();
}

TEST_F(ProfileStartupTest, TheStoredProfileBecomesCurrentAndTheOthersAreLoaded)
{
  userProfile("A", {{"profile/name", "A"}});
  userProfile("B", {{"profile/name", "B"}});
  fixedProfile({{"variables/CPROFILE", "B"}});
  CVyProfileManagerImpl manager;
  Recorder recorder;
  // The events below are sent during the start, so the recorder has to be registered before it.
  manager.addReactor(&recorder);
  manager.OnDWGDirectInitialized();
  ASSERT_NE(manager.ProfileGetCurrent(), nullptr);
  EXPECT_EQ(manager.ProfileGetCurrent()->GetName(), CVyString(L"B"));
  // The current profile is loaded and announced before the others are loaded, so a reactor that
  // hears "changed B" cannot count on A being there yet. B gets no second, plain "load".
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"current load B", "changed B", "load A"}));
  EXPECT_FALSE(QFileInfo::exists(profilesFolder() + "/Default")) << "defaults only go into an empty folder";
  manager.OnDWGDirectUninitialized();
}

TEST_F(ProfileStartupTest, TheProfileOfTheSwitchWinsInAnyLetterCase)
{
  userProfile("A", {{"profile/name", "A"}});
  userProfile("Work", {{"profile/name", "Work"}});
  fixedProfile({{"variables/CPROFILE", "A"}});
  struct Case
  {
    QStringList args;
    const wchar_t* current;
  };
  // The fixed profile stores A. "WORK" finds Work and is reported in its stored spelling; "nobody"
  // matches no profile and falls back to A, just as a start without the switch does.
  const Case cases[] = {{{"-p", "WORK"}, L"Work"}, {{"-p", "nobody"}, L"A"}, {{}, L"A"}};
  for (const Case& c : cases) {
    // The manager is handed a pointer to the switches, so they are declared first and outlive it.
    const CVyStartupSwitches switches = switchesOf(c.args);
    CVyProfileManagerImpl manager;
    manager.SetStartupSwitches(&switches);
    manager.OnDWGDirectInitialized();
    ASSERT_NE(manager.ProfileGetCurrent(), nullptr);
    EXPECT_EQ(manager.ProfileGetCurrent()->GetName(), CVyString(c.current)) << c.args.join(' ').toStdString();
    // Leave the stored name as it was for the next case.
    manager.ProfileSetCurrent(CVyString(L"A"));
    // Shut-down stores the current profile's name. Had the first case ended on Work, the "nobody"
    // case would start from Work and its fallback to A would fail.
    manager.OnDWGDirectUninitialized();
  }
}

TEST_F(ProfileStartupTest, StoredNamesThatCannotNameAFolderGiveWayToTheFolder)
{
  // A name that climbs out of the profiles folder; used as part of a path it would lead a save to
  // another place.
  userProfile("Evil", {{"profile/name", "../../elsewhere"}});
  userProfile("Renamed", {{"profile/name", "My Profile"}});
  userProfile("Twin", {{"profile/name", "My Profile"}});
  CVyProfileManagerImpl manager;
  manager.OnDWGDirectInitialized();
  std::vector<CVyString> names;
  manager.ProfileListNames(names);
  // The order in which the folders are read is not relied on. Sorted, "Evil" and "My Profile" come
  // first, and the folder name that replaced the repeated one is last.
  std::sort(names.begin(), names.end());
  // A stored name the folder does not carry is shown; a repeated one gives way to the folder's.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], CVyString(L"Evil"));
  EXPECT_EQ(names[1], CVyString(L"My Profile"));
  // Whichever of the two folders is taken first keeps "My Profile", so either may be the one that
  // falls back to its folder name.
  EXPECT_TRUE(names[2] == CVyString(L"Renamed") || names[2] == CVyString(L"Twin"));
  const QString twin = names[2].toQString();
  manager.OnDWGDirectUninitialized();
  // Two places are checked because the stored name leads to different ones: from the Profiles
  // folder "../../elsewhere" ends in the root, from Profiles/Evil it ends in 21.1.
  EXPECT_FALSE(QFileInfo::exists(root + "/elsewhere"));
  EXPECT_FALSE(QFileInfo::exists(root + "/21.1/elsewhere"));
  // Every profile stays in its own folder.
  EXPECT_FALSE(QFileInfo::exists(profilesFolder() + "/My Profile"));
  // If Twin gave way, Renamed/profile.xml must still say "My Profile" while Twin/profile.xml now
  // says "Twin". The replacement is saved, so the two files no longer share a name.
  const QString other = twin == "Twin" ? QStringLiteral("Renamed") : QStringLiteral("Twin");
  EXPECT_EQ(settingsOf(profilesFolder() + "/" + other + "/profile.xml").value("profile/name").toString(),
            QStringLiteral("My Profile"));
  EXPECT_EQ(settingsOf(profilesFolder() + "/" + twin + "/profile.xml").value("profile/name").toString(),
            twin);
}

TEST_F(ProfileStartupTest, TheMigrationMarkerResetsThisVersionToTheDefaults)
{
  struct Case
  {
    const char* name;
    QStringList args;
    bool markerStays;
  };
  // Both starts reset the data; they differ in the marker, which the plain start removes and the
  // one with -h leaves in place.
  const Case cases[] = {{"interactive", {}, false}, {"hidden", {"-h"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case removes this profile and the marker, so each case writes them afresh.
    userProfile("Old", {{"profile/name", "Old"}});
    noru::test::writeFile(root + "/.migration", QByteArray());
    // A neighbour of the 21.1 folder under the same root, there to show that the reset stays
    // inside this version's folder.
    noru::test::writeFile(root + "/20.0/Profiles/profile_fixed_copy.xml",
                          settingsFile({{"profile/name", "x"}}));
    const CVyStartupSwitches switches = switchesOf(c.args);
    CVyProfileManagerImpl manager;
    manager.SetStartupSwitches(&switches);
    manager.OnDWGDirectInitialized();
    EXPECT_EQ(QFileInfo::exists(root + "/.migration"), c.markerStays);
    // With the old profile gone the folder is empty again, which is the condition for installing
    // the defaults; hence Default is current below.
    EXPECT_FALSE(QFileInfo::exists(profilesFolder() + "/Old"));
    ASSERT_NE(manager.ProfileGetCurrent(), nullptr);
    EXPECT_EQ(manager.ProfileGetCurrent()->GetName(), CVyString(L"Default"));
    manager.OnDWGDirectUninitialized();
    // Other versions' data is never touched.
    EXPECT_TRUE(QFileInfo::exists(root + "/20.0/Profiles/profile_fixed_copy.xml"));
  }
}

TEST_F(ProfileStartupTest, ResetProfileSwitchLooksAtNoMarker)
{
  userProfile("Old", {{"profile/name", "Old"}});
  noru::test::writeFile(root + "/.migration", QByteArray());
  // The profile and the marker are set up as in the test above, where a start without switches
  // removes both. With this switch both must survive.
  const CVyStartupSwitches switches = switchesOf({"-resetprofile"});
  CVyProfileManagerImpl manager;
  manager.SetStartupSwitches(&switches);
  manager.OnDWGDirectInitialized();
  EXPECT_TRUE(QFileInfo::exists(root + "/.migration"));
  EXPECT_TRUE(QFileInfo::exists(profilesFolder() + "/Old/profile.xml"));
  manager.OnDWGDirectUninitialized();
}

TEST_F(ProfileStartupTest, WithoutAVersionNothingOfTheUserDataIsRemoved)
{
  // With an empty version the path root/version/Profiles shrinks to root/Profiles, and this
  // version's folder becomes the root itself. A reset that did not check for that would delete the
  // data of every version, so the marker asks for one here.
  QFile::remove(m_install.filePath("Default Files/version.xml"));
  noru::test::writeFile(root + "/.migration", QByteArray());
  noru::test::writeFile(root + "/keep.txt", "the user's");
  noru::test::writeFile(root + "/Profiles/Old/profile.xml", settingsFile({{"profile/name", "Old"}}));
  CVyProfileManagerImpl manager;
  manager.OnDWGDirectInitialized();
  EXPECT_TRUE(manager.GetUserVersion().isEmpty());
  EXPECT_TRUE(QFileInfo::exists(root + "/keep.txt"));
  EXPECT_TRUE(QFileInfo::exists(root + "/Profiles/Old/profile.xml"));
  // Still a profile to work with, kept in memory.
  ASSERT_NE(manager.ProfileGetCurrent(), nullptr);
  // The stored profile Old is not made current, although root/Profiles is where an empty version
  // would point.
  EXPECT_EQ(manager.ProfileGetCurrent()->GetName(), CVyProfileManagerImpl::UnnamedProfileName());
  manager.OnDWGDirectUninitialized();
  EXPECT_TRUE(QFileInfo::exists(root + "/keep.txt"));
}

TEST_F(ProfileStartupTest, NoDefaultsGiveOneUnnamedProfile)
{
  // The fixture has already installed a default profile, so the source folder is removed before
  // the start, leaving nothing to copy.
  QDir(m_install.filePath("Default Files/Profiles")).removeRecursively();
  CVyProfileManagerImpl manager;
  manager.OnDWGDirectInitialized();
  ASSERT_EQ(manager.Profiles().size(), 1u);
  EXPECT_EQ(manager.ProfileGetCurrent()->GetName(), CVyString(L"<<unnamed profile>>"));
  manager.OnDWGDirectUninitialized();
  // Angle brackets are not allowed in Windows file names, so the folder carries an underscore for
  // each of them while the profile keeps its name.
  EXPECT_TRUE(QFileInfo::exists(profilesFolder() + "/__unnamed profile__/profile.xml"));
}

// The unnamed profile's backup copy, which a reset returns to, holds the defaults the profile was
// made with, not what its first session changed before the first save.
TEST_F(ProfileStartupTest, TheUnnamedProfilesBackupCopyHoldsTheDefaultsItWasMadeWith)
{
  QDir(m_install.filePath("Default Files/Profiles")).removeRecursively();
  // The default is asked of a fresh profile instead of being written down here, so the test still
  // holds if the default changes.
  const int made =
    CVyProfileImpl(CVyString(), false).GetPreferences()->Drafting()->GetModelAnnoautoscaleValue();
  // If the default were 3, the changed and the unchanged value would look alike and the last two
  // checks would prove nothing.
  ASSERT_NE(made, 3);
  CVyProfileManagerImpl manager;
  manager.OnDWGDirectInitialized();
  ASSERT_NE(manager.ProfileGetCurrent(), nullptr);
  manager.ProfileGetCurrent()->GetPreferences()->Drafting()->SetModelAnnoautoscaleValue(3);
  manager.OnDWGDirectUninitialized();
  // Loads one file into a profile of its own, without a manager, so that the main file and the
  // backup can be compared separately.
  const auto storedIn = [&](const char* file) {
    CVyProfileImpl reread(
      CVyString(QDir::toNativeSeparators(profilesFolder() + "/__unnamed profile__/" + file)), false);
    reread.BeginLoad(0);
    return reread.GetPreferences()->Drafting()->GetModelAnnoautoscaleValue();
  };
  EXPECT_EQ(storedIn("profile.xml"), 3);
  // A backup taken from memory at shut-down would hold 3 as well; the default can only be here if
  // the copy dates from before the change.
  EXPECT_EQ(storedIn("profile_copy.xml"), made);
}

namespace noru::test::preferences
{
namespace
{
// An offer answered as the test says, with the versions the test lists.
class AnsweredMigration : public CVyProfileManagerImpl::Migration
{
public:
  // Reports 21.1.0, not the 21.1 of the fixture's version file, which is why this test keeps its
  // data under root/21.1.0.
  bool GetCurrentUserVersions(CVyString& userVersion, std::vector<CVyString>& versions) override
  {
    userVersion = CVyString(L"21.1.0");
    versions = listed;
    return true;
  }
  // Ignores the versions it is given and counts the call, so a test can tell an offer that was
  // refused from one that was never made.
  bool Offer(const std::vector<CVyString>&, bool, bool& dropCurrent) override
  {
    ++offers;
    dropCurrent = drop;
    return accept;
  }
  // Reports success without copying anything; the count alone shows that the manager went on to
  // this step.
  bool Port(const CVyString&, QString&) override
  {
    ++ports;
    return true;
  }
  std::vector<CVyString> listed;
  bool accept = false;
  bool drop = false;
  int offers = 0;
  int ports = 0;
};
} // namespace

// Without the marker this version's data goes only after an accepted offer that asked for the
// defaults; a cancelled offer, or a listed version as new as this one, leaves it as it was.
TEST_F(ProfileStartupTest, AnAutomaticOfferRemovesThisVersionsDataOnlyWhenAcceptedWithDefaults)
{
  struct Case
  {
    const char* name;
    std::vector<const wchar_t*> listed;
    bool accept;
    bool drop;
    int offers;
    int ports;
    bool kept;
  };
  // 19.0.50 is older than 21.1.0 and leads to an offer. One entry as new as this version, or one
  // like 1.2.3.4.5, stops the offer even with 19.0.50 beside it. Those two cases would accept and
  // drop, so the data survives there just because nobody is asked.
  const Case cases[] = {
    {"cancelled", {L"19.0.50"}, false, false, 1, 0, true},
    {"accepted, keeping", {L"19.0.50"}, true, false, 1, 1, true},
    {"accepted, defaults", {L"19.0.50"}, true, true, 1, 1, false},
    {"a newer one listed", {L"19.0.50", L"21.1.0"}, true, true, 0, 0, true},
    {"no version number", {L"19.0.50", L"1.2.3.4.5"}, true, true, 0, 0, true},
  };
  // The completion message takes its default.
  CVyTestUtils::SetGUIEnabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    noru::test::writeFile(root + "/21.1.0/Profiles/Old/profile.xml", settingsFile({{"profile/name", "Old"}}));
    AnsweredMigration migration;
    for (const wchar_t* version : c.listed)
      migration.listed.emplace_back(version);
    migration.accept = c.accept;
    migration.drop = c.drop;
    CVyProfileManagerImpl manager;
    // Has to be set before the start, since the offer is made during it.
    manager.SetMigration(&migration);
    manager.OnDWGDirectInitialized();
    EXPECT_EQ(migration.offers, c.offers);
    // An accepted offer ports once whether or not the defaults were asked for; that choice decides
    // just about this version's data.
    EXPECT_EQ(migration.ports, c.ports);
    // Looked at before the shut-down, which writes profiles too and could blur what the start
    // itself removed.
    EXPECT_EQ(QFileInfo::exists(root + "/21.1.0/Profiles/Old/profile.xml"), c.kept);
    manager.OnDWGDirectUninitialized();
    manager.SetMigration(nullptr);
    // Clears what this case left, so that the next one finds nothing but the profile it writes
    // itself.
    QDir(root + "/21.1.0").removeRecursively();
  }
  CVyTestUtils::SetGUIEnabled(true);
}
} // namespace noru::test::preferences
