// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/textcolours.h"

#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <vector>

namespace TextBoxModule {
namespace {

// Recolours, searches and trims text in a rich-text box by selecting a range and reading what the
// box reports for it. A range with more than one colour reads as kMixed, so the recolouring and
// the "is it used" tests halve a range until its parts read uniform, while the run searches close
// in on a colour boundary by bisection. All of this moves the box's real selection, so each
// operation on a box puts the selection and write protection back when it ends. Colour numbers
// become RGB values through the caller's ColourOf.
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
  // Protection goes back last, so the selection is still moved under kProgramWrites. The positions
  // are the old numbers, which suits only work that leaves the text length alone;
  // RemoveSuperScript deletes text and so carries its own restorer.
  ~KeepSelection() {
    box_.SetSelect(false);
    box_.SetSelStart(start_);
    box_.SetSelLength(length_);
    box_.SetScrollVert(scroll_);
    box_.SetWriteProtect(protect_);
  }
  // A copy would put everything back a second time, at the end of its own life.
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

// Sets rgb on each uniform stretch whose present colour is not spared. With four characters, two
// black and two in a spared colour, the whole reads mixed, the halves are 2 and 2, the first is
// coloured and the second left. Callers hold a KeepSelection, since the selection ends on the last
// part visited.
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

// Looks for rgb by the same halving, stopping at the first hit. A uniform range of another colour
// is dismissed with one reading; a single character that still reads mixed counts as not found.
bool Used(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb, bool back) {
  if (length <= 0) return false;
  Select(box, start, length);
  const int32_t now = back ? box.FontBackColor() : box.FontColor();
  if (now == rgb) return true;
  if (now != ATX45Lib::kMixed || length <= 1) return false;
  const int32_t h = HalfOf(length);
  return Used(box, start, h, rgb, back) || Used(box, start + h, length - h, rgb, back);
}

int32_t ColourOfSelection(ATX45Lib::TextDocument& box, bool back) {
  return back ? box.FontBackColor() : box.FontColor();
}

// Answers the position just after the run of rgb that begins at start, or start itself when the
// first character has another colour. Everything from start to lo is known to be rgb. With 8
// characters and a run over the first 3, from 0: the probe to 4 fails, to 2 holds, to 3 holds, to
// 4 fails, giving 3.
int32_t RunEnd(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb, bool back) {
  KeepSelection keep(box);
  int32_t lo = start, hi = box.TextLength();
  if (lo >= hi) return hi;
  for (;;) {
    // Rounded up so the probe holds at least one character: lo 3 and hi 4 give 4, where rounding
    // down would give an empty selection.
    int32_t mid = (lo + hi + 1) / 2;
    Select(box, lo, mid - lo);
    // Taken from what the box really selected, so the colour read next belongs to exactly lo to
    // mid.
    mid = lo + box.SelLength();
    if (ColourOfSelection(box, back) == rgb) {
      if (mid >= hi) return hi;
      if (mid <= lo) return lo;  // the box took no character: no progress
      lo = mid;
    } else {
      if (mid >= hi) return lo;
      hi = mid;
    }
  }
}

// The mirror of RunEnd: everything from hi to start is known to be rgb, and mid rounds down to
// keep the probe from being empty. From 8, with the run beginning at 5, the probes start at 4, 6,
// 5 and 4, giving 5.
int32_t RunStart(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb, bool back) {
  KeepSelection keep(box);
  int32_t lo = 0, hi = start;
  if (hi <= 0) return 0;
  for (;;) {
    int32_t mid = (lo + hi) / 2;
    Select(box, mid, hi - mid);
    mid = box.SelStart();
    if (ColourOfSelection(box, back) == rgb) {
      if (mid >= hi || mid <= lo) return lo;
      hi = mid;
    } else {
      if (mid <= lo) return hi;
      lo = mid;
    }
  }
}

}  // namespace

// 0 and white are ruled out first, so they never count as highlights even if colourOf gives one of
// them for a listed number.
bool IsHighlightColor(int32_t rgb, const ColourOf& colourOf) {
  if (rgb == 0 || rgb == kWhiteRgb) return false;
  return IsOneOf(rgb, {14, 11, 10, 13, 17, 19}, colourOf);
}

bool IsHighlightOrBlueColor(int32_t rgb, const ColourOf& colourOf) {
  if (rgb == 0 || rgb == kWhiteRgb) return false;
  return IsOneOf(rgb, {14, 11, 10, 13, 17, 19, 9}, colourOf);
}

// Refuses 9 to 14 and everything above 15, which takes in all the numbers IsHighlightOrBlueColor
// looks for.
bool ValidTextColorNumber(int16_t number) { return number < 9 || number == 15; }

// Half of a length, moved up to an even number when an odd length has an odd half: 7 gives 4, 5
// gives 2, 6 gives 3. From length 2 upwards both parts hold at least one character, which the
// recursions here need in order to end.
int32_t HalfOf(int32_t length) {
  const int32_t q = length / 2;
  return (length % 2 != 0 && q % 2 != 0) ? q + 1 : q;
}

void SetTextColorKeepHighlights(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb,
                                const ColourOf& colourOf) {
  zt::Guard("TextBoxModule::SetTextColorKeepHighlights()", [&] {
    // Lives inside the guarded function, so the selection is put back as that function is left, by
    // an error too.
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

int32_t TextFontColorChangePos(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb) {
  return RunEnd(box, start, rgb, false);
}
int32_t TextFontBackColorChangePos(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb) {
  return RunEnd(box, start, rgb, true);
}
int32_t TextColorChangePos(ATX45Lib::TextDocument& box, int32_t start, int32_t textRgb, int32_t backRgb) {
  const int32_t t = TextFontColorChangePos(box, start, textRgb);
  const int32_t b = TextFontBackColorChangePos(box, start, backRgb);
  return b != 0 && t >= b ? b : t;
}
int32_t TextFontColorChangePosBack(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb) {
  return RunStart(box, start, rgb, false);
}
int32_t TextFontBackColorChangePosBack(ATX45Lib::TextDocument& box, int32_t start, int32_t rgb) {
  return RunStart(box, start, rgb, true);
}
// Searching backwards, the nearer boundary is the larger position: text colour from 3 and back
// colour from 5 give 5.
int32_t TextColorChangePosBack(ATX45Lib::TextDocument& box, int32_t start, int32_t textRgb,
                               int32_t backRgb) {
  const int32_t t = TextFontColorChangePosBack(box, start, textRgb);
  const int32_t b = TextFontBackColorChangePosBack(box, start, backRgb);
  return b != 0 && t <= b ? b : t;
}

bool HTagWithinSelection(ATX45Lib::TextDocument& box) {
  return zt::GuardValue("TextBoxModule::HTagWithinSelection()", true, [&] {
    KeepSelection keep(box);
    const int32_t s = box.SelStart(), n = box.SelLength();
    // The end is included, so the carets on both edges are tested: a selection at 4 of length 2
    // tries 4, 5 and 6, and an empty one tries its single caret.
    for (int32_t p = s; p <= s + n; ++p) {
      Select(box, p, 0);
      if (box.HTag() > 0) return true;
    }
    return false;
  });
}

bool ExtObjectWithinSelection(ATX45Lib::TextDocument& box) {
  return zt::GuardValue("TextBoxModule::ExtObjectWithinSelection()", false, [&] {
    KeepSelection keep(box);
    int32_t s = box.SelStart(), n = box.SelLength();
    if (s > 0) {
      --s;
      ++n;
    }
    // The selection is widened by one character on each side, except to the left at position 0:
    // start 5 with length 2 becomes start 4 with length 4. An object counts as found when its
    // "Height" reads as non-empty.
    Select(box, s, n + 1);
    box.SetExtObjParam("Height");
    return !box.ExtObjValue().empty();
  });
}

// Deletes the unbroken raised characters that end at the selection's last character, then one
// blank before them. With an empty selection this begins at the character before the caret, and it
// may run back past the selection's start.
void RemoveSuperScript(ATX45Lib::TextDocument& box) {
  zt::Guard("TextBoxModule::RemoveSuperScript()", [&] {
    const int32_t s = box.SelStart(), n = box.SelLength();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    struct Restore {
      ATX45Lib::TextDocument& box;
      int32_t s, n;
      int16_t protect;
      ~Restore() {
        box.SetSelect(false);
        box.SetSelStart(std::max(0, s));
        box.SetSelLength(std::max(0, n));
        box.SetWriteProtect(protect);
      }
    } restore{box, s, n, protect};
    const int32_t last = s + n - 1;
    auto raisedAt = [&](int32_t at) {
      if (at < 0) return false;
      Select(box, at, 1);
      return box.SelLength() == 1 && box.FontSubSup() > 0;
    };
    // Deleted from the end backwards, so earlier positions stay.
    std::vector<int32_t> gone;
    int32_t p = last;
    while (raisedAt(p)) {
      box.SetSelText("");
      gone.push_back(p--);
    }
    // The blank goes only if something raised was deleted, so ordinary text keeps its spacing.
    if (!gone.empty() && p >= 0) {
      Select(box, p, 1);
      if (box.SelText() == " ") {
        box.SetSelText("");
        gone.push_back(p);
      }
    }
    // Each deletion before the old start moves the start back, each one inside shortens the
    // length. A caret at 10 with a raised 9 and a blank at 8 ends at 8; a selection of 10 to 12
    // that loses only 12 keeps its start and has length 2.
    for (int32_t g : gone) {
      if (g < s) --restore.s;
      else if (g <= last) --restore.n;
    }
  });
}

}  // namespace TextBoxModule
