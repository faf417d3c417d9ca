// A module whose work this build does not carry (an SDK service not offered yet, an outside
// command module of the maker, a name of the hub's load list in a test): it loads, initialises
// and unloads, and registers nothing, so the program's fixed load list finds every name.
#include "RxModule.h"

namespace
{
class OdStubModule : public OdRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(OdStubModule)
