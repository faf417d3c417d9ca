// The associative array module ("Assocpattern"): while loaded, the array service and the array
// grip commands are in the kernel and the SDK; unloading takes them back.
#include "RxModule.h"
#include "VyAssocpatternModuleRegistry.h"

namespace
{
class CAssocpatternModule : public OdRxModule
{
public:
  void initApp() override { VyAssocpatternModuleRegistry::Init(); }
  void uninitApp() override { VyAssocpatternModuleRegistry::Uninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CAssocpatternModule)
