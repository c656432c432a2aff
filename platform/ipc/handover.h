// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_IPC_HANDOVER_H
#define PLATFORM_IPC_HANDOVER_H

// The main program's single instance and the hand-over to it.  The running
// instance holds the lock file in the user's settings folder for as long
// as it lives.  A later start, or the router handing on a printout, writes
// its request into the hand-over keys under the current user's registry
// root; the running instance takes them.

#include <string>
#include <vector>

namespace zt::ipc {

// The hand-over keys (unnamed values).
inline constexpr const char* kHandOverFileKey = "Software\\ZNDL\\tempfile";
inline constexpr const char* kHandOverCommandKey = "Software\\ZNDL\\CommandLine";
// The printouts the router kept in the documents folder because the
// program it started for them ended before it took them.
inline constexpr const char* kKeptPrintoutsKey = "Software\\ZNDL\\KeptPrintouts";

struct HandOverRequest {
  std::string file;         // the file to open, or ""
  std::string commandLine;  // "-firefox", or ""
};

// What a later start with neither a file nor a command line asks: only
// that the running instance comes to the front (its command line).
inline constexpr const char* kActivateCommand = "-activate";
// The router's command line beside its file: the file is a printout of
// the virtual printer.
inline constexpr const char* kPrintoutCommand = "-printout";

// The lock file of the single instance.
std::string InstanceLockPath();

// Writes one request under a name that sorts by the time it was made, so
// that the requests of several instances queue up instead of overwriting
// one another; an empty one is written as kActivateCommand.  A part that
// cannot be written is reported.
void WriteHandOverRequest(const HandOverRequest& request);
// Takes the requests of the later instances, oldest first, each once.
std::vector<HandOverRequest> TakeHandOverRequests();

// A printout kept for the user, for the program's next start to name.
void RecordKeptPrintout(const std::string& path);
// The kept printouts, oldest first, each once.
std::vector<std::string> TakeKeptPrintouts();

}  // namespace zt::ipc

#endif  // PLATFORM_IPC_HANDOVER_H
