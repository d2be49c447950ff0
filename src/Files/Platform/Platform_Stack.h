// The native stack of the running thread: where it lies, for recursion limits.
#pragma once

#include <cstddef>
#include <cstdint>

// The lowest address and the size of the current thread's stack; false when
// the system does not tell.
bool Stack_Bounds(uintptr_t& low, size_t& size);
