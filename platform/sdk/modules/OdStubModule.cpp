// An SDK module whose services this stand-in does not offer yet: it loads, initialises and unloads,
// so the program's fixed load list finds every name.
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
