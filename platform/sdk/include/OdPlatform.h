#pragma once

#include <cstddef>
#include <cstdint>

#include "OdExport.h"

using OdInt8 = std::int8_t;
using OdUInt8 = std::uint8_t;
using OdInt16 = std::int16_t;
using OdUInt16 = std::uint16_t;
using OdInt32 = std::int32_t;
using OdUInt32 = std::uint32_t;
using OdInt64 = std::int64_t;
using OdUInt64 = std::uint64_t;
using OdChar = wchar_t;
using OdAnsiChar = char;
using OdGsMarker = std::intptr_t;
using OdIntPtr = std::intptr_t;
using OdUIntPtr = std::uintptr_t;

static_assert(sizeof(wchar_t) == 4, "the SDK stand-in expects 32-bit wide characters");
