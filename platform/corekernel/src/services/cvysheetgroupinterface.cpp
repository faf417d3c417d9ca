#include "cvysheetgroupinterface.h"

#include <atomic>
#include <mutex>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DbDatabase.h"
#include "DbField.h"
#include "OdVariant.h"
#include "OdError.h"
#include "ResBuf.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "cvydocument.h"
#include "vythreadutils.h"

namespace
{
std::atomic<CVySheetGroupInterface*> g_instance{nullptr};
CVySheetGroupInterface::StartupSwitches g_switches;
std::atomic<bool> g_publishRunning{false};
// The package names of the pack-and-go command running now.
std::map<QString, QString> g_packageNames;

// The text between the quotes of name("...") at the start of the rest; empty when it is not there.
bool takeCall(std::wstring& rest, const wchar_t* name, std::wstring& argument)
{
  const std::wstring head = std::wstring(name) + L"(\"";
  if (rest.compare(0, head.size(), head) != 0)
    return false;
  const std::size_t end = rest.find(L"\")", head.size());
  if (end == std::wstring::npos)
    return false;
  argument = rest.substr(head.size(), end - head.size());
  rest.erase(0, end + 2);
  if (!rest.empty() && rest[0] == L'.')
    rest.erase(0, 1);
  return true;
}
} // namespace

// The sheet set field codes ("%<\AcSm Sheet.Number>%",
// "%<\AcSm Database("f").SheetSet("h").Component("c").Title \href ...>%") answered by the
// published sheet set service. Without a service, or when it finds nothing, the field keeps its
// text.
class CVySheetSetFieldEvaluator : public OdFdFieldEvaluator
{
public:
  OdString evaluatorId() const override { return OdString(L"AcSm"); }
  void evaluate(const OdString& arguments, const OdDbField* pField, OdDbDatabase* pDb,
                OdFdFieldResult& result) const override
  {
    CVySheetGroupInterface* service = GetVySheetSetInterface();
    if (!service || !pField) {
      result.setEvaluationStatus(OdDbField::kEvaluatorNotFound);
      return;
    }
    // The service and the palette's sheet sets belong to the main thread; a drawing read on
    // another keeps its fields' values until its document asks for them there.
    if (!VyThreadUtils::IsMainThread()) {
      if (pDb && pDb->isDatabaseLoading())
        CVySheetGroupInterface::QueueFieldReadOffMainThread(pDb, pField->objectId().getHandle());
      result.setEvaluationStatus(OdDbField::kNotYetEvaluated);
      return;
    }
    std::wstring rest(arguments.c_str());
    rest.erase(0, rest.find_first_not_of(L" \t"));
    std::wstring file, sheetSet, component;
    OdString objectType;
    // The calls' quoted texts may hold blanks (a sheet set in "My Sets"); a link after the
    // property is not read.
    const bool calls = takeCall(rest, L"Database", file) && takeCall(rest, L"SheetSet", sheetSet);
    const bool inComponent = calls && takeCall(rest, L"Component", component);
    rest = rest.substr(0, rest.find_first_of(L" \t"));
    if (calls) {
      objectType = inComponent ? OdString(L"Component") : OdString(L"TmpCSheetSet");
      // The field is open for its evaluation; the code's path becomes its data.
      auto* field = const_cast<OdDbField*>(pField);
      if (field->getData(OdString(L"SheetSetFile")).isEmpty())
        field->setData(OdString(L"SheetSetFile"), OdString(file));
      field->setData(OdString(L"SheetSetId"), OdString(sheetSet));
      if (!component.empty())
        field->setData(OdString(L"SheetSetCompId"), OdString(component));
    } else {
      const std::size_t dot = rest.find(L'.');
      if (dot == std::wstring::npos) {
        result.setEvaluationStatus(OdDbField::kSyntaxError);
        return;
      }
      objectType = OdString(rest.substr(0, dot));
      rest.erase(0, dot + 1);
    }
    OdVariant value;
    const int answer =
      service->evaluate(const_cast<OdDbField*>(pField), 0, pDb, &result, objectType, OdString(rest), value);
    if (answer != 0)
      return;
    switch (value.varType()) {
    case OdVariant::kDouble:
      result.setFieldValue(OdString(QString::number(value.getDouble()).toStdWString()));
      break;
    case OdVariant::kBool:
    case OdVariant::kInt8:
    case OdVariant::kInt16:
    case OdVariant::kInt32:
    case OdVariant::kInt64:
      result.setFieldValue(OdString(QString::number(value.getInt32()).toStdWString()));
      break;
    default:
      result.setFieldValue(value.getString());
    }
    result.setEvaluationStatus(OdDbField::kSuccess);
  }
};

namespace
{
OdStaticRxObject<CVySheetSetFieldEvaluator>& evaluator()
{
  static OdStaticRxObject<CVySheetSetFieldEvaluator> s_evaluator;
  return s_evaluator;
}
} // namespace

CVySheetGroupInterfaceReactor::~CVySheetGroupInterfaceReactor() = default;

void CVySheetGroupInterface::SetSheetGroupStartupSwitches(const StartupSwitches& switches)
{
  g_switches = switches;
}

CVySheetGroupInterface::StartupSwitches CVySheetGroupInterface::GetSheetGroupStartupSwitches()
{
  return g_switches;
}

namespace
{
// Bounded: a drawing read but never made a document (an xref, a preview) leaves its list.
constexpr std::size_t kMaxQueuedDrawings = 256;
constexpr std::size_t kMaxQueuedFields = 10000;
std::mutex g_queuedMutex;
std::map<const OdDbDatabase*, std::vector<OdDbHandle>> g_queuedOffMain;
} // namespace

void CVySheetGroupInterface::QueueFieldReadOffMainThread(const OdDbDatabase* db, const OdDbHandle& field)
{
  std::lock_guard<std::mutex> lock(g_queuedMutex);
  if (!g_queuedOffMain.count(db) && g_queuedOffMain.size() >= kMaxQueuedDrawings)
    g_queuedOffMain.clear();
  std::vector<OdDbHandle>& handles = g_queuedOffMain[db];
  if (handles.size() < kMaxQueuedFields)
    handles.push_back(field);
}

std::vector<OdDbHandle> CVySheetGroupInterface::TakeFieldsReadOffMainThread(const OdDbDatabase* db)
{
  std::lock_guard<std::mutex> lock(g_queuedMutex);
  auto found = g_queuedOffMain.find(db);
  if (found == g_queuedOffMain.end())
    return {};
  std::vector<OdDbHandle> handles = std::move(found->second);
  g_queuedOffMain.erase(found);
  return handles;
}

bool CVySheetGroupInterface::IsPublishAlreadyRunning() { return g_publishRunning.load(); }

void CVySheetGroupInterface::SetPublishAlreadyRunning(bool running) { g_publishRunning = running; }

namespace
{
bool isPrivateFolder(const QString& folder)
{
  struct stat st;
  const QByteArray path = QFile::encodeName(folder);
  return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

// A name in the package or below the temporary folder: forward slashes, no empty, "." or ".."
// parts, so that it stays where it is put.
QString containedName(const QString& name)
{
  QStringList parts;
  for (const QString& part : QDir::fromNativeSeparators(name).split(QLatin1Char('/'), QString::SkipEmptyParts))
    if (part != QLatin1String(".") && part != QLatin1String(".."))
      parts << part;
  return parts.join(QLatin1Char('/'));
}
} // namespace

QString CVySheetGroupInterface::GetPrivateRuntimeFolder()
{
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
    return QDir::cleanPath(runtime);
  const QString own = QDir::tempPath() + QStringLiteral("/noru-") + QString::number(::getuid());
  const QByteArray path = QFile::encodeName(own);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    return QString();
  // Someone else's folder of that name, or one left open to others, is never used.
  return isPrivateFolder(own) ? own : QString();
}

QString CVySheetGroupInterface::GetTempLocationForPnG()
{
  const QString runtime = GetPrivateRuntimeFolder();
  return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/PackAndGo");
}

void CVySheetGroupInterface::SetPackageNamesForPnG(const std::map<QString, QString>& names)
{
  g_packageNames = names;
}

void CVySheetGroupInterface::ClearPackageNamesForPnG() { g_packageNames.clear(); }

QString CVySheetGroupInterface::GetZipFileNameForPnG(const QString& filePath, unsigned short filePathOption,
                                                     const QDir& root, const QString& baseFolder)
{
  const QString path = QDir::cleanPath(QDir::fromNativeSeparators(filePath));
  if (const auto named = g_packageNames.find(path); named != g_packageNames.end())
    return named->second;
  const QString fileName = QFileInfo(path).fileName();
  if (filePathOption == 0)
    return fileName;
  const auto below = [&](const QString& folder) {
    if (folder.isEmpty())
      return QString();
    const QString relative = QDir(folder).relativeFilePath(path);
    return relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") ||
               QDir::isAbsolutePath(relative)
             ? QString()
             : containedName(relative);
  };
  QString name = below(root.absolutePath());
  if (name.isEmpty())
    name = below(baseFolder);
  return name.isEmpty() ? fileName : name;
}

QString CVySheetGroupInterface::GetTempDrawingFileNameForPnG(const QString& filePath, const QString& zipName,
                                                             unsigned short saveFormat)
{
  Q_UNUSED(saveFormat) // the copy keeps the drawing's own format; the command converts it
  const QString folder = GetTempLocationForPnG();
  QString name = containedName(zipName);
  if (name.isEmpty())
    name = containedName(QFileInfo(filePath).fileName());
  if (folder.isEmpty() || name.isEmpty())
    return QString();
  return folder + QStringLiteral("/drawings/") + name;
}

CVySheetGroupInterface* GetVySheetSetInterface() { return g_instance.load(); }

CVySheetGroupInterface::CVySheetGroupInterface()
{
  g_instance.store(this);
  // Sheet set fields are evaluated while a service is published.
  OdFdFieldEngine::instance().registerEvaluator(&evaluator());
}

CVySheetGroupInterface::~CVySheetGroupInterface()
{
  // Only the published instance withdraws itself.
  CVySheetGroupInterface* self = this;
  if (g_instance.compare_exchange_strong(self, nullptr))
    OdFdFieldEngine::instance().unregisterEvaluator(OdString(L"AcSm"));
}

CVySheetGroupDocumentEvent::CVySheetGroupDocumentEvent(CVyDocument* document)
  : QEvent(QEvent::Type(kType)), m_document(document)
{}

CVySheetGroupDocumentEvent::~CVySheetGroupDocumentEvent() = default;

CVyDocument* CVySheetGroupDocumentEvent::document() const { return m_document.get(); }

namespace
{
CVySettings* currentProfileSettings()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

// One key per file, whatever characters its path holds.
CVyString pageLayoutChoiceKey(const QString& file)
{
  const QByteArray path = QFileInfo(file).absoluteFilePath().toUtf8();
  return CVyString(QStringLiteral("PageLayouts_") +
                   QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex()));
}
// A choice longer than this is no list of configuration names.
constexpr int kMaxChoiceLength = 64 * 1024;
} // namespace

bool CVySheetGroupInterface::ReadPageLayoutChoice(const QString& pageLayoutFile, QStringList* names)
{
  CVySettings* settings = currentProfileSettings();
  const CVyString group(PublishOptionsGroup());
  const CVyString key = pageLayoutChoiceKey(pageLayoutFile);
  if (!settings || pageLayoutFile.isEmpty() || !settings->HasKey(group, key))
    return false;
  try {
    OdResBufPtr value = settings->Read(group, key, CVySettings::kText);
    const QString text =
      value.isNull() ? QString()
                     : QString::fromWCharArray(value->getString().c_str(), value->getString().getLength());
    if (text.size() > kMaxChoiceLength)
      return false;
    if (names)
      *names = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
  } catch (const OdError&) {
    return false; // a value of another kind is no choice
  }
}

void CVySheetGroupInterface::WritePageLayoutChoice(const QString& pageLayoutFile, const QStringList& names)
{
  CVySettings* settings = currentProfileSettings();
  if (!settings || pageLayoutFile.isEmpty())
    return;
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
  value->setString(OdString(names.join(QLatin1Char('\n')).toStdWString().c_str()));
  settings->Write(CVyString(PublishOptionsGroup()), pageLayoutChoiceKey(pageLayoutFile), value);
}
