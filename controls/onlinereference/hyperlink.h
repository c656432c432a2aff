// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_HYPERLINK_H
#define CONTROLS_ONLINEREFERENCE_HYPERLINK_H

// One link of an article: where it stands in the article's text (in
// characters), what it covers, and where it leads: a place in the same
// article (DestinationPosition, with an empty url) or an address.

#include <cstdint>
#include <string>

namespace lexiqua {

class CHyperlink {
 public:
  // A link into the same article.
  CHyperlink(int32_t position, int32_t length, int32_t destinationPosition, std::string description);
  // A link to an address; its DestinationPosition is -1.
  CHyperlink(int32_t position, int32_t length, std::string url, std::string description);

  int32_t Position() const { return position_; }
  int32_t Length() const { return length_; }
  int32_t DestinationPosition() const { return destination_; }
  const std::string& url() const { return url_; }
  const std::string& Description() const { return description_; }

 private:
  int32_t position_;
  int32_t length_;
  int32_t destination_;
  std::string url_;
  std::string description_;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_HYPERLINK_H
