// The empty modeller's module ("solidstub"): the module object the kernel loads by name; its registry
// makes the one extension and hands it to the kernel.
#include "CVyDummyModelerModuleImpl.h"

ODRX_DEFINE_DYNAMIC_MODULE(CVyDummyModelerModuleImpl)
