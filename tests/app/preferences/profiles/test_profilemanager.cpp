// The profile manager on listed profiles in a private user-data folder: the announcements of a
// switch in their order, the codes of delete and reset, the names that may not name a folder,
// profiles and their backup copies on disk, and the folder of installers' files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "cvyprofilemanagerimpl.h"
#include "cvytestutils.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvysettingsimpl.h"

namespace
{
// One line per notification: its kind's number and the profile's name.
class Recorder : public CVyProfileManagerReactor
{
public:
  // The numbers are the ones FireEvent takes: firing 9 is heard through profileSaved as "9 x".
  // They run from 0 to 13, which makes 14 the first unknown one.
  void currentProfileChanged(const CVyString& n) override { add(0, n); }
  void currentProfileReset(const CVyString& n) override { add(1, n); }
  void currentProfileSaved(const CVyString& n) override { add(2, n); }
  void currentProfileLoaded(const CVyString& n) override { add(3, n); }
  void currentProfileWillBeReset(const CVyString& n) override { add(4, n); }
  // The store is kept along with the line, so a test can check that the announcement carried the
  // settings of the profile it names. Only kinds 5 and 6 fill the list, in the order heard.
  void currentProfileWillBeSaved(const CVyString& n, CVySettings* s) override
  {
    add(5, n);
    stores.push_back(s);
  }
  void currentProfileWillBeLoaded(const CVyString& n, CVySettings* s) override
  {
    add(6, n);
    stores.push_back(s);
  }
  void currentProfileWillChange(const CVyString& n) override { add(7, n); }
  void profileReset(const CVyString& n) override { add(8, n); }
  void profileSaved(const CVyString& n) override { add(9, n); }
  void profileLoaded(const CVyString& n) override { add(10, n); }
  void profileWillBeSaved(const CVyString& n) override { add(11, n); }
  void profileWillBeLoaded(const CVyString& n, CVySettings*) override { add(12, n); }
  void profileWillReset(const CVyString& n) override { add(13, n); }

  // Joins number and name into one text, so add(6, "Alpha") is heard as "6 Alpha" and a whole
  // sequence can be compared in one step.
  void add(int kind, const CVyString& name)
  {
    heard.push_back(std::to_string(kind) + " " + name.toQString().toStdString());
  }
  std::vector<std::string> heard;
  // Borrowed pointers that the tests compare but never follow or delete.
  std::vector<CVySettings*> stores;
};

class ProfileManagerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The version has to come first, because the profile folders lie below a folder named after it
    // and a manager without one answers an empty path.
    manager.SetUserVersion(CVyString(L"21.1"));
    manager.addReactor(&recorder);
  }
  // Runs before the members are destroyed, so anything announced while the current profile is
  // given up still reaches a living recorder. The cast selects the overload that takes a profile
  // and not a name.
  void TearDown() override { manager.ProfileSetCurrent(static_cast<CVyProfileImpl*>(nullptr)); }

  // The manager takes ownership, so the plain pointer is fetched before the move. It stays usable
  // only as long as the manager keeps the profile listed; a successful ProfileDelete ends that.
  CVyProfileImpl* add(const wchar_t* name)
  {
    auto profile = std::make_unique<CVyProfileImpl>(CVyString(), false);
    profile->SetName(CVyString(name));
    CVyProfileImpl* raw = profile.get();
    EXPECT_TRUE(manager.AddProfile(std::move(profile)));
    return raw;
  }
  QString profiles() const { return manager.GetPath(QSettings::UserScope, false).toQString(); }
  // Takes the folder's name, which is not always the profile's: "Work: 2D" lies in "Work_ 2D".
  QString fileOf(const QString& folder, bool copy = false) const
  {
    return QDir(profiles()).filePath(folder + (copy ? "/profile_copy.xml" : "/profile.xml"));
  }

  CVyProfileManagerImpl manager;
  Recorder recorder;
};
} // namespace

// The first switch has no profile to leave, so only the loading half is heard: 6, 3, 0. The second
// adds the saving half in front: 5 and 2 for the old profile, then 7, which still names the old
// one, while the closing 0 names the new one. The name is found whatever its letter case, and the
// announcements use the listed spelling.
TEST_F(ProfileManagerTest, SwitchSavesTheOldProfileThenLoadsTheNewOneInThisOrder)
{
  CVyProfileImpl* a = add(L"Alpha");
  CVyProfileImpl* b = add(L"Beta");
  ASSERT_EQ(manager.ProfileSetCurrent(CVyString(L"alpha")), 0);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"6 Alpha", "3 Alpha", "0 Alpha"}));
  recorder.heard.clear();
  // Cleared with the lines, so that the two stores checked below belong to the second switch
  // alone.
  recorder.stores.clear();

  ASSERT_EQ(manager.ProfileSetCurrent(CVyString(L"Beta")), 0);
  EXPECT_EQ(recorder.heard,
            (std::vector<std::string>{"5 Alpha", "2 Alpha", "7 Alpha", "6 Beta", "3 Beta", "0 Beta"}));
  ASSERT_EQ(recorder.stores.size(), 2u);
  // Kind 5 handed over the old profile's settings and kind 6 the new one's.
  EXPECT_EQ(recorder.stores[0], a->GetSettings());
  EXPECT_EQ(recorder.stores[1], b->GetSettings());
  EXPECT_EQ(manager.ProfileGetCurrent(), b);
  // The profile left was written, with the backup copy a reset returns to.
  EXPECT_TRUE(QFileInfo::exists(fileOf("Alpha")));
  EXPECT_TRUE(QFileInfo::exists(fileOf("Alpha", true)));

  // An unknown name answers 4 and must not cost the user the current profile.
  EXPECT_EQ(manager.ProfileSetCurrent(CVyString(L"nobody")), 4);
  EXPECT_EQ(manager.ProfileGetCurrent(), b);
}

// Each refusal has its own code: 359 for a name that is not listed, 363 for the current profile,
// 366 when the folder cannot go. Zero means that both the folder and the list entry are gone.
TEST_F(ProfileManagerTest, DeleteAnswersWhyItRefused)
{
  add(L"Default");
  CVyProfileImpl* work = add(L"Work");
  add(L"Kept");
  ASSERT_EQ(manager.ProfileSetCurrent(work), 0);
  // Saving creates the folders. Without it there would be no place for the user's file in one
  // profile and nothing on disk to remove for the other.
  ASSERT_TRUE(manager.SaveProfile(manager.GetProfile(CVyString(L"Kept"))));
  ASSERT_TRUE(manager.SaveProfile(manager.GetProfile(CVyString(L"Default"))));
  // Something of the user's in a profile's folder keeps the folder and the profile.
  QFile other(QDir(profiles()).filePath("Kept/notes.txt"));
  // QFile creates no missing folders, so this open also proves that the save above made the
  // profile's folder.
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();

  EXPECT_EQ(manager.ProfileDelete(CVyString(L"nobody")), 359);
  EXPECT_EQ(manager.ProfileDelete(CVyString(L"work")), 363);
  EXPECT_TRUE(QFileInfo::exists(fileOf("Work"))) << "the current profile is written before the refusal";
  EXPECT_EQ(manager.ProfileDelete(CVyString(L"Kept")), 366);
  EXPECT_NE(manager.GetProfile(CVyString(L"Kept")), nullptr) << "a profile whose folder stays stays listed";

  // One letter-case rule for finding and removing.
  EXPECT_EQ(manager.ProfileDelete(CVyString(L"DEFAULT")), 0);
  EXPECT_EQ(manager.GetProfile(CVyString(L"Default")), nullptr);
  EXPECT_FALSE(QFileInfo::exists(QDir(profiles()).filePath("Default")));
  std::vector<CVyString> names;
  // The answer is the number of names, and the names come in the order the profiles were added.
  EXPECT_EQ(manager.ProfileListNames(names), 2);
  EXPECT_EQ(names, (std::vector<CVyString>{CVyString(L"Work"), CVyString(L"Kept")}));
}

// The copy is made once, by the first save, while the value is 3. The second save brings 7 into
// the profile's file and leaves the copy alone, so the reset has to bring back 3.
TEST_F(ProfileManagerTest, ResetReturnsToTheBackupCopy)
{
  CVyProfileImpl* work = add(L"Work");
  CVyProfileImpl* other = add(L"Other");
  ASSERT_EQ(manager.ProfileSetCurrent(work), 0);
  work->GetPreferences()->Drafting()->SetModelAnnoautoscaleValue(3);
  ASSERT_TRUE(manager.SaveProfile(work)); // the first save makes the copy from this state
  work->GetPreferences()->Drafting()->SetModelAnnoautoscaleValue(7);
  ASSERT_TRUE(manager.SaveProfile(work));
  recorder.heard.clear();

  EXPECT_EQ(manager.ProfileReset(CVyString(L"nobody")), 359);
  EXPECT_EQ(manager.ProfileReset(CVyString(L"WORK")), 0);
  // A reset of the current profile is told as 4 and 1, with the name as the caller typed it. The
  // profile itself keeps its own spelling, as the check of GetName shows.
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"4 WORK", "1 WORK"}));
  EXPECT_EQ(work->GetPreferences()->Drafting()->GetModelAnnoautoscaleValue(), 3);
  EXPECT_EQ(work->GetName(), CVyString(L"Work"));
  ASSERT_TRUE(manager.SaveProfile(work));
  // A second object outside the manager reads the file afresh. This shows that the 3 reached the
  // disk and not only the pages in memory.
  CVyProfileImpl reread(CVyString(), false);
  reread.SetName(CVyString(L"Work"));
  reread.BeginLoad(0);
  EXPECT_EQ(reread.GetPreferences()->Drafting()->GetModelAnnoautoscaleValue(), 3);

  // A damaged copy resets nothing.
  ASSERT_TRUE(manager.SaveProfile(other));
  QFile copy(fileOf("Other", true));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
  copy.write("<profile><unclosed>");
  copy.close();
  recorder.heard.clear();
  EXPECT_EQ(manager.ProfileReset(CVyString(L"Other")), 366);
  // The warning 13 goes out even though the reset then fails, and no 8 follows. A listener must
  // not take the warning as proof that a reset happened.
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"13 Other"}));
}

// The variables a profile keeps go back with its reset: those of the backup copy, and the others
// leave the profile, which then loads them at their defaults. A marker of a first load stays.
TEST_F(ProfileManagerTest, ResetTakesTheProfilesVariablesBackToTheBackupCopy)
{
  CVyProfileImpl* work = add(L"Work");
  CVyProfileImpl* other = add(L"Other");
  ASSERT_EQ(manager.ProfileSetCurrent(work), 0);
  ASSERT_TRUE(manager.SaveProfile(other)); // its backup copy
  const CVyString variables(L"variables");
  // The copy is edited directly so that it differs from the live store: it has GRIPSIZE 7 and no
  // CURSORSIZE, while the store gets 9 and 30. After the reset GRIPSIZE is 7 and CURSORSIZE is
  // gone.
  CVySettingsImpl* copy = other->GetSettingsCopyImpl();
  copy->Write<int>(variables, CVyString(L"GRIPSIZE"), 7);
  ASSERT_TRUE(copy->EndSave());
  CVySettingsImpl* store = other->GetSettingsImpl();
  store->Write<int>(variables, CVyString(L"CURSORSIZE"), 30);
  store->Write<int>(variables, CVyString(L"GRIPSIZE"), 9);
  store->Write<int>(variables, CVyString(L"firstrun"), 1);

  EXPECT_EQ(manager.ProfileReset(CVyString(L"Other")), 0);
  EXPECT_FALSE(store->HasKey(variables, CVyString(L"CURSORSIZE")));
  EXPECT_EQ(store->Read<int>(variables, CVyString(L"GRIPSIZE")), 7);
  // The copy has no such key either, so the rule that removed CURSORSIZE would take this one too
  // if it were not exempt.
  EXPECT_TRUE(store->HasKey(variables, CVyString(L"firstrun")));
}

// Refused are the empty name, names starting with a dot, both kinds of slash and control
// characters such as a tab. Dots further inside are fine, and so are characters like the colon and
// the star, because the folder name replaces them.
TEST(ProfileNames, OnlyNamesThatCanNameAFolderAreTaken)
{
  struct Case
  {
    const wchar_t* name;
    bool valid;
  };
  const Case cases[] = {{L"", false},       {L".", false},         {L"..", false},   {L".hidden", false},
                        {L"a/b", false},    {L"../up", false},     {L"a\\b", false}, {L"tab\there", false},
                        {L"Default", true}, {L"My Profile", true}, {L"a:b*c", true}, {L"x..y", true}};
  for (const Case& c : cases)
    EXPECT_EQ(CVyProfileManagerImpl::IsValidProfileName(CVyString(c.name)), c.valid)
      << CVyString(c.name).toQString().toStdString();

  // Each character unfit for a folder name becomes one underscore, so the length stays the same.
  // Different names can therefore meet in one folder, which AddProfile has to rule out.
  EXPECT_EQ(CVyProfileManagerImpl::GetFileName(CVyString(L"a:b*c?\"<>|")), CVyString(L"a_b_c_____"));

  CVyProfileManagerImpl manager;
  manager.SetUserVersion(CVyString(L"21.1"));
  EXPECT_TRUE(manager.GetFileName(QSettings::UserScope, CVyString(L".."), false).isEmpty());
  EXPECT_TRUE(manager.GetFileName(QSettings::UserScope, CVyString(L"a/b"), false).isEmpty());
  // Unlike the names above, an empty one is answered here when the last argument is true: the file
  // then lies directly in the Profiles folder, not in a profile's own.
  const QString fixedFile = manager.GetFileName(QSettings::UserScope, CVyString(), true).toQString();
  EXPECT_TRUE(fixedFile.endsWith("/21.1/Profiles/profile_fixed_copy.xml")) << fixedFile.toStdString();

  for (const wchar_t* refused : {L"a/b", L"..", L""}) {
    auto profile = std::make_unique<CVyProfileImpl>(CVyString(), false);
    // The name arrives by the import setter this time, so the refusal has to come from AddProfile
    // itself.
    profile->SetImportedProfileName(CVyString(refused));
    EXPECT_FALSE(manager.AddProfile(std::move(profile)));
  }
  auto first = std::make_unique<CVyProfileImpl>(CVyString(), false);
  first->SetName(CVyString(L"x:y"));
  EXPECT_TRUE(manager.AddProfile(std::move(first)));
  auto clash = std::make_unique<CVyProfileImpl>(CVyString(), false);
  clash->SetName(CVyString(L"x*y"));
  EXPECT_FALSE(manager.AddProfile(std::move(clash))) << "both would share the folder x_y";
  EXPECT_EQ(manager.Profiles().size(), 1u);

  // Without a user version the profiles have no folder rather than the user-data folder itself.
  CVyProfileManagerImpl unversioned;
  EXPECT_TRUE(unversioned.GetPath(QSettings::UserScope, true).isEmpty());
}

TEST_F(ProfileManagerTest, UnknownAnnouncementsAreRefusedOnlyWithListeners)
{
  // The number is looked at only when someone is listening: the same call answers 4 with a reactor
  // and 0 without one.
  EXPECT_EQ(manager.FireEvent(14, CVyString(L"x"), nullptr), 4);
  EXPECT_TRUE(recorder.heard.empty());
  manager.removeReactor(&recorder);
  EXPECT_EQ(manager.FireEvent(14, CVyString(L"x"), nullptr), 0);
  manager.addReactor(&recorder);
  // Adding the same reactor twice must count once, or the line below would be heard twice.
  manager.addReactor(&recorder);
  manager.FireEvent(9, CVyString(L"x"), nullptr);
  EXPECT_EQ(recorder.heard, std::vector<std::string>{"9 x"});
}

// The colon is lost in the folder's name and cannot be won back from it, so the real name has to
// be stored inside the file.
TEST_F(ProfileManagerTest, ANamedProfileWritesItsFileAndBackupCopy)
{
  CVyProfileImpl* work = add(L"Work: 2D");
  work->SetDescription(CVyString(L"Drafting"));
  work->SetCurrentWorkspace(CVyString(L"Drafting and Annotation"));
  ASSERT_TRUE(manager.SaveProfile(work));
  const QString file = fileOf("Work_ 2D");
  ASSERT_TRUE(QFileInfo::exists(file));
  ASSERT_TRUE(QFileInfo::exists(fileOf("Work_ 2D", true)));

  // Built from the folder's name, as it is found on disk; only the load turns it into the name
  // with the colon.
  CVyProfileImpl reread(CVyString(L"Work_ 2D"), false);
  reread.BeginLoad(0);
  reread.EndLoad();
  EXPECT_EQ(reread.GetName(), CVyString(L"Work: 2D"));
  EXPECT_EQ(reread.GetDescription(), CVyString(L"Drafting"));
  CVyString workspace;
  reread.GetCurrentWorkspace(workspace);
  EXPECT_EQ(workspace, CVyString(L"Drafting and Annotation"));

  // A later save leaves the backup copy as it was made.
  const QByteArray copyBefore = [&] {
    // The file closes when the lambda returns, so the copy is not held open while the next save
    // runs.
    QFile f(fileOf("Work_ 2D", true));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // The changed text gives the save something new to write. With equal settings, equal bytes in
  // the copy would prove nothing.
  work->SetDescription(CVyString(L"Changed"));
  ASSERT_TRUE(manager.SaveProfile(work));
  QFile copy(fileOf("Work_ 2D", true));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), copyBefore);
}

TEST(ProfileWorker, AWorkerOfTheTestFrameworkWritesNothing)
{
  CVyTestUtils::SetATFMPWorker(true);
  CVyProfileManagerImpl manager;
  manager.SetUserVersion(CVyString(L"21.1"));
  auto profile = std::make_unique<CVyProfileImpl>(CVyString(), false);
  profile->SetName(CVyString(L"Work"));
  CVyProfileImpl* work = profile.get();
  ASSERT_TRUE(manager.AddProfile(std::move(profile)));
  // Flush answers true although no file appears, so in a worker its answer does not mean that
  // something is on disk.
  EXPECT_TRUE(work->Flush());
  EXPECT_FALSE(QFileInfo::exists(work->GetSettingsImpl()->GetFileName()));
  // The switch belongs to the whole process; left on, it would keep later tests from writing their
  // files.
  CVyTestUtils::SetATFMPWorker(false);
}

// A file passes when nobody but its owner may write it. Write permission for the group or for
// others is each enough to turn the answer, and a missing file is refused as well.
TEST(InstallerFiles, OnlyFilesNoOneElseCanChangeAreTrusted)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("override.xml");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QFileDevice::Permissions owner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(path, owner));
  EXPECT_TRUE(CVyProfileManagerImpl::IsTrustedInstallerFile(path));
  ASSERT_TRUE(QFile::setPermissions(path, owner | QFileDevice::WriteGroup));
  EXPECT_FALSE(CVyProfileManagerImpl::IsTrustedInstallerFile(path));
  // setPermissions replaces the whole set, so the group's write permission from the step before is
  // gone and this case stands on its own.
  ASSERT_TRUE(QFile::setPermissions(path, owner | QFileDevice::WriteOther));
  EXPECT_FALSE(CVyProfileManagerImpl::IsTrustedInstallerFile(path));
  EXPECT_FALSE(CVyProfileManagerImpl::IsTrustedInstallerFile(folder.filePath("missing.xml")));

  // Never the working folder, and no folder named with a way out.
  EXPECT_TRUE(
    CVyProfileManagerImpl::GetProgramDataFolder(CVyString(L"noru-test-missing"), CVyString(L"Nobody"))
      .isEmpty());
  EXPECT_TRUE(CVyProfileManagerImpl::GetProgramDataFolder(CVyString(L".."), CVyString(L"..")).isEmpty());
}
