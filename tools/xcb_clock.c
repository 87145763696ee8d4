/* The floor for the icon clock's idle cost: a plain XCB program that draws
 * the three hands into a 36 x 36 pixmap and copies it to its window once a
 * second, nothing else. scripts/cost.sh runs it beside the program.
 *   xcb_clock [x y]
 */
#include <math.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xcb/xcb.h>

enum { kSize = 36 };

static void Hand(xcb_connection_t* c, xcb_pixmap_t p, xcb_gcontext_t gc, double turn, int length) {
  const double angle = turn * 2 * M_PI;
  xcb_point_t line[2] = {{kSize / 2, kSize / 2},
                         {(int16_t)(kSize / 2 + length * sin(angle)),
                          (int16_t)(kSize / 2 - length * cos(angle))}};
  xcb_poly_line(c, XCB_COORD_MODE_ORIGIN, p, gc, 2, line);
}

static void Draw(xcb_connection_t* c, xcb_window_t w, xcb_pixmap_t p, xcb_gcontext_t background,
                 xcb_gcontext_t hands) {
  const time_t now = time(NULL);
  struct tm t;
  localtime_r(&now, &t);
  const xcb_rectangle_t all = {0, 0, kSize, kSize};
  xcb_poly_fill_rectangle(c, p, background, 1, &all);
  Hand(c, p, hands, (t.tm_hour % 12 + t.tm_min / 60.0) / 12.0, 10);
  Hand(c, p, hands, (t.tm_min + t.tm_sec / 60.0) / 60.0, 15);
  Hand(c, p, hands, t.tm_sec / 60.0, 16);
  xcb_copy_area(c, p, w, hands, 0, 0, 0, 0, kSize, kSize);
  xcb_flush(c);
}

int main(int argc, char** argv) {
  const int16_t x = argc > 2 ? (int16_t)atoi(argv[1]) : 0;
  const int16_t y = argc > 2 ? (int16_t)atoi(argv[2]) : 0;
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  const uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, x, y, kSize, kSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  const xcb_pixmap_t p = xcb_generate_id(c);
  xcb_create_pixmap(c, screen->root_depth, p, w, kSize, kSize);
  const xcb_gcontext_t background = xcb_generate_id(c);
  const uint32_t grey[] = {0x7F7F7F};
  xcb_create_gc(c, background, p, XCB_GC_FOREGROUND, grey);
  const xcb_gcontext_t hands = xcb_generate_id(c);
  const uint32_t black[] = {screen->black_pixel, 0};
  xcb_create_gc(c, hands, p, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, black);
  xcb_map_window(c, w);
  Draw(c, w, p, background, hands);

  struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const int wait = (int)(1000 - now.tv_nsec / 1000000);
    if (poll(&fd, 1, wait) > 0) {
      xcb_generic_event_t* event;
      while ((event = xcb_poll_for_event(c))) {
        if ((event->response_type & 0x7F) == XCB_EXPOSE)
          xcb_copy_area(c, p, w, hands, 0, 0, 0, 0, kSize, kSize);
        free(event);
      }
      xcb_flush(c);
      if (xcb_connection_has_error(c)) return 0;
      continue;
    }
    Draw(c, w, p, background, hands);
  }
}
