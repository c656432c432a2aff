// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TESTS_FAKEPORTS_H
#define APP_DOCWINDOW_TESTS_FAKEPORTS_H

// Neighbours of the document window that write down what they were asked,
// installed for a test's scope (null objects for the rest, and a window
// state of the test's own).

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/tests/nullports.h"
#include "app/docwindow/windowstate.h"
#include "app/prediction/predictionports.h"
#include "app/modes/commandstate.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/testing/treepaths.h"

namespace dwtest {

using Log = std::vector<std::string>;

// Gives the one spelling that expected calls must match: arguments parted by commas without
// spaces, and a bool written as 1 or 0. Call("EnablePageSelection", {2, true, 3, 1}) gives
// "EnablePageSelection(2,1,3,1)".
inline std::string Call(const std::string& name, std::initializer_list<long> args = {}) {
  std::string s = name + "(";
  bool first = true;
  for (long a : args) {
    s += (first ? "" : ",") + std::to_string(a);
    first = false;
  }
  return s + ")";
}

// A page laid out by arithmetic instead of a real picture, with a selection that is kept as a
// start word and a length. Many of the log lines leave out the document tag, so they can't show
// which window was meant.
struct FakePageView : docwindow::NullWindowPageViewPorts {
  Log& log;
  explicit FakePageView(Log& l) : log(l) {}
  // Words at page points: x / 100 gives the word (a point with x below 100
  // or beyond wordsRight has none).
  int32_t wordsRight = 1000;
  // Texts by word number; a number that isn't listed reads as "word".
  std::map<int32_t, std::string> words;
  WordHit hitAt;
  // When set, hitAt is returned for every point and the layout by hundreds is passed over.
  bool useHit = false;
  int32_t start = 0, length = 0;
  bool internalDrag = false;
  // The result windows placed beside their masters.
  std::vector<std::string> placed;
  void PlaceBeside(int16_t master, int16_t sub) override {
    placed.push_back("PlaceBeside " + std::to_string(master) + " " + std::to_string(sub));
  }
  // The position is twice the word number: x 250 falls in word 2 and gives position 4. A miss
  // returns WordHit as it was built. The y coordinate plays no part.
  WordHit GetWordXY(int16_t, int32_t x, int32_t) override {
    if (useHit) return hitAt;
    WordHit h;
    if (x >= 100 && x < wordsRight) h.position = 2 * (x / 100);
    return h;
  }
  void MouseSelection(int16_t, int phase, int16_t, int32_t x, int32_t y, bool force) override {
    log.push_back(Call("MouseSelection", {phase, x, y, force}));
    // Phases 0 and 3 start a selection at the word under x, 3 with that word already taken in.
    // Phases 1 and 2 stretch it: a start at x 200 and a move to 450 give start 2 and length 4 - 2
    // + 1 = 3. Moving left of the start gives zero or a negative length, as the start stays put.
    if (phase == 0 || phase == 3) start = x / 100, length = phase == 3 ? 1 : 0;
    if (phase == 1 || phase == 2) length = x / 100 - start + 1;
  }
  int32_t SelectStartWord(int16_t) override { return start; }
  int32_t SelectLength(int16_t) override { return length; }
  // Changes the same start and length that MouseSelection keeps, so later queries answer from
  // whichever came last.
  void SetImageSelection(int16_t, int32_t s, int32_t l) override {
    start = s, length = l;
    log.push_back(Call("SetImageSelection", {s, l}));
  }
  // Asks count first, so that looking up a missing word doesn't add an empty entry to the map.
  std::string WordText(int16_t, int32_t n) override { return words.count(n) ? words[n] : "word"; }
  // Word n stands on line lines[n], else on line 1.
  std::map<int32_t, int32_t> lines;
  int32_t WordLine(int16_t, int32_t n) override { return lines.count(n) ? lines[n] : 1; }
  // Word n of wordCount lies from x 100 n to 100 n + 80, y 10 to 40.
  int32_t wordCount = 9;
  int32_t WordCount(int16_t) override { return wordCount; }
  // Words count from 1, and word 3 spans x 300 to 380. On false the four outputs are left as they
  // were. GetWordXY is coarser: x 390 still gives word 3, though it lies past the rectangle.
  bool WordRect(int16_t, int32_t n, int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) override {
    if (n < 1 || n > wordCount) return false;
    top = 10, left = 100 * n, bottom = 40, right = 100 * n + 80;
    return true;
  }
  bool InternalTextDrag() override { return internalDrag; }
  void SelectAndScrollImageWords(int16_t doc, int32_t s, int32_t l) override {
    log.push_back(Call("SelectAndScrollImageWords", {doc, s, l}));
  }
  void FinishColorPick(int16_t, int32_t x, int32_t y) override {
    log.push_back(Call("FinishColorPick", {x, y}));
  }
  void CollapseImageSelection(int16_t) override { log.push_back("CollapseImageSelection()"); }
  // Logged as "Status:" and the text, not in the form that Call builds.
  void SetStatusText(const std::string& t) override { log.push_back("Status:" + t); }
  int16_t anchorSize = 0;
  int16_t AnchorSize() override { return anchorSize; }
  void UpdatePageSelection(int16_t doc) override { log.push_back(Call("UpdatePageSelection", {doc})); }
  void UpdateZoomDisplay(int16_t doc) override { log.push_back(Call("UpdateZoomDisplay", {doc})); }
  void EnablePageSelection(int16_t doc, bool enable, int32_t count, int32_t page) override {
    log.push_back(Call("EnablePageSelection", {doc, enable, count, page}));
  }
};

struct FakeReading : docwindow::NullWindowReadingPorts {
  Log& log;
  explicit FakeReading(Log& l) : log(l) {}
  // The two flags are separate, but SessionActive is also true while reading is set, so a test
  // needs to set only reading for both to hold.
  bool reading = false, session = false;
  bool IsReading() override { return reading; }
  bool DocumentReading() override { return reading; }
  bool SessionActive() override { return session || reading; }
  // Ends the session as well as the reading, so SessionActive is false afterwards.
  void StopReading() override {
    reading = session = false;
    log.push_back("StopReading()");
  }
  void ResetReadingString(bool force) override { log.push_back(Call("ResetReadingString", {force})); }
  void ReadingSetup() override { log.push_back("ReadingSetup()"); }
  void ReadingMouseDown(int16_t b, int32_t l) override {
    log.push_back(Call("ReadingMouseDown", {b, l}));
    // Only the reading flag is cleared: a session set by the test stays active, and no
    // StopReading() line is logged for it.
    if (b == 1) reading = false;  // a left press stops reading on user action
  }
  void ReadingMouseUp(int16_t b, int32_t l) override { log.push_back(Call("ReadingMouseUp", {b, l})); }
  void ReadOneWord() override { log.push_back("ReadOneWord()"); }
  std::vector<int32_t> paragraphEnds{0};
  std::vector<int32_t> ParagraphEnds(int16_t) override { return paragraphEnds; }
  // Logs the start, the length, and the c and k arguments; the document and the last two arguments
  // are dropped.
  void HighlightImage(int16_t, int32_t s, int32_t l, int32_t c, int16_t k, int16_t, bool) override {
    log.push_back(Call("HighlightImage", {s, l, c, k}));
  }
};

// The highlights, the voice notes, extraction and the vocabulary lists'
// highlighting the windows meet.
struct FakeHighlights : docwindow::NullWindowHighlightPorts,
                        docwindow::NullWindowVoiceNotes,
                        docwindow::NullExtractionProgress,
                        docwindow::NullHighlightProgress {
  // One object stands for several ports, so the state below is shared by all of them and their
  // calls fall into the same log in order.
  Log& log;
  explicit FakeHighlights(Log& l) : log(l) {}
  bool highlighter = false;
  int32_t sound = -1;
  std::pair<int32_t, int32_t> soundCorner{500, 600};
  bool annotationAt = false;
  bool extract = false, vocabulary = false;
  bool HighlighterActive() override { return highlighter; }
  void RefreshImageHighlights(int16_t) override { log.push_back("RefreshImageHighlights"); }
  bool ExtractionRunning(bool) override { return extract; }
  bool HighlightRunning() override { return vocabulary; }
  int32_t SelectedVoiceNote() override { return sound; }
  // Changes the selected voice note without a log line. SelectSound does the reverse: it logs the
  // request but leaves the stored id alone.
  void SetSelected(int32_t id) override { sound = id; }
  void SelectSound(int16_t, int32_t id, bool) override { log.push_back(Call("SelectSound", {id})); }
  // Gives the same corner for every id and always succeeds, so a test moves the anchor by setting
  // soundCorner.
  bool SoundAnchorCorner(int16_t, int32_t, int32_t& l, int32_t& t) override {
    l = soundCorner.first, t = soundCorner.second;
    return true;
  }
  // The page's marks before it is recognised again.
  bool marked = false, keepLanguages = true;
  // Writes to the log only when it refuses; for an unmarked page the question leaves no trace.
  bool RefuseIfPageMarked(int16_t) override {
    if (marked) log.push_back("RefuseIfPageMarked");
    return marked;
  }
  // Logged whatever the answer, and keepLanguages is returned as it stands.
  bool ConfirmLoseLangTags(int16_t) override {
    log.push_back("ConfirmLoseLangTags");
    return keepLanguages;
  }
  bool AnnotationAtPosition(int32_t p, int16_t) override {
    log.push_back(Call("AnnotationAtPosition", {p}));
    return annotationAt;
  }
  bool FootnoteAnchorAtPosition(int32_t, int16_t) override { return false; }
  void DoHighlight(int16_t, int32_t c, bool circle) override { log.push_back(Call("DoHighlight", {c, circle})); }
};

struct FakeNotes : docwindow::NullWindowNotesPorts {
  Log& log;
  explicit FakeNotes(Log& l) : log(l) {}
  // Counts up from zero, so the first record added is number 1, whichever document asks.
  int32_t records = 0;
  std::map<int32_t, int32_t> position, topLeft;
  int32_t changes = 0;
  int32_t AddZNDLNoteRecord(int16_t) override { return ++records; }
  void AnnotateNotes(int16_t) override { log.push_back("AnnotateNotes"); }
  bool selected = false;
  bool NoteSelected(int16_t) override { return selected; }
  // The text follows the call after a colon, as in "CreateStickyOrText(1,2,30,40):abc".
  void CreateStickyOrText(int16_t, int16_t type, int32_t n, int32_t x, int32_t y,
                          const std::string& text) override {
    log.push_back(Call("CreateStickyOrText", {type, n, x, y}) + ":" + text);
  }
  bool CacheHSN(int16_t, bool) override {
    log.push_back("CacheHSN()");
    return true;
  }
  // One counter for all documents, raised by each CountTableChange. A test can also set it
  // directly.
  int32_t HSNChangeCount(int16_t) override { return changes; }
  void CountTableChange(int16_t) override { ++changes; }
  // Only id 7 is known and has index 3; any other id gives 0.
  int32_t FindSoundIndex(int16_t, int32_t id) override { return id == 7 ? 3 : 0; }
  // Reading an index that was never set adds it with position 0.
  int32_t SoundPosition(int16_t, int32_t n) override { return position[n]; }
  void SetSoundPosition(int16_t, int32_t n, int32_t p) override { position[n] = p; }
  void SetSoundTopLeft(int16_t, int32_t n, int32_t packed) override { topLeft[n] = packed; }
  int16_t placement = 0;
  int32_t footnote = -1;
  int16_t NotePlacementKind() override { return placement; }
  int32_t SelectedFootnoteId() override { return footnote; }
  void SetSelectedFootnoteId(int32_t id) override { footnote = id; }
  // Ids are the index plus 100, so index 2 gives 102 and an id can't pass for a small index by
  // mistake.
  int32_t NoteIdent(int16_t, int32_t index) override { return 100 + index; }
  // Stores the id and logs it, while SetSelectedFootnoteId stores it silently.
  void SelectFootnote(int16_t, int32_t id, bool) override {
    footnote = id;
    log.push_back(Call("SelectFootnote", {id}));
  }
  void OpenFootnote(int16_t, int32_t id, int32_t p) override { log.push_back(Call("OpenFootnote", {id, p})); }
  void MoveNoteAnchor(int16_t, int32_t id, int32_t w) override {
    log.push_back(Call("MoveNoteAnchor", {id, w}));
  }
  // Logged under the short name PlaceNote, which is what a test has to look for.
  void ContinueCreateStickyOrTextOrVoiceNote(int16_t, int32_t x, int32_t y) override {
    log.push_back(Call("PlaceNote", {x, y}));
  }
};

struct FakeOcr : docwindow::NullWindowOcrPorts {
  Log& log;
  explicit FakeOcr(Log& l) : log(l) {}
  bool editUnderlying = false;
  int16_t editedDoc = 0;
  int16_t zone = 0, hf = 0, ocrPage = 1;
  bool scanOptimization = false;
  // The tags for which OpenedByScanOptimization answers true; it is empty at first, so no window
  // counts as opened by a run.
  std::vector<int16_t> openedByRun;
  // The text layer has words from x 100 to wordsRight.
  int32_t wordsRight = 1000;
  bool EditUnderlyingTextActive() override { return editUnderlying; }
  int16_t EditUnderlyingTextDocTag() override { return editedDoc; }
  int16_t ZoneEditorDocTag() override { return zone; }
  int16_t HFEditorDocTag() override { return hf; }
  bool ScanOptimizationRunning() override { return scanOptimization; }
  bool OpenedByScanOptimization(int16_t doc) override {
    for (int16_t d : openedByRun)
      if (d == doc) return true;
    return false;
  }
  int16_t NumOcrPage(int16_t) override { return ocrPage; }
  // Uses this struct's own wordsRight, apart from the page view's, so the text layer and the page
  // can end at different places.
  bool OcrWordAt(int16_t, int32_t x, int32_t) override { return x >= 100 && x < wordsRight; }
  // Told as each activation of a picture window begins.
  class Activations {
   public:
    virtual ~Activations() = default;
    virtual void PageCachesInvalidated() = 0;
  };
  // Not owned, and null when nobody listens. Whoever sets it must keep the object alive for as
  // long as calls can arrive.
  Activations* activations = nullptr;
  void InvalidatePageCaches() override {
    // Logged before the listener is told, so the entry is already in the log when
    // PageCachesInvalidated runs.
    log.push_back("InvalidatePageCaches()");
    if (activations) activations->PageCachesInvalidated();
  }
  void ZoneAdjustFinish() override { log.push_back("ZoneAdjustFinish()"); }
  void ClearPageZones(int16_t doc) override { log.push_back(Call("ClearPageZones", {doc})); }
  void CacheOCREdits(int16_t doc) override { log.push_back(Call("CacheOCREdits", {doc})); }
  bool ReadPageForReRecognize(int16_t doc) override {
    log.push_back(Call("ReadPageForReRecognize", {doc}));
    return true;
  }
};

// The shipped command bar, so the command state the window sets has its
// tools.
struct CommandBar {
  // Read from the source tree whenever a Fakes is built, so the tests depend on that file being
  // there.
  zt::commandbar::Tavrix bar{zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))};
};

// Spelling and word prediction, their calls in one log; a note is handed
// to prediction as the one note box.
struct FakeSpelling : docwindow::NullWindowSpellingPorts, docwindow::NullWindowPredictionPorts,
                      docwindow::PredictionNoteBoxes {
  // An inert box: it has no text, its caret stays at 0 and it ignores what is set. Since every
  // note shares it, its address can't tell one note from another.
  struct Box : WPModule::NoteBox {
    std::string Text() override { return {}; }
    void GetSel(int32_t& start, int32_t& end) override { start = end = 0; }
    void SetSel(int32_t, int32_t) override {}
    void SetSelText(const std::string&) override {}
    void SetFocus() override {}
    double FontSize() override { return 0; }
  } box;
  // A null note gives a null box, which WPNoteKeyDown then logs as " without a note".
  WPModule::NoteBox* NoteBoxOf(const std::shared_ptr<Docuvant::CAnnotationBase>& note) override {
    return note ? &box : nullptr;
  }
  bool running = false;
  bool prediction = false;
  int dropped = 0;  // the character word prediction takes away
  // Kept apart from the log the other fakes share, so the order between these calls and theirs
  // can't be checked.
  std::vector<std::string> calls;
  bool IsSpellCheckRunning() override { return running; }
  // Spell-as-you-type's rechecks, as "doc first-last".
  std::vector<std::string> rechecks;
  // A recheck of words 4 to 6 in document 1 is written "1 4-6"; the two methods below put "word"
  // or "typed" before a single position.
  void WindowRecheckRange(int16_t doc, int32_t first, int32_t last) override {
    rechecks.push_back(std::to_string(doc) + " " + std::to_string(first) + "-" + std::to_string(last));
  }
  void WindowRecheckWordKeepSel(int16_t doc, int32_t position) override {
    rechecks.push_back(std::to_string(doc) + " word " + std::to_string(position));
  }
  void WindowCharacterTyped(int16_t doc, int32_t position) override {
    rechecks.push_back(std::to_string(doc) + " typed " + std::to_string(position));
  }
  bool WordPredictionOn() const override { return prediction; }
  // The character is logged as it came and only then set to 0 through the reference. With dropped
  // at 32, the log says "WPKeyPressed 32" and the caller gets 0.
  void WPKeyPressed(int& character) override {
    calls.push_back("WPKeyPressed " + std::to_string(character));
    if (character == dropped) character = 0;
  }
  void autoSpellStartDocument(int16_t doc) override {
    calls.push_back("AutoSpellStartDocument " + std::to_string(doc));
  }
  // A note's key that word prediction takes (0: none).
  int takenNoteKey = 0;
  // The result tells the caller whether the key was taken. The call is logged either way.
  bool WPNoteKeyDown(int keyCode, int, WPModule::NoteBox* note) override {
    calls.push_back("WPNoteKeyDown " + std::to_string(keyCode) + (note ? "" : " without a note"));
    return keyCode == takenNoteKey;
  }
  void WPNoteKeyPressed(int& character, WPModule::NoteBox*) override {
    calls.push_back("WPNoteKeyPressed " + std::to_string(character));
  }
  void WPNoteCaretMoved(WPModule::NoteBox*) override {
    calls.push_back("WPNoteCaretMoved");
  }
};

// Speak-as-you-type in the notes of a page: each key with the note's caret
// and text.
struct FakeTyping : docwindow::NullWindowTyping {
  std::vector<std::string> noteTyping;
  // Typing a in an empty note gives "a 1 a" if the caret then stands at 1. The character is cut to
  // a single char, so this suits plain one-byte characters.
  void SpeakNoteTyping(int16_t, int character, int32_t caret, const std::string& text) override {
    noteTyping.push_back(std::string(1, static_cast<char>(character)) + " " +
                         std::to_string(caret) + " " + text);
  }
};

// The fakes over the test's open-documents table, which outlives them.
struct Fakes {
  // The body runs after all members are built, neighbours included, so the bar is put into nulls
  // once Install has already returned.
  explicit Fakes(app::Documents& table) : documents(table) {
    nulls.modes.commandBar.bar = &commandBar.bar;
  }

  app::Documents& documents;
  CommandBar commandBar;
  // Must stay above the fakes, which take a reference to it as they are built.
  Log log;
  FakePageView pageView{log};
  FakeReading reading{log};
  FakeHighlights highlights{log};
  FakeNotes notes{log};
  FakeOcr ocr{log};
  FakeSpelling spelling;
  FakeTyping typing;
  docwindow::NullDocWindowPortSet nulls;
  // Must stay last: its initializer calls Install, which takes the addresses of the fakes and uses
  // nulls, so all of these have to be built by then.
  docwindow::TestDocWindowPorts neighbours{documents, Install()};

  // Highlights fills four ports and spelling three, so each of them keeps one state across its
  // ports. Whatever isn't set here is left to nulls.Complete.
  docwindow::DocWindowPortSet Install() {
    docwindow::DocWindowPortSet s;
    s.pageView = &pageView;
    s.reading = &reading;
    s.highlight = &highlights;
    s.voiceNotes = &highlights;
    s.extraction = &highlights;
    s.vocabulary = &highlights;
    s.notes = &notes;
    s.ocr = &ocr;
    s.spelling = &spelling;
    s.prediction = &spelling;
    s.noteBoxes = &spelling;
    s.typing = &typing;
    s.documents = &documents;
    s.annotationKinds = Docuvant::MakeAnnotationKinds();
    return nulls.Complete(s);
  }
  // Looks for an exact, whole entry and says nothing of order or number. Some entries carry no
  // parentheses, such as "AnnotateNotes", and the spelling, typing and placement records aren't
  // searched.
  bool Saw(const std::string& call) const {
    for (const std::string& c : log)
      if (c == call) return true;
    return false;
  }
};

}  // namespace dwtest

#endif  // APP_DOCWINDOW_TESTS_FAKEPORTS_H
