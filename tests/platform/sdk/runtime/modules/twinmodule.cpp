// Built twice ("TwinA", "TwinB") with the same C++ class names; only the registered class name
// differs. Each copy must keep its own class statics.
#include "RxModule.h"

class TwinThing : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(TwinThing);
};

ODRX_DEFINE_RTTI_MEMBERS(TwinThing, OdRxObject)
OdRxObjectPtr TwinThing::pseudoConstructor() { return OdRxObjectPtr(RXIMPL_CONSTR(TwinThing)); }
ODRX_DEFINE_INIT_MEMBERS(TwinThing, OdRxObject, TWIN_CLASS_NAME, &TwinThing::pseudoConstructor,
                         OdDb::kDHL_CURRENT, 0, 0, "", "", 0)

namespace
{
class TwinModule : public OdRxModule
{
public:
  void initApp() override { TwinThing::rxInit(); }
  void uninitApp() override { TwinThing::rxUninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(TwinModule)
