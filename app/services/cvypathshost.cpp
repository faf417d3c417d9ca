#include "services/cvypathshost.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "cvyaccessors.h"
#include "cvylanguagemanager.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "services/cvysystemfilesimpl.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
struct VariableDefault
{
  const char* name;
  int kind; // 0 text, 1 integer
  int number;
  const char* text;
};

// The application variables the paths read and write, with their defaults.
constexpr VariableDefault kVariables[] = {
  {"LANGUAGE", 1, 0, ""},
  {"REMEMBERFOLDERS", 1, 1, ""},
  {"SAVEFILEPATH", 0, 0, ""},
  {"LOGFILEPATH", 0, 0, ""},
  {"XLOADPATH", 0, 0, ""},
  {"MYDOCUMENTSPREFIX", 0, 0, ""},
  {"FCTEMPLATE", 0, 0, "standard.dwt"},
  {"SAVENAME", 0, 0, ""},
  {"LASTOPENFOLDER", 0, 0, ""},
  {"LASTATTACHFOLDER", 0, 0, ""},
  {"LASTINSERTFOLDER", 0, 0, ""},
  {"LASTSHAPEFOLDER", 0, 0, ""},
  {"LASTSCRIPTFOLDER", 0, 0, ""},
  {"LASTLISPFOLDER", 0, 0, ""},
};

CVyPathsHost* g_host = nullptr;

CVyProfileManager* profileManager()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? services->GetVyProfileManager() : nullptr;
}
} // namespace

CVyPathsHost::CVyPathsHost()
{
  for (const VariableDefault& row : kVariables) {
    const QString name = QString::fromLatin1(row.name);
    if (row.kind == 1)
      m_variables.insert(name, row.number);
    else
      m_variables.insert(name, QString::fromUtf8(row.text));
  }
}

CVyPathsHost::~CVyPathsHost() = default;

QVariant CVyPathsHost::GetVariable(const QString& name) const
{
  const QString key = name.toUpper();
  if (!m_variables.contains(key))
    return QVariant();
  // A fixed variable: the platform's first documents folder, unless a value was put in its place.
  if (key == QLatin1String("MYDOCUMENTSPREFIX") && m_variables.value(key).toString().isEmpty()) {
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : documents.first();
  }
  return m_variables.value(key);
}

void CVyPathsHost::SetVariable(const QString& name, const QVariant& value)
{
  const QString key = name.toUpper();
  if (m_variables.contains(key))
    m_variables[key] = value;
}

CVySystemFilesImpl* CVyPathsHost::GetCurrentSystemFiles() const
{
  CVyProfileManager* manager = profileManager();
  CVyProfile* profile = manager ? manager->ProfileGetCurrent() : nullptr;
  return profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
}

bool CVyPathsHost::HasCurrentProfile() const
{
  CVyProfileManager* manager = profileManager();
  return manager && manager->ProfileGetCurrent();
}

CVySettings* CVyPathsHost::GetFixedProfileSettings() const
{
  CVyProfileManager* manager = profileManager();
  CVyProfile* fixed = manager ? manager->ProfileGetFixed() : nullptr;
  return fixed ? fixed->GetSettings() : nullptr;
}

CVyString CVyPathsHost::GetUserVersion() const
{
  CVyProfileManager* manager = profileManager();
  return manager ? manager->GetUserVersion() : CVyString();
}

CVyString CVyPathsHost::GetPreviousUserVersion() const { return CVyString(); }

CVyString CVyPathsHost::GetHelpFileName() const { return CVyString(); }

int CVyPathsHost::GetUseDefaultFileLocationSetting() const { return 1; }

CVyPathsHost::MigrationSettings CVyPathsHost::GetMigrationSettings() const { return MigrationSettings(); }

CVyString CVyPathsHost::GetLanguageFolder(const int* id) const
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  int languageId = id ? *id : GetVariable(QStringLiteral("LANGUAGE")).toInt();
  if (languageId == 0)
    languageId = languages->GetSystemLangId();
  CVyLanguageInfo info;
  if (!languages->GetInfoByLangId(languageId, info) || info.folder.isEmpty())
    return CVyString();
  return info.folder + QDir::separator();
}

CVyString CVyPathsHost::FindFile(const CVyString& name, int hint) const
{
  CVySystemServices* services = GetVySystemServices();
  if (!services || name.isEmpty())
    return CVyString();
  return services->FindFile(name, false, nullptr, hint);
}

void CVyPathsHost::LockTempFolder(const CVyString& folder)
{
  // The earlier lock goes first, which removes its file.
  m_lockFile.reset();
  auto lock = std::make_unique<QTemporaryFile>(
    QDir::toNativeSeparators(QDir::cleanPath(folder.toQString() + QStringLiteral("/XXXXXX.tmp"))));
  lock->setAutoRemove(true);
  if (lock->open())
    m_lockFile = std::move(lock);
}

void CVyPathsHost::ProgressStart(int) {}

void CVyPathsHost::ProgressStep() {}

void CVyPathsHost::ProgressFinish() {}

void SetVyPathsHost(CVyPathsHost* host) { g_host = host; }

CVyPathsHost* GetVyPathsHost()
{
  if (g_host)
    return g_host;
  static CVyPathsHost defaultHost;
  return &defaultHost;
}
