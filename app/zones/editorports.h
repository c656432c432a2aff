// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_EDITORPORTS_H
#define APP_ZONES_EDITORPORTS_H

// What the zone editor and the header/footer editor need of the program:
// the active image window (its marks drawn over the page, its rubber
// band, its scrolling), the page's recognition and tags, the frame's
// commands, status bar and questions.  The program fills it over the
// document windows; tests fill it with fakes.  Every member has a
// do-nothing answer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/zones/zonetable.h"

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

class EditorPorts {
 public:
  virtual ~EditorPorts() = default;

  // ---- the program
  virtual int16_t ActiveDocTag() { return 0; }
  // The background queue is recognising.
  virtual bool QueueRecognizing() { return false; }
  // A modal dialog is open, or an edit field of the main window has the
  // keyboard focus: the editors' keys rest.
  virtual bool KeysResting() { return false; }
  virtual void StopReading() {}
  virtual void Speak(const std::string& text) { (void)text; }
  virtual void SetStatusText(const std::string& text) { (void)text; }
  virtual void ClearStatusText() {}
  // The program's message box: 1 OK, 2 Cancel, 6 Yes, 7 No.  buttons 0
  // OK, 1 OK/Cancel, 3 Yes/No/Cancel; icon 48 exclamation, 64 information.
  virtual int16_t Ask(const std::string& text, int buttons, int icon) {
    return (void)text, (void)icon, static_cast<int16_t>(buttons == 3 ? 6 : 1);
  }
  // The mode's commands and toolbar button checked; the mode's bit of the
  // program's state.
  virtual void CheckZoneCommands(bool on) { (void)on; }
  virtual void CheckHFCommands(bool on) { (void)on; }
  virtual void SetZoneEditorState(bool on) { (void)on; }
  virtual void SetHFEditorState(bool on) { (void)on; }
  // The key help and properties dialogs, modal.
  virtual void ShowZoneHelp() {}
  virtual void ShowHFHelp() {}
  virtual void ShowZoneProps() {}

  // ---- the window
  virtual bool Displaying150DPIColor(int16_t doc) { return (void)doc, false; }
  // Focus, highlighter off, note anchors off the page, caption refreshed.
  virtual void EnterWindowMode(int16_t doc) { (void)doc; }
  // The notes drawn again, the word selection redrawn, the caption and
  // pointer restored, the zoom shown.
  virtual void LeaveWindowMode(int16_t doc) { (void)doc; }
  // The zone editor comes on the page: the words of its word layer are
  // kept, to compare them with the page's next recognition.
  virtual void CacheOCREdits(int16_t doc) { (void)doc; }
  // The page has highlights or notes the editor would lose (the guard
  // shows its own message): refuse the mode.
  virtual bool RefuseIfPageMarked(int16_t doc) { return (void)doc, false; }
  // The editors' marks drawn over the page.
  virtual void RemoveTempAnnotations(int16_t doc) { (void)doc; }
  virtual void AddRectangle(int16_t doc, const Box& box, uint32_t rgb) { (void)doc, (void)box, (void)rgb; }
  virtual void AddZoneLabel(int16_t doc, int32_t left, int32_t top, const std::string& text) {
    (void)doc, (void)left, (void)top, (void)text;
  }
  virtual void SetToolTip(int16_t doc, const std::string& text) { (void)doc, (void)text; }
  // Leaves the rubber band and redraws the page's view.
  virtual void ImageViewChanged(int16_t doc) { (void)doc; }
  // The rubber band over box in the given state (the image-area selector
  // on), drawn without scrolling.
  virtual void StartRubberBand(int16_t doc, const Box& box, int16_t state) {
    (void)doc, (void)box, (void)state;
  }
  virtual int16_t RubberBandState() { return kBandOff; }
  virtual void SetRubberBandState(int16_t state) { (void)state; }
  // The band's corners, ordered, in page pixels of the shown picture.
  virtual Box RubberBand() { return {}; }
  // Scrolls the page so that a mark at top shows, when it is out of view.
  virtual void ScrollToShow(int16_t doc, int32_t top) { (void)doc, (void)top; }
  virtual void ScrollPage(int16_t doc, Scroll how) { (void)doc, (void)how; }
  virtual void RightButtonPopup(int16_t doc) { (void)doc; }
  virtual void MarkVeryDirty(int16_t doc) { (void)doc; }
  // The caret back to the page's first word, the reading text built anew.
  virtual void ResetPageSelection(int16_t doc) { (void)doc; }

  // ---- the page's recognition and tags
  // The window's OCR page; null when it has none.
  virtual std::shared_ptr<zt::ocr::OcrPage> OcrPage(int16_t doc) { return (void)doc, nullptr; }
  virtual std::string PageTagValue(int16_t doc, const std::string& key) { return (void)doc, (void)key, ""; }
  virtual void SetPageTagValue(int16_t doc, const std::string& key, const std::string& value) {
    (void)doc, (void)key, (void)value;
  }
  virtual std::string DocTagValue(int16_t doc, const std::string& key) { return (void)doc, (void)key, ""; }
  virtual void SetDocTagValue(int16_t doc, const std::string& key, const std::string& value) {
    (void)doc, (void)key, (void)value;
  }
  // Every page of the document's section (1..PageCount) by number; the
  // shown page's number; the shown picture's size in page pixels.
  virtual int32_t PageCount(int16_t doc) { return (void)doc, 0; }
  virtual int32_t CurrentPageNumber(int16_t doc) { return (void)doc, 0; }
  virtual std::string PageTagValueAt(int16_t doc, int32_t page, const std::string& key) {
    return (void)doc, (void)page, (void)key, "";
  }
  virtual void SetPageTagValueAt(int16_t doc, int32_t page, const std::string& key, const std::string& value) {
    (void)doc, (void)page, (void)key, (void)value;
  }
  virtual int32_t ImageWidth(int16_t doc) { return (void)doc, 0; }
  virtual int32_t ImageHeight(int16_t doc) { return (void)doc, 0; }
  virtual std::vector<ZoneEditor::OverrideNote> InvisibleNotes(int16_t doc) {
    (void)doc;
    return {};
  }
  // The page's invisible notes become these, stored with the page's marks.
  virtual void ReplaceInvisibleNotes(int16_t doc, const std::vector<ZoneEditor::OverrideNote>& notes) {
    (void)doc, (void)notes;
  }
  // Before the page's template is rewritten: a colour page keeps its
  // recognition as it was in its second stream.
  virtual void KeepOriginalRecognition(int16_t doc) { (void)doc; }
  // The zones are in the page's template: mark the page waiting for
  // re-recognition and queue it with its zones.  False when it could not be queued.
  virtual bool QueueWithZones(int16_t doc) { return (void)doc, false; }
};

}  // namespace zones

#endif  // APP_ZONES_EDITORPORTS_H
