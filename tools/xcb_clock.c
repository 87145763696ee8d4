/* The floor for the icon clock's idle cost: a plain XCB program that draws
 * the three hands into a 36 x 36 pixmap and copies it to its window once a
 * second, nothing else. scripts/cost.sh runs it beside the program.
 *   xcb_clock [x y [copy|shm|none]]
 * The other ways tell what the program's way of showing its picture costs a
 * plain client: shm copies a 36 x 36 picture of 32-bit pixels into a shared
 * memory segment and sends ShmPutImage, as the icon does; none wakes each
 * second and sends nothing.
 */
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <xcb/shm.h>

#include "tools/xcb_hands.h"

enum { kSide = 36 };

typedef struct {
  xcb_shm_seg_t segment;
  void* shared;
  uint32_t picture[kSide * kSide];
} SharedPicture;

static int ShareMemory(const XcbHands* h, SharedPicture* p) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(h->connection, &xcb_shm_id);
  if (!shm || !shm->present) return 0;
  const int id = shmget(IPC_PRIVATE, sizeof p->picture, IPC_CREAT | 0600);
  if (id < 0) return 0;
  p->shared = shmat(id, NULL, 0);
  p->segment = xcb_generate_id(h->connection);
  xcb_generic_error_t* error = xcb_request_check(
      h->connection, xcb_shm_attach_checked(h->connection, p->segment, (uint32_t)id, 0));
  shmctl(id, IPC_RMID, NULL);
  if (error || p->shared == (void*)-1) return 0;
  for (int i = 0; i < kSide * kSide; ++i) p->picture[i] = 0x7F7F7F;
  return 1;
}

static void PutShared(const XcbHands* h, SharedPicture* p) {
  const time_t now = time(NULL);
  p->picture[now % (kSide * kSide)] ^= 0xFFFFFF;  // a picture that changes
  memcpy(p->shared, p->picture, sizeof p->picture);
  xcb_shm_put_image(h->connection, h->window, h->hands, kSide, kSide, 0, 0, kSide, kSide, 0, 0, 24,
                    XCB_IMAGE_FORMAT_Z_PIXMAP, 0, p->segment, 0);
  xcb_flush(h->connection);
}

typedef enum { kCopy, kShared, kNothing } Way;

static Way WayOf(const char* name) {
  if (strcmp(name, "shm") == 0) return kShared;
  if (strcmp(name, "none") == 0) return kNothing;
  return kCopy;
}

int main(int argc, char** argv) {
  XcbHands h;
  if (!OpenXcbHands(&h, argc > 2 ? atoi(argv[1]) : 0, argc > 2 ? atoi(argv[2]) : 0)) return 1;
  const Way way = WayOf(argc > 3 ? argv[3] : "copy");
  static SharedPicture shared;
  if (way == kShared && !ShareMemory(&h, &shared)) return 1;
  struct pollfd fd = {xcb_get_file_descriptor(h.connection), POLLIN, 0};
  for (;;) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const int wait = (int)(1000 - now.tv_nsec / 1000000);
    if (poll(&fd, 1, wait) > 0) {
      if (!AnswerXcbEvents(&h)) return 0;
      continue;
    }
    if (way == kShared)
      PutShared(&h, &shared);
    else if (way == kCopy)
      DrawXcbHands(&h);
  }
}
