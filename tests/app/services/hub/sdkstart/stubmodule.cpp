// A module of the hub's load list: it loads, initialises and unloads, and registers nothing.
#include "RxModule.h"

namespace
{
class HubStubModule : public OdRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(HubStubModule)
