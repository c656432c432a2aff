// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_WINDOWDOCUMENTS_H
#define APP_READING_ENGINE_WINDOWDOCUMENTS_H

// The engine's document port over the program's document windows: the
// active window, its rich-text box (text, selection, colours, caret), its
// image word selection through the page view, and page turning through
// the document model.  The page's words and the image highlight come from
// hooks, filled where the page view and the window's annotation lists are
// (until then a page reads as unrecognised and draws nothing).  The
// engine keeps the document it reads by its tag: each call turns the tag
// into its window once and hands the hooks the window; a tag that is no
// open window answers as a window without text, page or selection.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/reading/engine/readingports.h"

class frmChildDoc;
namespace app {
class DocModel;
class Documents;
}  // namespace app
namespace docwindow {
class WindowPageViewPorts;
}

namespace Reading {

class WindowDocuments : public ReadingDocuments {
 public:
  // The open-documents table outlives this object.
  explicit WindowDocuments(app::Documents& docs);

  std::function<ReadingPage(frmChildDoc& window)> pageWords;
  std::function<void(frmChildDoc& window, int32_t top, int32_t left, int32_t bottom, int32_t right,
                     uint32_t rgb, int16_t kind)>
      addHighlight;
  std::function<void(frmChildDoc& window, int16_t kind)> removeHighlights;
  // The page image's view and its scroll requests (null: it never scrolls).
  std::function<ImageView(frmChildDoc& window)> imageView;
  std::function<void(frmChildDoc& window, bool vertical, int32_t position)> scrollImage;
  // The lending program's or page's mirror of the reading (null: none).
  std::function<void(int16_t doc, int32_t start, int32_t length, int16_t colourNumber, bool unit)>
      lentHighlight;
  std::function<void(int16_t doc, int32_t start, int32_t length, bool unit)> lentUnHighlight;
  std::function<bool(int16_t doc, const std::string& text)> lentMessage;
  std::function<void(int16_t doc)> resetLentSelection;
  std::function<void(int16_t doc, int32_t start, int32_t length)> replaceLentSelection;
  // The page view's flag of the selection's moving end (null: always the end).
  std::function<bool()> selectionForward;
  std::function<void(bool forward)> setSelectionForward;
  // The page view told that reading starts in the window (null: nothing).
  std::function<void(frmChildDoc& window)> imageViewChanged;
  // Whether an application lends the window its text (null: none does).
  std::function<bool(int16_t doc)> attachedApp;
  // The spoken-word magnifier (null: none).
  ReadingMagnifier* magnifier = nullptr;

  ReadingMagnifier* Magnifier() override { return magnifier; }

  int16_t ActiveDocTag() override;
  // The frame's status bar, through the page view of the windows.
  void SetStatusText(const std::string& text);
  bool IsDisplayingPicture(int16_t doc) override;
  bool InEditUnderlyingText(int16_t doc) override;
  std::string EditUnderlyingSelectedWord(int16_t doc) override;
  std::string Caption(int16_t doc) override;
  bool BrowserDoc(int16_t doc) override;
  bool IsHelpFile(int16_t doc) override;
  bool IsDictionaryWindow(int16_t doc) override;
  bool HasAttachedApp(int16_t doc) override { return attachedApp && attachedApp(doc); }
  // The text box's selection; on a page image the selected words joined
  // as they read (a word broken at a line end as one), or the caret's word.
  std::string SelectedWord(int16_t doc) override;
  std::string TextBoxText(int16_t doc) override;
  int32_t TextSelStart(int16_t doc) override;
  int32_t TextSelLength(int16_t doc) override;
  void TextSelect(int16_t doc, int32_t start, int32_t length) override;
  void TextHighlight(int16_t doc, int32_t start, int32_t length, uint32_t rgb) override;
  void SetTextColorKeepHighlights(int16_t doc, int32_t start, int32_t length, uint32_t rgb) override;
  std::string SaveTextRange(int16_t doc, int32_t start, int32_t length) override;
  void RestoreTextRange(int16_t doc, int32_t start, int32_t length,
                        const std::string& saved) override;
  void HideCaretAt(int16_t doc, int32_t position) override;
  // Valid until the next call.
  TextLines* LinesOf(int16_t doc) override;
  void LentHighlight(int16_t doc, int32_t start, int32_t length, int16_t colourNumber, bool unit) override {
    if (lentHighlight) lentHighlight(doc, start, length, colourNumber, unit);
  }
  void LentUnHighlight(int16_t doc, int32_t start, int32_t length, bool unit) override {
    if (lentUnHighlight) lentUnHighlight(doc, start, length, unit);
  }
  bool LentMessage(int16_t doc, const std::string& text) override {
    return lentMessage && lentMessage(doc, text);
  }
  int32_t TextScrollVert(int16_t doc) override;
  void SetTextScrollVert(int16_t doc, int32_t value) override;
  int32_t TextAreaHeight(int16_t doc) override;
  int32_t TextCaretTop(int16_t doc) override;
  bool LowerPaneActive(int16_t doc) override;
  void ImageViewChangedNoNote(int16_t doc) override;
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override;
  void ResetAppSelection(int16_t doc) override {
    if (resetLentSelection) resetLentSelection(doc);
  }
  void ReplaceAppSelection(int16_t doc, int32_t start, int32_t length) override {
    if (replaceLentSelection) replaceLentSelection(doc, start, length);
  }
  void SetTextCaretWidth(int16_t doc) override;
  bool SelectionExtendsForward() override { return !selectionForward || selectionForward(); }
  void SetSelectionExtendsForward(bool forward) override {
    if (setSelectionForward) setSelectionForward(forward);
  }
  ReadingPage Page(int16_t doc) override;
  int32_t ImageSelStart(int16_t doc) override;
  int32_t ImageSelLength(int16_t doc) override;
  void SetImageSelection(int16_t doc, int32_t start, int32_t length) override;
  void StoreImageSelection(int16_t doc, int32_t start, int32_t length) override;
  void RemoveImageSelection(int16_t doc) override;
  void HighlightImageSelection(int16_t doc) override;
  void AddImageHighlight(int16_t doc, int32_t top, int32_t left, int32_t bottom, int32_t right,
                         uint32_t rgb, int16_t kind) override;
  void RemoveImageAnnotations(int16_t doc, int16_t kind) override;
  ImageView ImageViewOf(int16_t doc) override;
  void ScrollImageToX(int16_t doc, int32_t x) override;
  void ScrollImageToY(int16_t doc, int32_t y) override;
  bool IsPageBased(int16_t doc) override;
  int32_t CurrentPage(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  void GoToPage(int16_t doc, int32_t page) override;

 private:
  docwindow::WindowPageViewPorts* PageView(int16_t doc);
  // The model of an open window, else null.
  app::DocModel* Model(int16_t doc);
  app::Documents& docs_;
  std::unique_ptr<TextLines> lines_;
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_WINDOWDOCUMENTS_H
