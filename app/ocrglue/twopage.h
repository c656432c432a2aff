// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_TWOPAGE_H
#define APP_OCRGLUE_TWOPAGE_H

// Two-page scanning in the program: an open book scanned in one pass is
// recognised as one page, cut at the gutter its recognised zones show, and
// replaced by its left and right halves, each recognised as a page of its
// own.  UI thread only.

#include <cstdint>

#include "app/documents/model/docwindows.h"
#include "app/scanocr/capture.h"
#include "app/options/optionsports.h"
#include "app/scanocr/scancommands.h"
#include "platform/core/eventloop.h"

namespace app {
class Modes;
}
namespace OCR {
class PageQueue;
}

namespace ocrglue {

// The two-page values scanning and recognition share.
struct TwoPageState {
  bool mode = false;       // two-page scanning is on
  bool pending = false;    // a two-page scan waits for its split
  bool splitDone = true;   // the split of the current scan is scheduled
};

// The program's two-page scanning, one per run: its values and the timer
// that splits a recognised scan.  Made by the program's recognition, which
// hands it to scanning and to its queue's host.
class TwoPageScan final : public captureModule::ScanTwoPage,
                          public captureModule::TwoPageScanning,
                          public app::DocTwoPage,
                          public Options::OptionsTwoPage {
 public:
  // documents: the open-documents table whose pages a split replaces;
  // queue: the page queue whose last document a split cuts; it may be made
  // after this object, is used only once the timer ticks.  Both outlive
  // it.
  TwoPageScan(app::Documents& documents, const OCR::PageQueue& queue)
      : docs_(documents), queue_(queue) {}
  // Stops a split still waiting: its tick must not come after.
  ~TwoPageScan() override;
  TwoPageScan(const TwoPageScan&) = delete;
  TwoPageScan& operator=(const TwoPageScan&) = delete;

  TwoPageState state;
  bool TwoPageMode() const override { return state.mode; }
  void SetTwoPageMode(bool on) override { state.mode = on; }
  bool TwoPageSplitPending() const override { return state.pending; }
  void SetTwoPageSplitPending(bool pending) override { state.pending = pending; }
  void SetTwoPageSplitDone(bool done) override { state.splitDone = done; }

  // Arms the 1 ms one-shot timerTwoPage, whose tick runs SplitScan on the
  // document the queue read last; the modes outlive the timer.
  void StartSplitTimer(app::Modes& modes);
  // OCR.SplitTwoPageScan: cuts the recognised page of doc's window, when its
  // zones show two columns, and releases scanning in the modes.
  void SplitScan(int16_t doc, app::Modes& modes);

 private:
  app::Documents& docs_;
  const OCR::PageQueue& queue_;
  zt::TimerId timer_ = 0;
};

// Cuts the current page of doc at column into two new pages in its place;
// false when nothing was cut.
bool LoadSplitPages(app::Documents& docs, int16_t doc, int32_t column);

}  // namespace ocrglue

#endif  // APP_OCRGLUE_TWOPAGE_H
