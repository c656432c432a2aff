// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/listeditors/frmpronouncenew.h"

#include "app/frameface/messagebox.h"
#include "app/reading/listeditors/listeditors.h"
#include "controls/replacelist/cswaplexctrl.h"
#include "controls/replacelist/swaplexerrors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace listeditors {
namespace {

// Runs the dialog that adds one word and its pronunciation to the list. OnLoad takes the word from
// the active document's selection through WordOfSelection and fills in its present pronunciation,
// and Test speaks what the boxes hold. OK checks the entry in steps and closes the form once the
// list has taken it or when there is nothing to add. Edit instead leaves the word in the shared
// ListEditors and closes. The choice to test every word is kept there too, so it outlasts the
// form.
constexpr std::size_t kMaxWordLength = 40;
constexpr int kSpaceKey = 32;

// Letters and digits as the word cleaning counts them: those of the
// Western code page (A-Z, a-z, 192-255, 140, 156, 0-9), and those of
// other scripts.
bool IsWordChar(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) return true;
  if (c < 0x80) return false;
  const int code = zt::text::Cp1252Code(c);
  // 63 is the question mark, which stands in for characters the code page lacks. A real question
  // mark has already left at the ASCII test, so 63 here means another script, such as a Cyrillic
  // letter.
  if (code == 63) return zt::text::IsLetter(c) || zt::text::IsDigit(c);  // not in the code page
  return (code >= 192 && code <= 255) || code == 140 || code == 156;
}

bool IsHyphen(char32_t c) { return c == U'-' || c == U'\u00AC'; }

}  // namespace

std::string frmPronounceNew::WordOfSelection(const std::string& selection) {
  std::u32string text = zt::text::Decode(selection);
  std::size_t start = 0;
  while (start < text.size() && text[start] == U' ') ++start;
  text = text.substr(start);
  // Without a blank, find gives npos and the whole text stays.
  text = text.substr(0, text.find(U' '));
  if (text.size() > kMaxWordLength) text.resize(kMaxWordLength);
  // Done after the cut at the first blank, so a no-break space does not end the word: "New York"
  // joined by one stays whole, now with a plain blank inside.
  for (char32_t& c : text) {
    if (c == U'\u00A0') c = U' ';
  }
  std::u32string word;
  bool started = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // Opening quotes, brackets and other marks are passed over until the first letter or digit.
    if (!started) {
      if (!IsWordChar(c)) continue;
      started = true;
    }
    if (c == U'\t') break;
    if (c == U'\n' || c == U'\r') continue;
    // A hyphen right before a line break goes together with the break, so "exam-", a break and
    // "ple" give "example". A hyphen elsewhere in the word stays.
    if (IsHyphen(c) && i + 1 < text.size() && (text[i + 1] == U'\n' || text[i + 1] == U'\r'))
      continue;
    word.push_back(c);
  }
  while (!word.empty() && !IsWordChar(word.back()) && !IsHyphen(word.back())) word.pop_back();
  std::u32string out;
  // Runs over the trimmed word and takes out middle dots and curly double quotes inside it, so a
  // word shown with syllable dots comes out as plain letters.
  for (char32_t c : word) {
    if (c != U'\u00B7' && c != U'\u201C' && c != U'\u201D') out.push_back(c);
  }
  return zt::text::Encode(out);
}

frmPronounceNew::frmPronounceNew(ListEditors& editors)
    : Form("frmPronounceNew"),
      lblWordCaption(Add<Label>("lblWordCaption")),
      txtWord(Add<TextBox>("txtWord")),
      lblPronCaption(Add<Label>("lblPronCaption")),
      txtPron(Add<TextBox>("txtPron")),
      boxCase(Add<CheckBox>("boxCase")),
      boxAuto(Add<CheckBox>("boxAuto")),
      cmdTest(Add<CommandButton>("cmdTest")),
      cmdEdit(Add<CommandButton>("cmdEdit")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      lblLang(Add<Label>("lblLang")),
      lblProd(Add<Label>("lblProd")),
      editors_(editors) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("New Pronunciation");
  Resize(5520, 3180);
  lblWordCaption.SetCaption("&Word to be Spoken:");
  lblWordCaption.Move(120, 120, 3300, 255);
  txtWord.Move(120, 390, 3300, 315);
  lblPronCaption.SetCaption("&Pronunciation:");
  lblPronCaption.Move(120, 840, 3300, 255);
  txtPron.Move(120, 1110, 3300, 315);
  boxCase.SetCaption("Case &Sensitive");
  boxCase.Move(120, 1560, 3300, 300);
  boxAuto.SetCaption("Test e&very word");
  boxAuto.Move(120, 1920, 3300, 300);
  lblLang.Move(120, 2400, 5280, 255);
  lblProd.Move(120, 2700, 5280, 255);
  struct Place {
    CommandButton* button;
    const char* caption;
    int32_t top;
  };
  for (const Place& p : {Place{&cmdOK, "&OK", 390}, Place{&cmdCancel, "&Cancel", 840},
                         Place{&cmdTest, "&Test", 1290}, Place{&cmdEdit, "&Edit", 1740},
                         Place{&cmdHelp, "&Help", 2190}}) {
    p.button->SetCaption(p.caption);
    p.button->Move(3720, p.top, 1560, 375);
  }
  cmdOK.SetDefault(true);
  cmdCancel.SetCancel(true);

  txtWord.KeyDown = [this](int& key, int) {
    // Setting key to 0 swallows the blank. Blanks can still come in with the selected word or
    // pasted text, so OK checks for them again.
    if (key != kSpaceKey) return;
    editors_.Ports().frame->Beep();
    key = 0;
  };
  cmdTest.Click = [this] { Test(); };
  cmdEdit.Click = [this] { Edit(); };
  cmdOK.Click = [this] { OK(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [this] {
    editors_.Ports().frame->ShowHelpTopic("dboxes/tools_menu/db_new_pronunciation");
  };
}

int frmPronounceNew::Message(const std::string& text, int style, const std::string& prompt,
                             bool owned) {
  // OnLoad passes owned as false, since the form is still loading at that point; the box then has
  // no owner.
  return editors_.Ports().boxes->MessageBox({text, style, owned ? this : nullptr, prompt});
}

void frmPronounceNew::OnLoad() {
  PronunciationVoice& voice = *editors_.Ports().voice;
  // Cleared at each load, so a request from an earlier showing does not linger.
  editRequested_ = false;
  // Comes before the captions, which ask the active voice for its language and engine.
  voice.SwitchToReadingLanguage();
  lblLang.SetCaption("Language: " + voice.LanguageDisplayName(voice.GetActiveVoiceLanguage()));
  lblProd.SetCaption("Speech Engine: " + voice.GetActiveVoiceEngineName());
  // The lock disables both buttons, and OK and Edit ask again when they run.
  const bool locked = voice.EditingLocked();
  cmdOK.SetEnabled(!locked);
  cmdEdit.SetEnabled(!locked);
  EditorDocuments& documents = *editors_.Ports().documents;
  const int16_t doc = documents.ActiveDocTag();
  const std::string word = doc > 0 ? WordOfSelection(documents.SelectedText(doc)) : std::string();
  if (word.empty()) return;
  txtWord.SetText(word);
  txtPron.SetText(voice.CurrentPronunciation(word));
  if (voice.DocumentListHasEntries(doc)) {
    Message("Local pronunciations may be in use. They will be ignored during this editing.",
            zt::mb::kInformation, {}, false);
  }
  boxAuto.SetValue(editors_.TestEveryWord ? 1 : 0);
  // Speaks at once when the option is on, after both boxes have been filled.
  if (boxAuto.Value() == 1) Test();
}

void frmPronounceNew::OnUnload() { editors_.TestEveryWord = boxAuto.Value() == 1; }

void frmPronounceNew::Test() {
  const std::string word = txtWord.Text();
  const std::string pron = txtPron.Text();
  if (!word.empty()) {
    // "colonel" with "kernel" is spoken as "colonel will be pronounced kernel"; an empty or
    // identical pronunciation leaves just the word.
    editors_.Speak(!pron.empty() && pron != word ? word + " will be pronounced " + pron : word);
  } else if (!pron.empty()) {
    editors_.Speak(pron);
  } else {
    editors_.Ports().frame->Beep();
  }
}

void frmPronounceNew::Edit() {
  if (editors_.Ports().voice->EditingLocked()) return;
  // The word and the flag are set before Unload, so both stand by the time the form closes.
  editors_.HandedWord = txtWord.Text();
  editRequested_ = true;
  Unload();
}

void frmPronounceNew::OK() {
  PronunciationVoice& voice = *editors_.Ports().voice;
  if (voice.EditingLocked()) return;
  const std::string word = txtWord.Text();
  std::string pron = txtPron.Text();
  if (word.empty()) {
    // Two empty boxes mean nothing to add, and the form closes. A pronunciation without a word
    // keeps it open.
    if (pron.empty()) Unload();
    return;
  }
  // Comes before the search for an existing entry, so OK on a word left as it was closes the form
  // instead of reporting a duplicate.
  if (pron == voice.CurrentPronunciation(word)) {
    Unload();
    return;
  }
  EditedList& list = *editors_.Ports().pronunciations;
  if (list.List().MultiFind(word)) {
    Message(
        "There is already a replacement for this word. Use the Edit button if you want to "
        "change it.",
        zt::mb::kInformation);
    return;
  }
  if (word.find(' ') != std::string::npos) {
    Message("Word may not contain blanks.", zt::mb::kInformation);
    return;
  }
  // An empty box becomes one blank, so the test below treats it like a pronunciation typed as
  // blanks only.
  if (pron.empty()) pron = " ";
  // The question is asked only for a pronunciation of nothing but blanks; any answer except Yes
  // returns to the form with nothing added.
  if (pron.find_first_not_of(' ') == std::string::npos &&
      Message("Pronunciation is empty. The word will no longer be spoken. Is this what you want?",
              zt::mb::kYesNo + zt::mb::kInformation,
              "Press Enter to answer Yes") != zt::mb::kAnswerYes) {
    return;
  }
  int32_t result = 0;
  // Two kinds of failure are kept apart: a failed call raises an error, while an entry the list
  // refuses comes back in result.
  swaplex::RaiseIfFailed(list.List().Add(word, pron, boxCase.Value() == 1, result));
  if (result == swaplex::kAdded) {
    list.SaveAndReopen();
    Unload();
    return;
  }
  // A refused entry leaves the form open with its boxes unchanged, so the student can correct it
  // and press OK again.
  const std::string refusal = swaplex::AddResultText(result);
  if (!refusal.empty()) Message(refusal, zt::mb::kInformation);
}

}  // namespace listeditors
