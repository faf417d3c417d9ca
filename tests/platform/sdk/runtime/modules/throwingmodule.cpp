// "ThrowingInit": a module whose initApp fails.
#include "RxModule.h"

namespace
{
class ThrowingModule : public OdRxModule
{
public:
  void initApp() override { throw OdError(eInvalidInput); }
  void uninitApp() override {}
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ThrowingModule)
