// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/frmoptions.h"

#include <exception>
#include <string>
#include <utility>

#include "app/core/speechhook.h"
#include "app/frameface/messagebox.h"
#include "app/options/generalpane.h"
#include "app/options/otherpanes.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

using namespace zt::forms;
using Options::OptionsPane;

namespace Options {

// Runs the options dialog: a category tree on the left, one pane frame at a time beside it, and
// the OK, Cancel, Apply and Help buttons below. The tree's node index, the pane number and the row
// in kPanes are the same 1-based number, and arrays are reached with that number minus one. A pane
// is filled when it is first shown, marks itself through RecordChange, and is written only by
// SaveNewOptions, which Apply and OK share. The pane number kept here outlives the form, so the
// dialog opens again on the pane last shown.
int16_t CurrentOptionPane = 1;

// Accepts an optional sign followed by digits, with blanks around them trimmed: " +12 " gives 12,
// while "", "-" and "1.5" are refused. On refusal value is left untouched.
bool WholeNumberText(const std::string& text, long& value) {
  const std::string t = zt::text::Trim(text);
  // Nine characters, sign included, keep the number within 999999999, which fits even a 32-bit
  // long, so stol below cannot overflow.
  if (t.empty() || t.size() > 9) return false;
  const std::size_t first = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (first == t.size()) return false;
  for (std::size_t j = first; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9') return false;
  value = std::stol(t);
  return true;
}

namespace {

// One category: its tree node (key, text, image), the name of its frame and its help topic. Moving
// a row changes the pane number it stands for, so the order must keep matching the pane constants.
struct PaneRow {
  const char* key;
  const char* text;
  const char* image;
  const char* frame;
  const char* help;
};

// Tree order; the key "mangifier" and the topic "db_optons_scanning" are
// the stored spellings.
constexpr PaneRow kPanes[kPaneCount] = {
    {"general", "General", "general", "fraGeneral", "dboxes/tools_menu/db_options_general"},
    {"reading", "Reading", "reading", "fraReading", "dboxes/tools_menu/db_options_reading"},
    {"text", "Text", "text", "fraText", "dboxes/tools_menu/db_options_text"},
    {"image", "Image", "image", "fraImage", "dboxes/tools_menu/db_options_image"},
    {"mangifier", "Magnifier", "magnifier", "fraMagnifier",
     "dboxes/tools_menu/db_options_magnifier"},
    {"highlighters", "Highlighters", "highlighters", "fraHighlighters",
     "dboxes/tools_menu/db_options_study"},
    {"spellcheck", "Spell Check", "spellcheck", "fraSpellCheck",
     "dboxes/tools_menu/db_options_spell_check"},
    {"scanning", "Scanning", "scanning", "fraScanning", "dboxes/tools_menu/db_optons_scanning"},
    {"wordprediction", "Word Prediction", "wordprediction", "fraWordPrediction",
     "dboxes/tools_menu/db_options_wp"},
};

constexpr int kOkCancel = 1;
// The slot starts 105 to the right of the tree, whose edge is at 120 + 2055 = 2175. It ends at
// 2280 + 8055 = 10335, leaving 120 of the form's width of 10455.
constexpr int32_t kSlotLeft = 2280;
constexpr int32_t kPaneWidth = 8055, kPaneHeight = 5415;
// Frames wait outside the visible area until shown.
constexpr int32_t kParkedLeft = 20000;

}  // namespace
}  // namespace Options

frmOptions::frmOptions(const Options::OptionsPortSet& ports)
    : Form("frmOptions"),
      tvCategories(Add<TreeView>("tvCategories")),
      cmdOptionsOK(Add<CommandButton>("cmdOptionsOK")),
      cmdOptionsCancel(Add<CommandButton>("cmdOptionsCancel")),
      cmdOptionsApply(Add<CommandButton>("cmdOptionsApply")),
      cmdOptionsHelp(Add<CommandButton>("cmdOptionsHelp")),
      ports_(ports) {
  using namespace Options;
  SetCaption("Options");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(10455, 6120);
  tvCategories.Move(120, 120, 2175 - 120, 5295);
  // All frames are made before any pane object, because each pane is built on its own frame.
  for (int i = 0; i < kPaneCount; ++i) {
    frames_[i] = &Add<Frame>(kPanes[i].frame);
    frames_[i]->SetBorderStyle(0);
    frames_[i]->Move(kParkedLeft, 0, kPaneWidth, kPaneHeight);
    frames_[i]->SetVisible(false);
  }
  // The General pane has its own class and is put in place first; the loop after it fills just the
  // slots that are still empty.
  panes_[kGeneral - 1] = std::make_unique<GeneralPane>(*this, *frames_[kGeneral - 1]);
  for (int i = 0; i < kPaneCount; ++i)
    if (!panes_[i]) panes_[i] = MakeOtherPane(static_cast<int16_t>(i + 1), *this, *frames_[i]);

  cmdOptionsOK.SetCaption("&OK");
  cmdOptionsOK.SetDefault(true);
  cmdOptionsCancel.SetCaption("&Cancel");
  cmdOptionsCancel.SetCancel(true);
  cmdOptionsApply.SetCaption("&Apply");
  cmdOptionsHelp.SetCaption("&Help");
  // Works out to 5415, so the buttons start at 5415, 6675, 7935 and 9195. The last ends at 10335,
  // level with the right edge of the pane.
  int32_t left = 10455 - 4 * 1140 - 3 * 120 - 120;
  for (CommandButton* b : {&cmdOptionsOK, &cmdOptionsCancel, &cmdOptionsApply, &cmdOptionsHelp}) {
    b->Move(left, 5535, 1140, 435);
    left += 1260;
  }

  tvCategories.NodeClick = [this](int index) {
    zt::Guard("frmOptions::tvCategories_NodeClick()", [&] {
      // The press gave the tree the focus; a box of the shown pane that
      // refused its text on leaving took it back, and its pane stays.  The
      // press goes on to select the row it hit, so the tree is turned back
      // to the pane once the press is over.
      if (ShownPaneHasFocus()) {
        zt::EventLoop::Ui().Post(
            [this, open = std::weak_ptr<char>(open_)] {
              if (!open.expired()) tvCategories.SelectNode(Options::CurrentOptionPane);
            },
            "frmOptions::tvCategories_NodeClick()");
        return;
      }
      zt::Guard("frmOptions::tvCategories_NodeClick()",
                [&] { SetCaption("Options: " + tvCategories.NodeText(index)); });
      if (index >= 1 && index <= Options::kPaneCount) ShowPane(static_cast<int16_t>(index));
    });
  };
  cmdOptionsApply.Click = [this] {
    // The box being typed in must give up its text before the save; if it refuses, nothing is
    // saved.
    if (OptionsBusy || !LeaveTypedBox(cmdOptionsApply)) return;
    ports_.frame.ClearStatusText();
    SayOption("Saving new options");
    SaveNewOptions();
  };
  cmdOptionsOK.Click = [this] {
    if (OptionsBusy || !LeaveTypedBox(cmdOptionsOK)) return;
    ports_.frame.ClearStatusText();
    // An enabled Apply button means there are unsaved changes. It has to be read before
    // SaveNewOptions, which disables the button.
    SayOption(cmdOptionsApply.Enabled() ? "Saving new options" : "Unloading options dialog");
    // Cancel at the colours question goes back to the dialog, its changes
    // kept, rather than closing it with every change dropped.
    if (!SaveNewOptions()) return;
    Unload();
  };
  cmdOptionsCancel.Click = [this] {
    CancelOptions();
    Unload();
  };
  cmdOptionsHelp.Click = [this] {
    zt::Guard("cmdOptionsHelp_Click()", [&] {
      ports_.voices.ShutUpAll();
      ports_.speech.SpeakButtonName("Showing dialog help");
      // The topic follows the frame that is visible, not the tree's selection; if no frame is
      // visible, no help opens.
      for (int16_t p = 1; p <= Options::kPaneCount; ++p) {
        if (PaneActive(p)) {
          ports_.program.ShowHelpTopic(Options::kPanes[p - 1].help);
          return;
        }
      }
    });
  };
  cmdOptionsOK.GotFocus = [this] { SayOption("OK"); };
  cmdOptionsCancel.GotFocus = [this] { SayOption("Cancel"); };
  cmdOptionsApply.GotFocus = [this] { SayOption("Apply"); };
  cmdOptionsHelp.GotFocus = [this] {
    zt::Guard("frmOptions::cmdOptionsHelp_GotFocus()", [&] { SayOption("Help"); });
  };
}

frmOptions::~frmOptions() = default;

// The order matters: the flags are cleared so that ShowPane fills panes afresh, and the tree gets
// its nodes before ShowTab selects one. Apply is disabled last, so it starts out grey even if
// filling the first pane enabled it.
void frmOptions::OnLoad() {
  auto step = [](auto&& body) { zt::Guard("Loading frmOptions", body); };
  step([&] { OptionsLanguageAdjust(); });
  step([&] {
    for (auto& pane : panes_) pane->initialised = pane->changed = false;
  });
  step([&] { InitCategories(); });
  step([&] { ShowTab(Options::CurrentOptionPane); });
  step([&] { cmdOptionsApply.SetEnabled(false); });
}

// Refuses to close the form while OptionsBusy is set.
void frmOptions::OnQueryUnload(bool& cancel, int /*unloadMode*/) {
  if (OptionsBusy) cancel = true;
}

void frmOptions::OnKeyDown(int& keyCode, int shift) {
  // Ctrl+Tab and Ctrl+Shift+Tab cycle the panes.
  if (keyCode != 9 || (shift & 2) == 0) return;
  // Bit 1 is Shift and bit 2 is Ctrl: a shift value of 2 goes forward, 3 goes back. The key code
  // is then zeroed so that the Tab is not handled again.
  if (shift & 1)
    GoToPreviousTab();
  else
    GoToNextTab();
  keyCode = 0;
}

void frmOptions::InitCategories() {
  zt::Guard("frmOptions::InitCategories()", [&] {
    tvCategories.SetHideSelection(false);
    // Clearing first keeps a second call from doubling the nodes, which would break the match
    // between node index and pane number.
    tvCategories.ClearNodes();
    for (const auto& row : Options::kPanes) tvCategories.AddNode(row.key, row.text, row.image);
  });
}

// Switches panes from code, where no click has selected the node. The node is selected first
// because the caption here and the announcement in ShowOptionPane both read the selected node's
// text. A number out of range is ignored.
void frmOptions::ShowTab(int16_t pane) {
  if (pane < 1 || pane > Options::kPaneCount) return;
  auto step = [](auto&& body) { zt::Guard("frmOptions::ShowTab()", body); };
  step([&] { SetControlsPointer(MousePointer::Hourglass); });
  step([&] { tvCategories.SelectNode(pane); });
  step([&] { SetCaption("Options: " + tvCategories.NodeText(tvCategories.SelectedIndex())); });
  step([&] { ShowPane(pane); });
  step([&] { SetControlsPointer(MousePointer::Default); });
}

// Hides the other frames, fills the pane if it is not yet initialised, and only then brings it
// into view, so its controls are set before they are seen.
void frmOptions::ShowPane(int16_t pane) {
  if (pane < 1 || pane > Options::kPaneCount) return;
  const std::string proc = std::string("frmOptions::Show") + Options::kPanes[pane - 1].key + "Options()";
  for (int16_t p = 1; p <= Options::kPaneCount; ++p)
    if (p != pane) zt::Guard(proc, [&] { frames_[p - 1]->SetVisible(false); });
  OptionsPane& object = *panes_[pane - 1];
  if (!object.initialised) zt::Guard(proc, [&] { object.Init(); });
  Options::CurrentOptionPane = pane;
  ShowOptionPane(pane);
}

// Expects a pane number already checked by ShowPane. The move brings a parked frame into the slot;
// hiding it later changes only its visibility, so it stays there.
void frmOptions::ShowOptionPane(int16_t pane) {
  zt::Guard("frmOptions::ShowOptionPane()", [&] {
    Frame& frame = *frames_[pane - 1];
    frame.SetCaption("");
    frame.SetBorderStyle(0);
    frame.Move(Options::kSlotLeft, 0, Options::kPaneWidth, Options::kPaneHeight);
    frame.SetVisible(true);
  });
  // The announcement is spoken even while the controls are silenced.
  zt::Guard("frmOptions::ShowOptionPane()", [&] {
    ports_.speech.SpeakButtonName(tvCategories.NodeText(tvCategories.SelectedIndex()) + " options");
  });
}

bool frmOptions::PaneActive(int16_t pane) const {
  if (pane < 1 || pane > Options::kPaneCount) return false;
  return zt::GuardValue("frmOptions::PaneActive()", false,
                        [&] { return frames_[pane - 1]->Visible(); });
}

bool frmOptions::ShownPaneHasFocus() const {
  const int16_t shown = Options::CurrentOptionPane;
  return shown >= 1 && shown <= Options::kPaneCount && frames_[shown - 1]->IsWindowFocus();
}

// Returns false when a box refused its text: moving the focus to the tree triggers the box's
// check, and a refusal shows as the focus being back in the pane. Callers must then stay on the
// pane.
bool frmOptions::LeaveShownPane() {
  if (!ShownPaneHasFocus()) return true;
  // The box being typed in checks its text while its pane is still in front.
  tvCategories.SetFocus();
  return !ShownPaneHasFocus();
}

void frmOptions::GoToNextTab() {
  zt::Guard("frmOptions::GoToNextTab()", [&] {
    if (!LeaveShownPane()) return;
    int16_t next = static_cast<int16_t>(Options::CurrentOptionPane + 1);
    if (next > Options::kPaneCount) next = 1;
    ShowTab(next);
  });
}

void frmOptions::GoToPreviousTab() {
  zt::Guard("frmOptions::GoToPreviousTab()", [&] {
    if (!LeaveShownPane()) return;
    int16_t previous = static_cast<int16_t>(Options::CurrentOptionPane - 1);
    // From pane 1 the step back gives 0, which wraps to the last pane.
    if (previous <= 0) previous = Options::kPaneCount;
    ShowTab(previous);
  });
}

void frmOptions::SayOption(const std::string& text) {
  if (!bSilent) ports_.speech.SpeakButtonName(text);
}

// Silent while bLoading is set, so filling the controls neither speaks nor changes the status
// text. Unlike SayOption, it does not look at bSilent.
void frmOptions::SayAndShowStatus(const std::string& text) {
  if (bLoading) return;
  ports_.speech.SpeakButtonName(text);
  ports_.frame.SetStatusText(text);
}

void frmOptions::SelectAllAndSay(TextBox& box, const std::string& label) {
  box.SetSelection(0, box.Text().size());
  SayOption(label);
}

void frmOptions::SetControlsPointer(MousePointer pointer) {
  for (Control* c : Controls()) c->SetMousePointer(pointer);
}

// Does nothing if the form already shows the hourglass, whichever pointer is asked for. Ending the
// busy state therefore needs RestoreDialogPointers, which sets everything without that test.
void frmOptions::SetDialogBusyPointer(MousePointer pointer) {
  if (GetMousePointer() == MousePointer::Hourglass) return;
  SetMousePointer(pointer);
  ports_.program.SetDocumentBusy(pointer == MousePointer::Hourglass);
  SetControlsPointer(pointer);
}

void frmOptions::RestoreDialogPointers() {
  SetMousePointer(MousePointer::Default);
  ports_.program.SetDocumentBusy(false);
  SetControlsPointer(MousePointer::Default);
}

bool frmOptions::LeaveTypedBox(CommandButton& pressed) {
  // Enter presses the button without leaving the box it was typed in: the
  // button takes the focus first, as a click gives it, so the box's check
  // on leaving takes its value or refuses it and takes the focus back.
  pressed.SetFocus();
  return pressed.IsWindowFocus();
}

// The pane's flag decides what SaveNewOptions writes; the Apply button only shows that something
// is waiting.
void frmOptions::RecordChange(OptionsPane& pane) {
  pane.changed = true;
  cmdOptionsApply.SetEnabled(true);
}

// Returns false only when the user cancels at the colours question. That is asked before any pane
// is saved or ProgramUpdates is switched on, so every change is still pending afterwards.
bool frmOptions::SaveNewOptions() {
  auto step = [](auto&& body) { zt::Guard("SaveNewOptions", body); };
  step([&] { ports_.voices.ShutUpAll(); });
  auto& text = PaneObject(Options::kText);
  // A text pane that was never opened is not checked.
  if (text.initialised && Options::TextColoursClash(text)) {
    const int16_t answer = ports_.dialogs.ZNDLBox(
        std::string("You have chosen to make the text and background colors the same.  This will "
                    "make the text unreadable."),
        nullptr, Options::kOkCancel, zt::mb::kExclamation, 0, this);
    if (answer == zt::mb::kAnswerCancel) return false;
  }
  step([&] { SetDialogBusyPointer(MousePointer::Hourglass); });
  ports_.frame.ProgramUpdates(true);
  for (auto& pane : panes_) {
    if (!pane->changed) continue;
    step([&] { pane->Save(); });
    pane->changed = false;
  }
  // What has just been saved becomes what Cancel returns to, so Apply followed by Cancel keeps the
  // applied speech settings.
  SavedSpeakButtonsOn = app::SpeakButtonsOn;
  SavedSpeakMessagesOn = app::SpeakMessagesOn;
  step([&] { cmdOptionsApply.SetEnabled(false); });
  ports_.frame.ProgramUpdates(false);
  step([&] { RestoreDialogPointers(); });
  return true;
}

void frmOptions::CancelOptions() {
  // Each step's failure is ignored so that the settings saved on entry are
  // still put back by the steps after it.
  auto step = [](auto&& body) {
    try {
      body();
    } catch (const std::exception&) {
    }
  };
  step([&] { ports_.voices.ShutUpAll(); });
  step([&] { ports_.frame.ClearStatusText(); });
  step([&] { SetDialogBusyPointer(MousePointer::Hourglass); });
  step([&] { SayOption("Cancelling options"); });
  // These two are program-wide values, so dropping the panes is not enough to undo them; they go
  // back to the copies taken at the last save, or on entry if there was none.
  app::SpeakButtonsOn = SavedSpeakButtonsOn;
  app::SpeakMessagesOn = SavedSpeakMessagesOn;
  step([&] { ports_.voices.RestoreReadingVoice(); });
  step([&] { RestoreDialogPointers(); });
}

// Runs as the first step of OnLoad, before any pane is filled.
void frmOptions::OptionsLanguageAdjust() {
  zt::Guard("OptionsLanguageAdjust", [&] { Options::SetMagnifierPreviewText(*this, "Magnify"); });
}
