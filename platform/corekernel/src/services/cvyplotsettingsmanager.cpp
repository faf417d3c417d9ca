/*
 * Holds one program-wide pointer to a plot settings manager and one to an ARX engine, both read
 * and written atomically. The setters take no ownership: they do not delete the object they
 * replace.
 */
#include <atomic>

#include "cvyarxengine.h"
#include "cvyplotsettingsmanager.h"

namespace
{
std::atomic<CVyPlotSettingsManager*> g_plotSettingsManager{nullptr};
std::atomic<CVyARXEngine*> g_arxEngine{nullptr};
} // namespace

CVyPlotSettingsManager::~CVyPlotSettingsManager()
{
  // A manager going away must not stay installed behind a dangling pointer.
  CVyPlotSettingsManager* self = this;
  // A failed exchange overwrites self, hence the local copy; if another manager has been installed
  // since, that one stays.
  g_plotSettingsManager.compare_exchange_strong(self, nullptr);
}

CVyPlotSettingsManager* CVyPlotSettingsManager::GetManager() { return g_plotSettingsManager.load(); }

void CVyPlotSettingsManager::SetManager(CVyPlotSettingsManager* manager)
{
  g_plotSettingsManager.store(manager);
}

QString CVyPlotSettingsManager::GetActiveConfigurationName(const OdDbObjectId&) const { return QString(); }

CVyARXEngine::~CVyARXEngine()
{
  CVyARXEngine* self = this;
  g_arxEngine.compare_exchange_strong(self, nullptr);
}

void CVyARXEngine::OnObjectDestroyed(const OdDbObject*) {}

CVyARXEngine* GetVyARXEngine() { return g_arxEngine.load(); }

void SetVyARXEngine(CVyARXEngine* engine) { g_arxEngine.store(engine); }
