// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/frmextract.h"

#include <charconv>

#include "app/core/application.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace Extraction {
namespace {

// Runs the dialog that chooses what to take out of the active document, and a reduced form of it
// that only sets up highlight colours. Both entry points set the mode before Show; OnLoad then
// fills the controls from the preference file and app::Settings while loading_ is set, so that
// only later clicks and edits raise the change flags. OK branches on the chosen option, checks the
// input, writes to the preference file just the groups whose flag is up, and extracts through
// ports_. Indents are held in inches whatever the ruler shows.
constexpr int kStop = 16;

std::string Key() { return varModule::SettingsKey("StudySkills"); }

// These tables, the control arrays and kColourSlots share one slot index: a colour added or moved
// in one must be added or moved in the others, or a row would save under another colour's key.
const char* const kCheckNames[kSlotCount] = {"CheckYellow", "CheckGreen", "CheckCyan",      "CheckMagenta",
                                             "CheckPeach",  "CheckGray",  "CheckRedCircle", "CheckBlueCircle"};
const char* const kIndentNames[kSlotCount] = {"TextYellowIndent", "TextGreenIndent", "TextCyanIndent",
                                              "TextMagentaIndent", "TextPeachIndent", "TextGrayIndent",
                                              "TextRedIndent",     "TextBlueIndent"};
const char* const kUnitNames[kSlotCount] = {"LabelYindent", "LabelGindent",    "LabelCindent", "LabelMindent",
                                            "LabelPindent", "LabelGrayindent", "LabelRindent", "LabelBindent"};
const char* const kPrefixNames[kSlotCount] = {"TextYellowInsert", "TextGreenInsert", "TextCyanInsert",
                                              "TextMagentaInsert", "TextPeachInsert", "TextGrayInsert",
                                              "TextRedInsert",     "TextBlueInsert"};
// These captions stand only until OnLoad, which puts in the name from the preference file or the
// slot's nameDefault.
const char* const kCheckCaptions[kSlotCount] = {"Yellow Highlight",  "Green Highlight", "Cyan Highlight",
                                                "Magenta Highlight", "Peach Highlight", "Gray Highlight",
                                                "Red Circle",        "Blue Circle"};
// Rows are 450 apart for boxes 345 high. The last ends at 3390 + 345 = 3735, above CheckBlanks at
// 4000; one more row at 3840 would run into it.
constexpr int32_t kRowTops[kSlotCount] = {240, 690, 1140, 1590, 2040, 2490, 2940, 3390};

std::string WithCaption(const std::string& message, const std::string& caption) {
  std::string text = "\"%%\" " + message;
  // Only the first "%%" is replaced, and that is the one in the opening quotes, so a "%%" inside
  // the message or the caption stays as it is. Caption Ch1 gives "Ch1" in quotes, a space and the
  // message.
  text.replace(text.find("%%"), 2, caption);
  return text;
}

// The shortest text that reads back as the number, "." as decimal point.
std::string NumberText(double v) {
  // to_chars writes no terminating zero, so the end comes from r.ptr. The shortest form of a
  // double takes far fewer than 64 characters. It ignores the locale, which keeps the preference
  // file readable under a decimal comma.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// Meant for a run that extracted nothing. The wording depends on how many kinds were ticked; an
// empty result means there is nothing to tell, and the caller then shows no box.
std::string NoNotesMessage(const std::string& caption, int32_t seen, NoteKinds kinds) {
  if (seen == 0) return WithCaption("does not contain any notes.", caption);
  const bool ticked[4] = {kinds.bubble, kinds.foot, kinds.sticky, kinds.text};
  const char* names[4] = {"bubble notes", "footnotes", "sticky notes", "text notes"};
  std::vector<int> on, off;
  // Sorts the kind indexes into ticked and unticked, keeping the order of names; ticked and names
  // must therefore list the kinds in the same order.
  for (int i = 0; i < 4; ++i) (ticked[i] ? on : off).push_back(i);
  switch (on.size()) {
    case 1:
      return WithCaption(std::string("does not contain any ") + names[on[0]] + ".", caption);
    case 2:
      return WithCaption(std::string("does not contain any ") + names[on[0]] + " or " + names[on[1]] + ".",
                         caption);
    case 3:
      // Three ticked kinds leave exactly one in off, so off[0] exists. If notes were seen but none
      // extracted, they are taken to be of that kind: with only text notes unticked, the message
      // says "contains only text notes."
      return WithCaption(std::string("contains only ") + names[off[0]] + ".", caption);
    default:
      // Reached with all four kinds ticked or none.
      return {};
  }
}

frmExtract::frmExtract(ExtractPorts& ports)
    : Form("frmExtract"),
      fraExtract(Add<Frame>("fraExtract")),
      optAnnotations(Add<OptionButton>("OptionExtractWhat(1)", &fraExtract)),
      CheckAnnoBubble(Add<CheckBox>("CheckAnnoBubble", &fraExtract)),
      CheckAnnoFoot(Add<CheckBox>("CheckAnnoFoot", &fraExtract)),
      CheckAnnoSticky(Add<CheckBox>("CheckAnnoSticky", &fraExtract)),
      CheckAnnoText(Add<CheckBox>("CheckAnnoText", &fraExtract)),
      optBookmarks(Add<OptionButton>("OptionExtractWhat(2)", &fraExtract)),
      optHighlights(Add<OptionButton>("OptionExtractWhat(3)", &fraExtract)),
      FrameHighlightOptions(Add<Frame>("FrameHighlightOptions", &fraExtract)),
      LabelIndent(Add<Label>("LabelIndent", &FrameHighlightOptions)),
      LabelInsert(Add<Label>("LabelInsert", &FrameHighlightOptions)),
      CheckBlanks((
          [this] {
            // The comma operator runs this lambda before CheckBlanks is added, so the controls of
            // the colour rows join the frame ahead of it. Its result is discarded; the pointers it
            // leaves in the arrays are what the rest of the form works with.
            for (int i = 0; i < kSlotCount; ++i) {
              colourCheck[i] = &Add<CheckBox>(kCheckNames[i], &FrameHighlightOptions);
              indentBox[i] = &Add<TextBox>(kIndentNames[i], &FrameHighlightOptions);
              unitLabel[i] = &Add<Label>(kUnitNames[i], &FrameHighlightOptions);
              prefixBox[i] = &Add<TextBox>(kPrefixNames[i], &FrameHighlightOptions);
            }
          }(),
          Add<CheckBox>("CheckBlanks", &FrameHighlightOptions))),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      HelpButton(Add<CommandButton>("HelpButton")),
      ports_(ports) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Extract Annotations");
  Resize(6750, 8010);
  fraExtract.Move(120, 120, 6495, 7095);
  fraExtract.SetCaption("Extract the Following Items");
  optAnnotations.Move(240, 360, 3000, 300);
  optAnnotations.SetCaption("&Annotations");
  optAnnotations.SetFontBold(true);
  CheckAnnoBubble.Move(600, 720, 3000, 300);
  CheckAnnoBubble.SetCaption("B&ubble notes");
  CheckAnnoFoot.Move(600, 1080, 3000, 300);
  CheckAnnoFoot.SetCaption("&Footnotes");
  CheckAnnoSticky.Move(600, 1440, 3000, 300);
  CheckAnnoSticky.SetCaption("St&icky notes");
  CheckAnnoText.Move(600, 1800, 3000, 300);
  CheckAnnoText.SetCaption("Te&xt notes");
  optBookmarks.Move(240, 2160, 3000, 300);
  optBookmarks.SetCaption("&Bookmarks");
  optBookmarks.SetFontBold(true);
  optHighlights.Move(240, 2520, 3000, 300);
  optHighlights.SetCaption("High&lights");
  optHighlights.SetFontBold(true);
  FrameHighlightOptions.Move(600, 2580, 5655, 4485);
  FrameHighlightOptions.SetBorderStyle(0);
  LabelIndent.Move(2880, 0, 1000, 255);
  LabelIndent.SetCaption("Indent");
  LabelIndent.SetFont({"MS Sans Serif", 9.75, false, false, true});
  LabelInsert.Move(4440, 0, 1000, 255);
  LabelInsert.SetCaption("Prefix");
  LabelInsert.SetFont({"MS Sans Serif", 9.75, false, false, true});
  for (int i = 0; i < kSlotCount; ++i) {
    const int32_t top = kRowTops[i];
    colourCheck[i]->Move(0, top + 60, 2775, 300);
    colourCheck[i]->SetCaption(kCheckCaptions[i]);
    indentBox[i]->Move(2880, top, 735, 345);
    indentBox[i]->SetText("0");
    unitLabel[i]->Move(3720, top + 60, 600, 255);
    unitLabel[i]->SetCaption("in.");
    prefixBox[i]->Move(4440, top, 1095, 345);
    // The handlers are set after the row's starting text, and they ignore changes made while
    // OnLoad fills the controls. One flag covers all rows: a single edit makes OK save the whole
    // group.
    colourCheck[i]->Click = [this] {
      if (!loading_) highlightChecksChanged_ = true;
    };
    indentBox[i]->Change = [this] {
      if (!loading_) indentChanged_ = true;
    };
    prefixBox[i]->Change = [this] {
      if (!loading_) prefixChanged_ = true;
    };
  }
  CheckBlanks.Move(0, 4000, 5600, 300);
  CheckBlanks.SetCaption("Insert Blank Lines when Extracting Highlights");
  // Shares the flag of the colour checks, so OK saves the blank-line setting together with them.
  CheckBlanks.Click = [this] {
    if (!loading_) highlightChecksChanged_ = true;
  };
  OKButton.Move(2520, 7320, 1215, 495);
  OKButton.SetCaption("&OK");
  OKButton.SetDefault(true);
  CancelButton.Move(3960, 7320, 1215, 495);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetCancel(true);
  HelpButton.Move(5400, 7320, 1215, 495);
  HelpButton.SetCaption("&Help");
  for (CheckBox* c : {&CheckAnnoBubble, &CheckAnnoFoot, &CheckAnnoSticky, &CheckAnnoText})
    c->Click = [this] {
      if (!loading_) noteKindsChanged_ = true;
    };
  for (OptionButton* o : {&optAnnotations, &optBookmarks, &optHighlights})
    o->Click = [this] { OptionExtractWhatClick(); };
  OKButton.Click = [this] { zt::Guard("frmExtract::OKButton_Click()", [this] { OKButtonClick(); }); };
  CancelButton.Click = [this] { Unload(); };
  HelpButton.Click = [this] { HelpButtonClick(); };
}

frmExtract::~frmExtract() = default;

void frmExtract::showExtractDialog(Form* owner) {
  // Must be set before Show, because OnLoad lays out the form by it and OK and Help choose their
  // branch by it.
  highlightOptionsMode_ = false;
  app::ModalDialogGuard modal;
  Show(true, owner);
}

void frmExtract::showHighlightOptions(int16_t flavor, Form* owner) {
  highlightOptionsMode_ = true;
  flavor_ = flavor;
  optionsCaption_ = flavor == 1 ? "Print Highlighted Text" : "Extract Highlighted Text";
  app::ModalDialogGuard modal;
  Show(true, owner);
}

void frmExtract::OnLoad() {
  loading_ = true;
  const std::string key = Key();
  if (highlightOptionsMode_) {
    for (Control* c : std::initializer_list<Control*>{&optAnnotations, &optBookmarks, &optHighlights,
                                                       &CheckAnnoBubble, &CheckAnnoFoot, &CheckAnnoSticky,
                                                       &CheckAnnoText})
      c->SetVisible(false);
    // The option buttons are hidden in this mode, so this fixed choice is what leads OK into the
    // highlights branch.
    optHighlights.SetValue(true);
    fraExtract.SetCaption("");
    fraExtract.SetBorderStyle(0);
    FrameHighlightOptions.Move(600, 0, 5655, 4485);
    // The form shrinks to the highlight frame: 4485 + 240 = 4725 high, buttons at 120 + 4725 + 225
    // = 5070, form height 5070 + 495 + 480 = 6045.
    fraExtract.Move(120, 120, 6495, FrameHighlightOptions.Height() + 240);
    const int32_t top = fraExtract.Top() + fraExtract.Height() + 225;
    OKButton.Move(2520, top);
    CancelButton.Move(3960, top);
    HelpButton.Move(5400, top);
    Resize(6750, top + OKButton.Height() + 480);
    SetCaption(optionsCaption_);
  } else {
    // Anything other than Notes or Bookmarks, in any case of letters, falls back to highlights.
    const std::string last = ports_.Prefs().GetFromPrefFile(key, "LastExtract", "Highlights");
    if (zt::text::EqualsNoCase(last, "Notes"))
      optAnnotations.SetValue(true);
    else if (zt::text::EqualsNoCase(last, "Bookmarks"))
      optBookmarks.SetValue(true);
    else
      optHighlights.SetValue(true);
  }
  CheckAnnoBubble.SetValue(ports_.Prefs().GetBoolFromPrefFile(key, "ExtractBubblenotes", true) ? 1 : 0);
  CheckAnnoFoot.SetValue(ports_.Prefs().GetBoolFromPrefFile(key, "ExtractFootnotes", true) ? 1 : 0);
  CheckAnnoSticky.SetValue(ports_.Prefs().GetBoolFromPrefFile(key, "ExtractStickynotes", true) ? 1 : 0);
  CheckAnnoText.SetValue(ports_.Prefs().GetBoolFromPrefFile(key, "ExtractTextnotes", true) ? 1 : 0);
  const app::UserSettings& s = app::Settings;
  const ExtractOptions o = OptionsFromSettings(s);
  const bool cm = s.RulerUnits != 0;
  for (int i = 0; i < kSlotCount; ++i) {
    colourCheck[i]->SetCaption(
        ports_.Prefs().GetFromPrefFile(key, kColourSlots[i].nameKey, kColourSlots[i].nameDefault));
    colourCheck[i]->SetValue(o.enable[i] == 1 ? 1 : 0);
    unitLabel[i]->SetCaption(cm ? "cm." : "in.");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s.RulerUnits == 1 ? o.indent[i] * 2.54 : o.indent[i]);
    indentBox[i]->SetText(buf);
    prefixBox[i]->SetText(o.insert[i]);
  }
  CheckBlanks.SetValue(o.lineBreaks == 1 ? 1 : 0);
  // Called directly, so the enabled state is right even if setting an option above raised no
  // Click.
  EnableHighlightOptions(optHighlights.Value());
  EnableNoteKindChecks(optAnnotations.Value());
  // Cleared last, with loading_ still set, so that pressing OK without an edit writes none of
  // these preferences.
  whatChanged_ = noteKindsChanged_ = highlightChecksChanged_ = indentChanged_ = prefixChanged_ = false;
  loading_ = false;
}

void frmExtract::OptionExtractWhatClick() {
  EnableHighlightOptions(optHighlights.Value());
  EnableNoteKindChecks(optAnnotations.Value());
  if (!loading_) whatChanged_ = true;
}

void frmExtract::EnableNoteKindChecks(bool on) {
  for (CheckBox* c : {&CheckAnnoBubble, &CheckAnnoFoot, &CheckAnnoSticky, &CheckAnnoText}) c->SetEnabled(on);
}

void frmExtract::EnableHighlightOptions(bool on) {
  FrameHighlightOptions.SetEnabled(on);
  LabelIndent.SetEnabled(on);
  LabelInsert.SetEnabled(on);
  for (int i = 0; i < kSlotCount; ++i) {
    colourCheck[i]->SetEnabled(on);
    indentBox[i]->SetEnabled(on);
    unitLabel[i]->SetEnabled(on);
    prefixBox[i]->SetEnabled(on);
  }
  CheckBlanks.SetEnabled(on);
}

void frmExtract::Tell(const std::string& text) {
  std::string prompt;
  ports_.Dialogs().ZNDLBox(text, &prompt, 0, kStop, 0, this);
}

bool frmExtract::ValidIndent(TextBox& box) {
  const int limit = app::Settings.RulerUnits != 0 ? 50 : 20;
  const std::string text = box.Text();
  // Empty text is refused before the "0" goes in front, since "0" alone would pass as a number.
  // The prefix lets ".5" be read as "0.5".
  bool ok = !text.empty() && zt::vb::IsNumeric("0" + text);
  if (ok) {
    const double v = zt::vb::Val("0" + text);
    ok = v >= 0 && v <= limit;
  }
  if (ok) return true;
  Tell("Please enter a number between 0 and " + std::to_string(limit));
  // Focus and selection go to the refused box, so typing replaces the bad entry.
  box.SetFocus();
  box.SetSelection(0, box.Text().size());
  return false;
}

// Leaves inches untouched when the box is refused, after ValidIndent has told the user. With a
// centimetre ruler "5.08" gives 5.08 / 2.54 = 2 inches.
bool frmExtract::ReadIndent(TextBox& box, double& inches) {
  if (!ValidIndent(box)) return false;
  double v = zt::vb::Val("0" + box.Text());
  if (app::Settings.RulerUnits != 0) v /= 2.54;
  inches = v;
  return true;
}

void frmExtract::OKButtonClick() {
  const int16_t doc = ports_.ActiveDocTag();
  // Setting up the colours for printing or extraction needs no document.
  if (doc <= 0 && !highlightOptionsMode_) return;
  if (!highlightOptionsMode_ && ports_.ShortcutReportWanted(doc)) {
    Unload();
    ports_.WriteShortcutReport(doc);
    return;
  }
  const std::string key = Key();
  if (optAnnotations.Value()) {
    if (whatChanged_) ports_.Prefs().SaveToPrefFile(key, "LastExtract", "Notes");
    NoteKinds kinds;
    kinds.bubble = CheckAnnoBubble.Value() == 1;
    kinds.foot = CheckAnnoFoot.Value() == 1;
    kinds.sticky = CheckAnnoSticky.Value() == 1;
    kinds.text = CheckAnnoText.Value() == 1;
    // Checked before Hide, so the dialog stays open for another choice.
    if (!kinds.bubble && !kinds.foot && !kinds.sticky && !kinds.text) {
      Tell("To extract annotations, select one or more note types.");
      return;
    }
    Hide();
    if (noteKindsChanged_) {
      ports_.Prefs().SaveToPrefFile(key, "ExtractBubblenotes", zt::vb::BoolText(kinds.bubble));
      ports_.Prefs().SaveToPrefFile(key, "ExtractFootnotes", zt::vb::BoolText(kinds.foot));
      ports_.Prefs().SaveToPrefFile(key, "ExtractStickynotes", zt::vb::BoolText(kinds.sticky));
      ports_.Prefs().SaveToPrefFile(key, "ExtractTextnotes", zt::vb::BoolText(kinds.text));
    }
    // Fetched before the extraction, which may put a new document beside this one.
    const std::string caption = ports_.Caption(doc);
    const NoteCounts counts = ports_.ExtractNotes(kinds);
    if (counts.extracted > 0) {
      // The tag is asked for again because the extracted text may now be the active document; doc
      // still names the source, which gets the focus back when nothing was found.
      ports_.StartAutoSpell(ports_.ActiveDocTag());
    } else {
      const std::string message = NoNotesMessage(caption, counts.seen, kinds);
      if (!message.empty()) Tell(message);
      ports_.FocusDocument(doc);
    }
    Unload();
    return;
  }
  if (optBookmarks.Value()) {
    if (whatChanged_) ports_.Prefs().SaveToPrefFile(key, "LastExtract", "Bookmarks");
    Hide();
    // Asked first because ExtractBookmarks gives no count here to tell an empty document by.
    if (ports_.HasBookmarks(doc)) {
      ports_.ExtractBookmarks();
      ports_.StartAutoSpell(ports_.ActiveDocTag());
    } else {
      Tell(WithCaption("does not contain any bookmarks.", ports_.Caption(doc)));
      ports_.FocusDocument(doc);
    }
    Unload();
    return;
  }
  // Highlights.
  bool anyColour = false;
  for (CheckBox* c : colourCheck) anyColour = anyColour || c->Value() != 0;
  if (!anyColour) {
    Tell("To extract highlights, select one or more highlight colors.");
    return;
  }
  // All indents are read before anything is saved or the dialog hidden, so one refused box leaves
  // preferences and settings as they were.
  std::array<double, kSlotCount> indents{};
  if (indentChanged_) {
    for (int i = 0; i < kSlotCount; ++i)
      if (!ReadIndent(*indentBox[i], indents[i])) return;
  }
  if (whatChanged_) ports_.Prefs().SaveToPrefFile(key, "LastExtract", "Highlights");
  // Hidden, not unloaded: the prefix boxes and checks are still read below.
  Hide();
  app::UserSettings& s = app::Settings;
  // Starts from the current settings, so groups the user did not edit keep their values. Unedited
  // indents in particular keep their full precision instead of the two decimals shown.
  ExtractOptions o = OptionsFromSettings(s);
  if (indentChanged_) {
    for (int i = 0; i < kSlotCount; ++i) {
      o.indent[i] = indents[i];
      ports_.Prefs().SaveToPrefFile(key, std::string(kColourSlots[i].stem) + "Indent", NumberText(indents[i]));
    }
  }
  if (prefixChanged_) {
    for (int i = 0; i < kSlotCount; ++i) {
      o.insert[i] = prefixBox[i]->Text();
      ports_.Prefs().SaveQuotedToPrefFile(key, std::string(kColourSlots[i].stem) + "Insert", o.insert[i]);
    }
  }
  if (highlightChecksChanged_) {
    for (int i = 0; i < kSlotCount; ++i) {
      o.enable[i] = static_cast<int16_t>(colourCheck[i]->Value());
      ports_.Prefs().SaveToPrefFile(key, std::string(kColourSlots[i].stem) + "Enable", std::to_string(o.enable[i]));
    }
    o.lineBreaks = static_cast<int16_t>(CheckBlanks.Value());
    ports_.Prefs().SaveToPrefFile(key, "HighlightLineBreaksEnable", std::to_string(o.lineBreaks));
  }
  // Has to come before ExtractHighlights, which is handed no options. In the options-only mode
  // this store is the whole result.
  OptionsToSettings(o, s);
  if (highlightOptionsMode_) {
    Unload();
    return;
  }
  const std::string caption = ports_.Caption(doc);
  ports_.SetStatusText("Extracting highlights. Hit <ESC> to cancel.");
  const int32_t count = ports_.ExtractHighlights();
  ports_.ClearStatusText();
  if (count > 0) {
    ports_.StartAutoSpell(ports_.ActiveDocTag());
  } else {
    // With every colour on, the sum equals kSlotCount and the document has no highlights at all; a
    // smaller sum means other colours may still be present, so the message speaks of the selected
    // ones.
    int sum = 0;
    for (int16_t e : o.enable) sum += e;
    Tell(WithCaption(sum == kSlotCount ? "does not contain any highlights."
                                       : "does not contain any of the selected highlights.",
                     caption));
    ports_.FocusDocument(doc);
  }
  Unload();
}

void frmExtract::HelpButtonClick() {
  // The mode is tested first because showExtractDialog does not reset flavor_, which counts only
  // in the options mode.
  if (!highlightOptionsMode_)
    ports_.ShowHelpTopic("dboxes/file_menu/db_extract");
  else if (flavor_ == 1)
    ports_.ShowHelpTopic("dboxes/file_menu/db_print_highlighted_text");
  else
    ports_.ShowHelpTopic("dboxes/tools_menu/db_extract_highlighted_text");
}

}  // namespace Extraction
