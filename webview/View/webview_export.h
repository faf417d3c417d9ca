#pragma once

// One export macro for the web view library; everything else stays hidden.
#define WEBVIEW_EXPORT __attribute__((visibility("default")))
