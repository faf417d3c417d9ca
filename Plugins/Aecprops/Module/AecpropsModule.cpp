// The entry points of the "Aecprops" module file.
#include "Aecprops/Module/CAecpropsModule.h"

ODRX_DEFINE_DYNAMIC_MODULE(CAecpropsModule)
