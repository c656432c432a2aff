// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_OCRQUEUEGLUE_H
#define APP_OCRGLUE_OCRQUEUEGLUE_H

// The background page queue in the program: its host over the document
// windows and the page view, and the calls the rest of the glue makes.

#include <cstdint>
#include <memory>
#include <string>

namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class Glyphor;
}

namespace ocrglue {

void InstallQueue();
void ReleaseQueue();
// The control's events reach the queue.
void InstallQueueEvents(zt::ocr::Glyphor& control);
// The document of the queue's head item; 0 when the queue is empty.
int16_t QueueHeadDocument();
bool QueueBusy();
// A window shows a page: its stored recognition is loaded, or the page is
// queued for recognition.  False when it could not be queued.
bool ReadShownPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page, bool firstDisplay,
                   const std::string& colourFile);

// A page added to a document while another stays in view: queued for
// recognition.  False when it could not be queued.
bool ReadAddedPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page,
                   const std::string& colourFile);

// A note's words as placed into the word layer: the space and the control
// characters become no-break spaces, an empty text one no-break space.
std::string AddOcrSpaces(const std::string& text);

}  // namespace ocrglue

#endif  // APP_OCRGLUE_OCRQUEUEGLUE_H
