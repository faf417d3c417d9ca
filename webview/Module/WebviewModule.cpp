// The web view module ("Webview"): while loaded, the kernel's web widget manager makes its views
// with the module's factory; its registry does the work.
#include "CWebviewModule.h"

ODRX_DEFINE_DYNAMIC_MODULE(CWebviewModule)

// The module's Qt resource set is empty: its registration has nothing to do.
int qInitResources_Webview() { return 1; }
int qCleanupResources_Webview() { return 1; }
