// The architectural properties module ("Aecprops"): the module object the program's auto-loader
// tells of each architectural family as it loads and goes; its registry does the work.
#include "CAecpropsModule.h"

ODRX_DEFINE_DYNAMIC_MODULE(CAecpropsModule)
