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

#include "app/docwindow/windowwords.h"
#include "app/vocabulary/vocabularyports.h"

namespace zt::ocr {
class OcrPage;
}

namespace docwindow {

class DocWindowPorts;

class VocabularyWindows final : public Vocabulary::VocabularyDocuments {
 public:
  // Both outlive this object; windows (the windows' neighbours: the
  // table, the highlights, the page view) is asked only when used;
  // words: the recognised text of every page.
  VocabularyWindows(const DocWindowPorts& windows, WindowWords& words)
      : windows_(windows), words_(words) {}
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

 private:
  std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(int16_t doc);

  const DocWindowPorts& windows_;
  WindowWords& words_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_VOCABULARYWINDOWS_H
