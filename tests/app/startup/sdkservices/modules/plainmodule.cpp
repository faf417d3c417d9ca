// A module that does nothing while it is loaded; built under several names ("Fake",
// "AecArchDACHBase", ...).
#include "RxModule.h"

namespace
{
class PlainModule : public OdRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PlainModule)
