#include "services/cvynetworkcookiestore.h"
#include "services/cvynohostinstalled.h"

namespace
{
CVyNetworkCookieStore::Factory& installedFactory()
{
  static CVyNetworkCookieStore::Factory factory;
  return factory;
}
} // namespace

CVyNetworkCookieStore::Factory CVyNetworkCookieStore::factory()
{
  if (!installedFactory())
    VyNoHostInstalled("CVyNetworkCookieStore");
  return installedFactory();
}

CVyNetworkCookieStoreScope::CVyNetworkCookieStoreScope(CVyNetworkCookieStore::Factory factory)
  : m_previous(installedFactory())
{
  installedFactory() = std::move(factory);
}

CVyNetworkCookieStoreScope::~CVyNetworkCookieStoreScope() { installedFactory() = std::move(m_previous); }
