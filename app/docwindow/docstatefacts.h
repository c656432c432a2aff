// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCSTATEFACTS_H
#define APP_DOCWINDOW_DOCSTATEFACTS_H

// The facts of the document windows that the command sets read (what the
// active window shows, whether it may be edited, its page) and the
// program-wide switches (the parts installed, the browser add-on, silent
// reading, Change User), as the modes' state facts.  The other parts
// (scanning, the notes, the editors) answer their own facts.  UI thread
// only.

#include <cstdint>

#include "app/frameface/modeactions.h"
#include "app/modes/statefacts.h"

class frmChildDoc;
namespace app {
class DocModel;
class Documents;
}  // namespace app

namespace docwindow {

struct WindowState;

class DocumentStateFacts : public app::StateFacts {
 public:
  // windows: the program's window state; documents: the open-documents
  // table whose windows they tell of.  Both outlive these facts.
  DocumentStateFacts(const WindowState& windows, app::Documents& documents)
      : windows_(windows), docs_(documents) {}
  int16_t CurrentDocTag() override;
  bool ThumbView(int16_t tag) override;
  bool HasCurrentPage(int16_t tag) override;
  bool IsEditable(int16_t tag) override;
  // The sticky or text note selected on the page; both names ask the same.
  bool StickyOrTextNoteSelected(int16_t tag) override;
  bool NoteAnnotationSelected(int16_t tag) override;
  // The window shows a web page (a help page among them) in its browser.
  bool ShowsWebPage(int16_t tag) override;
  bool CopyProtected(int16_t tag) override;
  bool NoPrinting(int16_t tag) override;
  int32_t SelectedWordCount(int16_t tag) override;
  int32_t TextSelLength(int16_t tag) override;
  int32_t SelectedNoteSelLength(int16_t tag) override;
  bool IsDisplayingText(int16_t tag) override;
  bool IsDisplayingPicture(int16_t tag) override;
  bool PageBeingRecognised(int16_t tag) override;
  bool DisplayingColor(int16_t tag) override;
  bool ImageControlVisible(int16_t tag) override;
  bool MainTextBoxVisible(int16_t tag) override;
  bool FootnotePaneCurrent(int16_t tag) override;
  bool FootnotePaneVisible(int16_t tag) override;
  bool IsOwnFormat(int16_t tag) override;
  bool IsHelpFile(int16_t tag) override;
  bool IsDictionaryWindow(int16_t tag) override;
  bool IsFootnoteWindow(int16_t tag) override;
  // The window lends its text to the browser add-on (it has its socket).
  bool LendsTextToBrowser(int16_t tag) override;
  int32_t MozillaSocket(int16_t tag) override;
  bool IsPlainTextFile(int16_t tag) override;
  bool FileReadOnly(int16_t tag) override;
  bool DocEditingEnabled(int16_t tag) override;
  bool SectionHasManyPages(int16_t tag) override;
  bool PageHasTextLayer(int16_t tag) override;
  int32_t OpenFootnoteIndex(int16_t tag) override;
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
  // The program works with the browser add-on; reading aloud is silent;
  // the stored setting lets the user change (varModule::ChangeUserAllowed).
  bool BrowserAttached() override;
  bool SilentReadingOn() override;
  bool ChangeUserAllowed() override;

 private:
  app::DocModel* ModelOf(int16_t tag);

  const WindowState& windows_;
  app::Documents& docs_;
};

// What the command sets ask of one document window: its ruler, its note
// commands, the focus.  A tag that is no open window is left alone.
class DocumentStateActions final : public app::WindowActions {
 public:
  // documents: the open-documents table, which outlives these actions.
  explicit DocumentStateActions(app::Documents& documents) : docs_(documents) {}
  void ShowEnabledRuler(int16_t tag) override;
  void ShowDisabledRuler(int16_t tag) override;
  void HideRuler(int16_t tag) override;
  void CheckNoteEditingEnabled(int16_t tag) override;
  // The note pop-up's commands for the note selected on the page.
  void CheckStickyOrTextNoteEditOptions(int16_t tag) override;
  void FocusDocument(int16_t tag) override;

 private:
  app::Documents& docs_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCSTATEFACTS_H
