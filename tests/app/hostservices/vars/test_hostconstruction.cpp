// The host services object as it is built: a pattern manager bound to it, one progress meter for
// the whole run, and no object at all while the SDK has not registered the pattern manager.
#include <gtest/gtest.h>

#include "HatchPatternManager.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "support/hostservices/vartestsupport.h"

namespace noru::test::hostservices
{
namespace
{
// Counts the stops the host services ask of their meter.
class CountingMeter : public OdDbHostAppProgressMeter
{
public:
  int stops = 0;
  void stop() override { ++stops; }
};
} // namespace

TEST_F(HostVarsTest, ThePatternManagerIsMadeWithTheObjectAndBoundToIt)
{
  OdHatchPatternManager* manager = host->patternManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->applicationService(), static_cast<OdDbBaseHostAppServices*>(host.get()));
  EXPECT_EQ(host->patternManager(), manager);
}

TEST_F(HostVarsTest, OneProgressMeterServesTheWholeRunAndAReleaseOnlyStopsIt)
{
  OdDbHostAppProgressMeter* first = host->newProgressMeter();
  ASSERT_NE(first, nullptr);
  host->releaseProgressMeter(first);
  EXPECT_EQ(host->newProgressMeter(), first);

  CountingMeter other;
  host->releaseProgressMeter(&other);
  EXPECT_EQ(other.stops, 1);
  host->releaseProgressMeter(nullptr);
}

TEST_F(HostVarsTest, WithoutThePatternManagerClassNoHostServicesAreMade)
{
  OdHatchPatternManager::rxUninit();
  try {
    OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
    ADD_FAILURE() << "host services made without a pattern manager";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNotInitializedYet);
  }
  OdHatchPatternManager::rxInit();
  EXPECT_NE(OdRxObjectImpl<CVyHostAppServicesImpl>::createObject()->patternManager(), nullptr);
}
} // namespace noru::test::hostservices
