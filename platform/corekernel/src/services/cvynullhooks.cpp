#include <dlfcn.h>

#include <atomic>

#include <QCoreApplication>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvysecurity.h"
#include "cvysystemservices.h"

#include "cvyautomationapimanager.h"
#include "cvycloudstorageprotocolhandler.h"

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

void CVyAddInLibraryManager::Uninit()
{
  for (auto it = m_handles.rbegin(); it != m_handles.rend(); ++it)
    dlclose(*it);
  m_handles.clear();
}

bool CVyAddInLibraryManager::LoadLibrary(const CVyString& path)
{
  const QString file = path.toQString();
  if (!QFileInfo(file).isFile()) {
    reportAddIn(QCoreApplication::translate("CVyAddInLibraryManager",
                                            "The add-in %1 could not be loaded: no such file.")
                  .arg(file));
    return false;
  }
  // An add-in is code that runs in the program: only trusted folders may give it.
  CVySecurity* security = GetVySecurity();
  if (!security || !security->IsPathTrusted(path)) {
    reportAddIn(QCoreApplication::translate("CVyAddInLibraryManager",
                                            "The add-in %1 was not loaded: it is not in a trusted folder.")
                  .arg(file));
    return false;
  }
  void* handle = dlopen(QFileInfo(file).absoluteFilePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    reportAddIn(QCoreApplication::translate("CVyAddInLibraryManager", "The add-in %1 could not be loaded: %2")
                  .arg(file, QString::fromLocal8Bit(reason ? reason : "unknown reason")));
    return false;
  }
  m_handles.push_back(handle);
  return true;
}
