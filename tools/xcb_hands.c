/* The XCB floor's window and drawing (see xcb_hands.h). */
#include "tools/xcb_hands.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kSize = 36 };

/* turn is a fraction of a full circle, clockwise from twelve. The cosine is subtracted because y
   grows downwards: turn 0.25 with length 10 ends at (28, 18). */
static void Hand(const XcbHands* h, double turn, int length) {
  const double angle = turn * 2 * M_PI;
  xcb_point_t line[2] = {{kSize / 2, kSize / 2},
                         {(int16_t)(kSize / 2 + length * sin(angle)),
                          (int16_t)(kSize / 2 - length * cos(angle))}};
  xcb_poly_line(h->connection, XCB_COORD_MODE_ORIGIN, h->pixmap, h->hands, 2, line);
}

void DrawXcbHands(const XcbHands* h) {
  const time_t now = time(NULL);
  struct tm t;
  localtime_r(&now, &t);
  const xcb_rectangle_t all = {0, 0, kSize, kSize};
  /* The pixmap keeps the last picture, so without this fill old hands would pile up. */
  xcb_poly_fill_rectangle(h->connection, h->pixmap, h->background, 1, &all);
  /* Minutes move the hour hand on: 15:30 gives (3 + 0.5) / 12, about 0.29 of a turn. */
  Hand(h, (t.tm_hour % 12 + t.tm_min / 60.0) / 12.0, 10);
  Hand(h, (t.tm_min + t.tm_sec / 60.0) / 60.0, 15);
  Hand(h, t.tm_sec / 60.0, 16);
  xcb_copy_area(h->connection, h->pixmap, h->window, h->hands, 0, 0, 0, 0, kSize, kSize);
  xcb_flush(h->connection);
}

int OpenXcbHands(XcbHands* h, int x, int y) {
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "no display\n");
    return 0;
  }
  h->connection = c;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  h->window = xcb_generate_id(c);
  /* Values must follow the order of the mask bits. Override-redirect keeps the window manager from
     placing or framing the window. */
  const uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, h->window, screen->root, (int16_t)x, (int16_t)y,
                    kSize, kSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  h->pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, screen->root_depth, h->pixmap, h->window, kSize, kSize);
  h->background = xcb_generate_id(c);
  const uint32_t grey[] = {0x7F7F7F};
  xcb_create_gc(c, h->background, h->pixmap, XCB_GC_FOREGROUND, grey);
  h->hands = xcb_generate_id(c);
  /* The 0 turns graphics exposures off; otherwise every copy from the pixmap would send back an
     event and wake the waiting loop. */
  const uint32_t black[] = {screen->black_pixel, 0};
  xcb_create_gc(c, h->hands, h->pixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, black);
  xcb_map_window(c, h->window);
  /* A new pixmap's contents are undefined, so it is drawn before any exposure is answered from it. */
  DrawXcbHands(h);
  return 1;
}

int AnswerXcbEvents(const XcbHands* h) {
  xcb_generic_event_t* event;
  while ((event = xcb_poll_for_event(h->connection))) {
    /* The mask drops the bit that marks events sent by other clients. */
    if ((event->response_type & 0x7F) == XCB_EXPOSE)
      xcb_copy_area(h->connection, h->pixmap, h->window, h->hands, 0, 0, 0, 0, kSize, kSize);
    free(event);
  }
  xcb_flush(h->connection);
  /* A null event means an empty queue or a broken connection, so the connection is asked
     separately. */
  return !xcb_connection_has_error(h->connection);
}
