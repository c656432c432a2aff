// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_EDITORPORTS_H
#define APP_ZONES_EDITORPORTS_H

// What the zone editor and the header/footer editor need of the program:
// the active image window (its marks drawn over the page, its rubber
// band, its scrolling), the page's recognition and tags, the frame's
// commands, status bar and questions.  The program fills it over the
// document windows; tests fill it with fakes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frameface/commandids.h"
#include "app/zones/zonetable.h"

namespace app {
class Dialogs;
}
namespace zt::ocr {
class OcrPage;
}

namespace zones {

struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The window's rubber band: 0 off, 1 waiting for the first corner, 2
// being drawn, 3 drawn and adjustable.
inline constexpr int16_t kBandOff = 0;
inline constexpr int16_t kBandWaiting = 1;
inline constexpr int16_t kBandDrawing = 2;
inline constexpr int16_t kBandDrawn = 3;

enum class Scroll { kPageUp, kPageDown, kPageLeft, kPageRight };

// The part of the page the window shows: its zoom (window units per page
// pixel), the scroll position and height of the view in window units.
struct ViewArea {
  double zoom = 1.0;
  int32_t top = 0, height = 0;
};

class EditorPorts {
 public:
  virtual ~EditorPorts() = default;

  // ---- the program
  virtual int16_t ActiveDocTag() = 0;
  // The background queue is recognising.
  virtual bool QueueRecognizing() = 0;
  // A modal dialog is open, or an edit field of the main window has the
  // keyboard focus: the editors' keys rest.
  virtual bool KeysResting() = 0;
  // The user's setting that leaves the zone editor without asking.
  virtual bool ZoneEditorWarningDisabled() = 0;
  virtual void StopReading() = 0;
  // The spoken-word magnifier leaves the page the editor is on.
  virtual void HideMagnifier() = 0;
  // Once per run, when the scanning and reading languages differ.
  virtual void WarnScanLanguageMismatch() = 0;
  virtual void Speak(const std::string& text) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
  // The program's message box: 1 OK, 2 Cancel, 6 Yes, 7 No.  buttons 0
  // OK, 1 OK/Cancel, 3 Yes/No/Cancel; icon 48 exclamation, 64 information.
  virtual int16_t Ask(const std::string& text, int buttons, int icon) = 0;
  // The message box the zone properties dialog's messages show in.
  virtual app::Dialogs& Dialogs() = 0;
  // The mode's commands and toolbar button checked; the mode's bit of the
  // program's state.
  virtual void CheckZoneCommands(bool on) = 0;
  virtual void CheckHFCommands(bool on) = 0;
  virtual void SetZoneEditorState(bool on) = 0;
  virtual void SetHFEditorState(bool on) = 0;
  // An entry of the page's pop-up menu (the command bar's tool of that id)
  // enabled or disabled, shown or hidden.
  virtual void EnableCommand(app::CommandId id, bool enabled) = 0;
  virtual void ShowCommand(app::CommandId id, bool shown) = 0;
  // The key help and properties dialogs, modal.
  virtual void ShowZoneHelp() = 0;
  virtual void ShowHFHelp() = 0;
  virtual void ShowZoneProps() = 0;

  // ---- the window
  // The mode's window is open and active (again, as when a dialog of the
  // mode closed).
  virtual bool WindowActive(int16_t doc) = 0;
  virtual bool Displaying150DPIColor(int16_t doc) = 0;
  // Focus, highlighter off, note anchors off the page, caption refreshed.
  virtual void EnterWindowMode(int16_t doc) = 0;
  // The notes drawn again, the word selection redrawn, the caption and
  // pointer restored, the zoom shown.
  virtual void LeaveWindowMode(int16_t doc) = 0;
  // The zone editor comes on the page: the words of its word layer are
  // kept, to compare them with the page's next recognition.
  virtual void CacheOCREdits(int16_t doc) = 0;
  // The page has highlights, footnotes, voice notes or bookmarks the
  // editor would lose (the guard shows its own message): refuse the mode.
  virtual bool RefuseIfPageMarked(int16_t doc) = 0;
  // The page's language marks would be lost: true when the user agrees
  // (or there are none).
  virtual bool ConfirmLoseLangTags(int16_t doc) = 0;
  // The editors' marks drawn over the page.
  virtual void RemoveTempAnnotations(int16_t doc) = 0;
  virtual void AddRectangle(int16_t doc, const Box& box, uint32_t rgb) = 0;
  // A zone's number, black bold text in box.
  virtual void AddZoneLabel(int16_t doc, const Box& box, const std::string& text) = 0;
  virtual void SetToolTip(int16_t doc, const std::string& text) = 0;
  // Leaves the rubber band and redraws the page's view.
  virtual void ImageViewChanged(int16_t doc) = 0;
  // The rubber band over box in the given state (the image-area selector
  // on), drawn without scrolling.
  virtual void StartRubberBand(int16_t doc, const Box& box, int16_t state) = 0;
  virtual int16_t RubberBandState() = 0;
  virtual void SetRubberBandState(int16_t state) = 0;
  // The band's corners, ordered, in page pixels of the shown picture.
  virtual Box RubberBand() = 0;
  virtual ViewArea ShownArea(int16_t doc) = 0;
  // Scrolls the view to y, in window units.
  virtual void ScrollViewTo(int16_t doc, int32_t y) = 0;
  virtual void ScrollPage(int16_t doc, Scroll how) = 0;
  // Shows page (from 1) of the document.
  virtual void GoToPage(int16_t doc, int32_t page) = 0;
  virtual void RightButtonPopup(int16_t doc) = 0;
  virtual void MarkVeryDirty(int16_t doc) = 0;
  // The caret back to the page's first word, the reading text built anew.
  virtual void ResetPageSelection(int16_t doc) = 0;

  // ---- the page's recognition and tags
  // The window's OCR page; null when it has none.
  virtual std::shared_ptr<zt::ocr::OcrPage> OcrPage(int16_t doc) = 0;
  virtual std::string PageTagValue(int16_t doc, const std::string& key) = 0;
  virtual void SetPageTagValue(int16_t doc, const std::string& key, const std::string& value) = 0;
  virtual std::string DocTagValue(int16_t doc, const std::string& key) = 0;
  virtual void SetDocTagValue(int16_t doc, const std::string& key, const std::string& value) = 0;
  // Every page of the document's section (1..PageCount) by number; the
  // shown page's number; the shown picture's size in page pixels.
  virtual int32_t PageCount(int16_t doc) = 0;
  virtual int32_t CurrentPageNumber(int16_t doc) = 0;
  virtual std::string PageTagValueAt(int16_t doc, int32_t page, const std::string& key) = 0;
  virtual void SetPageTagValueAt(int16_t doc, int32_t page, const std::string& key,
                                 const std::string& value) = 0;
  virtual int32_t ImageWidth(int16_t doc) = 0;
  virtual int32_t ImageHeight(int16_t doc) = 0;
  virtual std::vector<ZoneEditor::OverrideNote> InvisibleNotes(int16_t doc) = 0;
  // The page's invisible notes become these, stored with the page's marks.
  virtual void ReplaceInvisibleNotes(int16_t doc, const std::vector<ZoneEditor::OverrideNote>& notes) = 0;
  // Before the page's template is rewritten: a colour page keeps its
  // recognition as it was in its second stream.
  virtual void KeepOriginalRecognition(int16_t doc) = 0;
  // The zones are in the page's template: mark the page waiting for
  // re-recognition and queue it with its zones.  False when it could not be queued.
  virtual bool QueueWithZones(int16_t doc) = 0;
};

// Scrolls the window so that a mark at top (page pixels) shows, a little
// below the view's top, when it is out of view.
void ScrollToShow(EditorPorts& ports, int16_t doc, int32_t top);

}  // namespace zones

#endif  // APP_ZONES_EDITORPORTS_H
