// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_IMAGEPANES_H
#define APP_OPTIONS_IMAGEPANES_H

// The Image pane (how page images look: reading, selection, caret and
// background colours, outlines, caret width, default fit, note markers,
// fill-in-the-blanks, line breaks) and the Magnifier pane (the spoken-word
// magnifier's colours and font, with a sample).

#include <cstdint>
#include <string>

#include "app/options/frmoptions.h"
#include "platform/forms/lists.h"

namespace ATX45Lib {
class ATX45;
}

namespace Options {

class ImagePane : public OptionsPane {
 public:
  ImagePane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;
  // The reading, selection and caret choosers show outlined or plain
  // pictures.
  void SetImageColorsBoxed(bool boxed);

  zt::forms::ComboBox &icImageColors, &icSelection, &icBackground, &icCaretColor;
  zt::forms::CheckBox& chkBoxImage;
  zt::forms::Slider& sdrcaret;
  zt::forms::TextBox& txtCaret;
  zt::forms::CommandButton& cmdCaretDefault;
  zt::forms::ComboBox &comboDefaultFit, &comboAnchorSize, &comboFIBOption;
  zt::forms::CheckBox& chkLineBreaks;

  struct Values {
    int16_t scheme = 1, selection = 11, background = 15, caret = 12;
    bool boxed = false;
    int16_t caretWidth = 3, fit = 3, anchorSize = 0, fib = 0;
    bool lineBreaks = false;
  } v;

 private:
  enum Setting { kScheme, kSelection, kBackground, kFit, kBoxed, kLineBreaks, kCaretWidth, kCaret,
                 kAnchor, kFib, kSettingCount };
  void Changed(Setting s);
  void InitImageCombos();
  frmOptions& f_;
  bool flags_[kSettingCount] = {};
};

class MagnifierPane : public OptionsPane {
 public:
  MagnifierPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;
  void BuildMagFontList();
  void UpdateMagDisplay();

  zt::forms::ComboBox &icMagTextColor, &icMagBackColor, &comboMagFont;
  zt::forms::CheckBox& chkMagImage;
  ATX45Lib::ATX45& txtMagPreview;

  struct Values {
    int16_t text = 0, background = 15;
    std::string font = "Arial";
    bool image = false;
  } v;

 private:
  enum Setting { kMagText, kMagBack, kMagFont, kMagImage, kSettingCount };
  void Changed(Setting s);
  frmOptions& f_;
  bool flags_[kSettingCount] = {};
};

}  // namespace Options

#endif  // APP_OPTIONS_IMAGEPANES_H
