#pragma once
// Counts every operator new of the program, so that a test or a benchmark
// can show a stretch of code allocating nothing. Replacement allocation
// functions cannot be inline: include this in one file of a program only.
#include <cstdlib>
#include <new>

namespace testsupport {
inline long allocations = 0;
}  // namespace testsupport

// GCC takes the malloc/free pair behind new and delete for a mismatch where
// the two meet inlined in the including file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++testsupport::allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
