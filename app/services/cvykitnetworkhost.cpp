/*
 * Lends the application's own network access manager to the shared network code, looking it up
 * anew on each request and answering null while the services or the gate are absent.
 */
#include "services/cvykitnetworkhost.h"

#include "cvyaccessors.h"
#include "cvyimbraqtgate.h"
#include "cvysystemservices.h"
#include "sharedui/cvynanetwork.h"

namespace
{
class KitNetworkHost : public VyUIKit::CVyNANetworkHost
{
public:
  QNetworkAccessManager* ApplicationManager() override
  {
    CVySystemServices* services = GetVySystemServices();
    CVyNetworkAccessManager* manager = services ? services->GetVyNetworkAccessManager() : nullptr;
    CVyIMBRAQTGate* gate = GetVyIMBRAQTGate();
    return manager && gate ? gate->GetQNetworkAccessManager(manager) : nullptr;
  }
};
} // namespace

struct CVyKitNetworkHostInstall::Installed
{
  KitNetworkHost host;
  // Declared after host, which it points to, so that it is destroyed first.
  VyUIKit::CVyNANetworkHostScope scope{&host};
};

CVyKitNetworkHostInstall::CVyKitNetworkHostInstall() : m_pInstalled(std::make_unique<Installed>()) {}
CVyKitNetworkHostInstall::~CVyKitNetworkHostInstall() = default;
