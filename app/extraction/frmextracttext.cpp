// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/frmextracttext.h"

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/frameface/messagebox.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace Extraction {
namespace {

// Lets the user pick, with three check boxes, which text of the active document is extracted.
// OnLoad ticks the boxes from the user's preferences; OKButtonClick reads them back, saves them if
// one was clicked and hands them to ExtractPorts, which does the extraction. The loading_ flag
// keeps ticks set by OnLoad from counting as the user's changes. Reading and saving share the key
// built here, so a stored choice is found again only while both use it.
std::string ExtractTextKey() { return varModule::SettingsKey("StudySkills"); }

}  // namespace

frmExtractText::frmExtractText(ExtractPorts& ports)
    : Form("frmExtractText"),
      lblExtract(Add<Label>("lblExtract")),
      CheckTextIncludePrimary(Add<CheckBox>("CheckTextIncludePrimary")),
      CheckTextIncludeSecondary(Add<CheckBox>("CheckTextIncludeSecondary")),
      CheckTextIncludeNotes(Add<CheckBox>("CheckTextIncludeNotes")),
      OKButton(Add<CommandButton>("OKButton")),
      CancelButton(Add<CommandButton>("CancelButton")),
      HelpButton(Add<CommandButton>("HelpButton")),
      ports_(ports) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Extract Text");
  Resize(4440, 2580);
  lblExtract.Move(240, 180, 2000, 300);
  lblExtract.SetCaption("Extract");
  lblExtract.SetFontBold(true);
  CheckTextIncludePrimary.Move(480, 540, 2500, 300);
  CheckTextIncludePrimary.SetCaption("&Primary Text");
  CheckTextIncludeSecondary.Move(480, 900, 2500, 300);
  CheckTextIncludeSecondary.SetCaption("&Secondary Text");
  CheckTextIncludeNotes.Move(480, 1260, 2500, 300);
  CheckTextIncludeNotes.SetCaption("&Text Notes");
  OKButton.Move(240, 1800, 1215, 435);
  OKButton.SetCaption("&OK");
  OKButton.SetDefault(true);
  CancelButton.Move(1560, 1800, 1215, 435);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetCancel(true);
  HelpButton.Move(2880, 1800, 1215, 435);
  HelpButton.SetCaption("&Help");
  for (CheckBox* c : {&CheckTextIncludePrimary, &CheckTextIncludeSecondary, &CheckTextIncludeNotes})
    c->Click = [this] {
      // changed_ records that a box was clicked, not that it differs from the stored choice:
      // ticking and unticking one still saves.
      if (!loading_) changed_ = true;
    };
  OKButton.Click = [this] { zt::Guard("frmExtractText::OKButton_Click()", [this] { OKButtonClick(); }); };
  CancelButton.Click = [this] { Unload(); };
  HelpButton.Click = [this] { ports_.ShowHelpTopic("dboxes/file_menu/db_extract_text"); };
}

frmExtractText::~frmExtractText() = default;

void frmExtractText::OnLoad() {
  loading_ = true;
  const std::string key = ExtractTextKey();
  // The true passed here is the default, so a user with no stored choice starts with all three
  // boxes ticked.
  CheckTextIncludePrimary.SetValue(ports_.Prefs().GetBoolFromPrefFile(key, "ExtractPrimaryText", true) ? 1 : 0);
  CheckTextIncludeSecondary.SetValue(ports_.Prefs().GetBoolFromPrefFile(key, "ExtractSecondaryText", true) ? 1 : 0);
  CheckTextIncludeNotes.SetValue(ports_.Prefs().GetBoolFromPrefFile(key, "ExtractNotesText", true) ? 1 : 0);
  changed_ = false;
  loading_ = false;
}

// Checks the choice, saves it, extracts, then unloads. The choice is saved before the extraction,
// so it is kept even when no text is found.
void frmExtractText::OKButtonClick() {
  const bool primary = CheckTextIncludePrimary.Value() == 1;
  const bool secondary = CheckTextIncludeSecondary.Value() == 1;
  const bool notes = CheckTextIncludeNotes.Value() == 1;
  std::string prompt;
  // Text notes alone are refused, since they only accompany primary or secondary text. Returning
  // before Hide leaves the dialog open for another choice.
  if (!primary && !secondary) {
    ports_.Dialogs().ZNDLBox(
        "To extract text, select \"Primary Text\" or \"Secondary Text\", or both.", &prompt, 0, 16,
        0, this);
    return;
  }
  Hide();
  if (changed_) {
    const std::string key = ExtractTextKey();
    ports_.Prefs().SaveToPrefFile(key, "ExtractPrimaryText", zt::vb::BoolText(primary));
    ports_.Prefs().SaveToPrefFile(key, "ExtractSecondaryText", zt::vb::BoolText(secondary));
    ports_.Prefs().SaveToPrefFile(key, "ExtractNotesText", zt::vb::BoolText(notes));
  }
  const int16_t doc = ports_.ActiveDocTag();
  // Taken before the extraction so that the message below names the source document, whichever one
  // is active afterwards.
  const std::string caption = ports_.Caption(doc);
  if (ports_.ExtractText(notes, secondary, primary) > 0) {
    // The tag is asked for again because the extraction makes a new document; doc still holds the
    // tag of the source.
    ports_.StartAutoSpell(ports_.ActiveDocTag());
  } else {
    const char* what = primary && secondary ? "text." : primary ? "primary text." : "secondary text.";
    ports_.Dialogs().ZNDLBox("\"" + caption + "\" does not contain any " + what, &prompt, 0, 16, 0,
                             this);
  }
  Unload();
}

}  // namespace Extraction
