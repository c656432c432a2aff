// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/frmcorrectionadd.h"

#include "app/spelling/spellingtext.h"
#include "controls/replacelist/cswaplexctrl.h"
#include "platform/core/errors.h"

namespace {

using zt::forms::CommandButton;
using zt::forms::Label;
using zt::forms::TextBox;

// The values follow the Win32 MessageBox function. Style parts are added together, so a yes/no
// question goes out as 4 + 64 = 68, and 6 is the answer for Yes.
constexpr int kInformation = 64;
constexpr int kYesNo = 4;
constexpr int kYes = 6;

// Sets the form's font as a side effect and returns the name unchanged, so the constructor can run
// it inside the first control's initialiser.
std::string Named(zt::forms::Form& form, const std::string& name) {
  zt::forms::Font f;
  f.name = "MS Sans Serif";
  f.size = 9.75;
  form.SetFont(f);
  return name;
}

Label& MakeLabel(zt::forms::Form& f, const char* name, const char* caption) {
  Label& l = f.Add<Label>(name);
  l.SetCaption(caption);
  l.SetAlignment(zt::forms::Alignment::Right);
  return l;
}

CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption) {
  CommandButton& b = f.Add<CommandButton>(name);
  b.SetCaption(caption);
  return b;
}

}  // namespace

// Members are initialised in the order the header declares them, so lblReplace has to stay the
// first control there; otherwise controls would be added before the font is set.
frmCorrectionAdd::frmCorrectionAdd(Spelling::SpellCheck& check)
    : Form("frmCorrectionAdd"),
      lblReplace(MakeLabel(*this, Named(*this, "lblReplace").c_str(), "&Replace:")),
      txtReplace(Add<TextBox>("txtReplace")),
      lblWith(MakeLabel(*this, "lblWith", "&With:")),
      txtWith(Add<TextBox>("txtWith")),
      chkCase(Add<zt::forms::CheckBox>("chkCase")),
      cmdOK(Button(*this, "cmdOK", "&OK")),
      cmdCancel(Button(*this, "cmdCancel", "&Cancel")),
      cmdHelp(Button(*this, "cmdHelp", "&Help")),
      check_(check) {
  SetCaption("Add Correction");
  SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);
  Resize(3735, 2310);
  lblReplace.Move(0, 195, 990, 285);
  txtReplace.Move(1080, 150, 2520, 345);
  lblWith.Move(0, 615, 990, 285);
  txtWith.Move(1080, 570, 2520, 345);
  chkCase.SetCaption("Case &Sensitive");
  chkCase.Move(1080, 1020, 2520, 300);
  cmdOK.Move(150, 1710, 1050, 405);
  cmdCancel.Move(1335, 1710, 1050, 405);
  cmdHelp.Move(2520, 1710, 1050, 405);
  cmdOK.SetDefault(true);
  cmdCancel.SetCancel(true);
  cmdOK.Click = [this] { Ok(); };
  cmdCancel.Click = [this] { zt::Guard("frmCorrectionAdd::cmdCancel_Click()", [&] { Unload(); }); };
  cmdHelp.Click = [this] { check_.Ports().frame->ShowHelpTopic("dboxes/tools_menu/db_add_correction"); };
}

frmCorrectionAdd::~frmCorrectionAdd() = default;

void frmCorrectionAdd::OnLoad() {
  zt::Guard("frmCorrectionAdd::Form_Load()", [&] {
    chkCase.SetValue(0);
    txtReplace.SetText("");
    txtWith.SetText("");
  });
}

// With aside set, the dialog leaves the top-most layer before the box opens and returns to it
// after the answer. A null prompt leaves the optional empty, which is different from passing an
// empty text.
int frmCorrectionAdd::Message(const std::string& text, bool aside, int buttons, const std::string* prompt) {
  if (aside) SetTopmost(false);
  std::optional<std::string> spoken;
  if (prompt) spoken = *prompt;
  const int answer = check_.Ports().boxes->MessageBox(
      {.text = text, .style = buttons + kInformation, .owner = this, .prompt = spoken});
  if (aside) SetTopmost(true);
  return answer;
}

// Runs the tests in order and returns at the first that fails, leaving the dialog open with its
// entries. Nothing is added to the list before all of them have passed.
void frmCorrectionAdd::Ok() {
  zt::Guard("frmCorrectionAdd::cmdOK_Click()", [&] {
    const std::string word = txtReplace.Text();
    std::string replacement = txtWith.Text();
    if (word.empty()) {
      Message("You must specify a word to replace.", false);
      txtReplace.SetFocus();
      return;
    }
    // The cast matters where char is signed: a byte such as 0xE9 would read as -23 and be refused
    // as a space, while as unsigned it is 233 and passes. Tabs and other control characters are
    // refused too.
    for (char c : word) {
      if (static_cast<unsigned char>(c) <= 32) {
        Message("Spaces are not allowed in the \"Replace\" field.", false);
        txtReplace.SetFocus();
        return;
      }
    }
    // The list is opened before it is searched, so the test for an entry
    // already there asks the current OCR language's list.
    Spelling::CorrectionList& corrections = *check_.Ports().corrections;
    corrections.InitSrCorrect();
    swaplex::CSwaplexCtrl* list = &corrections.srCorrect();
    // An empty file name after InitSrCorrect is taken to mean that no list is open.
    if (list->FileName().empty()) {
      Message("The correction list could not be opened, so the correction was not saved.", true);
      return;
    }
    if (list->MultiFind(word)) {
      Message("There is already a replacement for this word.", true);
      txtReplace.SetFocus();
      return;
    }
    check_.SpellCheckInit();
    // A word the dictionary knows needs explicit consent; any answer other than Yes goes back to
    // the word field.
    if (check_.IsWordCorrect(word)) {
      const std::string prompt = "Press Enter to ";
      if (Message("The word is in the dictionary. Do you want to permanently replace it?", true, kYesNo,
                  &prompt) != kYes) {
        txtReplace.SetFocus();
        return;
      }
    }
    replacement = Spelling::FixOCRSpaces(replacement);
    int32_t result = 0;
    const swaplex::HResult hr = list->Add(word, replacement, chkCase.Value() == 1, result);
    // Two outcomes are kept apart: hr tells whether the call itself failed, which leaves the
    // dialog open, while result tells what became of the entry. Each result, refusals included,
    // goes on to Unload.
    if (swaplex::Failed(hr)) {
      Message("The correction list could not be opened, so the correction was not saved.", true);
      return;
    }
    switch (result) {
      case 0: Message("A permanent replacement has been saved.", true); break;
      case -1: Message("The word and its replacement are identical.", true); break;
      case -2: Message("The replacement matches an existing correction.", true); break;
      case -3: Message("The word to be replaced matches an existing correction's replacement.", true); break;
      default: break;
    }
    Unload();
  });
}
