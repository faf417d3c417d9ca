// The solid modeller's module ("solidmodel"): the module object the kernel loads by name; its registry
// makes the one extension and hands it to the kernel.
#include "CVySpaModelerModuleImpl.h"

ODRX_DEFINE_DYNAMIC_MODULE(CVySpaModelerModuleImpl)
