/*
 * Holds plot settings in memory, one list per database, behind a single mutex, with the default
 * storage type in an atomic beside it. Within a list, names are unique regardless of case. The
 * database pointer is only a key and is not dereferenced, so a list stays until it is removed by
 * that pointer.
 */
#include "cvyplotsettingsbase.h"

#include <atomic>
#include <map>
#include <mutex>

namespace
{
std::atomic<int> g_storageType{CVyPlotSettingsBase::kStoragePrintConfigurations};

std::mutex g_storeMutex;
std::map<const OdDbDatabase*, CVyPlotSettingsList>& store()
{
  static std::map<const OdDbDatabase*, CVyPlotSettingsList> s_store;
  return s_store;
}
} // namespace

int CVyPlotSettingsBase::defaultStorageType() { return g_storageType.load(); }

void CVyPlotSettingsBase::setDefaultStorageType(int type) { g_storageType.store(type); }

CVyPlotSettingsList CVyPlotSettingsBase::availablePlotSettings(bool modelOnly, const OdDbDatabase* db)
{
  CVyPlotSettingsList result;
  if (!db)
    return result;
  std::lock_guard<std::mutex> lock(g_storeMutex);
  const auto found = store().find(db);
  if (found == store().end())
    return result;
  // The matches are copied out, so the caller can use them after the lock is released.
  for (const CVyPlotSettings& settings : found->second)
    if (!modelOnly || settings.isModel())
      result.push_back(settings);
  return result;
}

void CVyPlotSettingsBase::storePlotSettings(const OdDbDatabase* db, const CVyPlotSettings& settings)
{
  if (!db || settings.getName().isEmpty())
    return;
  std::lock_guard<std::mutex> lock(g_storeMutex);
  CVyPlotSettingsList& list = store()[db];
  for (CVyPlotSettings& existing : list)
    if (existing.getName().compare(settings.getName(), Qt::CaseInsensitive) == 0) {
      // Replacing in place keeps the entry's position in the list.
      existing = settings;
      return;
    }
  list.push_back(settings);
}

void CVyPlotSettingsBase::removePlotSettings(const OdDbDatabase* db)
{
  std::lock_guard<std::mutex> lock(g_storeMutex);
  store().erase(db);
}
