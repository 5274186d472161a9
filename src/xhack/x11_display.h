// What the hack needs from Xlib: the window to draw on, pictures read from
// it, and frames sent to it (through shared memory where the server offers
// it), in whatever pixel format its visual has.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/shm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/compositor.h"
#include "xhack/image.h"

namespace pellow {

// Turns 0x00RRGGBB into a pixel of a TrueColor or DirectColor visual and back.
class PixelFormat {
 public:
  explicit PixelFormat(const Visual* v = nullptr);
  unsigned long FromRgb(uint32_t rgb) const;
  uint32_t ToRgb(unsigned long pixel) const;
  // The visual stores 0x00RRGGBB as it is (24 or 32 bits).
  bool Plain() const { return plain_; }

 private:
  struct Channel {
    unsigned long mask = 0;
    int shift = 0, bits = 0;
  };
  static Channel Of(unsigned long mask);
  Channel r_, g_, b_;
  bool plain_ = false;
};

// The pixels of a drawable (a window or a pixmap) as an Image.
Image ReadDrawable(Display* dpy, Drawable d, int32_t width, int32_t height, const PixelFormat& format);

// A picture of the window's size held by the X server's image: frames are
// copied into it and sent by the rectangles written.
class FrameImage {
 public:
  FrameImage(Display* dpy, Window win, Visual* visual, int depth, int32_t width, int32_t height);
  ~FrameImage();
  FrameImage(const FrameImage&) = delete;
  FrameImage& operator=(const FrameImage&) = delete;

  // Copies the rectangles of `frame` in and sends them to the window.
  void Send(const Image& frame, const std::vector<PixelBox>& rects);
  bool Shared() const { return shared_; }
  bool Valid() const { return image_ != nullptr; }

 private:
  void Copy(const Image& frame, PixelBox r);

  Display* dpy_;
  Window win_;
  GC gc_ = nullptr;
  PixelFormat format_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shared_ = false;
};

}  // namespace pellow
