#include "services/cvysystemfilesimpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "services/cvypathshost.h"
#include "cvyresources.h"
#include "cvysettings.h"
#include "cvyutils.h"
#include "cvyutilsbase.h"

// ---- Static tables ----

const CVyString CVySystemFilesImpl::s_GroupName(L"files");
const CVyString CVySystemFilesImpl::s_sVarBegin(L"%");
const CVyString CVySystemFilesImpl::s_sVarEnd(L"%");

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

std::vector<std::pair<CVyString, CVyString>> CVySystemFilesImpl::s_mEnvVar2Path;

namespace
{
// Every trailing separator (either kind) removed, then exactly one added unless nothing is left.
QString normalised(const QString& path)
{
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

int currentLanguage() { return GetVyPathsHost()->GetVariable(QStringLiteral("LANGUAGE")).toInt(); }

QString firstLocation(QStandardPaths::StandardLocation location)
{
  const QStringList locations = QStandardPaths::standardLocations(location);
  return locations.isEmpty() ? QString() : locations.first();
}

void addPlaceholder(std::vector<std::pair<CVyString, CVyString>>& table, const QString& name,
                    const QString& folder)
{
  if (!name.isEmpty() && !folder.isEmpty())
    table.emplace_back(name, QDir::toNativeSeparators(folder));
}

// The folder is a whole leading part of the text: the text ends there or goes on with a separator.
bool startsWithFolder(const QString& text, const QString& folder)
{
  if (!text.startsWith(folder, Qt::CaseSensitive))
    return false;
  return text.size() == folder.size() || folder.endsWith(QDir::separator()) ||
         text.at(folder.size()) == QDir::separator();
}

QString storedText(CVySettings* settings, const CVyString& group, const CVyString& key)
{
  if (!settings)
    return QString();
  try {
    const OdResBufPtr value = settings->Read(group, key, CVySettings::kText);
    return value.isNull() ? QString() : CVyString(value->getString()).toQString();
  } catch (const OdError&) {
    // A value of another kind under the key reads as no text.
    return QString();
  }
}
} // namespace

// ---- Construction ----

CVySystemFilesImpl::CVySystemFilesImpl() { UpdateSystemPaths(); }

CVySystemFilesImpl::~CVySystemFilesImpl() = default;

// ---- Plain kinds ----

#define CVY_SF_LIST(Name, key)                                                                               \
  CVySystemFilesImpl::PathList CVySystemFilesImpl::Get##Name() const { return normalisedList(m_arr##Name); } \
  void CVySystemFilesImpl::Set##Name(const PathList& paths) { m_arr##Name = paths; }
#define CVY_SF_FOLDER(Name, key)                                                      \
  CVyString CVySystemFilesImpl::Get##Name() const { return normalised(m_str##Name); } \
  void CVySystemFilesImpl::Set##Name(const CVyString& path) { m_str##Name = path; }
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
  return QDir::cleanPath(path.toQString()) + QLatin1Char('/');
}
} // namespace

CVyString CVySystemFilesImpl::GetHelpFile() { return languageValue(m_strHelpFile, m_mapHelpFiles); }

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

CVyString CVySystemFilesImpl::GetUserDataPath() { return GetPath(kUserData, true, false, false); }

void CVySystemFilesImpl::SetAdditioinalSupportPaths(const CVyString& paths)
{
  m_strAdditionalSupportPaths = paths;
}

CVyString CVySystemFilesImpl::SetAdditioinalSupportPaths() const { return m_strAdditionalSupportPaths; }

CVyString CVySystemFilesImpl::GetPath(_PathType type, bool withVersion, bool create, bool previousVersion)
{
  return type == kUserData ? CVyUserDataFolder::Path(withVersion, create, previousVersion) : CVyString();
}

// ---- Placeholders ----

void CVySystemFilesImpl::UpdateSystemPaths()
{
  std::vector<std::pair<CVyString, CVyString>> table;
  addPlaceholder(table, QStringLiteral("VY_APPLICATION_PATH"),
                 QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/..")));
  addPlaceholder(table, QStringLiteral("VY_APPDATA_PATH"), GetPath(kUserData, true, false, false));
  const QString previousData = GetPath(kUserData, true, false, true);
  addPlaceholder(table, QStringLiteral("VY_APPDATA_PATH"), previousData);
  const QString temp = firstLocation(QStandardPaths::TempLocation);
  addPlaceholder(table, QStringLiteral("VY_TEMP_PATH"), temp.isEmpty() ? previousData : temp);
  addPlaceholder(table, QStringLiteral("VY_DOCUMENTS_PATH"),
                 firstLocation(QStandardPaths::DocumentsLocation));
  addPlaceholder(table, QStringLiteral("VY_HOME_PATH"), firstLocation(QStandardPaths::HomeLocation));
  s_mEnvVar2Path = std::move(table);
}

bool CVySystemFilesImpl::ConvertToFullPath(CVyString& path)
{
  QString text = path;
  for (const auto& entry : s_mEnvVar2Path) {
    const QString token = s_sVarBegin.toQString() + entry.first.toQString() + s_sVarEnd.toQString();
    text.replace(token, entry.second.toQString(), Qt::CaseInsensitive);
  }
  path = text;
  return true;
}

bool CVySystemFilesImpl::ConvertFromFullPath(CVyString& path)
{
  // Each ";"-separated part is folded on its own, so that a stored list folds every folder.
  QStringList parts = path.toQString().split(QLatin1Char(';'));
  for (QString& part : parts) {
    for (const auto& entry : s_mEnvVar2Path) {
      const QString folder = entry.second;
      // The root folder begins every absolute path; folding it would say nothing.
      if (folder == QDir::rootPath() || !startsWithFolder(part, folder))
        continue;
      part =
        s_sVarBegin.toQString() + entry.first.toQString() + s_sVarEnd.toQString() + part.mid(folder.size());
      break;
    }
  }
  path = parts.join(QLatin1Char(';'));
  return true;
}

// ---- Lists in the settings ----

void CVySystemFilesImpl::ReadStringArray(CVySettings* settings, const CVyString& group, const CVyString& key,
                                         PathList& paths)
{
  paths.clear();
  CVyString text = storedText(settings, group, key);
  // Expanding is idempotent, so a store that expands as well gives the same list.
  ConvertToFullPath(text);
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
  CVyString text = CVyUtils::ConvertFromArray(list, QStringLiteral(";"));
  ConvertFromFullPath(text);
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
  value->setString(text);
  settings->Write(group, key, value);
}

// ---- Copying default files ----

void CVySystemFilesImpl::CopyFiles(const QString& source, const QString& destination)
{
  QSet<QString> guard;
  copyTree(source, destination, guard);
}

void CVySystemFilesImpl::copyTree(const QString& source, const QString& destination, QSet<QString>& guard)
{
  QDir sourceDir(source);
  QDir destinationDir(destination);
  if (!sourceDir.exists() || !destinationDir.exists())
    return;
  // Links back up the tree, or a destination inside the source, would copy without end.
  const QString canonicalDestination = QFileInfo(destination).canonicalFilePath();
  guard.insert(canonicalDestination);
  guard.insert(QFileInfo(source).canonicalFilePath());

  // The default filter leaves hidden entries out. A subfolder keeps its whole name.
  const QFileInfoList folders = sourceDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& folder : folders) {
    const QString name = folder.fileName();
    const QString canonical = folder.canonicalFilePath();
    if (name.isEmpty() || canonical.isEmpty() || guard.contains(canonical))
      continue;
    if (!destinationDir.exists(name) && !destinationDir.mkdir(name))
      continue;
    copyTree(canonical, QDir::toNativeSeparators(canonicalDestination + QDir::separator() + name), guard);
  }

  const QFileInfoList files = sourceDir.entryInfoList(QDir::Files, QDir::NoSort);
  for (const QFileInfo& file : files) {
    const QString target = QDir::toNativeSeparators(destination + QDir::separator() + file.fileName());
    if (!QFileInfo::exists(target))
      QFile::copy(file.filePath(), target);
    const QFileInfo targetInfo(target);
    // A link planted in the user's folder must not open up the file it points to.
    if (targetInfo.exists() && !targetInfo.isSymLink())
      QFile::setPermissions(target,
                            QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
  }
}

void CVySystemFilesImpl::OnDWGDirectInitialized() {}

void CVySystemFilesImpl::OnDWGDirectUninitialized() {}

void AssertFunc(const char* condition, const char* file, int line)
{
  CVyUtils::ImbraAssertFuncA(file, line, condition, nullptr, false);
}
