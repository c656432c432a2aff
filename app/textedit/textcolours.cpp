// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/textcolours.h"

#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"

namespace TextBoxModule {
namespace {

constexpr int32_t kWhiteRgb = 0xFFFFFF;

// The selection, scroll position and protection put back, also after an
// error.
class KeepSelection {
 public:
  explicit KeepSelection(ATX45Lib::TextDocument& box)
      : box_(box), start_(box.SelStart()), length_(box.SelLength()), scroll_(box.ScrollVert()),
        protect_(box.WriteProtect()) {
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  ~KeepSelection() {
    box_.SetSelect(false);
    box_.SetSelStart(start_);
    box_.SetSelLength(length_);
    box_.SetScrollVert(scroll_);
    box_.SetWriteProtect(protect_);
  }
  KeepSelection(const KeepSelection&) = delete;
  KeepSelection& operator=(const KeepSelection&) = delete;

 private:
  ATX45Lib::TextDocument& box_;
  int32_t start_, length_, scroll_;
  int16_t protect_;
};

void Select(ATX45Lib::TextDocument& box, int32_t start, int32_t length) {
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
}

bool IsOneOf(int32_t rgb, std::initializer_list<int16_t> numbers, const ColourOf& colourOf) {
  for (int16_t n : numbers)
    if (static_cast<int32_t>(colourOf(n)) == rgb) return true;
  return false;
}

template <typename Spared>
void Colour(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb, const Spared& spared) {
  Select(box, start, length);
  const int32_t now = box.FontColor();
  if (now == ATX45Lib::kMixed) {
    // A single character that still reads mixed cannot be split further.
    if (length <= 1) return;
    const int32_t h = HalfOf(length);
    Colour(box, start, h, rgb, spared);
    Colour(box, start + h, length - h, rgb, spared);
    return;
  }
  if (!spared(now)) box.SetFontColor(rgb);
}

bool Used(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb, bool back) {
  if (length <= 0) return false;
  Select(box, start, length);
  const int32_t now = back ? box.FontBackColor() : box.FontColor();
  if (now == rgb) return true;
  if (now != ATX45Lib::kMixed || length <= 1) return false;
  const int32_t h = HalfOf(length);
  return Used(box, start, h, rgb, back) || Used(box, start + h, length - h, rgb, back);
}

}  // namespace

bool IsHighlightColor(int32_t rgb, const ColourOf& colourOf) {
  if (rgb == 0 || rgb == kWhiteRgb) return false;
  return IsOneOf(rgb, {14, 11, 10, 13, 17, 19}, colourOf);
}

bool IsHighlightOrBlueColor(int32_t rgb, const ColourOf& colourOf) {
  if (rgb == 0 || rgb == kWhiteRgb) return false;
  return IsOneOf(rgb, {14, 11, 10, 13, 17, 19, 9}, colourOf);
}

bool ValidTextColorNumber(int16_t number) { return number < 9 || number == 15; }

int32_t HalfOf(int32_t length) {
  const int32_t q = length / 2;
  return (length % 2 != 0 && q % 2 != 0) ? q + 1 : q;
}

void SetTextColorKeepHighlights(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb,
                                const ColourOf& colourOf) {
  zt::Guard("TextBoxModule::SetTextColorKeepHighlights()", [&] {
    KeepSelection keep(box);
    Colour(box, start, length, rgb, [&](int32_t now) { return IsHighlightOrBlueColor(now, colourOf); });
  });
}

void SetTextColorExceptBlueRed(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb,
                               const ColourOf& colourOf) {
  if (length == 0) return;
  zt::Guard("TextBoxModule::SetTextColorExceptBlueRed()", [&] {
    KeepSelection keep(box);
    Colour(box, start, length, rgb, [&](int32_t now) { return IsOneOf(now, {9, 12}, colourOf); });
  });
}

bool TextColorIsUsed(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb) {
  return zt::GuardValue("TextBoxModule::TextColorIsUsed()", false, [&] {
    KeepSelection keep(box);
    return Used(box, start, length, rgb, false);
  });
}

bool BackColorIsUsed(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb) {
  return zt::GuardValue("TextBoxModule::BackColorIsUsed()", false, [&] {
    KeepSelection keep(box);
    return Used(box, start, length, rgb, true);
  });
}

}  // namespace TextBoxModule
