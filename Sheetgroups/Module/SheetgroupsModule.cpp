// The entry points of the "Sheetgroups" module file.
#include "Sheetgroups/Module/CSheetgroupsModule.h"

ODRX_DEFINE_DYNAMIC_MODULE(CSheetgroupsModule)
