// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_SCANNINGPANE_H
#define APP_OPTIONS_SCANNINGPANE_H

// The Scanning pane: scanner brightness, the repeated-scan delay, the page
// orientation on the scanner, the recognition engine and language, the
// recognition extras, the scanner's own dialog and the confidence
// threshold below which recognised words count as doubtful.

#include <array>
#include <cstdint>
#include <string>

#include "app/options/frmoptions.h"
#include "platform/forms/lists.h"

namespace Options {

// The slider position (0-100) of a brightness (-1000..1000), halves to
// the even neighbour, and back.
int BrightnessToSlider(int brightness);
int SliderToBrightness(int position);

class ScanningPane : public OptionsPane {
 public:
  ScanningPane(frmOptions& form, zt::forms::Frame& frame);
  void Init() override;
  void Save() override;

  void InitScanningCombos();
  void SelectCurrentOCREngine();
  // Refills the language list with the languages of the pane's engine
  // and selects the pane's language; force: even when that engine is the
  // one in force.
  void GetScanningLanguages(bool force);
  // False when the typed threshold was refused.
  bool ValidateConfidenceThreshold();
  // The reading pane chose a language the scanning language follows.
  void FollowReadingLanguage(const std::string& name);

  zt::forms::Slider& sdrBrightness;
  zt::forms::TextBox& txtBrightness;
  zt::forms::CommandButton& cmdDefaultBrightness;
  zt::forms::CheckBox& chkSaveBrite;
  zt::forms::Slider& sdrBatchInterval;
  zt::forms::TextBox& txtBatchInterval;
  zt::forms::CommandButton& cmdDefaultBatchInterval;
  zt::forms::ComboBox &icPageOrientation, &comboOCREngine, &comboScanLanguage;
  zt::forms::Label& lblScanLanguage;
  zt::forms::CheckBox &chkScanLangFollows, &chkColumns, &chkDisplayNewScans, &chkDeskew, &chkDespeckle,
      &chkBlockThreshold, &chkWhiteOnBlack, &chkTWAINUI;
  zt::forms::TextBox& txtMyConfidence;

  struct Values {
    bool columns = true, showNewScans = true, deskew = true, despeckle = false, blockThreshold = false,
         twainUI = false, whiteOnBlack = false, saveBrightness = true, languageFollows = true;
    int16_t brightness = 0, batchInterval = 15, orientation = 5, engine = 1, confidence = 95;
    std::string language;
  } v;
  // Each engine's position in the engine list, -1 when not listed.
  std::array<int16_t, 4> OCREngineListPositions{-1, -1, -1, -1};

 private:
  enum Setting {
    kColumns, kShowNewScans, kWhiteOnBlack, kDespeckle, kDeskew, kSaveBrightness, kBrightness, kBatch,
    kLanguage, kBlockThreshold, kEngine, kOrientation, kTwainUI, kFollows, kConfidence, kSettingCount
  };
  void Changed(Setting s);
  frmOptions& f_;
  bool flags_[kSettingCount] = {};
};

// Shown at most once in a run of the program.
extern bool AutoRotateWarningShown;

}  // namespace Options

#endif  // APP_OPTIONS_SCANNINGPANE_H
