// Building the default paths of a profile from the user-data folder and the "Default Files"
// fixture installed beside a program folder.
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "cvyutilsbase.h"
#include "pathsfixture.h"

using namespace noru::test::services;

namespace
{
// The account name is read at run time, so the expected folder names hold for whoever runs the
// tests.
QString perUser(const QString& suffix)
{
  return QStringLiteral("noru_") + CVyUtilsBase::getUserName() + suffix;
}

// Uses lstat so that a link reports on itself and not on the folder it points to. The mask drops
// the file type but keeps the sticky and set-id bits, and -1 for a missing path cannot equal an
// expected mode.
int modeOf(const QString& path)
{
  struct stat info;
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
    return -1;
  return info.st_mode & 07777;
}

// value(0) gives an empty string instead of failing when Qt knows no documents location.
QString documents() { return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0); }
} // namespace

class BuildPathsTest : public PathsTest
{
protected:
  QString user(const QString& name) const { return appData + QLatin1Char('/') + name; }
  QString samples() const { return fixture + QStringLiteral("/Samples/"); }
  // Built from the fixture's own folder and not from TMPDIR, so it still names the old place after
  // a test has changed the variable.
  QString defaultTemp() const { return temp.path() + QLatin1Char('/') + perUser(QStringLiteral("_temp")); }
};

// Nothing is set beforehand, so each value checked here is a default. The two calls run in this
// order, and the checks look at the state after both.
TEST_F(BuildPathsTest, FreshUserFolderGetsDefaultsAndCopies)
{
  CVySystemFilesImpl files;
  files.BuildPaths();
  files.PostBuildPaths();

  // The reported steps: told 29, one tick after each of the 30 steps, finished once.
  EXPECT_EQ(host.progressSteps, 29);
  EXPECT_EQ(host.progressTicks, 30);
  EXPECT_EQ(host.progressFinished, 1);

  // Order counts in these comparisons. For support files the user's copy precedes the installed
  // folder, while for fonts the installed folder comes first.
  EXPECT_EQ(toStrings(files.GetSupportPath()),
            (QStringList{user("Support/"), fixture + "/Default Files/Support/"}));
  EXPECT_EQ(toStrings(files.GetMenusPath()), QStringList{user("UI/")});
  EXPECT_EQ(toStrings(files.GetFontsPath()), (QStringList{fixture + "/Fonts/", user("Fonts/")}));
  EXPECT_EQ(toStrings(files.GetWorkspacePath()), QStringList{user("Workspace/")});
  EXPECT_EQ(toStrings(files.GetDrawingsPath()), QStringList{samples()});
  EXPECT_EQ(toStrings(files.GetDrawingBorderPaths()), QStringList{user("Drawing Components/Frames/")});
  EXPECT_EQ(toStrings(files.GetTitleBlockPaths()), QStringList{user("Drawing Components/Title Blocks/")});
  // Frames and title blocks are entered as paths although neither folder exists; building the
  // paths does not make their parent folder.
  EXPECT_FALSE(QFileInfo::exists(user("Drawing Components")));

  // Copies of the installed defaults; hidden entries stay behind.
  const char* const copies[] = {"Support/acad.lin",
                                "Support/Styles.old/hatch.pat",
                                "UI/noru.cui",
                                "UI/en/noru.cui",
                                "UI/de/noru.cui",
                                "Template/standard.dwt",
                                "Template/Drawing Border/A3.dwt",
                                "Alias/alias.xml",
                                "Workspace/workspace.xml",
                                "Print Styles/monochrome.ctb",
                                "RichLine Styles/standard.mln",
                                "Linestyles/standard.lin",
                                "Print Settings/default.xml"};
  // The list covers the shapes that a copy can get wrong: a folder with a dot in its name,
  // language subfolders, nested folders and names with spaces.
  for (const char* copy : copies)
    EXPECT_TRUE(QFileInfo(user(QLatin1String(copy))).isFile()) << copy;
  EXPECT_FALSE(QFileInfo::exists(user("Support/.hidden")));
  EXPECT_FALSE(QFileInfo::exists(user("Support/.cache")));

  // Per-language kinds.
  EXPECT_EQ(files.GetPlotStyleTablesPath().toQString(), user("Print Styles/"));
  EXPECT_EQ(files.GetMultilineStylePath().toQString(), user("RichLine Styles/"));
  EXPECT_EQ(files.GetLinetypesPath().toQString(), user("Linestyles/"));
  EXPECT_EQ(files.GetAliasPath().toQString(), user("Alias/"));
  EXPECT_EQ(files.GetTemplateDWGPath().toQString(), user("Template/"));
  // LANGUAGE is unset, so the host answers with language 2, whose folder is "en". Only the path is
  // compared; application.xml is not among the copies checked above.
  EXPECT_EQ(files.GetMenuFile().toQString(), user("UI/en/application.xml"));
  EXPECT_EQ(files.GetHelpFile().toQString(), fixture + "/Resources/en/noru.qhc");

  // The temporary folder is private and locked.
  EXPECT_EQ(files.GetTempPath().toQString(), defaultTemp() + "/");
  EXPECT_EQ(modeOf(defaultTemp()), 0700);
  // The folder is locked once per build, and its name is passed without the trailing slash that
  // GetTempPath adds.
  EXPECT_EQ(host.lockedFolders, QStringList{defaultTemp()});
  ASSERT_NE(host.lockFile(), nullptr);
  EXPECT_EQ(QFileInfo(host.lockFile()->fileName()).absolutePath(), defaultTemp());

  // Files and folders taken from the first drawing folder, the automatic-save folder.
  EXPECT_EQ(files.GetPlotFile().toQString(), samples() + ".");
  EXPECT_EQ(files.GetWBLOCKPath().toQString(), samples());
  EXPECT_EQ(files.GetXRefPath().toQString(), samples());
  EXPECT_TRUE(QFileInfo(documents() + "/My Drawings").isDir());
  // The automatic-save folder is expected in "Documents" of the home folder, whereas "My Drawings"
  // is looked for in the location that Qt reports.
  const QString autosave = QDir::homePath() + "/Documents/" + perUser(QStringLiteral("_autosave"));
  EXPECT_EQ(files.GetAutosavePath().toQString(), autosave + "/");
  EXPECT_TRUE(QFileInfo(autosave).isDir());

  // Default values, and the user-data folder where nothing else applies.
  EXPECT_EQ(files.GetTextEditor().toQString(), QStringLiteral("Internal"));
  EXPECT_EQ(files.GetMainDictionary().toQString(), QStringLiteral("enu"));
  // The host's file table is empty in this test, so the dictionary keeps its bare name; a later
  // test fills the table and gets a full path.
  EXPECT_EQ(files.GetCustomDictionary().toQString(), QStringLiteral("sample.cus"));
  EXPECT_EQ(files.GetAltFontFile().toQString(), QStringLiteral("nusimp.shx"));
  EXPECT_EQ(files.GetFontFileMap().toQString(), fixture + "/Fonts/fonts.fmp");
  EXPECT_EQ(files.GetEnterpriseMenuFile().toQString(), QStringLiteral("."));
  const QString userData = appData + "/";
  EXPECT_EQ(toStrings(files.GetDriversPath()), QStringList{userData});
  EXPECT_EQ(toStrings(files.GetToolPalettePath()), QStringList{userData});
  EXPECT_EQ(toStrings(files.GetTextureMapPath()), QStringList{userData});
  EXPECT_EQ(toStrings(files.GetPrinterStyleSheetPath()), QStringList{user("Print Styles/")});
  EXPECT_EQ(files.GetCustomIconPath().toQString(), userData);
  EXPECT_EQ(files.GetLogFilePath().toQString(), userData);
  EXPECT_EQ(files.GetTempXRefPath().toQString(), userData);
  // Compared without a trailing separator, unlike the folders around it.
  EXPECT_EQ(files.GetVSTATemplatesPath().toQString(), fixture + "/VSTATemplates");
  EXPECT_EQ(files.GetPrintSettingsPath().toQString(), user("Print Settings/"));
  EXPECT_EQ(files.GetSmartNewTemplateFile().toQString(), user("Template/standard.dwt"));
}

// Runs the build twice on one object: the second run has to find everything in place, add no path
// a second time and still report each step.
TEST_F(BuildPathsTest, SecondRunKeepsWhatExists)
{
  MemorySettings fixed;
  host.fixedSettings = &fixed;
  CVySystemFilesImpl files;
  files.BuildPaths();
  const QStringList support = toStrings(files.GetSupportPath());
  const QString alias = files.GetAliasPath();
  const QString tempFolder = files.GetTempPath();
  const QString autosave = files.GetAutosavePath();
  // The build records the temporary location in the fixed profile in folded form. TMPDIR is
  // temp.path(), which is the value of VY_TEMP_PATH, so the whole path shrinks to the token.
  EXPECT_EQ(fixed.text("system", "previous_temppath"), QStringLiteral("%VY_TEMP_PATH%"));

  // The host adds up ticks over its whole life, so they are reset to count the second run alone.
  // The locked folders are not reset, which is why two entries are expected below.
  host.progressTicks = 0;
  files.BuildPaths();
  EXPECT_EQ(toStrings(files.GetSupportPath()), support);
  EXPECT_EQ(files.GetAliasPath().toQString(), alias);
  EXPECT_EQ(files.GetTempPath().toQString(), tempFolder);
  EXPECT_EQ(files.GetAutosavePath().toQString(), autosave);
  EXPECT_EQ(host.lockedFolders, (QStringList{defaultTemp(), defaultTemp()}));
  EXPECT_EQ(host.progressTicks, 30);
}

TEST_F(BuildPathsTest, MovedTemporaryLocationMovesTheFolder)
{
  CVySystemFilesImpl files;
  files.BuildPaths();
  QTemporaryDir moved;
  ASSERT_TRUE(moved.isValid());
  // Changed only after the first build, so the object already holds a folder in the old location.
  // TearDown puts the variable back.
  qputenv("TMPDIR", moved.path().toUtf8());

  // Without a fixed profile nothing tells that the location moved: the folder stays.
  files.BuildPaths();
  EXPECT_EQ(files.GetTempPath().toQString(), defaultTemp() + "/");

  MemorySettings fixed;
  // Written as a plain path, so it names the old location whatever the token stands for by now. It
  // differs from the new TMPDIR, and that difference makes the next build move the folder.
  fixed.setText("system", "previous_temppath", temp.path());
  host.fixedSettings = &fixed;
  files.BuildPaths();
  const QString expected = moved.path() + QLatin1Char('/') + perUser(QStringLiteral("_temp"));
  EXPECT_EQ(files.GetTempPath().toQString(), expected + "/");
  EXPECT_EQ(modeOf(expected), 0700);
  EXPECT_EQ(host.lockedFolders.last(), expected);
}

// A folder that someone else could have prepared under the expected name must be passed over. Both
// cases expect a fresh private folder beside it, and the lock has to go to that one.
TEST_F(BuildPathsTest, ForeignTemporaryFolderIsNotUsed)
{
  // The temporary location is shared, like /tmp.
  ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 01777), 0);
  struct Case
  {
    const char* what;
    bool link;
  };
  for (const Case& c : {Case{"open to others", false}, Case{"a link", true}}) {
    // The first case leaves a real folder at this path, which must go before the second can put a
    // link there. When nothing is there, both calls do no harm.
    QDir(defaultTemp()).removeRecursively();
    QFile::remove(defaultTemp());
    if (c.link) {
      const QString elsewhere = temp.path() + "/elsewhere";
      ASSERT_TRUE(QDir().mkpath(elsewhere));
      ASSERT_TRUE(QFile::link(elsewhere, defaultTemp()));
    } else {
      ASSERT_TRUE(QDir().mkpath(defaultTemp()));
      // The mode that mkpath gives depends on the umask of the process, so the open mode is set
      // explicitly.
      ASSERT_EQ(::chmod(QFile::encodeName(defaultTemp()).constData(), 0777), 0);
    }
    CVySystemFilesImpl files;
    files.BuildPaths();
    // GetTempPath ends in a slash. Without cleaning, the text would differ from defaultTemp() for
    // that reason alone and would not match the locked folder.
    const QString used = QDir::cleanPath(files.GetTempPath());
    EXPECT_NE(used, defaultTemp()) << c.what;
    // The replacement keeps the usual name and adds "-" and a further part, so it stays
    // recognisable in the shared location.
    EXPECT_TRUE(used.startsWith(defaultTemp() + "-")) << c.what;
    EXPECT_EQ(modeOf(used), 0700) << c.what;
    EXPECT_EQ(host.lockedFolders.last(), used) << c.what;
  }
}

TEST_F(BuildPathsTest, MissingSupportFolderGetsTheDefaultsAppendedBehindIt)
{
  CVySystemFilesImpl files;
  files.SetSupportPath({L"/missing/one"});
  // Holds one relative part, one empty part and one absolute part. The relative one is resolved
  // against the program folder, giving "/bin/extra/" of the fixture, the empty one is dropped and
  // the absolute one is kept.
  files.SetAdditioinalSupportPaths(L"extra;;/opt/shared/x/");
  files.BuildPaths();
  // The missing folder stays in front and is not thrown out; the two defaults follow it, and the
  // additional folders come last.
  EXPECT_EQ(toStrings(files.GetSupportPath()),
            (QStringList{"/missing/one/", user("Support/"), fixture + "/Default Files/Support/",
                         fixture + "/bin/extra/", "/opt/shared/x/"}));
}

TEST_F(BuildPathsTest, DrawingBorderFolderIsNotAddedTwice)
{
  CVySystemFilesImpl files;
  // This is the very path the build would add by default, spelled the same way, so one entry has
  // to remain. The folder does not exist, and the last check shows that it is not made either.
  files.SetDrawingBorderPaths({user("Drawing Components/Frames/")});
  files.BuildPaths();
  EXPECT_EQ(toStrings(files.GetDrawingBorderPaths()), QStringList{user("Drawing Components/Frames/")});
  EXPECT_FALSE(QFileInfo::exists(user("Drawing Components/Frames")));
}

TEST_F(BuildPathsTest, FolderThatHoldsAFileGetsNoCopies)
{
  ASSERT_TRUE(QDir().mkpath(user("Support")));
  // A single file of any name is enough to stop the copying into this folder, even though acad.lin
  // itself is missing.
  QFile mine(user("Support/mine.lin"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.close();
  CVySystemFilesImpl files;
  files.BuildPaths();
  EXPECT_FALSE(QFileInfo::exists(user("Support/acad.lin")));
  // The decision is made folder by folder: Alias was not there and is still filled.
  EXPECT_TRUE(QFileInfo(user("Alias/alias.xml")).isFile());
}

TEST_F(BuildPathsTest, LanguageKindsFollowLanguage)
{
  CVySystemFilesImpl files;
  files.BuildPaths();
  const int german = 1;
  const int french = 3;

  // Setting what the language default gives keeps the menu file following the language.
  files.SetMenuFile(files.GetMenuFile());
  // The paths are not built again after the switch; the getters pick the entry for the current
  // LANGUAGE at the time of the call.
  host.SetVariable("LANGUAGE", german);
  EXPECT_EQ(files.GetMenuFile().toQString(), user("UI/de/application.xml"));
  EXPECT_EQ(files.GetHelpFile().toQString(), fixture + "/Resources/de/noru.qhc");

  // A language without its own help or alias folder falls back to entry 0.
  host.SetVariable("LANGUAGE", french);
  EXPECT_EQ(files.GetHelpFile().toQString(), fixture + "/Resources/en/noru.qhc");
  EXPECT_EQ(files.GetAliasPath().toQString(), user("Alias/"));

  // A stored text holds whatever the language.
  files.SetMenuFile(L"/custom/menu.cui");
  host.SetVariable("LANGUAGE", german);
  EXPECT_EQ(files.GetMenuFile().toQString(), QStringLiteral("/custom/menu.cui"));
}

TEST_F(BuildPathsTest, HelpFileNamedByTheProfile)
{
  host.hasProfile = true;
  host.helpFileName = QStringLiteral("manual.qhc");
  CVySystemFilesImpl files;
  files.BuildPaths();
  // A name given by the profile is placed directly in Resources, without the language folder that
  // the default has.
  EXPECT_EQ(files.GetHelpFile().toQString(), fixture + "/Resources/manual.qhc");
}

TEST_F(BuildPathsTest, MissingFontMapAndDictionaryAreFoundAgain)
{
  // Stands in for the program's file search: the host answers with these paths for exactly these
  // names and with an empty string for others.
  host.files[QStringLiteral("fonts.fmp")] = QStringLiteral("/found/fonts.fmp");
  host.files[QStringLiteral("sample.cus")] = QStringLiteral("/found/sample.cus");
  CVySystemFilesImpl files;
  // The stored file does not exist, so it is searched for by its name alone. The dictionary is not
  // set here; its default name goes through the same search.
  files.SetFontFileMap(L"/missing/fonts.fmp");
  files.BuildPaths();
  EXPECT_EQ(files.GetFontFileMap().toQString(), QStringLiteral("/found/fonts.fmp"));
  EXPECT_EQ(files.GetCustomDictionary().toQString(), QStringLiteral("/found/sample.cus"));
}

TEST_F(BuildPathsTest, StoredValuesThatExistAreKept)
{
  // A folder that exists, which is what makes the build keep the values below and add no defaults
  // behind them.
  const QString mine = temp.path() + "/mine";
  ASSERT_TRUE(QDir().mkpath(mine));
  CVySystemFilesImpl files;
  files.SetSupportPath({mine});
  files.SetAliasPath(mine);
  files.SetTextEditor(L"vi");
  host.SetVariable("SAVEFILEPATH", mine);
  files.BuildPaths();
  EXPECT_EQ(toStrings(files.GetSupportPath()), QStringList{mine + "/"});
  EXPECT_EQ(files.GetAliasPath().toQString(), mine + "/");
  EXPECT_EQ(files.GetTextEditor().toQString(), QStringLiteral("vi"));
  // The automatic-save folder lives in this variable, and the build writes it back with the
  // trailing slash that was missing when it was set.
  EXPECT_EQ(host.GetVariable("SAVEFILEPATH").toString(), mine + "/");
  // As the stored folders are usable, the default ones are neither made nor filled.
  EXPECT_FALSE(QFileInfo::exists(user("Support")));
  EXPECT_FALSE(QFileInfo::exists(user("Alias")));
}
