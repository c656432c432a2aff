// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/teachernotetext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TeacherNotes;

// The captions stand beside the note because TeacherNote has no field for them: they pass through
// the codec's own table, so a note is written in full only when both have been set.
struct Example {
  TeacherNote note;
  std::vector<std::string> options, rhs;
  // After ten numbers at most come the lengths, then ";" and the strings with nothing between
  // them. The two orders differ: lengths run options, right-hand captions, keyword, help text,
  // answer, while the strings start with keyword and help text. In the first example 4,3,3,16,2
  // measures "Moon", "Sun", the keyword "Sun", the question and "1,".
  const char* text;
};

TEST(TeacherNoteTextTest, TheWrittenFormIsExactAndReadsBack) {
  const Example examples[] = {
      {{kBalloon, kSmall, kOpenAfterUnit, kReadOnOpen, kSingleChoice, 2, "Sun", "Which is a star?", "1,"},
       {"Moon", "Sun"},
       {},
       "29830,1,1,10,4,1,1,2,4,3,3,16,2;SunWhich is a star?MoonSun1,"},
      {{kCloud, kLarge, kOpenBeforeUnit, kReadOnOpen | kSpellKeyword, kMatch, 2, "", "Match the pairs.", "1,0,"},
       {"cat", "dog"},
       {"bark", "meow"},
       "29830,1,2,14,1,3,5,2,3,3,4,4,0,16,4;Match the pairs.catdogbarkmeow1,0,"},
      {{kBalloon, kSmall, kOpenAfterUnit, kReadOnOpen, kNoQuestion, 0, "", "Look at the picture.", ""},
       {},
       {},
       "29830,1,1,10,4,1,0,0,0,20,0;Look at the picture."},
      // Separators inside strings, and lengths in UTF-16 units.
      {{kBalloon, kSmall, 2, 0, kCheckBoxes, 2, "a,b;c", "\xF0\x9F\x98\x80 \xC3\xA9t\xC3\xA9", "0,1,"},
       {"x;y", "z,"},
       {},
       "29830,1,1,10,2,0,2,2,3,2,5,6,4;a,b;c\xF0\x9F\x98\x80 \xC3\xA9t\xC3\xA9x;yz,0,1,"},
  };
  // Each example goes out through one codec and back through another. In the last one the help
  // text counts as 6: two units for the emoji, one for the space and three for the letters, though
  // it takes more bytes in UTF-8.
  for (const Example& e : examples) {
    SCOPED_TRACE(e.text);
    TeacherNoteText codec;
    for (std::size_t i = 0; i < e.options.size(); ++i) codec.setOptionCaption(static_cast<int>(i), e.options[i]);
    for (std::size_t i = 0; i < e.rhs.size(); ++i) codec.setMatchRHSCaption(static_cast<int>(i), e.rhs[i]);
    EXPECT_EQ(codec.encodeNote(e.note), e.text);
    EXPECT_TRUE(noteIsTeacherNote(e.text));

    // A second codec starts with no captions from this example, so those it returns below can only
    // have come from the text.
    TeacherNoteText reader;
    TeacherNote n;
    ASSERT_TRUE(reader.decodeNote(e.text, n));
    EXPECT_EQ(n.appearanceFlag, e.note.appearanceFlag);
    EXPECT_EQ(n.bubbleFontSize, e.note.bubbleFontSize);
    EXPECT_EQ(n.openFlag, e.note.openFlag);
    EXPECT_EQ(n.readFlag, e.note.readFlag);
    EXPECT_EQ(n.questFlag, e.note.questFlag);
    EXPECT_EQ(n.numOpts, e.note.numOpts);
    EXPECT_EQ(n.keyword, e.note.keyword);
    EXPECT_EQ(n.helpText, e.note.helpText);
    EXPECT_EQ(n.answerStr, e.note.answerStr);
    for (std::size_t i = 0; i < e.options.size(); ++i) EXPECT_EQ(reader.getOptionCaption(static_cast<int>(i)), e.options[i]);
    for (std::size_t i = 0; i < e.rhs.size(); ++i) EXPECT_EQ(reader.getMatchRHSCaption(static_cast<int>(i)), e.rhs[i]);
    // Encoding again from the reader checks that decoding left both the note and the caption table
    // complete enough to write the same text.
    EXPECT_EQ(reader.encodeNote(n), e.text);
  }
}

TEST(TeacherNoteTextTest, ForeignAndDamagedTextsFallBack) {
  // isNote and decodes are separate because recognition looks at less than decoding does:
  // "29830,1" is recognised as a bubble note yet can't be decoded. help is what the reader gets in
  // either case: the part after ";", or the whole text where there is no ";".
  struct Case {
    const char* text;
    bool isNote, decodes;
    const char* help;
    // Counts are held to 0..8 and don't make decoding fail: -3 becomes 0 and 12 becomes 8. A text
    // that fails gives 0, even the last row, which names one option.
    int16_t numOpts;
  };
  const Case cases[] = {
      {"", false, false, "", 0},
      {"Just a footnote", false, false, "Just a footnote", 0},
      {"29830,", false, false, "29830,", 0},
      {"29830", false, false, "29830", 0},
      {"29830,x1,1,10;Hi", false, false, "Hi", 0},
      {"29830,1", true, false, "29830,1", 0},
      {"29830,1,1,10,4,1,0,0,0,5,0", true, false, "29830,1,1,10,4,1,0,0,0,5,0", 0},
      {"29830,1,,10,4,1,0,0,0,5,0;Hello", true, false, "Hello", 0},
      {"29831,1,1,10,4,1,0,0,0,5,0;Hello", false, false, "Hello", 0},
      {"29830,1,1,10,4,1,0,-3,0,5,0;Hello", true, true, "Hello", 0},
      {"29830,1,1,10,4,1,0,12,0,5,0;Hello", true, true, "Hello", 8},
      {"29830,1,1,10,4,1,0,0,0,99999,0;Hello", true, false, "Hello", 0},
      {"29830,1,1,10,4,1,0,0,0,-2,0;Hello", true, false, "Hello", 0},
      // The strings end early: shorter strings, still a bubble note.
      {"29830,1,1,10,4,1,0,0,0,20,0;Short", true, true, "Short", 0},
      // An answer piece that is no number.
      {"29830,1,1,10,4,1,1,1,1,0,1,2;Qax,", true, false, "Qax,", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(noteIsTeacherNote(c.text), c.isNote);
    TeacherNoteText codec;
    TeacherNote n;
    EXPECT_EQ(codec.decodeNote(c.text, n), c.decodes);
    EXPECT_EQ(n.helpText, c.help);
    EXPECT_EQ(n.numOpts, c.numOpts);
    // A failed decode still has to leave a usable note, with these defaults in place of whatever
    // numbers were read before the failure.
    if (!c.decodes) {
      EXPECT_EQ(n.questFlag, kNoQuestion);
      EXPECT_EQ(n.openFlag, kOpenAfterUnit);
      EXPECT_EQ(n.bubbleFontSize, kSmall);
    }
  }
}

TEST(TeacherNoteTextTest, AnswersMarkTheOptionsTheyName) {
  struct Case {
    const char* text;
    // The expected mark for each option, -1 for none. In a choice question an option named in the
    // answer is marked with its own number, so "0,1," gives 0 and 1, and "5," marks neither of two
    // options. In a match the place in the list is the row and the number its partner, so
    // "2,-1,0," is read off as it stands.
    std::vector<int16_t> marks;
  };
  const Case cases[] = {
      {"29830,1,1,10,4,1,1,2,1,1,0,0,4;ab0,1,", {0, 1}},
      {"29830,1,1,10,4,1,2,2,1,1,0,0,2;ab5,", {-1, -1}},
      {"29830,1,1,10,4,1,5,3,1,1,1,1,1,1,0,0,7;abcdef2,-1,0,", {2, -1, 0}},
      {"29830,1,1,10,4,1,1,2,1,1,0,0,3;ab1,0", {-1, 1}},  // after the last "," nothing counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TeacherNoteText codec;
    TeacherNote n;
    ASSERT_TRUE(codec.decodeNote(c.text, n));
    for (std::size_t i = 0; i < c.marks.size(); ++i) EXPECT_EQ(codec.getMultiChoiceAnswer(static_cast<int>(i)), c.marks[i]);
    // The table has eight places, 0 to 7. An index on either side of them gives -1 or an empty
    // caption instead of reading outside the table.
    EXPECT_EQ(codec.getMultiChoiceAnswer(8), -1);
    EXPECT_EQ(codec.getOptionCaption(8), "");
    EXPECT_EQ(codec.getOptionCaption(-1), "");
  }
  // A text answer carries no options.
  TeacherNoteText codec;
  codec.setOptionCaption(0, "unused");
  TeacherNote n;
  n.questFlag = kOneLine;
  n.numOpts = 2;
  n.answerStr = "Paris";
  // The count 2 is still written, but no option lengths follow it: the next numbers are 0, 0 and 5
  // for keyword, help text and answer. The caption "unused" is left out too.
  EXPECT_EQ(codec.encodeNote(n), "29830,1,1,10,4,1,3,2,0,0,5;Paris");
}

TEST(TeacherNoteTextTest, AcceleratorsAndTheOpenFilter) {
  struct Case {
    const char* in;
    const char* out;
    // The accelerator's place in the cleaned text, counted from 1, with 0 for none. "&&" leaves a
    // plain "&", so in "&Save As" the A is number 7. The last row gives 2 because characters are
    // counted, not bytes.
    int32_t position;
  };
  const Case cases[] = {{"&&Save &As", "&Save As", 7}, {"Print&", "Print", 0}, {"&True", "True", 1},
                        {"No mark", "No mark", 0}, {"\xC3\xA9&t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 2}};
  for (const Case& c : cases) {
    // Starting at -1 shows that the function writes 0 itself when there is no accelerator.
    int32_t position = -1;
    EXPECT_EQ(removeAmpersands(c.in, position), c.out) << c.in;
    EXPECT_EQ(position, c.position) << c.in;
  }
  struct Filter {
    int16_t flags, option;
    bool matches;
  };
  // An option of 0 lets every valid set of flags through, and otherwise one shared bit is enough:
  // 2 and 4 each match 6, while 1 doesn't. Flags of -1 fail even against 0.
  for (const Filter f : {Filter{1, 0, true}, Filter{4, -1, true}, Filter{2, 6, true}, Filter{4, 6, true},
                         Filter{1, 6, false}, Filter{-1, 0, false}}) {
    // The filter is also an output, so it needs a copy that can change: on a match it takes the
    // note's flags, otherwise it keeps its value.
    int16_t option = f.option;
    EXPECT_EQ(TeacherNoteText::OpenFilterMatches(f.flags, option), f.matches) << f.flags << " " << f.option;
    EXPECT_EQ(option, f.matches ? f.flags : f.option);
  }
}

}  // namespace

// A window's notes: id, footnote or not, anchor (word or text position),
// text; text anchors are 2 characters long.
struct Anchors : NoteAnchors {
  struct N {
    int32_t id;
    bool footnote;
    int32_t at;
    std::string text;
  };
  std::vector<N> notes;
  int32_t NumNotes() override { return static_cast<int32_t>(notes.size()); }
  // Note indexes count from 1, hence the i - 1 here and the + 1 in IndexFromId. The index isn't
  // checked, so callers must stay within 1..NumNotes().
  bool IsFootnote(int32_t i) override { return notes[i - 1].footnote; }
  int32_t AnchorWord(int32_t i) override { return notes[i - 1].at; }
  std::string NoteText(int32_t i) override { return notes[i - 1].text; }
  int32_t IndexFromId(int32_t id) override {
    for (std::size_t i = 0; i < notes.size(); ++i)
      if (notes[i].id == id) return static_cast<int32_t>(i) + 1;
    return -1;
  }
  // Finds the nearest anchor at or after position by looking at every note, so notes needn't be
  // sorted. Notes that aren't footnotes are returned too, which leaves it to the search to pass
  // over them. With none left it returns -1 and doesn't touch tag or length.
  int32_t NextFootnoteAnchor(int32_t position, int32_t& tag, int32_t& length) override {
    const N* best = nullptr;
    for (const N& n : notes)
      if (n.at >= position && (!best || n.at < best->at)) best = &n;
    if (!best) return -1;
    tag = kFootnoteAnchorTag + best->id;
    length = 2;
    return best->at;
  }
};

TEST(TeacherNoteTextTest, TheSearchesFindBubbleNotesByTheirOpenFlags) {
  TeacherNoteText codec;
  auto bubble = [&](int16_t open) {
    return codec.encodeNote({kBalloon, kSmall, open, kReadOnOpen, kNoQuestion, 0, "", "Think.", ""});
  };
  Anchors a;
  // Each anchor is ten times its note's id, which the index check below depends on.
  a.notes = {{1, true, 10, "a plain footnote"},
             {2, true, 20, bubble(kOpenAfterUnit)},
             {3, false, 30, bubble(kOpenBeforeUnit)},  // not a footnote
             {4, true, 40, bubble(kOpenBeforeUnit | kOpenAtWord)},
             {5, true, 50, "29830,1,1,10;damaged"}};
  struct Case {
    // Both ends are included, as the 40..40 row shows, and a to of 0 sets no end. The row from 21
    // finds nothing although a note that can't be decoded falls back to kOpenAfterUnit: the
    // damaged note at 50 must not match through that default.
    int32_t from, to;
    int16_t option;
    int32_t found;
    int16_t flags;  // the filter afterwards
  };
  const Case cases[] = {
      {0, 0, 0, 20, kOpenAfterUnit},  // any bubble note; the plain footnote is passed over
      {0, 0, kOpenAtWord, 40, kOpenBeforeUnit | kOpenAtWord},
      {0, 0, kOpenBeforeUnit, 40, kOpenBeforeUnit | kOpenAtWord},
      {21, 0, kOpenAfterUnit, -1, kOpenAfterUnit},
      {0, 39, kOpenAtWord, -1, kOpenAtWord},  // beyond the end
      {40, 40, kOpenAtWord, 40, kOpenBeforeUnit | kOpenAtWord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to) + " option " + std::to_string(c.option));
    // Both searches must agree on every row; only the one in text also reports the anchor's
    // length.
    for (bool text : {true, false}) {
      int16_t option = c.option, index = 77;
      int32_t length = -1;
      const int32_t r = text ? nextTeacherNoteInText(codec, a, c.from, c.to, option, index, length)
                             : nextTeacherNoteInImage(codec, a, c.from, c.to, option, index);
      EXPECT_EQ(r, c.found);
      EXPECT_EQ(option, c.flags);
      if (r >= 0) {
        // A find at 40 gives id 4, whose index is 4, so the 77 set above must have been replaced.
        EXPECT_EQ(index, a.IndexFromId(r / 10));
      }
      if (text && r >= 0) {
        EXPECT_EQ(length, 2);
      }
    }
  }
}
