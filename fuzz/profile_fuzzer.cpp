// libFuzzer target for the profile reader and writer; not part of the normal
// build (the tests run a bounded mutation loop over the same checks). After a
// normal build in build/release, from the project root with Debian's clang:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/profile_fuzzer.cpp platform/core/profile.cpp platform/core/textcase.cpp \
//     build/release/platform/libplatform.a $(pkg-config --libs Qt6Widgets) \
//     -o build/profile_fuzzer
//   mkdir -p build/profile-corpus && build/profile_fuzzer -max_total_time=60 build/profile-corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/profile_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the names, the rest is the file.
  const std::size_t choice = data[0] | (data[1] << 8);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (!fuzzcheck::CheckProfileBytes(bytes, choice).empty()) __builtin_trap();
  return 0;
}
