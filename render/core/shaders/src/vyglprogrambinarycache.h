#pragma once

// The linked binaries of the core programs, one per program class, kept for the life of the
// process so that only the first core-profile context compiles them. Nothing goes to disk.
#include <typeindex>

#include "cvyglshaderprogram.h"

namespace VyGLProgramBinaryCache
{
// A copy of the entry of the class; an empty record (length 0) when there is none.
VyGLCommonStuff::ProgramBinary GetBinary(std::type_index type);
// Replaces the entry of the class.
void StoreBinary(std::type_index type, VyGLCommonStuff::ProgramBinary binary);
// A binary the driver rejected is forgotten, so that later contexts compile from source.
void DropBinary(std::type_index type);
size_t Size();
void Clear();
} // namespace VyGLProgramBinaryCache
