#include "hostservices/cvyvariableshost.h"
#include "services/cvynohostinstalled.h"

namespace
{
CVyVariablesHost* installed = nullptr;
} // namespace

CVyVariablesHost::~CVyVariablesHost() = default;

bool CVyVariablesHost::IsPaletteShown(const CVyString&) { return false; }

bool CVyVariablesHost::IsLayerManagerShown() { return false; }

bool CVyVariablesHost::IsCommandWindowShown() { return false; }

bool CVyVariablesHost::IsCleanScreen() { return false; }

void CVyVariablesHost::SaveWorkspaceState(CVyUIWorkspace*) {}

bool CVyVariablesHost::GetEditName(const CVyString&, bool, CVyString&) { return false; }

bool CVyVariablesHost::SetEditName(const CVyString&, bool, const CVyString&) { return false; }

bool CVyVariablesHost::GetActiveViewSize(OdGePoint2d&) { return false; }

bool CVyVariablesHost::IsViewportMaximized() { return false; }

short CVyVariablesHost::GetActionRecorderState() { return 0; }

CVyVariablesHost& VyVariablesHost()
{
  static CVyVariablesHost defaults;
  if (!installed)
    VyNoHostInstalled("CVyVariablesHost");
  return installed ? *installed : defaults;
}

CVyVariablesHostScope::CVyVariablesHostScope(CVyVariablesHost& host) : m_previous(installed)
{
  installed = &host;
}

CVyVariablesHostScope::~CVyVariablesHostScope() { installed = m_previous; }
