// The kit's HTTP managers borrow the application's Qt manager while the host is installed, and
// make their own without it, without system services or without the Qt gate.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include "cvyaccessors.h"
#include "cvyimbraqtgate.h"
#include "support/programgate.h"
#include "fakesystemservices.h"
#include "services/cvykitnetworkhost.h"
#include "services/cvynetworkaccessmanagerimpl.h"
#include "sharedui/cvynanetwork.h"

namespace noru::test::services
{
namespace
{
// Hands out the Qt manager of the program's network client, as the program's gate does.
class Gate : public noru::test::ProgramGate
{
public:
  QNetworkAccessManager* GetQNetworkAccessManager(CVyNetworkAccessManager* manager) override
  {
    auto* client = dynamic_cast<CVyNetworkAccessManagerImpl*>(manager);
    return client ? client->GetNetworkAccessManager() : nullptr;
  }
};

class Hub : public noru::test::FakeSystemServices
{
public:
  CVyNetworkAccessManager* client = nullptr;
  CVyNetworkAccessManager* GetVyNetworkAccessManager() override { return client; }
};

// The Qt manager a new kit manager works with, or null when it made its own.
QNetworkAccessManager* Borrowed()
{
  VyUIKit::CVyNANetworkAccessManager manager;
  return manager.ownsManager() ? nullptr : qobject_cast<QNetworkAccessManager*>(manager.getHandle());
}
} // namespace

TEST(KitNetworkHost, LendsTheProgramsManagerOnlyWhenServicesAndGateAreThere)
{
  CVyNetworkAccessManagerImpl client;
  Hub hub;
  hub.client = &client;
  Gate gate;
  ASSERT_NE(client.GetNetworkAccessManager(), nullptr);

  EXPECT_EQ(Borrowed(), nullptr); // nothing installed
  {
    CVyKitNetworkHostInstall install;
    EXPECT_EQ(Borrowed(), nullptr); // no services, no gate
    SetVySystemServices(&hub);
    EXPECT_EQ(Borrowed(), nullptr); // no gate
    SetVyIMBRAQTGate(&gate);
    EXPECT_EQ(Borrowed(), client.GetNetworkAccessManager());
    hub.client = nullptr;
    EXPECT_EQ(Borrowed(), nullptr); // services without a network client
    hub.client = &client;
  }
  EXPECT_EQ(Borrowed(), nullptr); // the install is gone
  // A borrowed manager outlives the kit managers that used it.
  EXPECT_NE(client.GetNetworkAccessManager(), nullptr);
  SetVyIMBRAQTGate(nullptr);
  SetVySystemServices(nullptr);
}
} // namespace noru::test::services
