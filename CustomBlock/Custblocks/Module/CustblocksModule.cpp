// The customizable blocks module ("Custblocks"): while loaded, the library's classes, protocol
// extensions, block service, grips, reactors and block-editor commands are in the SDK and the
// kernel; unloading takes them all back.
#include "RxModule.h"
#include "VyCustBlockModuleRegistry.h"

namespace
{
class CustblocksModule : public OdRxModule
{
public:
  void initApp() override { VyCustBlockModuleRegistry::Init(); }
  void uninitApp() override { VyCustBlockModuleRegistry::Uninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CustblocksModule)
