// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_TWOPAGE_H
#define APP_OCRGLUE_TWOPAGE_H

// Two-page scanning in the program: an open book scanned in one pass is
// recognised as one page, cut at the gutter its recognised zones show, and
// replaced by its left and right halves, each recognised as a page of its
// own.  UI thread only.

#include <cstdint>

namespace app {
class Modes;
}
namespace OCR {
class PageQueue;
}

namespace ocrglue {

// The program's two-page state (one per run).
struct TwoPageState {
  bool mode = false;       // two-page scanning is on
  bool pending = false;    // a two-page scan waits for its split
  bool splitDone = true;   // the split of the current scan is scheduled
};
TwoPageState& TwoPageScan();

// Arms the 1 ms one-shot timerTwoPage, whose tick runs SplitTwoPageScan on
// the document the queue read last; the queue and the modes outlive the
// timer.
void StartTwoPageSplitTimer(const OCR::PageQueue& queue, app::Modes& modes);
// OCR.SplitTwoPageScan: cuts the recognised page of doc's window, when its
// zones show two columns, and releases scanning in the modes.
void SplitTwoPageScan(int16_t doc, app::Modes& modes);
// Cuts the current page of doc at column into two new pages in its place;
// false when nothing was cut.
bool LoadSplitPages(int16_t doc, int32_t column);

}  // namespace ocrglue

#endif  // APP_OCRGLUE_TWOPAGE_H
