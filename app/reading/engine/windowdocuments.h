// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_WINDOWDOCUMENTS_H
#define APP_READING_ENGINE_WINDOWDOCUMENTS_H

// The engine's document port over the program's document windows: the
// active window, its rich-text box (text, selection, colours, caret), its
// image word selection through the page view, and page turning through
// the document model.  The page's words, the image highlight and the
// view come from the window's page view (WindowPagePorts), the mirror of
// a lent text from its lender (LendingPorts).  The engine keeps the
// document it reads by its tag: each call turns the tag into its window
// once and hands the ports the window; a tag that is no open window
// answers as a window without text, page or selection.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "app/online/browserlink/browserlinkports.h"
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

// What the window's page view gives the engine: the page's words, the
// selection drawn in the window's annotation lists, the page image's
// view in its scroll units and its scrolling, the flag of the selection's
// moving end, the view told that reading starts in the window.
class WindowPagePorts {
 public:
  virtual ~WindowPagePorts() = default;
  virtual ReadingPage PageWords(frmChildDoc& window) = 0;
  // A rectangle of the selection (kinds 4 and 13); the reading highlight
  // is the document model's, which the page view draws.
  virtual void AddHighlight(frmChildDoc& window, int32_t top, int32_t left, int32_t bottom,
                            int32_t right, uint32_t rgb, int16_t kind) = 0;
  virtual ReadingDocuments::ImageView ViewOf(frmChildDoc& window) = 0;
  virtual void ScrollImage(frmChildDoc& window, bool vertical, int32_t position) = 0;
  virtual bool SelectionForward() = 0;
  virtual void SetSelectionForward(bool forward) = 0;
  virtual void ImageViewChanged(frmChildDoc& window) = 0;
};

// What the program or web page that lent a window its text mirrors of
// the reading: the link's.
using LendingPorts = browserlink::LendingPorts;

class WindowDocuments : public ReadingDocuments {
 public:
  // All outlive this object; page is asked only once the program is
  // made, magnifier may be null (none).
  WindowDocuments(app::Documents& docs, WindowPagePorts& page, ReadingMagnifier* magnifier);

  // The lender of the windows' texts, made after reading and handed on
  // once it is made; null: no window is lent (none attached, nothing
  // mirrored, no message taken).
  LendingPorts* lending = nullptr;

  ReadingMagnifier* Magnifier() override { return magnifier_; }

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
  bool HasAttachedApp(int16_t doc) override { return lending && lending->AttachedApp(doc); }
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
    if (lending) lending->LentHighlight(doc, start, length, colourNumber, unit);
  }
  void LentUnHighlight(int16_t doc, int32_t start, int32_t length, bool unit) override {
    if (lending) lending->LentUnHighlight(doc, start, length, unit);
  }
  bool LentMessage(int16_t doc, const std::string& text) override {
    return lending && lending->LentMessage(doc, text);
  }
  int32_t TextScrollVert(int16_t doc) override;
  void SetTextScrollVert(int16_t doc, int32_t value) override;
  int32_t TextAreaHeight(int16_t doc) override;
  int32_t TextCaretTop(int16_t doc) override;
  bool LowerPaneActive(int16_t doc) override;
  void ImageViewChangedNoNote(int16_t doc) override;
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override;
  void ResetAppSelection(int16_t doc) override {
    if (lending) lending->ResetLentSelection(doc);
  }
  void ReplaceAppSelection(int16_t doc, int32_t start, int32_t length) override {
    if (lending) lending->ReplaceLentSelection(doc, start, length);
  }
  void SetTextCaretWidth(int16_t doc) override;
  bool SelectionExtendsForward() override { return page_.SelectionForward(); }
  void SetSelectionExtendsForward(bool forward) override { page_.SetSelectionForward(forward); }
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
  WindowPagePorts& page_;
  ReadingMagnifier* magnifier_;
  std::unique_ptr<TextLines> lines_;
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_WINDOWDOCUMENTS_H
