#include "services/cvyprofilemanagerhost.h"

namespace
{
CVyProfileManagerHost* installed = nullptr;
} // namespace

CVyProfileManagerHost* CVyProfileManagerHost::Installed() { return installed; }

CVyProfileManagerHostScope::CVyProfileManagerHostScope(CVyProfileManagerHost& host) : m_previous(installed)
{
  installed = &host;
}

CVyProfileManagerHostScope::~CVyProfileManagerHostScope() { installed = m_previous; }
