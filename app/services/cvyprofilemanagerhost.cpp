/*
 * Holds one host pointer for the whole process. Each scope object installs its host and puts the
 * former one back, so nested scopes must end in reverse order.
 */
#include "services/cvyprofilemanagerhost.h"
#include "services/cvynohostinstalled.h"

namespace
{
CVyProfileManagerHost* installed = nullptr;
} // namespace

CVyProfileManagerHost* CVyProfileManagerHost::Installed()
{
  if (!installed)
    VyNoHostInstalled("CVyProfileManagerHost");
  return installed;
}

CVyProfileManagerHostScope::CVyProfileManagerHostScope(CVyProfileManagerHost& host) : m_previous(installed)
{
  installed = &host;
}

CVyProfileManagerHostScope::~CVyProfileManagerHostScope() { installed = m_previous; }
