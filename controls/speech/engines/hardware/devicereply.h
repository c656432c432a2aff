// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICEREPLY_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICEREPLY_H

// What the synthesizers send back, taken apart from their bytes.  The
// parsers keep the state of a reply split over several reads; the bytes
// come from outside the program, so nothing in them can make a parser
// read past its input or grow without limit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vocalon {

struct DeviceReply {
  enum class Kind { kIndex, kDone };
  Kind kind = Kind::kIndex;
  int64_t value = 0;  // kIndex: the index number
};

// DECtalk: "[:index N]" replies (N decimal with an optional sign; a
// number that does not parse counts as 0), and the byte 0x01 for output
// finished.  Other bytes, inside or outside brackets, are dropped.
class CDectalkReplyParser {
 public:
  void Feed(const uint8_t* bytes, std::size_t n, std::vector<DeviceReply>& out);

 private:
  bool inReply_ = false;
  std::string reply_;
};

// DoubleTalk: every byte is an index number (a signed byte); 0xFF means
// none.
void ParseDoubleTalkReplies(const uint8_t* bytes, std::size_t n, std::vector<DeviceReply>& out);

// "[:index " then a decimal number with an optional sign; 0 when none.
// Used by the serial and the USB DECtalk.
int64_t DectalkIndexNumber(const std::string& afterPrefix);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DEVICEREPLY_H
