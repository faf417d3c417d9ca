#pragma once

#include "Blockconvert/Converters/VyElementConverter.h"

// Everything the dynamic block converter module puts into the SDK and the kernel while it is
// loaded: the customizable blocks module it needs (loaded first and held), the SDK's dynamic-block
// classes, every converter class with its protocol extension, the host interface and the two
// conversion commands. Uninit takes all of it back in the reverse order.
namespace VyBlockconvertModuleRegistry
{
// The module Blockconvert needs.
constexpr const wchar_t* kRequiredModule = L"Custblocks";
// Refuses, with an OdError whose text names the missing module, when "Custblocks" cannot be
// loaded; a step that fails half-way takes back what came before it and raises again.
BLOCKCONVERT_EXPORT void Init();
BLOCKCONVERT_EXPORT void Uninit();
BLOCKCONVERT_EXPORT bool IsInitialized();
// The names of the two commands as registered, in their order.
BLOCKCONVERT_EXPORT int CommandCount();
BLOCKCONVERT_EXPORT const wchar_t* CommandGlobalName(int index);
} // namespace VyBlockconvertModuleRegistry
