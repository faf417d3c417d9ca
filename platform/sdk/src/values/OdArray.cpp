#include "OdArray.h"

// Shared by every empty array of every element type; its count is never touched.
OdArrayBuffer OdArrayBuffer::g_empty_array_buffer = {{1}, 8, 0, 0};

void* OdArrayBuffer::emptyElements() noexcept { return &g_empty_array_buffer + 1; }
