// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/textlayer.h"

#include "platform/core/text.h"
#include "platform/rtf/escape.h"

namespace zt::ocr::detail {
namespace {

// A word's characters as RTF: a blank inside it as a no-break space, so
// the word stays one; control characters left out.
void AppendWordText(std::string& out, const std::string& word) {
  for (char32_t c : text::Decode(word)) {
    if (c == U' ') {
      rtf::AppendEscaped(out, 0xA0, {.codePage = false});
    } else if (c >= 0x20 && c != 0x7F) {
      rtf::AppendEscaped(out, c, {.codePage = false});
    }
  }
}

void AppendBox(std::string& out, const OcrRect& r) {
  out += "{\\*\\zndr ";
  out += std::to_string(r.left);
  out += ',';
  out += std::to_string(r.top);
  out += ',';
  out += std::to_string(r.right);
  out += ',';
  out += std::to_string(r.bottom);
  out += '}';
}

}  // namespace

std::string WriteRtf(const Collection<Region>& regions, bool withBoxes) {
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}"
      "\\pard\\plain\\f0\\fs24\n";
  for (const auto& region : regions) {
    bool first = true;
    for (const auto& line : region->Lines()) {
      for (const auto& word : line->Words()) {
        // A word that writes no character would hand its box to the next.
        std::string written;
        AppendWordText(written, word->Text());
        if (written.empty()) continue;
        if (!first) out += ' ';
        first = false;
        out += written;
        if (withBoxes) AppendBox(out, word->Rect());
      }
    }
    if (!first) out += "\\par\n";
  }
  out += '}';
  return out;
}

}  // namespace zt::ocr::detail
