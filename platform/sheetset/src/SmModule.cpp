// The sheet set module: loading it registers the sheet set classes, so that managers, databases
// and their objects can be made; unloading it removes them again.
#include "RxModule.h"
#include "SmSheetSet.h"

namespace
{
class OdSmModule : public OdRxModule
{
public:
  void initApp() override { dst::odSmInitialize(); }
  void uninitApp() override { dst::odSmUninitialize(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(OdSmModule)
