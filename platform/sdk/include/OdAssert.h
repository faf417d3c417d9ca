#pragma once

#include "OdExport.h"

// Assertion hook of the SDK. The default handler is non-fatal: it logs and counts.
using OdAssertFuncPtr = void (*)(const char* condition, const char* file, int line);

// Installs a handler (null restores the default) and answers the previous one.
ODSDK_EXPORT OdAssertFuncPtr odSetAssertFunc(OdAssertFuncPtr handler);
ODSDK_EXPORT OdAssertFuncPtr odGetAssertFunc();
ODSDK_EXPORT void odAssert(const char* condition, const char* file, int line);
// Assertions that reached the default handler since start-up.
ODSDK_EXPORT int odAssertCount();

#define ODA_ASSERT(exp) ((exp) ? (void)0 : odAssert(#exp, __FILE__, __LINE__))
#define ODA_FAIL() odAssert("Invalid Execution.", __FILE__, __LINE__)
#define ODA_ASSERT_ONCE(exp) ODA_ASSERT(exp)
