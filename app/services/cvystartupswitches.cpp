/*
 * Turns the command line into startup settings. The constructor walks the arguments once: GetMode
 * looks each one up in the switch table, and GetValue stores the result in the member for that
 * mode. Arguments that match no switch are taken as drawings. File names are stored mostly as
 * typed and resolved later, when a getter is first called and the hub exists, because the
 * arguments are parsed before the hub may be there.
 */
#include "services/cvystartupswitches.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// A Flag takes effect at once; a Value switch takes its text from an argument that follows.
enum class SwitchKind
{
  Flag,
  Value
};

struct SwitchEntry
{
  const wchar_t* typed;
  int mode;
  SwitchKind kind;
  const char* valueName;
  const char* help;
};

// The rows come from the .def file, each expanded by the macro into one entry. The parser and the
// help text both read this table, so a new switch needs a row there and a case in GetValue.
constexpr SwitchEntry kSwitches[] = {
#define VY_STARTUP_SWITCH(typed, mode, kind, valueName, help) \
  {typed, mode, SwitchKind::kind, valueName, help},
#include "cvystartupswitches.def"
#undef VY_STARTUP_SWITCH
};

// These numbers must agree with the modes in the .def rows. Zero must stay free, since it means
// "no switch" in GetMode and in the constructor.
enum Mode
{
  kScript = 1,
  kTemplate = 2,
  kHardwareConfiguration = 3,
  kView = 4,
  kSupportFolders = 5,
  kDefaultPointingDevice = 6,
  kNoLogo = 7,
  kProfile = 8,
  kNoSSM = 9,
  kSheetSet = 10,
  kWorkspace = 11,
  kPlotFile = 12,
  kIgnoreAllAsserts = 13,
  kShowAllAsserts = 14,
  kDrawing = 15,
  kMinimized = 16,
  kAutomation = 17,
  kPerformanceMonitor = 18,
  kShowVersion = 19,
  kHidden = 21,
  kMigration = 22,
  kResetProfile = 23,
  kIgnoreBlacklist = 24,
  kATFBomb = 26,
  kUseCrashpad = 27,
  kDisableHighDpi = 28,
  kGLProfile = 29,
  kAnglePlatform = 30,
  kCrashOnExit = 31,
  kLoadModules = 32,
  kPrintConfigImport = 33,
  kCloudStorageUrl = 34,
  kLogging = 35,
  kShowHelp = 36,
  kTestService = 40
};

// When several rows share a mode, the first one supplies the kind and the name.
const SwitchEntry* findSwitch(int mode)
{
  for (const SwitchEntry& entry : kSwitches)
    if (entry.mode == mode)
      return &entry;
  return nullptr;
}

std::vector<CVyString> splitAtSemicolon(const CVyString& text) { return text.SplitW(L";"); }

CVyString withoutTrailingWhiteSpace(const CVyString& text)
{
  CVyString trimmed(text);
  trimmed.trimRight();
  return trimmed;
}

QString trStartup(const char* text) { return QCoreApplication::translate("CVyStartupSwitches", text); }

// The values are resolved through the hub; until SDK initialisation registers it there is none.
CVySystemServices* hub() { return GetVySystemServices(); }

// Uses the hub without a check, so callers must have made sure that there is one.
CVyString findFile(const CVyString& name) { return hub()->FindFile(name); }

// The text is translated before %1 is filled in, because the translation is looked up by the text
// with its mark. Without a hub nothing is shown.
void reportMissing(const char* text, const CVyString& value)
{
  if (CVySystemServices* services = hub())
    services->MessageBox(CVyString(trStartup(text).arg(value.toQString())), CVyString(trStartup("Error")), 0);
}
} // namespace

CVyStartupSwitches::CVyStartupSwitches(int& argc, char** argv, const QStringList& args)
{
  CVyUtils::setWorkingDirPath(QString());

  // The value switch that is waiting for its text, or 0. GetValue sets it back to 0 once it has
  // accepted a value.
  int mode = 0;
  // The count is read again for every argument: the caller's count is the authority.
  for (int i = 1; i < argc; ++i) {
    const CVyString arg = argumentAt(i, argv, args);
    if (mode != 0) {
      // A rejected value leaves the switch waiting for the next argument.
      GetValue(mode, arg);
      continue;
    }
    const int found = GetMode(arg);
    if (found == 0) {
      // GetValue resets the mode it is given, so it gets a local copy here and for flags; the
      // waiting mode stays 0.
      int drawing = kDrawing;
      GetValue(drawing, arg);
      continue;
    }
    const SwitchEntry* entry = findSwitch(found);
    if (entry && entry->kind == SwitchKind::Flag) {
      int flag = found;
      GetValue(flag, CVyString());
    } else {
      mode = found;
    }
  }
  // A value switch at the end waits for nothing: it is remembered, so that a missing script
  // name can be reported.
  if (mode != 0)
    if (const SwitchEntry* entry = findSwitch(mode))
      m_sMissingValue = CVyString(entry->typed);
}

CVyStartupSwitches::~CVyStartupSwitches() = default;

CVyString CVyStartupSwitches::argumentAt(int index, char** argv, const QStringList& args)
{
  // Without argv the list stands in for it under the same indexes, so entry 0 is skipped by the
  // constructor there too.
  if (!argv)
    return index < args.size() ? CVyString(args.at(index)) : CVyString();

  // The Qt application has already taken its own options out; its list is the better source.
  if (QCoreApplication::instance()) {
    const QStringList qtArgs = QCoreApplication::arguments();
    // A list too short for the index falls back to argv, decoded as a file name in the system's
    // encoding.
    if (qtArgs.size() > index)
      return CVyString(qtArgs.at(index));
  }
  return argv[index] ? CVyString(QFile::decodeName(argv[index])) : CVyString();
}

// The whole argument must equal a table name, in any letter case; 0 means that it is no switch.
int CVyStartupSwitches::GetMode(const CVyString& arg) const
{
  for (const SwitchEntry& entry : kSwitches)
    if (arg.equalNoCase(CVyString(entry.typed)))
      return entry.mode;
  return 0;
}

bool CVyStartupSwitches::CheckParameterByMode(const CVyString& arg, const CVyString& name)
{
  return arg.equalNoCase(CVyString(L"-") + name);
}

bool CVyStartupSwitches::GetValue(int& mode, const CVyString& value)
{
  // The name of a switch is never taken as a value. The mode stays as it was, which tells the
  // constructor that the switch is still waiting. Flags pass an empty value and so skip this test.
  if (!value.isEmpty() && GetMode(value) != 0)
    return false;

  switch (mode) {
  case kScript:
    // A script named relative to the folder the program was started in is that folder's file.
    m_sScript = value;
    if (!value.isEmpty() && QFileInfo(value.toQString()).isRelative() &&
        QFileInfo(value.toQString()).isFile())
      m_sScript = CVyString(QFileInfo(value.toQString()).absoluteFilePath());
    break;
  case kTemplate:
    m_sTemplate = value;
    break;
  case kHardwareConfiguration:
    m_sHardwareConfiguration = value;
    break;
  case kView:
    m_sView = value;
    break;
  // A later use replaces the whole list, unlike the startup modules below, where each use adds
  // one.
  case kSupportFolders:
    m_aSupportFolders = splitAtSemicolon(value);
    break;
  case kDefaultPointingDevice:
    m_bDefaultPointingDevice = true;
    break;
  case kNoLogo:
    m_bNoLogo = true;
    break;
  case kProfile:
    m_sProfile = value;
    break;
  case kNoSSM:
    m_bNoSSM = true;
    break;
  case kSheetSet:
    m_sSheetSet = value;
    break;
  case kWorkspace:
    m_sWorkspace = value;
    break;
  case kPlotFile:
    m_sPlotFile = value;
    break;
  case kIgnoreAllAsserts:
    m_bIgnoreAllAsserts = true;
    break;
  // Shares its member with the switch above, so the later of the two on the command line wins.
  case kShowAllAsserts:
    m_bIgnoreAllAsserts = false;
    break;
  case kDrawing:
    applyDrawing(value);
    break;
  case kMinimized:
    m_bMinimized = true;
    break;
  case kAutomation:
    m_bAutomation = true;
    break;
  case kPerformanceMonitor:
    m_bPerformanceMonitor = true;
    break;
  case kShowVersion:
    m_bShowVersionInformation = true;
    break;
  case kHidden:
    m_bHidden = true;
    break;
  case kMigration:
    m_bMigration = true;
    break;
  case kResetProfile:
    m_bResetProfile = true;
    break;
  case kIgnoreBlacklist:
    m_bIgnoreBlacklist = true;
    break;
  case kATFBomb:
    m_bATFBombed = true;
    break;
  case kTestService:
    m_bTestService = true;
    break;
  case kUseCrashpad:
    m_bUseCrashpad = true;
    break;
  case kDisableHighDpi:
    m_bDisableHighDpi = true;
    break;
  case kGLProfile:
    m_sGLProfileName = value;
    break;
  case kAnglePlatform:
    m_sAnglePlatformName = value;
    break;
  case kCrashOnExit:
    m_bCrashOnExit = true;
    break;
  case kLoadModules:
    m_aStartupLoadModules.push_back(value);
    break;
  // The import also runs hidden, without the separate switch for it.
  case kPrintConfigImport:
    m_bHidden = true;
    m_bPrintConfigImport = true;
    break;
  case kCloudStorageUrl:
    m_sCloudStorageUrl = withoutTrailingWhiteSpace(value);
    break;
  case kLogging:
    m_bLogging = true;
    break;
  case kShowHelp:
    m_bShowHelp = true;
    break;
  default:
    return false;
  }
  mode = 0;
  return true;
}

QString CVyStartupSwitches::HelpText()
{
  QString text =
    QStringLiteral("Usage: noru [switches] [drawing ...]\n\nSwitches (names are not case-sensitive):\n");
  for (const SwitchEntry& entry : kSwitches) {
    QString name = QString::fromWCharArray(entry.typed);
    if (entry.valueName && *entry.valueName)
      name += QLatin1Char(' ') + QString::fromLatin1(entry.valueName);
    // The width of -24 pads the name on the right: a name of 2 characters gets 22 spaces. A longer
    // name is not cut; its help text just starts further right.
    text += QStringLiteral("  %1  %2\n").arg(name, -24).arg(QString::fromLatin1(entry.help));
  }
  return text;
}

// Only a drawing that exists as a file moves the working folder. With several such drawings the
// last one decides.
void CVyStartupSwitches::applyDrawing(const CVyString& value)
{
  SetDrawingFile(value);
  const QFileInfo file(value.toQString());
  if (!value.isEmpty() && file.isFile())
    CVyUtils::setWorkingDirPath(file.absolutePath());
}

void CVyStartupSwitches::SetSupportFolders(const CVyString& text)
{
  m_aSupportFolders = splitAtSemicolon(text);
}

void CVyStartupSwitches::SetDrawingFile(const CVyString& text)
{
  // The single member holds the latest drawing while the list collects them all: after "a.dwg
  // b.dwg" the member is b.dwg and the list has both. An empty text clears the member but adds
  // nothing to the list.
  m_sDrawingFile = withoutTrailingWhiteSpace(text);
  if (!m_sDrawingFile.isEmpty())
    m_aDrawingFiles.push_back(m_sDrawingFile);
}

void CVyStartupSwitches::SetCloudStorageUrl(const CVyString& text)
{
  m_sCloudStorageUrl = withoutTrailingWhiteSpace(text);
}

const CVyString& CVyStartupSwitches::GetScript() const
{
  // Without a hub the name is returned as typed and not marked as resolved, so a later call can
  // still search for it.
  if (m_sScript.isEmpty() || HasValid(ResolvedValue::Script) || !hub())
    return m_sScript;
  const CVyString found = findFile(m_sScript);
  // Must come before the assignment below, which replaces the typed name that the message shows.
  // After a miss the member is empty, so later calls return early and do not report again.
  if (found.isEmpty())
    reportMissing("Cannot find script %1", m_sScript);
  m_sScript = found;
  SetHasValid(ResolvedValue::Script);
  return m_sScript;
}

// Gives the full path of a relative name that is a file in the current folder. An absolute name or
// a missing file gives an empty text.
CVyString CVyStartupSwitches::StartFolderFile(const CVyString& name)
{
  const QFileInfo here(name.toQString());
  return here.isRelative() && here.isFile() ? CVyString(QDir::cleanPath(here.absoluteFilePath())) : CVyString();
}

const CVyString& CVyStartupSwitches::GetTemplate() const
{
  if (m_sTemplate.isEmpty() || HasValid(ResolvedValue::Template) || !hub())
    return m_sTemplate;
  // A file in the current folder goes before one that the hub's search would find.
  const CVyString local = StartFolderFile(m_sTemplate);
  const CVyString found = local.isEmpty() ? findFile(m_sTemplate) : local;
  if (found.isEmpty())
    reportMissing("Cannot find drawing %1.", m_sTemplate);
  m_sTemplate = found;
  SetHasValid(ResolvedValue::Template);
  return m_sTemplate;
}

// Resolves only the latest drawing; the names in the drawing list stay as they were given.
const CVyString& CVyStartupSwitches::GetDrawingFile() const
{
  if (m_sDrawingFile.isEmpty() || HasValid(ResolvedValue::DrawingFile) || !hub())
    return m_sDrawingFile;
  const CVyString found = findFile(m_sDrawingFile);
  if (found.isEmpty())
    reportMissing("Cannot find drawing %1.", m_sDrawingFile);
  m_sDrawingFile = found;
  SetHasValid(ResolvedValue::DrawingFile);
  return m_sDrawingFile;
}

const CVyString& CVyStartupSwitches::GetSheetSet() const
{
  // No hub is needed here, because the path is made absolute against the current folder and not
  // searched for.
  if (m_sSheetSet.isEmpty() || HasValid(ResolvedValue::SheetSet))
    return m_sSheetSet;
  const QFileInfo file(m_sSheetSet.toQString());
  if (!file.isFile())
    reportMissing("Cannot find paper set %1", m_sSheetSet);
  // The path is kept even when the file is missing: the sheet group module reports it again.
  m_sSheetSet = CVyString(QDir::toNativeSeparators(file.absoluteFilePath()));
  // The path stays filled after a miss, so this mark alone keeps the message from coming up at
  // every call.
  SetHasValid(ResolvedValue::SheetSet);
  return m_sSheetSet;
}

bool CVyStartupSwitches::IsLogging() const
{
  // Only a positive answer is remembered; while it is false, each call looks in the settings
  // again.
  if (m_bLogging)
    return true;
  const CVyResources* resources = GetVyResources();
  if (!resources)
    return false;
  // The organisation under which the program's Qt settings are kept.
  const QString organisation = CVyUtilsResources::resourceStringSimplified(resources->GetCompanyName());
  QSettings settings(organisation, QStringLiteral("Logging"));
  // The presence of the key decides; its value is not read.
  m_bLogging = settings.contains(QStringLiteral("log_enabled"));
  return m_bLogging;
}
