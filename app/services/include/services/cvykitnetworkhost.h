#pragma once

#include <memory>

// Lends the application's Qt network manager to the shared UI kit's HTTP managers for as long as
// it lives, so that kit requests use the application's proxy and answer its authentication
// prompts. The manager is looked up at each kit manager's construction: through the system
// services' network manager and the Qt gate; without either the kit manager makes its own.
class CVyKitNetworkHostInstall
{
public:
  CVyKitNetworkHostInstall();
  ~CVyKitNetworkHostInstall();
  CVyKitNetworkHostInstall(const CVyKitNetworkHostInstall&) = delete;
  CVyKitNetworkHostInstall& operator=(const CVyKitNetworkHostInstall&) = delete;

private:
  struct Installed;
  std::unique_ptr<Installed> m_pInstalled;
};
