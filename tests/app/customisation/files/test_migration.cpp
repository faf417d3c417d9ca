// The migration of an earlier version's user data on a private user-data tree: which version
// folders are offered, the dialog's choices, and a whole porting run of profiles, aliases,
// workspaces and the proxy settings.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QRadioButton>
#include <QSettings>

#include <gtest/gtest.h>

#include "customisation/cvydlgmigration.h"
#include "customisation/cvymigration.h"
#include "preferences/cvysettingsimpl.h"
#include "support/customisation/uifilestestsupport.h"

namespace noru::test::customisation
{
namespace
{
// Goes through the program's own writer, so the fixtures have the layout its reader expects. The
// buffer writes straight into bytes, which is declared first and so outlives it.
QByteArray settingsText(const QSettings::SettingsMap& map)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CVySettingsImpl::WriteXmlFile(buffer, map);
  return bytes;
}

// A file that can't be opened gives an empty map, so a missing file shows up as a wrong value in
// the caller's check.
QSettings::SettingsMap readMap(const QString& path)
{
  QSettings::SettingsMap map;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly))
    CVySettingsImpl::ReadXmlFile(file, map);
  return map;
}

// The names are put into the XML as they are, without escaping, so callers must not pass quotes,
// ampersands or angle brackets. No XML declaration is written.
QByteArray aliases(std::initializer_list<std::pair<const char*, const char*>> records)
{
  QByteArray text = "<aliases>";
  for (const auto& [alias, command] : records)
    text += QByteArray("<record alias=\"") + alias + "\" command=\"" + command + "\"/>";
  return text + "</aliases>";
}

// Gives each test a user-data tree in which the running version is 19.1.0. The migration settings
// are static, so they are reset on both sides of a test; otherwise one test's choices would steer
// the next.
class MigrationTest : public UIFilesTest
{
protected:
  void SetUp() override
  {
    UIFilesTest::SetUp();
    put("Default Files/version.xml", settingsText({{QStringLiteral("Product/version"), QStringLiteral("19.1.0")}}));
    root = CVyProfileManagerImpl::UserDataRoot();
    // With an empty root, the helpers below would build paths that start at the top of the file
    // system.
    ASSERT_FALSE(root.isEmpty());
    CVyMigration::SetMigrationSettings(CVyMigrationSettings());
  }
  void TearDown() override
  {
    CVyMigration::SetMigrationSettings(CVyMigrationSettings());
    UIFilesTest::TearDown();
  }
  // A version folder whose fixed profile has its pristine copy, so that it can be ported.
  void portable(const QString& version, const QString& active = QStringLiteral("A"))
  {
    // Only the fixed profile holds the active profile's name; its pristine copy is empty, so the
    // name counts as a change made by the user.
    const QByteArray fixed = settingsText({{QStringLiteral("variables/cprofile"), active}});
    put(root + "/" + version + "/Profiles/profile_fixed.xml", fixed);
    put(root + "/" + version + "/Profiles/profile_fixed_copy.xml", settingsText({}));
  }
  // The relative path has to start with the version folder, since none is added here.
  QString data(const QString& relative) const { return root + QLatin1Char('/') + relative; }
  // This version's own data where its support paths are built, as the program reads it.
  QString running(const QString& relative) const
  {
    const QString folder =
      CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, true, false).toQString();
    // Cleaned before joining, so that a trailing separator in the folder doesn't end up doubled.
    return QDir::cleanPath(folder) + QLatin1Char('/') + relative;
  }

  QString root;
};

TEST_F(MigrationTest, OnlyEarlierPortableVersionsAreListedOldestFirst)
{
  // 20.0.0 is newer than the running 19.1.0 and must be left out. 9.0.1 checks that versions are
  // ordered by number: compared as text it would come last, not first.
  for (const char* version : {"18.0.100", "19.0.50", "20.0.0", "9.0.1"})
    portable(QString::fromLatin1(version));
  // Without the pristine copy a version is never listed.
  put(data("10.0.1/Profiles/profile_fixed.xml"), settingsText({}));
  CVyMigration migration(&profiles);
  QList<CVyMigrationVersion> versions;
  CVyString current;
  // True because 19.1.0 has no portable data of its own yet, which makes this a first start.
  EXPECT_TRUE(migration.GetCurrentUserVersions(versions, current));
  EXPECT_EQ(current.toQString(), QStringLiteral("19.1.0"));
  QStringList numbers;
  for (const CVyMigrationVersion& version : versions)
    numbers << version.GetVersionNumber().toQString();
  EXPECT_EQ(numbers, (QStringList{"9.0.1", "18.0.100", "19.0.50"}));

  CVyDlgMigration dialog(versions, false);
  // Widgets are found by their object names, so renaming one in the dialog breaks these lookups.
  auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
  ASSERT_NE(combo, nullptr);
  // The list goes in oldest first, yet the combo box shows the newest version on top and offers it
  // as the default.
  EXPECT_TRUE(combo->itemText(0).endsWith(QStringLiteral(" (19.0.50)"))) << combo->itemText(0).toStdString();
  EXPECT_EQ(dialog.GetMigrationDetails().GetMigrationVersion().GetVersionNumber().toQString(),
            QStringLiteral("19.0.50"));

  // This version's own portable data makes it no first start.
  portable(QStringLiteral("19.1.0"));
  // Emptied so that the size below counts what this second call finds. Three are still listed
  // although the call returns false, as 19.1.0 is not an earlier version of itself.
  versions.clear();
  EXPECT_FALSE(migration.GetCurrentUserVersions(versions, current));
  EXPECT_EQ(versions.size(), 3);
}

TEST_F(MigrationTest, TheDialogKeepsCurrentSettingsUnlessTheUserAskedAndChoseOtherwise)
{
  const QList<CVyMigrationVersion> versions = {CVyMigrationVersion(CVyString(L"Old"), CVyString(L"18.0.0"))};
  {
    // Without the second argument set, the choice to keep settings is disabled and unchecked, but
    // the details still report that current settings are kept.
    CVyDlgMigration dialog(versions, false);
    auto* keep = dialog.findChild<QRadioButton*>(QStringLiteral("rbKeepCurrentSettings"));
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->isEnabled());
    EXPECT_FALSE(keep->isChecked());
    EXPECT_TRUE(dialog.GetMigrationDetails().GetKeepCurrentSettingsForUnselectedCategories());

    auto* system = dialog.findChild<QCheckBox*>(QStringLiteral("cbSystemFolders"));
    auto* styles = dialog.findChild<QCheckBox*>(QStringLiteral("cbPrintStyles"));
    ASSERT_TRUE(system && styles);
    // The click clears the system folders box, which disables the print styles box without
    // clearing it: its own choice is still reported as true.
    system->click();
    EXPECT_FALSE(styles->isEnabled());
    const CVyMigrationSettings settings = dialog.GetMigrationDetails();
    EXPECT_FALSE(settings.GetSystemFolders());
    EXPECT_TRUE(settings.GetPrintStyles());
  }
  CVyDlgMigration asked(versions, true);
  // Here the user is asked, so the selected radio button decides and the answer turns to false.
  asked.findChild<QRadioButton*>(QStringLiteral("rbRestoreDefaultSettings"))->setChecked(true);
  EXPECT_FALSE(asked.GetMigrationDetails().GetKeepCurrentSettingsForUnselectedCategories());
}

// A whole run: the active profile B and profile A, an alias the user added, a workspace the
// running version lacks, and the proxy settings with their key.
TEST_F(MigrationTest, AnAcceptedRunPortsProfilesAliasesWorkspacesAndProxySettings)
{
  portable(QStringLiteral("19.0.50"), QStringLiteral("B"));
  // Both profiles differ from their pristine cursor size of 5, A with 11 and B with 22, so each
  // has a change to port and the two can't be mixed up.
  for (const char* name : {"A", "B"}) {
    const QString folder = data(QStringLiteral("19.0.50/Profiles/") + name);
    put(folder + "/profile_copy.xml", settingsText({{QStringLiteral("preferences_display/cursorsize"), 5}}));
    put(folder + "/profile.xml",
        settingsText({{QStringLiteral("preferences_display/cursorsize"), QString::fromLatin1(name) == "A" ? 11 : 22},
                      {QStringLiteral("files/alias_path"), QStringLiteral("/elsewhere")}}));
  }
  // The .bak file is the pristine side of the comparison: L and C are in both files, so only ZZ
  // and Ü are the user's additions.
  put(data("19.0.50/Alias/alias.bak"), aliases({{"L", "LINE"}, {"C", "CIRCLE"}}));
  put(data("19.0.50/Alias/alias.xml"), aliases({{"L", "LINE"}, {"C", "CIRCLE"}, {"ZZ", "zoom"}, {"Ü", "ärc"}}));
  // Set up to meet every outcome: ZZ exists with another command, N is known only to this version,
  // and C is missing.
  const QString runningAliases = put(running("Alias/alias.xml"), aliases({{"L", "LINE"}, {"ZZ", "PAN"}, {"N", "NEW"}}));
  put(data("19.0.50/Workspace/Mine.xml"), workspaceText("Mine"));
  // The file itself is not checked; it makes the Workspace folder exist in the running version
  // without the workspace Mine.
  put(running("Workspace/keep.txt"), "");
  put(data("19.0.50/ProxyServerConfig.xml"), "<proxy host=\"old\"/>");
  put(data("19.0.50/ProxyServerConfig.key"), "a2V5");

  CVyMigrationSettings settings;
  settings.SetMigrationVersion(CVyMigrationVersion(CVyString(), CVyString(L"19.0.50")));
  // Needed for profile A, because only B is the active one.
  settings.SetAllProfiles(true);
  // PortUserChanges takes its choices from the static settings, so they must be in place before it
  // is called.
  CVyMigration::SetMigrationSettings(settings);
  CVyMigration migration(&profiles);
  ASSERT_TRUE(migration.PortUserChanges(CVyString(L"19.1.0"))) << migration.GetMigrationError().toQString().toStdString();

  EXPECT_EQ(readMap(data("19.1.0/Profiles/profile_fixed.xml")).value(QStringLiteral("variables/cprofile")).toString(),
            QStringLiteral("B"));
  for (const auto& [name, size] : {std::pair<const char*, int>{"A", 11}, {"B", 22}}) {
    const auto map = readMap(data(QStringLiteral("19.1.0/Profiles/") + name + "/profile.xml"));
    EXPECT_EQ(map.value(QStringLiteral("preferences_display/cursorsize")).toInt(), size) << name;
    // Where the earlier version kept its aliases is its own business.
    EXPECT_FALSE(map.contains(QStringLiteral("files/alias_path"))) << name;
  }
  // The patch made along the way must not be left behind in the earlier version's folder.
  EXPECT_FALSE(QFileInfo::exists(data("19.0.50/Profiles/patch.xml")));

  CVyProfileImpl::AliasTable table;
  ASSERT_TRUE(CVyProfileImpl::LoadAliasFile(CVyString(runningAliases), table));
  // The user's command wins over this version's PAN and is written in upper case: "zoom" becomes
  // "ZOOM".
  EXPECT_EQ(table[CVyString(L"ZZ")].toQString(), QStringLiteral("ZOOM"));
  EXPECT_EQ(table[CVyString(L"N")].toQString(), QStringLiteral("NEW"));
  EXPECT_EQ(table[CVyString(QStringLiteral("Ü"))].toQString(), QStringLiteral("ÄRC"));
  // C was unchanged in the earlier version, so it is no user change and is not brought back. count
  // is used because operator[] would insert the missing key.
  EXPECT_EQ(table.count(CVyString(L"C")), 0u);
  const QByteArray written = read(runningAliases);
  EXPECT_FALSE(written.startsWith("<?xml")) << written.constData();
  EXPECT_TRUE(written.contains(QStringLiteral("command=\"ÄRC\"").toUtf8())) << written.constData();

  EXPECT_EQ(read(running("Workspace/Mine.xml")), workspaceText("Mine"));
  // The user must still be able to change the workspace after it has been ported.
  EXPECT_TRUE(QFileInfo(running("Workspace/Mine.xml")).isWritable());
  EXPECT_EQ(read(running("ProxyServerConfig.xml")), QByteArray("<proxy host=\"old\"/>"));
  EXPECT_EQ(read(running("ProxyServerConfig.key")), QByteArray("a2V5"));
  // The key file must not be readable by group or others, so both permission bits have to be
  // clear.
  EXPECT_EQ(QFileInfo(running("ProxyServerConfig.key")).permissions() &
              (QFileDevice::ReadGroup | QFileDevice::ReadOther),
            0);
}

TEST_F(MigrationTest, AFailingStepNamesItsFileAndWritesNothing)
{
  CVyMigrationSettings settings;
  settings.SetMigrationVersion(CVyMigrationVersion(CVyString(), CVyString(L"19.0.50")));
  CVyMigration::SetMigrationSettings(settings);
  {
    // Each attempt gets a new migration object, so the error text can only come from that attempt.
    CVyMigration migration(&profiles);
    // Nothing has been written for 19.0.50 yet, so the very first file looked for is missing.
    EXPECT_FALSE(migration.PortUserChanges(CVyString(L"19.1.0")));
    EXPECT_TRUE(migration.GetMigrationError().toQString().startsWith(QStringLiteral("Profile: File not found\nLocation: ")));
  }
  // A damaged shared profile stops the run before anything is ported.
  put(data("19.0.50/Profiles/profile_fixed.xml"), "<settings");
  // The copy is well-formed, which leaves the cut-off fixed profile as the sole cause of the XML
  // error.
  put(data("19.0.50/Profiles/profile_fixed_copy.xml"), settingsText({}));
  {
    CVyMigration migration(&profiles);
    EXPECT_FALSE(migration.PortUserChanges(CVyString(L"19.1.0")));
    EXPECT_TRUE(migration.GetMigrationError().toQString().startsWith(QStringLiteral("Profile: Xml Error\nLocation: ")));
  }
  // Replaces the damaged profile with a good one, so that the run gets past the profiles and fails
  // at the aliases instead.
  portable(QStringLiteral("19.0.50"));
  // Only the pristine copy is damaged. Without it the user's Q can't be told from a shipped alias,
  // so the running file must stay as it was.
  put(data("19.0.50/Alias/alias.bak"), "<aliases");
  put(data("19.0.50/Alias/alias.xml"), aliases({{"Q", "QUIT"}}));
  const QString runningFile = put(running("Alias/alias.xml"), aliases({{"L", "LINE"}}));
  put(running("ProxyServerConfig.xml"), "<mine/>");
  CVyMigration migration(&profiles);
  EXPECT_FALSE(migration.PortUserChanges(CVyString(L"19.1.0")));
  EXPECT_EQ(migration.GetMigrationError().toQString(),
            QStringLiteral("Alias: Xml Error\nLocation: ") + QDir::toNativeSeparators(data("19.0.50/Alias/alias.bak")));
  EXPECT_EQ(read(runningFile), aliases({{"L", "LINE"}}));
  // The alias step fails first, and this version's proxy settings must be untouched as well.
  EXPECT_EQ(read(running("ProxyServerConfig.xml")), QByteArray("<mine/>"));

  // Nothing chosen: nothing to do.
  CVyMigration::SetMigrationSettings(CVyMigrationSettings());
  // With default settings no version and no category is picked, and that counts as success, not as
  // an error.
  EXPECT_TRUE(CVyMigration(&profiles).PortUserChanges(CVyString(L"19.1.0")));
}

TEST_F(MigrationTest, EarlierVersionsAreNamedByTheFirstReleaseLabelNotBelowThem)
{
  // The shipped labels name 21.2 up to 21.2.1.3523; later ones fall back to the year.
  const QString product = resources->GetProductName().toQString();
  const QString folder = resources->GetProductFolderName().toQString();
  // 21.2.100 lies within the labelled range and gets the product name with the label, whereas the
  // two versions below use the folder name with a year.
  EXPECT_EQ(CVyMigration::DisplayName(21, 2, 100).toQString(), product + QStringLiteral(" 21.2"));
  // The short major 22 is shown as the year 2022, while 2020 in the next check is already a year
  // and stays as it is. Minor 2 gives ".5" and minor 1 gives ".0".
  EXPECT_EQ(CVyMigration::DisplayName(22, 2, 0).toQString(), folder + QStringLiteral(" 2022.5"));
  EXPECT_EQ(CVyMigration::DisplayName(2020, 1, 0).toQString(), folder + QStringLiteral(" 2020.0"));
}
// Group files carry the user's changes against the pristine copy into this version's file of the
// same name; a subfolder a.b meets this version's a; a group this version lacks is not copied.
TEST_F(MigrationTest, CustomisationGroupsCarryTheUsersChangesIntoThisVersionsFiles)
{
  const QByteArray base = groupText("Main", "MAIN");
  QByteArray changed = base;
  // The user's change is one definition added before the closing tag, so base and changed differ
  // in exactly that entry.
  changed.replace("</definitions>",
                  "<definition id=\"ID_MINE\" name=\"Mine\" command=\"_CIRCLE\"/></definitions>");
  put(data("19.0.50/UI/en.old/main.original"), base);
  put(data("19.0.50/UI/en.old/main.xml"), changed);
  // The same change is made in a group that this version does not have, to show that being changed
  // is not enough for a file to be carried over.
  put(data("19.0.50/UI/en.old/extra.xml"), changed);
  put(data("19.0.50/UI/en.old/extra.original"), base);
  // The folder en matches the earlier en.old, as the part after the dot does not count. The file
  // starts out pristine, so ID_MINE can only come from the port.
  const QString runningGroup = put(running("UI/en/main.xml"), base);

  CVyMigration migration(&profiles);
  ASSERT_TRUE(migration.PortUIChanges(CVyString(data("19.0.50/UI")), CVyString(running("UI"))))
    << migration.GetMigrationError().toQString().toStdString();
  EXPECT_TRUE(read(runningGroup).contains("ID_MINE")) << read(runningGroup).constData();
  EXPECT_FALSE(QFileInfo::exists(running("UI/en/extra.xml")));
  // The temporary patch next to the earlier version's group is removed after a successful run; the
  // check at the end expects the same after a failure.
  EXPECT_FALSE(QFileInfo::exists(data("19.0.50/UI/en.old/main.patch")));

  // A running group that does not load fails the step with its path, and its patch goes.
  put(runningGroup, "<ui><broken");
  EXPECT_FALSE(migration.PortUIChanges(CVyString(data("19.0.50/UI")), CVyString(running("UI"))));
  EXPECT_TRUE(migration.GetMigrationError().toQString().startsWith(QStringLiteral("UI: Xml Error\nLocation: ")));
  EXPECT_FALSE(QFileInfo::exists(data("19.0.50/UI/en.old/main.patch")));
}

// The backup refresh leaves the fixed profile's copy and replaces every profile's copy.
TEST_F(MigrationTest, TheBackupRefreshKeepsTheFixedCopyAndRenewsEveryProfileCopy)
{
  const QString folder = data("19.1.0/Profiles");
  put(folder + "/profile_fixed.xml", settingsText({{QStringLiteral("variables/cprofile"), QStringLiteral("A.b")}}));
  // Not even XML, so a copy renewed from the fixed profile could not be mistaken for the kept one.
  put(folder + "/profile_fixed_copy.xml", "kept");
  // The dot in the folder name checks that a profile's name is used whole and not cut at the dot.
  put(folder + "/A.b/profile.xml", settingsText({{QStringLiteral("variables/pickbox"), 7}}));
  put(folder + "/A.b/profile_copy.xml", "old");
  CVyProfileManagerImpl::CreateProfilesBackup(CVyString(folder));
  EXPECT_EQ(read(folder + "/profile_fixed_copy.xml"), QByteArray("kept"));
  EXPECT_EQ(readMap(folder + "/A.b/profile_copy.xml").value(QStringLiteral("variables/pickbox")).toInt(), 7);
  // Comparing the bytes as well shows that the copy equals its profile in full, beyond the one
  // value read above.
  EXPECT_EQ(read(folder + "/A.b/profile_copy.xml"), read(folder + "/A.b/profile.xml"));
}
} // namespace
} // namespace noru::test::customisation
