// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_OCRQUEUEGLUE_H
#define APP_OCRGLUE_OCRQUEUEGLUE_H

// The background page queue in the program, and what the parts of the
// glue share.

#include <memory>

namespace app {
class Documents;
class SpeechPorts;
}
namespace docwindow {
class DocWindowPorts;
}
namespace pageview {
class PageViewSite;
}
namespace OCR {
class FileQueue;
class OcrPagePool;
class PageQueue;
class QueuePorts;
}  // namespace OCR
namespace zones {
class ZonesFace;
}
namespace underlying {
class RecognitionEdits;
class UnderlyingFace;
}  // namespace underlying

namespace captureModule {
class ScanOptimizationRun;
}

namespace ocrglue {

class TwoPageScan;

// What the glue's hosts reach besides recognition's own objects: the
// open-documents table, the document windows' neighbours (used only once
// the program is made), the zone and header/footer editors, the
// underlying-text editor and its words kept across a new recognition
// (null: the program has none).  All outlive the hosts.
struct GluePorts {
  app::Documents& documents;
  const docwindow::DocWindowPorts& windows;
  zones::ZonesFace* zones = nullptr;
  underlying::UnderlyingFace* underlying = nullptr;
  underlying::RecognitionEdits* edits = nullptr;
  // The windows' spoken feedback; null: the queue says nothing.
  app::SpeechPorts* speech = nullptr;
};

// The queue's host over the document windows, the page view's hidden
// controls (through its site, which outlives it) and the colour
// processor; an idle queue hands the next page of files on, and a
// recognised two-page scan to twoPage, which outlives it, to be split.
std::unique_ptr<OCR::QueuePorts> MakeQueuePorts(
    OCR::FileQueue& files, pageview::PageViewSite& site, const OCR::OcrPagePool& pool,
    TwoPageScan& twoPage, const GluePorts& glue,
    captureModule::ScanOptimizationRun* optimization = nullptr);

// The words of the page shown changed (another pool page, a new
// recognition): the word layer and the reading string are made again.
void InvalidateShownPage(const docwindow::DocWindowPorts& windows);

}  // namespace ocrglue

#endif  // APP_OCRGLUE_OCRQUEUEGLUE_H
