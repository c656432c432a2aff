// Zandrel Tessaly - GPL-3.0-or-later
// Starts a program on the X display of DISPLAY and tells how long it took
// to its main window's first paint: the first damage of a top-level window
// whose class (or title) holds the given text, at least 200 x 150 pixels.
// The program is ended then; the processor time of its threads up to that
// moment comes with the figure.  With --after, the program runs that many
// milliseconds more first, and the other programs it started from its
// launch up to then are counted, those it waited for before its first
// paint among them (the probe looks every 10 ms, and takes in the orphans
// of the program's tree, so a service that leaves its starter is counted
// too, and ended at the close).
//
// With --page the probe waits on for the paint after which the window
// shows a page of text, by one rule for every program: it reads the
// window's pixels after each damage, and the page is there once they hold
// at least 3,000 pixels of ink on paper (InkOnPaper): a page of text at a
// size that can be read shows several times that, an empty main window's
// bars, fields and icons a few hundred.  The processor time is then the
// page's.  With --status-clears as well (the program's own status line),
// it waits on until the status line (the bottom 28 rows of the window,
// their left two thirds) has shown text after the page and then stayed
// blank for a second: the time it went blank.  Every time is the server's
// time of the damage (the probe may read it late while it reads pixels).
//
//   zt_firstpaint [--verbose] [--timeout SECONDS] [--after MS] [--page [--status-clears]]
//                 TEXT -- PROGRAM ARGS...
//
// Prints "first_paint_ms=N[ page_ms=P] cpu_ms=M[ status_clear_ms=S]
// spawned=K[ names]"; exit status 0, or 1 when no such window (page,
// status line) was painted within the time-out (60 s unless told).

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>  // the shared image memory
#include <sys/shm.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>

#include <map>
#include <memory>
#include <set>

#include <cstdint>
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

// The server's clock against the probe's: an event carries the server's
// time of the request that caused it (milliseconds, wrapping at 2^32).
class ServerClock {
 public:
  // A property changed on a window of the probe's own tells the server's
  // time now.
  explicit ServerClock(Display* dpy) {
    const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, w, PropertyChangeMask);
    const Atom atom = XInternAtom(dpy, "ZT_FIRSTPAINT_CLOCK", False);
    const double before = NowMs();
    XChangeProperty(dpy, w, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent e;
    XWindowEvent(dpy, w, PropertyChangeMask, &e);
    ms_ = (before + NowMs()) / 2;
    at_ = e.xproperty.time;
    XDestroyWindow(dpy, w);
  }
  double Ms(Time t) const { return ms_ + static_cast<int32_t>(static_cast<uint32_t>(t - at_)); }

 private:
  Time at_ = 0;
  double ms_ = 0;
};

// Reads a window's pixels: through shared memory where the server offers
// it, so that the server, which the timed program waits on meanwhile,
// copies nothing through the socket; else with XGetImage.
class WindowReader {
 public:
  explicit WindowReader(Display* dpy) : dpy_(dpy) {
    if (!XShmQueryExtension(dpy)) return;
    Screen* s = DefaultScreenOfDisplay(dpy);
    XImage* probe = XShmCreateImage(dpy, DefaultVisualOfScreen(s), DefaultDepthOfScreen(s), ZPixmap,
                                    nullptr, &shm_, WidthOfScreen(s), HeightOfScreen(s));
    if (!probe) return;
    const size_t bytes = static_cast<size_t>(probe->bytes_per_line) * probe->height;
    XDestroyImage(probe);
    shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm_.shmid < 0) return;
    shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    if (shm_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy, &shm_)) {
      XSync(dpy, False);
      size_ = bytes;
    }
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // goes when both let go
  }
  ~WindowReader() {
    Drop();
    if (size_ > 0) XShmDetach(dpy_, &shm_);
    if (shm_.shmaddr && shm_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_.shmaddr);
  }
  WindowReader(const WindowReader&) = delete;
  WindowReader& operator=(const WindowReader&) = delete;

  // The window's pixels now, valid until the next Read; null when it
  // cannot be read (it went, or is not wholly on the screen).
  XImage* Read(Window w) {
    Drop();
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable) return nullptr;
    if (size_ > 0) {
      image_ = XShmCreateImage(dpy_, a.visual, a.depth, ZPixmap, shm_.shmaddr, &shm_, a.width,
                               a.height);
      if (image_ && static_cast<size_t>(image_->bytes_per_line) * a.height <= size_ &&
          XShmGetImage(dpy_, w, image_, 0, 0, AllPlanes)) {
        return image_;
      }
      Drop();
    }
    image_ = XGetImage(dpy_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    owned_ = true;
    return image_;
  }

 private:
  void Drop() {
    if (!image_) return;
    if (!owned_) image_->data = nullptr;  // the shared memory is not its own
    XDestroyImage(image_);
    image_ = nullptr;
    owned_ = false;
  }

  Display* dpy_;
  XShmSegmentInfo shm_{};
  size_t size_ = 0;
  XImage* image_ = nullptr;
  bool owned_ = false;
};

// A damage of window w waits in the queue (nothing is taken from it).
bool DamageQueued(Display* dpy, int damageEvent, Window w) {
  struct Seek {
    int type;
    Window window;
    bool found = false;
  } seek{damageEvent + XDamageNotify, w};
  XEvent e;
  XCheckIfEvent(
      dpy, &e,
      [](Display*, XEvent* ev, XPointer arg) -> Bool {
        auto* s = reinterpret_cast<Seek*>(arg);
        if (ev->type == s->type && reinterpret_cast<XDamageNotifyEvent*>(ev)->drawable == s->window)
          s->found = true;
        return False;
      },
      reinterpret_cast<XPointer>(&seek));
  return seek.found;
}

// The pixels of an image as luma, dark and pure white.
class Pixels {
 public:
  explicit Pixels(XImage* im)
      : im_(im), red_(Channel(im->red_mask)), green_(Channel(im->green_mask)),
        blue_(Channel(im->blue_mask)),
        direct_(im->bits_per_pixel == 32 && im->byte_order == LSBFirst) {}
  int Width() const { return im_->width; }
  int Height() const { return im_->height; }
  // Text and the dark strokes of icons; antialiased edges are lighter.
  bool Dark(int x, int y) const {
    const unsigned long p = At(x, y);
    return (red_(p) * 299 + green_(p) * 587 + blue_(p) * 114) / 1000 <= 100;
  }
  // Paper: the bars, menus and the ground around a page are grey.
  bool PureWhite(int x, int y) const {
    const unsigned long p = At(x, y);
    return red_(p) >= 248 && green_(p) >= 248 && blue_(p) >= 248;
  }

 private:
  struct Channel {
    explicit Channel(unsigned long m) : mask(m) {
      while (mask != 0 && !((mask >> shift) & 1)) ++shift;
      top = mask >> shift;
    }
    int operator()(unsigned long p) const {
      return top == 0 ? 0 : static_cast<int>(((p & mask) >> shift) * 255 / top);
    }
    unsigned long mask;
    int shift = 0;
    unsigned long top = 0;
  };
  unsigned long At(int x, int y) const {
    if (!direct_) return XGetPixel(im_, x, y);
    // The usual layout, read straight: XGetPixel costs a call a pixel.
    uint32_t v;
    std::memcpy(&v, im_->data + static_cast<std::ptrdiff_t>(y) * im_->bytes_per_line + 4 * x, 4);
    return v;
  }

  XImage* im_;
  Channel red_, green_, blue_;
  bool direct_;
};

// Pixels of ink on paper: the dark pixels of those runs of 32 pixels of a
// row that are at least half pure white.  A page of text is pure white
// around its letters; the text of bars and menus is on grey and does not
// count, and the few words of a white field count little.
long InkOnPaper(const Pixels& px) {
  constexpr int kRun = 32;
  long ink = 0;
  for (int y = 0; y < px.Height(); ++y) {
    for (int x0 = 0; x0 + kRun <= px.Width(); x0 += kRun) {
      int white = 0, dark = 0;
      for (int x = x0; x < x0 + kRun; ++x) {
        white += px.PureWhite(x, y);
        dark += px.Dark(x, y);
      }
      if (white * 2 >= kRun) ink += dark;
    }
  }
  return ink;
}

// The dark pixels of the status line: the window's bottom 28 rows, their
// left two thirds (the page number's panel is at the right).
long StatusText(const Pixels& px) {
  long dark = 0;
  for (int y = px.Height() > 28 ? px.Height() - 28 : 0; y < px.Height(); ++y)
    for (int x = 0; x < px.Width() * 2 / 3; ++x) dark += px.Dark(x, y);
  return dark;
}

// The processes below root (the program, or the probe for the orphans it
// took in), the program itself left out: pid and command name.
void AddDescendants(pid_t program, std::map<pid_t, std::string>& seen) {
  std::map<pid_t, pid_t> parent;
  std::map<pid_t, std::string> name;
  DIR* dir = opendir("/proc");
  if (!dir) return;
  while (dirent* d = readdir(dir)) {
    const pid_t pid = static_cast<pid_t>(std::atol(d->d_name));
    if (pid <= 0) continue;
    FILE* f = std::fopen(("/proc/" + std::string(d->d_name) + "/stat").c_str(), "r");
    if (!f) continue;
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = 0;
    const char* open = std::strchr(line, '(');
    const char* close = std::strrchr(line, ')');
    if (!open || !close || close[1] == 0) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(close + 2, "%c %d", &state, &ppid) != 2) continue;
    parent[pid] = ppid;
    name[pid] = std::string(open + 1, close);
  }
  closedir(dir);
  const pid_t self = getpid();
  for (const auto& [pid, ppid] : parent) {
    if (pid == program) continue;
    for (pid_t up = ppid, hops = 0; up > 1 && hops < 64; ++hops) {
      if (up == program || up == self) {
        seen.emplace(pid, name[pid]);
        break;
      }
      auto it = parent.find(up);
      if (it == parent.end()) break;
      up = it->second;
    }
  }
  // Orphans that ended: waited for here, as their parent now.
  for (const auto& [pid, ppid] : parent)
    if (ppid == self && pid != program) waitpid(pid, nullptr, WNOHANG);
}

}  // namespace

int main(int argc, char** argv) {
  bool verbose = false, page = false, statusClears = false;
  double timeoutMs = 60000;
  double afterMs = 0;
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeoutMs = std::atof(argv[++i]) * 1000.0;
    } else if (std::strcmp(argv[i], "--after") == 0 && i + 1 < argc) {
      afterMs = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--page") == 0) {
      page = true;
    } else if (std::strcmp(argv[i], "--status-clears") == 0) {
      statusClears = true;
    } else {
      break;
    }
  }
  if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0 || (statusClears && !page)) {
    std::fprintf(stderr,
                 "usage: %s [--verbose] [--timeout S] [--after MS] [--page [--status-clears]] "
                 "TEXT -- PROGRAM ARGS...\n",
                 argv[0]);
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
  const ServerClock clock(dpy);
  auto reader = std::make_unique<WindowReader>(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  // The orphans of the program's tree come to the probe.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const double start = NowMs();
  if (verbose) std::fprintf(stderr, "start at %.1f\n", start);
  zt::shell::Child child;
  std::vector<std::string> args;
  for (char** a = program; *a; ++a) args.emplace_back(*a);
  if (!child.Start({.args = args})) {
    std::fprintf(stderr, "%s\n", child.Error().c_str());
    return 2;
  }
  struct Watched {
    Window window;
    Damage damage;
  };
  std::vector<Watched> watched;
  constexpr long kPageInk = 3000;
  constexpr double kStatusQuietMs = 1000;
  double painted = -1, cpu = -1, pageShown = -1, statusClear = -1;
  // The status line showed text after the page; blank since (-1: not).
  bool statusShown = false;
  double blankSince = -1;
  const auto finished = [&] {
    if (painted < 0 || (page && pageShown < 0)) return false;
    return !statusClears || statusClear >= 0;
  };
  std::map<pid_t, std::string> spawned;
  double looked = -1;
  while (!finished()) {
    while (XPending(dpy) == 0) {
      if (afterMs > 0 && painted < 0 && NowMs() - looked >= 10) {
        AddDescendants(child.Pid(), spawned);
        looked = NowMs();
      }
      if (blankSince >= 0 && NowMs() - start - blankSince >= kStatusQuietMs) {
        statusClear = blankSince;
        goto done;
      }
      const double left = start + timeoutMs - NowMs();
      if (left <= 0 || !child.Running()) goto done;
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left < 20 ? left : 20));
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
        watched.push_back({w, XDamageCreate(dpy, w, XDamageReportNonEmpty)});
      }
    } else if (e.type == damageEvent + XDamageNotify) {
      const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
      const double at = clock.Ms(d->timestamp) - start;
      if (verbose) std::fprintf(stderr, "%8.1f ms damage 0x%lx\n", at, d->drawable);
      for (const Watched& w : watched) {
        if (d->drawable != w.window) continue;
        if (painted < 0) {
          painted = at;
          cpu = CpuMs(child.Pid());
        }
        if (!page) break;
        // A damage after this is told again, and what is drawn before the
        // pixels are read is in them.
        XDamageSubtract(dpy, w.damage, None, None);
        XImage* im = reader->Read(w.window);
        if (!im) break;
        // A damage told meanwhile may have drawn into what was read: that
        // damage reads the pixels again, and its time is theirs.
        if (DamageQueued(dpy, damageEvent, w.window)) break;
        const Pixels px(im);
        if (pageShown < 0) {
          const long ink = InkOnPaper(px);
          if (verbose)
            std::fprintf(stderr, "%8.1f ms ink on paper %ld (read by %.1f ms)\n", at, ink,
                         NowMs() - start);
          if (ink >= kPageInk) {
            pageShown = at;
            cpu = CpuMs(child.Pid());
          }
        } else if (statusClears) {
          const long dark = StatusText(px);
          if (verbose) std::fprintf(stderr, "%8.1f ms status line %ld\n", at, dark);
          if (dark > 0) {
            statusShown = true;
            blankSince = -1;
          } else if (statusShown && blankSince < 0) {
            blankSince = at;
          }
        }
        break;
      }
    }
  }
done:
  if (finished()) {
    for (const double until = NowMs() + afterMs;;) {
      AddDescendants(child.Pid(), spawned);
      if (NowMs() >= until || !child.Running()) break;
      poll(nullptr, 0, 5);
    }
  }
  if (verbose && !child.Running())
    std::fprintf(stderr, "%8.1f ms the program ended (%d)\n", NowMs() - start, child.ExitCode());
  child.Terminate();
  reader.reset();
  XCloseDisplay(dpy);
  // What the program left running ends with it.
  std::map<pid_t, std::string> left;
  AddDescendants(child.Pid(), left);
  for (const auto& [pid, name] : left) kill(pid, SIGTERM);
  for (const auto& [pid, name] : left) {
    int tries = 100;  // a second, then it is killed
    while (waitpid(pid, nullptr, WNOHANG) == 0 && --tries > 0) poll(nullptr, 0, 10);
    if (tries == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (painted < 0) {
    std::fprintf(stderr, "no window holding \"%s\" was painted\n", match.c_str());
    return 1;
  }
  if (page && pageShown < 0) {
    std::fprintf(stderr, "the window holding \"%s\" showed no page\n", match.c_str());
    return 1;
  }
  if (statusClears && statusClear < 0) {
    std::fprintf(stderr, "the status line of \"%s\" did not clear\n", match.c_str());
    return 1;
  }
  std::set<std::string> names;
  for (const auto& [pid, name] : spawned) names.insert(name);
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? " " : ",") + n;
  std::printf("first_paint_ms=%.1f", painted);
  if (page) std::printf(" page_ms=%.1f", pageShown);
  std::printf(" cpu_ms=%.1f", cpu);
  if (statusClears) std::printf(" status_clear_ms=%.1f", statusClear);
  std::printf(" spawned=%zu%s\n", spawned.size(), list.c_str());
  return 0;
}
