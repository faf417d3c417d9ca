// Configuration values by section and key in the user's settings of the program, the program's
// environment (its folders, the profile's search paths and limits, process variables) and the
// variables saved in the fixed profile so that they are there again after a restart.
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "DbHostAppServices.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvystring.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "cvyutilsbase.h"
#include "devapi/cvyapiimpl.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// Null becomes an empty text, so the calls below need no check of their own before converting.
QString qtext(const wchar_t* text) { return QString::fromWCharArray(text ? text : L""); }
std::string narrowOf(const std::wstring& text) { return CVyString(text.c_str()).ansi_str(); }

// The size counts the closing null: "ABCDE" into 4 places leaves "ABC". A size of 0 has to return
// first, since size - 1 would wrap round to a huge number.
template <typename Char>
void copyOut(const std::basic_string<Char>& text, Char* out, size_t size)
{
  if (!out || size == 0)
    return;
  const size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.c_str(), n, out);
  out[n] = 0;
}

// The longest section or key a settings name may have.
constexpr int kNamePartLimit = 255;

// Looked up anew at each call and not kept, so a change of the current profile takes effect with
// the next call.
CVyProfile* currentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  return profiles ? profiles->ProfileGetCurrent() : nullptr;
}

// Null also when the profile's file settings are of another class than the one with the path
// setters used here.
CVySystemFilesImpl* currentFiles()
{
  CVyProfile* profile = currentProfile();
  return profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
}

CVyPreferencesSystem* systemPage()
{
  CVyProfile* profile = currentProfile();
  CVyPreferences* pages = profile ? profile->GetPreferences() : nullptr;
  return pages ? pages->System() : nullptr;
}

OdDbHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

// The semicolon is the separator qpx_setenvW splits at, so a list read here can be written back.
QString joined(const CVySystemFilesImpl::PathList& list)
{
  QStringList texts;
  for (const CVyString& entry : list)
    texts << entry.toQString();
  return CVyUtils::ConvertFromArray(texts, QStringLiteral(";"));
}

QString singleSeparators(QString text)
{
  const QString doubled = QString(QDir::separator()) + QDir::separator();
  // One pass is not enough for longer runs: four separators become two and only the next pass
  // leaves one.
  while (text.contains(doubled))
    text.replace(doubled, QString(QDir::separator()));
  return text;
}

// What the environment table knows of a name: the kind of value, the path list or folder.
enum class EnvKind
{
  // A name the table does not hold. The qpx_getenv calls then go on to the process and saved
  // variables, while the qpx_fgetenv calls fail.
  None,
  AppFolder,
  Drivers,
  Fonts,
  MenuFolder,
  Support,
  Temp,
  Help,
  Drawings,
  AliasFile,
  OutputLines,
  MaxArray,
  XNotify,
  MaxHatch
};

// The comparison is exact, so the name must come in upper case; knownValue sees to that. Several
// names may share a kind, as CADSUP and CADDLG both give the support path.
EnvKind envKindOf(const QString& upper)
{
  static const struct
  {
    const char* name;
    EnvKind kind;
  } kTable[] = {
    {"CADSYS", EnvKind::AppFolder},     {"VYCADSYS", EnvKind::AppFolder},  {"CADCFG", EnvKind::Drivers},
    {"VYCADCFG", EnvKind::Drivers},     {"CADDEV", EnvKind::AppFolder},    {"VYCADDEV", EnvKind::AppFolder},
    {"CADFONT", EnvKind::Fonts},        {"VYCADFONT", EnvKind::Fonts},     {"CADMNU", EnvKind::MenuFolder},
    {"VYCADMNU", EnvKind::MenuFolder},  {"CADSUP", EnvKind::Support},      {"VYCADSUP", EnvKind::Support},
    {"CADTMP", EnvKind::Temp},          {"VYCADTMP", EnvKind::Temp},       {"CADHLP", EnvKind::Help},
    {"VYCADHLP", EnvKind::Help},        {"CADDWG", EnvKind::Drawings},     {"VYCADDWG", EnvKind::Drawings},
    {"CADCMD", EnvKind::AppFolder},     {"VYCADCMD", EnvKind::AppFolder},  {"CADDLG", EnvKind::Support},
    {"VYCADDLG", EnvKind::Support},     {"CADKEY", EnvKind::AliasFile},    {"VYCADKEY", EnvKind::AliasFile},
    {"CMDHISTLINES", EnvKind::OutputLines}, {"MAXARRAY", EnvKind::MaxArray}, {"XNOTIFYTIME", EnvKind::XNotify},
    {"MAXHATCH", EnvKind::MaxHatch},
  };
  for (const auto& row : kTable)
    if (upper == QLatin1String(row.name))
      return row.kind;
  return EnvKind::None;
}

// A new numeric kind has to be added here too. Without it knownValue would take the kind for a
// path, and pathValue would find no case for it.
bool isNumericKind(EnvKind kind)
{
  return kind == EnvKind::OutputLines || kind == EnvKind::MaxArray || kind == EnvKind::XNotify ||
         kind == EnvKind::MaxHatch;
}

// The path value of a known name; false without a current profile.
bool pathValue(EnvKind kind, QString& value)
{
  // Answered before the profile is asked for, as the program's folder does not depend on one.
  if (kind == EnvKind::AppFolder) {
    value = CVyUtils::applicationDirPath();
    return true;
  }
  CVySystemFilesImpl* files = currentFiles();
  if (!files)
    return false;
  switch (kind) {
  case EnvKind::Drivers:
    value = joined(files->GetDriversPath());
    break;
  case EnvKind::Fonts:
    value = joined(files->GetFontsPath());
    break;
  case EnvKind::MenuFolder:
    // Only the folder of the menu file is wanted: /x/menus/main.mnu gives /x/menus/. A menu file
    // right under the root would get two separators, which are made one again.
    value = singleSeparators(QDir::toNativeSeparators(QFileInfo(files->GetMenuFile().toQString()).absolutePath() +
                                                      QDir::separator()));
    break;
  case EnvKind::Support:
    value = joined(files->GetSupportPath());
    break;
  case EnvKind::Temp:
    value = files->GetTempPath().toQString();
    break;
  case EnvKind::Help:
    value = files->GetHelpFile().toQString();
    break;
  case EnvKind::Drawings:
    value = joined(files->GetDrawingsPath());
    break;
  case EnvKind::AliasFile:
    // The alias path may end with a separator already, so the one added here can double it; the
    // doubles are taken out afterwards.
    value = singleSeparators(
      QDir::toNativeSeparators(files->GetAliasPath().toQString() + QDir::separator() + QStringLiteral("alias.xml")));
    break;
  default:
    // The numeric kinds end here, as they have no path.
    return false;
  }
  return true;
}

// The known value of a name: paths cleaned of their closing separators; numbers as decimal text.
// False for an unknown name or a value that cannot be had now.
bool knownValue(const QString& name, bool numbersToo, QString& value)
{
  // Put in upper case first, so callers may write the name in any case.
  const EnvKind kind = envKindOf(name.toUpper());
  if (kind == EnvKind::None)
    return false;
  if (isNumericKind(kind)) {
    // The narrow calls ask without numbers. For them a name such as MAXARRAY counts as unknown
    // here.
    if (!numbersToo)
      return false;
    // This limit belongs to the host services, not to the profile's preferences, so it can be read
    // without a current profile.
    if (kind == EnvKind::MaxHatch) {
      OdDbHostAppServices* host = hostServices();
      if (!host)
        return false;
      value = QString::number(static_cast<unsigned>(host->getMAXHATCHDENSITY()));
      return true;
    }
    CVyPreferencesSystem* page = systemPage();
    if (!page)
      return false;
    // Only three kinds can reach this point, so the last branch needs no test of its own.
    const int number = kind == EnvKind::OutputLines ? page->GetOutputMaxLineCount()
                       : kind == EnvKind::MaxArray  ? page->GetMaxArray()
                                                    : page->GetXNotifyTime();
    value = QString::number(number);
    return true;
  }
  QString text;
  if (!pathValue(kind, text))
    return false;
  text = QDir::toNativeSeparators(text);
  const QChar separator = QDir::separator();
  while (text.endsWith(separator))
    text.chop(1);
  // Separators before a semicolon close an entry inside the list. With / as separator, /a//;/b/
  // first loses its last one, then the loop takes two passes to reach /a;/b.
  const QString beforeList = QString(separator) + QLatin1Char(';');
  while (text.contains(beforeList))
    text.replace(beforeList, QStringLiteral(";"));
  // Set only now, so the caller's text is unchanged after a failure.
  value = text;
  return true;
}

// The fixed profile and not the current one: variables saved here stay the same when the user
// changes profiles.
CVySettings* fixedSettings()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* fixed = profiles ? profiles->ProfileGetFixed() : nullptr;
  return fixed ? fixed->GetSettings() : nullptr;
}

// SaveSystemVariable and RestoreSystemVariable must use the same group. Under a changed name,
// variables saved before would no longer be found.
const CVyString kEnvironmentGroup(L"system_environment");
} // namespace

// ---- Configuration store -----------------------------------------------------------------------

int GetPrivateProfileStringW(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, wchar_t* buffer,
                             unsigned size, const wchar_t*)
{
  // The unnamed file parameter is ignored, as the values live in the program's own settings. The
  // result is the length of the whole value even when the buffer took only part of it, so it must
  // not be used as the length of the text in the buffer.
  const std::wstring value = CVyAPIImpl::ReadConfiguration(qtext(section), qtext(key), qtext(fallback));
  copyOut(value, buffer, size);
  return static_cast<int>(value.size());
}

int WritePrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value, const wchar_t*)
{
  return CVyAPIImpl::WriteConfiguration(qtext(section), qtext(key), qtext(value)) ? 1 : 0;
}

std::wstring CVyAPIImpl::ReadConfiguration(const QString& section, const QString& key, const QString& fallback)
{
  QSettings store;
  const QString path = section + QLatin1Char('/') + key;
  // The key is looked for before it is read, so that a stored empty text is given as it is and
  // only a missing key gives the fallback.
  return store.contains(path) ? store.value(path).toString().toStdWString() : fallback.toStdWString();
}

bool CVyAPIImpl::WriteConfiguration(const QString& section, const QString& key, const QString& value)
{
  // The store writes its file whole through a temporary one, so a failed write keeps the old.
  QSettings store;
  store.setValue(section + QLatin1Char('/') + key, value);
  // Setting a value only changes it in memory. The sync writes it out, and without it the status
  // below could not tell of a failed write.
  store.sync();
  return store.status() == QSettings::NoError;
}

int CVyAPIImpl::qpx_getconfstringW(const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                                   wchar_t* buffer, unsigned size)
{
  ResetVCERRNO();
  if (!buffer || size == 0)
    return QPX_ERROR;
  const int length = GetPrivateProfileStringW(section, key, fallback, buffer, size, nullptr);
  // An empty value counts as an error even if it is stored; the buffer then holds an empty text.
  return length > 0 ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_getconfstringA(const char* section, const char* key, const char* fallback, char* buffer,
                                   unsigned size)
{
  if (!buffer || size == 0)
    return QPX_ERROR;
  wchar_t* wide = qpx_strmallocW(size);
  if (!wide)
    return QPX_NOMEM;
  wide[0] = 0;
  const int result = qpx_getconfstringW(VyWideFromNarrow(section).c_str(), VyWideFromNarrow(key).c_str(),
                                        VyWideFromNarrow(fallback).c_str(), wide, size);
  // The value was cut to size in its wide form already. Its narrow form can need more places than
  // that, so it is cut once more here.
  copyOut(narrowOf(wide), buffer, size);
  qpx_strfreeW(wide);
  return result;
}

// Reads a decimal number kept as text. A stored " 42 " gives 42, while "0x10", "12abc" or a number
// too large for an int gives the fallback.
int CVyAPIImpl::qpx_getconfintW(const wchar_t* section, const wchar_t* key, int fallback)
{
  ResetVCERRNO();
  QSettings store;
  const QString path = qtext(section) + QLatin1Char('/') + qtext(key);
  if (!store.contains(path))
    return fallback;
  // Stored text that is no number gives the default rather than a made-up 0.
  bool ok = false;
  const int value = store.value(path).toString().trimmed().toInt(&ok, 10);
  return ok ? value : fallback;
}

int CVyAPIImpl::qpx_getconfintA(const char* section, const char* key, int fallback)
{
  return qpx_getconfintW(VyWideFromNarrow(section).c_str(), VyWideFromNarrow(key).c_str(), fallback);
}

int CVyAPIImpl::qpx_setconfstringW(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
  ResetVCERRNO();
  // A null value is stored as an empty text, which qpx_getconfstringW later reports as an error.
  return WritePrivateProfileString(section, key, value, nullptr) == 1 ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_setconfstringA(const char* section, const char* key, const char* value)
{
  return qpx_setconfstringW(VyWideFromNarrow(section).c_str(), VyWideFromNarrow(key).c_str(),
                            VyWideFromNarrow(value).c_str());
}

int CVyAPIImpl::qpx_setconfintW(const wchar_t* section, const wchar_t* key, int value)
{
  ResetVCERRNO();
  // Kept as decimal text, the form qpx_getconfintW reads: -5 is stored as "-5".
  const std::wstring text = std::to_wstring(value);
  return WritePrivateProfileString(section, key, text.c_str(), nullptr) == 1 ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_setconfintA(const char* section, const char* key, int value)
{
  return qpx_setconfintW(VyWideFromNarrow(section).c_str(), VyWideFromNarrow(key).c_str(), value);
}

// Splits at the last slash: APPDATA/Tool/Size gives the section APPDATA/Tool and the key Size. The
// prefix is accepted in any case but kept as written. A name that ends with a slash has no key and
// is refused.
bool CVyAPIImpl::SplitSettingsName(const wchar_t* name, QString& section, QString& key)
{
  const QString text = qtext(name);
  if (!name || !text.startsWith(QLatin1String("APPDATA/"), Qt::CaseInsensitive) || text.endsWith(QLatin1Char('/')))
    return false;
  // The prefix checked above holds a slash, so one is found.
  const int last = text.lastIndexOf(QLatin1Char('/'));
  // Each part keeps at most its first 255 characters.
  section = text.left(last).left(kNamePartLimit);
  key = text.mid(last + 1).left(kNamePartLimit);
  return true;
}

int CVyAPIImpl::qpx_getcfgW(const wchar_t* name, wchar_t* buffer, int size)
{
  ResetVCERRNO();
  QString section, key;
  if (!SplitSettingsName(name, section, key) || !buffer || size <= 0)
    return QPX_ERROR;
  // Read with an empty fallback, so a missing key and an empty value give the same error.
  const std::wstring value = ReadConfiguration(section, key, QString());
  // Copied before the result is decided: after a failed read the buffer holds an empty text, not
  // what was there before.
  copyOut(value, buffer, static_cast<size_t>(size));
  return value.empty() ? QPX_ERROR : QPX_OK;
}

int CVyAPIImpl::qpx_getcfgA(const char* name, char* buffer, int size)
{
  if (!name || !buffer || size <= 0)
    return QPX_ERROR;
  wchar_t* wide = qpx_strmallocW(static_cast<unsigned>(size));
  if (!wide)
    return QPX_NOMEM;
  // The wide call leaves the buffer alone when it refuses the name, so it must be a closed text
  // before narrowOf reads it.
  wide[0] = 0;
  const int result = qpx_getcfgW(VyWideFromNarrow(name).c_str(), wide, size);
  copyOut(narrowOf(wide), buffer, static_cast<size_t>(size));
  qpx_strfreeW(wide);
  return result;
}

int CVyAPIImpl::qpx_setcfgW(const wchar_t* name, const wchar_t* value)
{
  ResetVCERRNO();
  QString section, key;
  if (!SplitSettingsName(name, section, key))
    return QPX_ERROR;
  return WriteConfiguration(section, key, qtext(value)) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_setcfgA(const char* name, const char* value)
{
  if (!name)
    return QPX_ERROR;
  return qpx_setcfgW(VyWideFromNarrow(name).c_str(), VyWideFromNarrow(value).c_str());
}

// The settings are not offered as an ini file, so both forms always fail and leave the buffer as
// it was.
int CVyAPIImpl::qpx_getininameW(wchar_t*, int)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_getininameA(char*, int)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

// ---- Environment -------------------------------------------------------------------------------

int CVyAPIImpl::qpx_fgetenvW(const wchar_t* name, wchar_t* buffer)
{
  ResetVCERRNO();
  // Only names from the table are answered here. Process variables and saved ones are left to
  // qpx_getenvW.
  QString value;
  if (!name || !buffer || !knownValue(qtext(name), true, value))
    return QPX_ERROR;
  // No size is given: the caller's buffer holds the whole value, as this call has always asked.
  const std::wstring text = value.toStdWString();
  std::copy_n(text.c_str(), text.size() + 1, buffer);
  return QPX_OK;
}

int CVyAPIImpl::qpx_fgetenvA(const char* name, char* buffer)
{
  ResetVCERRNO();
  QString value;
  // Numbers are not asked for, so CMDHISTLINES is an error here although the wide form gives its
  // value.
  if (!name || !buffer || !knownValue(QString::fromStdWString(VyWideFromNarrow(name)), false, value))
    return QPX_ERROR;
  const std::string text = narrowOf(value.toStdWString());
  std::copy_n(text.c_str(), text.size() + 1, buffer);
  return QPX_OK;
}

// Looks in three places and takes the first that knows the name: the table's settings, the
// process, and last the variables saved in the fixed profile. A saved variable is thus found after
// a restart, when the process no longer has it.
int CVyAPIImpl::EnvironmentValue(const QString& name, bool wide, int size, std::wstring& value)
{
  QString known;
  if (knownValue(name, wide, known)) {
    const std::wstring text = wide ? known.toStdWString() : std::wstring();
    // Measured in the form the caller will get, since wide and narrow lengths can differ.
    const size_t length = wide ? text.size() : narrowOf(known.toStdWString()).size();
    // Room for the closing null is needed: 10 characters with a size of 10 give error 149, with 11
    // they fit. Only values from the table are refused like this; process and saved ones are cut
    // by copyOut.
    if (length >= static_cast<size_t>(size)) {
      setERRNO(149);
      return QPX_ERROR;
    }
    value = known.toStdWString();
    return QPX_OK;
  }
  // Tells a variable that is set but empty, which is a success with an empty text, from one that
  // is not set.
  bool exists = false;
  const CVyString process = CVyUtilsBase::getenvW(CVyString(name), &exists);
  if (exists) {
    value = process.toQString().toStdWString();
    return QPX_OK;
  }
  CVyString saved;
  if (RestoreSystemVariable(CVyString(name), saved) != QPX_OK)
    return QPX_ERROR;
  value = saved.toQString().toStdWString();
  return QPX_OK;
}

int CVyAPIImpl::qpx_getenvW(const wchar_t* name, const wchar_t* section, const wchar_t* file, int size,
                            wchar_t* buffer)
{
  ResetVCERRNO();
  if (!name || !buffer || !*name || size <= 0)
    return QPX_ERROR;
  try {
    // With both a section and a file the value comes from the program's settings. The file name
    // only has to be non-empty and is not used further. With just one of the two, both are ignored
    // and the name is looked up as an environment value.
    if (section && file) {
      if (!*section || !*file)
        return QPX_ERROR;
      const std::wstring value = ReadConfiguration(qtext(section), qtext(name), QString());
      copyOut(value, buffer, static_cast<size_t>(size));
      return value.empty() ? QPX_ERROR : QPX_OK;
    }
    std::wstring value;
    const int result = EnvironmentValue(qtext(name), true, size, value);
    if (result != QPX_OK)
      return result;
    copyOut(value, buffer, static_cast<size_t>(size));
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_getenvA(const char* name, const char* section, const char* file, int size, char* buffer)
{
  ResetVCERRNO();
  if (!name || !buffer || !*name || size <= 0)
    return QPX_ERROR;
  // Reading by section and file is offered by the wide form only.
  if (section && file)
    return QPX_ERROR;
  try {
    std::wstring value;
    const int result = EnvironmentValue(QString::fromStdWString(VyWideFromNarrow(name)), false, size, value);
    if (result != QPX_OK)
      return result;
    copyOut(narrowOf(value), buffer, static_cast<size_t>(size));
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::RestoreSystemVariable(const CVyString& name, CVyString& value)
{
  CVySettings* settings = fixedSettings();
  // The key is checked first, so a variable that was never saved is an error rather than an empty
  // value.
  if (!settings || !settings->HasKey(kEnvironmentGroup, name))
    return QPX_ERROR;
  OdResBufPtr stored = settings->Read(kEnvironmentGroup, name, CVySettings::kText);
  if (stored.isNull())
    return QPX_ERROR;
  value = CVyString(std::wstring(stored->getString().c_str()).c_str());
  return QPX_OK;
}

int CVyAPIImpl::SaveSystemVariable(const CVyString& name, const CVyString& value)
{
  CVySettings* settings = fixedSettings();
  if (!settings)
    return QPX_ERROR;
  // An empty value means the variable is gone: its key is removed, and a key that was not there is
  // a success too.
  if (value.isEmpty()) {
    if (settings->HasKey(kEnvironmentGroup, name))
      settings->RemoveKey(kEnvironmentGroup, name);
    return QPX_OK;
  }
  OdResBufPtr text = OdResBuf::newRb(OdResBuf::kRtString);
  text->setString(OdString(value.toQString().toStdWString().c_str()));
  return settings->Write(kEnvironmentGroup, name, text) ? QPX_OK : QPX_ERROR;
}

// Sets one value in the place its name belongs to: the current profile's paths and limits, the
// host's hatch limit, or for other names the process and the fixed profile. Names from the table
// never reach the process environment.
int CVyAPIImpl::qpx_setenvW(const wchar_t* name, const wchar_t* value)
{
  ResetVCERRNO();
  if (!name || !value || !*name)
    return QPX_ERROR;
  try {
    const QString upper = qtext(name).toUpper();
    const QString text = qtext(value);
    enum class Target
    {
      Support,
      Drivers,
      Fonts,
      Drawings,
      Temp,
      Help,
      OutputLines,
      MaxArray,
      XNotify,
      MaxHatch,
      // The default, kept when no row of the table matches.
      Process
    } target = Target::Process;
    static const struct
    {
      const char* name;
      Target target;
    } kSettable[] = {
      {"CADSUP", Target::Support},       {"VYCADSUP", Target::Support},   {"CADDLG", Target::Support},
      {"VYCADDLG", Target::Support},     {"CADCFG", Target::Drivers},     {"VYCADCFG", Target::Drivers},
      {"CADFONT", Target::Fonts},        {"VYCADFONT", Target::Fonts},    {"CADDWG", Target::Drawings},
      {"VYCADDWG", Target::Drawings},    {"CADTMP", Target::Temp},        {"VYCADTMP", Target::Temp},
      {"CADHLP", Target::Help},          {"VYCADHLP", Target::Help},      {"CMDHISTLINES", Target::OutputLines},
      {"MAXARRAY", Target::MaxArray},    {"XNOTIFYTIME", Target::XNotify}, {"MAXHATCH", Target::MaxHatch},
    };
    for (const auto& row : kSettable)
      if (upper == QLatin1String(row.name)) {
        target = row.target;
        break;
      }
    switch (target) {
    case Target::Support:
    case Target::Drivers:
    case Target::Fonts:
    case Target::Drawings: {
      CVySystemFilesImpl* files = currentFiles();
      if (!files)
        return QPX_ERROR;
      CVySystemFilesImpl::PathList list;
      // Empty entries are skipped and each path is cleaned: /a/;;/b gives /a and /b.
      for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        list.emplace_back(QDir::cleanPath(entry));
      // A value without a single entry is refused, so a path list cannot be wiped through this
      // call.
      if (list.empty())
        return QPX_ERROR;
      if (target == Target::Support)
        files->SetSupportPath(list);
      else if (target == Target::Drivers)
        files->SetDriversPath(list);
      else if (target == Target::Fonts)
        files->SetFontsPath(list);
      else
        files->SetDrawingsPath(list);
      return QPX_OK;
    }
    case Target::Temp:
    case Target::Help: {
      CVySystemFilesImpl* files = currentFiles();
      if (!files)
        return QPX_ERROR;
      if (target == Target::Temp)
        files->SetTempPath(CVyString(QDir::cleanPath(text)));
      else
        files->SetHelpFile(CVyString(QDir::cleanPath(text)));
      return QPX_OK;
    }
    case Target::OutputLines:
    case Target::MaxArray:
    case Target::XNotify: {
      // Without a current profile there is nowhere to keep the number.
      if (!currentProfile())
        return QPX_ERROR;
      const int number = QDir::cleanPath(text).toInt();
      if (CVyPreferencesSystem* page = systemPage()) {
        if (target == Target::OutputLines)
          page->SetOutputMaxLineCount(number);
        else if (target == Target::MaxArray)
          page->SetMaxArray(number);
        else
          page->SetXNotifyTime(number);
      }
      return QPX_OK;
    }
    case Target::MaxHatch: {
      OdDbHostAppServices* host = hostServices();
      if (!host)
        return QPX_ERROR;
      host->setMAXHATCHDENSITY(static_cast<OdUInt32>(QDir::cleanPath(text).toInt()));
      return QPX_OK;
    }
    case Target::Process:
      break;
    }
    const std::string narrowName = narrowOf(name), narrowValue = narrowOf(value);
    // An empty value removes the variable from the process here and, through SaveSystemVariable,
    // from the fixed profile as well.
    if (!text.isEmpty()) {
      // The last argument lets an existing variable be replaced.
      if (::setenv(narrowName.c_str(), narrowValue.c_str(), 1) != 0)
        return QPX_ERROR;
    } else {
      ::unsetenv(narrowName.c_str());
    }
    // Saved after the process has taken the value, so a refused variable does not come back at the
    // next start.
    return SaveSystemVariable(CVyString(name), CVyString(value));
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_setenvA(const char* name, const char* value)
{
  // Null has to be refused before the conversion, which would turn a null value into an empty text
  // and so remove the variable.
  if (!name || !value)
    return QPX_ERROR;
  return qpx_setenvW(VyWideFromNarrow(name).c_str(), VyWideFromNarrow(value).c_str());
}
