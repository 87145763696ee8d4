// Helper of the kill test: saves one of two large lists over the data file,
// again and again, until it is killed. It says on standard output when the
// saves begin, and writes a '.' after each whole save.
//   save_loop <data file>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "killsave_lists.h"
#include "schedule/datafile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_loop <data file>\n");
    return 2;
  }
  const auto a = testlists::LargeList('A');
  const auto b = testlists::LargeList('B');
  // Ready: the saves begin now.
  std::fputs("saving\n", stdout);
  std::fflush(stdout);
  for (long i = 0;; ++i) {
    if (schedule::SaveEntries(nullptr, i % 2 ? *a : *b, argv[1])) {
      [[maybe_unused]] const ssize_t n = write(1, ".", 1);
    }
  }
}
