// The entry points of the "Dataextract" module file.
#include "Dataextract/Module/cdataextractmodule.h"

ODRX_DEFINE_DYNAMIC_MODULE(CDataextractModule)
