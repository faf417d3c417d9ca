#include "preferences/cvypreferencescloudcommentingimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesCloudCommentingImpl::s_GroupName(L"preferences_CloudCommenting");

void CVyPreferencesCloudCommentingImpl::Load(CVySettingsImpl* settings)
{
  m_Filter = VyPreferenceValue<int>(settings, s_GroupName, L"Filter", 6059);
}

void CVyPreferencesCloudCommentingImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"Filter"), m_Filter);
}
