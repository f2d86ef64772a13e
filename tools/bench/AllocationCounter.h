#pragma once

#include <cstdint>

namespace bench {

/// Allocations this thread made through the global operator new since it started (the bench
/// replaces it with a counting one), so a benchmark can report how many a frame makes.
[[nodiscard]] uint64_t AllocationCount();

}  // namespace bench
