// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_VOCABULARYWINDOWS_H
#define APP_DOCWINDOW_VOCABULARYWINDOWS_H

// The document windows as the vocabulary lists see them: the active and
// the open windows, their text boxes and highlights, the pages and words
// of a picture and its word selection, and the recognised text of every
// page.  A tag with no window gives the empty answer and is left alone.
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/docwindow/windowlookup.h"
#include "app/vocabulary/vocabularyports.h"

namespace zt::ocr {
class OcrPage;
}

namespace docwindow {

class DocWindowPorts;

class VocabularyWindows final : public Vocabulary::VocabularyDocuments {
 public:
  // What the windows' neighbours above them answer.
  class Ports : public WindowLookup {
   public:
    // The window's selection highlighted in the colour.
    virtual void Highlight(int16_t doc, int16_t colour) = 0;
    // The page view's words selected and scrolled into sight, and its
    // vertical scroll; nothing (0) without a page view.
    virtual void SelectAndScrollImageWords(int16_t doc, int32_t start, int32_t length) = 0;
    virtual int32_t YScroll(int16_t doc) = 0;
    virtual void SetYScroll(int16_t doc, int32_t y) = 0;
    // Page (from 1) of the window's section holds recognised text, and
    // that text; reading a page releases the window's own recognised page
    // until RestoreShownPage gives it back.
    virtual bool PageHasRecognisedText(int16_t doc, int32_t page) = 0;
    virtual std::string RecognisedTextOfPage(int16_t doc, int32_t page) = 0;
    virtual void RestoreShownPage(int16_t doc) = 0;
    // The highlights of every page of an image document, as extracted.
    virtual std::string ImageHighlightText(int16_t doc) = 0;
  };

  // Both outlive this object.
  VocabularyWindows(const DocWindowPorts& windows, Ports& ports) : windows_(windows), ports_(ports) {}
  VocabularyWindows(const VocabularyWindows&) = delete;
  VocabularyWindows& operator=(const VocabularyWindows&) = delete;

  // ---- Vocabulary::VocabularyDocuments
  int DocumentWordsBlocked() override;
  int16_t ActiveDocTag() override;
  std::string CaptionName(int16_t doc) override;
  bool OnTextBox(int16_t doc) override;
  bool IsEditable(int16_t doc) override;
  ATX45Lib::TextDocument* TextBox(int16_t doc) override;
  void Highlight(int16_t doc, int16_t colour) override;
  void MarkDirty(int16_t doc) override;
  void SetContainsComplexText(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  int32_t CurrentPage(int16_t doc) override;
  void GoToPage(int16_t doc, int32_t page) override;
  int32_t WordCount(int16_t doc) override;
  Vocabulary::PageWord Word(int16_t doc, int32_t index) override;
  int32_t SelectStart(int16_t doc) override;
  int32_t SelectLength(int16_t doc) override;
  void SetSelection(int16_t doc, int32_t start, int32_t length) override;
  void SelectImageWords(int16_t doc, int32_t start, int32_t length) override;
  int32_t YScroll(int16_t doc) override;
  void SetYScroll(int16_t doc, int32_t y) override;
  std::vector<OpenDocument> OpenDocuments() override;
  bool TextHighlighted(int16_t doc, int32_t start, int32_t length) override;
  std::vector<std::string> RecognisedPageTexts(int16_t doc) override;
  std::string ImageHighlightText(int16_t doc) override { return ports_.ImageHighlightText(doc); }

 private:
  std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(int16_t doc);

  const DocWindowPorts& windows_;
  Ports& ports_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_VOCABULARYWINDOWS_H
