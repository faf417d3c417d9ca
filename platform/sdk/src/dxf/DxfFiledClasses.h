#pragma once

#include <string_view>

#include "DbObject.h"

// Classes filed by other parts of the SDK that the reader makes for their DXF names; null for
// names it does not know (entity: in a block or the ENTITIES section, else in OBJECTS).
OdDbObjectPtr oddxfCreateFiledClass(std::string_view dxfName, bool entity);
