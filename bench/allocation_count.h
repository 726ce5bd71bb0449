#pragma once
// Every operator new made in this benchmark binary so far: the binary replaces the global
// allocation functions with counting ones, so a benchmark can show its steady state allocates
// nothing.
#include <cstddef>

namespace bench {

std::size_t heap_allocations();

}  // namespace bench
