#pragma once

// One export macro for the SDK stand-in library; everything else stays hidden.
#if defined(ODSDK_LIBRARY)
#define ODSDK_EXPORT __attribute__((visibility("default")))
#else
#define ODSDK_EXPORT __attribute__((visibility("default")))
#endif

// Module entry points are the only symbols a plug-in exports.
#define OD_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
