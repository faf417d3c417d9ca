/*
 * Fills the empty or missing paths of one profile's system files with working defaults, making
 * folders and copying installed files on the way. Build runs numbered steps over the shared
 * m_files, and their order matters: the drawing folders come before the plot, WBLOCK and
 * external-reference paths that borrow the first of them, and the catch-all step comes after the
 * steps with specific defaults. Most steps get the user's folder from BuildPath, which may call
 * CopyFiles, and then look for language subfolders inside it. PostBuild has to follow Build,
 * because it reads the template folder and the font map that Build stored.
 */
#include "cvydefaultpathbuilder.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvylanguagemanager.h"
#include "cvysettingstext.h"
#include "services/cvysystemfilesimpl.h"
#include "services/cvyuserdatafolder.h"
#include "services/cvypathshost.h"
#include "cvyresources.h"
#include "cvysettings.h"
#include "cvyutils.h"
#include "cvyutilsbase.h"

namespace
{
// The path builder reports this many steps; the meter clamps the one after the last.
constexpr int kReportedSteps = 29;
// The language whose folders stand in when the system language has none (English).
constexpr int kFallbackLanguageId = 2;
// The SDK's find-file hint for font maps.
constexpr int kFontMapHint = 8;

QString applicationDir() { return CVyUtils::applicationDirPath(); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// One separator between the two; a trailing separator of name is kept.
QString join(const QString& folder, const QString& name)
{
  // Both kinds of slash are trimmed on both sides, so "/data//" and "/menus/" give "/data/menus/".
  // The root folder is trimmed to nothing and comes back through the separator added below: "/"
  // and "tmp" give "/tmp".
  QString head = folder;
  while (head.endsWith(QLatin1Char('/')) || head.endsWith(QLatin1Char('\\')))
    head.chop(1);
  QString tail = name;
  while (tail.startsWith(QLatin1Char('/')) || tail.startsWith(QLatin1Char('\\')))
    tail.remove(0, 1);
  return head + QLatin1Char('/') + tail;
}

// A folder of the installation, named relative to the program's folder.
QString installedFolder(const QString& relative)
{
  // cleanPath resolves ".." parts and drops a trailing separator, so a caller that needs one has
  // to add it again, as the fonts step does.
  return QDir::cleanPath(applicationDir() + QLatin1Char('/') + relative);
}

// QFileInfo follows links, so a link to a folder counts as a folder here, unlike in
// isPrivateFolder.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool folderMissing(const QString& path) { return !isFolder(path); }

bool listMissing(const CVyDefaultPathBuilder::PathList& paths)
{
  // The empty test is needed because CheckPathsExist answers true for an empty list. One missing
  // folder is enough to make the whole list count as missing.
  return paths.empty() || !CVyDefaultPathBuilder::CheckPathsExist(paths);
}

void appendPath(CVyDefaultPathBuilder::PathList& paths, const CVyString& path)
{
  // Without a user-data folder nothing is built; an empty entry would count as missing forever.
  // A folder already listed keeps its one place: a list rebuilt because another of its folders is
  // missing would otherwise name it again at every start.
  if (!path.isEmpty() && std::find(paths.begin(), paths.end(), path) == paths.end())
    paths.push_back(path);
}

// "<product>_<login><suffix>", the per-user name of the temporary and automatic-save folders.
QString perUserName(const QString& suffix)
{
  return CVyUserDataFolder::ProductName() + QLatin1Char('_') + CVyUtilsBase::getUserName() + suffix;
}

bool othersMayWrite(const QString& folder)
{
  // stat follows links, so the answer is about the folder a linked parent leads to. A folder that
  // cannot be examined counts as writable by others, which makes isPrivateFolder ask for the
  // stricter mode.
  struct stat info;
  if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
    return true;
  // Mode 0755 has neither write bit and gives false; the usual 01777 of a shared temporary folder
  // has both and gives true.
  return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A folder that only this user controls: a real folder (no link), owned by the user and, where
// others may write beside it, closed to them (0700).
bool isPrivateFolder(const QString& path)
{
  // lstat looks at the entry itself, so a link fails the S_ISDIR test below even when it leads to
  // a folder of this user.
  struct stat info;
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
    return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return false;
  const QString parent = QFileInfo(path).absolutePath();
  // A folder with mode 0755 passes when its parent is closed to other writers, but fails in a
  // 01777 parent, since 0755 & 077 leaves 055. With mode 0700 it passes in both.
  return !othersMayWrite(parent) || (info.st_mode & 077) == 0;
}

// The temporary folder to use for path: made 0700 when missing; when it is not the user's own,
// a fresh private folder in the temporary location instead. Empty when nothing can be made.
QString privateTempFolder(const QString& path)
{
  const QByteArray encoded = QFile::encodeName(path);
  struct stat info;
  // Only a path that does not exist is created. After another lstat error nothing is made, and the
  // check below decides.
  if (::lstat(encoded.constData(), &info) != 0 && errno == ENOENT) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // mkdir fails instead of reusing a folder that appeared since the lstat, and isPrivateFolder
    // then judges whatever is there. The umask can take bits away from the mode given to mkdir, so
    // chmod sets exactly 0700.
    if (::mkdir(encoded.constData(), 0700) == 0)
      ::chmod(encoded.constData(), 0700);
  }
  if (isPrivateFolder(path))
    return path;
  // mkdtemp replaces the six X characters in place and makes the folder with mode 0700. It needs
  // this writable buffer, and the pointer it returns points into it, so the name is converted
  // before the buffer goes away.
  QByteArray pattern = QFile::encodeName(join(QDir::tempPath(), perUserName(QStringLiteral("_temp-XXXXXX"))));
  const char* made = ::mkdtemp(pattern.data());
  return made ? QFile::decodeName(made) : QString();
}

int languageCount() { return CVyUtils::GetLanguageManager()->GetLangCount(); }

CVyString languageFolder(int id) { return GetVyPathsHost()->GetLanguageFolder(&id); }
} // namespace

CVyString CVyDefaultPathBuilder::BuildPath(const CVyString& userName, const CVyString& defaultName,
                                           bool copyDefaults, bool previousVersion, bool create)
{
  const QString base = CVyUserDataFolder::Path(true, true, previousVersion);
  // Without a user-data folder the names would land in the root folder.
  if (base.isEmpty())
    return CVyString();
  const QString name = userName;
  // With an empty userName the result is the user-data folder itself with a separator at its end.
  // Otherwise it ends in a separator only when userName does.
  const QString result = name.isEmpty() ? base + QDir::separator() : join(base, name);
  if (!name.isEmpty() && create && !QFileInfo(result).isDir())
    QDir().mkpath(result);
  // A folder that holds a file already gets nothing, also when other default files are missing.
  const QString defaults = defaultName;
  // Only visible files directly in the folder count as content. A folder that holds nothing but
  // subfolders is still filled, and CopyFiles leaves alone the files it finds in them.
  if (copyDefaults && !defaults.isEmpty() && QFileInfo(result).isDir() &&
      QDir(result).entryList(QDir::Files).isEmpty())
    CopyFiles(installedFolder(defaults), result);
  // The path is returned even when the folder does not exist, because create was false or mkpath
  // failed. A result that is not empty is therefore no proof of an existing folder.
  return native(result);
}

bool CVyDefaultPathBuilder::CheckPathsExist(const PathList& paths)
{
  // An empty list passes, while an empty entry counts as a missing folder.
  for (const CVyString& path : paths) {
    if (folderMissing(path))
      return false;
  }
  return true;
}

void CVyDefaultPathBuilder::ResolveRelativePath(const CVyString& path, CVyString& resolved)
{
  QString result = path;
  // With the program in /opt/app, "../fonts" becomes "/opt/fonts", and an empty path becomes the
  // program's folder itself. An absolute path is not cleaned; only its separators are converted.
  if (QDir::isRelativePath(result))
    result = QDir::cleanPath(applicationDir() + QLatin1Char('/') + result);
  resolved = native(result);
}

CVyString CVyDefaultPathBuilder::BuildLanguagePath(const CVyString& userName, int languageId,
                                                   bool previousVersion)
{
  const QString base = CVyUserDataFolder::Path(true, true, previousVersion);
  if (base.isEmpty())
    return CVyString();
  const QString name = userName;
  const QString folder = name.isEmpty() ? base + QDir::separator() : join(base, name);
  // Nothing is created here, so BuildPath has to make and fill the user's folder before the
  // language subfolders can be found.
  if (!QFileInfo(folder).isDir())
    return CVyString();
  // The wanted language is tried first and the fallback second. A language without a folder name
  // is skipped, since joining an empty name would give the user's folder itself and pass it off as
  // a language folder.
  for (int id : {languageId, kFallbackLanguageId}) {
    const QString language = languageFolder(id);
    if (language.isEmpty())
      continue;
    // cleanPath removes the trailing separator, so it is added again to give language folders one
    // uniform ending.
    const QString candidate = QDir::cleanPath(join(folder, language)) + QLatin1Char('/');
    if (QFileInfo(candidate).isDir())
      return native(candidate);
  }
  // This is the same string BuildPath returns for the same userName and previousVersion.
  // fillLanguageMap depends on that when it compares the two.
  return native(folder);
}

CVyString CVyDefaultPathBuilder::BuildHelpFilePath(const CVyString& folder, int languageId)
{
  QString path = folder;
  if (languageId != -1)
    path = join(path, languageFolder(languageId));
  QDir dir(path);
  if (!dir.exists())
    return CVyString();
  // The entries are unsorted, so with several collections in one folder the file system's order
  // decides which comes first. Linked files are not considered.
  const QStringList collections =
    dir.entryList(QStringList(QStringLiteral("*.qhc")), QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
  if (collections.isEmpty())
    return CVyString();
  return native(join(dir.absolutePath(), collections.first()));
}

void CVyDefaultPathBuilder::fillLanguageMap(LanguageMap& map, const CVyString& base,
                                            const CVyString& userName, bool previousVersion)
{
  // Entry 0 is the general default, and the other ids get an entry only where their path differs
  // from it. Take base "/u/lines/" with the single subfolder "fr" belonging to id 3, and no folder
  // for the fallback language: id 3 is stored as "/u/lines/fr/", while the other ids come back as
  // base and are left out.
  map[0] = base;
  const int count = languageCount();
  // Ids run from 1 to count - 1, so a count of 4 visits 1, 2 and 3; id 0 was set above.
  for (int id = 1; id < count; ++id) {
    const CVyString path = BuildLanguagePath(userName, id, previousVersion);
    if (path != base)
      map[id] = path;
  }
}

bool CVyDefaultPathBuilder::previousTempLocationChanged()
{
  // The check also records the current location, so a second call in the same run would report no
  // change. Build therefore calls it once and hands the answer to buildTempFolder. Without the
  // fixed profile settings there is nothing to compare with, and the location counts as unchanged.
  CVySettings* fixed = GetVyPathsHost()->GetFixedProfileSettings();
  if (!fixed)
    return false;
  const CVyString group(L"system");
  const CVyString key(L"previous_temppath");
  const QString previous = CVySettingsText::ReadPath(fixed, group, key);
  const QString current = QDir::tempPath();
  CVySettingsText::WritePath(fixed, group, key, current);
  return previous.compare(current, Qt::CaseInsensitive) != 0;
}

void CVyDefaultPathBuilder::buildTempFolder(bool locationChanged)
{
  // The stored folder is kept while it exists and the system's temporary location is the same.
  // Otherwise the per-user name in the current location is proposed.
  QString folder = m_files.m_strTempPath;
  if (locationChanged || folderMissing(folder))
    folder = join(QDir::tempPath(), perUserName(QStringLiteral("_temp")));
  // cleanPath also matters for the checks that follow: with a trailing slash, lstat would follow a
  // link instead of reporting the link itself. When no private folder can be had, the stored path
  // stays as it is and no lock is requested.
  folder = privateTempFolder(QDir::cleanPath(folder));
  if (folder.isEmpty())
    return;
  // The path is stored before the lock is requested, because privateTempFolder may have chosen
  // another folder than the one proposed, and the lock must be for the folder in use.
  m_files.m_strTempPath = native(folder);
  GetVyPathsHost()->LockTempFolder(m_files.m_strTempPath);
}

void CVyDefaultPathBuilder::buildHelpFile()
{
  // A recorded help file that has disappeared is cleared first, so that it cannot outlive the
  // search below.
  const QString current = m_files.GetHelpFile();
  if (!current.isEmpty() && !QFileInfo(current).isFile())
    m_files.SetHelpFile(CVyString());

  const QString resources = native(installedFolder(CVySystemFilesImpl::s_DefaultPaths.resources));
  CVyPathsHost* host = GetVyPathsHost();
  // A help file name supplied for the current profile settles the matter, and the search by
  // language is skipped.
  if (host->HasCurrentProfile()) {
    const QString name = host->GetHelpFileName();
    if (!name.isEmpty()) {
      m_files.SetHelpFile(native(join(resources, name)));
      return;
    }
  }

  // The general help file is looked for in the folder of language 0, then in that of the fallback
  // language, then in the resources folder itself. The first hit becomes entry 0.
  CVyString help = BuildHelpFilePath(resources, 0);
  if (help.isEmpty())
    help = BuildHelpFilePath(resources, kFallbackLanguageId);
  if (help.isEmpty())
    help = BuildHelpFilePath(resources, -1);
  m_files.m_mapHelpFiles[0] = help;
  const int count = languageCount();
  for (int id = 1; id < count; ++id) {
    const CVyString file = BuildHelpFilePath(resources, id);
    // When the general search found nothing, the first language that has a file supplies the value
    // later ones are compared with, but it is stored under its own id. If only id 3 has a
    // collection, entry 3 is set and entry 0 stays empty.
    if (help.isEmpty() && !file.isEmpty()) {
      help = file;
      m_files.m_mapHelpFiles[id] = file;
    } else if (!file.isEmpty() && file != help) {
      m_files.m_mapHelpFiles[id] = file;
    }
  }
}

void CVyDefaultPathBuilder::Build()
{
  CVyPathsHost* host = GetVyPathsHost();
  const CVyPathsHost::MigrationSettings migration = host->GetMigrationSettings();
  const QString programFolder = applicationDir();
  host->ProgressStart(kReportedSteps);

  // 1. Support folders: the user's, the installed ones and the additional ones.
  if (listMissing(m_files.GetSupportPath())) {
    // Work starts from a copy of the stored list, so existing entries keep their place ahead of
    // the defaults. The user's folder is appended before the installed one, and the additional
    // folders come last.
    PathList paths = m_files.m_arrSupportPath;
    appendPath(paths,
               BuildPath(CVySystemFilesImpl::s_UserPaths.support, CVySystemFilesImpl::s_DefaultPaths.support,
                         true, migration.systemFolders, true));
    appendPath(paths, native(installedFolder(CVySystemFilesImpl::s_DefaultPaths.support)));
    const QStringList additional =
      m_files.m_strAdditionalSupportPaths.toQString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Empty parts were dropped by the split. With the program in /opt/app, "extra;;/srv/cad" adds
    // "/opt/app/extra" and "/srv/cad".
    for (const QString& part : additional) {
      CVyString resolved;
      ResolveRelativePath(QDir::cleanPath(part + QLatin1Char('/')), resolved);
      appendPath(paths, resolved);
    }
    m_files.SetSupportPath(paths);
  }
  host->ProgressStep();

  // 2. and 3. Drawing borders and title blocks: the user's folder once, never made here.
  const auto buildComponentList = [&](PathList& stored, const CVyString& userName,
                                      const CVyString& defaultName) {
    if (!listMissing(stored))
      return;
    // Because create is false, default files are copied only when the folder is there already. The
    // path is listed in both cases, so this step runs again as long as the folder is missing, and
    // the test below prevents a second entry.
    const CVyString path = BuildPath(userName, defaultName, true, migration.systemFolders, false);
    if (!path.isEmpty() && std::find(stored.begin(), stored.end(), path) == stored.end())
      stored.push_back(path);
  };
  buildComponentList(m_files.m_arrDrawingBorderPaths, CVySystemFilesImpl::s_UserPaths.drawingBorders,
                     CVySystemFilesImpl::s_DefaultPaths.drawingBorders);
  host->ProgressStep();
  buildComponentList(m_files.m_arrTitleBlockPaths, CVySystemFilesImpl::s_UserPaths.titleBlocks,
                     CVySystemFilesImpl::s_DefaultPaths.titleBlocks);
  host->ProgressStep();

  // 4. Menu folders.
  if (listMissing(m_files.GetMenusPath())) {
    PathList paths = m_files.m_arrMenusPath;
    // Only the folder is made at this point. Step 23 calls BuildPath for the same folder with
    // copying switched on.
    appendPath(paths, BuildPath(CVySystemFilesImpl::s_UserPaths.menus,
                                CVySystemFilesImpl::s_DefaultPaths.menus, false, false, true));
    m_files.SetMenusPath(paths);
  }
  host->ProgressStep();

  // 5. Font folders: the installed fonts, then the user's.
  if (listMissing(m_files.GetFontsPath())) {
    PathList paths = m_files.m_arrFontsPath;
    // installedFolder has removed the trailing separator, so it is put back here.
    appendPath(paths, native(installedFolder(CVySystemFilesImpl::s_DefaultPaths.fonts) + QLatin1Char('/')));
    // The installed fonts are listed directly and are not copied. With copyDefaults false, the
    // default name passed here has no effect.
    appendPath(paths,
               BuildPath(CVySystemFilesImpl::s_UserPaths.fonts, CVySystemFilesImpl::s_DefaultPaths.fonts,
                         false, migration.systemFolders, true));
    m_files.SetFontsPath(paths);
  }
  host->ProgressStep();

  // 6. to 8. Per-language folders of print styles, multiline styles and linetypes.
  if (folderMissing(m_files.GetPlotStyleTablesPath())) {
    // BuildPath has to run before fillLanguageMap: it makes the folder and copies in the default
    // tree, including any language subfolders that BuildLanguagePath then looks for.
    const CVyString base =
      BuildPath(CVySystemFilesImpl::s_UserPaths.printStyles, CVySystemFilesImpl::s_DefaultPaths.printStyles,
                true, migration.printStyles, true);
    // The name and the version flag must match those given to BuildPath above. With a different
    // flag the languages could be looked up under another user-data folder, and the comparison
    // with base would no longer work. The next two steps follow the same rule.
    fillLanguageMap(m_files.m_mapPlotStyleTablesPaths, base, CVySystemFilesImpl::s_UserPaths.printStyles,
                    migration.printStyles);
  }
  host->ProgressStep();
  if (folderMissing(m_files.GetMultilineStylePath())) {
    const CVyString base = BuildPath(CVySystemFilesImpl::s_UserPaths.multilineStyles,
                                     CVySystemFilesImpl::s_DefaultPaths.multilineStyles, true,
                                     migration.drawingSupportFolders, true);
    fillLanguageMap(m_files.m_mapMultilineStylePaths, base, CVySystemFilesImpl::s_UserPaths.multilineStyles,
                    migration.drawingSupportFolders);
  }
  host->ProgressStep();
  if (folderMissing(m_files.GetLinetypesPath())) {
    const CVyString base =
      BuildPath(CVySystemFilesImpl::s_UserPaths.linetypes, CVySystemFilesImpl::s_DefaultPaths.linetypes, true,
                migration.drawingSupportFolders, true);
    fillLanguageMap(m_files.m_mapLinetypesPaths, base, CVySystemFilesImpl::s_UserPaths.linetypes,
                    migration.drawingSupportFolders);
  }
  host->ProgressStep();

  // 9. Drawing folders: "My Drawings" is made for the file dialogs; the list gets the samples
  // folder of the installation (the bundle's Contents/Samples on macOS).
  if (listMissing(m_files.GetDrawingsPath())) {
    const QString documents = host->GetVariable(QStringLiteral("MYDOCUMENTSPREFIX")).toString();
    if (!documents.isEmpty()) {
      // This folder is only created. It is not added to the list of drawing folders, so a failure
      // to make it does not affect that list.
      const QString myDrawings = join(documents, QStringLiteral("My Drawings/"));
      if (!QFileInfo(myDrawings).isDir())
        QDir().mkpath(myDrawings);
    }
    PathList paths = m_files.m_arrDrawingsPath;
    appendPath(paths, native(QDir::cleanPath(programFolder + QStringLiteral("/../Samples"))));
    m_files.SetDrawingsPath(paths);
  }
  host->ProgressStep();

  // 10. and 11. The temporary folder, chosen again when the system's temporary location moved.
  const bool tempLocationChanged = previousTempLocationChanged();
  host->ProgressStep();
  buildTempFolder(tempLocationChanged);
  host->ProgressStep();

  // 12. Help file.
  buildHelpFile();
  host->ProgressStep();

  // 13. and 14. Plot file and WBLOCK folder in the first drawing folder.
  const PathList drawings = m_files.GetDrawingsPath();
  if (m_files.m_strPlotFile.isEmpty() || !QFileInfo::exists(m_files.m_strPlotFile)) {
    if (!drawings.empty())
      m_files.SetPlotFile(drawings.front() + L".");
  }
  host->ProgressStep();
  // drawings was copied after step 9 had settled the list, so this step and step 29 take the same
  // first folder. With an empty list the stored path is left alone.
  if (folderMissing(m_files.GetWBLOCKPath()) && !drawings.empty())
    m_files.SetWBLOCKPath(drawings.front());
  host->ProgressStep();

  // 15. Automatic-save folder.
  const QString autosave = host->GetVariable(QStringLiteral("SAVEFILEPATH")).toString();
  if (isFolder(autosave)) {
    m_files.SetAutosavePath(m_files.GetAutosavePath());
  } else {
    // With the home folder /home/u, the result is /home/u/Documents/ followed by the product, an
    // underscore, the login and "_autosave".
    const QString folder =
      join(QDir::homePath() + QStringLiteral("/Documents"), perUserName(QStringLiteral("_autosave")));
    if (!QFileInfo(folder).isDir())
      QDir().mkpath(folder);
    m_files.SetAutosavePath(native(folder));
  }
  host->ProgressStep();

  // 16. Alias folder; entry 0 follows the system language when that has a folder of its own.
  if (folderMissing(m_files.GetAliasPath())) {
    const CVyString base = BuildPath(CVySystemFilesImpl::s_UserPaths.alias,
                                     CVySystemFilesImpl::s_DefaultPaths.alias, true, false, true);
    fillLanguageMap(m_files.m_mapAliasPaths, base, CVySystemFilesImpl::s_UserPaths.alias, false);
    // find is used because operator[] would insert an empty entry for a language that has none. In
    // that case entry 0 keeps the general folder set by fillLanguageMap.
    const auto system = m_files.m_mapAliasPaths.find(CVyUtils::GetLanguageManager()->GetSystemLangId());
    if (system != m_files.m_mapAliasPaths.end())
      m_files.m_mapAliasPaths[0] = system->second;
  }
  host->ProgressStep();

  // 17. Workspace folders.
  if (listMissing(m_files.GetWorkspacePath())) {
    PathList paths = m_files.m_arrWorkspacePath;
    appendPath(paths, BuildPath(CVySystemFilesImpl::s_UserPaths.workspace,
                                CVySystemFilesImpl::s_DefaultPaths.workspace, true, false, true));
    m_files.SetWorkspacePath(paths);
  }
  host->ProgressStep();

  // 18. to 22. Default values.
  if (m_files.m_strTextEditor.isEmpty())
    m_files.m_strTextEditor = CVySystemFilesImpl::s_DefaultValues.textEditor;
  host->ProgressStep();
  if (m_files.m_strMainDictionary.isEmpty())
    m_files.m_strMainDictionary = CVySystemFilesImpl::s_DefaultValues.mainDictionary;
  host->ProgressStep();
  if (m_files.m_strCustomDictionary.isEmpty()) {
    // A file that is found is stored with the path FindFile returns; otherwise the plain default
    // value is stored.
    const CVyString found = host->FindFile(CVySystemFilesImpl::s_DefaultValues.customDictionary, 0);
    m_files.m_strCustomDictionary =
      found.isEmpty() ? CVySystemFilesImpl::s_DefaultValues.customDictionary : found;
  }
  host->ProgressStep();
  if (m_files.m_strAltFontFile.isEmpty())
    m_files.m_strAltFontFile = CVySystemFilesImpl::s_DefaultValues.altFontFile;
  host->ProgressStep();
  // A recorded font map that no longer exists is cleared first, so that the search below runs for
  // it as well.
  if (!m_files.m_strFontFileMap.isEmpty() && !QFileInfo(m_files.m_strFontFileMap).isFile())
    m_files.m_strFontFileMap = CVyString();
  if (m_files.m_strFontFileMap.isEmpty()) {
    const CVyString found = host->FindFile(CVySystemFilesImpl::s_DefaultValues.fontFileMap, kFontMapHint);
    // When the search fails, the unchanged default value is stored. PostBuild recognises that
    // value and tries the installed fonts folder.
    m_files.m_strFontFileMap = found.isEmpty() ? CVySystemFilesImpl::s_DefaultValues.fontFileMap : found;
  }
  host->ProgressStep();

  // 23. Menu file per language, rebuilt on every run.
  const QString menus = BuildPath(CVySystemFilesImpl::s_UserPaths.menus,
                                  CVySystemFilesImpl::s_DefaultPaths.menus, true, false, true);
  if (!menus.isEmpty()) {
    const CVyResources* resources = GetVyResources();
    // Without resources the file name is empty, and after cleanPath the entries name the menu
    // folders themselves.
    const QString menuFile = resources ? resources->GetPredefinedCustomizationFile().toQString() : QString();
    // Entry 0 uses the folder of language 0 when it exists, else that of the fallback language,
    // which is not tested for existence.
    QString languageMenus = join(menus, languageFolder(0));
    if (!QFileInfo(languageMenus).isDir())
      languageMenus = join(menus, languageFolder(kFallbackLanguageId));
    const CVyString first = native(QDir::cleanPath(join(languageMenus, menuFile)));
    m_files.m_mapMenuFiles[0] = first;
    const int count = languageCount();
    for (int id = 1; id < count; ++id) {
      const QString folder = BuildLanguagePath(CVySystemFilesImpl::s_UserPaths.menus, id, false);
      const CVyString file =
        folder.isEmpty() ? CVyString() : CVyString(native(QDir::cleanPath(join(folder, menuFile))));
      // A language without its own folder falls back inside BuildLanguagePath. If both it and
      // entry 0 end up in the fallback folder, the two paths are equal and no separate entry is
      // stored.
      if (file != first)
        m_files.m_mapMenuFiles[id] = file;
    }
  }
  host->ProgressStep();

  // 24. Enterprise menu file.
  if (m_files.m_strEnterpriseMenuFile.isEmpty())
    m_files.m_strEnterpriseMenuFile = L".";
  host->ProgressStep();

  // 25. What is still empty gets the user-data folder.
  const CVyString userData = BuildPath(CVyString(), CVyString(), false, false, true);
  // This has to stay behind steps 18 to 23. Run earlier, it would put the user-data folder into
  // the editor, dictionary, font and menu values, and their own defaults would then be skipped as
  // already set.
  if (!userData.isEmpty()) {
    for (PathList* list :
         {&m_files.m_arrDriversPath, &m_files.m_arrPrinterConfigPath, &m_files.m_arrPrinterDescPath,
          &m_files.m_arrColorBookPath, &m_files.m_arrToolPalettePath}) {
      if (list->empty())
        list->push_back(userData);
    }
    if (m_files.GetMenuFile().isEmpty())
      m_files.SetMenuFile(userData);
    for (CVyString* text :
         {&m_files.m_strCustomIconPath, &m_files.m_strDefaultInternetURL, &m_files.m_strTextEditor,
          &m_files.m_strMainDictionary, &m_files.m_strCustomDictionary, &m_files.m_strAltFontFile,
          &m_files.m_strFontFileMap, &m_files.m_strPrintFile, &m_files.m_strPrintSpoolExecutable,
          &m_files.m_strPostScriptPrologFile, &m_files.m_strPrintSpoolerPath,
          &m_files.m_strPageSetupOverridesTemplateFile, &m_files.m_strPlotLogFilePath}) {
      if (text->isEmpty())
        *text = userData;
    }
    if (m_files.GetLogFilePath().isEmpty())
      m_files.SetLogFilePath(userData);
  }
  // This list is handled apart from the loop above because its default is the user's print style
  // folder, not the user-data folder.
  if (m_files.m_arrPrinterStyleSheetPath.empty())
    appendPath(m_files.m_arrPrinterStyleSheetPath,
               BuildPath(CVySystemFilesImpl::s_UserPaths.printStyles, CVyString(), false, false, true));
  host->ProgressStep();

  // 26. Template folder per language.
  if (folderMissing(m_files.GetTemplateDWGPath())) {
    const CVyString base =
      BuildPath(CVySystemFilesImpl::s_UserPaths.templates, CVySystemFilesImpl::s_DefaultPaths.templates, true,
                migration.drawingSupportFolders, true);
    QString language = host->GetLanguageFolder(nullptr);
    while (language.startsWith(QLatin1Char('\\')) || language.startsWith(QLatin1Char('/')))
      language.remove(0, 1);
    // The two parts are simply put together, so the user's template path must end in a separator,
    // which BuildPath preserves. Leading separators of the language folder were removed above to
    // avoid a double one.
    const QString candidate = base.toQString() + language;
    // An empty base would leave a relative candidate that is tested against the current folder, so
    // base is checked first. An empty language would only name base again.
    m_files.m_mapTemplateDWGPaths[0] = !base.isEmpty() && !language.isEmpty() && QFileInfo(candidate).isDir()
                                         ? CVyString(native(candidate))
                                         : base;
    const int count = languageCount();
    for (int id = 1; id < count; ++id) {
      const CVyString path =
        BuildLanguagePath(CVySystemFilesImpl::s_UserPaths.templates, id, migration.drawingSupportFolders);
      if (path != base)
        m_files.m_mapTemplateDWGPaths[id] = path;
    }
  }
  host->ProgressStep();

  // 27. Temporary external references, texture maps and the alternate tablet menu.
  if (!userData.isEmpty()) {
    if (m_files.GetTempXRefPath().isEmpty())
      m_files.SetTempXRefPath(userData);
    if (m_files.m_arrTextureMapPath.empty())
      m_files.m_arrTextureMapPath.push_back(userData);
    if (m_files.m_strAltTabletMenuFile.isEmpty())
      m_files.m_strAltTabletMenuFile = userData;
  }
  host->ProgressStep();

  // 28. VSTA templates beside the installation.
  if (folderMissing(m_files.m_strVSTATemplatesPath))
    m_files.m_strVSTATemplatesPath =
      native(QDir::cleanPath(programFolder + QStringLiteral("/../VSTATemplates")));
  host->ProgressStep();

  // 29. External reference folder.
  if (folderMissing(m_files.GetXRefPath()) && !drawings.empty())
    m_files.SetXRefPath(drawings.front());
  host->ProgressStep();

  // 30. Print settings.
  if (folderMissing(m_files.GetPrintSettingsPath()))
    m_files.SetPrintSettingsPath(BuildPath(CVySystemFilesImpl::s_UserPaths.printSettings,
                                           CVySystemFilesImpl::s_DefaultPaths.printSettings, true,
                                           migration.drawingSupportFolders || migration.printSettings, true));
  host->ProgressStep();

  // Build has no early return, so the progress started at the top is finished here. A new step
  // should skip its own work and not leave the method.
  host->ProgressFinish();
}

void CVyDefaultPathBuilder::PostBuild()
{
  // The template name is joined to the folder stored by step 26 and kept only when the file
  // exists. Otherwise the value stays empty and the next call tries again.
  if (m_files.m_strSmartNewTemplateFile.isEmpty()) {
    const QString templates = m_files.GetTemplateDWGPath();
    const QString name = GetVyPathsHost()->GetVariable(QStringLiteral("FCTEMPLATE")).toString();
    if (!templates.isEmpty() && !name.isEmpty()) {
      const QString file = join(templates, name);
      if (QFileInfo(file).isFile())
        m_files.m_strSmartNewTemplateFile = native(file);
    }
  }
  // A font map still equal to the plain default is what step 22 leaves after an unsuccessful
  // search. It is replaced by a full path only if the installed fonts folder has the file.
  if (m_files.m_strFontFileMap == CVySystemFilesImpl::s_DefaultValues.fontFileMap) {
    const QString file = join(installedFolder(CVySystemFilesImpl::s_DefaultPaths.fonts),
                              CVySystemFilesImpl::s_DefaultValues.fontFileMap);
    if (QFileInfo(file).isFile())
      m_files.m_strFontFileMap = native(file);
  }
}

void CVyDefaultPathBuilder::CopyFiles(const QString& source, const QString& destination)
{
  // Each copy starts with an empty guard, which the whole recursion shares by reference.
  QSet<QString> guard;
  copyTree(source, destination, guard);
}

void CVyDefaultPathBuilder::copyTree(const QString& source, const QString& destination, QSet<QString>& guard)
{
  QDir sourceDir(source);
  QDir destinationDir(destination);
  if (!sourceDir.exists() || !destinationDir.exists())
    return;
  // Links back up the tree, or a destination inside the source, would copy without end.
  const QString canonicalDestination = QFileInfo(destination).canonicalFilePath();
  // Canonical paths make different routes to one folder comparable. When /a is copied into /a/b,
  // the guard holds both, so b is skipped while /a is listed. A source folder reachable through
  // two links is likewise copied only once.
  guard.insert(canonicalDestination);
  guard.insert(QFileInfo(source).canonicalFilePath());

  // The default filter leaves hidden entries out. A subfolder keeps its whole name.
  const QFileInfoList folders = sourceDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& folder : folders) {
    const QString name = folder.fileName();
    const QString canonical = folder.canonicalFilePath();
    if (name.isEmpty() || canonical.isEmpty() || guard.contains(canonical))
      continue;
    // A subfolder that cannot be made is skipped with everything in it, and its siblings are still
    // copied.
    if (!destinationDir.exists(name) && !destinationDir.mkdir(name))
      continue;
    copyTree(canonical, QDir::toNativeSeparators(canonicalDestination + QDir::separator() + name), guard);
  }

  const QFileInfoList files = sourceDir.entryInfoList(QDir::Files, QDir::NoSort);
  for (const QFileInfo& file : files) {
    const QString target = QDir::toNativeSeparators(destination + QDir::separator() + file.fileName());
    // A file already present keeps its content, so running the copy again does not undo the user's
    // changes.
    if (!QFileInfo::exists(target))
      QFile::copy(file.filePath(), target);
    // The state is read again after the copy, so a failed copy is noticed here. QFile::copy
    // carries over the permissions of the source, and without the added write right a read-only
    // installed file would give the user a read-only copy.
    const QFileInfo targetInfo(target);
    // A link planted in the user's folder must not open up the file it points to.
    if (targetInfo.exists() && !targetInfo.isSymLink())
      QFile::setPermissions(target,
                            QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
  }
}
