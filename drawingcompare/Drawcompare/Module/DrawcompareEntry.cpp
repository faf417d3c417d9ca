// The entry points of the "Drawcompare" module file.
#include "Drawcompare/Module/CDrawcompareModule.h"

ODRX_DEFINE_DYNAMIC_MODULE(CDrawcompareModule)
