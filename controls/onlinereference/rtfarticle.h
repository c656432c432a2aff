// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_RTFARTICLE_H
#define CONTROLS_ONLINEREFERENCE_RTFARTICLE_H

// An article converted to RTF for the rich-text box, with its links
// placed in the text that RTF displays.  The conversion runs in the
// constructor, on the caller's thread, and only reads the source: one
// numbered mark is planned at every link's start, end and destination,
// the pictures are left out (or fetched, over http and https only, into
// the private temp folder under names of our own), the RTF is written and
// every mark's place in it read back.  The temporary pictures are gone
// when the constructor returns.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/onlinereference/article.h"

namespace lexiqua {

// One planned position mark.
enum LinkMarkerKind : int32_t {
  kArticleLinkStart = 0,
  kReferenceLinkStart = 1,
  kInternetLinkStart = 2,
  kLinkEnd = 3,
  kLinkDestination = 4,
};

struct LinkMarker {
  LinkMarkerKind Kind = kArticleLinkStart;
  int32_t Serial = 0;       // the marker's place in the list
  int32_t Length = 0;       // starts: the link's length
  int32_t Position = 0;     // in the source, then in the RTF text
  int32_t Destination = -1; // starts: the destination; end and destination: the start's serial
  std::string Description;  // starts
  std::string URL;          // starts
  bool Placed = false;      // the mark was found in the written text
};

class CRTFArticle : public CArticle {
 public:
  CRTFArticle(CArticle& source, bool loadImages, std::shared_ptr<CReferenceSite> site);

  // An RTF article is its own RTF.
  std::shared_ptr<CArticle> ConvertToRTF() override;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_RTFARTICLE_H
