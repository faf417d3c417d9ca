#pragma once

// One export macro for the crash-report stand-in; everything else stays hidden.
#define CRASHREPORT_EXPORT __attribute__((visibility("default")))
