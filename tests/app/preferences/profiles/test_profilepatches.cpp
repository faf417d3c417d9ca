// Settings files that change a profile from outside: installers' override files merged into the
// store, migration patches between two settings files, the byte copies of export and import, and
// the index that lists the override files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include "preferences/cvymigrationsettings.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "preferences/cvysettingsimpl.h"

namespace
{
// Goes through the store's own writer, so the files the tests make have the form the store reads.
QByteArray settingsText(const QSettings::SettingsMap& map)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CVySettingsImpl::WriteXmlFile(buffer, map);
  return bytes;
}

// A file that cannot be opened gives an empty map. Looking up a key in it yields an invalid
// variant, so the comparison fails with a message and nothing crashes.
QSettings::SettingsMap readMap(const QString& path)
{
  QSettings::SettingsMap map;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly))
    CVySettingsImpl::ReadXmlFile(file, map);
  return map;
}

// Answers the raw bytes, which also reveal a rewrite that kept the same settings but changed the
// text.
QByteArray bytesOf(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProfilePatchTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure in SetUp keeps the test body from running, so no test works without its
    // folder.
    ASSERT_TRUE(dir.isValid());
    manager.SetUserVersion(CVyString(L"19.1.0"));
  }
  void TearDown() override { manager.ProfileSetCurrent(static_cast<CVyProfileImpl*>(nullptr)); }

  // Creates the folders in the name first, since QFile does not. The file closes on return, so the
  // bytes are on disk before a caller uses the path.
  QString put(const QString& name, const QByteArray& bytes)
  {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  QString putMap(const QString& name, const QSettings::SettingsMap& map) { return put(name, settingsText(map)); }

  QTemporaryDir dir;
  CVyProfileManagerImpl manager;
};

// The override's folders come first, the profile's own behind them; other keys replace.
TEST_F(ProfilePatchTest, OverrideFilesPutTheirFoldersFirstAndReplaceOtherValues)
{
  // One setting before and after the merge. An empty current value means that the profile does not
  // have the key at all.
  struct Row
  {
    const char* key;
    QVariant current;
    QVariant override;
    QVariant expected;
  };
  // The first row shows the order: the override's B and C lead, A follows, and B is not repeated,
  // which gives "B;C;A". Only the keys that hold folder lists are merged this way;
  // template_dwg_path holds a single value and is replaced like the cursor size.
  const std::vector<Row> rows = {
    {"files/support_paths", QStringLiteral("A;B"), QStringLiteral("B;C"), QStringLiteral("B;C;A")},
    {"files/fonts_paths", QString(), QStringLiteral("F1;F2"), QStringLiteral("F1;F2")},
    {"files/template_dwg_path", QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new")},
    {"preferences_display/cursorsize", 5, 9, 9},
  };
  QSettings::SettingsMap overrides;
  for (const Row& row : rows)
    overrides.insert(QString::fromLatin1(row.key), row.override);
  // A key of three parts is no override.
  overrides.insert(QStringLiteral("preferences_matrixtoolbar/toolbars/draw"), 0);
  const QString file = putMap(QStringLiteral("override.xml"), overrides);

  CVyProfileImpl profile(CVyString(dir.filePath(QStringLiteral("p/profile.xml"))), false);
  CVySettingsImpl* store = profile.GetSettingsImpl();
  for (const Row& row : rows) {
    const QStringList parts = QString::fromLatin1(row.key).split(QLatin1Char('/'));
    // Skipping the write leaves the fonts key truly absent, which is a different start from a key
    // stored with empty text.
    if (!row.current.toString().isEmpty())
      store->Write<QVariant>(CVyString(parts[0]), CVyString(parts[1]), row.current);
  }
  ASSERT_TRUE(profile.Apply3PPatch(CVyString(file)));
  for (const Row& row : rows) {
    const QStringList parts = QString::fromLatin1(row.key).split(QLatin1Char('/'));
    // Compared as text, so a 9 matches whether the store answers it as a number or as a string.
    EXPECT_EQ(store->Read<QVariant>(CVyString(parts[0]), CVyString(parts[1])).toString(), row.expected.toString())
      << row.key;
  }
  EXPECT_FALSE(store->HasGroup(CVyString(L"preferences_matrixtoolbar/toolbars")));
  // A file that breaks off in its first tag has to be reported as a failure and not taken for an
  // empty override.
  EXPECT_FALSE(profile.Apply3PPatch(CVyString(put(QStringLiteral("broken.xml"), "<settings"))));
}

// A patch measured against the base copy, applied to another profile's file.
TEST_F(ProfilePatchTest, APatchCarriesEveryKeyAndMergesTheSupportPaths)
{
  // The three maps play three parts: this is the profile being carried over, the next its base
  // copy, and the last the profile that receives the patch. Each key is there to take one
  // particular path through them.
  QSettings::SettingsMap earlier = {
    {QStringLiteral("files/support_paths"), QStringLiteral("B;X")},
    {QStringLiteral("current workspace/workspace name"), QStringLiteral("Classic Default")},
    {QStringLiteral("preferences_display/cursorsize"), 9},
    {QStringLiteral("files/help_file"), QStringLiteral("/old/help")},
    {QStringLiteral("window/toolbars/draw/x"), 10},
  };
  // It has no support paths, so those count as added. The cursor size differs, 5 here against 9,
  // and counts as changed. The toolbar's visible key is missing from the earlier profile.
  QSettings::SettingsMap base = {
    {QStringLiteral("current workspace/workspace name"), QStringLiteral("Drafting")},
    {QStringLiteral("preferences_display/cursorsize"), 5},
    {QStringLiteral("window/toolbars/draw/visible"), true},
  };
  // The trailing slash, the window state and the variable test what the patch does to values that
  // are already there.
  QSettings::SettingsMap running = {
    {QStringLiteral("files/support_paths"), QStringLiteral("A/;B;C")},
    {QStringLiteral("window/mainwindow/state"), QStringLiteral("keep?")},
    {QStringLiteral("preferences_display/cursorsize"), 3},
    {QStringLiteral("variables/ortho"), 1},
  };
  const QString earlierFile = putMap(QStringLiteral("old/profile.xml"), earlier);
  const QString baseFile = putMap(QStringLiteral("old/profile_copy.xml"), base);
  const QString runningFile = putMap(QStringLiteral("new/profile.xml"), running);
  const QString patchFile = dir.filePath(QStringLiteral("old/patch.xml"));

  CVyProfileImpl source(CVyString(earlierFile), false);
  ASSERT_TRUE(source.CreatePatch(CVyString(baseFile), CVyString(patchFile), nullptr));
  const QSettings::SettingsMap patch = readMap(patchFile);
  EXPECT_EQ(patch.value(QStringLiteral("added/files/support_paths")).toString(), QStringLiteral("B;X"));
  EXPECT_EQ(patch.value(QStringLiteral("changed/preferences_display/cursorsize")).toInt(), 9);
  // The workspace always goes as added, and the old default's name as the new one's.
  EXPECT_EQ(patch.value(QStringLiteral("added/current workspace/workspace name")).toString(),
            QStringLiteral("Classic"));
  EXPECT_FALSE(patch.contains(QStringLiteral("changed/current workspace/workspace name")));
  // The key stands in the base but no longer in the earlier profile. Its absence there is carried
  // as a change to false, so the toolbar ends up hidden in the target too.
  EXPECT_EQ(patch.value(QStringLiteral("changed/window/toolbars/draw/visible")).toBool(), false);

  CVyProfileImpl target(CVyString(runningFile), false);
  ASSERT_TRUE(target.ApplyPatch(CVyString(patchFile)));
  const QSettings::SettingsMap result = readMap(runningFile);
  // The target's own folders that the patch lacks come first, in reverse order and without the
  // trailing slash: "A/" and "C" become "C;A". The patch's "B;X" follows, and B is not listed
  // twice.
  EXPECT_EQ(result.value(QStringLiteral("files/support_paths")).toString(), QStringLiteral("C;A;B;X"));
  EXPECT_EQ(result.value(QStringLiteral("preferences_display/cursorsize")).toInt(), 9);
  // A key the patch does not mention keeps its value.
  EXPECT_EQ(result.value(QStringLiteral("variables/ortho")).toInt(), 1);
  // The earlier profile had a help file, but it does not arrive in the target.
  EXPECT_EQ(result.value(QStringLiteral("files/help_file")).toString(), QString());
  // A window layout without its version replaces the running one whole.
  EXPECT_FALSE(result.contains(QStringLiteral("window/mainwindow/state")));
  EXPECT_EQ(result.value(QStringLiteral("window/toolbars/draw/x")).toInt(), 10);
}

// Only the chosen categories travel when the preferences are not chosen.
TEST_F(ProfilePatchTest, MigrationSettingsChooseTheCategoriesOfAPatch)
{
  // One key for each kind of setting, so the key list of the patch shows directly which kinds were
  // let through.
  const QString earlierFile = putMap(QStringLiteral("old/profile.xml"),
                                     {{QStringLiteral("files/drawings_paths"), QStringLiteral("D")},
                                      {QStringLiteral("files/fonts_paths"), QStringLiteral("F")},
                                      {QStringLiteral("files/alias_path"), QStringLiteral("/x")},
                                      {QStringLiteral("cip/cipguid"), QStringLiteral("g")},
                                      {QStringLiteral("window/main/x"), 1},
                                      {QStringLiteral("preferences_display/cursorsize"), 9}});
  const QString patchFile = dir.filePath(QStringLiteral("old/patch.xml"));
  CVyMigrationSettings settings;
  // With these three off, only the drawings folder and the cip entry are left; the fonts, the
  // window layout and the cursor size stay behind.
  settings.SetPreferencesAndSystemVariables(false);
  settings.SetSystemFolders(false);
  settings.SetUserInterface(false);
  CVyProfileImpl source(CVyString(earlierFile), false);
  // The base named here does not exist. That is no error: it counts as empty, so each key that is
  // carried goes under "added". A base that exists but cannot be read is refused, as
  // AnUnreadableFileLeavesTheProfileAsItWas shows.
  ASSERT_TRUE(source.CreatePatch(CVyString(dir.filePath(QStringLiteral("old/none.xml"))), CVyString(patchFile),
                                 &settings));
  // The map keeps its keys sorted, so the expected list is in alphabetical order.
  EXPECT_EQ(readMap(patchFile).keys(),
            (QStringList{QStringLiteral("added/cip/cipguid"), QStringLiteral("added/files/drawings_paths")}));

  // With the preferences chosen everything goes but what is never carried and the categories
  // turned off.
  settings.SetPreferencesAndSystemVariables(true);
  ASSERT_TRUE(source.CreatePatch(CVyString(dir.filePath(QStringLiteral("old/none.xml"))), CVyString(patchFile),
                                 &settings));
  EXPECT_EQ(readMap(patchFile).keys(),
            (QStringList{QStringLiteral("added/cip/cipguid"), QStringLiteral("added/files/drawings_paths"),
                         QStringLiteral("added/preferences_display/cursorsize")}));
}

// A patch or a profile file that cannot be read changes nothing, and a base that cannot be read
// writes no patch.
TEST_F(ProfilePatchTest, AnUnreadableFileLeavesTheProfileAsItWas)
{
  const QString runningFile =
    putMap(QStringLiteral("new/profile.xml"), {{QStringLiteral("files/help_file"), QStringLiteral("/h")}});
  // Taken before the failing calls, so that even a harmless rewrite of the file would be noticed.
  const QByteArray before = bytesOf(runningFile);
  CVyProfileImpl target(CVyString(runningFile), false);
  EXPECT_FALSE(target.ApplyPatch(CVyString(put(QStringLiteral("bad.xml"), "<settings><group"))));
  EXPECT_FALSE(target.ApplyPatch(CVyString(dir.filePath(QStringLiteral("missing.xml")))));
  EXPECT_EQ(bytesOf(runningFile), before);

  const QString damaged = put(QStringLiteral("damaged/profile.xml"), "not xml at all");
  CVyProfileImpl broken(CVyString(damaged), false);
  // This patch is well formed, so the refusal can only come from the damaged profile file. That
  // file must keep its bytes and not be replaced by one holding the patch alone.
  const QString patch = putMap(QStringLiteral("p.xml"), {{QStringLiteral("added/a/b"), 1}});
  EXPECT_FALSE(broken.ApplyPatch(CVyString(patch)));
  EXPECT_EQ(bytesOf(damaged), QByteArray("not xml at all"));

  const QString patchFile = dir.filePath(QStringLiteral("new/patch.xml"));
  // Treating the damaged base as empty would mark all settings as added, so no patch may be left
  // behind.
  EXPECT_FALSE(target.CreatePatch(CVyString(damaged), CVyString(patchFile), nullptr));
  EXPECT_FALSE(QFileInfo::exists(patchFile));
}

// A toolbar in the set covers the keys below it, so draw/x is found through draw. For a toolbar
// that is not in the set only its visible key counts as found, and its other keys do not. An empty
// set finds nothing, not even a visible key.
TEST_F(ProfilePatchTest, FindKeyCountsToolMatrixToolbarsByTheirToolbar)
{
  CVyProfileImpl profile(CVyString(dir.filePath(QStringLiteral("p/profile.xml"))), false);
  const QSet<QString> keys = {QStringLiteral("preferences_matrixtoolbar/toolbars/draw"), QStringLiteral("a/b")};
  EXPECT_TRUE(profile.FindKey(CVyString(L"preferences_matrixtoolbar/toolbars/draw/x"), keys));
  EXPECT_TRUE(profile.FindKey(CVyString(L"preferences_matrixtoolbar/toolbars/other/visible"), keys));
  EXPECT_FALSE(profile.FindKey(CVyString(L"preferences_matrixtoolbar/toolbars/other/x"), keys));
  EXPECT_TRUE(profile.FindKey(CVyString(L"a/b"), keys));
  EXPECT_FALSE(profile.FindKey(CVyString(L"preferences_matrixtoolbar/toolbars/draw/visible"), {}));
}

// Export writes the profile's file byte for byte; import takes a file's settings under a name.
TEST_F(ProfilePatchTest, ExportAndImportCopyTheSettingsFile)
{
  auto made = std::make_unique<CVyProfileImpl>(CVyString(), false);
  made->SetName(CVyString(L"Mine"));
  CVyProfileImpl* mine = made.get();
  ASSERT_TRUE(manager.AddProfile(std::move(made)));
  manager.ProfileSetCurrent(mine);
  // Written to the store only, with no save. The export is still expected to contain 42 and to
  // equal the profile's file, so it has to bring that file up to date before copying.
  mine->GetSettingsImpl()->Write<int>(CVyString(L"preferences_display"), CVyString(L"cursorsize"), 42);

  const QString exported = dir.filePath(QStringLiteral("out/mine.xml"));
  // The target folder is made beforehand, so the codes below concern the profile and the path, not
  // a missing folder.
  QDir().mkpath(QFileInfo(exported).absolutePath());
  EXPECT_EQ(manager.ProfileExport(CVyString(L"Mine"), CVyString(exported)), 0);
  EXPECT_EQ(bytesOf(exported), bytesOf(mine->GetSettingsImpl()->GetFileName()));
  EXPECT_EQ(readMap(exported).value(QStringLiteral("preferences_display/cursorsize")).toInt(), 42);
  // An empty target answers 51 and a profile that is not listed answers 5.
  EXPECT_EQ(manager.ProfileExport(CVyString(L"Mine"), CVyString()), 51);
  EXPECT_EQ(manager.ProfileExport(CVyString(L"Nobody"), CVyString(exported)), 5);

  EXPECT_EQ(manager.ProfileImport(CVyString(L"Copy"), CVyString(exported), CVyString(L"d"), true), 0);
  CVyProfileImpl* copy = manager.GetProfile(CVyString(L"Copy"));
  ASSERT_NE(copy, nullptr);
  // Read from the new profile's own file, which shows that the settings were written there and not
  // just loaded into memory.
  EXPECT_EQ(readMap(copy->GetSettingsImpl()->GetFileName()).value(QStringLiteral("preferences_display/cursorsize")).toInt(), 42);
  EXPECT_EQ(copy->GetDescription().toQString(), QStringLiteral("d"));

  // The current profile, a file that is no XML and names that cannot name a folder are refused.
  EXPECT_EQ(manager.ProfileImport(CVyString(L"Mine"), CVyString(exported), CVyString(), true), 363);
  EXPECT_EQ(manager.ProfileImport(CVyString(L"X"), CVyString(put(QStringLiteral("t.txt"), "plain")), CVyString(), true), 5);
  EXPECT_EQ(manager.ProfileImport(CVyString(L"X"), CVyString(dir.filePath(QStringLiteral("gone"))), CVyString(), true), 48);
  for (const wchar_t* name : {L"", L".", L"..", L".hidden", L"a\u0001b"})
    EXPECT_EQ(manager.ProfileImport(CVyString(name), CVyString(exported), CVyString(), true), 5) << QString::fromWCharArray(name).toStdString();
  // "Copy?" folds onto the folder of a profile "Copy_" that is listed already.
  auto other = std::make_unique<CVyProfileImpl>(CVyString(), false);
  other->SetName(CVyString(L"Copy_"));
  ASSERT_TRUE(manager.AddProfile(std::move(other)));
  // The refusal must come before anything is written. Comparing the bytes catches an import that
  // overwrote the other profile's file first and failed afterwards.
  const QByteArray before = bytesOf(manager.GetProfile(CVyString(L"Copy_"))->GetSettingsImpl()->GetFileName());
  EXPECT_EQ(manager.ProfileImport(CVyString(L"Copy?"), CVyString(exported), CVyString(), true), 5);
  EXPECT_EQ(bytesOf(manager.GetProfile(CVyString(L"Copy_"))->GetSettingsImpl()->GetFileName()), before);
  // Mine, Copy and Copy_ are listed; none of the refused imports left an entry.
  EXPECT_EQ(manager.Profiles().size(), 3u);
}

// The index lists files per user version, in document order, and only trusted ones.
TEST_F(ProfilePatchTest, TheOverrideIndexListsTheFilesOfTheUserVersion)
{
  const QString a = put(QStringLiteral("ov/a.xml"), "<settings/>");
  const QString b = put(QStringLiteral("ov/b.xml"), "<settings/>");
  const QString open = put(QStringLiteral("ov/open.xml"), "<settings/>");
  // Others may write this file, so its entry in the index must be passed over.
  QFile::setPermissions(open, QFile::permissions(open) | QFileDevice::WriteOther);
  // Each entry tests one rule. The version "*" fits each user version asked for here. A setting
  // inside a group is not taken. Element and type names match in any letter case. Entries of
  // another type, with a relative path, or naming the file opened to others drop out. The version
  // without a build fits only an empty user version.
  const QByteArray index = "<root><profileoverrides>"
                           "<version build=\"*\"><setting type=\"QString\" name=\"n\" value=\"" + a.toUtf8() + "\"/>"
                           "<group><setting type=\"QString\" value=\"" + b.toUtf8() + "\"/></group></version>"
                           "<version build=\"19.1.0\"><SETTING type=\"qstring\" value=\"" + b.toUtf8() + "\"/>"
                           "<setting type=\"int\" value=\"" + a.toUtf8() + "\"/>"
                           "<setting type=\"QString\" value=\"" + open.toUtf8() + "\"/>"
                           "<setting type=\"QString\" value=\"relative.xml\"/></version>"
                           "<version><setting type=\"QString\" value=\"" + a.toUtf8() + "\"/></version>"
                           "</profileoverrides></root>";
  const QString indexFile = put(QStringLiteral("ov/profile_overrides.xml"), index);
  // File a comes from the "*" entry and b from the version's own; the b inside the group adds
  // nothing, as the next line shows by listing a alone.
  EXPECT_EQ(CVyProfileManagerImpl::Get3PPatchFiles(CVyString(indexFile), CVyString(L"19.1.0")), (QStringList{a, b}));
  EXPECT_EQ(CVyProfileManagerImpl::Get3PPatchFiles(CVyString(indexFile), CVyString(L"18.0.0")), (QStringList{a}));
  // With no user version, both "*" and the entry without a build fit. The same file is then listed
  // twice, because duplicates are kept.
  EXPECT_EQ(CVyProfileManagerImpl::Get3PPatchFiles(CVyString(indexFile), CVyString()), (QStringList{a, a}));
  // An index others may change is not read at all.
  QFile::setPermissions(indexFile, QFile::permissions(indexFile) | QFileDevice::WriteGroup);
  EXPECT_TRUE(CVyProfileManagerImpl::Get3PPatchFiles(CVyString(indexFile), CVyString(L"19.1.0")).isEmpty());
}

// Three or four parts are accepted. With four, the third is skipped and the last is the build, so
// "19.2.1.4090" gives 19, 2 and 4090; with three, the third is the build.
TEST(VersionNumbers, SplitAndValueAsTheUserDataFoldersAreNamed)
{
  struct Row
  {
    const char* text;
    bool splits;
    int major, minor, build;
  };
  const std::vector<Row> rows = {
    {"19.2.1.4090", true, 19, 2, 4090}, {"19.2", false, -1, -1, -1},   {"1.2.3.4.5", false, -1, -1, -1},
    {"19.x.3", false, 19, 0, 3},        {"18.0.100", true, 18, 0, 100}, {"2020.1.0", true, 2020, 1, 0},
  };
  for (const Row& row : rows) {
    // Starting at -1 shows which numbers Split touched. A wrong count of parts leaves all three
    // alone, but "19.x.3" fails after filling in 19, 0 and 3, so callers have to go by the answer
    // and not by the numbers.
    int major = -1, minor = -1, build = -1;
    EXPECT_EQ(VyVersion::Split(CVyString(row.text), major, minor, build), row.splits) << row.text;
    EXPECT_EQ(major, row.major) << row.text;
    EXPECT_EQ(minor, row.minor) << row.text;
    EXPECT_EQ(build, row.build) << row.text;
  }
  // Beyond 32 bits the order holds.
  EXPECT_LT(VyVersion::AbsoluteValue(2147, 0, 0), VyVersion::AbsoluteValue(2148, 0, 0));
  // The major number counts in millions and the minor in ten thousands: 3000 * 1000000 + 1 * 10000
  // + 2 is 3000010002. The pair 2147 and 2148 above lies on either side of the largest signed
  // 32-bit value, 2147483647, so a 32-bit result would break their order.
  EXPECT_EQ(VyVersion::AbsoluteValue(3000, 1, 2), 3000010002LL);
  // The major number outweighs the build: 9000001 is less than 10000000. Compared as text, "10"
  // would sort before "9".
  EXPECT_LT(VyVersion::AbsoluteValue(9, 0, 1), VyVersion::AbsoluteValue(10, 0, 1));
}
} // namespace
