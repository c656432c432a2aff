// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCSTATEFACTS_H
#define APP_DOCWINDOW_DOCSTATEFACTS_H

// The facts of the document windows that the command sets read (what the
// active window shows, whether it may be edited, its page), as the modes'
// state facts.  The facts of other parts keep the defaults here; the
// program adds them over this class.  UI thread only.

#include <cstdint>

#include "app/modes/statefacts.h"

namespace docwindow {

class DocumentStateFacts : public app::StateFacts {
 public:
  int16_t CurrentDocTag() override;
  bool ThumbView(int16_t tag) override;
  bool HasCurrentPage(int16_t tag) override;
  bool IsEditable(int16_t tag) override;
  bool CopyProtected(int16_t tag) override;
  bool NoPrinting(int16_t tag) override;
  int32_t SelectedWordCount(int16_t tag) override;
  int32_t TextSelLength(int16_t tag) override;
  bool IsDisplayingText(int16_t tag) override;
  bool IsDisplayingPicture(int16_t tag) override;
  bool PageBeingRecognised(int16_t tag) override;
  bool DisplayingColor(int16_t tag) override;
  bool ImageControlVisible(int16_t tag) override;
  bool MainTextBoxVisible(int16_t tag) override;
  bool IsOwnFormat(int16_t tag) override;
  bool IsHelpFile(int16_t tag) override;
  bool IsDictionaryWindow(int16_t tag) override;
  bool IsPlainTextFile(int16_t tag) override;
  bool FileReadOnly(int16_t tag) override;
  bool DocEditingEnabled(int16_t tag) override;
  bool SectionHasManyPages(int16_t tag) override;
  bool HasRubberBand(int16_t tag) override;
  // The page tools' rectangle: 2 being drawn, 3 drawn (Copy copies it).
  int16_t RubberBandState() override;
  bool ClipboardHasPasteable() override;
  // The main dictionary gives the syllables; the encyclopedia's page opens
  // in the desktop's browser.
  bool SyllablesAvailable() override;
  bool EncartaInstalled() override;
  // The office suite converts the text formats of Import and Export.
  bool ImportConvertersPresent() override;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCSTATEFACTS_H
