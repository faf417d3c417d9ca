// An architectural base module ("AecBase", "AecArchBase", "AecStructureBase", "AecArchDACHBase"):
// while it is loaded the architectural classes are registered. One source serves the four names;
// the program tells the families apart by the module's name.
#include "AECDbEntity.h"
#include "RxModule.h"

namespace
{
class AecFamilyModule : public OdRxModule
{
public:
  void initApp() override { aecInit(); }
  void uninitApp() override { aecUninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(AecFamilyModule)
