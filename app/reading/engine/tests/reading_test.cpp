// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/textunits.h"
#include "app/reading/engine/tests/readingfakes.h"
#include "app/reading/engine/vocalonreading.h"
#include "app/reading/text/tests/fixture.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "platform/testing/clocks.h"
#include "platform/testing/uiloop.h"

namespace Reading::testing {
namespace {

class ReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::Settings = app::UserSettings{};
    ui = std::make_unique<zt::testing::ScopedUiLoop>(&loop);
    engine =
        std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &docs, &speech, &none, &frame, &noBubbles});
    speech.markStopped = [this] { engine->SetSpeechStopped(true); };
  }
  void TearDown() override {
    engine.reset();
    ui.reset();
    app::ReadingAloud = false;
  }
  const ReadingState& S() const { return engine->State(); }
  // The mark numbers of a request, in order.
  static std::vector<int32_t> Marks(const std::string& text) {
    std::vector<int32_t> out;
    for (std::size_t p = text.find("\\mrk="); p != std::string::npos; p = text.find("\\mrk=", p + 1))
      out.push_back(std::stoi(text.substr(p + 5)));
    return out;
  }
  // Plays every request as the speech control would: its marks, then its end.
  void PlayCurrent() {
    std::string text = speech.spoken.back();
    for (int32_t m : Marks(text)) engine->BookmarkEvent(m);
    engine->SpeechStoppedEvent();
  }

  zt::ManualClock clock;
  zt::EventLoop loop{&clock};
  std::unique_ptr<zt::testing::ScopedUiLoop> ui;
  FakeDocuments docs;
  FakeFrame frame;
  RecordingSpeech speech;
  NullReadingAnnotations none;
  NullReadingBubbleNotes noBubbles;
  std::unique_ptr<ReadingEngine> engine;
};

TEST_F(ReadingTest, ImageReadingStringKeepsOffsetsOfEveryWord) {
  docs.picture = true;
  ReadingPage page = MakePage({{"Top", "line"}, {"", "x"}, {"Side", "note"}});
  page.words[1].inHeaderFooter = true;  // "line" sits in a header
  page.firstSecondaryLine = 3;
  docs.pages = {page};
  engine->SetupReadingString(1, false);
  EXPECT_EQ(engine->ReadingText(),
            "Top \u00A0\u00A0\u00A0\u00A0\r\n\u00A0 x\r\n\x04Side note");
  EXPECT_EQ(S().MajorTextEnd, 16);
  EXPECT_EQ(S().WordStarts, (std::vector<int32_t>{1, 5, 11, 13, 17, 22}));
  EXPECT_EQ(engine->VirWordFromChar(13), 4);
  EXPECT_EQ(engine->VirWordFromChar(12), 3);
  EXPECT_EQ(engine->CharFromVirWord(7), S().ReadingStringLength + 1);

  app::Settings.SkipHFOn = false;
  engine->SetupReadingString(1, false);
  EXPECT_EQ(engine->ReadingText().substr(0, 8), "Top line");

  // A window without a recognised page reads nothing.
  docs.pages = {ReadingPage{}};
  engine->SetupReadingString(1, false);
  EXPECT_EQ(S().ReadingStringLength, 0);
  EXPECT_FALSE(S().ReadingSession);
}

TEST_F(ReadingTest, MarksCarryTheOffsetOfTheBlankBeforeEachWord) {
  docs.text = "Hello big world.";
  engine->SetupReadingString(1, false);
  std::string marked = engine->MarkUpUnitText(7, 17);  // "big world."
  EXPECT_EQ(Marks(marked), (std::vector<int32_t>{10}));
  EXPECT_EQ(Marks(engine->MarkUpUnitText(1, 17)), (std::vector<int32_t>{6, 10}));
  docs.text = "a \\Vol=0\\ b";
  engine->SetupReadingString(1, false);
  // Document text never becomes a live tag.
  EXPECT_NE(engine->MarkUpUnitText(1, 12).find("\\\\Vol=0\\\\"), std::string::npos);
}

TEST_F(ReadingTest, ContinuousTextReadingMovesTheWordThroughEachParagraph) {
  docs.text = "One two. Three.\r\n\r\nFour five.";
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(frame.events, (std::vector<std::string>{"305 Essay"}));
  ASSERT_EQ(speech.spoken.size(), 1u);
  EXPECT_EQ(Marks(speech.spoken[0]), (std::vector<int32_t>{4, 9}));
  EXPECT_TRUE(engine->IsReading());
  EXPECT_TRUE(app::ReadingAloud);
  EXPECT_TRUE(frame.readingBit);
  EXPECT_EQ(frame.status, "Reading in progress...");
  // The first word and sentence are lit before any mark.
  EXPECT_EQ(docs.Entries("word"), (std::vector<std::string>{"word 0 3"}));
  EXPECT_EQ(docs.Entries("unit"), (std::vector<std::string>{"unit 0 8"}));
  PlayCurrent();
  EXPECT_EQ(docs.Entries("word"),
            (std::vector<std::string>{"word 0 3", "word 4 4", "word 9 6", "word 19 4"}));
  ASSERT_EQ(speech.spoken.size(), 2u);
  EXPECT_EQ(Marks(speech.spoken[1]), (std::vector<int32_t>{24}));
  EXPECT_EQ(docs.Entries("unit").back(), "unit 19 10");
  PlayCurrent();
  EXPECT_EQ(docs.Entries("word").back(), "word 24 5");
  // End of the text: nothing more is spoken, the highlight is gone.
  EXPECT_EQ(speech.spoken.size(), 2u);
  EXPECT_FALSE(S().ReadingSession);
  EXPECT_FALSE(engine->IsReading());
  EXPECT_FALSE(frame.readingBit);
  EXPECT_FALSE(S().SpokenWordValid || S().UnitHighlighted);
}

// Speak-as-you-type asks where a sentence begins in the text as it stands
// now, the words just typed included.
TEST_F(ReadingTest, TheTypingsSentenceBeginSeesTheWordsJustTyped) {
  docs.text = "One two.";
  engine->SetupReadingString(1, false);
  docs.text = "One two. Three four.";
  SpeakTyping::TypingSentences& sentences = *engine;
  EXPECT_EQ(sentences.SentenceBegin(1, 15), 10);
  EXPECT_EQ(sentences.SentenceBegin(1, 3), 1);
}

// A Read of a text that has not changed since the last keeps its reading
// string (and what the finders found in it); a new text, window kind or
// page makes it again.
TEST_F(ReadingTest, TheSameTextReadAgainKeepsItsReadingString) {
  docs.text = "One two.\r\n\r\nThree.";
  engine->SetupReadingString(1, false);
  const uint64_t made = S().StringVersion;
  engine->ResetReadingString(false);
  engine->SetupReadingString(1, false);
  EXPECT_EQ(S().StringVersion, made) << "the unchanged text was made into a reading string again";
  EXPECT_TRUE(S().ReadingStringBuilt);
  EXPECT_EQ(S().ReadEnd, S().ReadingStringLength + 1);
  engine->PauseOrResumeReadingCommand();
  ASSERT_EQ(speech.spoken.size(), 1u);
  EXPECT_EQ(Marks(speech.spoken[0]), (std::vector<int32_t>{4}));
  engine->StopReading();

  const struct {
    const char* change;
    std::function<void()> make, undo;
  } changes[] = {
      {"a new text", [&] { docs.text += " Four."; }, [] {}},
      {"a browser page", [&] { docs.browser = true; }, [&] { docs.browser = false; }},
      {"a page image between",
       [&] {
         docs.picture = true;
         engine->SetupReadingString(1, false);
         docs.picture = false;
       },
       [] {}},
  };
  for (const auto& c : changes) {
    engine->SetupReadingString(1, false);
    const uint64_t before = S().StringVersion;
    c.make();
    engine->SetupReadingString(1, false);
    EXPECT_NE(S().StringVersion, before) << c.change;
    EXPECT_EQ(engine->ReadingText(), docs.text) << c.change;
    c.undo();
  }
}

// What the finders make of a reading string: the string, its paragraph
// table, and where each unit ends and begins from each offset looked at.
struct UnitsSeen {
  std::u32string chars;
  std::vector<int32_t> paragraphs;
  std::vector<std::string> boundaries;
};

UnitsSeen SeeUnits(ReadingEngine& engine, UnitFinder& units, const std::vector<int32_t>& offsets) {
  UnitsSeen seen{engine.State().ReadingString, engine.ParagraphEnds(1), {}};
  for (const int32_t offset : offsets) {
    std::string line = std::to_string(offset) + ":";
    for (int16_t unit = kUnitWord; unit <= kUnitParagraph; ++unit)
      line += " " + std::to_string(units.FindEndOfUnit(engine.State(), offset, unit, false)) + "/" +
              std::to_string(units.FindBeginOfUnit(engine.State(), offset, unit));
    seen.boundaries.push_back(line);
  }
  return seen;
}

// A text edited again and again (an engine that made its string before
// each edit) reads as the same text made afresh: the same characters, the
// same paragraphs and the same unit boundaries, so the word and sentence
// highlights stand where they would.
TEST_F(ReadingTest, AnEditedTextReadsAsTheSameTextMadeAfresh) {
  const std::string base =
      "Première ligne du texte. Zweite Zeile hier.\r\nA short one.\r\n"
      "\tIndented line with a tab and more words in it than the others have.\r\n"
      "中文的句子。Another sentence! And one more?\r\n\r\nLast paragraph ends here.";
  std::string paste;
  for (int i = 0; i < 120; ++i)
    paste += "Line " + std::to_string(i) + " was pasted. It has é and 😀 in it.\r\n";
  // A text whose short line of brackets, ending just before the first
  // place the paragraph scan notes where it stands, is weighed by the
  // first letter of the line after it, past that place; and whose early
  // short line begins a paragraph after it only while the average line is
  // longer.
  const std::string line = "This line is long enough to set the average line length.\r\n";
  std::string brackets = line + line + "This one is shorter than the others are.\r\nA new one.\r\n";
  while (brackets.size() + 2 * line.size() < 4084) brackets += line;
  brackets += std::string(4082 - brackets.size(), 'w') + "\r\nShort.\r\n(\"\r\nxylophones come next.\r\n";
  for (int i = 0; i < 20; ++i) brackets += line;
  const auto at = [](const std::string& t, const char* what) {
    const std::size_t p = t.find(what);
    return p == std::string::npos ? t.size() : p;
  };
  const struct {
    const char* edit;
    std::function<void(std::string&)> make;
  } edits[] = {
      {"a word inserted at the start", [](std::string& t) { t.insert(0, "Now "); }},
      {"the first character deleted", [](std::string& t) { t.erase(0, 1); }},
      {"a word replaced in the middle", [](std::string& t) { t.replace(t.size() / 2, 3, "word"); }},
      {"a character typed at the end", [](std::string& t) { t += "!"; }},
      {"the last character deleted", [](std::string& t) { t.pop_back(); }},
      {"an accent changed in its last byte", [&](std::string& t) { t.replace(at(t, "è"), 2, "é"); }},
      {"a four-byte character inserted", [&](std::string& t) { t.insert(at(t, "中"), "😀"); }},
      {"a three-byte character deleted", [&](std::string& t) { t.erase(at(t, "中"), 3); }},
      {"half a character cut out", [&](std::string& t) { t.erase(at(t, "的") + 1, 1); }},
      {"a stray continuation byte typed", [&](std::string& t) { t.insert(at(t, "Zweite"), "\x80"); }},
      {"a lead byte alone", [&](std::string& t) { t.insert(at(t, "short"), "\xE4"); }},
      {"the lead byte completed", [&](std::string& t) { t.insert(at(t, "short"), "\xB8\xAD"); }},
      {"a paragraph break added", [&](std::string& t) { t.insert(at(t, "Another"), "\r\n"); }},
      {"a blank line removed", [&](std::string& t) { t.erase(at(t, "\r\n\r\n"), 2); }},
      {"a line joined to the next", [&](std::string& t) { t.replace(at(t, "\r\n"), 2, " "); }},
      {"a tab made spaces", [&](std::string& t) { t.replace(at(t, "\t"), 1, "    "); }},
      {"a long line that moves the average line length",
       [&](std::string& t) { t.insert(at(t, "Last"), std::string(400, 'x') + "\r\n"); }},
      {"the long line gone again", [&](std::string& t) { t.erase(at(t, "xxx"), 402); }},
      {"the whole text replaced", [](std::string& t) { t = "Just this."; }},
      {"emptied", [](std::string& t) { t.clear(); }},
      {"typed into the empty window", [](std::string& t) { t = "Hi."; }},
      // Several kilobytes: edits far from the start, across and after the
      // places the decode was cut.
      {"a long text pasted over", [&](std::string& t) { t = base + "\r\n" + paste + base; }},
      {"a word typed near its end", [](std::string& t) { t.insert(t.size() - 30, "late "); }},
      {"lines deleted across kilobytes", [](std::string& t) { t.erase(1500, 5000); }},
      {"a paste in the middle", [&](std::string& t) { t.insert(t.size() / 2, paste); }},
      {"a character changed after the paste", [](std::string& t) { t[t.size() - 100] = 'Q'; }},
      {"a break added before the paste", [](std::string& t) { t.insert(700, "\r\n"); }},
      {"a text with a line of brackets", [&](std::string& t) { t = brackets; }},
      {"the letter after the brackets made capital", [](std::string& t) { t[4096] = 'X'; }},
      {"and small again", [](std::string& t) { t[4096] = 'x'; }},
      {"short lines that lower the average after it", [](std::string& t) {
         for (int i = 0; i < 60; ++i) t.insert(4800, "Hi.\r\n");
       }},
  };

  TextUnitFinder units(docs);
  ReadingEngine edited(ReadingPorts{&units, &docs, &speech, &none, &frame, &noBubbles});
  docs.text = base;
  edited.SetupReadingString(1, false);
  for (const auto& e : edits) {
    const std::u32string before = edited.State().ReadingString;
    e.make(docs.text);
    edited.ResetReadingString(false);
    edited.SetupReadingString(1, false);

    FakeDocuments freshDocs;
    freshDocs.text = docs.text;
    TextUnitFinder freshUnits(freshDocs);
    ReadingEngine fresh(ReadingPorts{&freshUnits, &freshDocs, &speech, &none, &frame, &noBubbles});
    fresh.SetupReadingString(1, false);

    // Every offset of a short text; of a long one, those about the edit
    // and a sample of the rest.
    const std::u32string& now = fresh.State().ReadingString;
    const auto length = static_cast<int32_t>(now.size());
    const auto site = static_cast<int32_t>(
        std::mismatch(before.begin(), before.end(), now.begin(), now.end()).second - now.begin());
    std::vector<int32_t> offsets;
    for (int32_t o = 1; o <= length + 1; ++o)
      if (length < 400 || o % 29 == 0 || std::abs(o - site) < 40) offsets.push_back(o);

    const UnitsSeen want = SeeUnits(fresh, freshUnits, offsets);
    const UnitsSeen got = SeeUnits(edited, units, offsets);
    EXPECT_EQ(want.chars, zt::text::Decode(docs.text)) << e.edit;
    EXPECT_TRUE(got.chars == want.chars) << e.edit;
    EXPECT_EQ(got.paragraphs, want.paragraphs) << e.edit;
    EXPECT_EQ(got.boundaries, want.boundaries) << e.edit;
  }
}

// A paste into a text document makes the reading string again from the
// new text; a page image, or a reading under way, is left alone.
TEST_F(ReadingTest, APasteIntoATextDocumentMakesTheReadingStringAgain) {
  docs.text = "One two.";
  engine->SetupReadingString(1, false);
  docs.text = "One pasted two.";
  engine->UpdateReadingAfterPaste();
  EXPECT_EQ(engine->ReadingText(), "One pasted two.");
  docs.picture = true;
  docs.text = "Other.";
  engine->UpdateReadingAfterPaste();
  EXPECT_EQ(engine->ReadingText(), "One pasted two.") << "a page image";
  docs.picture = false;
  engine->PauseOrResumeReadingCommand();
  ASSERT_TRUE(engine->IsReading());
  docs.text = "Read on.";
  engine->UpdateReadingAfterPaste();
  EXPECT_EQ(engine->ReadingText(), "One pasted two.") << "while reading runs";
}

TEST_F(ReadingTest, SteppingModesHoldAtEachUnitUntilRead) {
  struct Case {
    const char* mode;
    const char* unit;
    size_t requests;
  } cases[] = {
      {"Self-paced", "Sentence", 3},
      {"Word by word", "Sentence", 5},
      {"Self-paced", "Word", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    docs.text = "Ab cd. Ef.\r\nGh ij.";
    frame.mode = c.mode;
    frame.readBy = c.unit;
    speech.spoken.clear();
    engine->PauseOrResumeReadingCommand();
    for (size_t i = 0; i < c.requests; ++i) {
      ASSERT_EQ(speech.spoken.size(), i + 1);
      PlayCurrent();
      EXPECT_GT(S().PendingContinuePos, 0);
      EXPECT_FALSE(engine->IsReading());
      EXPECT_TRUE(S().ReadingSession);
      EXPECT_EQ(speech.spoken.size(), i + 1);  // held
      engine->PauseOrResumeReadingCommand();   // Read continues
    }
    // The Read after the last unit finds nothing more and ends.
    EXPECT_FALSE(S().ReadingSession);
    EXPECT_EQ(speech.spoken.size(), c.requests);
  }
}

TEST_F(ReadingTest, ReadWhileReadingStopsAndTheCaretGoesToTheLastSpokenWord) {
  docs.picture = true;
  docs.pages = {MakePage({{"alpha", "beta", "gamma"}, {"delta"}})};
  engine->PauseOrResumeReadingCommand();
  ASSERT_EQ(speech.spoken.size(), 1u);
  auto marks = Marks(speech.spoken[0]);
  ASSERT_EQ(marks.size(), 3u);
  engine->BookmarkEvent(marks[0]);  // "beta"
  EXPECT_EQ(docs.Entries("box2").back(), "box2 92,0-198,40");
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(frame.events.back(), "306 Essay");
  EXPECT_FALSE(S().ReadingSession);
  EXPECT_EQ(docs.Entries("imagesel").back(), "imagesel 2 0");
  // The next Read starts at that word.
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(frame.events.back(), "305 Essay");
  ASSERT_EQ(speech.spoken.size(), 2u);
  EXPECT_EQ(speech.spoken[1].substr(0, 4), "beta");
}

// Back and Forward while reading stop it (the default) and put the caret
// on the unit before or after the spoken word; the stop the speech
// reports at once neither reads on nor moves the caret.
TEST_F(ReadingTest, BackAndForwardWhileReadingStepByTheUnit) {
  struct Case {
    bool back;
    int32_t caret;
  } cases[] = {{true, 9}, {false, 21}};
  // The stop comes back at once, as the speech engine's does.
  speech.onShutUp = [this] { engine->SpeechStoppedEvent(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.back ? "back" : "forward");
    docs.text = "One two. Three four. Five six.";
    docs.selStart = 0;
    docs.selLength = 0;
    speech.spoken.clear();
    engine->SetSpeechStopped(false);
    engine->PauseOrResumeReadingCommand();
    ASSERT_EQ(speech.spoken.size(), 1u);
    const auto marks = Marks(speech.spoken[0]);
    ASSERT_GE(marks.size(), 3u);
    for (int i = 0; i < 3; ++i) engine->BookmarkEvent(marks[static_cast<std::size_t>(i)]);  // "four"
    ASSERT_TRUE(engine->IsReading());
    if (c.back) {
      engine->ReadPreviousUnit();
    } else {
      engine->ReadNextUnit();
    }
    EXPECT_FALSE(engine->IsReading());
    EXPECT_EQ(docs.selStart, c.caret);
    EXPECT_EQ(docs.selLength, 0);
  }
}

TEST_F(ReadingTest, TheEndOfAPageTurnsToTheNextAndReadsOn) {
  docs.picture = true;
  docs.pageBased = true;
  docs.pages = {MakePage({{"one", "two"}}), MakePage({{"three"}}),
                MakePage({{"four"}})};
  docs.pages[2].firstSecondaryLine = 1;  // only secondary text
  engine->PauseOrResumeReadingCommand();
  PlayCurrent();
  EXPECT_EQ(docs.Entries("page"), (std::vector<std::string>{"page 2"}));
  ASSERT_EQ(speech.spoken.size(), 2u);
  EXPECT_EQ(speech.spoken[1], "three");
  EXPECT_TRUE(engine->IsReading());
  PlayCurrent();
  EXPECT_FALSE(S().ReadingSession);
  EXPECT_EQ(frame.status, "This page contains only Secondary Text.");
  EXPECT_EQ(speech.spoken.size(), 2u);
}

TEST_F(ReadingTest, ASelectionReadsOnlyItselfAndComesBack) {
  docs.text = "One two three four.";
  docs.selStart = 4;
  docs.selLength = 9;  // "two three"
  engine->PauseOrResumeReadingCommand();
  ASSERT_EQ(speech.spoken.size(), 1u);
  EXPECT_EQ(speech.spoken[0], "two \\mrk=8\\ three");
  PlayCurrent();
  EXPECT_FALSE(S().ReadingSession);
  EXPECT_EQ(docs.selStart, 4);
  EXPECT_EQ(docs.selLength, 9);

  // Three words selected on a page image: those three only.
  docs.picture = true;
  docs.pages = {MakePage({{"a1", "b2", "c3", "d4", "e5"}})};
  engine->ResetReadingString(false);
  docs.imageSelStart = 2;
  docs.imageSelLength = 3;
  speech.spoken.clear();
  engine->PauseOrResumeReadingCommand();
  ASSERT_EQ(speech.spoken.size(), 1u);
  EXPECT_EQ(speech.spoken[0], "b2 \\mrk=6\\ c3 \\mrk=9\\ d4");
  PlayCurrent();
  EXPECT_EQ(speech.spoken.size(), 1u);
  EXPECT_EQ(docs.Entries("imagesel").back(), "imagesel 2 3");
}

TEST_F(ReadingTest, LongParagraphsGoInRequestsOfTenThousandCharacters) {
  std::string text;
  while (text.size() < 25000) text += "word ";
  text.resize(25000);
  docs.text = text;
  engine->PauseOrResumeReadingCommand();
  std::vector<int32_t> lengths;
  for (int i = 0; i < 5 && S().ReadingSession; ++i) {
    lengths.push_back(S().UnitEnd - S().UnitStart);
    PlayCurrent();
  }
  ASSERT_EQ(lengths.size(), 3u);
  EXPECT_EQ(lengths[0], 10000);
  EXPECT_EQ(lengths[1], 10000);
}

TEST_F(ReadingTest, NothingToReadTellsTheUser) {
  struct Case {
    std::string text;
    bool browser;
    bool quiet;
    std::vector<std::string> messages;
    bool page = false;  // a web page lent the text and shows the message
  } cases[] = {
      {" \r\n \t", false, false, {"There is no text available to read!"}},
      {"   ", true, false,
       {"No accessible text was found on the web page. Try using ZNDL Virtual Printer."}},
      {"   ", false, true, {}},
      {"   ", true, false, {}, true},
  };
  for (const auto& c : cases) {
    docs.text = c.text;
    docs.browser = c.browser;
    docs.pageShowsMessages = c.page;
    docs.log.clear();
    frame.messages.clear();
    engine->ResetReadingString(false);
    if (c.quiet) {
      engine->StartReadingQuiet();
    } else {
      engine->PauseOrResumeReadingCommand();
    }
    EXPECT_EQ(frame.messages, c.messages);
    EXPECT_EQ(docs.Entries("page message").size(), c.page ? 1u : 0u);
    EXPECT_TRUE(speech.spoken.empty());
  }
  docs.active = 0;
  engine->PauseOrResumeReadingCommand();
  EXPECT_TRUE(speech.spoken.empty());
}

// The hourglass shows while reading starts and goes however the start
// ends: nothing to read, the teacher's lock, no document, or the first
// unit, which is spoken once the pointer is back.
TEST_F(ReadingTest, TheHourglassStandsWhileReadingStarts) {
  struct SpeechSeeingThePointer : RecordingSpeech {
    FakeFrame* frame = nullptr;
    std::vector<std::string> pointerAtSpeech;
    void Speak(const std::string& text) override {
      if (pointerAtSpeech.empty()) pointerAtSpeech = frame->pointer;
      RecordingSpeech::Speak(text);
    }
  } seeing;
  seeing.frame = &frame;
  engine = std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &docs, &seeing, &none, &frame, &noBubbles});
  const std::vector<std::string> shownAndBack = {"busy", "back"};
  struct Case {
    const char* name;
    std::string text;
    bool enabled;
    int16_t active;
  } cases[] = {
      {"nothing to read", "   ", true, 1},
      {"locked", "Rivers carry water.", false, 1},
      {"no document", "Rivers carry water.", true, 0},
      {"read", "Rivers carry water.", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    docs.text = c.text;
    docs.active = c.active;
    frame.enabled = c.enabled;
    frame.pointer.clear();
    engine->ResetReadingString(false);
    engine->StartReading();
    EXPECT_EQ(frame.pointer, shownAndBack);
  }
  EXPECT_EQ(seeing.pointerAtSpeech, shownAndBack) << "the first unit was spoken under the hourglass";
  engine->StopReading();
}

// Read on a page whose text is still being recognised says so in the
// status bar and starts reading when the page is recognised; a stop in
// between, or another window's recognition, starts nothing.
TEST_F(ReadingTest, ReadWaitsForThePageBeingRecognisedAndThenReads) {
  docs.picture = true;
  ReadingPage pending;
  pending.recognising = true;
  docs.pages = {pending};
  engine->ResetReadingString(false);
  engine->PauseOrResumeReadingCommand();
  EXPECT_TRUE(frame.messages.empty());
  EXPECT_NE(frame.status.find("Reading starts when its text is ready"), std::string::npos) << frame.status;
  EXPECT_EQ(engine->ReadWaitingForRecognition(), 1);
  EXPECT_TRUE(speech.spoken.empty());

  engine->PageRecognised(2);  // another window's page
  docs.pages = {MakePage({{"Ready", "now"}})};
  engine->ResetReadingString(false);
  loop.DoEvents();
  EXPECT_TRUE(speech.spoken.empty());
  engine->PageRecognised(1);
  EXPECT_TRUE(speech.spoken.empty());  // after the recognition's own last steps
  loop.DoEvents();
  ASSERT_FALSE(speech.spoken.empty());
  EXPECT_NE(speech.spoken.back().find("Ready"), std::string::npos) << speech.spoken.back();
  EXPECT_EQ(frame.status.find("Recognizing"), std::string::npos) << frame.status;
  engine->StopReading();

  // A stop while waiting forgets the Read.
  speech.spoken.clear();
  docs.pages = {pending};
  engine->ResetReadingString(false);
  engine->PauseOrResumeReadingCommand();
  engine->StopReading();
  docs.pages = {MakePage({{"Ready", "now"}})};
  engine->PageRecognised(1);
  loop.DoEvents();
  EXPECT_TRUE(speech.spoken.empty());
  // A page that is neither recognised nor being recognised has no text.
  docs.pages = {ReadingPage{}};
  engine->ResetReadingString(false);
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(frame.messages, std::vector<std::string>{"There is no text available to read!"});
}

TEST_F(ReadingTest, TheReadingLockHoldsForEveryRoadToSpeech) {
  frame.enabled = false;
  docs.text = "Some text.";
  docs.selectedWord = "word";
  engine->PauseOrResumeReadingCommand();
  engine->readOneWord();
  docs.editUnderlying = true;
  docs.editWord = "edited";
  engine->PauseOrResumeReadingCommand();
  EXPECT_TRUE(speech.spoken.empty());
  frame.enabled = true;
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(speech.spoken, (std::vector<std::string>{"edited"}));
}

TEST_F(ReadingTest, ADoubleClickedWordIsSpokenWithoutItsPunctuation) {
  struct Case {
    const char* selected;
    const char* spoken;  // "" nothing
  } cases[] = {
      {"exam-\r\nple", "example"}, {" (word), ", "word"}, {".", ""},
      {"two words", "two"},        {"a\r\nb", "a"},       {"caf\u00E9!", "caf\u00E9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    speech.spoken.clear();
    frame.events.clear();
    docs.selectedWord = c.selected;
    docs.magnifier.seen.clear();
    engine->readOneWord();
    if (*c.spoken) {
      EXPECT_EQ(speech.spoken, (std::vector<std::string>{c.spoken}));
      EXPECT_EQ(docs.magnifier.seen, (std::vector<std::string>{std::string("word ") + c.spoken}));
      EXPECT_EQ(frame.events, (std::vector<std::string>{std::string("343 ") + c.spoken}));
    } else {
      EXPECT_TRUE(speech.spoken.empty());
      EXPECT_TRUE(frame.events.empty());
    }
  }
}

TEST_F(ReadingTest, MarksOfASilencedRequestNeverMoveTheNewHighlight) {
  docs.text = "Alpha beta gamma delta.";
  engine->PauseOrResumeReadingCommand();
  engine->BookmarkEvent(6);
  engine->PauseOrResumeReadingCommand();  // stop
  docs.selStart = 11;                     // the user moves the caret to "gamma"
  engine->PauseOrResumeReadingCommand();  // read again
  ASSERT_EQ(speech.spoken.size(), 2u);
  EXPECT_EQ(engine->StaleStops(), 1);
  const auto before = docs.log.size();
  // The old request's last mark and its stop arrive only now.
  engine->BookmarkEvent(17);
  engine->SpeechStoppedEvent();
  EXPECT_EQ(docs.log.size(), before);
  EXPECT_EQ(engine->StaleStops(), 0);
  EXPECT_EQ(S().SpokenWordStart, 12);
  EXPECT_EQ(speech.spoken.size(), 2u);
  // The new request's marks do.
  engine->BookmarkEvent(17);
  EXPECT_EQ(S().SpokenWordStart, 18);
}

TEST_F(ReadingTest, ReadWaitsBoundedForEarlierSpeechAndIsNeverReentered) {
  docs.text = "Some words.";
  speech.stopsAtOnce = false;
  engine->SetSpeechStopped(false);  // a message is still speaking
  int nested = 0;
  loop.Post([&] {
    ++nested;
    engine->PauseOrResumeReadingCommand();  // a second Read while the first waits
  });
  zt::Thread advance = zt::testing::AdvanceOnceWaiting(clock, 500);
  engine->PauseOrResumeReadingCommand();
  advance.Join();
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(speech.shutUps, 3 + 1);  // three silences, then the stop before the start
  EXPECT_EQ(speech.spoken.size(), 1u);
  EXPECT_EQ(frame.events, (std::vector<std::string>{"305 Essay"}));

  // A stop that comes back ends the wait at once.
  engine->StopReading();
  speech.shutUps = 0;
  engine->SetSpeechStopped(false);
  loop.Post([&] { engine->SetSpeechStopped(true); });
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(speech.shutUps, 1 + 1);
  EXPECT_EQ(clock.NowMs(), 500);
}

// Reading's speech-stopped state is its own: its unit clears it, the end
// of its speech sets it, and a Read after that waits for nothing.
TEST_F(ReadingTest, ReadingKeepsItsOwnSpeechStoppedState) {
  docs.text = "Some words.";
  EXPECT_TRUE(engine->SpeechStopped());
  engine->PauseOrResumeReadingCommand();
  ASSERT_EQ(speech.spoken.size(), 1u);
  EXPECT_FALSE(engine->SpeechStopped());
  PlayCurrent();
  EXPECT_TRUE(engine->SpeechStopped());
  engine->StopReading();
  speech.stopsAtOnce = false;  // no stop would come: only the state lets it go on
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(clock.NowMs(), 0);
}

TEST_F(ReadingTest, ABookmarkStopsReadingAtItsWord) {
  struct Bookmarks : NullReadingAnnotations {
    int32_t NextBookmarkPosInText(int16_t, int32_t position) override {
      return position < 10 ? 10 : kNoStop;  // 0-based: the blank before "gamma"
    }
  } bookmarks;
  engine =
      std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &docs, &speech, &bookmarks, &frame, &noBubbles});
  app::Settings.PauseAtBookmarks = true;
  docs.text = "Alpha beta gamma delta.";
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(S().NextStopPos, 11);
  engine->BookmarkEvent(6);
  EXPECT_TRUE(engine->IsReading());
  engine->BookmarkEvent(11);
  EXPECT_FALSE(engine->IsReading());
  EXPECT_EQ(frame.status, "Pausing at bookmark.");
  EXPECT_EQ(engine->GetCurrentReadingWord(), "");
}

// Bubble notes at text-box positions (text) or words (image); each
// pop-up is logged where it happens among the requests spoken.
struct FakeBubbles : ReadingBubbleNotes {
  struct Note {
    int32_t at, length;
    int16_t flags, index;
  };
  std::vector<Note> notes;
  std::vector<std::string> log;
  int32_t Find(int32_t from, int32_t to, int16_t& option, int16_t& index, int32_t* length) {
    for (const Note& n : notes) {
      if (n.at < from || (to != 0 && n.at > to) || (option > 0 && !(n.flags & option))) continue;
      option = n.flags;
      index = n.index;
      if (length) *length = n.length;
      return n.at;
    }
    return -1;
  }
  int32_t NextTeacherNoteInImage(int16_t, int32_t from, int32_t to, int16_t& option, int16_t& index) override {
    return Find(from, to, option, index, nullptr);
  }
  int32_t NextTeacherNoteInText(int16_t, int32_t from, int32_t to, int16_t& option, int16_t& index,
                                int32_t& length) override {
    return Find(from, to, option, index, &length);
  }
  bool PopupBubbleHelp(int16_t, int16_t index, int32_t position, int32_t length) override {
    log.push_back("bubble " + std::to_string(index) + " at " + std::to_string(position) + "+" +
                  std::to_string(length));
    return true;
  }
};

TEST_F(ReadingTest, BubbleNotesOpenBeforeAfterAndAtTheirPlaceWhileReading) {
  FakeBubbles bubbles;
  engine = std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &docs, &speech, &none, &frame, &bubbles});
  // The text read by each request, without its trailing blanks.
  auto sent = [&] {
    std::string text = engine->ReadingText().substr(S().UnitStart - 1, S().UnitEnd - S().UnitStart);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return "speak " + text;
  };
  auto readAll = [&] {
    engine->PauseOrResumeReadingCommand();
    if (!speech.spoken.empty()) bubbles.log.push_back(sent());
    for (int guard = 0; guard < 20 && engine->IsReading(); ++guard) {
      const std::size_t before = speech.spoken.size();
      PlayCurrent();
      if (speech.spoken.size() > before) bubbles.log.push_back(sent());
    }
  };

  // After "beta" once its sentence is read, in place at "delta", before
  // the sentence of "zeta".
  docs.text = "Alpha beta. Gamma delta went. Epsilon zeta.";
  bubbles.notes = {{6, 4, 4, 1}, {18, 5, 2, 2}, {38, 4, 1, 3}};
  readAll();
  EXPECT_EQ(bubbles.log, (std::vector<std::string>{"speak Alpha beta.", "bubble 1 at 6+4", "speak Gamma delta",
                                                   "bubble 2 at 18+5", "speak went.", "bubble 3 at 38+4",
                                                   "speak Epsilon zeta."}));
  EXPECT_FALSE(engine->IsReading());

  // On a page image an in-place note opens before its word is read.
  bubbles.log.clear();
  speech.spoken.clear();
  docs.picture = true;
  docs.pages = {MakePage({{"One", "two."}, {"Three", "four."}})};
  bubbles.notes = {{3, 0, 2, 4}};
  engine->ResetReadingString(false);
  readAll();
  EXPECT_EQ(bubbles.log, (std::vector<std::string>{"speak One two.", "bubble 4 at 0+0", "speak Three four."}));

  // Reading by word, or not continuously, opens none.
  bubbles.log.clear();
  speech.spoken.clear();
  bubbles.notes = {{1, 0, 7, 5}, {3, 0, 7, 6}};
  frame.readBy = "Word";
  engine->ResetReadingString(false);
  readAll();
  EXPECT_TRUE(std::none_of(bubbles.log.begin(), bubbles.log.end(),
                           [](const std::string& l) { return l.rfind("bubble", 0) == 0; }));
}

// A bubble note placed with the caret after the page's last word stands
// at word count + 1: it belongs to the last sentence and opens once that
// sentence has been read.
TEST_F(ReadingTest, AnAfterUnitNoteAfterThePagesLastWordOpensAfterTheLastSentence) {
  FakeBubbles bubbles;
  engine = std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &docs, &speech, &none, &frame, &bubbles});
  docs.picture = true;
  docs.pages = {MakePage({{"One", "two."}, {"Three", "four."}})};
  bubbles.notes = {{5, 0, 4, 1}};
  engine->PauseOrResumeReadingCommand();
  for (int guard = 0; guard < 20 && engine->IsReading(); ++guard) PlayCurrent();
  EXPECT_EQ(bubbles.log, (std::vector<std::string>{"bubble 1 at 0+0"}));
}

// A voice note in the text: reading stops at it, plays it, and goes on
// from there once it has played; a bookmark further on then pauses it.
TEST_F(ReadingTest, AVoiceNotePlaysWhereItStandsAndReadingGoesOnToTheBookmark) {
  struct Marks : NullReadingAnnotations, ReadingVoiceNotes {
    int32_t NextSoundPosInText(int16_t, int32_t position, int32_t& tag) override {
      tag = 0x30000000 + 7;
      return position <= 6 ? 6 : kNoStop;  // 0-based: the blank before "beta"
    }
    int32_t NextBookmarkPosInText(int16_t, int32_t position) override {
      return position < 16 ? 16 : kNoStop;  // the blank before "delta"
    }
    void PlaySoundWhileReading(int16_t, int32_t id) override { played.push_back(static_cast<int16_t>(id)); }
    void StopPlayingSoundWhileReading() override {}
    std::vector<int16_t> played;
  } marks;
  // The window's caret follows the spoken word, as the text box's does.
  struct CaretDocs : FakeDocuments {
    void HideCaretAt(int16_t, int32_t position) override {
      selStart = position;
      selLength = 0;
    }
  } caretDocs;
  engine =
      std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &caretDocs, &speech, &marks, &frame, &noBubbles, &marks});
  app::Settings.ReadVoiceNote = true;
  app::Settings.PauseAtBookmarks = true;
  caretDocs.text = "Alpha beta gamma delta.";
  engine->PauseOrResumeReadingCommand();
  EXPECT_EQ(S().NextStopPos, 7);
  engine->BookmarkEvent(7);
  EXPECT_FALSE(engine->IsReading());
  EXPECT_EQ(frame.status, "Reading voice note.");
  EXPECT_EQ(marks.played, std::vector<int16_t>{7});

  // The silenced request ends; the note has played: reading goes on after
  // it, up to the bookmark.
  engine->SpeechStoppedEvent();
  const std::size_t requests = speech.spoken.size();
  engine->ContinueAfterSound();
  EXPECT_TRUE(engine->IsReading());
  ASSERT_GT(speech.spoken.size(), requests);
  EXPECT_EQ(speech.spoken.back().find("Alpha"), std::string::npos) << speech.spoken.back();
  EXPECT_EQ(S().NextStopPos, 17);
  engine->BookmarkEvent(17);
  EXPECT_FALSE(engine->IsReading());
  EXPECT_EQ(frame.status, "Pausing at bookmark.");
  EXPECT_EQ(marks.played.size(), 1u);
}

// The unit fields from the read-by text, the read mode and the language
// tags; a read-by text is taken exactly as it is written.
TEST_F(ReadingTest, SetupDerivesTheFourUnits) {
  struct Tags : NullReadingAnnotations {
    bool changes = false;
    bool HasLanguageChanges(int16_t) override { return changes; }
  } tags;
  engine = std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &docs, &speech, &tags, &frame, &noBubbles});
  struct Case {
    const char* readBy;
    const char* mode;
    bool languageChange;
    int16_t reading, highlight, speaking, stepping;
  } cases[] = {
      {"Phrase", "Self-paced", false, kUnitPhrase, kUnitPhrase, kUnitPhrase, kUnitPhrase},
      {"Phrase", "Continuous", false, kUnitPhrase, kUnitPhrase, kUnitParagraph, kUnitPhrase},
      {"Heading", "Self-paced", false, kUnitHeading, kUnitSentence, kUnitParagraph, kUnitHeading},
      {"Highlight", "Self-paced", true, kUnitHighlight, kUnitSentence, kUnitLanguageRun, kUnitHighlight},
      {"Line", "Word by word", true, kUnitLine, kUnitLine, kUnitWord, kUnitWord},
      {"word", "Continuous", false, kUnitSentence, kUnitSentence, kUnitParagraph, kUnitSentence},
  };
  for (const Case& c : cases) {
    frame.readBy = c.readBy;
    frame.mode = c.mode;
    tags.changes = c.languageChange;
    engine->ReadingSetup();
    EXPECT_EQ(S().ReadingUnitCode, c.reading) << c.readBy << " " << c.mode;
    EXPECT_EQ(S().HighlightUnitCode, c.highlight) << c.readBy << " " << c.mode;
    EXPECT_EQ(S().SpeakingUnitCode, c.speaking) << c.readBy << " " << c.mode;
    EXPECT_EQ(S().SteppingUnitCode, c.stepping) << c.readBy << " " << c.mode;
    EXPECT_EQ(S().SavedSelLength, 0);
  }
}

// A question of the set-up that fails is answered as reading can go on: a
// failing language query reads by language run, failing read-mode tools
// word by word; the start of reading went no further.
TEST_F(ReadingTest, SetupGoesOnWhenItsQuestionsFail) {
  struct Tags : NullReadingAnnotations {
    bool HasLanguageChanges(int16_t) override { throw zt::Error(5, "Invalid procedure call or argument"); }
  } tags;
  engine = std::make_unique<ReadingEngine>(ReadingPorts{nullptr, &docs, &speech, &tags, &frame, &noBubbles});
  frame.readBy = "Phrase";
  frame.mode = "Self-paced";
  engine->ReadingSetup();
  EXPECT_EQ(S().ReadingUnitCode, kUnitPhrase);
  EXPECT_EQ(S().SpeakingUnitCode, kUnitLanguageRun);
  EXPECT_EQ(S().SteppingUnitCode, kUnitPhrase);
  frame.failing = true;
  engine->ReadingSetup();
  EXPECT_EQ(S().SpeakingUnitCode, kUnitWord);
  EXPECT_EQ(S().SteppingUnitCode, kUnitWord);
}

// After a paste the text read is made again, and the caret (or the
// selection) takes the text colour: what is typed after a coloured paste
// is not coloured on.
TEST_F(ReadingTest, APasteRebuildsTheTextAndGivesTheCaretTheTextColour) {
  docs.text = "Rivers carry water.";
  docs.selStart = 7;
  docs.selLength = 0;
  app::Settings.TextColorNumber = 0;
  engine->UpdateReadingAfterPaste();
  EXPECT_EQ(zt::text::Encode(S().ReadingString), "Rivers carry water.");
  EXPECT_EQ(std::ranges::count(docs.log, "text colour 7 0 " + std::to_string(ColorNumberToRGB(0))), 1);
  docs.log.clear();
  engine->UpdateReadingAfterPaste();  // nothing new
  EXPECT_EQ(std::ranges::count_if(docs.log, [](const std::string& l) { return l.rfind("text colour", 0) == 0; }), 0);
}

// Reading from a page first closes a sticky or text note being typed in.
TEST_F(ReadingTest, SetupOnAPageClosesTheNoteBeingTypedIn) {
  docs.picture = false;
  engine->ReadingSetup();
  EXPECT_EQ(std::ranges::count(docs.log, std::string("close note 1")), 0);
  docs.picture = true;
  engine->ReadingSetup();
  EXPECT_EQ(std::ranges::count(docs.log, std::string("close note 1")), 1);
}

// Stepping by line follows the lines the window shows; with Shift held
// the step selects what it passed.
TEST_F(ReadingTest, StepsByTheWindowsLinesAndSelectWithShift) {
  docs.text = "Alpha beta gamma delta.";
  FakeLines lines;
  lines.length = 23;
  lines.starts = {0, 11};  // "Alpha beta " | "gamma delta."
  docs.lines = &lines;
  frame.readBy = "Line";
  engine->ReadNextUnit();
  EXPECT_EQ(docs.selStart, 11);
  EXPECT_EQ(docs.selLength, 0);
  docs.lines = nullptr;
  engine->ResetReadingString(false);
  docs.selStart = 0;
  engine->ReadNextUnit();
  EXPECT_EQ(docs.selStart, 23);  // one line without the window's
  docs.lines = &lines;
  engine->ResetReadingString(false);
  docs.selStart = 0;
  frame.shift = true;
  engine->ReadNextUnit();
  EXPECT_EQ(docs.selStart, 0);
  EXPECT_EQ(docs.selLength, 11);
}

TEST_F(ReadingTest, TheFramesFaceRunsTheEngine) {
  const std::vector<app::ReadingEvents*> noObservers;
  EngineReading face(*engine, noObservers);
  docs.text = "Hello there.";
  face.PauseOrResumeReadingCommand();
  EXPECT_TRUE(face.IsReading());
  EXPECT_TRUE(face.DocumentReading());
  face.BookmarkEvent(6);
  EXPECT_EQ(engine->GetCurrentReadingWord(), "there.");
  face.StopReading();
  EXPECT_FALSE(face.IsReading());
}

TEST_F(ReadingTest, TheDocumentWindowDrawsItsSelectionThroughTheEngine) {
  docs.picture = true;
  docs.pages = {MakePage({{"one", "two"}, {"three"}})};
  DocWindowReading seam(*engine);
  // A caret before word 2, then words 1 to 3 over both lines.
  seam.HighlightImage(1, 2, 0, 12, 4, 0, true);
  seam.HighlightImage(1, 1, 3, 11, 4, 0, true);
  EXPECT_EQ(docs.Entries("box4"),
            (std::vector<std::string>{"box4 97,0-100,40", "box4 -8,0-198,40", "box4 -8,50-98,90"}));
  EXPECT_FALSE(seam.SessionActive());
  docs.text = "Some text.";
  docs.picture = false;
  engine->ResetReadingString(false);
  engine->PauseOrResumeReadingCommand();
  EXPECT_TRUE(seam.IsReading() && seam.SessionActive());
  seam.StopReadingOnUserAction();
  EXPECT_FALSE(seam.IsReading() || seam.SessionActive());
}

TEST_F(ReadingTest, BackslashesAreDoubledInWhatUsersTyped) {
  EXPECT_EQ(DoubleBackslashes("a\\b\\\\"), "a\\\\b\\\\\\\\");
  EXPECT_EQ(DoubleBackslashes("plain"), "plain");
}


// The view follows a highlighted range: mode 1 the reading, modes 2 and 3
// a selection extended upward and downward, across and along the page.
TEST_F(ReadingTest, TheImageViewFollowsTheRangeByItsScrollMode) {
  docs.picture = true;
  // Ten lines of three words, 50 pixels apart: line n spans (n-1)*50..+40.
  std::vector<std::vector<std::string>> lines(10, {"a", "b", "c"});
  docs.pages = {MakePage(lines)};
  struct Case {
    const char* what;
    int32_t first, count;
    int16_t mode, scrollModeCode;
    ReadingDocuments::ImageView view;
    std::vector<std::string> scrolls;
  };
  const ReadingDocuments::ImageView top{0, 0, 1000, 200, 1.0, 0};
  const ReadingDocuments::ImageView middle{0, 200, 1000, 200, 1.0, 0};
  const Case cases[] = {
      {"in view: nothing", 4, 1, 1, 0, top, {}},
      {"mode 0 never scrolls", 28, 1, 0, 0, top, {}},
      {"below, by pages: its line a margin below the top", 16, 3, 1, 0, top, {"scrolly 210"}},
      {"below, by lines: its bottom at 90 %", 16, 3, 1, 1, top, {"scrolly 110"}},
      {"above the view", 1, 1, 1, 0, middle, {"scrolly -40"}},
      {"twice the zoom", 16, 3, 1, 0, {0, 0, 1000, 200, 2.0, 0}, {"scrolly 420"}},
      {"mode 2: the upper end above the view", 4, 10, 2, 0, middle, {"scrolly -30"}},
      {"mode 2: its first line below the view", 25, 3, 2, 0, middle, {"scrolly 280"}},
      {"mode 3: the lower end below the view", 10, 20, 3, 0, middle, {"scrolly 330"}},
      {"mode 3: the upper end above, the lower end kept", 10, 10, 3, 0, middle, {}},
      {"mode 3: the last line above the view", 1, 3, 3, 0, middle, {"scrolly -40"}},
      {"wider than the view: left", 1, 3, 1, 0, {300, 0, 200, 200, 1.0, 0}, {"scrollx -40"}},
      {"a caret past the right edge", 3, 0, 1, 0, {0, 0, 150, 200, 1.0, 0}, {"scrollx 140"}},
  };
  for (const Case& c : cases) {
    app::Settings.ScrollModeCode = c.scrollModeCode;
    docs.view = c.view;
    docs.log.clear();
    engine->HighlightImage(1, c.first, c.count, 0, 4, c.mode, false, 0);
    std::vector<std::string> scrolls = docs.Entries("scroll");
    EXPECT_EQ(scrolls, c.scrolls) << c.what;
  }
  app::Settings.ScrollModeCode = 0;
}

}  // namespace
// The caret is as wide on the screen as "ImageCaretWidth" says: on a
// 300-dpi picture at the zoom that shows it whole, four picture pixels a
// screen pixel, twelve of them; past the last word it stands after it.  A
// window whose recognised page the pool no longer holds draws nothing and
// says which page it missed.
TEST_F(ReadingTest, TheImageCaretIsAsWideOnTheScreenAsItsSettingAndAMissingPageIsReported) {
  docs.picture = true;
  docs.pages = {MakePage({{"Rivers", "carry", "water"}})};
  struct Case {
    const char* what;
    int32_t first;
    double zoom, dpiFactor;
    std::string box;
  } cases[] = {
      {"at the word", 2, 1.0, 4.0, "box4 88,0-100,40"},
      {"zoomed twice", 2, 2.0, 4.0, "box4 94,0-100,40"},
      {"a 75-dpi picture", 2, 1.0, 1.0, "box4 97,0-100,40"},
      {"past the last word", 9, 1.0, 4.0, "box4 290,0-302,40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    docs.view = {0, 0, 1000, 200, c.zoom, 0, c.dpiFactor};
    docs.log.clear();
    engine->HighlightImage(1, c.first, 0, 0, 4, 0, true, 0);
    EXPECT_EQ(docs.Entries("box"), std::vector<std::string>{c.box});
  }

  std::vector<std::string> reports;
  zt::SetReporter([&](bool, std::string_view text) { reports.emplace_back(text); });
  ReadingPage gone;
  gone.ocrPage = 3;
  docs.pages = {gone};
  engine->ResetReadingString(false);
  docs.log.clear();
  engine->HighlightImage(1, 1, 1, 0, 4, 0, true, 0);
  zt::SetReporter(nullptr);
  EXPECT_TRUE(docs.Entries("box").empty());
  EXPECT_EQ(reports, std::vector<std::string>{"HighlightImage: no page: 3"});
}

}  // namespace Reading::testing
