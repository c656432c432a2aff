// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/fuzz/unitscheck.h"

#include "app/reading/text/boundaries.h"
#include "app/reading/text/headings.h"
#include "app/reading/text/paragraph.h"
#include "app/reading/text/phrases.h"
#include "app/reading/text/positions.h"
#include "app/reading/text/tests/nulltext.h"
#include "app/reading/text/units.h"

namespace Reading::fuzz {
namespace {

// Runs the unit finders from the offsets of one text and answers the first broken rule in words.
// CheckUnits sets up the text and has Check go over it as shown text, then as an image page. The
// finders keep their paragraph table and word positions in the shared ReadingText, so these are
// dropped between the two passes.
class Window : public Reading::testing::NullReadingWindow {
 public:
  // Without a document the paragraph table would not be built.
  bool HasDocument() override { return true; }
};

std::string Check(ReadingText& rt) {
  const int32_t end = rt.ReadEnd;
  for (int32_t p = 1; p < end; ++p) {
    const bool blank = IsBlankChar(CharAt(rt, p));
    for (int16_t unit = kUnitWord; unit <= kUnitLanguageRun; ++unit) {
      const int32_t e = FindEndOfUnit(rt, p, unit, true);
      if (e < 0 || e > end) return "end outside the string: unit " + std::to_string(unit);
      // An end of 0 passes as no answer, and units after the paragraph may end at their start.
      if (!blank && unit <= kUnitParagraph && e != 0 && e <= p) {
        return "end not past its start: unit " + std::to_string(unit) + " at " + std::to_string(p);
      }
      const int32_t b = FindBeginOfUnit(rt, p, unit);
      // -1 is a finder's answer for nothing found.
      if (b < -1 || b > end) return "begin outside the string: unit " + std::to_string(unit);
    }
    const int32_t w = VirWordFromChar(rt, p);
    if (w < 1) return "no word at " + std::to_string(p);
    if (CharFromVirWord(rt, w) < 1) return "no offset for word " + std::to_string(w);
  }
  return std::string();
}

}  // namespace

std::string CheckUnits(std::string_view utf8) {
  Window window;
  ReadingText rt;
  rt.Near.Window = &window;
  SetReadingStringUtf8(rt, utf8);
  if (rt.ReadingStringLength > 2000) return std::string();  // the checks are quadratic
  std::string failure = Check(rt);
  if (!failure.empty()) return "text: " + failure;
  // The same string read as an image page with a secondary text.
  rt.ReadingFromImage = true;
  rt.MajorTextEnd = rt.ReadingStringLength / 2;
  // Otherwise the second pass would use the first one's table.
  rt.Paragraphs.ParagraphsBuilt = false;
  ResetWordPositionCache(rt);
  failure = Check(rt);
  return failure.empty() ? failure : "image: " + failure;
}

}  // namespace Reading::fuzz
