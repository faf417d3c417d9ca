// The sheet set manager module ("Sheetgroups"): while loaded, the palette maker, the nine
// commands and the editor's and documents' reactors are in the SDK and the kernel, the sheet set
// classes of "TD_Sm" loaded first; without them the commands only say why. Unloading takes them
// all back.
#include "RxModule.h"
#include "VySheetgroupsModuleRegistry.h"

namespace
{
class SheetgroupsModule : public OdRxModule
{
public:
  void initApp() override { VySheetgroupsModuleRegistry::Init(); }
  void uninitApp() override { VySheetgroupsModuleRegistry::Uninit(); }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SheetgroupsModule)
