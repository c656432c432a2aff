// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/selectionformatting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/textedit/textformat.h"
#include "outside/richtext/textdocument.h"

namespace TextBoxModule {
namespace {

// Applies SelectionFormatting to a text box without a window and checks the box's format, its undo
// state and write protection, and the notices sent to the windows. RecordedWindows lends out its
// own box, or null when shown is false, and lists the notices in told in the order they arrive.
// One test tries each change with and without a box; the other reads back through Read what
// several changes set together. The document number serves only to be recognised in the notices,
// since the box is the same for any tag.
constexpr int16_t kDoc = 2;
constexpr int32_t kTwips = 15;
// SelectionFormatting takes the scale as a function, so the constant is wrapped in one.
int Twips() { return kTwips; }

// One text window, or none; what the formatting told it.
class RecordedWindows final : public FormattingWindows {
 public:
  ATX45Lib::TextDocument* TextBox(int16_t) override { return shown ? &box : nullptr; }
  void MarkDirty(int16_t doc) override { told.push_back("dirty " + std::to_string(doc)); }
  void MarkComplexText(int16_t doc) override { told.push_back("complex " + std::to_string(doc)); }
  bool shown = true;
  ATX45Lib::TextDocument box;
  std::vector<std::string> told;
};

// Each change is the program's write on a protected box, one step of
// undo; a paragraph format marks the text complex; out of range or
// without a text window nothing changes.
TEST(SelectionFormatting, EachChangeIsOneStepOfUndoOnTheProtectedBox) {
  struct Case {
    const char* name;
    std::function<void(SelectionFormatting&)> apply;
    bool changes;
    bool complex;
  };
  const Case cases[] = {
      {"font", [](SelectionFormatting& f) { f.ApplyFontName(kDoc, "Courier New"); }, true, false},
      {"size", [](SelectionFormatting& f) { f.ApplyFontSize(kDoc, 20); }, true, false},
      {"style", [](SelectionFormatting& f) { f.ApplyFontStyle(kDoc, true, false, true); }, true, false},
      {"centre", [](SelectionFormatting& f) { f.ApplyAlignment(kDoc, kAlignCentre); }, true, true},
      {"double", [](SelectionFormatting& f) { f.ApplyLineSpacing(kDoc, 2); }, true, true},
      {"mixed alignment", [](SelectionFormatting& f) { f.ApplyAlignment(kDoc, kAlignMixed); }, false, false},
      {"spacing 4", [](SelectionFormatting& f) { f.ApplyLineSpacing(kDoc, 4); }, false, false},
      {"spacing 0", [](SelectionFormatting& f) { f.ApplyLineSpacing(kDoc, 0); }, false, false},
  };
  for (const Case& c : cases) {
    for (bool shown : {true, false}) {
      // New for each round, so no notice, undo step or format carries over from the round before.
      RecordedWindows windows;
      windows.shown = shown;
      windows.box.SetText("one two");
      windows.box.SetSelStart(0);
      windows.box.SetSelLength(3);
      // Emptied after the text is set, so that an undo action found at the end can only come from
      // the change.
      windows.box.SetUnDoAction(0);
      // Set last, since the lines above still write to the box. The format has to get through this
      // protection and leave it in place.
      windows.box.SetWriteProtect(ATX45Lib::kReadOnly);
      SelectionFormatting formatting(windows, Twips);
      SelectionFormat before;
      // The result is not checked, because without a box there is nothing to read.
      formatting.Read(kDoc, before);
      c.apply(formatting);
      // Mixed alignment and spacings 0 and 4 expect no change even with a box; the valid changes
      // expect none without one.
      const bool changed = c.changes && shown;
      std::vector<std::string> told;
      if (changed) told.push_back("dirty 2");
      // The dirty notice comes first: centring gives "dirty 2", "complex 2", a font change only
      // "dirty 2".
      if (changed && c.complex) told.push_back("complex 2");
      EXPECT_EQ(windows.told, told) << c.name << shown;
      EXPECT_EQ(windows.box.WriteProtect(), ATX45Lib::kReadOnly) << c.name;
      EXPECT_EQ(windows.box.UnDoAction() != 0, changed) << c.name << shown;
      // With no change made, and perhaps no box, there is no new format to compare.
      if (!changed) continue;
      SelectionFormat after;
      ASSERT_TRUE(formatting.Read(kDoc, after)) << c.name;
      // One differing field is enough, as each case sets only its own part of the format.
      EXPECT_TRUE(after.fontName != before.fontName || after.fontSize != before.fontSize ||
                  after.bold != before.bold || after.underline != before.underline ||
                  after.alignment != before.alignment || after.lineSpacing != before.lineSpacing)
          << c.name;
    }
  }
}

// The row shows what it set; a selection of two sizes shows no size.
TEST(SelectionFormatting, TheRowReadsBackWhatItSet) {
  RecordedWindows windows;
  windows.box.SetText("one two");
  windows.box.SetSelStart(0);
  windows.box.SetSelLength(7);
  SelectionFormatting formatting(windows, Twips);
  formatting.ApplyFontName(kDoc, "Courier New");
  formatting.ApplyFontSize(kDoc, 14);
  formatting.ApplyFontStyle(kDoc, true, true, true);
  formatting.ApplyAlignment(kDoc, kAlignRight);
  formatting.ApplyLineSpacing(kDoc, 3);
  SelectionFormat f;
  ASSERT_TRUE(formatting.Read(kDoc, f));
  EXPECT_EQ(f.fontName, "Courier New");
  EXPECT_EQ(f.fontSize, 14);
  EXPECT_TRUE(f.bold && f.italic && f.underline);
  EXPECT_EQ(f.alignment, kAlignRight);
  EXPECT_EQ(f.lineSpacing, 3);

  // Only "one" becomes size 20 while " two" keeps 14. Selecting all seven characters again then
  // covers both sizes, which Read gives as 0.
  windows.box.SetSelLength(3);
  formatting.ApplyFontSize(kDoc, 20);
  windows.box.SetSelLength(7);
  ASSERT_TRUE(formatting.Read(kDoc, f));
  EXPECT_EQ(f.fontSize, 0);

  windows.shown = false;
  EXPECT_FALSE(formatting.Read(kDoc, f));
}

}  // namespace
}  // namespace TextBoxModule
