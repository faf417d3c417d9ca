#include "preferences/cvypreferencesmleadersettingsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesMLeaderSettingsImpl::s_GroupName(L"preferences_MLeaderSettings");

void CVyPreferencesMLeaderSettingsImpl::Load(CVySettingsImpl* settings)
{
  m_LeaderOptions = VyPreferenceValue<int>(settings, s_GroupName, L"LeaderOptions", 0);
  m_LeaderType = VyPreferenceValue<int>(settings, s_GroupName, L"LeaderType", 0);
  m_LeaderContentType = VyPreferenceValue<int>(settings, s_GroupName, L"LeaderContentType", 0);
  m_LeaderVertex = VyPreferenceValue<int>(settings, s_GroupName, L"LeaderVertex", 2);
  m_LeaderStartAngle = VyPreferenceValue<double>(settings, s_GroupName, L"LeaderStartAngle", 0.0);
  m_LeaderEndAngle = VyPreferenceValue<double>(settings, s_GroupName, L"LeaderEndAngle", 0.0);
  vyPreferenceImplLoad<QString>(CVyString(L"LeaderBlockName"), QString(), m_LeaderBlockName, s_GroupName,
                                settings);
  m_LeaderLandingLine = VyPreferenceValue<bool>(settings, s_GroupName, L"LeaderLandingLine", true);
  m_LeaderLandingLineLength =
    VyPreferenceValue<double>(settings, s_GroupName, L"LeaderLandingLineLength", 8.0);
}

void CVyPreferencesMLeaderSettingsImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"LeaderOptions"), m_LeaderOptions);
  settings->Write<int>(s_GroupName, CVyString(L"LeaderType"), m_LeaderType);
  settings->Write<int>(s_GroupName, CVyString(L"LeaderContentType"), m_LeaderContentType);
  settings->Write<int>(s_GroupName, CVyString(L"LeaderVertex"), m_LeaderVertex);
  settings->Write<double>(s_GroupName, CVyString(L"LeaderStartAngle"), m_LeaderStartAngle);
  settings->Write<double>(s_GroupName, CVyString(L"LeaderEndAngle"), m_LeaderEndAngle);
  settings->Write<QString>(s_GroupName, CVyString(L"LeaderBlockName"), m_LeaderBlockName);
  settings->Write<bool>(s_GroupName, CVyString(L"LeaderLandingLine"), m_LeaderLandingLine);
  settings->Write<double>(s_GroupName, CVyString(L"LeaderLandingLineLength"), m_LeaderLandingLineLength);
}
