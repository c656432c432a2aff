// Zandrel Tessaly - GPL-3.0-or-later
// Starts a program on the X display of DISPLAY and tells how long it took
// to its main window's first paint: the first damage of a top-level window
// whose class (or title) holds the given text, at least 200 x 150 pixels.
// The program is ended then; the processor time of its threads up to that
// moment comes with the figure.
//
//   zt_firstpaint [--verbose] [--timeout SECONDS] [--watch SECONDS] TEXT -- PROGRAM ARGS...
//
// With --watch, every paint of the window in the given seconds after the
// first is printed to standard error with its rectangle (when a page
// appears, not only the window).
//
// Prints "first_paint_ms=N cpu_ms=M"; exit status 0, or 1 when no such
// window was painted within the time-out (60 s unless told).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/shell/child.h"

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

std::string ClassAndTitle(Display* dpy, Window w) {
  std::string text;
  XClassHint hint{};
  if (XGetClassHint(dpy, w, &hint)) {
    if (hint.res_name) text += std::string(hint.res_name) + " ";
    if (hint.res_class) text += std::string(hint.res_class) + " ";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  char* name = nullptr;
  if (XFetchName(dpy, w, &name) && name) {
    text += name;
    XFree(name);
  }
  return text;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Processor time of every thread of the process so far, from the
// scheduler's own count (nanoseconds run).
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  double total = 0;
  while (dirent* d = readdir(dir)) {
    if (d->d_name[0] == '.') continue;
    if (FILE* f = std::fopen((tasks + "/" + d->d_name + "/schedstat").c_str(), "r")) {
      unsigned long long ns = 0;
      if (std::fscanf(f, "%llu", &ns) == 1) total += ns / 1.0e6;
      std::fclose(f);
    }
  }
  closedir(dir);
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  bool verbose = false;
  double timeoutMs = 60000, watchMs = 0;
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeoutMs = std::atof(argv[++i]) * 1000.0;
    } else if (std::strcmp(argv[i], "--watch") == 0 && i + 1 < argc) {
      watchMs = std::atof(argv[++i]) * 1000.0;
    } else {
      break;
    }
  }
  if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) {
    std::fprintf(stderr, "usage: %s [--verbose] [--timeout S] TEXT -- PROGRAM ARGS...\n", argv[0]);
    return 2;
  }
  const std::string match = argv[i];
  char** program = argv + i + 2;

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(&IgnoreErrors);
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "the display has no DAMAGE extension\n");
    return 2;
  }
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  const double start = NowMs();
  zt::shell::Child child;
  std::vector<std::string> args;
  for (char** a = program; *a; ++a) args.emplace_back(*a);
  if (!child.Start({.args = args})) {
    std::fprintf(stderr, "%s\n", child.Error().c_str());
    return 2;
  }
  std::vector<Window> watched;
  double painted = -1, cpu = -1;
  while (painted < 0 || (watchMs > 0 && NowMs() - start < painted + watchMs)) {
    while (XPending(dpy) == 0) {
      const double left = (painted < 0 ? start + timeoutMs : start + painted + watchMs) - NowMs();
      if (left <= 0 || !child.Running()) goto done;
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left < 50 ? left : 50));
    }
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) {
      const Window w = e.xmap.window;
      XWindowAttributes a{};
      XGetWindowAttributes(dpy, w, &a);
      const std::string text = ClassAndTitle(dpy, w);
      if (verbose)
        std::fprintf(stderr, "%8.1f ms map 0x%lx %dx%d \"%s\"\n", NowMs() - start, w, a.width,
                     a.height, text.c_str());
      if (a.width >= 200 && a.height >= 150 && text.find(match) != std::string::npos) {
        XDamageCreate(dpy, w, watchMs > 0 ? XDamageReportRawRectangles : XDamageReportNonEmpty);
        watched.push_back(w);
      }
    } else if (e.type == damageEvent + XDamageNotify) {
      const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
      for (Window w : watched)
        if (d->drawable == w && painted < 0) {
          painted = NowMs() - start;
          cpu = CpuMs(child.Pid());
        }
      if (verbose || watchMs > 0)
        std::fprintf(stderr, "%8.1f ms damage 0x%lx %dx%d+%d+%d\n", NowMs() - start, d->drawable,
                     d->area.width, d->area.height, d->area.x, d->area.y);
    }
  }
done:
  child.Terminate();
  XCloseDisplay(dpy);
  if (painted < 0) {
    std::fprintf(stderr, "no window holding \"%s\" was painted\n", match.c_str());
    return 1;
  }
  std::printf("first_paint_ms=%.1f cpu_ms=%.1f\n", painted, cpu);
  return 0;
}
