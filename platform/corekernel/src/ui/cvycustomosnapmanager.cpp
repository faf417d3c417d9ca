#include "cvycustomosnapmanager.h"

#include <algorithm>

namespace
{
bool matches(const CVyCustomOsnapMode* mode, const CVyString& name)
{
  if (name.isEmpty())
    return false;
  const QString wanted = name.toQString();
  const QString local = mode->localModeString().toQString();
  QString global = mode->globalModeString().toQString();
  if (local.compare(wanted, Qt::CaseInsensitive) == 0 || global.compare(wanted, Qt::CaseInsensitive) == 0)
    return true;
  if (global.startsWith(QLatin1Char('_')))
    global.remove(0, 1);
  return !global.isEmpty() && global.compare(wanted, Qt::CaseInsensitive) == 0;
}
} // namespace

CVyCustomOsnapMode::CVyCustomOsnapMode(const CVyString& localName, const CVyString& globalName)
  : m_localName(localName), m_globalName(globalName)
{}

CVyCustomOsnapMode::~CVyCustomOsnapMode() = default;

CVyString CVyCustomOsnapMode::localModeString() const { return m_localName; }

CVyString CVyCustomOsnapMode::globalModeString() const { return m_globalName; }

bool CVyCustomOsnapManager::addCustomOsnapMode(CVyCustomOsnapMode* mode)
{
  if (!mode)
    return false;
  for (const Entry& entry : m_modes)
    if (entry.mode == mode || matches(entry.mode, mode->localModeString()) ||
        matches(entry.mode, mode->globalModeString()))
      return false;
  m_modes.push_back(Entry{mode, false});
  return true;
}

bool CVyCustomOsnapManager::removeCustomOsnapMode(CVyCustomOsnapMode* mode)
{
  const auto it =
    std::find_if(m_modes.begin(), m_modes.end(), [mode](const Entry& e) { return e.mode == mode; });
  if (it == m_modes.end())
    return false;
  m_modes.erase(it);
  return true;
}

std::vector<CVyCustomOsnapMode*> CVyCustomOsnapManager::getAllModes() const
{
  std::vector<CVyCustomOsnapMode*> modes;
  modes.reserve(m_modes.size());
  for (const Entry& entry : m_modes)
    modes.push_back(entry.mode);
  return modes;
}

CVyCustomOsnapMode* CVyCustomOsnapManager::getCustomOsnapMode(const CVyString& name) const
{
  const Entry* entry = find(name);
  return entry ? entry->mode : nullptr;
}

bool CVyCustomOsnapManager::activateOsnapMode(const CVyString& name)
{
  Entry* entry = find(name);
  if (!entry)
    return false;
  entry->active = true;
  return true;
}

bool CVyCustomOsnapManager::deactivateOsnapMode(const CVyString& name)
{
  Entry* entry = find(name);
  if (!entry)
    return false;
  entry->active = false;
  return true;
}

bool CVyCustomOsnapManager::isActiveOsnapMode(const CVyString& name) const
{
  const Entry* entry = find(name);
  return entry && entry->active;
}

bool CVyCustomOsnapManager::isActiveOsnapMode(const CVyCustomOsnapMode* mode) const
{
  for (const Entry& entry : m_modes)
    if (entry.mode == mode)
      return entry.active;
  return false;
}

bool CVyCustomOsnapManager::anyActive() const
{
  return std::any_of(m_modes.begin(), m_modes.end(), [](const Entry& e) { return e.active; });
}

CVyCustomOsnapManager::Entry* CVyCustomOsnapManager::find(const CVyString& name)
{
  for (Entry& entry : m_modes)
    if (matches(entry.mode, name))
      return &entry;
  return nullptr;
}

const CVyCustomOsnapManager::Entry* CVyCustomOsnapManager::find(const CVyString& name) const
{
  return const_cast<CVyCustomOsnapManager*>(this)->find(name);
}

CVyCustomOsnapManager* GetVyCustomOsnapManager()
{
  static CVyCustomOsnapManager s_manager;
  return &s_manager;
}

CVyCustomOsnapManager* GetVyCustomOsnapManagerImpl() { return GetVyCustomOsnapManager(); }
