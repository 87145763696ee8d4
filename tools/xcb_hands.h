/* The XCB floor's window and drawing, shared by the plain loop (xcb_clock.c)
 * and the same drawing timed by Qt's loop (qt_loop_clock.cpp). */
#ifndef DEROZIRI_TOOLS_XCB_HANDS_H
#define DEROZIRI_TOOLS_XCB_HANDS_H

#include <xcb/xcb.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  xcb_connection_t* connection;
  xcb_window_t window;
  xcb_pixmap_t pixmap;
  xcb_gcontext_t background;
  xcb_gcontext_t hands;
} XcbHands;

/* Opens the display and maps a 36 x 36 window at x, y; 0 when there is none. */
int OpenXcbHands(XcbHands* h, int x, int y);
/* The three hands of now, drawn into the pixmap and copied to the window. */
void DrawXcbHands(const XcbHands* h);
/* Answers what the server sent (exposures); 0 when the connection is gone. */
int AnswerXcbEvents(const XcbHands* h);

#ifdef __cplusplus
}
#endif

#endif
