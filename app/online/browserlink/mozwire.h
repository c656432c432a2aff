// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_MOZWIRE_H
#define APP_ONLINE_BROWSERLINK_MOZWIRE_H

// The browser add-on's byte stream (MozCommand): one-letter commands, some
// with arguments ended by "," and ";", and page text announced by its
// length in bytes:
//
//   a                   handshake          c<start>,<length>;  select
//   r<start>,<length>;  read from there    f  focus     L  loading
//   p  new page         b  refresh         s w u  nothing
//   t<bytes>,<UTF-8 text of that many bytes>                page text
//   d<text>;  a debug line for the log     m<command id>;      a command
//   W<words per minute>;  reading speed
//
// The stream is cut into arrivals anywhere.  MozFramer joins them: a
// command whose arguments have not all arrived waits for the next arrival
// (at most kMaxCommandBytes of it), and page text is handed on piece by
// piece as it arrives, so a long page fills its window while it streams.
// What one arrival completes is one chunk, parsed by ParseMozChunk into
// the commands the chunk holds, in order.
//
//   MozFramer f;
//   MozArrival a = f.Feed("t5,he");   // a.parsed.commands: t with "he", 3 to come
//   a = f.Feed("lloc0,2;");           // a.text "llo", complete; then c 0,2
//
// Page text is UTF-8; DecodePageText keeps an incomplete sequence (or a
// carriage return at the end) for the next piece, so a character or a
// line break cut by an arrival is whole in the window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browserlink {

// The longest command argument; a command still without its separator
// after this many bytes never ends and closes its connection.
inline constexpr std::size_t kMaxCommandBytes = 4096;
// The longest page text one "t" may announce.
inline constexpr int64_t kMaxPageTextBytes = 32ll << 20;
// A "t" length field longer than this has no "," after it.
inline constexpr std::size_t kMaxLengthField = 20;

struct MozCommand {
  char letter = 0;
  // "c", "r": start (0-based) and length, valid when numbersOk.
  int32_t start = 0, length = 0;
  bool numbersOk = true;
  // "d", "m", "W": the argument as it came; "t": the text bytes of this
  // chunk.
  std::string text;
  // "t": the text's whole length; true when all of it is in this chunk.
  int64_t textLength = 0;
  bool textComplete = true;
  // A report to make when this command is reached ("t" without its
  // length, a number that is none).
  std::string report;
};

struct MozChunk {
  std::vector<MozCommand> commands;
  // Bytes parsed; the rest of the chunk is a command still incomplete.
  std::size_t consumed = 0;
  // "t" text still to come in later arrivals.
  int64_t textExpected = 0;
  // A command that never ends (or a page text longer than the limit): the
  // report to make; the connection is then closed.
  std::string broken;
  // The chunk's first 200 bytes as printable text, for reports.
  std::string excerpt;
};

MozChunk ParseMozChunk(std::string_view chunk);

// What one arrival gives.
struct MozArrival {
  // Page text that continues a "t" of an earlier arrival, and whether it
  // completes it.
  std::string text;
  bool hadText = false;
  bool textCompletes = false;
  // The commands after it; parsed is empty when the arrival held no byte
  // beyond the text (or only the start of a command).
  MozChunk parsed;
  bool hadCommands = false;
};

class MozFramer {
 public:
  MozArrival Feed(std::string_view bytes);
  // Bytes of an incomplete command held back.
  std::size_t Held() const { return held_.size(); }

 private:
  std::string held_;
  int64_t expected_ = 0;
};

// Decodes a piece of page text to UTF-8; carry holds the bytes of a
// sequence (or a final carriage return) cut off by the end of a piece and
// is put in front of the next.  An invalid byte becomes U+FFFD.
std::string DecodePageText(std::string& carry, std::string_view bytes);

// "RRGGBB" of a colour 0x00BBGGRR.
std::string ColourHex(uint32_t colour);
// "hA" (or "hB" when scrolling) start0 "," length ",#" RRGGBB ";".
std::string HighlightCommand(bool scroll, int32_t start, int32_t length, uint32_t colour);

// "S" text ";": a message shown in the page.  A ";" of the text would end
// it early, so it becomes ",".
std::string MessageCommand(std::string_view text);
// "dFile:///" path ";": a local file shown in the browser; the path is
// written as a file address, so a ";", "%", "#" or blank in it stays part
// of it.
std::string ShowFileCommand(std::string_view path);

// Decimal number parsing of the protocol: an optional sign, digits and a
// fraction that is dropped.  False when the text is no such number or
// does not fit 32 bits.
bool ParseMozNumber(std::string_view text, int32_t* value);
// The nearest 16-bit number (halves to even); false when it is none.
bool ParseMozSpeed(std::string_view text, int16_t* value);

}  // namespace browserlink

#endif  // APP_ONLINE_BROWSERLINK_MOZWIRE_H
