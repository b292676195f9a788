// Every benchmark program counts its calls of operator new.
#pragma once

#include <cstdint>

namespace Brask {

// By this thread, since it started.
int64_t AllocationCount();

}  // namespace Brask
