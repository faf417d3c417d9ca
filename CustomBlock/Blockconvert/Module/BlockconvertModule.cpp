// The dynamic block converter module ("Blockconvert"): while loaded, the customizable blocks
// module it needs, the converter classes and their protocol extensions, the host interface and
// the conversion commands are in the SDK and the kernel; without "Custblocks" it refuses to load
// and says why. Unloading takes them all back.
#include "RxModule.h"
#include "VyBlockconvertModuleRegistry.h"

namespace
{
class BlockconvertModule : public OdRxModule
{
public:
  void initApp() override { VyBlockconvertModuleRegistry::Init(); }
  void uninitApp() override { VyBlockconvertModuleRegistry::Uninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(BlockconvertModule)
