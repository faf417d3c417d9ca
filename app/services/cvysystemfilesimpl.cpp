/*
 * Stores the program's file and folder settings. Plain lists and folders are kept as given and get
 * their trailing separator when read; the language kinds prefer a stored override and otherwise
 * ask a map by the current language. The autosave, log and external reference folders live in
 * application variables instead of members. Load and Save go to the settings table, which comes
 * back through ReadArray, ReadString and their writing partners. Default paths and placeholder
 * tokens are handed on to CVyDefaultPathBuilder and CVyPlaceholderTable, whose table is rebuilt
 * whenever an object is constructed.
 */
#include "services/cvysystemfilesimpl.h"

#include <QDir>
#include <QStringList>

#include "cvyaccessors.h"
#include "cvydefaultpathbuilder.h"
#include "cvyplaceholdertable.h"
#include "cvysettingstext.h"
#include "cvysystemfilessettingstable.h"
#include "services/cvypathshost.h"
#include "cvysettings.h"
#include "cvyutils.h"
#include "cvyutilsbase.h"

// ---- Static tables ----

const CVyString CVySystemFilesImpl::s_GroupName(L"files");
const CVyString CVySystemFilesImpl::s_sVarBegin(CVyPlaceholderTable::kTokenBegin);
const CVyString CVySystemFilesImpl::s_sVarEnd(CVyPlaceholderTable::kTokenEnd);

// Filled by position and parallel to s_DefaultPaths: an entry here has its counterpart at the same
// place there. The three empty texts face "../Resources/", "Imbra_Temp/" and "Imbra_autosave/" and
// must stay, as dropping one would shift the later folders.
const CVySystemFilesImpl::Paths CVySystemFilesImpl::s_UserPaths = {L"Support/",
                                                                   L"UI/",
                                                                   L"Fonts/",
                                                                   L"Print Styles/",
                                                                   L"RichLine Styles/",
                                                                   L"Linestyles/",
                                                                   L"",
                                                                   L"",
                                                                   L"",
                                                                   L"Alias/",
                                                                   L"Workspace/",
                                                                   L"Template/",
                                                                   L"Print Settings/",
                                                                   L"Drawing Components/Frames/",
                                                                   L"Drawing Components/Title Blocks/"};

// Same order as s_UserPaths, though the folder names can differ: "Drawing Components/Frames/"
// pairs with "../Default Files/Template/Drawing Border/".
const CVySystemFilesImpl::Paths CVySystemFilesImpl::s_DefaultPaths = {
  L"../Default Files/Support/",
  L"../Default Files/UI/",
  L"../Fonts/",
  L"../Default Files/Print Styles/",
  L"../Default Files/RichLine Styles/",
  L"../Default Files/Linestyles/",
  L"../Resources/",
  L"Imbra_Temp/",
  L"Imbra_autosave/",
  L"../Default Files/Alias/",
  L"../Default Files/Workspace/",
  L"../Default Files/Template/",
  L"../Default Files/Print Settings/",
  L"../Default Files/Template/Drawing Border/",
  L"../Default Files/Template/Title Blocks/"};

const CVySystemFilesImpl::DefaultValues CVySystemFilesImpl::s_DefaultValues = {
  L"Internal", L"enu", L"sample.cus", L"nusimp.shx", L"fonts.fmp"};

namespace
{
// Every trailing separator (either kind) removed, then exactly one added unless nothing is left.
QString normalised(const QString& path)
{
  // Inner separators are left as they are, and the one added is the platform's own: on Windows
  // "C:/Fonts//" becomes "C:/Fonts\".
  QString result = path;
  while (!result.isEmpty() && (result.endsWith(QLatin1Char('/')) || result.endsWith(QLatin1Char('\\'))))
    result.chop(1);
  if (!result.isEmpty())
    result += QDir::separator();
  return result;
}

CVySystemFilesImpl::PathList normalisedList(const CVySystemFilesImpl::PathList& paths)
{
  CVySystemFilesImpl::PathList result;
  result.reserve(paths.size());
  for (const CVyString& path : paths)
    result.emplace_back(normalised(path));
  return result;
}

// Asked again on each call, so a change of LANGUAGE shows at the next getter without a reload. A
// value that is not a number gives 0, the fallback key of the language maps.
int currentLanguage() { return GetVyPathsHost()->GetVariable(QStringLiteral("LANGUAGE")).toInt(); }

} // namespace

// ---- Construction ----

CVySystemFilesImpl::CVySystemFilesImpl() { UpdateSystemPaths(); }

CVySystemFilesImpl::~CVySystemFilesImpl() = default;

// ---- Plain kinds ----

#define CVY_SF_LIST(Name, key)                                                                               \
  CVySystemFilesImpl::PathList CVySystemFilesImpl::Get##Name() const { return normalisedList(m_arr##Name); } \
  void CVySystemFilesImpl::Set##Name(const PathList& paths) { m_arr##Name = paths; }
// The setter stores the text as given and the getter normalises it, so code that reads the member
// directly, as the settings table does, sees the raw form.
#define CVY_SF_FOLDER(Name, key)                                                      \
  CVyString CVySystemFilesImpl::Get##Name() const { return normalised(m_str##Name); } \
  void CVySystemFilesImpl::Set##Name(const CVyString& path) { m_str##Name = path; }
// No normalising here: a trailing separator would spoil a file name or other text.
#define CVY_SF_TEXT(Name, key)                                            \
  CVyString CVySystemFilesImpl::Get##Name() const { return m_str##Name; } \
  void CVySystemFilesImpl::Set##Name(const CVyString& text) { m_str##Name = text; }
#define CVY_SF_TEXT_RO(Name, key) \
  CVyString CVySystemFilesImpl::Get##Name() const { return m_str##Name; }
#include "services/cvysystemfilesimpl.def"
#undef CVY_SF_LIST
#undef CVY_SF_FOLDER
#undef CVY_SF_TEXT
#undef CVY_SF_TEXT_RO

// ---- Language kinds ----

CVyString CVySystemFilesImpl::languageValue(const CVyString& stored, const LanguageMap& map) const
{
  // An override wins over the language. Without one, a map with keys 0 and 7 gives the text under
  // 7 for language 7 and the text under 0 for language 9; a map without key 0 would give an empty
  // text for 9.
  if (!stored.isEmpty())
    return stored;
  auto found = map.find(currentLanguage());
  if (found != map.end())
    return found->second;
  found = map.find(0);
  return found != map.end() ? found->second : CVyString();
}

namespace
{
// A folder override always ends in exactly one "/"; an empty text becomes the root folder.
CVyString cleanedFolder(const CVyString& path)
{
  // "Styles/../Plot//" is cleaned to "Plot" and becomes "Plot/". The separator is "/" on every
  // platform, unlike the native one that normalised() adds.
  return QDir::cleanPath(path.toQString()) + QLatin1Char('/');
}
} // namespace

CVyString CVySystemFilesImpl::GetHelpFile() { return languageValue(m_strHelpFile, m_mapHelpFiles); }

// An empty file differs from a stored override and so clears it, after which the language map
// answers again. While an override is stored, the comparison is with that override and not with
// the language default.
void CVySystemFilesImpl::SetHelpFile(const CVyString& file)
{
  // Setting what the language default already gives keeps the kind following the language.
  if (file != GetHelpFile())
    m_strHelpFile = file;
}

CVyString CVySystemFilesImpl::GetPlotStyleTablesPath()
{
  return languageValue(m_strPlotStyleTablesPath, m_mapPlotStyleTablesPaths);
}

void CVySystemFilesImpl::SetPlotStyleTablesPath(const CVyString& path)
{
  // cleanedFolder never gives an empty text, so the folder setters, unlike those for the help and
  // menu file, leave an override behind whatever they are given. The language map is asked again
  // once the member is empty, as after loading an empty value.
  m_strPlotStyleTablesPath = cleanedFolder(path);
}

CVyString CVySystemFilesImpl::GetMultilineStylePath()
{
  return languageValue(m_strMultilineStylePath, m_mapMultilineStylePaths);
}

void CVySystemFilesImpl::SetMultilineStylePath(const CVyString& path)
{
  m_strMultilineStylePath = cleanedFolder(path);
}

CVyString CVySystemFilesImpl::GetLinetypesPath()
{
  return languageValue(m_strLinetypesPath, m_mapLinetypesPaths);
}

void CVySystemFilesImpl::SetLinetypesPath(const CVyString& path) { m_strLinetypesPath = cleanedFolder(path); }

CVyString CVySystemFilesImpl::GetAliasPath() { return languageValue(m_strAliasPath, m_mapAliasPaths); }

void CVySystemFilesImpl::SetAliasPath(const CVyString& path) { m_strAliasPath = cleanedFolder(path); }

CVyString CVySystemFilesImpl::GetMenuFile() { return languageValue(m_strMenuFile, m_mapMenuFiles); }

void CVySystemFilesImpl::SetMenuFile(const CVyString& file)
{
  if (file != GetMenuFile())
    m_strMenuFile = file;
}

CVyString CVySystemFilesImpl::GetTemplateDWGPath()
{
  return languageValue(m_strTemplateDWGPath, m_mapTemplateDWGPaths);
}

void CVySystemFilesImpl::SetTemplateDWGPath(const CVyString& path)
{
  m_strTemplateDWGPath = cleanedFolder(path);
}

// ---- Kinds kept in application variables ----

CVyString CVySystemFilesImpl::GetAutosavePath() const
{
  return normalised(GetVyPathsHost()->GetVariable(QStringLiteral("SAVEFILEPATH")).toString());
}

void CVySystemFilesImpl::SetAutosavePath(const CVyString& path)
{
  GetVyPathsHost()->SetVariable(QStringLiteral("SAVEFILEPATH"), path.toQString());
}

CVyString CVySystemFilesImpl::GetLogFilePath() const
{
  // Returned without normalising, in contrast to the autosave and XLOADPATH getters, so a caller
  // that joins a file name must see to the separator itself.
  return GetVyPathsHost()->GetVariable(QStringLiteral("LOGFILEPATH")).toString();
}

void CVySystemFilesImpl::SetLogFilePath(const CVyString& path)
{
  GetVyPathsHost()->SetVariable(QStringLiteral("LOGFILEPATH"), path.toQString());
}

CVyString CVySystemFilesImpl::GetTempXRefPath() const
{
  return normalised(GetVyPathsHost()->GetVariable(QStringLiteral("XLOADPATH")).toString());
}

void CVySystemFilesImpl::SetTempXRefPath(const CVyString& path)
{
  GetVyPathsHost()->SetVariable(QStringLiteral("XLOADPATH"), path.toQString());
}

CVyString CVySystemFilesImpl::GetProjectFilePath(const CVyString&) const { return CVyString(); }

void CVySystemFilesImpl::SetProjectFilePath(const CVyString&, const CVyString&) {}

// ---- Program paths ----

CVyString CVySystemFilesImpl::GetApplicationPath() { return CVyUtils::applicationFilePath(); }

// The flags are withVersion, create and previousVersion, in that order; as create is false, the
// caller should not count on the folder being there.
CVyString CVySystemFilesImpl::GetUserDataPath() { return GetPath(kUserData, true, false, false); }

void CVySystemFilesImpl::SetAdditioinalSupportPaths(const CVyString& paths)
{
  m_strAdditionalSupportPaths = paths;
}

CVyString CVySystemFilesImpl::SetAdditioinalSupportPaths() const { return m_strAdditionalSupportPaths; }

CVyString CVySystemFilesImpl::GetPath(_PathType type, bool withVersion, bool create, bool previousVersion)
{
  // For a type other than kUserData the answer is empty and the three flags have no effect.
  return type == kUserData ? CVyUserDataFolder::Path(withVersion, create, previousVersion) : CVyString();
}

// ---- Placeholders ----

void CVySystemFilesImpl::UpdateSystemPaths() { CVyPlaceholderTable::Rebuild(); }

const std::vector<std::pair<CVyString, CVyString>>& CVySystemFilesImpl::GetPlaceholderTable()
{
  // The rows belong to CVyPlaceholderTable and not to this object, so every CVySystemFilesImpl
  // shows the same table. Do not hold on to a row across UpdateSystemPaths, which rebuilds it.
  return CVyPlaceholderTable::GetRows();
}

bool CVySystemFilesImpl::ConvertToFullPath(CVyString& path)
{
  // Works in place. The true that follows is fixed, so it does not tell whether a token was found.
  CVyPlaceholderTable::Expand(path);
  return true;
}

bool CVySystemFilesImpl::ConvertFromFullPath(CVyString& path)
{
  CVyPlaceholderTable::Fold(path);
  return true;
}

// ---- Settings group "files" ----

void CVySystemFilesImpl::Load(CVySettings* settings) { CVySystemFilesSettingsTable::Load(*this, settings); }

void CVySystemFilesImpl::Save(CVySettings* settings) { CVySystemFilesSettingsTable::Save(*this, settings); }

CVySystemFilesImpl::PathList CVySystemFilesImpl::ReadArray(CVySettings* settings, const CVyString& key) const
{
  // Null settings or a missing group give an empty list, not an error. Load assigns the result to
  // the member, so a profile without the group empties the lists.
  PathList paths;
  if (settings && settings->HasGroup(s_GroupName))
    ReadStringArray(settings, s_GroupName, key, paths);
  return paths;
}

CVyString CVySystemFilesImpl::ReadString(CVySettings* settings, const CVyString& key) const
{
  // The same rule as in ReadArray; for a language kind the empty text means that no override is
  // set.
  if (!settings || !settings->HasGroup(s_GroupName))
    return CVyString();
  return CVySettingsText::ReadPath(settings, s_GroupName, key);
}

void CVySystemFilesImpl::WriteArray(CVySettings* settings, const CVyString& key, const PathList& paths)
{
  WriteStringArray(settings, s_GroupName, key, paths);
}

void CVySystemFilesImpl::WriteString(CVySettings* settings, const CVyString& key, const CVyString& text)
{
  CVySettingsText::WritePath(settings, s_GroupName, key, text);
}

// ---- Lists in the settings ----

void CVySystemFilesImpl::ReadStringArray(CVySettings* settings, const CVyString& group, const CVyString& key,
                                         PathList& paths)
{
  paths.clear();
  // Expanding is idempotent, so a store that expands as well gives the same list.
  const CVyString text = CVySettingsText::ReadPath(settings, group, key);
  // Compares case-folded texts but keeps the first spelling and the order: "A/;b/;a/;;C/" gives
  // "A/", "b/", "C/". Separators count, so "A" and "A/" both stay.
  QSet<QString> seen;
  for (const QString& part : text.toQString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString folded = part.toCaseFolded();
    if (seen.contains(folded))
      continue;
    seen.insert(folded);
    paths.emplace_back(part);
  }
}

void CVySystemFilesImpl::WriteStringArray(CVySettings* settings, const CVyString& group, const CVyString& key,
                                          const PathList& paths)
{
  if (!settings)
    return;
  QStringList list;
  for (const CVyString& path : paths)
    list.append(path.toQString());
  // The same ";" at which ReadStringArray splits. The reader knows no escape for it, so a path
  // that contains one would come back as two.
  CVySettingsText::WritePath(settings, group, key, CVyUtils::ConvertFromArray(list, QStringLiteral(";")));
}

// ---- Default paths ----

void CVySystemFilesImpl::BuildPaths() { CVyDefaultPathBuilder(*this).Build(); }

// This stage makes a builder of its own, so members of the one used by BuildPaths are gone by now;
// what PostBuild needs from that stage must be found in this object.
void CVySystemFilesImpl::PostBuildPaths() { CVyDefaultPathBuilder(*this).PostBuild(); }

CVyString CVySystemFilesImpl::BuildPath(const CVyString& userName, const CVyString& defaultName,
                                        bool copyDefaults, bool previousVersion, bool create) const
{
  // previousVersion stands before create here, while GetPath takes create first. Both are plain
  // bools, so the compiler accepts them swapped.
  return CVyDefaultPathBuilder::BuildPath(userName, defaultName, copyDefaults, previousVersion, create);
}

bool CVySystemFilesImpl::CheckPathsExist(const PathList& paths)
{
  return CVyDefaultPathBuilder::CheckPathsExist(paths);
}

void CVySystemFilesImpl::ResolveRelativePath(const CVyString& path, CVyString& resolved) const
{
  CVyDefaultPathBuilder::ResolveRelativePath(path, resolved);
}

CVyString CVySystemFilesImpl::BuildLanguagePath(const CVyString& userName, int languageId,
                                                bool previousVersion) const
{
  return CVyDefaultPathBuilder::BuildLanguagePath(userName, languageId, previousVersion);
}

CVyString CVySystemFilesImpl::BuildHelpFilePath(const CVyString& folder, int languageId)
{
  return CVyDefaultPathBuilder::BuildHelpFilePath(folder, languageId);
}

// ---- Copying default files ----

void CVySystemFilesImpl::CopyFiles(const QString& source, const QString& destination)
{
  CVyDefaultPathBuilder::CopyFiles(source, destination);
}

void CVySystemFilesImpl::OnDWGDirectInitialized() {}

void CVySystemFilesImpl::OnDWGDirectUninitialized() {}

void AssertFunc(const char* condition, const char* file, int line)
{
  CVyUtils::ImbraAssertFuncA(file, line, condition, nullptr, false);
}
