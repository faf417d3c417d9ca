#include <atomic>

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
