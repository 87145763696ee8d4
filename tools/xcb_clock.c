/* The floor for the icon clock's idle cost: a plain XCB program that draws
 * the three hands into a 36 x 36 pixmap and copies it to its window once a
 * second, nothing else. scripts/cost.sh runs it beside the program.
 *   xcb_clock [x y]
 */
#include <poll.h>
#include <stdlib.h>
#include <time.h>

#include "xcb_hands.h"

int main(int argc, char** argv) {
  XcbHands h;
  if (!OpenXcbHands(&h, argc > 2 ? atoi(argv[1]) : 0, argc > 2 ? atoi(argv[2]) : 0)) return 1;
  struct pollfd fd = {xcb_get_file_descriptor(h.connection), POLLIN, 0};
  for (;;) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const int wait = (int)(1000 - now.tv_nsec / 1000000);
    if (poll(&fd, 1, wait) > 0) {
      if (!AnswerXcbEvents(&h)) return 0;
      continue;
    }
    DrawXcbHands(&h);
  }
}
