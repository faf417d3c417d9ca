#include "preferences/cvypreferenceshost.h"
#include "services/cvynohostinstalled.h"

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

namespace
{
CVyPreferencesHost* g_host = nullptr;
}

CVyString CVyPreferencesHost::GetBlockEditorName()
{
  CVySystemServices* services = GetVySystemServices();
  auto* host = services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
  return host ? CVyString(host->getBEDITNAME()) : CVyString();
}

CVyPreferencesHost& CVyPreferencesHost::Get()
{
  static CVyPreferencesHost fallback;
  if (!g_host)
    VyNoHostInstalled("CVyPreferencesHost");
  return g_host ? *g_host : fallback;
}

CVyPreferencesHostScope::CVyPreferencesHostScope(CVyPreferencesHost* host) : m_previous(g_host)
{
  g_host = host;
}

CVyPreferencesHostScope::~CVyPreferencesHostScope() { g_host = m_previous; }
