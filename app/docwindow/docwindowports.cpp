// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/docwindowports.h"

#include <stdexcept>

namespace docwindow {

// Takes over the set of neighbours and refuses an incomplete one, so the accessors can dereference
// their pointers without a null test.
DocWindowPorts::DocWindowPorts(DocWindowPortSet seams) : seams_(std::move(seams)) {
  // Read from the member: the parameter has been moved from, and its thumbnail factory may now be
  // empty.
  const DocWindowPortSet& s = seams_;
  // annotationKinds is left out because it may be null; a new required port must be added here.
  const bool all = s.pageView && s.reading && s.highlight && s.notes && s.voiceNotes && s.ocr &&
                   s.spelling && s.prediction && s.noteBoxes && s.toolbars && s.online && s.thumbnails && s.writing && s.backups && s.typing &&
                   s.printing && s.frame && s.noteDefaults && s.magnifier && s.modes && s.state &&
                   s.documents && s.replaceDialog && s.findObject && s.extraction && s.vocabulary &&
                   s.browser && s.serverLog;
  if (!all) throw std::invalid_argument("a document window's neighbour is missing");
}

std::unique_ptr<ThumbnailControl> DocWindowPorts::MakeThumbnailControl(zt::forms::Form& form,
                                                                   const std::string& name,
                                                                   ThumbnailEvents& events) const {
  std::unique_ptr<ThumbnailControl> made = seams_.thumbnails(form, name, events);
  // The constructor proved only that a factory exists, not that each call yields a control.
  if (!made) throw std::logic_error("the thumbnail control was not made");
  return made;
}

}  // namespace docwindow
