// The system page's values that act outside its own group: the top-level window mode kept in the
// fixed profile, and the cap of every open document's command output.
#include "preferences/cvypreferencessystemimpl.h"

#include <QTextDocument>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "preferences/cvypreferenceshost.h"

CVyPreferencesSystemImpl::TopLevelMode_Strings::TopLevelMode_Strings()
  : group(L"mac_ui"), key(L"top_mode"), nextKey(L"top_mode_next"), pageGroup(s_GroupName),
    oldKey(L"TopLevelMode")
{}

namespace
{
CVyProfileManager* profileManager()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? services->GetVyProfileManager() : nullptr;
}

CVySettings* settingsOf(CVyProfile* profile) { return profile ? profile->GetSettings() : nullptr; }

bool hasKey(CVySettings* settings, const CVyString& group, const CVyString& key)
{
  return settings && settings->HasGroup(group) && settings->HasKey(group, key);
}
} // namespace

bool CVyPreferencesSystemImpl::GetTopLevelMode() const
{
  static const TopLevelMode_Strings names;
  CVyProfileManager* manager = profileManager();
  // Before the profile manager has started there is nothing to read: the mode is off.
  if (!manager)
    return false;
  CVySettings* fixed = settingsOf(manager->ProfileGetFixed());
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
  value->setInt32(0);
  if (hasKey(fixed, names.group, names.key)) {
    if (OdResBufPtr stored = fixed->Read(names.group, names.key, CVySettings::kInt32))
      value = stored;
  } else {
    // An older profile kept the mode itself: move it into the fixed profile once.
    CVySettings* current = settingsOf(manager->ProfileGetCurrent());
    if (hasKey(current, names.pageGroup, names.oldKey)) {
      if (OdResBufPtr stored = current->Read(names.pageGroup, names.oldKey, CVySettings::kInt32))
        value = stored;
      // Without the fixed profile's settings the old key stays, so the mode is not lost.
      if (fixed) {
        current->RemoveKey(names.pageGroup, names.oldKey);
        fixed->Write(names.group, names.key, value);
      }
    }
  }
  return value->getInt32() != 0;
}

void CVyPreferencesSystemImpl::SetTopLevelMode(const bool& value)
{
  static const TopLevelMode_Strings names;
  CVyProfileManager* manager = profileManager();
  CVySettings* fixed = manager ? settingsOf(manager->ProfileGetFixed()) : nullptr;
  if (!fixed)
    return;
  OdResBufPtr next = OdResBuf::newRb(OdResBuf::kRtInt32);
  next->setInt32(value ? 1 : 0);
  fixed->Write(names.group, names.nextKey, next);
}

void CVyPreferencesSystemImpl::SetOutputMaxLineCount(const int& value)
{
  m_OutputMaxLineCount = value;
  CVyPreferencesHost& host = CVyPreferencesHost::Get();
  // Asked again after each document: capping one may not change the count, but a host may.
  for (unsigned short index = 0; index < static_cast<unsigned short>(host.GetDocumentCount()); ++index) {
    if (QTextDocument* output = host.GetOutputContent(index))
      output->setMaximumBlockCount(m_OutputMaxLineCount);
  }
}
