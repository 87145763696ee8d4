#include "platform/core/memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace platform {
namespace {

constexpr int kHugePageOrder = 9;

std::size_t FreeHugePages() {
  const int fd = ::open("/proc/buddyinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[8192];
  std::size_t size = 0;
  while (size < sizeof text) {
    const ssize_t n = ::read(fd, text + size, sizeof text - size);
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return FreeHugePagesIn(std::string_view(text, size));
}

}  // namespace

std::size_t FreeHugePagesIn(std::string_view buddyInfo) {
  std::size_t pages = 0;
  while (!buddyInfo.empty()) {
    const std::size_t end = buddyInfo.find('\n');
    std::string_view line = buddyInfo.substr(0, end);
    buddyInfo.remove_prefix(end == std::string_view::npos ? buddyInfo.size() : end + 1);
    // "Node 0, zone   Normal      1      2 ...": the counts of free blocks of
    // order 0, 1, ... follow the zone's name. The DMA zone's few blocks are
    // kept for devices.
    const std::size_t zone = line.find("zone ");
    if (zone == std::string_view::npos) continue;
    line.remove_prefix(zone + 5);
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    const std::string_view name = line.substr(0, line.find(' '));
    if (name == "DMA") continue;
    line.remove_prefix(name.size());
    for (int order = 0; !line.empty(); ++order) {
      line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
      unsigned long long count = 0;
      const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), count);
      if (error != std::errc() || (rest != line.data() + line.size() && *rest != ' ')) break;
      line.remove_prefix(static_cast<std::size_t>(rest - line.data()));
      if (order >= kHugePageOrder && order < kHugePageOrder + 20) {
        pages += static_cast<std::size_t>(count) << (order - kHugePageOrder);
      }
    }
  }
  return pages;
}

void* MapLargeBlock(std::size_t bytes) {
  // One huge page more than asked for, so that the block can start on a huge
  // page; the pages before that start are never touched, so never resident.
  void* mapped = mmap(nullptr, bytes + kHugePageSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = (reinterpret_cast<std::uintptr_t>(mapped) + kHugePageSize - 1) &
                     ~std::uintptr_t{kHugePageSize - 1};
  auto* block = reinterpret_cast<char*>(start);
  // Only whole huge pages: a partly used one would be resident as a whole. A
  // kernel without transparent huge pages refuses; the block still serves.
  const std::size_t whole = bytes / kHugePageSize;
  if (whole > 0 && FreeHugePages() >= whole) madvise(block, whole * kHugePageSize, MADV_HUGEPAGE);
  return block;
}

}  // namespace platform
