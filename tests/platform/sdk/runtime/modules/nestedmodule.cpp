// "Nested": loads "Fake" from its initApp, as plug-ins load the modules they depend on.
#include "RxDynamicLinker.h"

namespace
{
class NestedModule : public OdRxModule
{
public:
  void initApp() override { odrxDynamicLinker()->loadModule(OdString("Fake"), false); }
  void uninitApp() override {}
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(NestedModule)
