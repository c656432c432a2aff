// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_SHELL_SPAWN_P_H
#define PLATFORM_SHELL_SPAWN_P_H

// What every program this folder starts gets: a process group of its own
// (so it can be ended whole), no blocked signals, and the default action
// for the signals the program itself handles or ignores.

#include <signal.h>
#include <spawn.h>

namespace zt::shell {

inline void SetChildAttributes(posix_spawnattr_t& attr) {
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                      POSIX_SPAWN_SETSIGDEF);
}

}  // namespace zt::shell

#endif  // PLATFORM_SHELL_SPAWN_P_H
