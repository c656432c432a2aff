// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/frmsyllables.h"

#include "app/core/language.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/lookupword.h"
#include "app/wordref/pagewriter.h"
#include "app/wordref/syllablespeech.h"
#include "outside/lexical/lexicon.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace {

// Drives a fixed-size dialog that shows how a word divides into syllables and speaks its
// pronunciations. The word comes from the prompt text, the document's selection or the word box;
// LoadSyllables looks it up into the look-up's shared pronunciation list, and ShowPronunciation
// displays and speaks one entry. While that is spoken, SyllabBookmark counts the voice's marks and
// highlights the matching stretch of the same string. The syllablesLoaded_ flag decides whether
// the buttons replay what is shown or look up the typed word.
constexpr const char* kPhoneticFont = "DejaVu Sans";
constexpr const char* kTextFont = "Times New Roman";
constexpr int32_t kFormWidth = 5805;
// The form's heights without and with the key (its client area).
constexpr int32_t kShortHeight = 3400, kTallHeight = 6920;

// Swallows errors without logging them, so it suits only steps the dialog can do without, such as
// colours, focus or silencing the voice on the way out.
template <typename F>
void Quietly(F&& step) {
  try {
    step();
  } catch (...) {
    // A display step that fails leaves the box as it was; the next runs.
  }
}

// 8220 and 8221 are the curly quotes “ and ”, which serve as stress marks in the pronunciation. A
// quote therefore ends a syllable just as a hyphen or a space does when SyllabBookmark counts.
bool IsSyllableBreak(char32_t c) { return c == U'-' || c == 8220 || c == 8221 || c == U' '; }

// The syllables as the box shows them: every mark between syllables a
// middle dot; a stress mark after a word's last syllable ("be·cause“")
// marks no break, and goes.
std::string ShownSyllables(std::string_view syllabified) {
  // Decoding gives one element per character, so the middle dot, two bytes in UTF-8, compares as
  // the single code 183.
  std::u32string text = zt::text::Decode(LexicalModule::QuotesToMiddleDots(syllabified));
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In "a·bout· it·" the dot after "bout" stands before a space and the last one ends the text,
    // so both are dropped and "a·bout it" remains.
    const bool wordEnd = i + 1 == text.size() || text[i + 1] == U' ';
    if (text[i] == 183 && wordEnd) continue;
    out.push_back(text[i]);
  }
  return zt::text::Encode(out);
}

}  // namespace

// Expects a decoded code point, not a UTF-8 byte: ə (601) is phonetic, k (107) and î (238) are
// not.
bool IsPhoneticFontChar(char32_t c) {
  return c >= 128 && c != 226 && c != 228 && c != 238 && c != 244 && c != 251;
}

frmSyllables::frmSyllables(LexicalModule::Lookup& lookup)
    : Form("frmSyllables"),
      Label1(Add<Label>("Label1")),
      txtWordFirst(Add<TextBox>("txtWordFirst")),
      Label2(Add<Label>("Label2")),
      txtSyllables(Add<TextBox>("txtSyllables")),
      LabDefn(Add<Label>("LabDefn")),
      Label3(Add<Label>("Label3")),
      ATXPhonetics(Add<zt::lexical::DefinitionView>("ATXPhonetics")),
      CmdRepeat(Add<CommandButton>("CmdRepeat")),
      cmdNext(Add<CommandButton>("cmdNext")),
      cmdSyllablesCancel(Add<CommandButton>("cmdSyllablesCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      KeyCheckBox(Add<CheckBox>("KeyCheckBox")),
      ATXKey(Add<zt::lexical::DefinitionView>("ATXKey")),
      lookup_(lookup) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Word Syllables");
  Resize(kFormWidth, kShortHeight);
  const Font big{kTextFont, 14.25, true};
  for (Label* l : {&Label1, &Label2, &Label3}) l->SetAlignment(Alignment::Right);
  Label1.Move(0, 240, 1575, 495);
  Label1.SetCaption("Selected &Word:");
  txtWordFirst.Move(1680, 160, 3855, 360);
  txtWordFirst.SetFont(big);
  Label2.Move(0, 780, 1575, 255);
  Label2.SetCaption("Syllables:");
  txtSyllables.Move(1680, 720, 3855, 360);
  txtSyllables.SetFont(big);
  txtSyllables.SetLocked(true);
  LabDefn.Move(1680, 1200, 4095, 255);
  LabDefn.SetFont({"MS Sans Serif", 9.75, true});
  Label3.Move(0, 1680, 1575, 255);
  Label3.SetCaption("Pronunciation:");
  ATXPhonetics.Move(1680, 1560, 3855, 495);
  CmdRepeat.Move(315, 2280, 1215, 495);
  CmdRepeat.SetCaption("&Pronounce");
  cmdNext.Move(1635, 2280, 1215, 495);
  cmdNext.SetCaption("&Next");
  cmdNext.SetDefault(true);
  cmdSyllablesCancel.Move(2955, 2280, 1215, 495);
  cmdSyllablesCancel.SetCaption("&Done");
  cmdSyllablesCancel.SetCancel(true);
  cmdHelp.Move(4275, 2280, 1215, 495);
  cmdHelp.SetCaption("&Help");
  KeyCheckBox.Move(1560, 2880, 3555, 435);
  KeyCheckBox.SetCaption("  Pronunciation &Key");
  ATXKey.Move(120, 3360, 5535, 3375);
  ATXKey.SetVisible(false);

  CmdRepeat.Click = [this] { CmdRepeat_Click(); };
  cmdNext.Click = [this] { cmdNext_Click(); };
  cmdSyllablesCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { lookup_.Frame().ShowHelpTopic("dboxes/reference_menu/db_get_syllables"); };
  // OnLoad raises loading_ while it restores the box, so a Click caused by that does not build the
  // key an extra time.
  KeyCheckBox.Click = [this] {
    if (!loading_) ShowPronunciationKey();
  };
  txtWordFirst.Change = [this] { txtWordFirst_Change(); };
  // Code 13 is Enter. It runs Pronounce although Next is the default button, and the key code is
  // zeroed through the reference to mark the key as used.
  txtWordFirst.KeyDown = [this](int& keyCode, int) {
    if (keyCode != 13) return;
    keyCode = 0;
    CmdRepeat_Click();
  };
  ATXPhonetics.GotFocus = [this] { Quietly([this] { txtWordFirst.SetFocus(); }); };
}

frmSyllables::~frmSyllables() {
  // OnUnload has normally cleared the registration already. This covers a dialog destroyed without
  // it, and the comparison keeps another dialog's registration intact.
  if (lookup_.OpenSyllablesDialog() == this) lookup_.SetOpenSyllablesDialog(nullptr);
}

// The order matters: the dialog is registered and document reading stopped first, and
// engineSupported_ is settled before GetSyllablesWord, which may look up and speak a word at once.
void frmSyllables::OnLoad() {
  lookup_.SetOpenSyllablesDialog(this);
  lookup_.DocumentsReading().StopReadingIfActive();
  loading_ = true;
  KeyCheckBox.SetValue(lookup_.State().keyShown);
  loading_ = false;
  ShowPronunciationKey();
  app::Voice& speaker = lookup_.Voice();
  const LexicalModule::VoiceFacts voice{speaker.GetActiveVoiceProductName(), speaker.GetActiveVoiceLanguage(),
                                        speaker.VoiceSupportsPhoTag()};
  engineSupported_ = LexicalModule::FamilyOf(voice) != LexicalModule::SyllableEngineFamily::kNone;
  if (!engineSupported_)
    lookup_.Store().Log("SpeakSyllables: unsupported speech engine: " + voice.productName);
  CmdRepeat.SetEnabled(engineSupported_);
  GetSyllablesWord();
}

void frmSyllables::OnUnload() {
  // A voice that fails to stop must not keep the speaking flag and the dialog registration from
  // being cleared below.
  Quietly([this] { lookup_.Voice().ShutUpAll(); });
  lookup_.SetSyllablesSpeaking(false);
  lookup_.SetOpenSyllablesDialog(nullptr);
}

// Also called on a dialog that is already open, when the Syllables command is given again. With
// neither prompt text nor an active document the word stays empty, and LoadSyllables then only
// resets the state.
void frmSyllables::GetSyllablesWord() {
  auto& s = lookup_.State();
  std::string word;
  if (!s.wordPromptText.empty()) {
    word = s.wordPromptText;
    // The prompt text is used once; left in place, it would hide the document's selection on the
    // next call.
    s.wordPromptText.clear();
  } else if (const auto doc = lookup_.Windows().ActiveDocTag(); doc > 0) {
    word = lookup_.Windows().SelectedWord(doc, false);
  }
  if (!word.empty()) lookup_.Store().ServerEvent(LexicalModule::kEventSyllablesAsked, word);
  LoadSyllables(LexicalModule::CleanLookupWord(word, false));
}

void frmSyllables::LoadSyllables(const std::string& word) {
  auto& s = lookup_.State();
  lookup_.Voice().ShutUpAll();
  ClearSyllableHighlight();
  bookmarkCount_ = 0;
  // Must be false before SetText below: the Change handler returns early on it, and would
  // otherwise treat the new text as the user's edit and put its own caption in LabDefn.
  syllablesLoaded_ = false;
  LabDefn.SetCaption("");
  const std::string w = LexicalModule::StripQuoteChars(word);
  if (w.empty()) return;
  // The current dictionary is borrowed for this look-up and put back afterwards. A number missing
  // from the list, as 0 is meant to be, makes SelectDictionary take the English choice. If 0 is
  // already current, the call would change nothing but menu checks, so it is skipped.
  const int16_t remembered = s.current.number;
  if (remembered != 0) lookup_.SelectDictionary(0, 9);
  txtWordFirst.SetText(w);
  std::string syllabified;
  if (s.current.number > 9) lookup_.LexicalPronunciationLookup(w, syllabified);
  else lookup_.PronunciationLookup(w, syllabified);
  // Restored before anything is shown, with the reading language, because SelectDictionary also
  // sets the lexical data file by language.
  if (s.current.number != remembered)
    lookup_.SelectDictionary(remembered, lookup_.Speech().ReadingLanguage());
  // PronunciationLookup starts this string as 30 blanks, so it is trimmed before the marks are
  // converted.
  txtSyllables.SetText(ShownSyllables(zt::text::Trim(syllabified)));
  const auto& list = s.pronunciationList;
  if (!list.empty()) {
    lookup_.Store().UsageEvent(LexicalModule::kEventSyllables, w, "");
    syllablesLoaded_ = true;
    pronunciationIndex_ = 1;
    ShowPronunciation(1);
    cmdNext.SetEnabled(list.size() > 1);
  } else {
    lookup_.Store().UsageEvent(LexicalModule::kEventNoSyllables, w, "");
    // Missing data says what is missing; otherwise the word is not there.
    const std::string problem = lookup_.PronunciationProblem();
    LexicalModule::HtmlRunWriter page;
    LexicalModule::RunFormat f;
    f.font = kTextFont;
    f.points = 14;
    // Only the not-found notice is bold; a message about missing data is plain.
    f.bold = problem.empty();
    page.Text(problem.empty() ? "<Not in Dictionary>" : problem, f);
    ATXPhonetics.SetPage(page.Html(w));
    // With no current pronunciation, SpeakPronunciation says a not-found sentence instead of
    // syllables.
    currentPronunciation_.clear();
    SpeakPronunciation("");
    cmdNext.SetEnabled(false);
  }
}

// Takes a number counted from 1 and keeps it in range: with three pronunciations, 5 becomes 3 and
// reads list element 2. The empty list must return before the clamp, whose upper bound would then
// be 0, below its lower bound, which std::clamp does not allow.
void frmSyllables::ShowPronunciation(int n) {
  lookup_.Voice().ShutUpAll();
  ATXPhonetics.Clear();
  const auto& list = lookup_.State().pronunciationList;
  if (list.empty()) return;
  pronunciationIndex_ = std::clamp(n, 1, static_cast<int>(list.size()));
  LabDefn.SetCaption(list.size() >= 2 ? "Pronunciation " + std::to_string(pronunciationIndex_) + " of " +
                                            std::to_string(list.size()) + "."
                                      : "");
  // A copy is kept because SyllabBookmark splits it later, when an edit may already have emptied
  // the shared list.
  currentPronunciation_ = list[static_cast<std::size_t>(pronunciationIndex_ - 1)];
  // Displayed before it is spoken, so the page is there when the first bookmark asks for a
  // highlight.
  DisplayPhonetics(currentPronunciation_);
  SpeakPronunciation(currentPronunciation_);
}

// Colours and text are separate steps, so a failure with the colours still lets the pronunciation
// appear.
void frmSyllables::DisplayPhonetics(const std::string& pronunciation) {
  auto& store = lookup_.Store();
  Quietly([&] {
    ATXPhonetics.SetPageColours(store.ColorRgb(store.BackgroundColorNumber()),
                                store.ColorRgb(store.TextColorNumber()));
  });
  Quietly([&] {
    // Runs of characters in one font; stress marks shown as the
    // dictionary prints them, one character each, so positions hold.
    const std::u32string shown = zt::text::Decode(zt::lexical::ShownStressMarks(pronunciation));
    LexicalModule::HtmlRunWriter page;
    std::u32string run;
    bool phonetic = false;
    auto flush = [&] {
      if (run.empty()) return;
      LexicalModule::RunFormat f;
      f.font = phonetic ? kPhoneticFont : kTextFont;
      f.points = 14;
      f.bold = true;
      page.Text(zt::text::Encode(run), f);
      run.clear();
    };
    for (char32_t c : shown) {
      // The run is flushed while phonetic still describes it. For "kət" this gives three runs: k
      // in the text font, ə in the phonetic font, t in the text font again.
      if (!run.empty() && IsPhoneticFontChar(c) != phonetic) flush();
      phonetic = IsPhoneticFontChar(c);
      run.push_back(c);
    }
    // The last run has no font change after it to flush it.
    flush();
    ATXPhonetics.SetPage(page.Html(pronunciation));
  });
}

void frmSyllables::SpeakPronunciation(const std::string& pronunciation) {
  if (!engineSupported_) return;
  auto& speech = lookup_.Speech();
  app::Voice& speaker = lookup_.Voice();
  if (!pronunciation.empty()) {
    // Language 9 is English. The switch may bring in a different voice from the one OnLoad
    // examined, so its facts are read again and an unsupported one is logged here too.
    speaker.SwitchSpeakerLanguage(9);
    const LexicalModule::VoiceFacts voice{speaker.GetActiveVoiceProductName(), speaker.GetActiveVoiceLanguage(),
                                          speaker.VoiceSupportsPhoTag()};
    const std::string text = LexicalModule::SyllableSpeechText(pronunciation, LexicalModule::FamilyOf(voice));
    if (text.empty()) {
      lookup_.Store().Log("SpeakSyllables: unsupported speech engine: " + voice.productName);
      return;
    }
    if (speech.SilentReading()) speaker.SetVolume(speech.VolumeSetting());
    // The flag and the count are set before Speak, since a bookmark may arrive as soon as speech
    // starts.
    lookup_.SetSyllablesSpeaking(true);
    bookmarkCount_ = 0;
    speaker.Speak(text, app::Speaker::Syllables);
    return;
  }
  // The notice is a sentence for the user, so it uses the interface language's voice, not the
  // English one chosen for syllables.
  speaker.SwitchSpeakerLanguage(speech.InterfaceLanguage());
  // Heard even while silent reading keeps the reading voice at volume 0.
  if (speech.SilentReading()) speaker.SetVolume(speech.VolumeSetting());
  lookup_.SetSyllablesSpeaking(true);
  speaker.Speak(Language::LangIsEnglish(speech.ReadingLanguage()) ? "Word is not in dictionary."
                                                                  : "Word is not in English dictionary.",
                app::Speaker::Syllables);
}

// Clears the old highlight, then marks syllable number bookmarkCount_, the stretch between two
// separators. For "be-cause" the first mark finds the hyphen at 2 and marks from 0 for 2
// characters; the second starts at 3. A third would need two separators, finds one and marks
// nothing.
void frmSyllables::SyllabBookmark(int32_t markNum) {
  zt::Guard("SyllabBookmark", [&] { ClearSyllableHighlight(); });
  if (markNum == 3) return;
  // Counted outside the guarded steps, so a highlight that fails does not shift the syllables
  // after it.
  ++bookmarkCount_;
  zt::Guard("SyllabBookmark", [&] {
    const std::u32string p = zt::text::Decode(currentPronunciation_);
    int separators = 0;
    int32_t start = 0, end = static_cast<int32_t>(p.size()) + 1;
    for (int32_t i = 0; i < static_cast<int32_t>(p.size()); ++i) {
      if (!IsSyllableBreak(p[static_cast<std::size_t>(i)])) continue;
      ++separators;
      if (separators == bookmarkCount_ - 1) start = i + 1;
      if (separators == bookmarkCount_) {
        end = i;
        break;
      }
    }
    if (bookmarkCount_ - 1 > separators) return;  // more marks than syllables
    auto& store = lookup_.Store();
    const uint32_t colour = store.ColorRgb(store.WordColorNumber());
    ATXPhonetics.MarkRange(start, end - start, colour, store.TextHighlightMode() != 0);
  });
}

void frmSyllables::ClearSyllableHighlight() { ATXPhonetics.ClearMark(); }

// Grows the form and loads the key, or folds it away. The fold runs unless shown was set, so a
// cleared box, an unreadable file and an empty conversion end alike in the short form.
void frmSyllables::ShowPronunciationKey() {
  auto& s = lookup_.State();
  // Kept in the look-up's state, from which OnLoad restores the box the next time the dialog
  // opens.
  s.keyShown = KeyCheckBox.Value();
  bool shown = false;
  zt::Guard("ShowPronunciationKey", [&] {
    if (s.keyShown == 0) return;
    Resize(kFormWidth, kTallHeight);
    ATXKey.SetVisible(true);
    ATXKey.Clear();
    const std::string path = lookup_.Store().SharedDataFolder() + "/PronunciationKey.rtf";
    const auto rtf = zt::files::ReadFile(path, nullptr, 4u << 20);
    const std::string html = rtf ? LexicalModule::RtfToHtml(*rtf, "Pronunciation Key") : std::string();
    if (html.empty()) {
      lookup_.Store().Log("File not found: " + path);
      return;
    }
    ATXKey.SetPage(html);
    shown = true;
  });
  if (shown) return;
  ATXKey.SetVisible(false);
  ATXKey.Clear();
  Resize(kFormWidth, kShortHeight);
}

void frmSyllables::CmdRepeat_Click() {
  if (syllablesLoaded_) ShowPronunciation(pronunciationIndex_);
  else LoadSyllables(txtWordFirst.Text());
}

void frmSyllables::cmdNext_Click() {
  if (!syllablesLoaded_) {
    LoadSyllables(txtWordFirst.Text());
    return;
  }
  const int count = static_cast<int>(lookup_.State().pronunciationList.size());
  // Wraps round: with three pronunciations, Next goes from 3 to 1.
  ShowPronunciation(pronunciationIndex_ >= count ? 1 : pronunciationIndex_ + 1);
}

// Only the first edit after a look-up does the work; it drops syllablesLoaded_, so later
// keystrokes return at once and Pronounce looks up the typed word.
void frmSyllables::txtWordFirst_Change() {
  if (!syllablesLoaded_) return;
  lookup_.State().pronunciationList.clear();
  txtSyllables.SetText("");
  ATXPhonetics.Clear();
  LabDefn.SetCaption("Press Pronounce button.");
  syllablesLoaded_ = false;
  cmdNext.SetEnabled(false);
}
