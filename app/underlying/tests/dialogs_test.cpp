// Zandrel Tessaly - GPL-3.0-or-later
// The change-word dialog and the conflict dialog: their buttons, keys
// and place beside the word.
#include "app/underlying/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"

namespace {

namespace user = zt::forms::user;
// A std::string rather than a string_view, so that it can be joined to literals with +.
const std::string kNbsp2 = "\xC2\xA0";

TEST(ProofEditTest, TheFieldOpensWithTheOldWordAndOkGivesItsWordForm) {
  struct Case {
    // An empty typed leaves the field as it opened, "\x7f" stands for clearing it, and other text
    // replaces it. The result is compared for OK alone.
    std::string old, shown, typed, result;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{
           {"two" + kNbsp2 + "names", "two names", "", "two" + kNbsp2 + "names", true},  // blanks as spaces
           {"cat", "cat", "big dog", "big" + kNbsp2 + "dog", true},
           {"cat", "cat", "\x7f", kNbsp2, true},  // emptied: one no-break space
           {"cat", "cat", "dog", "", false},
       }) {
    zt::forms::DialogScript script;
    // Keeps what the dialog asks to have spoken; the count at the end shows that one press of the
    // read button speaks once.
    struct : ProofEditVoice {
      void SpeakInReadingLanguage(const std::string& t) override { spoken.push_back(t); }
      std::vector<std::string> spoken;
    } voice;
    const std::vector<std::string>& spoken = voice.spoken;
    frmProofEdit d(voice);
    d.Load();
    // The old word reaches the dialog through this label, so it has to be set before the dialog is
    // shown, when the field's text is derived from it.
    d.lblProofEditReplaceText.SetCaption(c.old);
    // The steps have to be handed over before Show, which runs the dialog modally; they act on it
    // while it is open and end it with OK or Cancel.
    script.OnModal([&](zt::forms::Form&) {
      EXPECT_EQ(d.txtProofEditWith.Text(), c.shown);
      if (c.typed == "\x7f") {
        d.txtProofEditWith.SetText("");
      } else if (!c.typed.empty()) {
        d.txtProofEditWith.SetText(c.typed);
      }
      user::Press(d.cmdRead);
      user::Press(c.ok ? d.cmdProofEditOK : d.cmdProofEditCancel);
    });
    d.Show(true);
    EXPECT_EQ(d.DialogCancelled, !c.ok) << c.typed;
    if (c.ok) {
      EXPECT_EQ(d.txtProofEditWith.Text(), c.result) << c.typed;
    }
    ASSERT_EQ(spoken.size(), 1u);
  }
}

TEST(RestoreOCREditTest, TheDialogMovesOffTheWordToTheNearestSideThatFits) {
  using EditOCR::PositionOff;
  using EditOCR::TwipsRect;
  const EditOCR::WorkArea area{0, 0, 20000, 12000};
  struct Case {
    const char* what;
    // Left, top, right, bottom. In the third case the dialog covers 1000 to 7000 across and the
    // word ends at 1800 down: going below costs 800 twips, going right 1600, while left (2000 -
    // 6000) and above (1500 - 2000) would leave the area.
    TwipsRect word;
    // In the case of equal shifts, 5500 to 9000 on the right and 5500 to 2000 on the left are both
    // 3500 twips; the word's height of 11800 leaves no room above or below.
    int32_t x, y;      // before
    int32_t toX, toY;  // after
  };
  // The dialog is 6000 x 2000 twips.
  for (const Case& c : std::vector<Case>{
           {"no word", {0, 0, 0, 0}, 1000, 1000, 1000, 1000},
           {"already clear of the word", {9000, 9000, 9500, 9300}, 1000, 1000, 1000, 1000},
           {"over the word: below it, the smallest move", {2000, 1500, 2600, 1800}, 1000, 1000, 1000, 1800},
           {"near the right edge: below", {17000, 1500, 17600, 1800}, 15000, 1000, 15000, 1800},
           {"equal shifts right and left: right", {8000, 100, 9000, 11900}, 5500, 1000, 9000, 1000},
           {"no side fits: it stays", {0, 0, 20000, 12000}, 1000, 1000, 1000, 1000},
       }) {
    // PositionOff changes the place through its arguments, so it gets copies and the table keeps
    // the starting values.
    int32_t x = c.x, y = c.y;
    PositionOff(x, y, 6000, 2000, c.word, area);
    EXPECT_EQ(x, c.toX) << c.what;
    EXPECT_EQ(y, c.toY) << c.what;
  }
}

// The word of the conflict: what is written into it, the questions asked
// and their answer; no word selected unless a test places one.
struct ConflictWord : frmRestoreOCREdit::Ports {
  explicit ConflictWord(bool answer) : answer(answer) {}
  void WriteWord(int32_t n, const std::string& t) override {
    EXPECT_EQ(n, 7);
    written = t;
  }
  EditOCR::TwipsRect WordRect() override { return word; }
  EditOCR::WorkArea ScreenWorkArea() override { return area; }
  EditOCR::TwipsRect word;
  EditOCR::WorkArea area{0, 0, 20000, 12000};
  bool Confirm(const std::string& text, const std::string&, zt::forms::Form&) override {
    questions.push_back(text);
    return answer;
  }
  bool answer;
  std::string written = "-";
  std::vector<std::string> questions;
};

TEST(RestoreOCREditTest, EachButtonAndKeySettlesAsItSays) {
  struct Case {
    // Codes 112 to 116. F1 writes the old text, F2 leaves the new one, F3 takes the Other box, and
    // F4 and F5 settle all conflicts for old or new once the question is confirmed.
    int key;             // F1..F5
    bool confirm;        // the answer to the question of F4 and F5
    int16_t result;      // -1: the dialog stays open
    std::string written;  // "-" nothing
  };
  for (const Case& c : std::vector<Case>{
           {112, true, kConflictSettled, "old"},
           {113, true, kConflictSettled, "-"},
           {114, true, kConflictSettled, kNbsp2},  // an empty Other box: a blank word
           {115, true, kConflictAllOld, "-"},
           {116, true, kConflictAllNew, "-"},
           {115, false, -1, "-"},
       }) {
    zt::forms::DialogScript script;
    ConflictWord ports{c.confirm};
    const std::string& written = ports.written;
    const std::vector<std::string>& questions = ports.questions;
    frmRestoreOCREdit d(ports);
    bool stayed = false;
    script.OnModal([&](zt::forms::Form& f) {
      EXPECT_EQ(d.txtOld.Text(), "old");
      EXPECT_EQ(d.txtNew.Text(), "new");
      EXPECT_EQ(d.txtOther.Text(), "");
      // OnKeyDown takes the key by reference and sets it to 0 to swallow it, so it works on a copy
      // and c.key stays usable for the release.
      int key = c.key;
      d.OnKeyDown(key, 0);
      EXPECT_EQ(key, 0);  // the press swallowed, and nothing done yet
      EXPECT_TRUE(f.Visible());
      EXPECT_TRUE(d.HandleKey(c.key));  // the release acts
      stayed = f.Visible();
      // After a refused question the dialog is still open; this press closes it so that
      // ShowConflict can return.
      if (stayed) user::Press(d.cmdUseNew);
    });
    const int16_t r = d.ShowConflict(7, "old", "new");
    if (c.result < 0) {
      EXPECT_TRUE(stayed);
      // The refused F4 asked once, and closing with the new word asked nothing more.
      EXPECT_EQ(questions.size(), 1u);
    } else {
      EXPECT_EQ(r, c.result) << c.key;
    }
    EXPECT_EQ(written, c.written) << c.key;
  }
  ConflictWord ports{true};
  frmRestoreOCREdit d(ports);
  // A key the dialog has no use for, 65, passes through: it is not set to 0 and HandleKey reports
  // it as not handled.
  int other = 65;
  d.OnKeyDown(other, 0);
  EXPECT_EQ(other, 65);
  EXPECT_FALSE(d.HandleKey(65));
}

// A panel along the foot of the screen leaves no room below the word:
// the dialog goes to the word's right rather than under the panel.  It
// was placed against the whole screen.
TEST(RestoreOCREditTest, TheDialogMovesOffTheWordWithinTheWorkArea) {
  zt::forms::DialogScript script;
  ConflictWord ports{true};
  ports.word = {600, 600, 1050, 900};  // under the dialog's start at 600, 600
  ports.area = {0, 0, 8000, 2500};
  frmRestoreOCREdit d(ports);
  int32_t x = 0, y = 0;
  script.OnModal([&](zt::forms::Form&) {
    x = d.Left();
    y = d.Top();
    user::Press(d.cmdUseNew);
  });
  d.ShowConflict(7, "old", "new");
  EXPECT_EQ(x, 1050);
  EXPECT_EQ(y, 600);
}

}  // namespace
