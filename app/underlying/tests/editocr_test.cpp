// Zandrel Tessaly - GPL-3.0-or-later
// The underlying-text edit mode over a page of words: entering, selecting
// with clicks and F9-F12, editing in the field, applying and leaving.
#include "app/underlying/editocr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/core/tests/nullspeech.h"
#include "app/underlying/tests/nullports.h"
#include "outside/richtext/textdocument.h"

namespace EditOCR {
namespace {

const std::string kNoBreak(kNbsp);

// Stands in for the field on the window. It holds a reference to the Ports' editor pointer, not a
// copy, because the field is built before the editor and must see the pointer once SetUp fills it.
class FakeField final : public EditField {
 public:
  explicit FakeField(Editor*& e) : editor_(e) {}
  std::string Text() override { return text; }
  void SetText(const std::string& t) override {
    // Setting the same text raises no change, so the editor's handler can write the field back
    // without calling itself again for ever.
    if (t == text) return;
    text = t;
    if (editor_) editor_->EditOCRFieldChanged();
  }
  void SetEnabled(bool on) override { enabled = on; }
  void SetLocked(bool on) override { locked = on; }
  void Focus() override {}
  void SelectAll() override {}
  std::string text;
  bool enabled = true, locked = false;

 private:
  Editor*& editor_;
};

// A window showing one page of three short paragraphs.
class Ports final : public testing::NullEditOCRPorts {
 public:
  // The document is wide so that each short paragraph stays on one line; F11 and F12 are tested
  // against those lines.
  Ports() : field(editor) { box.SetDocWidth(30000); }
  int16_t ActiveDocTag() override { return 1; }
  bool ShowsRecognisedPage(int16_t) override { return recognised; }
  bool ZoneEdited(int16_t) override { return zoneEdited; }
  // A question with only an OK button gets kOK whatever answer holds; the rest get answer. The
  // text is recorded first, so asked shows the questions in order.
  int16_t Ask(int16_t, const std::string& text, const std::string&, int buttons, int) override {
    asked.push_back(text);
    return buttons == kButtonsOK ? kOK : answer;
  }
  void CheckCommands(bool on) override { checked = on; }
  void SetModeState(bool on) override { modeState = on; }
  ATX45Lib::TextDocument* EditBox(int16_t) override { return &box; }
  EditField* Field(int16_t) override { return &field; }
  bool ShowEditArea(int16_t, bool show) override { return shown = show, true; }
  int32_t SelectStartWord(int16_t) override { return startWord; }
  void SelectImageWord(int16_t, int32_t n) override { imageWord = n; }
  int32_t NumWords(int16_t) override { return static_cast<int32_t>(layer.size()); }
  // Word numbers start at 1 and the vector at 0: word 4 is layer[3], "on". Nothing checks the
  // range here, so n has to lie between 1 and NumWords.
  LayerWord Word(int16_t, int32_t n) override { return layer[static_cast<size_t>(n - 1)]; }
  void EditWordText(int16_t, int32_t n, const std::string& text) override {
    layer[static_cast<size_t>(n - 1)].word.Text = text;
    written[n] = text;
  }
  std::vector<int32_t> ParagraphEnds(int16_t) override { return {0, 9, 20, 31}; }
  void FlushChanges(int16_t) override { ++flushes; }
  void HideMagnifier() override { ++magnifierHidden; }
  // The busy pointer's changes, in order, with the flushes made by then.
  void SetHourglass(bool on) override { hourglass.emplace_back(on, flushes); }
  std::vector<std::pair<bool, int>> hourglass;
  // The typed text is handed over even on a cancel, so the caller has to go by the returned value;
  // the cancelled case below relies on that.
  bool AskReplacement(const std::string& word, std::string& replacement) override {
    dialogWord = word;
    replacement = typed;
    return !cancel;
  }
  void WordReplaced(int16_t) override { ++replaced; }

  static LayerWord W(const std::string& t, int32_t line, int16_t kind = 0) {
    LayerWord w;
    w.word.Text = t;
    w.word.Kind = kind;
    w.lineIndex = line;
    return w;
  }
  // Reading text "The cat\nsat on\nthe mat", a paragraph for each line.
  std::vector<LayerWord> layer = {W("The", 1), W("cat", 1), W("sat", 2), W("on", 2), W("the", 3),
                                  W("mat", 3, kInvisibleNoteKind)};
  ATX45Lib::TextDocument box;
  Editor* editor = nullptr;
  FakeField field;
  bool zoneEdited = true, checked = false, modeState = false, shown = false;
  bool recognised = true, cancel = false;
  std::string typed, dialogWord;
  int magnifierHidden = 0, replaced = 0;
  int16_t answer = kYes;
  int32_t startWord = 1, imageWord = 0, flushes = 0;
  std::vector<std::string> asked;
  std::map<int32_t, std::string> written;
};

// The editor works on ports and voice, so it is declared after them and destroyed before them;
// SetUp then closes the circle by giving ports the finished editor.
class EditOCRTest : public ::testing::Test {
 protected:
  void SetUp() override { ports.editor = &editor; }
  // An ASSERT in a helper ends only the helper, so a test goes on after a failed entry.
  void Enter(int32_t startWord = 1) {
    ports.startWord = startWord;
    editor.Command();
    ASSERT_TRUE(editor.ModeOn());
  }
  int32_t Key(int16_t key, int16_t flags = 0) {
    EXPECT_TRUE(editor.EditOCRKeyPressed(key, flags));
    return editor.CurrentWord();
  }
  // A click at a caret position of the box.
  int32_t ClickAt(int32_t position) {
    // The caret goes first because the editor's mouse-up handler finds the word from the box's own
    // selection.
    ports.box.SetSelStart(position);
    editor.HandleEditOCRTextBox_MouseUp(false);
    return editor.CurrentWord();
  }
  Ports ports;
  app::testing::SpeechRecorder voice;
  Editor editor{ports, voice};
};

TEST_F(EditOCRTest, EnteringShowsEveryWordAndSelectsTheWordSelectedOnThePage) {
  Enter(4);
  EXPECT_TRUE(ports.checked);
  EXPECT_TRUE(ports.modeState);
  EXPECT_TRUE(ports.shown);
  EXPECT_EQ(editor.WordCount(), 6);
  EXPECT_EQ(editor.CurrentWord(), 4);
  EXPECT_EQ(ports.field.text, "on");
  EXPECT_EQ(ports.imageWord, 4);
  EXPECT_EQ(ports.box.WriteProtect(), ATX45Lib::kReadOnly);
  EXPECT_TRUE(ports.asked.empty());
}

TEST_F(EditOCRTest, AClickSelectsTheWholeWordOrTheNextOne) {
  Enter();
  const std::string text = ports.box.Text();
  const int32_t cat = static_cast<int32_t>(text.find("cat"));
  // "cat" begins at position 4, so this puts the caret at 5, and cat + 3 below puts it at 7, just
  // past the word.
  EXPECT_EQ(ClickAt(cat + 1), 2);  // inside a word
  EXPECT_EQ(ports.box.SelText(), "cat");
  EXPECT_EQ(ClickAt(cat + 3), 3);  // on the blanks after it: the next word
  EXPECT_EQ(ports.box.SelText(), "sat");
  EXPECT_EQ(ClickAt(0), 1);
  editor.EditOCRClickedInImage(5);
  EXPECT_EQ(editor.CurrentWord(), 5);
  EXPECT_EQ(ports.box.SelText(), "the");
}

TEST_F(EditOCRTest, FunctionKeysStepByWordAndByLine) {
  struct Case {
    int32_t from;
    int16_t key;
    int32_t to;
  };
  // Lines of the box: "The cat", an empty line, "sat on", an empty line,
  // "the mat".
  for (const Case& c : std::vector<Case>{
           {1, 121, 2}, {2, 121, 3}, {6, 121, 6},  // F10; on the last word it stays
           {3, 120, 2}, {2, 120, 1}, {1, 120, 1},  // F9
           {1, 123, 3}, {4, 123, 5}, {6, 123, 6},  // F12; on the last line it stays
           {5, 122, 3}, {3, 122, 1},               // F11 skips the empty lines
       }) {
    // The first case enters the mode at its word; later ones stay in it and move there by an image
    // click, so a key's result does not depend on where the last case ended.
    if (editor.ModeOn()) {
      editor.EditOCRClickedInImage(c.from);
    } else {
      Enter(c.from);
    }
    ASSERT_EQ(editor.CurrentWord(), c.from);
    // A line step lands on the first word of the line it reaches: F12 from "on", word 4, gives
    // word 5, and F11 from word 5 gives word 3, not its neighbour 4.
    EXPECT_EQ(Key(c.key), c.to) << "key " << c.key << " from " << c.from;
  }
  for (int16_t flags : {1, 2, 4}) EXPECT_FALSE(editor.EditOCRKeyPressed(121, flags));
  EXPECT_FALSE(editor.EditOCRKeyPressed(65, 0));
}

TEST_F(EditOCRTest, TypingReplacesTheWordAsOneWordAndApplyingWritesIt) {
  Enter(2);
  ports.field.SetText("big dog");  // two words typed: one word, a no-break space
  // Words() is indexed by word number, unlike the layer, so [2] is word 2 and needs no
  // subtraction.
  EXPECT_EQ(editor.Words()[2].Text, "big" + kNoBreak + "dog");
  EXPECT_NE(ports.box.Text().find("big" + kNoBreak + "dog"), std::string::npos);
  EXPECT_EQ(ports.box.FontBold(), ATX45Lib::kTrue);
  Key(121);
  EXPECT_EQ(ports.field.text, "sat");
  ports.field.SetText("");  // emptied: one no-break space on blue
  EXPECT_EQ(editor.Words()[3].Text, kNoBreak);
  // Colours have blue in the high byte: 0xFF0000 is blue, and 0xFFFF00 below is blue with green,
  // cyan.
  EXPECT_EQ(ports.box.FontBackColor(), 0xFF0000);
  Key(121);
  // In the mode a change of case counts as an edit and is written; ChangeUnderlyingWord, tested
  // last, treats it as no change.
  ports.field.SetText("ON");  // a change of letter case only
  editor.EditOCRClickedInImage(6);
  ports.field.SetText("hat");
  EXPECT_EQ(ports.box.FontColor(), 0xFFFF00);  // an invisible note's word stays cyan
  EXPECT_EQ(editor.SelectedWordText(), "hat");

  ports.answer = kYes;
  editor.ExitEditOCRMode();
  EXPECT_FALSE(editor.ModeOn());
  EXPECT_FALSE(ports.checked);
  EXPECT_FALSE(ports.modeState);
  EXPECT_EQ(ports.asked, std::vector<std::string>{
                             "Do you want to apply the changes you have made to the underlying text?"});
  // Words 1 and 5 were not edited and so are not written. The emptied word 3 is written as a
  // no-break space, not as an empty text.
  EXPECT_EQ(ports.written, (std::map<int32_t, std::string>{
                               {2, "big" + kNoBreak + "dog"}, {3, kNoBreak}, {4, "ON"}, {6, "hat"}}));
  EXPECT_EQ(ports.layer.size(), 6u);  // no word lost its place
}

TEST_F(EditOCRTest, LeavingWithNoOrCancelWritesNothingAndWithoutChangesAsksNothing) {
  Enter(2);
  ports.field.SetText("dog");
  ports.answer = kCancel;
  // Cancel keeps the mode on, so a second exit is needed; No then leaves and drops the edit.
  editor.ExitEditOCRMode();
  EXPECT_TRUE(editor.ModeOn());
  EXPECT_TRUE(ports.checked);
  ports.answer = kNo;
  editor.ExitEditOCRMode();
  EXPECT_FALSE(editor.ModeOn());
  EXPECT_TRUE(ports.written.empty());
  EXPECT_EQ(ports.layer[1].word.Text, "cat");

  ports.asked.clear();
  // Entering loads "cat" into the field; that must not count as a change, or the exit would ask.
  Enter(2);
  editor.ExitEditOCRMode();
  EXPECT_FALSE(editor.ModeOn());
  EXPECT_TRUE(ports.asked.empty());
}

TEST_F(EditOCRTest, TheWindowsLayoutShowsTheEditAreaOnlyInTheMode) {
  Enter();
  editor.ShowEditOCRTools(false);
  EXPECT_FALSE(ports.shown);
  editor.ShowEditOCRTools(true);
  EXPECT_TRUE(ports.shown);
  editor.ExitEditOCRMode();
  ASSERT_FALSE(editor.ModeOn());
  editor.ShowEditOCRTools(true);
  EXPECT_FALSE(ports.shown);
}

TEST_F(EditOCRTest, ADocumentNeverZoneEditedAsksFirst) {
  ports.zoneEdited = false;
  ports.answer = kNo;
  editor.Command();
  EXPECT_FALSE(editor.ModeOn());
  EXPECT_FALSE(ports.checked);
  ASSERT_EQ(ports.asked.size(), 1u);
  EXPECT_EQ(ports.asked[0].rfind("This document has not been Zone Edited.  If you make", 0), 0u);
  ports.answer = kYes;
  editor.Command();
  EXPECT_TRUE(editor.ModeOn());
}

TEST_F(EditOCRTest, APageChangeAppliesWithoutAskingAndShowsTheNewPageUnselected) {
  Enter(1);
  ports.field.SetText("A");
  ports.hourglass.clear();
  const int flushes = ports.flushes;
  editor.PageChanging(1);
  EXPECT_EQ(ports.written, (std::map<int32_t, std::string>{{1, "A"}}));
  EXPECT_TRUE(ports.asked.empty());
  // The new page has to arrive between the two calls: PageChanging writes by the word numbers of
  // the old page, and PageChanged reads the words of the new one.
  ports.layer = {Ports::W("next", 1), Ports::W("page", 1)};
  editor.PageChanged(1);
  // Busy from before the edits are applied until the new page's words show.
  using Pointer = std::vector<std::pair<bool, int>>;
  // The pointer goes on before any flush of the page turn and off after exactly one, so the edits
  // are flushed while it shows busy.
  EXPECT_EQ(ports.hourglass, (Pointer{{true, flushes}, {false, flushes + 1}}));
  EXPECT_TRUE(editor.ModeOn());
  EXPECT_EQ(editor.WordCount(), 2);
  EXPECT_EQ(editor.CurrentWord(), -1);
  EXPECT_FALSE(editor.Changed());
  EXPECT_EQ(ports.field.text, "");
}

TEST_F(EditOCRTest, APageWithoutWordsSaysSoAndStaysInTheMode) {
  ports.layer.clear();
  editor.Command();
  EXPECT_TRUE(editor.ModeOn());
  EXPECT_EQ(ports.asked, std::vector<std::string>{"There is no underlying text on this page."});
  // The flag decides: with it the key is not taken, without it F10 is taken although there is no
  // word to step to.
  EXPECT_FALSE(editor.EditOCRKeyPressed(121, 1));
  EXPECT_TRUE(editor.EditOCRKeyPressed(121, 0));
  EXPECT_EQ(editor.CurrentWord(), -1);
}

TEST_F(EditOCRTest, ASpellCheckReplacementChangesOnlyTheFirstMatchingPart) {
  // The two halves differ only in case. The selection covers "abc", and just that part gives way
  // to "x"; replacing both halves would give "xx".
  ports.layer = {Ports::W("abcABC", 1)};
  Enter(1);
  ports.box.SetSelStart(0);
  ports.box.SetSelLength(3);
  editor.ChangeUnderlyingText("x");
  EXPECT_EQ(editor.Words()[1].Text, "xABC");
  EXPECT_TRUE(editor.Changed());
}

// The command replaces the word the page's selection starts with; it asks
// nothing without a recognised page or a word there.
TEST_F(EditOCRTest, ChangeUnderlyingWordReplacesTheSelectedWordOnly) {
  struct Case {
    const char* what;
    bool recognised, openSlot, cancel;
    int32_t start;
    std::string typed;
    bool asked, written;
  };
  const Case cases[] = {
      {"replaced", true, false, false, 2, "dog", true, true},
      {"cancelled", true, false, true, 2, "dog", true, false},
      {"only its case", true, false, false, 2, "CAT", true, false},
      {"no recognised page", false, false, false, 2, "dog", false, false},
      {"past the last word", true, false, false, 7, "dog", false, false},
      {"an opened slot", true, true, false, 2, "dog", false, false},
  };
  // A new Ports and Editor for each case start the counts at 0 and restore "cat". p.editor stays
  // null and the mode stays off: the command works straight on the page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ports p;
    app::testing::SpeechRecorder voice;
    Editor e{p, voice};
    p.recognised = c.recognised;
    p.layer[1].openSlot = c.openSlot;
    p.cancel = c.cancel;
    p.startWord = c.start;
    p.typed = c.typed;
    e.ChangeUnderlyingWord();
    EXPECT_EQ(p.dialogWord, c.asked ? "cat" : "");
    EXPECT_EQ(p.magnifierHidden, c.asked ? 1 : 0);
    using Written = std::map<int32_t, std::string>;
    EXPECT_EQ(p.written, (c.written ? Written{{2, "dog"}} : Written{}));
    EXPECT_EQ(p.replaced, c.written ? 1 : 0);
    EXPECT_FALSE(e.ModeOn());
  }
}

}  // namespace
}  // namespace EditOCR
