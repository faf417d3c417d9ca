// The data extraction module ("Dataextract"): while loaded, the entities' general properties,
// EXTRACTDATA, -EXTRACTDATA, UPDATEDATALINK and the reactor that keeps extraction tables' data
// links in step are in the SDK and the kernel; unloading takes them all back.
#include "RxModule.h"
#include "VyDataextractModuleRegistry.h"

namespace
{
class DataextractModule : public OdRxModule
{
public:
  void initApp() override { VyDataextractModuleRegistry::Init(); }
  void uninitApp() override { VyDataextractModuleRegistry::Uninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DataextractModule)
