// The customizable blocks module ("Custblocks"): registers the library's element, graph and
// storage classes with the class system while it is loaded.
#include "RxModule.h"
#include "VyCustBlockClasses.h"

namespace
{
class CustblocksModule : public OdRxModule
{
public:
  void initApp() override { vyCustBlocksInitClasses(); }
  void uninitApp() override { vyCustBlocksUninitClasses(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CustblocksModule)
