#pragma once

#include "DbSymbolTable.h"

ODDB_DECLARE_SYMBOL_TABLE(OdDbLayerTable);
