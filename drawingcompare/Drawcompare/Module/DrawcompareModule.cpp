// The drawing compare module ("Drawcompare"): while loaded, the engine's classes and host, the
// controller with its dock frame and DRAWINGCOMPARE and HIDEDRAWINGCOMPARE are in the SDK and
// the kernel; unloading takes them all back.
#include "RxModule.h"
#include "VyDrawcompareModuleRegistry.h"

namespace
{
class DrawcompareModule : public OdRxModule
{
public:
  void initApp() override { VyDrawcompareModuleRegistry::Init(); }
  void uninitApp() override { VyDrawcompareModuleRegistry::Uninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DrawcompareModule)
