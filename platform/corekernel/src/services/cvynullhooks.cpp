#include <dlfcn.h>

#include <atomic>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvysecurity.h"
#include "cvysystemservices.h"

#include "cvyautomationapimanager.h"
#include "qpxresbuf.h"
#include "cvycloudstorageprotocolhandler.h"
#include "RxModuleUnloads.h"

namespace
{
std::atomic<CVyAutomationApiManager*> g_automationApi{nullptr};
} // namespace

CVyAutomationApiManager::~CVyAutomationApiManager() = default;
CVyCloudStorageProtocolHandler::~CVyCloudStorageProtocolHandler() = default;

void SetVyAutomationApiManager(CVyAutomationApiManager* manager) { g_automationApi = manager; }

CVyAutomationApiManager* GetVyAutomationApiManager() { return g_automationApi.load(); }

namespace
{
void reportAddIn(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text), nullptr, false);
}
} // namespace

CVyAddInLibraryManager::~CVyAddInLibraryManager() { Uninit(); }

namespace
{
std::atomic<CVyAddInUnloadHandler> g_unloadHandler{nullptr};

int sendMessage(void* handle, int message)
{
  auto function = reinterpret_cast<CVyAddInMessageFunction>(dlsym(handle, kVyAddInMessageFunction));
  return function ? function(message, nullptr) : QPX_OK;
}
} // namespace

void SetVyAddInUnloadHandler(CVyAddInUnloadHandler handler) { g_unloadHandler = handler; }

void CVyAddInLibraryManager::Uninit()
{
  // The last loaded goes first; each hears it goes, and what it left with the program goes too.
  while (!m_handles.empty()) {
    void* handle = m_handles.back();
    const QString file = m_files.empty() ? QString() : m_files.back();
    m_handles.pop_back();
    if (!m_files.empty())
      m_files.pop_back();
    sendMessage(handle, kVyAddInUnload);
    if (CVyAddInUnloadHandler handler = g_unloadHandler.load())
      handler(CVyString(file));
    dlclose(handle);
    odrxNoteModuleUnloaded();
  }
}

bool CVyAddInLibraryManager::LoadLibrary(const CVyString& path)
{
  // An add-in is code that runs in the program: the name is resolved once, only trusted folders
  // may give it, and the file judged is the file opened.
  const QString given = path.toQString();
  QString file;
  const QString refusal = GetVySecurity()
                            ? VyCodeFileRefusal(given, &file)
                            : QCoreApplication::translate("CVySecurity", "it is not in a trusted folder");
  if (!refusal.isEmpty()) {
    reportAddIn(
      QCoreApplication::translate("CVyAddInLibraryManager", "The add-in %1 could not be loaded: %2.")
        .arg(file.isEmpty() ? given : file, refusal));
    return false;
  }
  void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    reportAddIn(QCoreApplication::translate("CVyAddInLibraryManager", "The add-in %1 could not be loaded: %2")
                  .arg(file, QString::fromLocal8Bit(reason ? reason : "unknown reason")));
    return false;
  }
  m_handles.push_back(handle);
  m_files.push_back(QFileInfo(file).absoluteFilePath());
  // The add-in registers its functions and hooks as it hears it is loaded; one that refuses goes.
  if (sendMessage(handle, kVyAddInLoad) == QPX_ERROR) {
    reportAddIn(QCoreApplication::translate("CVyAddInLibraryManager", "The add-in %1 refused to load.").arg(file));
    m_handles.pop_back();
    m_files.pop_back();
    if (CVyAddInUnloadHandler handler = g_unloadHandler.load())
      handler(CVyString(QFileInfo(file).absoluteFilePath()));
    dlclose(handle);
    odrxNoteModuleUnloaded();
    return false;
  }
  return true;
}
