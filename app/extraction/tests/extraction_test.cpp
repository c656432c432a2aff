// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/extraction.h"
#include "app/extraction/pagetext.h"

#include <gtest/gtest.h>

#include <map>

#include "app/bubblenotes/teachernotetext.h"
#include "app/core/usersettings.h"
#include "app/extraction/outline.h"
#include "app/extraction/shortcutreport.h"
#include "app/extraction/tests/nullports.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/richtext/textdocument.h"

namespace Extraction {
namespace {

// Checks outline numbering, the extraction of notes, highlights and bookmarks into a text box, and
// the menu shortcut report. FakeSource supplies pages from plain vectors, Target hands out its box
// and counts how often a document was asked for, and Plain strips carriage returns so that whole
// results compare as one string. This function turns a colour number into a distinct value, 14
// into 0x0010000E, and the source and the numbering must both use it or no highlight would match
// its colour. A numbering object keeps its counters between calls, so the order of highlights
// decides the numbers.
uint32_t FakeRgb(int16_t n) { return 0x00100000u + static_cast<uint32_t>(n); }

// ---- outline numbers --------------------------------------------------------

TEST(OutlineNumberTest, FormatsEachStyleAndFallsBackToDecimal) {
  // Roman numerals end at 3998 and letters at 675; beyond that, and for an unknown style, the
  // number is written in decimal with a blank in front unless it is negative. Letters run like
  // column names: 26 is z, 27 is aa, 52 is AZ. For 675, 674 / 26 is 25 with 24 left over, which
  // gives YY. Zero is empty in Roman but " 0" in letters.
  struct Case {
    int32_t n;
    const char* style;
    const char* want;
  } cases[] = {
      {3998, "I", "MMMCMXCVIII"}, {3999, "I", " 3999"}, {4, "i", "iv"},   {9, "I", "IX"},
      {14, "i", "xiv"},           {40, "I", "XL"},      {0, "I", ""},     {1, "a", "a"},
      {26, "a", "z"},             {27, "a", "aa"},      {52, "A", "AZ"},  {53, "A", "BA"},
      {675, "A", "YY"},           {676, "a", " 676"},   {0, "a", " 0"},   {7, "1", " 7"},
      {-3, "1", "-3"},            {12, "x", " 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatAutoNumber(c.n, c.style), c.want) << c.n << c.style;
}

// Slots are counted from 1 here and from 0 in the option arrays. Slots not named keep the values
// of a fresh ExtractOptions.
ExtractOptions Options(std::map<int, std::pair<double, std::string>> slots) {
  ExtractOptions o;
  for (auto& [slot, v] : slots) {
    o.indent[slot - 1] = v.first;
    o.insert[slot - 1] = v.second;
  }
  return o;
}

TEST(OutlineNumberTest, InsertCodesAreFilledOnce) {
  // A doubled percent sign gives one and uses up both, so the 1 in "%%1" stays plain text, while
  // "%%%1" is a percent sign followed by a code. A percent sign before an unknown letter or at the
  // end stands for the decimal number, and the letter is kept: "%x" gives " 1x".
  struct Case {
    const char* insert;
    const char* want;  // for the first highlight, on page 12
  } cases[] = {
      {"%1. ", " 1. "},   {"%%1", "%1"},     {"%x", " 1x"},      {"end %", "end  1"},
      {"plain", "plain"}, {"%p:", " 12:"},   {"%P", " 12"},      {"%I-%i-%A-%a", "I-i-A-a"},
      {"%%%%", "%%"},     {"%%%1", "% 1"},
  };
  for (const Case& c : cases) {
    // A new object for each case, so the counter is at its first value every time.
    OutlineNumbering numbering(Options({{1, {0, c.insert}}}), FakeRgb);
    EXPECT_EQ(numbering.InsertionByColor(FakeRgb(14), 12), c.want) << c.insert;
  }
}

TEST(OutlineNumberTest, DeeperColoursRestartAndEqualIndentsKeepCounting) {
  // yellow I. at 0, green a) at 0.5 inch, cyan 1. at 0 like yellow.
  OutlineNumbering numbering(Options({{1, {0, "%I. "}}, {2, {0.5, "%a) "}}, {3, {0, "%1."}}}), FakeRgb);
  const uint32_t y = FakeRgb(14), g = FakeRgb(10), c = FakeRgb(11);
  std::vector<std::string> got;
  // Green is deeper than yellow, so the second "I." level entry sets it back: a, b, then a again.
  // Cyan stands at yellow's indent and has a counter of its own, so it starts at 1 without
  // disturbing yellow, which goes on to III.
  for (uint32_t colour : {y, g, g, y, g, c, y}) got.push_back(numbering.InsertionByColor(colour, 1));
  EXPECT_EQ(got, (std::vector<std::string>{"I. ", "a) ", "b) ", "II. ", "a) ", " 1.", "III. "}));
  // 0.5 inch at 1440 twips to the inch.
  EXPECT_EQ(numbering.IndentTwips(g), 720);
  EXPECT_EQ(numbering.IndentTwips(y), 0);
  // A colour in none of the slots gets indent 0 and counts as not enabled, so callers need not
  // check it first.
  EXPECT_EQ(numbering.IndentTwips(0x123456), 0);
  EXPECT_FALSE(numbering.ColorEnabled(0x123456));
  // A new extraction starts every colour again.
  numbering.Reset();
  EXPECT_EQ(numbering.InsertionByColor(g, 1), "a) ");
}

// An inch is 1440 twips, so 1/2880 inch is 0.5 twip and 3/2880 is 1.5. Both halves go to the even
// neighbour, 0 and 2, where ordinary rounding up would give 1 and 2.
TEST(OutlineNumberTest, IndentsPerColourInTwipsHalvesToEven) {
  struct Case {
    int slot;
    double inches;
    int32_t twips;
  } cases[] = {{1, 0.25, 360}, {4, 1.0, 1440}, {8, 2.5, 3600}, {5, 1.0 / 2880.0, 0}, {6, 3.0 / 2880.0, 2}};
  for (const Case& c : cases) {
    ExtractOptions o;
    o.indent[c.slot - 1] = c.inches;
    OutlineNumbering numbering(o, FakeRgb);
    // The numbering is asked by colour, not by slot, so the slot is first turned into its colour
    // number.
    EXPECT_EQ(numbering.IndentTwips(FakeRgb(kColourSlots[c.slot - 1].colourNumber)), c.twips) << c.slot;
  }
}

// The values set differ from the defaults, so a field lost on the way out or back would show.
// Index 2 is slot 3.
TEST(OutlineNumberTest, OptionsRoundTripThroughTheSettings) {
  app::UserSettings s;
  ExtractOptions o = Options({{3, {1.5, "%A "}}});
  o.enable[7] = 0;
  o.lineBreaks = 1;
  OptionsToSettings(o, s);
  const ExtractOptions back = OptionsFromSettings(s);
  EXPECT_EQ(back.indent[2], 1.5);
  EXPECT_EQ(back.insert[2], "%A ");
  EXPECT_EQ(back.enable[7], 0);
  EXPECT_EQ(back.lineBreaks, 1);
}

// ---- a fixture document -----------------------------------------------------------

struct FakePage {
  // The number as the document has it, to which PageOffset is added for display. The source's
  // other methods take the 1-based position instead.
  int32_t number;
  std::vector<Notes::NoteInfo> notes;
  std::vector<PageHighlight> highlights;
};

class FakeSource : public NullExtractionSource {
 public:
  std::vector<FakePage> pages;
  // Added to a page's number for headings and "%p". With -1, page 3 reads "Page 2" and page 1
  // falls to 0, which is written as "Page (1)"; with 10, page 3 becomes 13.
  int32_t offset = 0;
  std::map<int32_t, std::string> footnotes;
  // The positions whose notes were read, so a test can tell that pages outside the range were not
  // touched.
  std::vector<int32_t> asked;

  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> n;
    for (const FakePage& p : pages) n.push_back(p.number);
    return n;
  }
  int32_t PageOffset() override { return offset; }
  std::vector<Notes::NoteInfo> PageNotes(int32_t index) override {
    asked.push_back(index);
    return pages[static_cast<std::size_t>(index - 1)].notes;
  }
  std::string FootnoteRtf(int32_t ident) override {
    auto it = footnotes.find(ident);
    // An unknown footnote gives empty text instead of failing; footnote 8 below relies on this.
    return it == footnotes.end() ? std::string() : it->second;
  }
  std::vector<PageHighlight> PageHighlights(int32_t index) override {
    return pages[static_cast<std::size_t>(index - 1)].highlights;
  }
  // The looks differ in font name or size, so a test can tell from the text in the box which of
  // them was applied.
  TextLook DocumentFont() override { return {"Arial", 12, false, false, 0}; }
  TextLook TextNoteLook() override { return {"Arial", 10, true, false, 9}; }
  TextLook StickyNoteLook() override { return {"Times New Roman", 12, true, true, 0}; }
  uint32_t Rgb(int16_t n) override { return FakeRgb(n); }
};

Notes::NoteInfo Note(Notes::NoteKind kind, const std::string& text, int32_t id = 0) {
  Notes::NoteInfo n;
  n.kind = kind;
  n.text = text;
  n.id = id;
  return n;
}

// Paragraph ends as line feeds.
std::string Plain(const ATX45Lib::TextDocument& box) {
  std::string t = box.Text();
  std::string out;
  for (char c : t)
    if (c != '\r') out += c;
  return out;
}

// The box a test reads afterwards, with the maker that hands it out. The maker captures this
// object, so it must not outlive it.
struct Target {
  ATX45Lib::TextDocument box;
  int made = 0;
  TargetMaker Maker() {
    return [this]() -> ATX45Lib::TextDocument* {
      ++made;
      return &box;
    };
  }
};

// Builds the coded text of a bubble note with the given question. For a match question each option
// contributes its answer, -1 included, so {1, -1, 0} becomes "1,-1,0,". For the others only the
// indexes of marked options are listed: {0, -1, 0} becomes "0,2,". Options beyond the end of
// answers count as -1.
std::string BubbleText(TeacherNotes::TeacherNoteText& codec, int16_t question, int16_t options,
                       std::vector<int16_t> answers, bool withRight = false) {
  TeacherNotes::TeacherNote note;
  note.keyword = "Volcano";
  note.helpText = "Pick one & more";
  note.questFlag = question;
  note.numOpts = options;
  for (int i = 0; i < options; ++i) {
    // The second caption carries access-key marks: the doubled one must come out as a single "&"
    // and the lone one must vanish, leaving "&Lava flow".
    codec.setOptionCaption(i, i == 1 ? "&&Lava &flow" : "Option " + std::to_string(i + 1));
    // The third option never gets a right-hand caption, which covers a match row with its right
    // side empty.
    codec.setMatchRHSCaption(i, withRight && i != 2 ? "Right " + std::to_string(i + 1) : "");
    const int16_t a = i < static_cast<int>(answers.size()) ? answers[i] : -1;
    if (question == TeacherNotes::kMatch)
      note.answerStr += std::to_string(a) + ",";
    else if (a >= 0)
      note.answerStr += std::to_string(i) + ",";
  }
  // The captions are held by the codec and not by the note, so they have to be set before this
  // call.
  return codec.encodeNote(note);
}

using K = Notes::NoteKind;

TEST(NoteExtractionTest, EveryKindIsListedPageByPageWithItsOwnCounter) {
  TeacherNotes::TeacherNoteText codec;
  FakeSource src;
  src.offset = -1;  // page 1 stands before the numbering
  const std::string bubble = BubbleText(codec, TeacherNotes::kSingleChoice, 3, {-1, 0, -1});
  src.footnotes[7] = "{\\rtf1\\ansi {\\b Bold} foot\\par}";
  src.pages = {
      {1, {Note(K::kSticky, "Sticky one"), Note(K::kHidden, "zone text"), Note(K::kFootnote, "", 7)}, {}},
      {2, {Note(K::kHidden, "only hidden")}, {}},
      {3, {Note(K::kBubble, bubble), Note(K::kFootnote, "", 8), Note(K::kText, "A text note")}, {}},
  };
  Target t;
  ATX45Lib::TextDocument* target = nullptr;
  // The range 0 to 999999999 takes in every page.
  const NoteCounts counts = ExtractNotesTextbox(src, codec, target, t.Maker(), 0, 999999999, {});
  EXPECT_EQ(t.made, 1);
  // All seven notes are seen, the two hidden ones included, but only five are written. Page 2
  // holds nothing else, so it gets no heading. The counters run per kind across pages, which makes
  // the last footnote number 2, and it is written with an empty body.
  EXPECT_EQ(counts.seen, 7);
  EXPECT_EQ(counts.extracted, 5);
  EXPECT_EQ(Plain(t.box),
            "Page (1)\nSticky Note 1\nSticky one\n\n"
            "Footnote 1\nBold foot\n\n\n"
            "Page 2\nBubble Note 1\nVolcano\n\nPick one & more\n"
            "(  )\tOption 1\n(x)\t&Lava flow\n(  )\tOption 3\n\n\n"
            "Footnote 2\n\n\n"
            "Text Note 1\nA text note\n\n");
  // The sticky note's body carries the sticky look.
  const int32_t at = static_cast<int32_t>(t.box.Text().find("Sticky one"));
  t.box.SetSelStart(at);
  // A few characters inside the body, so the font read is that of the note and not of its heading.
  t.box.SetSelLength(3);
  EXPECT_EQ(t.box.FontName(), "Times New Roman");
  EXPECT_EQ(t.box.FontItalic(), ATX45Lib::kTrue);
  // Options stand indented, their captions at a tab stop.
  t.box.SetSelStart(static_cast<int32_t>(t.box.Text().find("Option 3")));
  EXPECT_EQ(t.box.LeftIndent(), 360);
  EXPECT_EQ(t.box.TabLocations(0), 810);
}

// The document is made only when the first wanted note turns up. Here sticky and text notes are
// switched off and the third note is hidden, so the maker is not called and the target stays null.
TEST(NoteExtractionTest, ExcludedKindsCountAsSeenAndMakeNoDocument) {
  TeacherNotes::TeacherNoteText codec;
  FakeSource src;
  src.pages = {{1, {Note(K::kSticky, "s"), Note(K::kHidden, "h")}, {}}, {2, {Note(K::kText, "t")}, {}}};
  Target t;
  ATX45Lib::TextDocument* target = nullptr;
  NoteKinds kinds;
  kinds.sticky = kinds.text = false;
  const NoteCounts counts = ExtractNotesTextbox(src, codec, target, t.Maker(), 0, 999999999, kinds);
  EXPECT_EQ(counts.seen, 3);
  EXPECT_EQ(counts.extracted, 0);
  EXPECT_EQ(t.made, 0);
  EXPECT_EQ(target, nullptr);
}

TEST(NoteExtractionTest, PageRangeAndAFailedDocument) {
  TeacherNotes::TeacherNoteText codec;
  FakeSource src;
  src.pages = {{1, {Note(K::kSticky, "a")}, {}}, {2, {Note(K::kSticky, "b")}, {}}, {3, {Note(K::kSticky, "c")}, {}}};
  Target t;
  ATX45Lib::TextDocument* target = nullptr;
  NoteCounts counts = ExtractNotesTextbox(src, codec, target, t.Maker(), 2, 2, {});
  // Numbering starts with the first note extracted, so the note of page 2 is "Sticky Note 1".
  EXPECT_EQ(counts.extracted, 1);
  EXPECT_EQ(Plain(t.box), "Page 2\nSticky Note 1\nb\n\n");
  EXPECT_EQ(src.asked, (std::vector<int32_t>{2}));
  // No new document: the walk ends at the first note found.
  target = nullptr;
  counts = ExtractNotesTextbox(src, codec, target, [] { return static_cast<ATX45Lib::TextDocument*>(nullptr); },
                               0, 9, {});
  // The first note is counted before the missing document ends the walk. Had it gone on, the three
  // pages would give 3.
  EXPECT_EQ(counts.extracted, 1);
  EXPECT_EQ(target, nullptr);
}

TEST(NoteExtractionTest, BubbleQuestionsOfEachKind) {
  // Match answers are 0-based and shown from 1: answer 1 prints "(2)", answer 0 "(1)", and -1 an
  // empty pair of brackets. Check boxes use square brackets, and a note without a question ends
  // after its help text.
  struct Case {
    int16_t question;
    std::vector<int16_t> answers;
    bool right;
    const char* body;
  } cases[] = {
      {TeacherNotes::kNoQuestion, {}, false, "Volcano\n\nPick one & more\n"},
      {TeacherNotes::kCheckBoxes, {0, -1, 0}, false,
       "Volcano\n\nPick one & more\n[x]\tOption 1\n[  ]\t&Lava flow\n[x]\tOption 3\n"},
      {TeacherNotes::kMatch, {1, -1, 0}, true,
       "Volcano\n\nPick one & more\n\tOption 1 (2)\t(1) Right 1\n\t&Lava flow (  )\t(2) Right 2\n"
       "\tOption 3 (1)\t\n"},
  };
  for (const Case& c : cases) {
    TeacherNotes::TeacherNoteText codec;
    FakeSource src;
    src.pages = {{1, {Note(K::kBubble, BubbleText(codec, c.question, 3, c.answers, c.right))}, {}}};
    Target t;
    ATX45Lib::TextDocument* target = nullptr;
    ExtractNotesTextbox(src, codec, target, t.Maker(), 0, 9, {});
    EXPECT_EQ(Plain(t.box), std::string("Page 1\nBubble Note 1\n") + c.body + "\n\n") << c.question;
  }
}

// ---- highlights ----------------------------------------------------------------

TEST(HighlightExtractionTest, ImagePagesGiveAnOutlineInDocumentOrder) {
  FakeSource src;
  src.offset = 10;
  src.pages = {
      {1, {}, {{14, "Rocks"}, {10, "igneous"}, {12, "circled"}}},
      {2, {}, {}},
      {3, {}, {{10, "sedimentary"}, {14, "Water"}, {10, "rain\r\n"}}},
  };
  // "%p" brings its own leading blank, so "p%p" reads "p 11". Letters go on over a page break,
  // from a) on page 11 to b) on page 13, and start again only after the next yellow entry.
  ExtractOptions o = Options({{1, {0, "%I. "}}, {2, {0.5, "%a) p%p "}}});
  o.enable[6] = 0;  // red circles left out
  OutlineNumbering numbering(o, FakeRgb);
  Target t;
  ATX45Lib::TextDocument* target = nullptr;
  const int32_t n = ExtractImageHighlightsTextbox(src, numbering, target, t.Maker(), 0, 999999999, true, 1);
  // Six highlights less the circled one, whose colour is switched off. The line end after "rain"
  // is trimmed from the last entry.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(Plain(t.box), "I. Rocks\na) p 11 igneous\nb) p 13 sedimentary\nII. Water\na) p 13 rain");
  const int32_t at = static_cast<int32_t>(t.box.Text().find("igneous"));
  t.box.SetSelStart(at);
  t.box.SetSelLength(3);
  EXPECT_EQ(t.box.LeftIndent(), 720);
  EXPECT_EQ(t.box.FontBackColor(), static_cast<int32_t>(FakeRgb(10)));
}

// One highlight over the end of a paragraph and the start of the next
// (a stroke over the last word of one and the first of the other) is one
// outline entry in two paragraphs: both stand at the colour's indent, in
// its colour.
TEST(HighlightExtractionTest, AHighlightOverAParagraphEndIndentsBothParagraphs) {
  FakeSource src;
  // The paragraph end inside the highlight is kept, unlike one at its end, and the two paragraphs
  // together count as one entry.
  src.pages = {{1, {}, {{14, "Rocks"}, {10, "end.\r\nNext words"}}}};
  OutlineNumbering numbering(Options({{1, {0, "%I. "}}, {2, {0.5, "%a) "}}}), FakeRgb);
  Target t;
  ATX45Lib::TextDocument* target = nullptr;
  EXPECT_EQ(ExtractImageHighlightsTextbox(src, numbering, target, t.Maker(), 0, 9, true, 1), 2);
  EXPECT_EQ(Plain(t.box), "I. Rocks\na) end.\nNext words");
  for (const char* word : {"Rocks", "end.", "Next"}) {
    SCOPED_TRACE(word);
    t.box.SetSelStart(static_cast<int32_t>(t.box.Text().find(word)));
    t.box.SetSelLength(2);
    // 0.5 inch is 720 twips. "Next" begins the second paragraph, which has no number of its own
    // but must share the indent.
    EXPECT_EQ(t.box.LeftIndent(), std::string(word) == "Rocks" ? 0 : 720);
    EXPECT_EQ(t.box.FontBackColor(), static_cast<int32_t>(FakeRgb(std::string(word) == "Rocks" ? 14 : 10)));
  }
}

TEST(HighlightExtractionTest, EmptyLinesDisabledColoursAndStop) {
  FakeSource src;
  src.pages = {{1, {}, {{14, "one"}, {11, "skip"}, {14, "two"}, {14, "three"}}}};
  ExtractOptions o;
  // Index 2 is slot 3, the colour of "skip", so three of the four highlights remain. The line
  // breaks option then puts an empty line between entries but none after the last.
  o.enable[2] = 0;
  o.lineBreaks = 1;
  {
    OutlineNumbering numbering(o, FakeRgb);
    Target t;
    ATX45Lib::TextDocument* target = nullptr;
    EXPECT_EQ(ExtractImageHighlightsTextbox(src, numbering, target, t.Maker(), 0, 9, false, 0), 3);
    EXPECT_EQ(Plain(t.box), "one\n\ntwo\n\nthree");
  }
  {
    // Nothing of an enabled colour: no document.
    o.enable = {0, 1, 0, 0, 0, 0, 0, 0};
    // Only slot 2 is on, and the page has no highlight in its colour, so the maker is never
    // called.
    OutlineNumbering numbering(o, FakeRgb);
    Target t;
    ATX45Lib::TextDocument* target = nullptr;
    EXPECT_EQ(ExtractImageHighlightsTextbox(src, numbering, target, t.Maker(), 0, 9, true, 1), 0);
    EXPECT_EQ(t.made, 0);
  }
  {
    // A stop request between two highlights keeps what was written.
    OutlineNumbering numbering(ExtractOptions{}, FakeRgb);
    bool running = true;
    struct Stopper : FakeSource {
      bool* flag = nullptr;
      int yields = 0;
      void Yield() override {
        // The third Yield clears the flag. Two highlights are in the box by then, and both stay
        // and are counted.
        if (++yields == 3) *flag = false;
      }
    } stopper;
    stopper.pages = src.pages;
    stopper.flag = &running;
    Target t;
    ATX45Lib::TextDocument* target = nullptr;
    EXPECT_EQ(ExtractImageHighlightsTextbox(stopper, numbering, target, t.Maker(), 0, 9, false, 1, {&running}), 2);
    EXPECT_EQ(Plain(t.box), "one\nskip");
  }
}

TEST(HighlightExtractionTest, TextDocumentRunsKeepTheirFormatWithoutParagraphEnds) {
  ATX45Lib::TextDocument source;
  source.SetText("Intro words\r\nThe core idea\r\nmore plain then red\r\n");
  // Selects the first place where the word occurs and colours either the background or the
  // letters. The selection is left on the word, so the caret is set again before extracting.
  auto paint = [&](const std::string& word, int16_t n, bool back) {
    const auto at = static_cast<int32_t>(source.Text().find(word));
    source.SetSelStart(at);
    source.SetSelLength(static_cast<int32_t>(word.size()));
    if (back)
      source.SetFontBackColor(static_cast<int32_t>(FakeRgb(n)));
    else
      source.SetFontColor(static_cast<int32_t>(FakeRgb(n)));
  };
  paint("words\r\n", 14, true);  // the paragraph end is trimmed
  paint("core", 14, true);
  source.SetSelStart(static_cast<int32_t>(source.Text().find("core")));
  source.SetSelLength(4);
  source.SetFontBold(ATX45Lib::kTrue);
  // The blank belongs to this run, so after the prefix "- " the entry reads "-  idea" with two
  // blanks. Touching "core" does not join them, since the colours differ.
  paint(" idea", 10, true);  // adjacent run of another colour
  paint("red", 19, false);   // a text-colour highlight
  // A caret away from the start, so the checks at the end show that the walk over the runs put it
  // back.
  source.SetSelStart(2);
  source.SetSelLength(0);
  FakeSource src;
  // Slot 2 is the colour of " idea" and slot 6 takes in the red letters. The yellow runs have no
  // prefix and no indent.
  OutlineNumbering numbering(Options({{2, {0.25, "- "}}, {6, {1.0, ""}}}), FakeRgb);
  Target t;
  ATX45Lib::TextDocument* target = nullptr;
  // The runs are "words", "core", " idea" and "red". Unlike the outline from image pages, the text
  // ends with a paragraph end.
  EXPECT_EQ(ExtractTextHighlightsTextbox(source, src, numbering, target, t.Maker(), true, 1), 4);
  EXPECT_EQ(Plain(t.box), "words\ncore\n-  idea\nred\n");
  const int32_t at = static_cast<int32_t>(t.box.Text().find("core"));
  t.box.SetSelStart(at);
  t.box.SetSelLength(4);
  EXPECT_EQ(t.box.FontBold(), ATX45Lib::kTrue);
  t.box.SetSelStart(static_cast<int32_t>(t.box.Text().find("idea")));
  t.box.SetSelLength(2);
  // 0.25 inch at 1440 twips to the inch.
  EXPECT_EQ(t.box.LeftIndent(), 360);
  // The last highlight keeps its indent after the closing paragraph end.
  t.box.SetSelStart(static_cast<int32_t>(t.box.Text().find("red")));
  t.box.SetSelLength(2);
  EXPECT_EQ(t.box.LeftIndent(), 1440);
  EXPECT_EQ(source.SelStart(), 2);
  EXPECT_EQ(source.SelLength(), 0);
}

// A stored text's pages are shown one at a time in the one box: each is
// walked with its index for "%p", the page shown before comes back, and a
// stop between pages ends the walk.
TEST(HighlightExtractionTest, TextDocumentPagesAreWalkedInTurn) {
  const std::vector<std::string> texts = {"Rivers carry water", "Lakes hold still", "Seas are salty"};
  const std::vector<std::string> lit = {"carry", "", "salty"};
  ATX45Lib::TextDocument source;
  std::vector<int32_t> shownPages;
  // A class declared inside a function cannot use the function's local variables, so it reaches
  // the texts and the record through pointers set before first use.
  struct Pages final : TextPages {
    ATX45Lib::TextDocument* box = nullptr;
    const std::vector<std::string>* texts = nullptr;
    const std::vector<std::string>* lit = nullptr;
    std::vector<int32_t>* shown = nullptr;
    int32_t Count() override { return 3; }
    // The page on show before the walk, and so the one that must come back after it.
    int32_t Shown() override { return 2; }
    void Show(int32_t index) override {
      shown->push_back(index);
      const std::string& text = (*texts)[static_cast<std::size_t>(index - 1)];
      box->SetText(text);
      // The second page has no highlighted word, which covers a page that is walked but gives no
      // entry.
      if (const std::string& word = (*lit)[static_cast<std::size_t>(index - 1)]; !word.empty()) {
        box->SetSelStart(static_cast<int32_t>(text.find(word)));
        box->SetSelLength(static_cast<int32_t>(word.size()));
        box->SetFontBackColor(static_cast<int32_t>(FakeRgb(10)));
      }
      // Each showing leaves the caret at 0, so a caret found at 3 after the walk was put there by
      // the extraction.
      box->SetSelStart(0);
      box->SetSelLength(0);
    }
  } pages;
  pages.box = &source;
  pages.texts = &texts;
  pages.lit = &lit;
  pages.shown = &shownPages;
  pages.Show(2);
  source.SetSelStart(3);
  // The setup above has already shown page 2, which must not count as part of the walk.
  shownPages.clear();
  {
    FakeSource src;
    OutlineNumbering numbering(Options({{2, {0.0, "%p: "}}}), FakeRgb);
    Target t;
    ATX45Lib::TextDocument* target = nullptr;
    EXPECT_EQ(ExtractTextHighlightsTextbox(source, src, numbering, target, t.Maker(), true, 1, {}, &pages), 2);
    EXPECT_EQ(Plain(t.box), " 1: carry\n 3: salty\n");
    // Pages 1 to 3 in turn, then page 2 again to restore the one shown at the start. The prefix
    // uses the page index, so the entry from the third page reads " 3: " although it is only the
    // second entry.
    EXPECT_EQ(shownPages, (std::vector<int32_t>{1, 2, 3, 2}));
    EXPECT_EQ(source.Text(), texts[1]);
    EXPECT_EQ(source.SelStart(), 3);
  }
  {
    bool running = true;
    struct Stopper : FakeSource {
      bool* flag = nullptr;
      // The first Yield already asks for the stop. The entry from page 1 is kept, page 3 is never
      // shown, and the box ends on page 2 as it began.
      void Yield() override { *flag = false; }
    } stopper;
    stopper.flag = &running;
    shownPages.clear();
    OutlineNumbering numbering(Options({{2, {0.0, ""}}}), FakeRgb);
    Target t;
    ATX45Lib::TextDocument* target = nullptr;
    EXPECT_EQ(ExtractTextHighlightsTextbox(source, stopper, numbering, target, t.Maker(), true, 1, {&running},
                                           &pages),
              1);
    EXPECT_EQ(Plain(t.box), "carry\n");
    EXPECT_EQ(shownPages, (std::vector<int32_t>{1, 2}));
  }
}

TEST(HighlightExtractionTest, WordsJoinAcrossLineEnds) {
  // The text so far, a line's last word and its space appended.
  struct Case {
    // What stands before the hyphen decides. After "exam" both hyphen and blank go, so the word
    // closes up; after the single "X" or a blank the hyphen stays and only the blank goes. Text
    // without a hyphen keeps its blank.
    const char* text;
    const char* want;
  } cases[] = {
      {"an exam- ", "an exam"},  // + "ple": "an example"
      {"X- ", "X-"},             // + "Ray": "X-Ray"
      {"a - ", "a -"},           // + "b": "a -b"
      {"end ", "end "},          // + "next": "end next"
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    JoinBrokenWord(text);
    EXPECT_EQ(text, c.want) << c.text;
  }
}

// ---- bookmarks and sorting --------------------------------------------------------

TEST(BookmarkListTest, OrdersAreStable) {
  // Sorted by page and then by position, so "zero" at 0 comes before "first" at 500. "later" and
  // "same A" share both values and keep the order they were given in.
  const std::vector<BookmarkEntry> image = {{"later", 2, 3}, {"first", 1, 500}, {"same A", 2, 3}, {"zero", 1, 0}};
  EXPECT_EQ(ImageBookmarkOrder(image), (std::vector<std::string>{"zero", "first", "later", "same A"}));
  // Case is ignored, so "Apple" and "apple" tie and stay as given, and accented letters sort after
  // the plain ones.
  const std::vector<BookmarkEntry> names = {{"banana", 1, 0}, {"Apple", 1, 0}, {"apple", 1, 0}, {"Ärger", 1, 0},
                                           {"Éclair", 1, 0}, {"éclair", 1, 0}};
  EXPECT_EQ(AlphaBookmarkOrder(names),
            (std::vector<std::string>{"Apple", "apple", "banana", "Ärger", "Éclair", "éclair"}));
  // A text bookmark has a negative position whose amount is its anchor's number: -2 is found as
  // 0x40000002. The order is that of the anchors. Anchors without a bookmark are passed over, as
  // is the last one with its different high bits, and "big", whose anchor is absent, is left out.
  const std::vector<BookmarkEntry> text = {{"one", 1, -1}, {"two", 1, -2}, {"big", 1, -1500}};
  EXPECT_EQ(TextBookmarkOrder(text, {0x40000002, 0x40000009, 0x40000001, 0x20000001}),
            (std::vector<std::string>{"two", "one"}));
  EXPECT_EQ(AlphaBookmarkOrder(text), (std::vector<std::string>{"big", "one", "two"}));
  // The order chosen; the text's anchors are read only for the text order.
  int asked = 0;
  // Counts its calls, which shows that the alphabetical and image orders get by without reading
  // the anchors.
  const auto tags = [&] {
    ++asked;
    return std::vector<int32_t>{0x40000001, 0x40000002};
  };
  EXPECT_EQ(BookmarkLines(text, true, false, tags), (std::vector<std::string>{"big", "one", "two"}));
  EXPECT_EQ(BookmarkLines(image, false, true, tags), ImageBookmarkOrder(image));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(BookmarkLines(text, false, false, tags), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(asked, 1);
  ATX45Lib::TextDocument box;
  WriteBookmarkLines(box, {"two", "one"});
  EXPECT_EQ(Plain(box), "two\none\n");
}

// Element 0 is not part of the sort: "z" stays in front of smaller strings. The rest go by
// character code, so capitals come before small letters, unlike the bookmark order, and equal
// strings are all kept.
TEST(BookmarkListTest, SortStringsLeavesElementZeroAndSortsByCode) {
  std::vector<std::string> a = {"z", "b", "C", "a"};
  SortStrings(a);
  EXPECT_EQ(a, (std::vector<std::string>{"z", "C", "a", "b"}));
  std::vector<std::string> b = {"q", "only"};
  SortStrings(b);
  EXPECT_EQ(b, (std::vector<std::string>{"q", "only"}));
  std::vector<std::string> c = {"", "Zebra", "apple", "Zebra", "Apple"};
  SortStrings(c);
  EXPECT_EQ(c, (std::vector<std::string>{"", "Apple", "Zebra", "Zebra", "apple"}));
}

}  // namespace
}  // namespace Extraction

// ---- the menu shortcut report -----------------------------------------------------

namespace Extraction {
namespace {

TEST(ShortcutReportTest, NamesEveryCode) {
  struct Case {
    int32_t code;
    const char* name;
  } cases[] = {{0, ""},          {1, "Ctrl+A"},         {26, "Ctrl+Z"},       {27, "F1"},
               {38, "F12"},      {39, "Ctrl+F1"},       {51, "Shift+F1"},     {74, "Ctrl+Shift+F12"},
               {75, "Ctrl+Insert"}, {76, "Shift+Insert"}, {77, "Delete"},     {78, "Shift+Delete"},
               {79, "79???"},    {-2, "-2???"}};
  for (const Case& c : cases) EXPECT_EQ(ShortcutName(c.code), c.name) << c.code;
}

TEST(ShortcutReportTest, TheCommandBarIsReportedAsItsToolsAndItsMenuTree) {
  // The sub-menu row names the bar "File Menu", and that is how the second bar becomes its
  // contents.
  zt::commandbar::Tavrix bar(zt::commandbar::ParseCatalogue(
      "bar\tMain Menu\nmnuFile\t&File\tsubmenu\t\t\tFile Menu\n"
      "bar\tFile Menu\nmnuSave\t&Save\tcommand\tCtrl+S\n",
      "test"));
  ATX45Lib::TextDocument fromBar, fromTools;
  WriteShortcutReport(fromBar, bar);
  // The same bar written out by hand: "Ctrl+S" is code 19, S being the 19th letter, and kind 7
  // marks the sub-menu. Both ways must give the same text.
  WriteShortcutReport(fromTools, {{"&File", 0, 7, {}}, {"&Save", 19, 0, {}}},
                      {{"&File", 0, 7, {{"&Save", 19, 0, {}}}}});
  EXPECT_EQ(Plain(fromBar), Plain(fromTools));
  // Equal reports could both lack the shortcut, so its presence is checked separately.
  EXPECT_NE(Plain(fromBar).find("Ctrl+S"), std::string::npos);
}

TEST(ShortcutReportTest, ListsMarksFreeAndDuplicateCodesAndNestsTheMenus) {
  // Covers a tool without a shortcut, two sharing code 2, a code outside the named range and a
  // tool without a caption. All six are counted in "6 menus", but the one without a caption is not
  // listed. In code order, each run of free codes shrinks to one "*", the shared code appears once
  // with its first caption and "***", and code 90 is left out.
  std::vector<ReportTool> tools = {
      {"&&Save &As", 0, 0, {}}, {"&Bold", 2, 0, {}}, {"B&old again", 2, 0, {}}, {"Six", 6, 0, {}},
      {"Print&", 90, 0, {}},    {"", 3, 0, {}},
  };
  ReportTool file{"&File", 0, 7, {{"&&Save &As", 0, 0, {}}, {"", 0, 8, {}}, {"&Bold", 2, 0, {}}}};
  ReportTool sub{"&More", 0, 7, {{"Six", 6, 0, {}}}};
  // The entries are held by value, so sub is copied in complete with its own entry, which then
  // stands two levels deep.
  file.menu.push_back(sub);
  ATX45Lib::TextDocument box;
  WriteShortcutReport(box, tools, {file});
  const std::string text = Plain(box);
  const std::string rule(73, '-');
  // The blanks before each tab and line end are the report's own.
  const std::string want =
      "6 menus \n\nShortcut \tMenu \n" + rule +
      " \n"
      " \t&Save As \nCtrl+B \tBold \nCtrl+B \tBold again \nCtrl+F \tSix \n90??? \tPrint \n"
      "\nSorted by shortcut... \n\nShortcut \tMenu \n" +
      rule +
      " \n* \nCtrl+B \tBold *** \n* \nCtrl+F \tSix \n* \n"
      "\n* Unused shortcut(s) \n*** Duplicate shortcut(s) \n"
      "\nNote that a shortcut not used in the menus may be used elsewhere. For example, Ctrl+B "
      "toggles bold in text documents.\n"
      "\nSorted by Menu... \n\nShortcut \tMenu \n" +
      rule +
      " \n \tFile \n \t&Save As \n\t------------------------ \nCtrl+B \tBold \n \tMore \n"
      "Ctrl+F \tSix \n";
  EXPECT_EQ(text, want);
  EXPECT_EQ(box.SelStart(), 0);
  // Each line's tab stop is set before its text goes in and stays; sub-menus
  // nest by 720 twips.
  struct Stop {
    const char* line;
    // Some texts occur more than once: "Shortcut \tMenu" heads all three lists and "Six" is in
    // each of them. This picks the last place, which lies in the menu tree, instead of the first.
    bool last;
    int32_t at;
  } stops[] = {{"Shortcut \tMenu", false, 2880}, {"Bold again", false, 2880},
               {"Print", false, 2880},           {"Shortcut \tMenu", true, 2880},
               {"\tFile", false, 2880},          {"\t------", false, 2880 + 720},
               {"Six", true, 2880 + 2 * 720}};
  for (const Stop& stop : stops) {
    const std::string all = box.Text();
    const size_t at = stop.last ? all.rfind(stop.line) : all.find(stop.line);
    ASSERT_NE(at, std::string::npos) << stop.line;
    // The caret alone is enough, since tab stops belong to the whole paragraph. "Six" is two
    // levels down, so its stop is at 2880 + 1440 = 4320.
    box.SetSelStart(static_cast<int32_t>(at));
    EXPECT_EQ(box.TabCount(), 1) << stop.line;
    EXPECT_EQ(box.TabLocations(0), stop.at) << stop.line;
  }
}

}  // namespace
}  // namespace Extraction
