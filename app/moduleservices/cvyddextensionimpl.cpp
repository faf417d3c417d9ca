#include "moduleservices/cvyddextensionimpl.h"

#include <memory>

#include "DbExtension.h"
#include "moduleservices/cvydbextensionimpl.h"
#include "moduleservices/cvyotherextensionsimpl.h"
#include "moduleservices/cvyrootextensionimpl.h"

CVyDbExtensionImpl* CVyDDExtensionImpl::s_pDbExtension = nullptr;
CVyGeExtensionImpl* CVyDDExtensionImpl::s_pGeExtension = nullptr;
CVyDbRootExtensionImpl* CVyDDExtensionImpl::s_pDbRootExtension = nullptr;
CVyRootExtensionImpl* CVyDDExtensionImpl::s_pRootExtension = nullptr;

namespace
{
template <class T, class Setter>
void install(T*& slot, Setter setter)
{
  if (slot)
    return;
  slot = new T();
  setter(slot);
}

template <class T, class Setter>
void uninstall(T*& slot, Setter setter)
{
  setter(nullptr);
  delete slot;
  slot = nullptr;
}
} // namespace

void CVyDDExtensionImpl::OnDWGDirectInitialized()
{
  install(s_pDbExtension, &SetVyDbExtension);
  install(s_pGeExtension, &SetVyGeExtension);
  install(s_pDbRootExtension, &SetVyDbRootExtension);
  install(s_pRootExtension, &SetVyRootExtension);
}

void CVyDDExtensionImpl::OnDWGDirectUninitialized()
{
  uninstall(s_pDbExtension, &SetVyDbExtension);
  uninstall(s_pGeExtension, &SetVyGeExtension);
  uninstall(s_pDbRootExtension, &SetVyDbRootExtension);
  uninstall(s_pRootExtension, &SetVyRootExtension);
}
