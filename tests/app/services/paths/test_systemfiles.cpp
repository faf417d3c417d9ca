// The user-data folder, the placeholders, the accessors, lists in the settings and the copying
// of default folders.
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "OdAssert.h"
#include "cvylogging.h"
#include "pathsfixture.h"

using namespace noru::test::services;

namespace
{
// The folder used when no override is set, normally "~/.local/share/noru" on Linux. Two tests
// below delete it with all its contents, so they need a data location that holds nothing worth
// keeping.
QString xdgProductFolder()
{
  return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  QStringLiteral("/noru"));
}

// A null array removes the variable, whereas an empty one would set it to nothing. Refresh must
// follow, since the override is read from the environment into pPath and not looked up on each
// use.
void setOverride(const QByteArray& value)
{
  if (value.isNull())
    qunsetenv("VY_VELKRANE_APPDATA_DIR");
  else
    qputenv("VY_VELKRANE_APPDATA_DIR", value);
  UserAppDataOverride::Refresh();
}
} // namespace

// ---- User-data folder ----

TEST_F(PathsTest, OverrideIsTheUserDataFolderWhateverTheFlags)
{
  // The folder is deliberately not made: the override is returned whether or not it exists, and
  // even the create flag does not make it, as the check after the loop shows.
  const QString folder = appData + QStringLiteral("/not made");
  setOverride(folder.toUtf8());
  host.userVersion = QStringLiteral("21.2");
  // Runs through the eight combinations of three switches: 1 asks for the version folder, 2 for
  // creation and 4 for the previous version. Flags 5, for instance, ask for the previous version's
  // folder without making it.
  for (int flags = 0; flags < 8; ++flags) {
    EXPECT_EQ(
      CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, flags & 1, flags & 2, flags & 4).toQString(),
      folder)
      << "flags " << flags;
  }
  EXPECT_FALSE(QFileInfo::exists(folder));
  CVySystemFilesImpl files;
  EXPECT_EQ(files.GetUserDataPath().toQString(), folder);
  // The override counts for the user-data kind alone; another kind gives an empty path.
  EXPECT_TRUE(
    CVySystemFilesImpl::GetPath(static_cast<CVySystemFilesImpl::_PathType>(1), false, true, false).isEmpty());
}

TEST_F(PathsTest, VersionFolderNeedsAVersionAndAFolder)
{
  setOverride(QByteArray());
  // Earlier runs may have left version folders here, and the checks on missing folders need a
  // clean start. The plain product folder is returned even though it is now gone.
  QDir(xdgProductFolder()).removeRecursively();
  EXPECT_EQ(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, false, false, false).toQString(),
            xdgProductFolder());

  // No version recorded: nothing, also with create.
  EXPECT_TRUE(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, true, false).isEmpty());

  host.userVersion = QStringLiteral("21.2");
  const QString current = xdgProductFolder() + QStringLiteral("/21.2");
  // A version is recorded but its folder is missing, so the result is empty until a call with
  // create makes it; after that the same call without create finds it.
  EXPECT_TRUE(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, false).isEmpty());
  EXPECT_EQ(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, true, false).toQString(),
            current);
  EXPECT_TRUE(QFileInfo(current).isDir());
  EXPECT_EQ(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, false).toQString(),
            current);

  // The previous version when one is recorded, else the current one.
  EXPECT_EQ(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, true).toQString(),
            current);
  host.previousVersion = QStringLiteral("20.1");
  // Once a previous version is recorded there is no step back to the current one: "20.1" has no
  // folder, so the result is empty although "21.2" exists.
  EXPECT_TRUE(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, true).isEmpty());
  EXPECT_EQ(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, true, true).toQString(),
            xdgProductFolder() + QStringLiteral("/20.1"));
}

// ---- Placeholders ----

TEST_F(PathsTest, PlaceholderTableInItsOrder)
{
  const auto& table = CVySystemFilesImpl::GetPlaceholderTable();
  QStringList names;
  for (const auto& entry : table)
    names.append(entry.first.toQString());
  // VY_APPDATA_PATH is there twice on purpose: the first entry is for the current version's folder
  // and the second for the previous one, which expansion uses when the first has no folder.
  EXPECT_EQ(names, (QStringList{"VY_APPLICATION_PATH", "VY_APPDATA_PATH", "VY_APPDATA_PATH", "VY_TEMP_PATH",
                                "VY_DOCUMENTS_PATH", "VY_HOME_PATH"}));
  // Must stop the test on a mismatch, because the lines below index up to entry 5.
  ASSERT_EQ(table.size(), 6u);
  EXPECT_EQ(table[0].second.toQString(), fixture);
  EXPECT_EQ(table[1].second.toQString(), appData);
  EXPECT_EQ(table[3].second.toQString(), temp.path());
  EXPECT_EQ(table[5].second.toQString(), QDir::homePath());
}

TEST_F(PathsTest, FoldsLeadingFoldersOnlyAndExpandsBack)
{
  struct Case
  {
    QString stored;
    QString folded;
  };
  // A folder matches only up to a separator. With home "/h" and user data "/h/d", the text
  // "/h/dX/Support" does not lie in "/h/d" but does lie in "/h", so it folds to
  // "%VY_HOME_PATH%/dX/Support". These cases need the user data below the home folder and the
  // fixture outside it.
  const Case cases[] = {
    {appData + "/Support/acad.lin", "%VY_APPDATA_PATH%/Support/acad.lin"},
    {appData, "%VY_APPDATA_PATH%"},
    {fixture + "/Fonts/", "%VY_APPLICATION_PATH%/Fonts/"},
    // Every part of a stored list.
    {appData + "/UI;/opt/shared;" + fixture + "/Fonts",
     "%VY_APPDATA_PATH%/UI;/opt/shared;%VY_APPLICATION_PATH%/Fonts"},
    // A name that merely begins like a known folder, a folder in other letter case, a folder
    // inside a text: kept.
    {fixture + "X/Fonts", fixture + "X/Fonts"},
    {fixture.toUpper() + "/Fonts", fixture.toUpper() + "/Fonts"},
    {appData + "X/Support", "%VY_HOME_PATH%" + appData.mid(QDir::homePath().size()) + "X/Support"},
    {"see " + appData, "see " + appData},
    {"Internal", "Internal"},
    {"", ""},
  };
  for (const Case& c : cases) {
    CVyString text = c.stored;
    // Both conversions change the text in place, so the expansion below works on the folded
    // result. They report true even where nothing was replaced, as for "Internal" and the empty
    // text.
    EXPECT_TRUE(CVySystemFilesImpl::ConvertFromFullPath(text));
    EXPECT_EQ(text.toQString().toStdString(), c.folded.toStdString());
    EXPECT_TRUE(CVySystemFilesImpl::ConvertToFullPath(text));
    EXPECT_EQ(text.toQString().toStdString(), c.stored.toStdString());
  }
}

TEST_F(PathsTest, ExpansionIgnoresLetterCaseAndKeepsUnknownTokens)
{
  // Tokens are matched in any letter case, whereas folding compares folders exactly. An unknown
  // token stays as it is, percent signs included.
  CVyString text = QStringLiteral("%vy_appdata_path%/a;%Vy_Temp_Path%/b;%VY_NOT_KNOWN%/c");
  CVySystemFilesImpl::ConvertToFullPath(text);
  EXPECT_EQ(text.toQString(), appData + "/a;" + temp.path() + "/b;%VY_NOT_KNOWN%/c");
}

TEST_F(PathsTest, AppDataTokenFallsBackToThePreviousVersion)
{
  // With an override in place the version folders would not come into play at all.
  setOverride(QByteArray());
  QDir(xdgProductFolder()).removeRecursively();
  host.userVersion = QStringLiteral("21.2");
  host.previousVersion = QStringLiteral("20.1");
  const QString previous = xdgProductFolder() + QStringLiteral("/20.1");
  ASSERT_TRUE(QDir().mkpath(previous));
  // The table is worked out in advance and does not notice new versions or folders by itself, so
  // each change on disk in this test is followed by this call.
  CVySystemFilesImpl::UpdateSystemPaths();
  CVyString text = QStringLiteral("%VY_APPDATA_PATH%/Support");
  CVySystemFilesImpl::ConvertToFullPath(text);
  EXPECT_EQ(text.toQString(), previous + "/Support");

  // A path in the previous version's folder folds to the token and so reads back in the current
  // version's folder once that exists.
  CVyString stored = previous + QStringLiteral("/Support");
  // The current version has no folder yet, and the path folds through the second entry of the same
  // name. The token does not record which version it came from.
  CVySystemFilesImpl::ConvertFromFullPath(stored);
  EXPECT_EQ(stored.toQString(), QStringLiteral("%VY_APPDATA_PATH%/Support"));
  ASSERT_TRUE(QDir().mkpath(xdgProductFolder() + QStringLiteral("/21.2")));
  CVySystemFilesImpl::UpdateSystemPaths();
  CVySystemFilesImpl::ConvertToFullPath(stored);
  EXPECT_EQ(stored.toQString(), xdgProductFolder() + QStringLiteral("/21.2/Support"));

  // Neither folder: the token stays.
  ASSERT_TRUE(QDir(xdgProductFolder()).removeRecursively());
  CVySystemFilesImpl::UpdateSystemPaths();
  text = QStringLiteral("%VY_APPDATA_PATH%/Support");
  CVySystemFilesImpl::ConvertToFullPath(text);
  EXPECT_EQ(text.toQString(), QStringLiteral("%VY_APPDATA_PATH%/Support"));
}

// ---- Accessors ----

TEST_F(PathsTest, NormalisedGettersEndInOneSeparator)
{
  CVySystemFilesImpl files;
  // Five entries go in and five come out, so positions are kept. Doubled separators shrink to one,
  // a backslash becomes a slash, and a lone "/" turns into an empty text just like an empty entry.
  files.SetSupportPath({L"a//", L"", L"/", L"b\\", L"c"});
  EXPECT_EQ(toStrings(files.GetSupportPath()), (QStringList{"a/", "", "", "b/", "c/"}));
  files.SetTempPath(L"t//");
  EXPECT_EQ(files.GetTempPath().toQString(), QStringLiteral("t/"));
  files.SetXRefPath(L"");
  EXPECT_TRUE(files.GetXRefPath().isEmpty());
  // Files come back as stored.
  files.SetPlotFile(L"p//");
  EXPECT_EQ(files.GetPlotFile().toQString(), QStringLiteral("p//"));
}

TEST_F(PathsTest, VariableKindsLiveInTheApplicationVariables)
{
  CVySystemFilesImpl files;
  files.SetAutosavePath(L"/save//");
  // The variable keeps the text exactly as it was set; the separators are tidied only when the
  // getter reads it.
  EXPECT_EQ(host.GetVariable("SAVEFILEPATH").toString(), QStringLiteral("/save//"));
  EXPECT_EQ(files.GetAutosavePath().toQString(), QStringLiteral("/save/"));
  files.SetLogFilePath(L"/log");
  // The log folder is returned as stored, without the slash that the other two getters add.
  EXPECT_EQ(files.GetLogFilePath().toQString(), QStringLiteral("/log"));
  files.SetTempXRefPath(L"/xref");
  EXPECT_EQ(host.GetVariable("XLOADPATH").toString(), QStringLiteral("/xref"));
  EXPECT_EQ(files.GetTempXRefPath().toQString(), QStringLiteral("/xref/"));
  files.SetProjectFilePath(L"p", L"/x");
  // Setting a project path has no effect that can be read back: the getter stays empty for the
  // same name.
  EXPECT_TRUE(files.GetProjectFilePath(L"p").isEmpty());
  // Gives the program file itself and not the folder it lies in.
  EXPECT_EQ(files.GetApplicationPath().toQString(), fixture + QStringLiteral("/bin/noru"));
}

TEST_F(PathsTest, FolderOverridesAreCleanedWithOneSlash)
{
  using Getter = CVyString (CVySystemFilesImpl::*)();
  using Setter = void (CVySystemFilesImpl::*)(const CVyString&);
  // Pointers to the getters and setters let one loop hold the five folder kinds to the same rules.
  const std::pair<Getter, Setter> kinds[] = {
    {&CVySystemFilesImpl::GetAliasPath, &CVySystemFilesImpl::SetAliasPath},
    {&CVySystemFilesImpl::GetMultilineStylePath, &CVySystemFilesImpl::SetMultilineStylePath},
    {&CVySystemFilesImpl::GetLinetypesPath, &CVySystemFilesImpl::SetLinetypesPath},
    {&CVySystemFilesImpl::GetPlotStyleTablesPath, &CVySystemFilesImpl::SetPlotStyleTablesPath},
    {&CVySystemFilesImpl::GetTemplateDWGPath, &CVySystemFilesImpl::SetTemplateDWGPath},
  };
  // Here the text is cleaned first and then gets one slash. "/a/./b/../c" loses the "." and the
  // "b/.." and becomes "/a/c/", while an empty text becomes "/".
  const std::pair<QString, QString> texts[] = {
    {"/a/b///", "/a/b/"}, {"/a/./b/../c", "/a/c/"}, {"rel//x/", "rel/x/"}, {"", "/"}};
  for (const auto& kind : kinds) {
    CVySystemFilesImpl files;
    // A new object for each kind shows that a folder never set reads as empty, unlike one set to
    // an empty text.
    EXPECT_TRUE((files.*kind.first)().isEmpty());
    for (const auto& text : texts) {
      (files.*kind.second)(text.first);
      EXPECT_EQ((files.*kind.first)().toQString(), text.second) << text.first.toStdString();
    }
  }
}

TEST_F(PathsTest, MenuAndHelpFileStoreOnlyAChange)
{
  CVySystemFilesImpl files;
  files.SetMenuFile(L"/m/a.cui");
  EXPECT_EQ(files.GetMenuFile().toQString(), QStringLiteral("/m/a.cui"));
  // The new name differs from the old one in letter case alone and still has to count as a change;
  // a comparison that ignores case would keep "a.cui".
  files.SetMenuFile(L"/m/A.cui");
  EXPECT_EQ(files.GetMenuFile().toQString(), QStringLiteral("/m/A.cui"));
  files.SetHelpFile(L"/h/x.qhc");
  EXPECT_EQ(files.GetHelpFile().toQString(), QStringLiteral("/h/x.qhc"));
}

// ---- Lists in the settings ----

TEST_F(PathsTest, StoredListDropsEmptyPartsAndRepeatsInAnyCase)
{
  MemorySettings settings;
  // Splits into two empty parts, "Support/", "support/" and "Fonts/". The empty parts go, and of
  // the two spellings the first is kept.
  settings.setText("files", "support_paths", ";;Support/;support/;Fonts/");
  CVySystemFilesImpl::PathList paths{L"old"};
  CVySystemFilesImpl::ReadStringArray(&settings, L"files", L"support_paths", paths);
  EXPECT_EQ(toStrings(paths), (QStringList{"Support/", "Fonts/"}));
  // The list is emptied before reading, so a missing key leaves nothing of the earlier contents.
  CVySystemFilesImpl::ReadStringArray(&settings, L"files", L"absent", paths);
  EXPECT_TRUE(paths.empty());
}

TEST_F(PathsTest, StoredListIsFoldedAndExpanded)
{
  MemorySettings settings;
  const CVySystemFilesImpl::PathList paths{appData + "/Support/", L"/opt/b", fixture + "/Fonts/"};
  CVySystemFilesImpl::WriteStringArray(&settings, L"files", L"support_paths", paths);
  // Each entry is folded by itself before they are joined with ";", and an entry outside the known
  // folders is written in full.
  EXPECT_EQ(settings.text("files", "support_paths"),
            QStringLiteral("%VY_APPDATA_PATH%/Support/;/opt/b;%VY_APPLICATION_PATH%/Fonts/"));
  CVySystemFilesImpl::PathList read;
  CVySystemFilesImpl::ReadStringArray(&settings, L"files", L"support_paths", read);
  EXPECT_EQ(toStrings(read), toStrings(paths));
}

TEST_F(PathsTest, GroupFilesRoundTrips)
{
  const QString logFolder = appData + QStringLiteral("/logs");
  ASSERT_TRUE(QDir().mkpath(logFolder));
  CVySystemFilesImpl written;
  written.SetSupportPath({appData + "/Support/", L"/opt/z", L"/opt/a"});
  written.SetFontsPath({L"/usr/share/fonts/"});
  written.SetTempPath(temp.path() + "/t");
  written.SetTextEditor(L"Internal");
  written.SetAliasPath(appData + "/Alias");
  // The name contains the separator of stored lists, which the last check of this test needs.
  written.SetDrawingBorderPaths({L"/b;c"});
  written.SetLogFilePath(logFolder);
  MemorySettings settings;
  written.Save(&settings);

  EXPECT_EQ(settings.text("files", "support_paths"),
            QStringLiteral("%VY_APPDATA_PATH%/Support/;/opt/z;/opt/a"));
  // The alias was set without a slash and is saved with one, because its setter cleans the text.
  // The temporary and the log folder are saved just as they were set.
  EXPECT_EQ(settings.text("files", "alias_path"), QStringLiteral("%VY_APPDATA_PATH%/Alias/"));
  EXPECT_EQ(settings.text("files", "temp_path"), QStringLiteral("%VY_TEMP_PATH%/t"));
  EXPECT_EQ(settings.text("files", "log_file_path"), QStringLiteral("%VY_APPDATA_PATH%/logs"));
  // A language kind that follows its map saves empty.
  EXPECT_TRUE(settings.HasKey(L"files", L"menu_file"));
  EXPECT_TRUE(settings.text("files", "menu_file").isEmpty());
  // Kinds that were never set are written too, as empty texts. Adding a kind to Save or taking one
  // away changes this number.
  EXPECT_EQ(settings.GetKeys(L"files").size(), 46u);

  // The log folder lives in a host variable that both objects share. Without clearing it, the
  // check after Load would pass on the value left by the first object.
  host.SetVariable("LOGFILEPATH", QString());
  CVySystemFilesImpl read;
  read.Load(&settings);
  EXPECT_EQ(toStrings(read.GetSupportPath()), (QStringList{appData + "/Support/", "/opt/z/", "/opt/a/"}));
  EXPECT_EQ(toStrings(read.GetFontsPath()), QStringList{"/usr/share/fonts/"});
  EXPECT_EQ(read.GetTempPath().toQString(), temp.path() + "/t/");
  EXPECT_EQ(read.GetTextEditor().toQString(), QStringLiteral("Internal"));
  EXPECT_EQ(read.GetAliasPath().toQString(), appData + "/Alias/");
  // An empty menu file follows the language, and as this object never built its paths, it has no
  // language folders to follow yet.
  EXPECT_TRUE(read.GetMenuFile().isEmpty());
  EXPECT_EQ(read.GetLogFilePath().toQString(), logFolder);
  // A folder whose name holds ";" comes back as two.
  EXPECT_EQ(toStrings(read.GetDrawingBorderPaths()), (QStringList{"/b/", "c/"}));
}

TEST_F(PathsTest, LoadWithoutTheGroupEmptiesEverything)
{
  CVySystemFilesImpl files;
  files.SetSupportPath({L"/x"});
  files.SetTextEditor(L"vi");
  host.SetVariable("LOGFILEPATH", QStringLiteral("/var/log"));
  MemorySettings settings;
  // Puts a group into the store under another name, so the load meets a store that is not empty
  // but lacks the expected group, even though the key has a matching name.
  settings.setText("other", "support_paths", "/y");
  files.Load(&settings);
  EXPECT_TRUE(files.GetSupportPath().empty());
  EXPECT_TRUE(files.GetTextEditor().isEmpty());
  // Loading clears the host variable behind the log folder too, not just the members of the
  // object.
  EXPECT_TRUE(files.GetLogFilePath().isEmpty());
}

// ---- Copying default folders ----

class CopyFilesTest : public PathsTest
{
protected:
  // Not made by the fixture: each test decides whether the destination exists, since CopyFiles
  // does nothing without it.
  QString target() const { return temp.path() + QStringLiteral("/target"); }
  QString support() const { return fixture + QStringLiteral("/Default Files/Support"); }
};

TEST_F(CopyFilesTest, CopiesTheTreeWithFullFolderNamesAndNoHiddenEntries)
{
  ASSERT_TRUE(QDir().mkpath(target()));
  CVySystemFilesImpl::CopyFiles(support(), target());
  EXPECT_TRUE(QFileInfo(target() + "/acad.lin").isFile());
  EXPECT_TRUE(QFileInfo(target() + "/Styles.old/hatch.pat").isFile());
  // Would exist if the folder name were cut off at its dot.
  EXPECT_FALSE(QFileInfo::exists(target() + "/Styles"));
  EXPECT_FALSE(QFileInfo::exists(target() + "/.hidden"));
  EXPECT_FALSE(QFileInfo::exists(target() + "/.cache"));
  // The copies must be open to changes by the user, whatever the permissions of the installed
  // files.
  EXPECT_TRUE(QFile::permissions(target() + "/acad.lin") & QFileDevice::WriteOwner);
}

TEST_F(CopyFilesTest, KeepsExistingFilesButMakesThemWritable)
{
  ASSERT_TRUE(QDir().mkpath(target()));
  QFile mine(target() + "/acad.lin");
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  mine.close();
  // Makes the user's file read-only, so the test can show that its contents stay while its
  // permission changes.
  ASSERT_TRUE(QFile::setPermissions(mine.fileName(), QFileDevice::ReadOwner));
  CVySystemFilesImpl::CopyFiles(support(), target());
  // Reopens the file by the same name after the copy; "mine" would be gone if the installed
  // acad.lin had replaced it.
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), QByteArray("mine"));
  EXPECT_TRUE(QFile::permissions(mine.fileName()) & QFileDevice::WriteOwner);
}

TEST_F(CopyFilesTest, MissingDestinationGetsNothing)
{
  CVySystemFilesImpl::CopyFiles(support(), target());
  EXPECT_FALSE(QFileInfo::exists(target()));
}

TEST_F(CopyFilesTest, LinksBackUpTheTreeEndTheCopy)
{
  const QString source = temp.path() + QStringLiteral("/source");
  ASSERT_TRUE(QDir().mkpath(source + "/sub"));
  QFile file(source + "/sub/a.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The link leads from "source/sub/up" back to "source", so a copy that followed it would run
  // through "sub/up/sub/up" without end.
  ASSERT_TRUE(QFile::link(source, source + "/sub/up"));
  ASSERT_TRUE(QDir().mkpath(target()));
  CVySystemFilesImpl::CopyFiles(source, target());
  EXPECT_TRUE(QFileInfo(target() + "/sub/a.txt").isFile());
  // The link is left out altogether: the target gets neither a link nor a folder of that name.
  EXPECT_FALSE(QFileInfo::exists(target() + "/sub/up"));

  // Copying a folder into a folder inside it ends too: the destination is not copied into itself.
  ASSERT_TRUE(QDir().mkpath(source + "/other"));
  // The source now holds "sub" and "other". "other" is copied into "sub", while "sub" itself is
  // the destination and is skipped, so no "sub/sub" appears.
  CVySystemFilesImpl::CopyFiles(source, source + "/sub");
  EXPECT_TRUE(QFileInfo(source + "/sub/other").isDir());
  EXPECT_FALSE(QFileInfo::exists(source + "/sub/sub"));
}

// ---- Assertions of the SDK ----

namespace
{
class RecordingSink : public VyLogging::CVyLogSink
{
public:
  // Keeps the text of each line in order and drops the first argument, which the test does not
  // need.
  void Write(const QString&, const QString& line) override { lines.append(line); }
  QStringList lines;
};
} // namespace

TEST(SystemFilesAssert, ForwardsToTheKernelReporter)
{
  RecordingSink sink;
  // The log gets the address of a local object, so the sink must be removed before the test
  // returns.
  VyLogging::CVyLogging::instance()->AddSink(&sink);
  AssertFunc("count > 0", "dbobject.cpp", 42);
  // Stands before the checks, because a failing ASSERT leaves the function at once and would skip
  // a removal placed after it.
  VyLogging::CVyLogging::instance()->RemoveSink(&sink);
  // Exactly one line per assertion is expected, and first() below needs the list not to be empty.
  ASSERT_EQ(sink.lines.size(), 1);
  EXPECT_TRUE(sink.lines.first().contains(QStringLiteral("count > 0")));
  EXPECT_TRUE(sink.lines.first().contains(QStringLiteral("dbobject.cpp:42")));
}
