// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_REQUESTTHREADS_H
#define CONTROLS_ONLINEREFERENCE_REQUESTTHREADS_H

// The worker threads of the reference requests: one per request, with no
// limit.  A request's thread holds shared ownership of what it uses, so it
// may outlive the window that started it; the threads are kept here so
// that they are joined, never killed, and a caller can wait for them.

#include <functional>

namespace lexiqua {

// Runs body on a new thread; false when no thread could be started.
bool StartRequestThread(std::function<void()> body);
// Waits up to timeoutMs for every request thread to end; true when none
// is left running.
bool WaitForRequestThreads(int timeoutMs);

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_REQUESTTHREADS_H
