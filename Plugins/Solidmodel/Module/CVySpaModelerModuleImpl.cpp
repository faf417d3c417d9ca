// The solid modeller's module: it makes the one extension and hands it to the kernel.
#include "cvyimbramodelerextensionimpl.h"
#include "RxModule.h"

// The extension the module made; it outlives the module (callers may still hold it).
extern "C" {
__attribute__((visibility("default"))) CVyImbraModelerExtension* g_VyACISModelerExtensionImpl = nullptr;
}

namespace
{
class CVySpaModelerModuleImpl : public CVyModelerModule
{
public:
  CVySpaModelerModuleImpl()
  {
    if (!g_VyACISModelerExtensionImpl)
      g_VyACISModelerExtensionImpl = new CVyImbraModelerExtensionImpl();
  }
  void initApp() override {}
  void uninitApp() override {}
  CVyImbraModelerExtension* GetVyImbraModelerExtension() override { return g_VyACISModelerExtensionImpl; }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CVySpaModelerModuleImpl)
