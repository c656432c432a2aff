// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/parsedtextparser.h"

#include "controls/pageimage/numberreader.h"

#include <algorithm>

namespace Docuvant {

namespace {
constexpr char kEsc = '\x1B';
constexpr int32_t kNumberLimit = 1000000000;
}  // namespace

CParsedTextParser::CParsedTextParser(std::string_view s) {
  std::size_t pos = 0;
  const std::size_t n = s.size();
  int32_t header[3] = {0, 0, 0};  // paragraph, sentence, word
  bool known[3] = {false, false, false};

  while (pos < n) {
    if (s[pos] != kEsc) {
      const std::size_t next = s.find(kEsc, pos);
      if (next == std::string_view::npos) break;  // trailing bytes dropped
      if (w_) w_->AddText(s.substr(pos, next - pos));
      pos = next;
      continue;
    }
    ++pos;  // the ESC
    if (pos >= n) break;
    const char code = s[pos++];
    if (code == 'I') {
      const int32_t value = ReadDecimal(s, pos);
      if (pos < n) {
        const char which = s[pos++];
        const int slot = which == 'P' ? 0 : which == 'S' ? 1 : which == 'W' ? 2 : -1;
        if (slot >= 0 && !w_) {
          // Kept well inside 32 bits so that numbering cannot overflow.
          header[slot] = std::clamp(value, -kNumberLimit, kNumberLimit);
          known[slot] = true;
          if (known[0] && known[1] && known[2]) {
            w_ = std::make_unique<CWordParser>(header[2], header[1],
                                                   header[0]);
          }
        }
      }
      continue;
    }
    if (!w_) continue;  // codes before the header are ignored
    switch (code) {
      case 'W': {
        std::vector<Rect> rects;
        if (pos < n && IsDecimalStart(s, pos)) ReadRects(s, pos, rects);
        if (pos < n) ++pos;  // the "W" separator
        std::size_t end = pos;
        while (true) {
          end = s.find(kEsc, end);
          if (end == std::string_view::npos || end + 1 >= n ||
              s[end + 1] == 'w') {
            break;
          }
          ++end;
        }
        if (end == std::string_view::npos) end = n;
        w_->AddWord(s.substr(pos, end - pos), rects);
        pos = end;  // the closing ESC "w" is skipped as an unknown code
        break;
      }
      case 'R': w_->StartRow(); break;
      case 'r': w_->EndRow(); break;
      case 'C': w_->StartCell(); break;
      case 'c': w_->EndCell(); break;
      case 'p': w_->EndParagraph(); break;
      case 's': w_->EndSentence(); break;
      default: break;  // "P", "S", "w" and unknown codes
    }
  }
  // A stream without its header still gives an empty, usable layer.
  if (!w_) w_ = std::make_unique<CWordParser>(1, 1, 1);
  w_->Finish();
}

CParsedTextParser::~CParsedTextParser() = default;

}  // namespace Docuvant
