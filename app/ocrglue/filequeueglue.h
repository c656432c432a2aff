// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_FILEQUEUEGLUE_H
#define APP_OCRGLUE_FILEQUEUEGLUE_H

// The file recognition queue's host over the open documents.

#include <memory>

namespace app {
class Documents;
}
namespace docwindow {
class DocWindowPorts;
}
namespace OCR {
class FileQueuePorts;
class OcrPagePool;
class QueuePorts;
}  // namespace OCR

namespace ocrglue {

// Over the open-documents table, the page pool, whose background page a
// PDF page is drawn on, the page queue's host, whose settings the pages
// drawn ahead are read with, and the windows' neighbours, in whose modes
// an emptied queue lifts the no-text state; all outlive the host, the
// neighbours are used only once the queue runs.
std::unique_ptr<OCR::FileQueuePorts> MakeFileQueuePorts(app::Documents& documents, OCR::OcrPagePool& pool,
                                                      OCR::QueuePorts& pageQueue,
                                                      const docwindow::DocWindowPorts& windows);

}  // namespace ocrglue

#endif  // APP_OCRGLUE_FILEQUEUEGLUE_H
