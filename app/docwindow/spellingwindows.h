// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_SPELLINGWINDOWS_H
#define APP_DOCWINDOW_SPELLINGWINDOWS_H

// The document windows as spelling sees them: which windows are open and
// what each shows, their pages, text boxes, selections and scroll, the
// grouped change of a check in a text, finding and replacing for ranked
// spelling, and the recognised words of a shown page.  A tag with no
// window gives the empty answer and is left alone.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/docwindow/windowlookup.h"
#include "app/docwindow/windowwords.h"
#include "app/spelling/spellingports.h"

namespace TextBoxModule {
class TextWindows;
}
namespace zt::ocr {
class OcrPage;
}
namespace underlying {
class UnderlyingCorrection;
}

namespace docwindow {

class DocWindowPorts;

class SpellingWindows final : public Spelling::SpellingDocuments,
                              public Spelling::SpellingSearch,
                              public Spelling::SpellingWordLayer {
 public:
  // All outlive this object; lookup: the window of a tag; words: the
  // windows' words, which the OCR glue reads; underlying: underlying-text
  // editing, which writes a correction into its box's selection; tags: the
  // language tags a find in a text passes over; text: the text box
  // operations that measure and select.
  SpellingWindows(const DocWindowPorts& windows, WindowLookup& lookup, WindowWords& words,
                  underlying::UnderlyingCorrection& underlying, Spelling::SpellingLanguageTags& tags,
                  TextBoxModule::TextWindows& text)
      : windows_(windows),
        lookup_(lookup),
        words_(words),
        underlying_(underlying),
        tags_(tags),
        text_(text) {}
  SpellingWindows(const SpellingWindows&) = delete;
  SpellingWindows& operator=(const SpellingWindows&) = delete;

  // ---- Spelling::SpellingDocuments
  int16_t ActiveDocTag() override;
  bool IsOpenDocTag(int16_t doc) override;
  std::vector<int16_t> OpenDocTags() override;
  bool IsDisplayingPicture(int16_t doc) override;
  bool IsDisplayingText(int16_t doc) override;
  bool IsEditable(int16_t doc) override;
  bool EditingUnderlyingText(int16_t doc) override;
  bool TextBoxActive(int16_t doc) override;
  std::string CaptionName(int16_t doc) override;
  std::string SelectedWord(int16_t doc) override;
  int32_t CurrentPageNumber(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  bool GoToPage(int16_t doc, int32_t page) override;
  void BeginGroupedChange(int16_t doc) override;
  void EndGroupedChange(int16_t doc, bool keep) override;
  ATX45Lib::TextDocument* TextBox(int16_t doc) override;
  bool LowerPaneActive(int16_t doc) override;
  void MarkDirty(int16_t doc) override;
  void TextReplaced(int16_t doc, int32_t first, int32_t last) override;
  void CacheHSN(int16_t doc) override;
  void SetFocus(int16_t doc) override;
  int32_t ImageSelStart(int16_t doc) override;
  void SelectImageWords(int16_t doc, int32_t start, int32_t length) override;
  void SetImageCaret(int16_t doc, int32_t word) override;
  Spelling::TwipsRect ImageSelectionRect(int16_t doc) override;
  Spelling::TwipsRect TextRangeRect(int16_t doc, int32_t start, int32_t length) override;
  bool AutoSpellEnabled(int16_t doc) override;
  void SetAutoSpellEnabled(int16_t doc, bool on) override;
  bool AutoSpellQueued(int16_t doc) override;
  void SetAutoSpellQueued(int16_t doc, bool on) override;
  int32_t ImageScrollX(int16_t doc) override;
  int32_t ImageScrollY(int16_t doc) override;
  void SetImageScroll(int16_t doc, int32_t x, int32_t y) override;

  // ---- Spelling::SpellingSearch (the active document)
  bool InTextBox() override;
  bool FindTextInTextDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                         bool forward, int32_t language) override;
  bool FindTextInImageDoc(int16_t doc, const std::string& text, bool caseSensitive, bool wholeWord,
                          bool forward, int32_t language) override;
  void ReplaceSelection(const std::string& oldText, const std::string& newText) override;
  void TextBoxSelect(int16_t doc, int32_t start, int32_t length) override;

  // ---- Spelling::SpellingWordLayer
  Spelling::LayerWord GetWord(int16_t doc, int32_t n) override;
  void EditWordText(int16_t doc, int32_t n, const std::string& text) override;
  void SetWordText(int16_t doc, int32_t n, const std::string& text) override;
  void MarkOCRPageModified(int16_t doc) override;
  void SaveCurrentOCRPage(int16_t doc) override;
  // The check asks only for the window in the mode, whose box it corrects.
  void ChangeUnderlyingText(int16_t doc, const std::string& text) override;

 private:
  std::shared_ptr<zt::ocr::OcrPage> OcrPageOf(int16_t doc);

  const DocWindowPorts& windows_;
  WindowLookup& lookup_;
  WindowWords& words_;
  underlying::UnderlyingCorrection& underlying_;
  Spelling::SpellingLanguageTags& tags_;
  TextBoxModule::TextWindows& text_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_SPELLINGWINDOWS_H
