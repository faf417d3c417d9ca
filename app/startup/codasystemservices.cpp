#include "codasystemservices.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QWidget>

#include "OdAssert.h"
#include "OdError.h"
#include "RxModule.h"
#include "cvyaccessors.h"
#include "cvyeventprocessor.h"
#include "cvyfilebuf.h"
#include "cvylogging.h"
#include "cvymainframe.h"
#include "cvysecurity.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "cvyviewdrawcontextimpl.h"
#include "vythreadutils.h"

namespace
{
// A file time as the SDK interface carries it: an unsigned 32-bit count of seconds, widened.
OdInt64 fileTime(const QDateTime& time)
{
  if (!time.isValid())
    return -1;
  const qint64 seconds = time.toSecsSinceEpoch();
  if (seconds < 0 || seconds > static_cast<qint64>(std::numeric_limits<OdUInt32>::max()))
    return static_cast<OdInt64>(std::numeric_limits<OdUInt32>::max());
  return seconds;
}

// Files approved for the loads running on this thread, innermost last.
thread_local std::vector<std::pair<OdString, OdString>> t_approvedFiles;

class ApprovedFileScope
{
public:
  ApprovedFileScope(const OdString& name, const OdString& file) { t_approvedFiles.emplace_back(name, file); }
  ~ApprovedFileScope() { t_approvedFiles.pop_back(); }
  ApprovedFileScope(const ApprovedFileScope&) = delete;
  ApprovedFileScope& operator=(const ApprovedFileScope&) = delete;
};

// The status text, the scene lock and the SDK's assertion handler of one load, put back however
// the load ends.
class LoadScope
{
public:
  explicit LoadScope(const OdString& name)
  {
    if (VyThreadUtils::IsMainThread()) {
      CVySystemServices* hub = GetVySystemServices();
      if (CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr)
        m_statusBar = frame->GetStatusBar();
    }
    // Only the outermost load takes the lock; a nested one finds it taken.
    if (!CVyViewDrawContextImpl::IsSceneUpdatingLocked()) {
      CVyViewDrawContextImpl::LockSceneUpdate(true);
      m_tookSceneLock = true;
    }
    if (m_statusBar && m_tookSceneLock && !CVyEventHelperInfo::Get()->IsPaintEvent()) {
      m_savedText = m_statusBar->GetText(true);
      m_statusBar->SetText(QCoreApplication::translate("CODASystemServices", "Loading %1...")
                             .arg(QString::fromStdWString(name.str())),
                           true);
      m_showsText = true;
      repaint();
    }
  }

  ~LoadScope()
  {
    if (m_assertHandlerSwapped)
      odSetAssertFunc(m_savedAssertHandler);
    if (m_showsText) {
      m_statusBar->SetText(m_savedText, true);
      repaint();
    }
    if (m_tookSceneLock)
      CVyViewDrawContextImpl::LockSceneUpdate(false);
  }

  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

  void silenceAssertions()
  {
    m_savedAssertHandler = odSetAssertFunc(nullptr);
    m_assertHandlerSwapped = true;
  }

  void restoreAssertions()
  {
    odSetAssertFunc(m_savedAssertHandler);
    m_assertHandlerSwapped = false;
  }

private:
  void repaint()
  {
    // At once: the event loop does not run while a module loads.
    if (QWidget* widget = m_statusBar->GetVyWidget())
      widget->repaint();
  }

  CVyStatusBar* m_statusBar = nullptr;
  CVyString m_savedText;
  bool m_tookSceneLock = false;
  bool m_showsText = false;
  bool m_assertHandlerSwapped = false;
  OdAssertFuncPtr m_savedAssertHandler = nullptr;
};

void writeLog(const QString& line)
{
  VyLogging::CVyLogging::instance()->WriteToLog(line, QString::fromLatin1(VyLogging::kSystemLogChannel));
}

QString toQString(const OdString& text) { return QString::fromStdWString(text.str()); }
} // namespace

CODASystemServices::CODASystemServices() { std::srand(static_cast<unsigned int>(std::time(nullptr))); }

CODASystemServices::~CODASystemServices() = default;

OdStreamBufPtr CODASystemServices::createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                                              Oda::FileShareMode shareMode,
                                              Oda::FileCreationDisposition creationDisposition)
{
  if (fileName.isEmpty())
    throw OdError(eNoFileName);
  CVyFileBufPtr buffer = CVyFileBuf::createObject();
  // The kernel takes the disposition before the share mode.
  if (!buffer->Open(CVyString(fileName), static_cast<OdUInt32>(accessMode),
                    static_cast<OdUInt32>(creationDisposition), static_cast<OdUInt32>(shareMode)))
    throw OdError(eCantOpenFile);
  return OdStreamBufPtr(buffer.get());
}

bool CODASystemServices::accessFile(const OdString& fileName, int accessMode)
{
  const unsigned int mode = static_cast<unsigned int>(accessMode);
  int flags = QIODevice::NotOpen;
  if (mode & Oda::kFileRead)
    flags |= QIODevice::ReadOnly;
  if (mode & Oda::kFileWrite)
    flags |= QIODevice::WriteOnly | QIODevice::Append;
  return CVyFile::access(CVyString(fileName), flags);
}

OdInt64 CODASystemServices::getFileCTime(const OdString& fileName)
{
  const QFileInfo info(toQString(fileName));
  if (fileName.isEmpty() || !info.exists())
    return -1;
  // Not every Linux file system keeps a birth time; the status-change time stands in.
  const QDateTime born = info.birthTime();
  return fileTime(born.isValid() ? born : info.metadataChangeTime());
}

OdInt64 CODASystemServices::getFileMTime(const OdString& fileName)
{
  const QFileInfo info(toQString(fileName));
  if (fileName.isEmpty() || !info.exists())
    return -1;
  return fileTime(info.lastModified());
}

OdInt64 CODASystemServices::getFileSize(const OdString& fileName)
{
  const QFileInfo info(toQString(fileName));
  if (fileName.isEmpty() || !info.exists())
    return -1;
  return info.size();
}

OdCodePageId CODASystemServices::systemCodePage() const
{
  if (CVySystemServices* hub = GetVySystemServices())
    return hub->GetSystemCodepage();
  return OdRxSystemServices::systemCodePage();
}

void CODASystemServices::warning(const char* warnVisGroup, const OdString& message)
{
  // Font substitutions are routine and not worth the user's attention.
  if (warnVisGroup && *warnVisGroup && QByteArray(warnVisGroup) == "FNTSUBST")
    return;
  CVyString text(message);
  text += L"\n";
  text.replace(CVyString(L"AcDb"), CVyString());
  text.replace(CVyString(L"AUDIT"), CVyString(L"CHECK"));
  CVySystemServices* hub = GetVySystemServices();
  if (hub && VyThreadUtils::IsMainThread())
    hub->WriteLine(text, nullptr, false);
}

OdResult CODASystemServices::initModelerLibrary() { return eNotImplementedYet; }

OdResult CODASystemServices::uninitModelerLibrary() { return eNotImplementedYet; }

CVyString CODASystemServices::createModuleName(const CVyString& name) const { return name; }

OdString CODASystemServices::findModule(const OdString& moduleName)
{
  for (auto it = t_approvedFiles.rbegin(); it != t_approvedFiles.rend(); ++it)
    if (it->first == moduleName)
      return it->second;
  return OdRxSystemServices::findModule(moduleName);
}

OdRxModule* CODASystemServices::loadModule(const OdString& moduleName, bool silent)
{
  const OdString name = createModuleName(CVyString(moduleName)).toOdString();
  if (name.isEmpty())
    return nullptr;
  {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    auto it = m_loadedModules.find(name);
    if (it != m_loadedModules.end())
      return it->second;
  }

  // The trust test judges the very file the SDK's loader would open (links resolved), and the
  // loader is then held to that file. A name that stands for no file (a module built into the
  // program, or none at all) is judged as given.
  const OdString found = OdRxSystemServices::findModule(name);
  const OdString file =
    found.isEmpty() ? OdString() : OdString(QFileInfo(toQString(found)).canonicalFilePath().toStdWString());
  if (CVySecurity* security = GetVySecurity()) {
    if (!security->IsPathTrusted(CVyString(file.isEmpty() ? name : file)))
      return nullptr;
  }

  OdRxModule* module = nullptr;
  {
    LoadScope scope(name);
    writeLog(QStringLiteral("Loading %1").arg(toQString(name)));
    const ApprovedFileScope approved(name, file);
    scope.silenceAssertions();
    try {
      module = OdRxSystemServices::loadModule(name, silent);
    } catch (...) {
      scope.restoreAssertions();
      writeLog(QStringLiteral("  --> failed"));
      throw;
    }
    scope.restoreAssertions();
    writeLog(QStringLiteral("  --> %1").arg(module ? QStringLiteral("succeeded") : QStringLiteral("failed")));
  }

  if (module) {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_loadedModules[name] = module;
  }
  return module;
}

void CODASystemServices::unloadModule(OdRxModule* module)
{
  if (!module) {
    OdRxSystemServices::unloadModule(module); // raises the SDK's error
    return;
  }
  const OdString key = createModuleName(CVyString(module->moduleName())).toOdString();
  {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    if (m_loadedModules.erase(key) == 0)
      m_loadedModules.erase(OdString(QFileInfo(toQString(key)).fileName().toStdWString()));
    // Whatever name it was loaded under, the cache must never answer a module that is gone.
    for (auto it = m_loadedModules.begin(); it != m_loadedModules.end();) {
      if (it->second == module)
        it = m_loadedModules.erase(it);
      else
        ++it;
    }
  }
  writeLog(QStringLiteral("Unloading %1").arg(toQString(key)));
  OdRxSystemServices::unloadModule(module);
}
