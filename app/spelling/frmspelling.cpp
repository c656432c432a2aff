// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/frmspelling.h"

#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/spelling/spellingtext.h"
#include "controls/speech/insertmarksctrl.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

// Speaks a word spelled out and shows its letters in step with the speech. SpellWord cleans the
// word, puts it in WordBox, builds a string with bookmarks and starts the voice. Each bookmark
// then comes back through SpellingBookmark, which moves a shared letter counter on by one and
// redraws the box from WordBox. The counter and the active flag must be set before speech starts,
// and OnUnload silences the voice and clears the flag.
constexpr int16_t kEventWordSpelled = 310;

zt::forms::CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption) {
  zt::forms::CommandButton& b = f.Add<zt::forms::CommandButton>(name);
  b.SetCaption(caption);
  return b;
}

// Sets the form's font before the first control is made, then gives this box its own larger bold
// font.
zt::forms::TextBox& MakeWordBox(zt::forms::Form& f) {
  zt::forms::Font font;
  font.name = "MS Sans Serif";
  font.size = 9.75;
  f.SetFont(font);
  zt::forms::TextBox& box = f.Add<zt::forms::TextBox>("WordBox");
  zt::forms::Font big;
  big.name = "Times New Roman";
  big.size = 14.25;
  big.bold = true;
  box.SetFont(big);
  return box;
}

}  // namespace

frmSpelling::frmSpelling(Spelling::SpellCheck& check)
    : Form("frmSpelling"),
      WordBox(MakeWordBox(*this)),
      ATX(Add<ATX45Lib::ATX45>("ATX")),
      SpellButton(Button(*this, "SpellButton", "&Spell")),
      DoneButton(Button(*this, "DoneButton", "&Done")),
      cmdHelp(Button(*this, "cmdHelp", "&Help")),
      check_(check) {
  SetCaption("Word Spelling");
  SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);
  Resize(5220, 2010);
  WordBox.Move(150, 150, 3420, 480);
  ATX.Move(150, 780, 3420, 510);
  // Far wider than the 3420 of the box, so a spelled word stays on one line.
  ATX.SetWrapWidth(32000);
  SpellButton.Move(3750, 150, 1320, 405);
  DoneButton.Move(3750, 660, 1320, 405);
  cmdHelp.Move(3750, 1170, 1320, 405);
  SpellButton.SetDefault(true);
  DoneButton.SetCancel(true);
  SpellButton.Click = [this] { SpellWord(WordBox.Text()); };
  DoneButton.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { check_.Ports().frame->ShowHelpTopic("dboxes/reference_menu/db_spell_word"); };
  // The letter box is for display only, so the keyboard is sent back to the word box.
  ATX.GotFocus = [this] { WordBox.SetFocus(); };
}

frmSpelling::~frmSpelling() = default;

std::string frmSpelling::FirstWordOf(const std::string& selection) {
  // Trimmed so that a leading blank doesn't end the word at once, and decoded so that the loop
  // sees whole characters, not bytes.
  const std::u32string text = zt::text::Decode(zt::text::Trim(selection));
  std::u32string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // Line breaks are tested before the general stop at 32 and below, which would catch them too.
    // "exam-", CR, LF, "ple is" loses the hyphen, skips both breaks and gives "example". The
    // length test keeps a lone hyphen from being taken for a split word.
    if (c == 10 || c == 11 || c == 13) {
      if (word.size() >= 2 && (word.back() == U'-' || word.back() == 172)) {
        word.pop_back();
        while (i + 1 < text.size() && (text[i + 1] == 10 || text[i + 1] == 11 || text[i + 1] == 13)) ++i;
        continue;
      }
      break;
    }
    if (c <= 32) break;
    word += c;
  }
  return zt::text::Encode(word);
}

void frmSpelling::OnLoad() {
  Spelling::SpellingPorts ports = check_.Ports();
  ports.reading->StopReadingIfActive();
  const int16_t doc = ports.documents->ActiveDocTag();
  const std::string text = doc > 0 ? ports.documents->SelectedWord(doc) : std::string();
  // Lets the same word be written to the user log again each time the dialog opens.
  lastSpelledWord_.clear();
  SpellWord(FirstWordOf(text));
}

void frmSpelling::OnUnload() {
  check_.Ports().voice->ShutUpAll();
  spellingWordActive_ = false;
}

void frmSpelling::SpellWord(const std::string& word) {
  zt::Guard("SpellWord", [&] {
    std::string w = Spelling::StripQuoteChars(Spelling::CleanLookupWord(word));
    // If cleaning leaves nothing, the text is spelled as given; only truly empty input is ignored.
    if (w.empty()) w = word;
    if (w.empty()) return;
    Spelling::SpellingSpeech& speech = *check_.Ports().speech;
    app::Voice& voice = *check_.Ports().voice;
    voice.ShutUpAll();
    check_.Ports().serverLog->LogServerEvent(kEventWordSpelled, w);
    // Spelling "cat" twice in a row makes two server events but one user log entry.
    if (w != lastSpelledWord_) {
      UserLog::logUserEventError(kEventWordSpelled, w, "");
      lastSpelledWord_ = w;
    }
    voice.SwitchSpeakerLanguage(app::Settings.ReadingLanguage_v8);
    WordBox.SetText(w);
    std::string s = voice.GetSpelledText(w);
    const bool dectalk = voice.IsDECtalkVoice();
    const bool viaVoice = voice.IsViaVoiceVoice();
    // The lead-in depends on the voice: a full stop for DECtalk, none for ViaVoice, commas on both
    // sides for the others.
    if (dectalk) s = ". " + s;
    else if (!viaVoice) s = ", " + s + ", ";
    // The box is write-protected between updates, so each program write lifts the protection and
    // then puts it back.
    ATX.SetWriteProtect(ATX45Lib::kProgramWrites);
    ATX.SetText("");
    ATX.SetBackColor(static_cast<int32_t>(ATX45Lib::ColourOfNumber(app::Settings.BackgroundColorNumber)));
    ATX.SetWriteProtect(1);
    const std::string quote = "single quotation mark";
    // Also takes the one character after the phrase: "n, single quotation mark, t" becomes "n,
    // apostrophe t". Left measures that character in bytes, so a multi-byte one is removed whole.
    // The new word doesn't contain the phrase, so the loop ends.
    for (std::size_t at = s.find(quote); at != std::string::npos; at = s.find(quote)) {
      std::size_t end = at + quote.size();
      if (end < s.size()) end += zt::text::Left(s.substr(end), 1).size();
      s.replace(at, end - at, "apostrophe");
    }
    vocalon::CInsertMarksCtrl marks;
    marks.SetRepeatLimit(1000);
    marks.SetFirstMark(0);
    // The extra mark after the last letter is what lets SpellingBookmark show the finished word
    // with no current letter.
    marks.SetFinalBookmark(true);
    marks.SetText(s);
    const std::string m = marks.MarkedText();
    if (speech.SilentReading()) voice.SetVolume(app::Settings.Volume);
    const std::string p = voice.ChangePronunciation(w, false, false);
    // Set before Speak, as marks can arrive as soon as speech begins.
    spelledLetterIndex_ = 0;
    spellingWordActive_ = true;
    // The marks and the end of a spelled word go to this dialog.
    constexpr app::Speaker kDialog = app::Speaker::Spelling;
    if (dectalk) voice.Speak(p + m + p, kDialog);
    else if (viaVoice) voice.Speak(p + " \\Pau=350\\ \\mrk=1\\ " + m + " \\Pau=350\\ " + p, kDialog);
    else voice.Speak(p + " \\Pau=350\\ " + m + " \\Pau=350\\ " + p, kDialog);
  });
}

void frmSpelling::SpellingBookmark(int32_t mark) {
  (void)mark;  // the letters follow the marks in order, whatever their numbers
  zt::Guard("SpellingBookmark", [&] {
    const std::u32string word = zt::text::Decode(WordBox.Text());
    const int16_t n = static_cast<int16_t>(word.size());
    // For "cat" the counter runs 1, 2, 3, then 4 for the final mark, and stays at 4 if more marks
    // come. The text shown is held to 3 letters.
    spelledLetterIndex_ = static_cast<int16_t>(std::min<int>(spelledLetterIndex_ + 1, n + 1));
    const int32_t shown = std::min<int32_t>(spelledLetterIndex_, n);
    ATX.SetWriteProtect(ATX45Lib::kProgramWrites);
    ATX.SetText(zt::text::Encode(word.substr(0, static_cast<std::size_t>(shown))));
    // Selects all the text so that the font settings below cover every letter.
    ATX.SetSelStart(0);
    ATX.SetSelLength(ATX.TextLength());
    ATX.SetFontName("Times New Roman");
    ATX.SetFontBold(ATX45Lib::kTrue);
    ATX.SetFontSize(14);
    const bool highlight = app::Settings.TextHighlightMode != 0;
    // Colours the background in highlight mode, otherwise the letters themselves. A length of 0 is
    // skipped, as at the first mark, when no letter comes before the current one.
    auto colour = [&](int32_t start, int32_t length, int16_t number) {
      if (length <= 0) return;
      ATX.SetSelect(false);
      ATX.SetSelStart(start);
      ATX.SetSelLength(length);
      const int32_t rgb = static_cast<int32_t>(ATX45Lib::ColourOfNumber(number));
      if (highlight) ATX.SetFontBackColor(rgb);
      else ATX.SetFontColor(rgb);
    };
    // At mark 2 of "cat", "c" gets the section colour and "a" the word colour. At mark 4 all three
    // letters get the section colour and the next line does nothing.
    colour(0, spelledLetterIndex_ - 1, app::Settings.SectionColorNumber);
    if (spelledLetterIndex_ <= n) colour(spelledLetterIndex_ - 1, 1, app::Settings.WordColorNumber);
    ATX.SetSelect(false);
    ATX.SetWriteProtect(1);
  });
}
