#include "services/cvynetworkcookiestore.h"

namespace
{
CVyNetworkCookieStore::Factory& installedFactory()
{
  static CVyNetworkCookieStore::Factory factory;
  return factory;
}
} // namespace

CVyNetworkCookieStore::Factory CVyNetworkCookieStore::factory() { return installedFactory(); }

CVyNetworkCookieStoreScope::CVyNetworkCookieStoreScope(CVyNetworkCookieStore::Factory factory)
  : m_previous(installedFactory())
{
  installedFactory() = std::move(factory);
}

CVyNetworkCookieStoreScope::~CVyNetworkCookieStoreScope() { installedFactory() = std::move(m_previous); }
