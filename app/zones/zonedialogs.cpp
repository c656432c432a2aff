// Zandrel Tessaly - GPL-3.0-or-later
#include "app/zones/zonedialogs.h"

#include <cctype>
#include <limits>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/frameface/messagebox.h"
#include "app/zones/zoneeditor.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

using namespace zt::forms;

namespace {

// Builds the modal dialogs of the zone and header/footer editors and carries what the user enters
// back to the editor. The properties dialog fills its controls from the selected zone when it
// loads and writes to the zone table only on OK, after which the editor redraws. The two key-help
// windows share one base, which lays out a label and two buttons and joins the key list on load.
// The colour question stores its answer in a field before it closes, so that the caller can read
// it once the modal showing has returned.
const Font kDialogFont{"MS Sans Serif", 9.75};

// A reading-order number: whole, signed 16-bit; nothing else counts.
bool ReadShort(const std::string& text, int16_t& out) {
  // The range from i to end shrinks past the spaces on both sides, a sign is taken off the front,
  // and what is left must be digits to the last character: " +12 " gives 12, "1 2" fails.
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  // Empty or nothing but spaces. As on every failing return, out keeps the value it had.
  if (i == end) return false;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  // A sign with no digit behind it.
  if (i == end) return false;
  int32_t n = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    n = n * 10 + (text[i] - '0');
    // Checked after each digit, so n never gets past 327689 and cannot overflow however long the
    // text is. 32768 itself must pass here, since a minus can still make it -32768.
    if (n > 32768) return false;
  }
  if (negative) n = -n;
  // Stops the one value still out of range, 32768 without a minus.
  if (n > std::numeric_limits<int16_t>::max()) return false;
  out = static_cast<int16_t>(n);
  return true;
}

}  // namespace

// ---- the zone properties -------------------------------------------------------

frmZoneProps::frmZoneProps(ZoneEditor::Editor& editor)
    : Form("frmZoneProps"),
      Frame1(Add<Frame>("Frame1")),
      MajorButton(Add<OptionButton>("MajorButton", &Frame1)),
      MinorButton(Add<OptionButton>("MinorButton", &Frame1)),
      GraphicButton(Add<OptionButton>("GraphicButton", &Frame1)),
      VirButton(Add<OptionButton>("VirButton", &Frame1)),
      txtAltText(Add<TextBox>("txtAltText", &Frame1)),
      OrderLabel(Add<Label>("OrderLabel")),
      ZoneNumber(Add<TextBox>("ZoneNumber")),
      chkWarn(Add<CheckBox>("chkWarn")),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      editor_(editor) {
  // Frame1 has to stay declared ahead of the option buttons and the text box in the class: members
  // are initialised in declaration order, and these take its address as their parent.
  SetCaption("Zone Properties");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  Resize(5040, 3180);
  Frame1.Move(120, 120, 3135, 2355);
  Frame1.SetCaption("Zone Type");
  struct Option {
    OptionButton& button;
    const char* caption;
    const char* tip;
  };
  // The four options stand at 300, 675, 1050 and 1425; the next step, 1800, is where the override
  // text box is placed by hand below. Another option would need that box and the frame moved too.
  int32_t top = 300;
  for (const Option& o : {Option{MajorButton, "&Primary Text", "Primary Text"},
                          Option{MinorButton, "&Secondary Text", "Secondary text"},
                          Option{GraphicButton, "&Graphic", "Graphic"}, Option{VirButton, "&Override OCR", ""}}) {
    o.button.Move(240, top, 2655, 315);
    o.button.SetCaption(o.caption);
    // Override OCR has an empty tip and so sets none.
    if (*o.tip) o.button.SetToolTipText(o.tip);
    top += 375;
  }
  txtAltText.Move(480, 1800, 2415, 375);
  OrderLabel.Move(3435, 240, 1455, 255);
  OrderLabel.SetCaption("&Reading Order:");
  ZoneNumber.Move(3435, 540, 855, 375);
  ZoneNumber.SetToolTipText("Reading Order");
  chkWarn.Move(120, 2640, 4695, 375);
  chkWarn.SetCaption("&Warn before accepting changes");
  OKButton.Move(3435, 1080, 1335, 375);
  OKButton.SetCaption("&OK");
  OKButton.SetToolTipText("OK");
  OKButton.SetDefault(true);
  CancelButton.Move(3435, 1560, 1335, 375);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetToolTipText("Cancel");
  CancelButton.SetCancel(true);
  cmdHelp.Move(3435, 2040, 1335, 375);
  cmdHelp.SetCaption("&Help");

  // The handlers refer to the editor's own table, not a copy, so the number they offer is worked
  // out from the zones as they stand at the click.
  const ZoneEditor::ZoneTable& t = editor_.Table();
  // Choosing a text type offers a place in the reading order: the first non-primary zone's for
  // primary text, the first graphic zone's for secondary text. The user can still type over it.
  MajorButton.Click = [this, &t] { EnableNumber(true, t.FirstNonPrimaryZone()); };
  MinorButton.Click = [this, &t] { EnableNumber(true, t.FirstGraphicZone()); };
  // Graphic and override zones are given no reading order here, so the number is greyed out. Its
  // old text stays in the box, and OkClick does not read it for these types.
  GraphicButton.Click = [this] { EnableNumber(false, 0); };
  VirButton.Click = [this] { EnableNumber(false, 0); };
  // Clicking into the override text chooses that type as well, since the text belongs to it. The
  // test keeps a second click from setting the option again.
  txtAltText.Click = [this] {
    if (!VirButton.Value()) VirButton.SetValue(true);
  };
  OKButton.Click = [this] { OkClick(); };
  CancelButton.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/tools_menu/db_zone_props"); };
}

// The shown number counts only when on is true; switching off leaves the text alone, which is why
// OnLoad empties the box itself.
void frmZoneProps::EnableNumber(bool on, int16_t shown) {
  ZoneNumber.SetEnabled(on);
  OrderLabel.SetEnabled(on);
  if (on) ZoneNumber.SetText(std::to_string(shown));
}

// Fills the controls from the selected zone. The option is set first, because its click handler
// writes a suggested number that the zone's real one must then replace.
void frmZoneProps::OnLoad() {
  zt::Guard("frmZoneProps::Form_Load()", [this] {
    const ZoneEditor::ZoneTable& t = editor_.Table();
    const int16_t s = t.SelectedZone;
    // With no valid selection the controls stay as built, and OkClick makes the same test and just
    // closes.
    if (s < 1 || s > t.ZoneCount()) return;
    const ZoneEditor::ZoneRecord& z = t.Zone(s);
    // The options fire their clicks when set: the number follows below.
    switch (z.Type) {
      case ZoneEditor::kPrimaryText: MajorButton.SetValue(true); break;
      case ZoneEditor::kSecondaryText: MinorButton.SetValue(true); break;
      case ZoneEditor::kGraphic: GraphicButton.SetValue(true); break;
      default: VirButton.SetValue(true); break;
    }
    txtAltText.SetText(z.AltText);
    // Zero or less means the zone has no place in the reading order; the box is then emptied and
    // greyed out.
    const int16_t r = t.ZoneReadingOrder(s);
    if (r <= 0 || z.Type == ZoneEditor::kOverrideOCR) {
      ZoneNumber.SetText("");
      EnableNumber(false, 0);
    } else {
      EnableNumber(true, r);
    }
    // The box asks the opposite of what the field holds: ticked means warn, so it is ticked when
    // ZoneSaveWithoutWarning is false. OkClick turns it back the same way.
    chkWarn.SetValue(editor_.ZoneSaveWithoutWarning ? 0 : 1);
  });
}

// Checks the input, changes the table by the chosen type, then redraws and closes. Each return on
// a refused input or answer comes before Unload, so the dialog stays open with what the user
// typed.
void frmZoneProps::OkClick() {
  ZoneEditor::ZoneTable& t = editor_.Table();
  const int16_t s = t.SelectedZone;
  if (s < 1 || s > t.ZoneCount()) {
    Unload();
    return;
  }
  if (MajorButton.Value() || MinorButton.Value()) {
    int16_t n = 0;
    // The number is checked before the table is touched, so a bad one such as "0" or "2a" changes
    // nothing.
    if (!ReadShort(ZoneNumber.Text(), n) || n < 1) {
      editor_.Ports().Dialogs().ZNDLBox("Enter a valid reading order.", nullptr, zt::mb::kOk,
                                        zt::mb::kExclamation, 0, this);
      return;
    }
    bool moved = true;
    zt::Guard("ZoneProps_OK_Click", [&] {
      t.ZoneTypeChange(s, MajorButton.Value() ? ZoneEditor::kPrimaryText : ZoneEditor::kSecondaryText);
      t.ZoneTextChange(s, txtAltText.Text());
      // The typed number is a reading order, while MoveZone takes table positions, so it is
      // translated first. This comes after the type change, which the translation has to see.
      const int16_t target = t.ZoneIndexOfReadingOrder(n);
      if (target != s) {
        // The selection goes to the target ahead of the move, so that it follows the zone; a
        // refused move puts it back on s.
        t.SelectedZone = target;
        if (!t.MoveZone(s, target)) {
          t.SelectedZone = s;
          moved = false;
        }
      }
    });
    // Only the move was refused: the new type and text are already in the table, and the dialog
    // stays open for another number.
    if (!moved) {
      editor_.Ports().Dialogs().ZNDLBox("Can't renumber", nullptr, zt::mb::kOk,
                                        zt::mb::kInformation, 0, this);
      return;
    }
  } else if (VirButton.Value()) {
    // An override zone without text needs the user's consent: any answer but 1 goes back to the
    // dialog with nothing changed.
    if (txtAltText.Text().empty() &&
        editor_.Ports().Dialogs().ZNDLBox("There is no text for Override OCR.", nullptr, 1,
                                          std::nullopt, 0, this) != 1)
      return;
    zt::Guard("ZoneProps_OK_Click", [&] {
      t.ZoneTypeChange(s, ZoneEditor::kOverrideOCR);
      t.ZoneTextChange(s, txtAltText.Text());
    });
  } else {
    // The override text is not written for a graphic zone, even if the box holds some.
    zt::Guard("ZoneProps_OK_Click", [&] { t.ZoneTypeChange(s, ZoneEditor::kGraphic); });
  }
  // Reached by all three types once their changes are made. The warning choice is taken over only
  // here, so Cancel leaves it as it was.
  editor_.DisplayZones();
  editor_.ZoneSaveWithoutWarning = chkWarn.Value() != 1;
  Unload();
}

// ---- the key help ---------------------------------------------------------------

std::string KeyHelpText(const std::vector<std::string>& entries) {
  // The heading turns apart off before its own separator is added, so it already has its keys
  // right beneath it, while the entry before it still gets the empty line. The last entry gets no
  // line break.
  std::string text;
  bool apart = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    text += entries[i];
    if (entries[i].rfind("These keys are also useful while", 0) == 0) apart = false;
    if (i + 1 < entries.size()) text += apart ? "\r\n\r\n" : "\r\n";
  }
  return text;
}

// Lays out the window from the height its key list needs; the buttons hang from the bottom edge
// and the label takes the rest. For 8010 the window becomes 9210 high, the buttons start at 8640
// and the label is 8415 high.
frmKeyHelp::frmKeyHelp(const char* name, const char* caption, int32_t height, std::vector<std::string> entries,
                       std::string topic)
    : Form(name),
      Label1(Add<Label>("Label1")),
      Command1(Add<CommandButton>("Command1")),
      Command2(Add<CommandButton>("Command2")),
      entries_(std::move(entries)),
      topic_(std::move(topic)) {
  SetCaption(caption);
  SetBorderStyle(BorderStyle::Sizable);
  SetMinMaxButtons(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  // Room for the key list as this desktop's font sets it, beyond the
  // list's own place.
  height += 1200;
  Resize(4635, height);
  const int32_t buttonTop = height - 570;
  Label1.Move(240, 165, 4215, buttonTop - 165 - 60);
  Label1.SetWordWrap(true);
  Command1.Move(600, buttonTop, 1170, 495);
  Command1.SetCaption("&OK");
  // One button is both the default and the cancel button, as there is nothing here to decide.
  Command1.SetDefault(true);
  Command1.SetCancel(true);
  Command1.SetFont(kDialogFont);
  Command2.Move(2880, buttonTop, 1170, 495);
  Command2.SetCaption("&More");
  Command2.SetFont(kDialogFont);
  Command1.Click = [this] { Unload(); };
  Command2.Click = [this] { HelpModule::ShowHelpTopic(topic_); };
}

void frmKeyHelp::OnLoad() {
  // The label shows the list's doubled ampersand as one.
  Label1.SetCaption(KeyHelpText(entries_));
}

// The lines describe what Editor::ZoneKeyCapHandler does with each key and have to change with it.
// The heading must keep its opening words, which KeyHelpText looks for to close up the lines after
// it.
frmZoneHelp::frmZoneHelp()
    : frmKeyHelp("frmZoneHelp", "Zone Editor Keyboard Commands", 8010,
                 {"TAB - Move to next zone and select it.",
                  "SHIFT  TAB - Move to previous zone and select it.",
                  "CTRL 1 - Make selected zone Primary.",
                  "CTRL 2 - Make selected zone Secondary and put it last.",
                  "CTRL 3 - Make selected zone Graphic.",
                  "CTRL 4 - Make selected zone Override OCR.",
                  "DELETE - Delete selected zone.",
                  "SHIFT DELETE - Delete all zones.",
                  "1 - 9 - Set reading order of selected zone to 1 through 9.",
                  "A - Adjust Zone. (Hit any key to exit mode.)",
                  "H - Help.",
                  "P - Properties dialog.",
                  "R - Reset Page to original state.",
                  "T - Type text into Override zone.",
                  "+ - Add Zone. (Hit any key to exit mode.)",
                  "These keys are also useful while Zone Editing:",
                  "CTRL F5 - Enter/exit zone edit mode",
                  "CTRL E - Next page",
                  "CTRL R - Previous page",
                  "CTRL G - Go To Page",
                  "F7 && F8 - Zoom in or out"},
                 "dboxes/tools_menu/db_zone_props") {}

// Same layout and heading rule as the zone list, with a shorter window and a help topic of its
// own.
frmHFHelp::frmHFHelp()
    : frmKeyHelp("frmHFHelp", "Header/Footer Editor Keyboard Commands", 5250,
                 {"TAB - Move to next header/footer and select it.",
                  "SHIFT  TAB - Move to previous header/footer and select it.",
                  "DELETE - Unmark selected header/footer.",
                  "SHIFT DELETE - Unmark all header/footers.",
                  "A - Adjust header/footer. (Hit any key to exit mode.)",
                  "H - Help.",
                  "P - Apply to all pages.",
                  "+ - Mark header/footer. (Hit any key to exit mode.)",
                  "These keys are also useful while header/footer Editing:",
                  "CTRL F8 - Enter/exit header/footer edit mode",
                  "CTRL E - Next page",
                  "CTRL R - Previous page",
                  "CTRL G - Go To Page",
                  "F7 && F8 - Zoom in or out"},
                 "Doc_Prep/Header_Footer_Edit/hf_nav") {}

// ---- the colour pick -------------------------------------------------------------

frmConfirmColorPick::frmConfirmColorPick()
    : Form("frmConfirmColorPick"),
      fraSample(Add<Frame>("fraSample")),
      Label1(Add<Label>("Label1")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")) {
  SetCaption("Color Picker");
  SetBorderStyle(BorderStyle::FixedDialog);
  // Without a control box the two buttons are the ways offered to answer.
  SetControlBox(false);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetFont(kDialogFont);
  Resize(3975, 2505);
  fraSample.Move(120, 120, 3735, 1095);
  fraSample.SetBorderStyle(0);
  Label1.Move(0, 1320, 3855, 495);
  Label1.SetAlignment(Alignment::Center);
  Label1.SetCaption("Fill the selected rectangle with this color?");
  cmdOK.Move(660, 1920, 1215, 495);
  cmdOK.SetCaption("&Yes");
  cmdOK.SetDefault(true);
  cmdCancel.Move(2100, 1920, 1215, 495);
  cmdCancel.SetCaption("&No");
  cmdCancel.SetCancel(true);
  cmdOK.Click = [this] {
    zt::Guard("frmConfirmColorPick::cmdOK_Click()", [this] {
      // Set before Unload, because ValidateSelection reads the field as soon as the showing ends.
      result_ = true;
      Unload();
    });
  };
  cmdCancel.Click = [this] {
    zt::Guard("frmConfirmColorPick::cmdCancel_Click()", [this] {
      result_ = false;
      Unload();
    });
  };
}

// The answer starts as No, so a showing that ends without either button fills nothing, and a Yes
// from an earlier call cannot carry over.
bool frmConfirmColorPick::ValidateSelection(uint32_t colour) {
  result_ = false;
  // Guarded apart from the question, so that the sample's colour and the showing are handled as
  // two separate steps.
  zt::Guard("frmConfirmColorPick::ValidateSelection()", [&] { fraSample.SetBackColor(colour); });
  zt::Guard("frmConfirmColorPick::ValidateSelection()", [&] {
    // Lives exactly as long as the modal showing.
    app::ModalDialogGuard modal;
    Show(true);
  });
  return result_;
}
