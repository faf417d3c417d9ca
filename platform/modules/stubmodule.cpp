// An outside command module of the maker that this build does not carry: it loads, initialises and
// unloads, and registers nothing.
#include "RxModule.h"

namespace
{
class CVyStubModule : public OdRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CVyStubModule)
