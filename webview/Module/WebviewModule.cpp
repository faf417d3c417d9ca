// The entry points of the "Webview" module file.
#include "webview/Module/CWebviewModule.h"

ODRX_DEFINE_DYNAMIC_MODULE(CWebviewModule)

// The module's Qt resource set is empty: its registration has nothing to do.
int qInitResources_Webview() { return 1; }
int qCleanupResources_Webview() { return 1; }
