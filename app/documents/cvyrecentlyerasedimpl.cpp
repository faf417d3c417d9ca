#include "documents/cvyrecentlyerasedimpl.h"

namespace
{
bool isTracked(const CVyString& name)
{
  static const wchar_t* const kNames[] = {L"_DELETE", L"_MAKEBLOCK", L"_EXPORTDRAWING", L"_-MAKEBLOCK",
                                          L"_-EXPORTDRAWING"};
  for (const wchar_t* tracked : kNames) {
    if (name == CVyString(tracked))
      return true;
  }
  return false;
}

bool dropsPublished(const CVyString& name)
{
  return name == CVyString(L"_UNDELETE") || name == CVyString(L"_CLOSECOMPONENT") ||
         name == CVyString(L"_SAVECOMPONENT");
}
} // namespace

void CVyRecentlyErasedImpl::SetDatabase(CVyDatabase* database, const OdDbDatabase* sdkDatabase)
{
  m_database = database;
  m_sdkDatabase = sdkDatabase;
}

void CVyRecentlyErasedImpl::Enable(bool on, const CVyString& globalName, bool commit)
{
  if (isTracked(globalName)) {
    m_enabled = on;
    if (commit && !on)
      m_published = m_pending;
    m_pending.clear();
  }
  if (!on && dropsPublished(globalName))
    m_published.clear();
}

void CVyRecentlyErasedImpl::objectErased(const OdDbDatabase* database, const OdDbObjectId& id, bool erasing)
{
  if (m_enabled && erasing && database && database == m_sdkDatabase)
    m_pending.push_back(id);
}
