// Zandrel Tessaly - GPL-3.0-or-later
// Starts a program on the X display of DISPLAY and tells how long it took
// to its main window's first paint: the first damage of a top-level window
// whose class (or title) holds the given text, at least 200 x 150 pixels.
// The program is ended then; the processor time of its threads up to that
// moment comes with the figure.  With --after, the program runs that many
// milliseconds more first, and the other programs it started up to then
// are counted (the probe takes in the orphans of the program's tree, so a
// service that leaves its starter is counted too, and ended at the close).
//
//   zt_firstpaint [--verbose] [--timeout SECONDS] [--after MS] TEXT -- PROGRAM ARGS...
//
// Prints "first_paint_ms=N cpu_ms=M spawned=K[ names]"; exit status 0, or
// 1 when no such window was painted within the time-out (60 s unless
// told).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>

#include <map>
#include <set>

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
  bool verbose = false;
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
    } else {
      break;
    }
  }
  if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) {
    std::fprintf(stderr,
                 "usage: %s [--verbose] [--timeout S] [--after MS] TEXT -- PROGRAM ARGS...\n",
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
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  // The orphans of the program's tree come to the probe.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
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
  while (painted < 0) {
    while (XPending(dpy) == 0) {
      const double left = start + timeoutMs - NowMs();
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
        XDamageCreate(dpy, w, XDamageReportNonEmpty);
        watched.push_back(w);
      }
    } else if (e.type == damageEvent + XDamageNotify) {
      const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
      for (Window w : watched)
        if (d->drawable == w) {
          painted = NowMs() - start;
          cpu = CpuMs(child.Pid());
        }
      if (verbose) std::fprintf(stderr, "%8.1f ms damage 0x%lx\n", NowMs() - start, d->drawable);
    }
  }
done:
  std::map<pid_t, std::string> spawned;
  if (painted >= 0) {
    for (const double until = NowMs() + afterMs;;) {
      AddDescendants(child.Pid(), spawned);
      if (NowMs() >= until || !child.Running()) break;
      poll(nullptr, 0, 5);
    }
  }
  child.Terminate();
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
  std::set<std::string> names;
  for (const auto& [pid, name] : spawned) names.insert(name);
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? " " : ",") + n;
  std::printf("first_paint_ms=%.1f cpu_ms=%.1f spawned=%zu%s\n", painted, cpu, spawned.size(),
              list.c_str());
  return 0;
}
