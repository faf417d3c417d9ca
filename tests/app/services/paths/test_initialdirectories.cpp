// Where file dialogs start, by kind, with and without remembered folders.
#include <QFileInfo>

#include "cvyfiledata.h"
#include "cvyinitialdirectories.h"
#include "pathsfixture.h"

using namespace noru::test::services;

namespace
{
using Kind = CVySystemServices::InitialDir;

// The marker text shows whether GetInitialDirPath assigned anything at all, so "left alone" and
// "set to empty" can be told apart.
CVyString startOf(const CVyInitialDirectories& dirs, Kind kind, const CVyFileData* data = nullptr)
{
  CVyString dir = L"<untouched>";
  dirs.GetInitialDirPath(kind, dir, data);
  return dir;
}
} // namespace

class InitialDirectoriesTest : public PathsTest
{
protected:
  void SetUp() override
  {
    // The base has to run first, as it installs the host and the system paths. The values below
    // then replace whatever the object held.
    PathsTest::SetUp();
    files.SetDrawingsPath({L"/drawings/first", L"/drawings/second"});
    files.SetSupportPath({L"/support/first", L"/support/second"});
    files.SetXRefPath(L"/xrefs");
    // The initial directories are given no path object; they reach this one through the host.
    host.current = &files;
    // Keeps "My Drawings" inside the temporary folder, so that a test which has it made leaves the
    // real documents folder alone.
    host.SetVariable("MYDOCUMENTSPREFIX", temp.path() + "/docs");
  }

  void remember(int value) { host.SetVariable("REMEMBERFOLDERS", value); }

  CVySystemFilesImpl files;
  CVyInitialDirectories dirs;
};

TEST_F(InitialDirectoriesTest, FallbackFoldersByKind)
{
  // Nothing is remembered yet, so the fallback of each kind shows: the first entry of a list, or
  // the one folder of a single path, with the slash its getter adds.
  const std::pair<Kind, const char*> cases[] = {
    {CVySystemServices::kOpenDrawing, "/drawings/first/"}, {CVySystemServices::kAttach, "/xrefs/"},
    {CVySystemServices::kInsertBlock, "/drawings/first/"}, {CVySystemServices::kShapeFile, "/support/first/"},
    {CVySystemServices::kScriptFile, "/support/first/"},   {CVySystemServices::kLispFile, "/support/first/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(startOf(dirs, c.first).toQString(), QLatin1String(c.second)) << c.first;
  // A number outside the known kinds leaves the output as it was, and so does saving without file
  // data on the next line.
  EXPECT_EQ(startOf(dirs, static_cast<Kind>(7)).toQString(), QStringLiteral("<untouched>"));
  EXPECT_EQ(startOf(dirs, CVySystemServices::kSaveDrawing).toQString(), QStringLiteral("<untouched>"));

  files.SetDrawingsPath({});
  // With no drawing folders the output is assigned an empty string, so the marker is gone here.
  EXPECT_TRUE(startOf(dirs, CVySystemServices::kOpenDrawing).isEmpty());
}

TEST_F(InitialDirectoriesTest, RememberedFolderOnlyWhileRememberFoldersIsOne)
{
  const QString chosen = temp.path() + "/elsewhere/a.dwg";
  const QString folder = temp.path() + "/elsewhere/";
  remember(0);
  dirs.SetInitialDirPath(CVySystemServices::kOpenDrawing, chosen);
  // Storing does not depend on the setting: the folder is written even at 0 and is only passed
  // over when a start folder is asked for.
  EXPECT_EQ(host.GetVariable("LASTOPENFOLDER").toString(), folder);
  EXPECT_EQ(startOf(dirs, CVySystemServices::kOpenDrawing).toQString(), QStringLiteral("/drawings/first/"));

  remember(1);
  EXPECT_EQ(startOf(dirs, CVySystemServices::kOpenDrawing).toQString(), folder);

  // Each kind has its own variable.
  const std::pair<Kind, const char*> kinds[] = {
    {CVySystemServices::kAttach, "LASTATTACHFOLDER"},   {CVySystemServices::kInsertBlock, "LASTINSERTFOLDER"},
    {CVySystemServices::kShapeFile, "LASTSHAPEFOLDER"}, {CVySystemServices::kScriptFile, "LASTSCRIPTFOLDER"},
    {CVySystemServices::kLispFile, "LASTLISPFOLDER"},
  };
  for (const auto& kind : kinds) {
    // The number of the kind is part of the folder name, so a folder stored under the wrong
    // variable would not match.
    const QString kindFolder = temp.path() + "/kind" + QString::number(kind.first) + "/";
    dirs.SetInitialDirPath(kind.first, kindFolder + "file.x");
    EXPECT_EQ(host.GetVariable(QLatin1String(kind.second)).toString(), kindFolder);
    EXPECT_EQ(startOf(dirs, kind.first).toQString(), kindFolder);
  }
  // Shows that none of the five kinds above wrote to the variable used for opening.
  EXPECT_EQ(host.GetVariable("LASTOPENFOLDER").toString(), folder);
}

TEST_F(InitialDirectoriesTest, EmptyPathForgetsTheFolder)
{
  dirs.SetInitialDirPath(CVySystemServices::kOpenDrawing, temp.path() + "/a.dwg");
  EXPECT_FALSE(dirs.GetRememberedFolder().isEmpty());
  // An empty path clears both the folder kept in the object and the variable, so the start falls
  // back to the drawing folder.
  dirs.SetInitialDirPath(CVySystemServices::kOpenDrawing, CVyString());
  EXPECT_TRUE(dirs.GetRememberedFolder().isEmpty());
  EXPECT_TRUE(host.GetVariable("LASTOPENFOLDER").toString().isEmpty());
  EXPECT_EQ(startOf(dirs, CVySystemServices::kOpenDrawing).toQString(), QStringLiteral("/drawings/first/"));
}

TEST_F(InitialDirectoriesTest, SavingANewDrawing)
{
  const CVyFileDataPtr fresh = CVyFileData::Create(L"Drawing1.dwg");
  ASSERT_TRUE(fresh->IsNew());

  // Nothing remembered: "My Drawings" under the documents folder, made on the way.
  const QString myDrawings = temp.path() + "/docs/My Drawings/";
  EXPECT_EQ(startOf(dirs, CVySystemServices::kSaveDrawing, fresh.get()).toQString(), myDrawings);
  EXPECT_TRUE(QFileInfo(myDrawings).isDir());

  // The last open folder while folders are remembered.
  const QString opened = temp.path() + "/opened/";
  // REMEMBERFOLDERS is still at its initial value, which acts as remembering here.
  host.SetVariable("LASTOPENFOLDER", opened);
  EXPECT_EQ(startOf(dirs, CVySystemServices::kSaveDrawing, fresh.get()).toQString(), opened);

  // The folder of this run when the default file location is not asked for.
  dirs.SetInitialDirPath(CVySystemServices::kSaveDrawing, temp.path() + "/run/b.dwg");
  // Saving has just overwritten this variable with "/run/". Putting the other folder back makes
  // the two candidates differ, so the next check shows which one was taken.
  host.SetVariable("LASTOPENFOLDER", opened);
  host.useDefaultFileLocation = 0;
  EXPECT_EQ(startOf(dirs, CVySystemServices::kSaveDrawing, fresh.get()).toQString(), temp.path() + "/run/");
  // With remembering off, both the folder of this run and the last open folder are passed over,
  // although both are still held.
  remember(0);
  EXPECT_EQ(startOf(dirs, CVySystemServices::kSaveDrawing, fresh.get()).toQString(), myDrawings);
}

TEST_F(InitialDirectoriesTest, SavingAStoredDrawingStartsInItsFolder)
{
  const QString folder = temp.path() + "/project";
  const CVyFileDataPtr stored = CVyFileData::Create(folder + "/plan.dwg");
  stored->SetFileType(CVyFileData::kDWG);
  ASSERT_FALSE(stored->IsNew());
  // The folder of the drawing comes back without a trailing slash, unlike the other start folders,
  // and it is made when it is missing.
  EXPECT_EQ(startOf(dirs, CVySystemServices::kSaveDrawing, stored.get()).toQString(), folder);
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(InitialDirectoriesTest, SavingStoresFolderAndName)
{
  const QString file = temp.path() + "/out/plan.dwg";
  dirs.SetInitialDirPath(CVySystemServices::kSaveDrawing, file);
  EXPECT_EQ(host.GetVariable("LASTOPENFOLDER").toString(), temp.path() + "/out/");
  // Saving keeps the full file name as well, while the folder goes into the same variable that
  // opening uses.
  EXPECT_EQ(host.GetVariable("SAVENAME").toString(), file);
  EXPECT_EQ(dirs.GetRememberedFolder().toQString(), temp.path() + "/out/");
}
