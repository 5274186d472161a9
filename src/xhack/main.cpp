// pellow: the saver as an XScreenSaver hack. The logos, their motion,
// collisions, strips and tracers come from the platform-free engine; this file
// only finds the window, the desktop picture behind the logos, and shows the
// frames.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/random.h"
#include "saver/saver_rules.h"
#include "xhack/logos.h"
#include "xhack/options.h"
#include "xhack/scene.h"
#include "xhack/x11_display.h"

extern char** environ;

namespace pellow {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kOwnWindowWidth = 800, kOwnWindowHeight = 600;

struct Target {
  Window window = 0;
  bool own = false;
};

// The window the daemon made for us stands in for the root window: it says so
// in XSCREENSAVER_WINDOW (decimal or 0x...).
Window DaemonWindow() {
  const char* text = std::getenv("XSCREENSAVER_WINDOW");
  if (text == nullptr) return 0;
  const auto id = ParseWindowId(text);
  return id ? static_cast<Window>(*id) : 0;
}

Target FindTarget(Display* dpy, const HackOptions& o) {
  const int screen = DefaultScreen(dpy);
  switch (o.target) {
    case HackTarget::Root: {
      const Window daemon = DaemonWindow();
      return Target{daemon != 0 ? daemon : RootWindow(dpy, screen), false};
    }
    case HackTarget::WindowId: return Target{static_cast<Window>(o.window_id), false};
    case HackTarget::OwnWindow: break;
  }
  XSetWindowAttributes a{};
  a.background_pixel = BlackPixel(dpy, screen);
  const Window w = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, kOwnWindowWidth, kOwnWindowHeight, 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
  XStoreName(dpy, w, "Pellow");
  return Target{w, true};
}

// Runs xscreensaver-getimage to put the picture the daemon chose (the desktop
// it saved, or an image, as the user's XScreenSaver settings say) on a pixmap
// of the window's size, and reads it back. Empty when that did not work.
Image PictureFromDaemon(Display* dpy, Window win, const XWindowAttributes& wa, const PixelFormat& format) {
  const Pixmap pixmap = XCreatePixmap(dpy, win, static_cast<unsigned>(wa.width), static_cast<unsigned>(wa.height),
                                      static_cast<unsigned>(wa.depth));
  XSync(dpy, False);
  char winText[32], pixText[32];
  std::snprintf(winText, sizeof winText, "0x%lx", win);
  std::snprintf(pixText, sizeof pixText, "0x%lx", pixmap);
  bool ok = false;
  for (const char* program : {"xscreensaver-getimage", "/usr/libexec/xscreensaver/xscreensaver-getimage"}) {
    char* argv[] = {const_cast<char*>(program), winText, pixText, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) continue;
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    break;
  }
  Image img;
  if (ok) img = ReadDrawable(dpy, pixmap, wa.width, wa.height, format);
  XFreePixmap(dpy, pixmap);
  return img;
}

// What the screen shows, as the root window has it.
Image PictureOfScreen(Display* dpy) {
  const Window root = DefaultRootWindow(dpy);
  XWindowAttributes ra{};
  XGetWindowAttributes(dpy, root, &ra);
  return ReadDrawable(dpy, root, ra.width, ra.height, PixelFormat(ra.visual));
}

class FpsMeter {
 public:
  void Frame(Clock::time_point now) {
    ++frames_;
    const double s = std::chrono::duration<double>(now - since_).count();
    if (s >= 1.0) {
      rate_ = frames_ / s;
      frames_ = 0;
      since_ = now;
    }
  }
  double Rate() const { return rate_; }

 private:
  Clock::time_point since_ = Clock::now();
  int frames_ = 0;
  double rate_ = 0;
};

int Run(const HackOptions& o, const char* program) {
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display \"%s\"\n", program, XDisplayName(nullptr));
    return 1;
  }
  const std::optional<Image> logo = LoadLogo(o.settings.gidb_bitmap);
  if (!logo) {
    std::fprintf(stderr, "%s: logo %d cannot be read\n", program, o.settings.gidb_bitmap);
    return 1;
  }
  const Target target = FindTarget(dpy, o);
  const Window win = target.window;
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(dpy, win, &wa)) {
    std::fprintf(stderr, "%s: no window 0x%lx\n", program, win);
    return 1;
  }
  if (wa.visual->c_class != TrueColor && wa.visual->c_class != DirectColor) {
    std::fprintf(stderr, "%s: the window's visual has no true colours\n", program);
    return 1;
  }
  const PixelFormat format(wa.visual);
  XWindowAttributes ra{};
  XGetWindowAttributes(dpy, DefaultRootWindow(dpy), &ra);

  // The picture behind the logos, read before our own window covers any of
  // the screen: the daemon's when it runs us, otherwise the screen itself.
  Image snapshot;
  if (!o.settings.Blank) {
    if (DaemonWindow() != 0) snapshot = PictureFromDaemon(dpy, win, wa, format);
    if (snapshot.px.empty()) snapshot = PictureOfScreen(dpy);
  }
  auto backgroundFor = [&](int32_t w, int32_t h) {
    if (o.settings.Blank || snapshot.px.empty())
      return Image{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0u)};
    return ScaleNearest(snapshot, w, h);
  };

  Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  if (target.own) {
    XSetWMProtocols(dpy, win, &deleteWindow, 1);
    XSelectInput(dpy, win, StructureNotifyMask | ExposureMask | KeyPressMask);
    XMapRaised(dpy, win);
  } else {
    XSelectInput(dpy, win, StructureNotifyMask | ExposureMask);
  }
  XSync(dpy, False);

  int32_t width = wa.width, height = wa.height;
  Scene scene(o.settings, *logo, backgroundFor(width, height), ra.width, ra.height);
  // Drawn after the sprites, as the saver draws it.
  const int32_t interval = TimerInterval(o.settings, [] { return Rnd(); });
  TickPacer pacer(interval);
  const auto period = o.delay_us ? std::chrono::microseconds(*o.delay_us)
                                 : std::chrono::microseconds(static_cast<int64_t>(pacer.Period() * 1000.0));

  auto frame = std::make_unique<FrameImage>(dpy, win, wa.visual, wa.depth, width, height);
  frame->Send(scene.Frame(), {PixelBox{0, 0, width, height}});

  XFontStruct* font = o.fps ? XLoadQueryFont(dpy, "fixed") : nullptr;
  GC textGC = XCreateGC(dpy, win, 0, nullptr);
  XSetForeground(dpy, textGC, format.FromRgb(0xFFFFFF));
  if (font != nullptr) XSetFont(dpy, textGC, font->fid);
  FpsMeter fps;

  std::vector<PixelBox> written;
  auto last = Clock::now();
  auto next = last + period;
  auto nextSizeCheck = last;
  for (;;) {
    bool exposed = false, resized = false;
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == Expose && ev.xexpose.count == 0) exposed = true;
      if (ev.type == ConfigureNotify && ev.xconfigure.window == win &&
          (ev.xconfigure.width != width || ev.xconfigure.height != height))
        resized = true;
      if (ev.type == ClientMessage && static_cast<Atom>(ev.xclient.data.l[0]) == deleteWindow) return 0;
      if (ev.type == KeyPress && target.own) {
        const KeySym k = XLookupKeysym(&ev.xkey, 0);
        if (k == XK_q || k == XK_Escape) return 0;
      }
    }
    const auto now = Clock::now();
    // The root window and windows of others may change size without telling
    // us (we did not make them): look now and then.
    if (now >= nextSizeCheck) {
      nextSizeCheck = now + std::chrono::milliseconds(500);
      XWindowAttributes cur{};
      if (!XGetWindowAttributes(dpy, win, &cur)) return 0;  // the window is gone
      if (cur.width != width || cur.height != height) resized = true;
    }
    if (resized) {
      XWindowAttributes cur{};
      if (!XGetWindowAttributes(dpy, win, &cur)) return 0;
      width = cur.width;
      height = cur.height;
      scene.Resize(backgroundFor(width, height));
      frame = std::make_unique<FrameImage>(dpy, win, cur.visual, cur.depth, width, height);
      exposed = true;
    }

    const int steps = o.delay_us ? 1 : pacer.Steps(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    // Only what the steps wrote goes to the window, one request a rectangle.
    written.clear();
    for (int n = 0; n < steps; ++n) {
      const std::vector<PixelBox>& w = scene.Step();
      written.insert(written.end(), w.begin(), w.end());
    }
    if (exposed) written.assign(1, PixelBox{0, 0, width, height});

    if (o.fps) {
      // The frame rate, written over the picture in the top-left corner.
      fps.Frame(now);
      char text[64];
      const int len = std::snprintf(text, sizeof text, "FPS: %.1f", fps.Rate());
      written.push_back(PixelBox{0, 0, 160, 24});
      frame->Send(scene.Frame(), written);
      XDrawString(dpy, win, textGC, 8, 16, text, len);
    } else {
      frame->Send(scene.Frame(), written);
    }
    XFlush(dpy);

    const auto after = Clock::now();
    if (next > after) std::this_thread::sleep_until(next);
    next = (next > after ? next : after) + period;
  }
}

}  // namespace
}  // namespace pellow

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  const auto options = pellow::ParseHackOptions(args, error);
  const char* program = argc > 0 ? argv[0] : "pellow";
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s\n", program, error.c_str(), pellow::HackUsage(program).c_str());
    return 1;
  }
  return pellow::Run(*options, program);
}
