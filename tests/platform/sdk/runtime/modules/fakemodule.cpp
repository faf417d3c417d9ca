// "Fake": registers the class FakeThing while it is loaded.
#include "RxModule.h"

class FakeThing : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(FakeThing);
};

ODRX_DEFINE_MEMBERS(FakeThing, OdRxObject)

namespace
{
class FakeModule : public OdRxModule
{
public:
  void initApp() override { FakeThing::rxInit(); }
  void uninitApp() override { FakeThing::rxUninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FakeModule)
