// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_VIRTUALPRINTERSYSTEM_H
#define CONTROLS_CONVERSION_VIRTUALPRINTERSYSTEM_H

// How a document reaches the virtual printer.  The printer is a print
// queue of the printing system (CUPS) whose printer information is exactly
// "ZNDL Virtual Printer"; a queue's name cannot hold blanks, so the queue
// installed for it is "ZNDL_Virtual_Printer".
//
// Office documents are printed by the office suite itself
// ("soffice --headless --pt <queue>", with its private profile); PDF,
// PostScript, text and pictures are handed to the printing system, which
// converts them for the queue.

#include <memory>
#include <string>

namespace transmuto {

inline constexpr const char* kVirtualPrinterName = "ZNDL Virtual Printer";
inline constexpr const char* kVirtualPrinterQueue = "ZNDL_Virtual_Printer";

class VirtualPrinterSystem {
 public:
  virtual ~VirtualPrinterSystem() = default;
  // The local queue whose printer information equals the virtual printer's
  // name exactly (letter case counts); "" when there is none.  zt::Error
  // when the printing system's library cannot be loaded.
  virtual std::string FindQueue() = 0;
  // Starts printing document to queue: a print route result
  // (kRouteStarted or why not).
  virtual int StartPrint(const std::string& document, const std::string& queue) = 0;
  // After the job: ends a program still printing (a PDF viewer at once,
  // others after a grace time).
  virtual void FinishPrint(bool isPdf) = 0;
};

// The printing system of this machine.
std::unique_ptr<VirtualPrinterSystem> MakeCupsPrinterSystem();

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_VIRTUALPRINTERSYSTEM_H
