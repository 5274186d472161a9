/*
 * Converts 0x00RRGGBB colours to and from the pixels of an X visual by measuring where each
 * channel's mask sits and how wide it is. It reads a drawable into an Image and keeps a
 * window-sized XImage for output. That XImage lives in a shared-memory segment when the server
 * offers MIT-SHM over a local socket, and in a calloc'd buffer otherwise. Send clips each written
 * rectangle, copies it from the frame into the XImage and puts it. When the masks are plain
 * 0xRRGGBB on 32-bit little-endian pixels, rows are copied whole instead of pixel by pixel.
 */
#include "xhack/x11_display.h"

#include <sys/ipc.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pellow {
namespace {

// Shared memory only works with a server on this machine.
bool LocalConnection(Display* dpy) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  // Only a Unix-domain socket counts as local, so a TCP connection to the same machine falls back
  // to the unshared image, and so does a failing getsockname.
  if (getsockname(ConnectionNumber(dpy), reinterpret_cast<sockaddr*>(&addr), &len) != 0) return false;
  return addr.ss_family == AF_UNIX;
}

}  // namespace

PixelFormat::Channel PixelFormat::Of(unsigned long mask) {
  Channel c;
  c.mask = mask;
  // A zero mask would make the shift loop run forever, so it stays at shift 0 and bits 0, and put
  // and get then yield 0. For 0xF800 the loops give shift 11 and bits 5.
  if (mask == 0) return c;
  while (((mask >> c.shift) & 1ul) == 0) ++c.shift;
  while (((mask >> (c.shift + c.bits)) & 1ul) != 0) ++c.bits;
  return c;
}

PixelFormat::PixelFormat(const Visual* v) {
  if (v == nullptr) {
    r_ = Of(0xFF0000);
    g_ = Of(0x00FF00);
    b_ = Of(0x0000FF);
  } else {
    r_ = Of(v->red_mask);
    g_ = Of(v->green_mask);
    b_ = Of(v->blue_mask);
  }
  // With no visual the masks are the plain ones, so this is true.
  plain_ = r_.mask == 0xFF0000 && g_.mask == 0x00FF00 && b_.mask == 0x0000FF;
}

unsigned long PixelFormat::FromRgb(uint32_t rgb) const {
  auto put = [](const Channel& c, uint32_t v8) -> unsigned long {
    if (c.bits == 0) return 0;
    // Scales the 8-bit value to the channel's width: 200 becomes 200 >> 3 = 25 for 5 bits and 200
    // << 2 = 800 for 10 bits. It is then shifted into place and masked.
    const unsigned long v = c.bits >= 8 ? (static_cast<unsigned long>(v8) << (c.bits - 8)) : (v8 >> (8 - c.bits));
    return (v << c.shift) & c.mask;
  };
  return put(r_, (rgb >> 16) & 0xFF) | put(g_, (rgb >> 8) & 0xFF) | put(b_, rgb & 0xFF);
}

uint32_t PixelFormat::ToRgb(unsigned long pixel) const {
  auto get = [](const Channel& c, unsigned long p) -> uint32_t {
    if (c.bits == 0) return 0;
    const unsigned long v = (p & c.mask) >> c.shift;
    if (c.bits >= 8) return static_cast<uint32_t>(v >> (c.bits - 8));
    // Widen by repeating the high bits: 5 bits of 31 give 255.
    uint32_t out = 0;
    // For 5 bits and v = 31, the first pass gives 31 << 3 = 248 and the second gives 31 >> 2 = 7,
    // so the result is 255.
    for (int have = 0; have < 8; have += c.bits)
      out |= static_cast<uint32_t>(have + c.bits <= 8 ? v << (8 - have - c.bits) : v >> (have + c.bits - 8));
    return out & 0xFF;
  };
  return get(r_, pixel) << 16 | get(g_, pixel) << 8 | get(b_, pixel);
}

Image ReadDrawable(Display* dpy, Drawable d, int32_t width, int32_t height, const PixelFormat& format) {
  Image img;
  // A non-positive size or a failed XGetImage returns an Image of width 0 with no pixels.
  if (width <= 0 || height <= 0) return img;
  XImage* x = XGetImage(dpy, d, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (x == nullptr) return img;
  img.width = width;
  img.height = height;
  img.px.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Rows are reached through bytes_per_line because the server may pad them. The mask drops
  // whatever the top byte holds.
  const bool direct = format.Plain() && x->bits_per_pixel == 32 && x->byte_order == LSBFirst;
  for (int32_t y = 0; y < height; ++y) {
    uint32_t* out = img.px.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (direct) {
      const auto* row = reinterpret_cast<const uint32_t*>(x->data + static_cast<size_t>(y) * x->bytes_per_line);
      for (int32_t i = 0; i < width; ++i) out[i] = row[i] & 0xFFFFFFu;
    } else {
      for (int32_t i = 0; i < width; ++i) out[i] = format.ToRgb(XGetPixel(x, i, y));
    }
  }
  // This frees the XImage together with its pixel data.
  XDestroyImage(x);
  return img;
}

FrameImage::FrameImage(Display* dpy, Window win, Visual* visual, int depth, int32_t width, int32_t height)
    : dpy_(dpy), win_(win), format_(visual) {
  gc_ = XCreateGC(dpy, win, 0, nullptr);
  if (XShmQueryExtension(dpy) && LocalConnection(dpy)) {
    image_ = XShmCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm_,
                             static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image_ != nullptr) {
      // The segment is sized from the row length the image was given, padding included, and only
      // its owner may use it.
      shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
      if (shm_.shmid >= 0) {
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        // shmat reports failure as (char*)-1, not null.
        if (shm_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy, &shm_)) {
          // The sync makes the server finish XShmAttach before the id is removed; an attach by id
          // after removal would fail.
          XSync(dpy, False);
          // Freed by the system once both sides have let go, however we end.
          shmctl(shm_.shmid, IPC_RMID, nullptr);
          shared_ = true;
          return;
        }
        if (shm_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_.shmaddr);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
      }
      // Clearing data first keeps XDestroyImage from freeing memory that never came from malloc.
      image_->data = nullptr;
      XDestroyImage(image_);
      image_ = nullptr;
    }
  }
  // Without shared memory: an image in our memory, sent with each request.
  image_ = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), 32, 0);
  // calloc gives zeroed pixels. If the allocation fails, image_ stays null, Valid is false and
  // Send does nothing.
  if (image_ != nullptr) {
    image_->data =
        static_cast<char*>(std::calloc(static_cast<size_t>(image_->bytes_per_line), static_cast<size_t>(height)));
    if (image_->data == nullptr) {
      XDestroyImage(image_);
      image_ = nullptr;
    }
  }
}

FrameImage::~FrameImage() {
  if (image_ != nullptr) {
    if (shared_) {
      // Detach and sync so the server has let go before the segment leaves our address space. data
      // is cleared so XDestroyImage does not free it.
      XShmDetach(dpy_, &shm_);
      XSync(dpy_, False);
      image_->data = nullptr;
      XDestroyImage(image_);
      shmdt(shm_.shmaddr);
    } else {
      XDestroyImage(image_);  // frees the pixels too
    }
  }
  if (gc_ != nullptr) XFreeGC(dpy_, gc_);
}

void FrameImage::Send(const Image& frame, const std::vector<PixelBox>& rects) {
  if (image_ == nullptr) return;
  // Only the overlap of the frame and the image is sent, so a frame of a different size after a
  // resize cannot be read or written out of range.
  const PixelBox area{0, 0, std::min(frame.width, image_->width), std::min(frame.height, image_->height)};
  bool sent = false;
  for (const PixelBox& given : rects) {
    const PixelBox r = Intersect(given, area);
    if (r.Empty()) continue;
    Copy(frame, r);
    const auto w = static_cast<unsigned>(r.right - r.left), h = static_cast<unsigned>(r.bottom - r.top);
    if (shared_) {
      // No completion event is asked for, so the XSync after the loop is what waits for the
      // server.
      XShmPutImage(dpy_, win_, gc_, image_, r.left, r.top, r.left, r.top, w, h, False);
    } else {
      XPutImage(dpy_, win_, gc_, image_, r.left, r.top, r.left, r.top, w, h);
    }
    sent = true;
  }
  // The server has read the shared pixels before we change them again.
  if (sent && shared_) XSync(dpy_, False);
}

void FrameImage::Copy(const Image& frame, PixelBox r) {
  const bool direct = format_.Plain() && image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const uint32_t* from = frame.px.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    if (direct) {
      auto* row = reinterpret_cast<uint32_t*>(image_->data + static_cast<size_t>(y) * image_->bytes_per_line);
      std::memcpy(row + r.left, from + r.left, sizeof(uint32_t) * static_cast<size_t>(r.right - r.left));
    } else {
      // Non-plain visuals go through FromRgb and XPutPixel for each pixel.
      for (int32_t x = r.left; x < r.right; ++x) XPutPixel(image_, x, y, format_.FromRgb(from[x]));
    }
  }
}

}  // namespace pellow
