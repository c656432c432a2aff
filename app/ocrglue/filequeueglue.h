// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_FILEQUEUEGLUE_H
#define APP_OCRGLUE_FILEQUEUEGLUE_H

// The file recognition queue's host over the open documents.

#include <memory>

namespace OCR {
class FileQueuePorts;
class OcrPagePool;
class QueuePorts;
}  // namespace OCR

namespace ocrglue {

// Over the page pool, whose background page a PDF page is drawn on, and
// the page queue's host, whose settings the pages drawn ahead are read
// with; both outlive the host.
std::unique_ptr<OCR::FileQueuePorts> MakeFileQueuePorts(OCR::OcrPagePool& pool,
                                                      OCR::QueuePorts& pageQueue);

}  // namespace ocrglue

#endif  // APP_OCRGLUE_FILEQUEUEGLUE_H
