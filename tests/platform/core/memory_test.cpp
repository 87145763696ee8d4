/*
 * Checks the count of free huge pages taken from the kernel's text on free memory blocks, and the
 * mapping of large aligned blocks. The count is tested on fixed strings, so it does not depend on
 * the machine; the mapping is real.
 */
#include "platform/core/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(Memory, FreeHugePagesCountBlocksOfOrderNineAndUp) {
  // The columns after the zone name count free blocks of order 0, 1, 2 and so on, and a block of
  // order n has 2^n pages. Order 9 is one huge page, and each order above doubles it. The first
  // case gives 41 + 1410 + 667 + 6280 = 8398; the DMA line would have added 1 + 2 * 3 = 7.
  const struct {
    const char* name;
    std::string text;
    std::size_t pages;
  } cases[] = {
      {"a machine's: the DMA zone's left out, order 10 holds two",
       "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1"
       "      3 \n"
       "Node 0, zone    DMA32    134    116    107    105     93     78     69     52     46     41"
       "    705 \n"
       "Node 0, zone   Normal  23138  21650  23931  17916  11350   4889   1976   1067   1526    667"
       "   3140 \n",
       41 + 2 * 705 + 667 + 2 * 3140},
      {"fragmented", "Node 0, zone   Normal  9 9 9 9 9 9 9 9 9 0 0\n", 0},
      {"more orders than ten", "Node 0, zone   Normal  0 0 0 0 0 0 0 0 0 1 1 1\n", 1 + 2 + 4},
      {"no last newline", "Node 0, zone   Normal  0 0 0 0 0 0 0 0 0 5", 5},
      {"damaged counts stop the line", "Node 0, zone   Normal  0 0 0 0 0 0 0 0 0 x7 7\n", 0},
      {"nothing", "", 0},
      {"not a zone", "garbage 1 2 3 4 5 6 7 8 9 10 11\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FreeHugePagesIn(c.text), c.pages) << c.name;
}

TEST(Memory, LargeBlockIsAlignedAndWritableToItsEnd) {
  // Deliberately no multiple of the huge page size, so the last, partly used page must be mapped
  // as well.
  const std::size_t bytes = 2 * platform::kHugePageSize + 12345;
  auto* block = static_cast<char*>(platform::MapLargeBlock(bytes));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % platform::kHugePageSize, 0u);
  // Touches the full requested length; a mapping that was too short would crash here.
  std::memset(block, 0x5a, bytes);
  EXPECT_EQ(block[0], 0x5a);
  EXPECT_EQ(block[bytes - 1], 0x5a);
}

}  // namespace
