#pragma once

#include "DbDatabase.h"

// One export macro for the DWF codec stand-in; everything else stays hidden.
#define DWFCODEC_EXPORT __attribute__((visibility("default")))

// The codec's two entry points, looked up by name after the library is loaded at run time.
// This stand-in has no DWF support: the reader gives no drawing, the writer writes nothing and
// answers false.
extern "C" {
DWFCODEC_EXPORT OdDbDatabasePtr DWFIO_READDWFFILE(const wchar_t* path);
DWFCODEC_EXPORT bool DWFIO_WRITEDWFFILE(OdDbDatabase* database, const wchar_t* path);
}
