// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_FILEQUEUEGLUE_H
#define APP_OCRGLUE_FILEQUEUEGLUE_H

// The file recognition queue's host over the open documents.

#include <memory>

namespace OCR {
class FileQueueHost;
}

namespace ocrglue {

std::unique_ptr<OCR::FileQueueHost> MakeFileQueueHost();

}  // namespace ocrglue

#endif  // APP_OCRGLUE_FILEQUEUEGLUE_H
