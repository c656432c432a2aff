// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_FRMSTICKYOPTIONS_H
#define APP_EXTRACTION_FRMSTICKYOPTIONS_H

// "Default Note Options": the user's default look, reading order and
// initial width of new sticky and text notes, with a sample of each.  OK
// and Apply offer the values to the open documents (a document with note
// options of its own keeps them), then set and save the defaults.  Each
// control speaks its label and value on focus and its new value on change.

#include <cstdint>
#include <string>
#include <vector>

#include "app/extraction/notedefaults.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace app {
class Dialogs;
}
namespace PrefFileModule {
class PrefFiles;
}

namespace Extraction {

class StickyOptionsPorts {
 public:
  virtual ~StickyOptionsPorts() = default;
  // The main window's writing-font list, in its order (its blank entry
  // included), and whether its size list has entries.
  virtual std::vector<std::string> WritingFonts() = 0;
  virtual bool WritingSizesListed() = 0;
  virtual void SpeakButtonName(const std::string& text) = 0;
  // The warning that can be switched off ("User" group, valueName).
  virtual void DisplayWarning(const std::string& message, const std::string& valueName,
                              const std::string& caption) = 0;
  // Every open document window is offered the values as the user's
  // defaults; the shown notes are redrawn.
  virtual void OfferToWindows(const app::NoteOptionValues& values) = 0;
  virtual uint32_t Rgb(int16_t colourNumber) = 0;
  virtual int16_t RulerUnits() = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The message box the dialog's question shows in.
  virtual app::Dialogs& Dialogs() = 0;
  // The user's preference files, where the options are kept.
  virtual PrefFileModule::PrefFiles& Prefs() = 0;
};

// A width text in the shown unit (inches, or centimetres for units 1) as
// 1/300 inch: 1 to 16382, and two of the unit for a text that is no number.
int16_t WidthFromText(const std::string& text, int16_t rulerUnits);

class frmStickyOptions : public zt::forms::Form {
 public:
  frmStickyOptions(NoteDefaultOptions& model, StickyOptionsPorts& ports);
  ~frmStickyOptions() override;

  void OnLoad() override;

  zt::forms::Frame& fraSticky;
  zt::forms::Label& lblStickyFont;
  zt::forms::ComboBox& comboStickyFont;
  zt::forms::Label& lblStickyFontSize;
  zt::forms::ComboBox& comboStickyFontSize;
  zt::forms::CheckBox& chkStickyFontBold;
  zt::forms::CheckBox& chkStickyFontItalic;
  zt::forms::Label& lblStickyForeColor;
  zt::forms::ComboBox& comboStickyForeColor;
  zt::forms::Label& lblStickyBackColor;
  zt::forms::ComboBox& comboStickyBackColor;
  zt::forms::Label& lblStickyReadingOrder;
  zt::forms::ComboBox& comboStickyReadingOrder;
  zt::forms::Frame& fraStickySample;
  zt::forms::TextBox& txtStickySample;
  zt::forms::Frame& fraStickyWidth;
  zt::forms::OptionButton& optInitStickyWid0;
  zt::forms::OptionButton& optInitStickyWid1;
  zt::forms::TextBox& txtStickyWid;
  zt::forms::Label& lblStickyWidUnits;

  zt::forms::Frame& fraText;
  zt::forms::Label& lblTextFont;
  zt::forms::ComboBox& comboTextFont;
  zt::forms::Label& lblTextFontSize;
  zt::forms::ComboBox& comboTextFontSize;
  zt::forms::CheckBox& chkTextFontBold;
  zt::forms::CheckBox& chkTextFontItalic;
  zt::forms::Label& lblTextForeColor;
  zt::forms::ComboBox& comboTextForeColor;
  zt::forms::Label& lblTextReadingOrder;
  zt::forms::ComboBox& comboTextReadingOrder;
  zt::forms::Frame& fraTextSample;
  zt::forms::TextBox& txtTextSample;
  zt::forms::Frame& fraTextWidth;
  zt::forms::OptionButton& optInitTxtWid0;
  zt::forms::OptionButton& optInitTxtWid1;
  zt::forms::TextBox& txtTextWid;
  zt::forms::Label& lblTxtWidUnits;

  zt::forms::Label& lblDirections;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdApply;
  zt::forms::CommandButton& cmdHelp;

  // OK's and Apply's work: false when the user declined the same-colour
  // question (nothing changed then).
  bool SaveChanges();

 private:
  void SomethingChanged();
  void UpdateSampleDisplays();
  void StickyDefaultValues();
  void SetupInitialWidths();
  void SetWidthMode(bool sticky, bool manual);
  void Speak(const std::string& text);
  app::NoteOptionValues Shown() const;

  NoteDefaultOptions& model_;
  StickyOptionsPorts& ports_;
  bool loading_ = false;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_FRMSTICKYOPTIONS_H
