// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/hyperlink.h"

namespace lexiqua {

// Fills a link in one of two forms that readers tell apart by the destination: a place in the
// article leaves the url empty, an address sets the destination to -1.
CHyperlink::CHyperlink(int32_t position, int32_t length, int32_t destinationPosition,
                       std::string description)
    : position_(position),
      length_(length),
      destination_(destinationPosition),
      description_(std::move(description)) {}

CHyperlink::CHyperlink(int32_t position, int32_t length, std::string url, std::string description)
    : position_(position),
      length_(length),
      destination_(-1),
      url_(std::move(url)),
      description_(std::move(description)) {}

}  // namespace lexiqua
