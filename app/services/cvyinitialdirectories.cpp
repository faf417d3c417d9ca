/*
 * Picks the folder a file dialog starts in and stores the folder of the file chosen in it. Both
 * directions use one table that gives a dialog kind its application variable and its fallback
 * search path, and both reach variables and paths through the paths host. Saving goes its own way:
 * there the drawing's file data decides. Storing for opening or saving also sets the member
 * folder, which the save case can read back later.
 */
#include "cvyinitialdirectories.h"

#include <QDir>
#include <QFileInfo>

#include "cvyfiledata.h"
#include "services/cvypathshost.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
struct DialogKind
{
  const char* variable;
  // Where a dialog starts when nothing is remembered: 0 drawings, 1 external references,
  // 2 support folders.
  int fallback;
};

// By dialog kind: opening, attaching, inserting, shapes, scripts, LISP files, saving.
constexpr DialogKind kKinds[] = {
  {"LASTOPENFOLDER", 0},   {"LASTATTACHFOLDER", 1}, {"LASTINSERTFOLDER", 0}, {"LASTSHAPEFOLDER", 2},
  {"LASTSCRIPTFOLDER", 2}, {"LASTLISPFOLDER", 2},   {"LASTOPENFOLDER", 0},
};
// The kind value is itself the index into the table, so the rows must keep the order of the
// InitialDir values; with seven rows, 0 to 6 are valid.
constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));

bool isKind(int kind) { return kind >= 0 && kind < kKindCount; }

bool remembersFolders()
{
  return GetVyPathsHost()->GetVariable(QStringLiteral("REMEMBERFOLDERS")).toInt() == 1;
}

// Indexes the table unchecked, so callers test isKind first. Empty means either that remembering
// is off or that nothing is stored.
QString rememberedFolder(int kind)
{
  return remembersFolders() ? GetVyPathsHost()->GetVariable(QLatin1String(kKinds[kind].variable)).toString()
                            : QString();
}

CVyString firstOf(const CVySystemFilesImpl::PathList& paths)
{
  return paths.empty() ? CVyString() : paths.front();
}

CVyString fallbackFolder(int kind)
{
  const CVySystemFilesImpl* files = GetVyPathsHost()->GetCurrentSystemFiles();
  if (!files)
    return CVyString();
  switch (kKinds[kind].fallback) {
  case 0:
    return firstOf(files->GetDrawingsPath());
  case 1:
    return files->GetXRefPath();
  default:
    return firstOf(files->GetSupportPath());
  }
}

void makeFolder(const QString& folder)
{
  if (!folder.isEmpty() && !QFileInfo(folder).isDir())
    QDir().mkpath(folder);
}
} // namespace

void CVyInitialDirectories::GetInitialDirPath(CVySystemServices::InitialDir kind, CVyString& dir,
                                              const CVyFileData* fileData) const
{
  if (!isKind(kind))
    return;
  const QString remembered = rememberedFolder(kind);
  if (kind != CVySystemServices::kSaveDrawing) {
    dir = remembered.isEmpty() ? fallbackFolder(kind) : CVyString(remembered);
    return;
  }

  if (!fileData)
    return;
  // Tried in order: the member folder (not for a cloud drawing), the LASTOPENFOLDER variable, then
  // a "My Drawings" folder, so documents in /home/a give /home/a/My Drawings/.
  if (fileData->IsNew() || fileData->IsCloud()) {
    if (GetVyPathsHost()->GetUseDefaultFileLocationSetting() == 0 && !m_strRememberedFolder.isEmpty() &&
        !fileData->IsCloud() && remembersFolders()) {
      dir = m_strRememberedFolder;
    } else if (!remembered.isEmpty()) {
      dir = remembered;
    } else {
      // Without a documents folder there is no "My Drawings" to offer (it would land in the root).
      const QString documents = GetVyPathsHost()->GetVariable(QStringLiteral("MYDOCUMENTSPREFIX")).toString();
      if (documents.isEmpty())
        return;
      const QString folder = QDir::toNativeSeparators(QStringLiteral("%1/My Drawings/").arg(documents));
      makeFolder(folder);
      dir = folder;
    }
    return;
  }

  // A drawing that has a file starts in that file's folder, whatever was remembered:
  // /work/a/plan.dwg gives /work/a.
  const QString folder = QFileInfo(fileData->GetFilePath()).absolutePath();
  makeFolder(folder);
  dir = folder;
}

void CVyInitialDirectories::SetInitialDirPath(CVySystemServices::InitialDir kind, const CVyString& path)
{
  if (!isKind(kind))
    return;
  const QString file = path;
  // /work/a/plan.dwg is stored as /work/a/. An empty path stores an empty folder, which sends the
  // next dialog to its fallback.
  const QString folder = file.isEmpty() ? QString() : QFileInfo(file).dir().absolutePath() + QLatin1Char('/');
  if (kind == CVySystemServices::kOpenDrawing || kind == CVySystemServices::kSaveDrawing)
    m_strRememberedFolder = folder;
  // Stored whatever REMEMBERFOLDERS says, so that switching it on finds the last folder.
  CVyPathsHost* host = GetVyPathsHost();
  host->SetVariable(QLatin1String(kKinds[kind].variable), QDir::toNativeSeparators(folder));
  // SAVENAME takes the whole path as passed, not just the folder.
  if (kind == CVySystemServices::kSaveDrawing)
    host->SetVariable(QStringLiteral("SAVENAME"), file);
}
