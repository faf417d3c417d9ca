#include <dlfcn.h>

#include <atomic>

#include <QCoreApplication>
#include <QFile>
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
  return true;
}
