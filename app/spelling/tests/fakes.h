// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_TESTS_FAKES_H
#define APP_SPELLING_TESTS_FAKES_H

// Neighbours of spelling for the tests: one document window (text pages in
// a windowless rich-text box, or image pages of recognised words), its
// reading text, a frame that records, and a correction dialog that answers
// from a script.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/usersettings.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/tests/nullports.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"

namespace Spelling::testing {

// The tests check against the real Hunspell dictionaries in this system folder, so their results
// depend on what is installed there. Rig hands it to SetLexiconFolders, and a test that builds its
// own SpellCheck has to do so again.
inline const char* kDictionaries = "/usr/share/hunspell";

// Collects what goes to the one reporter.
class Reports {
 public:
  // The installed lambda holds this, so the object must stay alive and in place while reports can
  // come in. Passed conditions are dropped and only failures are kept.
  Reports() {
    zt::SetReporter([this](bool condition, std::string_view text) {
      if (!condition) lines.emplace_back(text);
    });
  }
  // Sets no reporter at all instead of putting back an earlier one, so two of these objects are
  // not meant to overlap.
  ~Reports() { zt::SetReporter(nullptr); }
  // Matches a case-sensitive fragment, so a test need not quote the whole report.
  bool Has(const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// The frame, and word prediction's dictionary beside it.
class FakeFrame : public NullSpellingFrame, public NullPredictionWords {
 public:
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  // -1: the pointer before put back.
  void SetMousePointer(int16_t pointer) override { pointers.push_back(pointer); }
  void RestoreMousePointer() override { pointers.push_back(-1); }
  // The prediction window put aside and shown again.
  bool HideWindowWhileOn() override {
    // Hiding and showing go into one list, so a test can check their order as well as their
    // number.
    prediction.push_back("hide");
    return true;
  }
  void ShowWindowWhileOn() override { prediction.push_back("show"); }
  int MessageBox(const app::BoxMessage& message) override {
    // The style is ignored: whatever buttons the box offers, the caller gets the answer set by the
    // test.
    messages.push_back(message.text);
    return answer;
  }
  void DoEvents() override {
    ++doEvents;
    // The hook runs after the count is raised, so it sees its own call counted and can act in the
    // middle of a check, on the n-th call for example.
    if (onDoEvents) onDoEvents();
  }
  void LogServerEvent(int code, const std::string& text) override {
    // Code and text are joined so that one comparison covers both: code 5 with "x" becomes "5:x".
    events.push_back(std::to_string(code) + ":" + text);
  }
  void WPAddDictionaryWord(const std::string& word) override { predictionWords.push_back(word); }
  bool AutoSpellAllowed() override { return autoSpellAllowed; }
  bool SpellCheckAllowed() override { return spellCheckAllowed; }
  WorkArea ScreenWorkArea() override { return area; }
  void ShowHelpTopic(const std::string& topic) override { help.push_back(topic); }
  // Gives an empty string when nothing was shown, since back() on an empty vector is undefined.
  std::string LastStatus() const { return status.empty() ? "" : status.back(); }

  std::vector<std::string> status, messages, events, predictionWords, prediction;
  // Shapes set and put back, in call order: {11, -1} is pointer 11 set once and then restored.
  std::vector<int> pointers;
  int answer = 1;
  int doEvents = 0;
  std::function<void()> onDoEvents;
  bool autoSpellAllowed = true;
  bool spellCheckAllowed = true;
  WorkArea area{0, 0, 11520, 15360};
  std::vector<std::string> help;
};

// One document window, doc tag 1.  Text pages live in a windowless box
// that shows the current page; image pages are lists of words, a word
// ending its line when it ends with "\n".
class FakeWindow : public NullSpellingDocuments, public NullSpellingReading, public NullSpellingWordLayer {
 public:
  // The single tag that IsOpenDocTag accepts. The other methods ignore the tag they are given and
  // act on this one window.
  static constexpr int16_t kDoc = 1;

  // Loads page 1 into the box at once, because SaveBox later copies the box over the page that
  // current names. With an empty list the box is blank, and SaveBox then has no page to write to.
  void SetTextPages(std::vector<std::string> pages) {
    image = false;
    textPages = std::move(pages);
    current = 1;
    box.ClearAll();
    box.SetText(textPages.empty() ? "" : textPages[0]);
    box.SetSelStart(0);
    valid = false;
  }
  // Image words are edited in place in imagePages, so these pages need no box and no saving step.
  void SetImagePages(std::vector<std::vector<std::string>> pages) {
    image = true;
    imagePages = std::move(pages);
    current = 1;
    valid = false;
  }
  std::string PageText(int page) {
    // Edits to the shown page live in the box until saved, so without this the caller would read
    // that page as it was before them.
    SaveBox();
    return textPages.at(static_cast<std::size_t>(page - 1));
  }
  // Pages count from 1, and at() throws for a page that does not exist. The reference is to the
  // stored list, so writes through it change the page.
  std::vector<std::string>& Words(int page) { return imagePages.at(static_cast<std::size_t>(page - 1)); }

  // SpellingDocuments
  int16_t ActiveDocTag() override { return kDoc; }
  bool IsOpenDocTag(int16_t doc) override { return doc == kDoc; }
  std::vector<int16_t> OpenDocTags() override { return {kDoc}; }
  bool IsDisplayingPicture(int16_t) override { return image; }
  bool IsDisplayingText(int16_t) override { return !image; }
  bool IsEditable(int16_t) override { return editable; }
  std::string CaptionName(int16_t) override { return "Essay"; }
  std::string SelectedWord(int16_t) override { return selectedWord; }
  void SetFocus(int16_t doc) override { focused.push_back(doc); }
  int32_t CurrentPageNumber(int16_t) override { return current; }
  int32_t PageCount(int16_t) override {
    return static_cast<int32_t>(image ? imagePages.size() : textPages.size());
  }
  bool GoToPage(int16_t, int32_t page) override {
    // Refuses before anything is touched, so the old page stays shown and its text stays in the
    // box. Refused pages are not added to pagesShown.
    if (page == failingPage) return false;
    pagesShown.push_back(page);
    if (!image) {
      // Must run while current still names the old page. Going from page 1 to 2, a save after the
      // change of current would write the text of page 1 over page 2.
      SaveBox();
      box.ClearAll();
      box.SetText(textPages.at(static_cast<std::size_t>(page - 1)));
    }
    current = page;
    // The reading text was built from the page just left, so it has to be built again.
    valid = false;
    return true;
  }
  void BeginGroupedChange(int16_t) override {
    ++groups;
    // Brings unsaved box edits into textPages before the copy is taken; a rollback would otherwise
    // lose edits made before the group began. There is one copy, so groups do not nest.
    SaveBox();
    savedText = textPages;
    savedWords = imagePages;
  }
  void EndGroupedChange(int16_t, bool keep) override {
    // Edits are made directly on the pages, so keeping them needs no work.
    if (keep) return;
    ++rollbacks;
    textPages = savedText;
    imagePages = savedWords;
    // The box still holds the abandoned text, and the next SaveBox would write it back over the
    // restored page. The page reloaded is the one shown now, since a rollback does not return to
    // the page where the group began.
    if (!image) {
      box.ClearAll();
      box.SetText(textPages.at(static_cast<std::size_t>(current - 1)));
    }
    valid = false;
  }
  // Hands out the live box, or null for image pages. A change made through it reaches textPages at
  // the next SaveBox and does not itself clear valid.
  ATX45Lib::TextDocument* TextBox(int16_t) override { return image ? nullptr : &box; }
  bool LowerPaneActive(int16_t) override { return lowerPane; }
  void MarkDirty(int16_t) override { ++dirty; }
  int32_t ImageSelStart(int16_t) override { return imageSelStart; }
  void SelectImageWords(int16_t, int32_t start, int32_t length) override {
    // Start is a word number counted from 1 and length a number of words. A length of 0 is a
    // caret, as SetImageCaret sets it.
    imageSelStart = start;
    imageSelLength = length;
  }
  void SetImageCaret(int16_t, int32_t word) override {
    imageSelStart = word;
    imageSelLength = 0;
  }
  bool AutoSpellEnabled(int16_t) override { return autoEnabled; }
  void SetAutoSpellEnabled(int16_t, bool on) override { autoEnabled = on; }
  bool AutoSpellQueued(int16_t) override { return autoQueued; }
  void SetAutoSpellQueued(int16_t, bool on) override { autoQueued = on; }

  // SpellingReading
  void SetupReadingString(int16_t) override { Build(); }
  // Does the same full build as SetupReadingString, so the tests do not tell the two apart.
  void SetupReadingStringQuick(int16_t) override { Build(); }
  std::u32string ReadingText() override { return text; }
  bool ReadingTextValid(int16_t) override { return valid; }
  // Can withdraw validity but not grant it: passing true leaves an outdated text outdated, and
  // only Build makes it valid.
  void SetReadingStringBuilt(bool built) override { valid = built && valid; }
  // Takes an offset counted from 1, while starts counts from 0, hence the minus one. With starts
  // {0, 4} for "teh cat ", offset 4 is the blank and gives word 1, offset 5 gives word 2, and
  // offset 0 gives 0 for no word. Text pages have no starts, so they give 0 throughout.
  int32_t VirWordFromChar(int32_t offset) override {
    int32_t w = 0;
    for (std::size_t i = 0; i < starts.size(); ++i)
      if (starts[i] <= offset - 1) w = static_cast<int32_t>(i) + 1;
    return w;
  }
  // Returns a position counted from 0, unlike the offset VirWordFromChar takes: word 2 of "teh cat
  // " gives 4. An unknown word also gives 0, the same as word 1.
  int32_t CharFromVirWord(int32_t word) override {
    if (word < 1 || word > static_cast<int32_t>(starts.size())) return 0;
    return starts[static_cast<std::size_t>(word - 1)];
  }

  // SpellingWordLayer (image pages)
  LayerWord GetWord(int16_t, int32_t n) override {
    auto& words = Words(current);
    // Word numbers run from 1 to the size of the page, so on a page of three words 0 and 4 are
    // refused. The check comes first because the index below is unchecked.
    if (n < 1 || n > static_cast<int32_t>(words.size())) zt::Raise(9, "no such word");
    std::string t = words[static_cast<std::size_t>(n - 1)];
    // The line-end mark is this fake's own notation and not part of the word a caller sees.
    if (!t.empty() && t.back() == '\n') t.pop_back();
    return {n, t};
  }
  void EditWordText(int16_t doc, int32_t n, const std::string& t) override { SetWordText(doc, n, t); }
  void SetWordText(int16_t, int32_t n, const std::string& t) override {
    auto& w = Words(current).at(static_cast<std::size_t>(n - 1));
    // Read before the word is overwritten, so that the line structure survives a correction:
    // "teh\n" set to "the" becomes "the\n".
    const bool lineEnd = !w.empty() && w.back() == '\n';
    w = t + (lineEnd ? "\n" : "");
  }
  void SaveCurrentOCRPage(int16_t) override { ++ocrSaves; }

  // Rebuilds text from the current page, and for image pages starts beside it. The two must come
  // from the same pass, as the word conversions use starts as positions in text.
  void Build() {
    starts.clear();
    if (!image) {
      text = zt::text::Decode(box.Text());
    } else {
      std::string t;
      for (const std::string& w : Words(current)) {
        // Taken before the word is appended, and measured as text length instead of bytes, because
        // offsets refer to the decoded text, where an accented letter does not count as its
        // several UTF-8 bytes.
        starts.push_back(static_cast<int32_t>(zt::text::Length(t)));
        const bool lineEnd = !w.empty() && w.back() == '\n';
        // A line end takes two characters and a plain gap one. Words "teh", "cat\n", "dog" give
        // "teh cat\r\ndog " with starts 0, 4 and 9.
        t += lineEnd ? w.substr(0, w.size() - 1) + "\r\n" : w + " ";
      }
      text = zt::text::Decode(t);
    }
    valid = true;
  }
  // Does nothing for image pages or when current names no stored page; the index below is
  // unchecked, and an empty document still has current at 1.
  void SaveBox() {
    if (!image && current >= 1 && current <= static_cast<int>(textPages.size()))
      textPages[static_cast<std::size_t>(current - 1)] = box.Text();
  }

  ATX45Lib::TextDocument box;
  bool image = false;
  bool editable = true;
  std::string selectedWord;
  std::vector<int16_t> focused;
  bool lowerPane = false;
  bool autoEnabled = false, autoQueued = false;
  std::vector<std::string> textPages;
  std::vector<std::vector<std::string>> imagePages;
  int32_t current = 1;
  int32_t imageSelStart = 1, imageSelLength = 0;
  std::u32string text;
  std::vector<int32_t> starts;
  // True only after Build. Loading pages, changing page, a rollback and FakeSearch's replacement
  // clear it.
  bool valid = false;
  int dirty = 0;
  int ocrSaves = 0;
  // The page GoToPage refuses. Pages count from 1, so 0 means that none fails.
  int failingPage = 0;
  // Counts groups begun and groups ended without keeping; a group that was kept adds nothing to
  // rollbacks.
  int groups = 0, rollbacks = 0;
  std::vector<std::string> savedText;
  std::vector<std::vector<std::string>> savedWords;
  std::vector<int32_t> pagesShown;
};

// The correction dialog, answering each misspelling with the next action.
class ScriptedView : public CorrectionView {
 public:
  using Action = std::function<void(ScriptedView&)>;
  // Keeps a reference, so the SpellCheck has to outlive the view.
  explicit ScriptedView(SpellCheck& owner) : check(owner) {}

  // Starts each word clean, so suggestions or a replacement from the word before cannot be taken
  // for this one's.
  void Prepare(const std::string& word) override {
    shownWords.push_back(word);
    suggestions.clear();
    orig = word;
    replacement.clear();
  }
  void DontCoverError(const TwipsRect&) override {}
  void AddSuggestion(const std::string& s) override { suggestions.push_back(s); }
  void SetReplacement(const std::string& text) override { replacement = text; }
  void SetSpellMousePointer(int) override {}
  void MakeSkipDefault() override {}
  // Stands in for a modal dialog by looping until something clears shown. Each action presses a
  // button, and the check then either prepares another word, which the next action answers, or
  // unloads the view.
  void ShowModal() override {
    shown = true;
    ++modalShows;
    while (shown) {
      // A script that runs out leaves the dialog, so a check that meets more misspellings than
      // expected ends instead of looping forever.
      if (actions.empty()) {
        Exit();
        break;
      }
      // Copied and removed before it runs, so the action may itself add to the queue and is not
      // run a second time.
      Action a = actions.front();
      actions.pop_front();
      a(*this);
    }
  }
  void Unload() override {
    // Exit has already cleared shown and reported the closing, so an Unload that follows must not
    // report it again.
    if (!shown) return;
    // Cleared before the callbacks, so that an Unload they lead to returns at once.
    shown = false;
    check.CorrectionDialogClosed();
    if (!exitRequested) check.ShowSpellCheckSummary();
  }
  std::string MisspelledText() override { return orig; }
  // Only a non-null value to pass on as the owning window. No Form exists behind it, so it must
  // not be dereferenced.
  zt::forms::Form* Window() override { return reinterpret_cast<zt::forms::Form*>(this); }

  // The buttons.
  void Skip() { check.SkipWord(); }
  void Change(const std::string& to) {
    replacement = to;
    check.SpellCheckReplaceWord(replacement, orig);
  }
  void ChangeAll(const std::string& to) {
    replacement = to;
    // The list entry is made first, while orig and replacement still belong to this word; a
    // Prepare for the next misspelling overwrites both.
    check.AddWordToChangeAllList(replacement, orig, check.Run().currentLanguage);
    check.SpellCheckReplaceWord(replacement, orig);
  }
  void SkipAll() {
    // Comes before SkipWord for the same reason as in ChangeAll: going on to another word changes
    // orig.
    check.AddWordToSkipAllList(orig, check.Run().currentLanguage);
    check.SkipWord();
  }
  void Add() { check.AddWordToDictionary(orig, Window()); }
  void Exit() {
    // Both flags are set before the callbacks, so an Unload arriving during them does nothing and
    // the summary is asked for once. ShowModal's loop then ends when the current action returns.
    exitRequested = true;
    shown = false;
    check.CorrectionDialogClosed();
    check.ShowSpellCheckSummary();
  }

  SpellCheck& check;
  std::deque<Action> actions;
  std::vector<std::string> shownWords;
  std::vector<std::string> suggestions;
  std::string orig, replacement;
  bool shown = false;
  bool exitRequested = false;
  int modalShows = 0;
};

// Search and replace in the window's text box: case-sensitive whole
// words from the caret on.
class FakeSearch : public NullSpellingSearch {
 public:
  explicit FakeSearch(FakeWindow& w) : window(w) {}
  bool InTextBox() override { return !window.image; }
  // Searches the shown page only and does not wrap, so going through the pages is left to the
  // caller. The three flags are ignored, and on failure the selection stays as it was.
  bool FindTextInTextDoc(int16_t, const std::string& text, bool, bool, bool, int32_t language) override {
    ++finds;
    // Any other language fails before the text is looked at, so 1036 finds nothing even where the
    // word stands. The call is still counted in finds.
    if (language != -1 && language != 9 && language != 1033) return false;
    ATX45Lib::TextDocument& box = window.box;
    const std::u32string t = zt::text::Decode(box.Text());
    const std::u32string w = zt::text::Decode(text);
    // Digits count as part of a word but apostrophes and hyphens do not: "teh" is found in "teh's"
    // and not in "teh2".
    auto letter = [](char32_t c) { return zt::text::IsLetter(c) || zt::text::IsDigit(c); };
    // Begins after the selection, so a repeated search moves on. In "teh cat teh" with the first
    // word selected it starts at 3 and finds 8. After a hit inside a longer word it goes one
    // character further.
    for (std::size_t at = static_cast<std::size_t>(box.SelStart() + box.SelLength());
         (at = t.find(w, at)) != std::u32string::npos; ++at) {
      const bool startOk = at == 0 || !letter(t[at - 1]);
      const bool endOk = at + w.size() >= t.size() || !letter(t[at + w.size()]);
      if (startOk && endOk) {
        box.SetSelect(false);
        box.SetSelStart(static_cast<int32_t>(at));
        box.SetSelLength(static_cast<int32_t>(w.size()));
        return true;
      }
    }
    return false;
  }
  void ReplaceSelection(const std::string&, const std::string& newText) override {
    // Replaces whatever is selected without looking at the old text, so a successful find or
    // TextBoxSelect has to come first.
    window.box.SetSelText(newText);
    window.valid = false;
  }
  void TextBoxSelect(int16_t, int32_t start, int32_t length) override {
    window.box.SetSelect(false);
    window.box.SetSelStart(start);
    window.box.SetSelLength(length);
  }
  FakeWindow& window;
  int finds = 0;
};

// The speech and the voice.
class FakeSpeech : public NullSpellingSpeech, public SpellingSpeechEvents,
                   public app::testing::NullVoice {
 public:
  std::string LanguageDisplayName(int32_t language) override {
    return Language::GetLangDisplayNameFromID(language);
  }
  // The markers "<stop>" and "<closed>" share the list with the spoken texts, so a test can see
  // whether speech was stopped before or after something was said.
  void ShutUpAll() override { said.push_back("<stop>"); }
  void SpeakText(const std::string& text, app::Speaker) override { said.push_back(text); }
  bool Speak(const std::string& tagged, app::Speaker) override {
    said.push_back(tagged);
    return true;
  }
  void WordSpellingClosed() override { said.push_back("<closed>"); }
  bool SwitchSpeakerLanguage(int32_t language) override {
    languages.push_back(language);
    return true;
  }
  // Follows every character, the last included, with a comma and a blank, and names the
  // apostrophe: "it's" becomes "i, t, single quotation mark, s, ".
  std::string GetSpelledText(const std::string& text) override {
    std::string out;
    for (char32_t c : zt::text::Decode(text)) {
      if (c == U'\'') {
        out += "single quotation mark, ";
        continue;
      }
      zt::text::AppendUtf8(out, c);
      out += ", ";
    }
    return out;
  }
  std::vector<std::string> said;
  std::vector<int32_t> languages;
};

// A check with all of the above, on the system's dictionaries, with the
// user's files in a fresh folder.
struct Rig {
  Rig() {
    // Comes first so that the folders set below replace the defaults. Paths, settings and user
    // name are global to the process, so each Rig sets them again before it makes the SpellCheck.
    app::InitDefaultPaths();
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "");
    app::Paths.SettingsFolder = zt::testing::MakeTempDir("settings");
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = false;
    PrefFileModule::ResetPrefFileMessages();
    app::Paths.UserDataFolder = zt::testing::MakeTempDir("user");
    app::Paths.CommonFilesFolder = zt::testing::MakeTempDir("common");
    app::Settings.ReadingLanguage_v8 = 9;
    // With the limit on, suggestions would be cut down to the children's list; a test that wants
    // this switches it on itself.
    app::Settings.SpellingLimitSuggestions = false;
    SpellingPorts ports;
    // One FakeFrame serves eight ports, so a test finds what they recorded in one place.
    ports.frame = &frame;
    ports.boxes = &frame;
    ports.locks = &frame;
    ports.status = &frame;
    ports.pointer = &frame;
    ports.prediction = &frame;
    ports.predictionWords = &frame;
    ports.serverLog = &frame;
    ports.documents = &window;
    ports.reading = &window;
    ports.words = &window;
    ports.search = &search;
    ports.speech = &speech;
    ports.voice = &speech;
    ports.speechEvents = &speech;
    // Fill supplies the ports not set above, the language tags and the correction list. It leaves
    // speechEvents alone, which is why that one is set here.
    check = std::make_unique<SpellCheck>(nulls.Fill(ports), prefs);
    check->SetLexiconFolders({kDictionaries});
    view = std::make_unique<ScriptedView>(*check);
    check->SetCorrectionView(view.get());
  }
  // The name is global and would otherwise carry over into the next test.
  ~Rig() { app::CurrentUserName.clear(); }
  // Declared first, so it is ready when the constructor body asks for its base folder and is
  // destroyed after every other member.
  zt::testing::ScopedRoots roots;
  // The user's own files, no classroom server.
  PrefFileModule::PrefFiles prefs;
  NullSpellingPorts nulls;
  FakeFrame frame;
  FakeWindow window;
  FakeSearch search{window};
  FakeSpeech speech;
  // Declared after the fakes and nulls whose addresses it is given, so it is destroyed before
  // them. The view, which refers to it, comes after it in turn.
  std::unique_ptr<SpellCheck> check;
  std::unique_ptr<ScriptedView> view;
};

}  // namespace Spelling::testing

#endif  // APP_SPELLING_TESTS_FAKES_H
