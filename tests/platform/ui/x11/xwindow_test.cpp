#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QByteArray>

#include "platform/ui/x11/xwindow_p.h"

namespace platform {
namespace {

// Only a reparenting or a configuration of the icon's own X window makes it
// compare its place with the server's; the synthetic one a window manager
// sends (its high bit set) counts as well.
TEST(PlaceChanged, OnlyTheWindowsOwnReparentingAndConfiguration) {
  constexpr xcb_window_t kOurs = 0x2a00005;
  constexpr xcb_window_t kOther = 0x2a00009;
  const struct {
    const char* Name;
    const char* Type;
    uint8_t Response;
    xcb_window_t Window;
    bool Changed;
  } cases[] = {
      {"reparented", "xcb_generic_event_t", XCB_REPARENT_NOTIFY, kOurs, true},
      {"configured", "xcb_generic_event_t", XCB_CONFIGURE_NOTIFY, kOurs, true},
      {"relayed", "xcb_generic_event_t", XCB_CONFIGURE_NOTIFY | 0x80, kOurs, true},
      {"another window", "xcb_generic_event_t", XCB_CONFIGURE_NOTIFY, kOther, false},
      {"another window reparented", "xcb_generic_event_t", XCB_REPARENT_NOTIFY, kOther, false},
      {"exposed", "xcb_generic_event_t", XCB_EXPOSE, kOurs, false},
      {"mapped", "xcb_generic_event_t", XCB_MAP_NOTIFY, kOurs, false},
      {"not an X event", "windows_generic_MSG", XCB_CONFIGURE_NOTIFY, kOurs, false},
  };
  for (const auto& c : cases) {
    // Both kinds name the window in the same place; each is filled as such.
    xcb_configure_notify_event_t configure{};
    xcb_reparent_notify_event_t reparent{};
    const void* event = nullptr;
    if ((c.Response & 0x7F) == XCB_REPARENT_NOTIFY) {
      reparent.response_type = c.Response;
      reparent.window = c.Window;
      event = &reparent;
    } else {
      configure.response_type = c.Response;
      configure.window = c.Window;
      event = &configure;
    }
    EXPECT_EQ(PlaceChanged(QByteArray(c.Type), event, kOurs), c.Changed) << c.Name;
  }
  // Before its X window exists the icon's id is 0, which no event names.
  xcb_configure_notify_event_t configure{};
  configure.response_type = XCB_CONFIGURE_NOTIFY;
  configure.window = kOurs;
  EXPECT_FALSE(PlaceChanged(QByteArray("xcb_generic_event_t"), &configure, 0));
}

}  // namespace
}  // namespace platform
