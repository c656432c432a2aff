// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_PREDICTIONWINDOWS_H
#define APP_DOCWINDOW_PREDICTIONWINDOWS_H

// The document windows as word prediction sees them: what each shows,
// its text box, focus and caret, the pages' recognised text, and the
// sticky or text note of a page prediction types into.  Prediction keeps
// the note in use between calls, so there is one note box here, following
// the note it was last handed.  A tag with no window gives the empty
// answer and is left alone.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/windowlookup.h"
#include "app/docwindow/windowwords.h"
#include "app/prediction/predictionports.h"

namespace docwindow {

class PredictionDocWindows final : public WPModule::PredictionDocuments,
                                   public PredictionNoteBoxes {
 public:
  // All outlive this object; lookup: the window of a tag; words: the
  // windows' words, which the OCR glue reads.
  PredictionDocWindows(const DocWindowPorts& windows, WindowLookup& lookup, WindowWords& words);
  ~PredictionDocWindows() override;
  PredictionDocWindows(const PredictionDocWindows&) = delete;
  PredictionDocWindows& operator=(const PredictionDocWindows&) = delete;

  // ---- PredictionNoteBoxes
  WPModule::NoteBox* NoteBoxOf(const std::shared_ptr<Docuvant::CAnnotationBase>& note) override;

  // ---- WPModule::PredictionDocuments
  int16_t ActiveDocTag() override;
  bool IsDisplayingPicture(int16_t doc) override;
  ATX45Lib::TextDocument* TextBox(int16_t doc) override;
  bool TextBoxVisible(int16_t doc) override;
  void FocusTextBox(int16_t doc) override;
  void FocusImageControl(int16_t doc) override;
  void FocusWindow(int16_t doc) override;
  void MarkDirty(int16_t doc) override;
  void TextReplaced(int16_t doc, int32_t first, int32_t last) override;
  bool CaretOnScreen(int16_t doc, int32_t& x, int32_t& y) override;
  int32_t ImageSelectionLength(int16_t doc) override;
  std::string SelectedWords(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  bool PageHasText(int16_t doc, int32_t page) override;
  std::string PageText(int16_t doc, int32_t page) override;
  void RestoreShownPage(int16_t doc) override;
  void RemoveImageSelection(int16_t doc) override;
  WPModule::NoteBox* SelectedNote(int16_t doc) override;
  // The note's place, size and text into the window's note table, as its
  // own change notice does.
  void StoreNoteText(int16_t doc, WPModule::NoteBox& note) override;
  void SelectWordAtCaret(int16_t doc) override;

 private:
  class PageNote;

  const DocWindowPorts& windows_;
  WindowLookup& lookup_;
  WindowWords& words_;
  std::unique_ptr<PageNote> note_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_PREDICTIONWINDOWS_H
