// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_FRMWORDPREDICTION_H
#define APP_PREDICTION_FRMWORDPREDICTION_H

// The prediction window "Word Prediction": a column of numbered word boxes
// under a header (the pin that switches caret following, the hint and the
// Train button), beside the caret or where the user put it.  A word is
// chosen with its number button, a double click, a digit or another key
// typed in a box; it goes to the module's WPReplace.  The boxes grow in
// five steps as the window is widened; the window keeps its geometry and
// its number of rows in the user's settings and keeps itself on screen,
// never over the caret's line while there is room.
//
// The word boxes are read-only boxes that draw themselves; a box reached
// by the user's own keys or mouse speaks its word.  UI thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/prediction/predictionports.h"
#include "app/prediction/windowrules.h"
#include "app/prediction/wpmodule.h"
#include "platform/forms/form.h"

namespace zt::forms {
class CommandButton;
class HostedControl;
class Label;
class PictureBox;
class StatusBar;
}  // namespace zt::forms

namespace WPModule {

class frmWordPrediction : public zt::forms::Form, public PredictionWindow {
 public:
  frmWordPrediction(WordPrediction& module, PredictionPorts ports);
  ~frmWordPrediction() override;

  // PredictionWindow.
  int32_t BoxCount() const override;
  int32_t FilledCount() const override;
  void AddWordToDialog(const std::string& word, int32_t& index) override;
  void ClearDialog(int32_t first) override;
  std::string BoxWord(int32_t index) const override;
  void SetFocusToWP() override;
  void TrackCursor() override;
  void TrackCursorNote(NoteBox* note) override;
  void ShowTopmost() override;
  void HideWindow() override;

  bool hasFocus() const;
  // Top and height of the caret's line in the active text box.
  void currentLineTopHeight(int32_t& top, int32_t& height);
  void WPSetWindowPosition(int32_t y, int32_t x, int32_t lineHeight);

  // The controls.
  zt::forms::CommandButton& NumBut(int32_t i);
  zt::forms::HostedControl& WordBox(int32_t i);
  zt::forms::CommandButton& EditButton();
  zt::forms::Label& lblType();
  zt::forms::PictureBox& pinIn();
  zt::forms::PictureBox& pinOut();
  bool RowShown(int32_t i) const;
  const std::array<WPSizeLevel, 5>& SizeLevels() const { return levels_; }
  int LevelInForce() const { return level_; }
  // Twips the header row needs beyond the design on this desktop.
  int32_t HeaderWidening() const { return wider_; }
  // The font size of the words now.
  double WordFontSize() const;
  bool WordsBold() const;

  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

  struct Box;

 private:
  void FormBuild();
  void FormResize();
  void FirstPlacement();
  void LayoutRows(int level, int32_t newBoxWidth);
  // Caption, frame and a share of the status bar: what the rows may not use.
  int32_t FrameAllowance() const;
  void Choose(int32_t index);
  void ChooseFromButton(int32_t index);
  void BoxDoubleClick(int32_t index);
  void BoxChar(int32_t index, uint32_t c);
  bool BoxKey(int32_t index, int keyCode, int shift);
  void BoxFocus(int32_t index, bool in);
  void SpeakBox(int32_t index);
  void FocusBox(int32_t index);
  void TrainClick();
  void PinClick(bool followNow);
  void ShowPins();
  void FitHeaderToDesktop();
  std::string StudySetting(const char* name, const std::string& fallback);
  PredictionDocuments& Docs();
  PredictionFrame& Frame();
  app::Voice& Speech();
  PredictionVocabulary& Vocabulary();

  WordPrediction& module_;
  PredictionPorts ports_;
  WindowDesign design_;
  std::array<WPSizeLevel, 5> levels_{};
  std::vector<std::unique_ptr<Box>> boxes_;
  std::vector<zt::forms::CommandButton*> buttons_;
  zt::forms::CommandButton* train_ = nullptr;
  zt::forms::Label* hint_ = nullptr;
  zt::forms::PictureBox* pinIn_ = nullptr;
  zt::forms::PictureBox* pinOut_ = nullptr;
  zt::forms::StatusBar* status_ = nullptr;
  int32_t boxCount_ = 0;
  int32_t filled_ = 0;
  int32_t minWidth_ = 2055;
  // What the header row and the title need beyond the design on this
  // desktop (its fonts draw wider than the design's): the window, the hint
  // and the word boxes are that much wider, the Train button that much
  // further right.
  int32_t wider_ = 0;
  int32_t baseWidth_ = 2760, lastWidth_ = 2760, baseBoxWidth_ = 2190;
  int level_ = 1;
  bool built_ = false;
  bool placed_ = false;
  bool userFocus_ = false;
  bool boxFocus_ = false;
  bool trainFocus_ = false;
  bool inResize_ = false;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_FRMWORDPREDICTION_H
