// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_TEXTPANE_H
#define APP_OPTIONS_TEXTPANE_H

// The Text pane: how text documents look and how their reading highlight
// is drawn, their font, word spacing and automatic backup, with a preview
// of a sample sentence.

#include <cstdint>
#include <string>

#include "app/options/frmoptions.h"
#include "platform/forms/lists.h"

namespace ATX45Lib {
class ATX45;
}

namespace Options {

class TextPane : public OptionsPane {
 public:
  TextPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;

  // The presets of the four colour buttons (mask: word highlighting).
  void SetDefaultTextColors();
  void SetInverseTextColors();
  void SetMaskTextColors(bool wordHighlighting);
  void SetDefaultTextFont();
  void UpdatePreviewFonts();
  void UpdatePreviewColors();

  zt::forms::ComboBox &icTextColor, &icBackColor, &icWordHighlight, &icSectHighlight;
  zt::forms::ComboBox& comboTextHighlight;
  zt::forms::CommandButton &cmdDefaultColors, &cmdInverseColors, &cmdMask1Colors, &cmdMask2Colors;
  zt::forms::ComboBox &comboFont, &comboFontSize;
  zt::forms::CheckBox &chkBold, &chkItalic, &chkUnderline;
  zt::forms::CommandButton& cmdFontsDefault;
  zt::forms::TextBox& txtWordSpacing;
  zt::forms::CommandButton &spnWordSpacingDown, &spnWordSpacingUp;
  zt::forms::CheckBox& chkAutoBackupText;
  zt::forms::TextBox& txtAutoBackupTextInterval;
  ATX45Lib::ATX45& ATXPreviewColors;

  struct Values {
    int16_t text = 0, background = 15, word = 10, section = 14, mode = 1;
    std::string font = "Arial";
    int16_t size = 18;
    bool bold = true, italic = false, underline = false;
    int16_t spacing = 0;
    bool backup = true;
    int16_t interval = 5;
  } v;

 private:
  enum Setting {
    kTextColour, kBackColour, kWordColour, kSectionColour, kFont, kSize, kBold, kItalic,
    kUnderline, kMode, kSpacing, kBackup, kInterval, kSettingCount
  };
  void Changed(Setting s);
  void InitTextCombos();
  void ShowTextColorChoices();
  template <typename Set>
  void Preset(const char* spoken, int16_t mode, Set set);
  bool ValidateInterval();
  frmOptions& f_;
  bool flags_[kSettingCount] = {};
};

}  // namespace Options

#endif  // APP_OPTIONS_TEXTPANE_H
