// Zandrel Tessaly - GPL-3.0-or-later
#include <filesystem>

#include "controls/conversion/conversionstatus.h"
#include "controls/conversion/cupsfunctions.h"
#include "controls/conversion/documentkind.h"
#include "controls/conversion/textconverters.h"
#include "controls/conversion/virtualprintersystem.h"
#include "platform/core/module.h"
#include "platform/shell/office.h"

namespace transmuto {
namespace {

// How long the printing system may take to list its queues.
constexpr int kListQueuesMs = 3000;
// How long a program that printed may take to end by itself.
constexpr int kPrinterEndGraceMs = 10000;

// CUPS's calls; zt::Error (kComponentMissing, the reason given) when the
// module cannot be loaded, and the next call tries again.
const CupsFunctions& Cups() {
  static const CupsFunctions* const functions =
      zt::ModuleTable<CupsFunctions>(kCupsModule, kCupsFactory);
  return *functions;
}

struct Search {
  const CupsFunctions& cups;
  std::string queue;
};

int OnDest(void* user, unsigned, cups_dest_t* dest) {
  auto* search = static_cast<Search*>(user);
  const char* info = search->cups.getOption("printer-info", dest->num_options, dest->options);
  if (info && std::string(info) == kVirtualPrinterName && !dest->instance) {
    search->queue = dest->name;
    return 0;  // found: stop listing
  }
  return 1;
}

class CupsPrinterSystem final : public VirtualPrinterSystem {
 public:
  std::string FindQueue() override {
    Search search{Cups(), {}};
    // Local queues only: the virtual printer is never a printer elsewhere.
    search.cups.enumDests(CUPS_DEST_FLAGS_NONE, kListQueuesMs, nullptr, 0,
                          CUPS_PRINTER_REMOTE | CUPS_PRINTER_DISCOVERED, OnDest, &search);
    return search.queue;
  }

  int StartPrint(const std::string& document, const std::string& queue) override {
    const DocumentKind kind = RecogniseDocument(document);
    if (kind == DocumentKind::kMissing) return kRouteNoFileType;
    if (IsOfficeKind(kind)) {
      if (!TextConverters::OfficeAvailable()) return kRouteNoPrintCommand;
      return printer_.Start({"--pt", queue}, document) ? kRouteStarted : kRouteCannotStart;
    }
    if (kind == DocumentKind::kPdf || kind == DocumentKind::kPostScript ||
        kind == DocumentKind::kText || kind == DocumentKind::kImage) {
      const std::string title = std::filesystem::path(document).filename().string();
      return Cups().printFile(queue.c_str(), document.c_str(), title.c_str(), 0, nullptr) > 0
                 ? kRouteStarted
                 : kRouteSubmitFailed;
    }
    return kRouteNoPrintCommand;
  }

  void FinishPrint(bool isPdf) override {
    zt::shell::Child& office = printer_.Process();
    if (!office.Running()) return;
    if (!isPdf && office.Wait(kPrinterEndGraceMs)) return;
    office.Terminate();
  }

 private:
  zt::shell::OfficeJob printer_;
};

}  // namespace

std::unique_ptr<VirtualPrinterSystem> MakeCupsPrinterSystem() {
  return std::make_unique<CupsPrinterSystem>();
}

}  // namespace transmuto
