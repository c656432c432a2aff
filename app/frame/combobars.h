// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_COMBOBARS_H
#define APP_FRAME_COMBOBARS_H

// The reading side of the frame's two combo bars: read mode, reading unit,
// the speed, zoom and page groups, the speaker list and the language list.
// Every control stands once in each bar (copy 0 in pctTB2 with the reading
// row on top, copy 1 in pctTB3 with it second, its names ending in "2");
// both copies run one procedure, which first copies the new value into the
// other copy under app::ComboUpdateDepth.
//
// The document windows' answers come from the modes' facts; the
// rest (the active window, the page view's zoom, the voices, reading) from
// the frame's neighbours.  The zoom spin buttons run the zoom menu
// commands.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/pageview/viewstate.h"

namespace zt::forms {
class ComboBox;
class CommandButton;
class Control;
class Frame;
class TextBox;
class Timer;
class ToolBar;
}  // namespace zt::forms

namespace app {

class FrameControls;

// Raised while code sets the bars' lists; the bars' click procedures do
// nothing meanwhile.
extern int16_t ComboUpdateDepth;

}  // namespace app

namespace mainframe {

class frmMDI;

// --- Plain rules of the boxes ------------------------------------------------

// A typed page: trimmed; "(n)", physical page n, gives its displayed
// number n + offset (0 or less for front matter); a leading "-" is
// refused; a plain number m gives m; "0" and "(0)" are refused.  False
// when refused.
bool ConvertPageNum(std::string_view text, int32_t& page, int32_t offset);
// Two or three digits followed by "%".
bool IsZoomPercentText(std::string_view text);
// A number as the boxes take it (blanks around allowed); false for anything else.
bool ParseNumber(std::string_view text, double& value);
// The writing-font list of the screen's text fonts: a blank entry first
// (a selection of mixed fonts), then the names sorted without regard to
// case, each once, without the system's own fonts that are no writing
// fonts ("Fixedsys", "System", ...).
std::vector<std::string> WritingFontEntries(const std::vector<std::string>& textFonts);
// The index of the entry equal to name without regard to case; 0 (the
// blank entry) when none is.
int EntryIndexNoCase(const std::vector<std::string>& entries, const std::string& name);

// The spin buttons that repeat while held.
enum SpinKind : int16_t { kSpinNone = -1, kSpinSpeedUp = 1, kSpinSpeedDown = 2, kSpinZoomIn = 3, kSpinZoomOut = 4 };

// One bar's copy of the controls.
struct ComboBarControls {
  zt::forms::ComboBox* comboReadMode = nullptr;
  zt::forms::ComboBox* comboReadBy = nullptr;
  zt::forms::Frame* pctWPM = nullptr;
  zt::forms::CommandButton* spnWPMDown = nullptr;
  zt::forms::CommandButton* spnWPMUp = nullptr;
  zt::forms::TextBox* txtWPM = nullptr;
  zt::forms::Frame* pctZoom = nullptr;
  zt::forms::CommandButton* spnZoomOut = nullptr;
  zt::forms::CommandButton* spnZoomIn = nullptr;
  zt::forms::ComboBox* comboZoom = nullptr;
  zt::forms::Frame* pctPage = nullptr;
  zt::forms::CommandButton* cmdFirstPage = nullptr;
  zt::forms::CommandButton* spnPageDown = nullptr;
  zt::forms::CommandButton* spnPageUp = nullptr;
  zt::forms::TextBox* txtPage = nullptr;
  zt::forms::CommandButton* cmdLastPage = nullptr;
  zt::forms::ComboBox* comboLanguage = nullptr;
  zt::forms::ComboBox* comboReadingVoice = nullptr;
  // The thumbnail buttons and the writing controls; their names end in
  // "2" on combo bar one (copy 0).
  zt::forms::ToolBar* tlbReading = nullptr;
  zt::forms::ComboBox* comboWritingFont = nullptr;
  zt::forms::ComboBox* comboWritingFontSize = nullptr;
  zt::forms::ToolBar* tlbWritingFontStyle = nullptr;
  zt::forms::ComboBox* comboTextAlignment = nullptr;
  zt::forms::ComboBox* comboLineSpacing = nullptr;
  zt::forms::ToolBar* tlbWriting = nullptr;
  // The control of combo item 1-14 on this bar; null outside.
  zt::forms::Control* Item(int item) const;
};

// The controls on the frame's two combo bars, and their procedures.  One
// per frame: made before the frame's load (whose steps build the lists and
// reset the spin buttons), it attaches itself to the frame, installs
// itself as the modes' frame controls, and takes both back when it goes.
class ComboBars {
 public:
  explicit ComboBars(frmMDI& frame);
  ~ComboBars();
  ComboBars(const ComboBars&) = delete;
  ComboBars& operator=(const ComboBars&) = delete;

  // Copy 0 (pctTB2) or 1 (pctTB3).
  ComboBarControls& Bar(int copy);
  zt::forms::Timer& tmrSpinRepeat();

  // What the page view, the speech services and the modes set and read.
  // Both speed boxes, written under the depth (no click procedure runs).
  void SetSpeedOnToolbar(int32_t wordsPerMinute);
  void SetSpeedText(const std::string& text);
  std::string SpeedText() const;
  void SetZoomText(const std::string& text);
  std::string ZoomText() const;
  // Fills both zoom lists, keeping their text.
  void SetZoomList(const std::vector<std::string>& entries);
  void SetZoomEnabled(bool enabled);
  void SetPageText(const std::string& text);
  std::string PageText() const;
  void SetTBPageNumber(int32_t page, int32_t offset);
  // Enables every page control of both bars; the page buttons show the
  // first and last shown page numbers while enabled, "F" and "L" otherwise.
  void EnablePageSelection(bool enable, int32_t firstShown, int32_t lastShown);
  // Whether the shown document's pages can be chosen (a typed page number
  // goes to its page only then).
  bool PageSelectionEnabled() const { return pageSelectionEnabled_; }
  void SetPageSelectionEnabled(bool enabled) { pageSelectionEnabled_ = enabled; }
  // The two halves of it: the page controls' enabling, the page buttons' captions.
  void EnablePageControls(bool enable);
  void SetPageCaptions(const std::string& first, const std::string& last);
  void SetLastPageCaption(const std::string& last);
  // A page count on the last-page buttons ("12", "(2)"), not "L".
  bool LastPageShowsNumber() const;
  // Any control of the bars by name ("comboReadBy2"), null when none.
  zt::forms::ComboBox* Combo(std::string_view name) const;
  // The bars' controls by name, as the modes enable them.
  app::FrameControls& Controls();

  // The lists.
  void BuildMDICombos();
  void BuildMDILanguageCombos();
  void BuildMDIVoiceCombos(int16_t forLangId, bool forceRebuild);
  // Both language lists show a language (its name appended to both when
  // they lack it), and the voice lists are those of the language.
  void ShowLanguage(int32_t language, const std::string& name);
  // The voice number of every entry of the speaker lists.
  const std::vector<int16_t>& SpeakerVoiceNumbers() const;

  // The click procedures.
  void ReadModeClicked(int index);
  void ReadByClicked(int index);
  void MDIVoiceComboClicked(int copy);
  void ComboLanguageClicked(int index);
  void WPMDownClicked();
  void WPMUpClicked();
  void WPMTextEntered(const std::string& text, bool silent);
  // The close applies a speed typed but not yet taken.
  void ApplyTypedSpeed(bool silent);
  void ZoomInClicked(const std::string& text);
  void ZoomOutClicked(const std::string& text);
  void ComboZoomClicked(const std::string& text);
  void FirstPageClicked();
  void PreviousPageClicked();
  void NextPageClicked();
  void LastPageClicked();
  void PageTextEntered(const std::string& text);

  // Held spin buttons.
  void ResetSpinRepeat();
  void StartSpinRepeat(int16_t kind);
  void StopSpinRepeat();
  // x, y: the pointer in twips relative to the held button.
  void TrackSpinPointer(int16_t kind, int32_t x, int32_t y);
  int16_t SpinRepeatKind() const;
  bool SpinRepeatPaused() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  bool pageSelectionEnabled_ = false;
};

}  // namespace mainframe

#endif  // APP_FRAME_COMBOBARS_H
