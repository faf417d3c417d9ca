#pragma once

#include "RxDictionary.h"

// Registry keys of the SDK itself. Other areas add their own ("ODDB_SYSVARDICT", "OdEditor").
#define ODRX_CLASS_DICTIONARY L"ClassDictionary"
#define ODRX_DYNAMIC_LINKER L"DynamicLinker"
#define ODRX_EVENT_OBJECT L"OdRxEvent"

// The process-wide registry of named objects. It always exists; odUninitialize empties it.
ODSDK_EXPORT OdRxDictionaryPtr odrxSysRegistry();
// The dictionary of registered classes, by class name.
ODSDK_EXPORT OdRxDictionaryPtr odrxClassDictionary();
