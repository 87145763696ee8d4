#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Memory for many small objects made at once (a load), straight from the
// kernel and never given back, aligned to 2 MB. The whole huge pages it spans
// are asked for as such when the kernel has that many free, so that filling
// it costs one page fault per 2 MB instead of one per 4 KB; the rest, and all
// of it when huge pages would first have to be made by compacting memory (a
// stall of milliseconds), comes in ordinary pages. Null when the kernel has
// no memory.
void* MapLargeBlock(std::size_t bytes);

// How many free huge pages /proc/buddyinfo's text shows: each free block of
// order 9 (2 MB of 4 KB pages) or more counts for the huge pages it holds.
std::size_t FreeHugePagesIn(std::string_view buddyInfo);

}  // namespace platform
