// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_ROUTER_H
#define ROUTER_ROUTER_H

// The router: what the virtual printer's backend starts when a user prints
// to "ZNDL Virtual Printer" from any program.  It receives the printed
// pages, reduces their colours to what the receiving program accepts,
// collects them in a temporary TIFF file "Printout <date>.tif", and at the end of
// the document hands the file to the running main program (through its
// single-instance hand-over), or runs the configured command with it, or
// lets the user save it.
//
// A printout is never thrown away while it holds pages: an aborted job
// keeps what was received and says so, and when the program or the
// command that was to take it is gone, the next way is tried.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace zt {
class EventLoop;
}

namespace router {

class RouterDesktop;

// The programs of the maker that take printouts, in the order tried.
struct KnownApplication {
  const char* programFile;
  const char* displayName;
  const char* arguments;
};
const std::vector<KnownApplication>& KnownApplications();
// Where a known program is installed ("" when it is not): beside the
// router, else in the build tree the router was built in, else on PATH.
std::string ApplicationPath(const KnownApplication& app);

// The kinds a receiving program answered: bit 15 set carries them in the
// low 15 bits, anything else means bilevel only.
uint32_t AcceptedKindsOfReply(uint32_t reply);

// The running main program (the holder of its single-instance lock), or 0.
pid_t RunningMainProgram();

// Removes every printout ("Printout <date>.tif", or "ZPRxxxx.tif" of
// earlier versions) in folder last written more than 24 whole
// hours before now; the number removed.
int RemoveOldPrintouts(const std::string& folder, std::time_t now);

class CRouter {
 public:
  CRouter(RouterDesktop& desktop, zt::EventLoop* loop = nullptr);
  ~CRouter();
  CRouter(const CRouter&) = delete;
  CRouter& operator=(const CRouter&) = delete;

  // Starts receiving, waiting up to mutexWaitMs for a conversion that
  // holds the virtual printer; false when it could not start.
  bool StartReceiving(int mutexWaitMs);
  // Ends the program after ms unless a document has started by then.
  void SetStartTimeout(int64_t ms);
  // The router runs as the spooler's account: pages are ignored, and the
  // user is told at the end.
  void SetSpooler(bool spooler);
  bool Spooler() const;

  // The document has ended and been handed on (the program may end).
  bool Finished() const;
  // The printout files made for the last document.
  const std::vector<std::string>& Outputs() const;
  // How the last printout went on: "program", "command", "saved", "kept"
  // or "" (nothing to hand on).
  const std::string& HandedTo() const;
  std::string LastError() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace router

#endif  // ROUTER_ROUTER_H
