/*
 * Serves the application variables and file locations that path code needs, whether or not the
 * hub's services exist yet. Variables begin in a map filled with defaults; once host application
 * services are found, reads and writes go to their typed accessors, and the map only tells which
 * names are known. Profile and file search requests are passed on and come back null or empty when
 * their service is absent. The installed host and the progress receiver are global pointers that
 * the functions at the end set and read.
 */
#include "services/cvypathshost.h"
#include "services/cvynohostinstalled.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <limits>
#include <type_traits>

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvylanguagemanager.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "services/cvysystemfilesimpl.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// A row uses number when kind is 1 and text otherwise; the other field is a filler.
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
CVyAppDataProgress* g_progress = nullptr;

QVariant toVariant(int value) { return value; }
// Widened so that a 16-bit variable and an int variable look the same to whoever reads the
// QVariant.
QVariant toVariant(short value) { return static_cast<int>(value); }
QVariant toVariant(const OdString& value) { return CVyString(value).toQString(); }

// A value the variable's type cannot hold (no number, or a number outside a 16-bit variable) is
// refused like a value outside the variable's range, never cut to fit.
template <class T>
T fromVariant(const QVariant& value, const char* name);
template <>
int fromVariant<int>(const QVariant& value, const char* name)
{
  bool ok = false;
  const int number = value.toInt(&ok);
  if (!ok)
    throw OdError_InvalidSysvarValue(OdString(QString::fromLatin1(name).toStdWString().c_str()));
  return number;
}
template <>
short fromVariant<short>(const QVariant& value, const char* name)
{
  const int number = fromVariant<int>(value, name);
  // 40000 converts to an int but exceeds 32767, so it is refused here instead of wrapping to a
  // negative number.
  if (number < std::numeric_limits<short>::min() || number > std::numeric_limits<short>::max())
    throw OdError_InvalidSysvarValue(OdString(QString::fromLatin1(name).toStdWString().c_str()));
  return static_cast<short>(number);
}
template <>
OdString fromVariant<OdString>(const QVariant& value, const char*)
{
  return CVyString(value.toString()).toOdString();
}

// The same variables in the host application services, which own them once they exist: their
// typed accessors, so that every read and write reaches the one stored value.
struct HostVariable
{
  const char* name;
  QVariant (*get)(const CVyHostAppServices&);
  // The getter's return type, stripped of const and reference, picks the fromVariant used in the
  // setter. A variable that changes from short to int therefore needs no change in the table.
  void (*set)(CVyHostAppServices&, const QVariant&);
};

// clang-format off
#define VY_PATHS_HOST_VARIABLE(NAME)                                                         \
  HostVariable{#NAME,                                                                        \
    [](const CVyHostAppServices& host) { return toVariant(host.get##NAME()); },              \
    [](CVyHostAppServices& host, const QVariant& value) {                                    \
      host.set##NAME(fromVariant<std::decay_t<decltype(host.get##NAME())>>(value, #NAME));   \
    }}
// clang-format on

const HostVariable kHostVariables[] = {
  VY_PATHS_HOST_VARIABLE(LANGUAGE),         VY_PATHS_HOST_VARIABLE(REMEMBERFOLDERS),
  VY_PATHS_HOST_VARIABLE(SAVEFILEPATH),     VY_PATHS_HOST_VARIABLE(LOGFILEPATH),
  VY_PATHS_HOST_VARIABLE(XLOADPATH),        VY_PATHS_HOST_VARIABLE(MYDOCUMENTSPREFIX),
  VY_PATHS_HOST_VARIABLE(FCTEMPLATE),       VY_PATHS_HOST_VARIABLE(SAVENAME),
  VY_PATHS_HOST_VARIABLE(LASTOPENFOLDER),   VY_PATHS_HOST_VARIABLE(LASTATTACHFOLDER),
  VY_PATHS_HOST_VARIABLE(LASTINSERTFOLDER), VY_PATHS_HOST_VARIABLE(LASTSHAPEFOLDER),
  VY_PATHS_HOST_VARIABLE(LASTSCRIPTFOLDER), VY_PATHS_HOST_VARIABLE(LASTLISPFOLDER),
};
#undef VY_PATHS_HOST_VARIABLE

// Compares exactly, so the key must already be in upper case.
const HostVariable* hostVariable(const QString& key)
{
  for (const HostVariable& row : kHostVariables) {
    if (key == QLatin1String(row.name))
      return &row;
  }
  return nullptr;
}

// The host application services once the hub has made them; null before SDK start and in runs
// without them.
CVyHostAppServices* hostServices()
{
  CVySystemServices* services = GetVySystemServices();
  // The cast also gives null when the services are of another type, and the variables then stay in
  // the map.
  return services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

CVyProfileManager* profileManager()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? services->GetVyProfileManager() : nullptr;
}
} // namespace

CVyPathsHost::CVyPathsHost()
{
  // The names inserted here are the complete set: GetVariable and SetVariable turn away any name
  // that is not a key of this map, so a new variable needs a row in kVariables even if the host
  // services know it.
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
  // An unknown name gives an invalid QVariant, which callers read as an empty string or 0.
  if (!m_variables.contains(key))
    return QVariant();
  // Asked on each call, because the services can appear during the run. From then on the values in
  // the map are no longer read for variables that have a host accessor.
  CVyHostAppServices* host = hostServices();
  if (const HostVariable* variable = host ? hostVariable(key) : nullptr)
    return variable->get(*host);
  // A fixed variable: the platform's first documents folder, unless a value was put in its place.
  if (key == QLatin1String("MYDOCUMENTSPREFIX") && m_variables.value(key).toString().isEmpty()) {
    // The folder found is not stored, so the platform is asked again each time while the map value
    // is empty.
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : documents.first();
  }
  return m_variables.value(key);
}

bool CVyPathsHost::SetVariable(const QString& name, const QVariant& value)
{
  const QString key = name.toUpper();
  if (!m_variables.contains(key))
    return false;
  CVyHostAppServices* host = hostServices();
  if (const HostVariable* variable = host ? hostVariable(key) : nullptr) {
    // The variable's own rule decides; a refused value leaves the stored one as it was.
    try {
      // A failed conversion throws before the host's setter is called; that error and a refusal by
      // the setter both end as false.
      variable->set(*host, value);
    } catch (const OdError&) {
      return false;
    }
    return true;
  }
  // Without host services the value is kept as passed, with no conversion or range check.
  m_variables[key] = value;
  return true;
}

// Null when the manager, the current profile or system files of the expected type are absent, so
// callers must check; fallbackFolder answers an empty folder then.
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

// While this answer is 1, GetInitialDirPath passes over the member folder for a new drawing, as
// that branch asks for 0.
int CVyPathsHost::GetUseDefaultFileLocationSetting() const { return 1; }

CVyPathsHost::MigrationSettings CVyPathsHost::GetMigrationSettings() const { return MigrationSettings(); }

CVyString CVyPathsHost::GetLanguageFolder(const int* id) const
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  // A null id means the LANGUAGE variable, and 0 from either source means the system's language.
  int languageId = id ? *id : GetVariable(QStringLiteral("LANGUAGE")).toInt();
  if (languageId == 0)
    languageId = languages->GetSystemLangId();
  CVyLanguageInfo info;
  // An empty folder name is turned away too; otherwise the result would be a lone separator, which
  // names the root.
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
  // Qt replaces the XXXXXX with characters that make the name unique. cleanPath removes a doubled
  // slash, so both /tmp/vy and /tmp/vy/ lead to /tmp/vy/XXXXXX.tmp.
  auto lock = std::make_unique<QTemporaryFile>(
    QDir::toNativeSeparators(QDir::cleanPath(folder.toQString() + QStringLiteral("/XXXXXX.tmp"))));
  lock->setAutoRemove(true);
  // The file exists as long as m_lockFile holds the object. If it cannot be opened nothing is
  // held, as the earlier lock is already gone.
  if (lock->open())
    m_lockFile = std::move(lock);
}

void CVyPathsHost::ProgressStart(int steps)
{
  // Without a receiver the progress calls do nothing, so callers need not ask whether one is set.
  if (g_progress)
    g_progress->Start(steps);
}

void CVyPathsHost::ProgressStep()
{
  if (g_progress)
    g_progress->Step();
}

void CVyPathsHost::ProgressFinish()
{
  if (g_progress)
    g_progress->Finish();
}

CVyAppDataProgress::~CVyAppDataProgress() = default;

void SetVyAppDataProgress(CVyAppDataProgress* progress) { g_progress = progress; }

CVyAppDataProgress* GetVyAppDataProgress() { return g_progress; }

// The old receiver is saved before the body replaces it, which lets scopes nest; they must end in
// reverse order, or an outer receiver is put back too early.
CVyAppDataProgressScope::CVyAppDataProgressScope(CVyAppDataProgress* progress) : m_previous(g_progress)
{
  g_progress = progress;
}

CVyAppDataProgressScope::~CVyAppDataProgressScope() { g_progress = m_previous; }

// Only the pointer is kept: the caller still owns the host and must clear or replace it before the
// host is destroyed. Null brings back the default host.
void SetVyPathsHost(CVyPathsHost* host) { g_host = host; }

// Unlike GetVyPathsHost, gives null when none is installed, and neither logs nor makes a default.
CVyPathsHost* InstalledVyPathsHost() { return g_host; }

CVyPathsHost* GetVyPathsHost()
{
  if (g_host)
    return g_host;
  VyNoHostInstalled("CVyPathsHost");
  // Made on first need and kept, so callers get a usable host without a null check and values set
  // in it last between calls. They are not carried over to a host installed later.
  static CVyPathsHost defaultHost;
  return &defaultHost;
}
