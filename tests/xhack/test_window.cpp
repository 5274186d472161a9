// A bare window for the hack's tests: WIDTHxHEIGHT at X,Y with no background
// of its own, so what shows in it is what the hack draws. Prints its id in
// hexadecimal and stays until killed.
//
//   xhack_test_window WIDTH HEIGHT X Y
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT X Y\n", argv[0]);
    return 1;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return 1;
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixmap = None;
  const Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), std::atoi(argv[3]), std::atoi(argv[4]),
                                 static_cast<unsigned>(std::atoi(argv[1])), static_cast<unsigned>(std::atoi(argv[2])),
                                 0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap, &a);
  XStoreName(dpy, w, "pellow test window");
  XMapRaised(dpy, w);
  XSync(dpy, False);
  std::printf("0x%lx\n", w);
  std::fflush(stdout);
  for (;;) {
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
    }
    usleep(100000);
  }
}
