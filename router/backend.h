// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_BACKEND_H
#define ROUTER_BACKEND_H

// The print queue's backend, the virtual printer's driver: CUPS runs it for
// each job of the "ZNDL Virtual Printer" queue as
//
//   zndl job-id user title copies options [file]
//
// with the job on standard input when no file is named.  It renders the
// job (PDF or PostScript) with Ghostscript at 300 dots per inch, bilevel
// unless the job asks for colour, and sends the pages to the receiver of
// the user who printed: a conversion under way, or the router, which it
// starts through the user's "VirtualPrinterHandler" entry when no receiver
// listens.
//
// Run as root (as CUPS runs a backend that only root may execute), it
// becomes the job's user before it reads the job, so the job is rendered
// with that user's rights only and reaches that user's private channel.
// That user is the one CUPS authenticated: a job of a queue whose policy
// lets the job name its own user is refused.
// Without arguments it names its device for CUPS.

#include <sys/types.h>

#include <string>

namespace router {

// Exit codes CUPS knows.
enum BackendStatus { kBackendOk = 0, kBackendFailed = 1, kBackendCancel = 5 };

int RunBackend(int argc, char** argv);

// What a job's first bytes say it is.
enum class JobKind { kEmpty, kPdf, kPostScript, kOther };
JobKind KindOfJob(const std::string& head);

// The X display of the user's own session: the lowest-numbered socket in
// socketDir ("/tmp/.X11-unix") that is the user's; "" when none is.
std::string UserDisplay(uid_t uid, const std::string& socketDir);

}  // namespace router

#endif  // ROUTER_BACKEND_H
