#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ui/x11/connection_p.h"
#include "platform/ui/x11/display.h"
#include "platform/ui/x11/xwindow_p.h"

namespace platform {
namespace {

// The request goes through a connection of its own where the server grants
// one: Qt's connection is shared with Xlib, which takes its socket back and
// forth around every request.
class XcbPicture : public DirectPicture {
 public:
  XcbPicture(xcb_connection_t* connection, bool own, xcb_window_t window, uint8_t depth)
      : connection_(connection),
        own_(own),
        window_(window),
        gc_(xcb_generate_id(connection)),
        depth_(depth) {
    xcb_create_gc(connection_, gc_, window_, 0, nullptr);
  }
  ~XcbPicture() override {
    if (shared_) {
      xcb_shm_detach(connection_, segment_);
      shmdt(shared_);
    }
    xcb_free_gc(connection_, gc_);
    if (own_) xcb_disconnect(connection_);
  }
  XcbPicture(const XcbPicture&) = delete;
  XcbPicture& operator=(const XcbPicture&) = delete;

  WId Window() const override { return window_; }

  // Through shared memory where the server offers it: then only a small
  // request crosses the socket each second, not the picture's 5 KB.
  void Put(const QImage& surface) override {
    const auto width = static_cast<uint16_t>(surface.width());
    const auto height = static_cast<uint16_t>(surface.height());
    const auto bytes = static_cast<std::size_t>(surface.sizeInBytes());
    if (shared_ && bytes <= sharedSize_) {
      std::memcpy(shared_, surface.constBits(), bytes);
      xcb_shm_put_image(connection_, window_, gc_, width, height, 0, 0, width, height, 0, 0, depth_,
                        XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    } else {
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, width, height, 0, 0, 0,
                    depth_, static_cast<uint32_t>(bytes), surface.constBits());
    }
    xcb_flush(connection_);
    // The only events of a connection of its own are errors (a window that
    // went first); the flush has read them, nobody wants them.
    if (own_) {
      while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) std::free(event);
    }
  }

  // A segment the server has attached; none for a server that cannot reach
  // this machine's memory (a remote display), which then gets the pixels.
  void ShareMemory(std::size_t size) {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (!shm || !shm->present) return;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
      shmctl(id, IPC_RMID, nullptr);
      return;
    }
    segment_ = xcb_generate_id(connection_);
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_shm_attach_checked(connection_, segment_, static_cast<uint32_t>(id), 0));
    // Gone once both sides have let it go.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
      std::free(error);
      shmdt(address);
      return;
    }
    shared_ = address;
    sharedSize_ = size;
  }

 private:
  xcb_connection_t* connection_;
  bool own_;  // a connection of the picture's own, closed with it
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  uint8_t depth_;
  xcb_shm_seg_t segment_ = 0;
  void* shared_ = nullptr;
  std::size_t sharedSize_ = 0;
};

// The depth of `visual` where it is true colour of 8 bits each for red, green
// and blue; 0 otherwise.
uint8_t TrueColorDepth(const xcb_setup_t* setup, xcb_visualid_t visual) {
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
    for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d)) {
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
        if (v.data->visual_id != visual) continue;
        if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
            v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF) {
          return d.data->depth;
        }
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace

std::unique_ptr<DirectPicture> DirectPicture::For(QWidget& widget, const QImage& surface) {
  xcb_connection_t* connection = XConnection(widget);
  if (!connection || widget.devicePixelRatio() != 1 || surface.format() != QImage::Format_RGB32 ||
      surface.size() != widget.size() || surface.bytesPerLine() != surface.width() * 4) {
    return nullptr;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return nullptr;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                      nullptr),
      &std::free);
  if (!attributes) return nullptr;
  const uint8_t depth = TrueColorDepth(setup, attributes->visual);
  if (depth != 24 && depth != 32) return nullptr;
  bool whole = false;  // the depth's pixels are 32 bits, rows padded to 32
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == depth) whole = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  }
  if (!whole) return nullptr;
  // The window exists on the server now: the attributes' reply came after it.
  xcb_connection_t* own = xcb_connect(DisplayName().c_str(), nullptr);
  if (xcb_connection_has_error(own)) {
    xcb_disconnect(own);
    own = nullptr;
  }
  auto picture =
      std::make_unique<XcbPicture>(own ? own : connection, own != nullptr, window, depth);
  picture->ShareMemory(static_cast<std::size_t>(surface.sizeInBytes()));
  return picture;
}

}  // namespace platform
