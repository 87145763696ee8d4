/*
 * Grabs Ctrl+Alt+letter on the root window and picks its press out of the native events. Grab
 * finds the letter's key code, asks the server for one grab per combination of lock keys and
 * returns an object that releases those same grabs when it is deleted. The object borrows Qt's
 * connection, so it must be deleted while that is still open.
 */
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ui/x11/connection_p.h"
#include "platform/ui/x11/globalkey_p.h"

namespace platform {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr uint16_t kWanted = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// Caps Lock and Num Lock (Mod2 on every common layout) must not hide the key.
constexpr uint16_t kIgnored[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                 XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// The key code that gives `keysym` without a shift; 0 for none.
xcb_keycode_t KeyCodeOf(xcb_connection_t* connection, uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // Both ends count: key codes 8 to 255 make 248, which still fits the request's 8-bit count.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> mapping(
      xcb_get_keyboard_mapping_reply(
          connection,
          xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
          nullptr),
      &std::free);
  if (!mapping || mapping->keysyms_per_keycode == 0) return 0;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  for (int i = 0; i < count; ++i) {
    // Each key code has a row of keysyms_per_keycode entries, the unshifted one first: with 7 to a
    // row, the third key code's is at index 14.
    if (keysyms[i * mapping->keysyms_per_keycode] == keysym)
      return static_cast<xcb_keycode_t>(setup->min_keycode + i);
  }
  return 0;
}

class XGlobalKey : public GlobalKey {
 public:
  XGlobalKey(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t code)
      : connection_(connection), root_(root), code_(code) {}
  ~XGlobalKey() override {
    for (uint16_t extra : kIgnored) xcb_ungrab_key(connection_, code_, root_, kWanted | extra);
    xcb_flush(connection_);
  }

  bool Pressed(const QByteArray& type, const void* message) const override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Lock keys show up in the state too, so only the wanted bits are compared: with Caps Lock on
    // it is 0x0E, and 0x0E & 0x0C is still 0x0C.
    return press->event == root_ && press->detail == code_ && (press->state & kWanted) == kWanted;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_keycode_t code_;
};

}  // namespace

std::unique_ptr<GlobalKey> GlobalKey::Grab(QWidget& widget, char letter) {
  xcb_connection_t* connection = XConnection(widget);
  if (!connection || letter < 'a' || letter > 'z') return nullptr;
  // Keysyms of ASCII letters equal their character codes: 'a' is 0x61 in both.
  const xcb_keycode_t code = KeyCodeOf(connection, static_cast<uint32_t>(letter));
  if (code == 0) return nullptr;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  std::vector<xcb_void_cookie_t> grabs;
  for (uint16_t extra : kIgnored) {
    grabs.push_back(xcb_grab_key_checked(connection, 1, root, kWanted | extra, code,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  }
  // Made before the grabs are checked, so that an early return runs its destructor and gives back
  // those the server did grant.
  auto key = std::make_unique<XGlobalKey>(connection, root, code);
  for (const xcb_void_cookie_t& grab : grabs) {
    // Another client holds it (BadAccess): the key is not the program's.
    if (Reply<xcb_generic_error_t> error(xcb_request_check(connection, grab), &std::free); error)
      return nullptr;
  }
  return key;
}

}  // namespace platform
