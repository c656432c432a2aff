// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_DOCUMENTEXTRACTION_H
#define APP_EXTRACTION_DOCUMENTEXTRACTION_H

// Extraction over the open document windows: the Extract dialogs on the
// active document (its stored pages, notes, highlights, recognised text
// and bookmarks), each extraction writing into a new text document tiled
// beside its source; the user's default note options and their dialog,
// which offers new values to the open windows; the highlighted text the
// printing lists.  Each window is reached through ExtractionPorts::Window
// (the window answers ExtractionWindow itself), its recognised page
// through OCR::RecognisedPages.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/bubblenotes/teachernotetext.h"
#include "app/core/settingsowners.h"
#include "app/docprops/printing.h"
#include "app/extraction/extractiondocuments.h"
#include "app/documents/formats/formatsports.h"
#include "app/extraction/extractionface.h"
#include "app/extraction/extractionframe.h"
#include "app/extraction/extractionowners.h"
#include "app/extraction/extractionwindow.h"
#include "app/extraction/frmextract.h"
#include "app/extraction/frmstickyoptions.h"
#include "app/extraction/notedefaults.h"
#include "app/options/optionsports.h"
#include "app/vocabulary/imagehighlights.h"

namespace app {
class ChildDocData;
class Documents;
class SpeechPorts;
}  // namespace app
namespace ATX45Lib {
class TextDocument;
}
namespace OCR {
class RecognisedPages;
class WordLayer;
class WordLayerPorts;
}
namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class OcrPage;
}
namespace Notes {
class NoteQueries;
}

namespace Extraction {

// The paragraphs of a page's reading text: the paragraph table (its first
// entry the text's start), each word's start and the text's length.
struct ReadingParagraphs {
  std::vector<int32_t> ends;
  std::vector<int32_t> wordStarts;
  int32_t length = 0;
};

class ExtractionPorts {
 public:
  virtual ~ExtractionPorts() = default;
  // The window of the document (null: none open).
  virtual ExtractionWindow* Window(int16_t doc) = 0;
  // A new document's window tiled beside the source's.
  virtual void TileBeside(int16_t source, int16_t made) = 0;
  // The shown page's recognised words back in the window's place.
  virtual void RestoreShownPage(int16_t doc) = 0;
  // The paragraphs of the window's reading text, a page image's words as
  // layer holds them.
  virtual ReadingParagraphs ParagraphsOf(int16_t doc, OCR::WordLayer& layer) = 0;
  // The status text stays while highlights are extracted.
  virtual void LockStatusText(bool locked) = 0;
  virtual uint32_t Rgb(int16_t colourNumber) = 0;
  // The warning that can be switched off ("User" group, valueName).
  virtual void DisplayWarning(const std::string& message, const std::string& valueName,
                              const std::string& caption) = 0;
  // The user's preference files: the dialogs' choices, the note options.
  virtual PrefFileModule::PrefFiles& Prefs() = 0;
};

class DocumentExtraction final : public FrameExtraction,
                                 public Printing::PrintedLists,
                                 public Printing::HighlightSetup,
                                 public fileFormats::RecognisedPageTexts,
                                 public ExtractPorts,
                                 public StickyOptionsPorts,
                                 public app::NoteSettings,
                                 public WindowNoteDefaults,
                                 public Vocabulary::ImageHighlights,
                                 public Options::OptionsExtraction {
 public:
  // All outlive this object; docs is the open-documents table, documents
  // its windows; owners answer their own shares; speech the windows'
  // spoken feedback; pages the windows' recognised pages, in whose place a
  // stored page's are read.
  DocumentExtraction(app::Documents& docs, ExtractionPorts& neighbours,
                     const ExtractionOwners& owners, ExtractionDocuments& documents,
                     ExtractionFrame& frame,
                     Notes::NoteQueries& notes, app::SpeechPorts& speech,
                     OCR::RecognisedPages& pages);
  ~DocumentExtraction() override;
  DocumentExtraction(const DocumentExtraction&) = delete;
  DocumentExtraction& operator=(const DocumentExtraction&) = delete;

  // FrameExtraction: the dialogs, each modal over the frame (the
  // highlight options are printing's Printing::HighlightSetup too); a
  // highlight extraction is under way (stop: it ends at its next page).
  void ShowExtract() override;
  void ShowExtractText() override;
  void ShowNoteOptions() override;
  void ShowHighlightOptions(int16_t flavor) override;
  bool ExtractionRunning(bool stop) override;
  // Options::OptionsExtraction: the Highlighters pane's set-up is the
  // highlight options above (flavour 0).
  bool ExtractSetupAvailable() override { return true; }
  void ShowExtractSetup() override { ShowHighlightOptions(0); }

  // The user's default note options, which the document windows take.
  NoteDefaultOptions& NoteDefaults() { return noteDefaults_; }
  app::NoteOptionValues UserNoteDefaults() override { return noteDefaults_.values; }
  int16_t StickyInitialWidth() override { return noteDefaults_.StickyAnnInitialWidth; }
  int16_t TextInitialWidth() override { return noteDefaults_.TextAnnInitialWidth; }
  // The settings load: those options read from the user's preferences.
  void LoadNoteOptionsFromUserPrefs(PrefFileModule::PendingWrites* pending) override;

  // The highlighted text printing lists: an image document's highlights
  // of stored pages from..to with their recognised words, or a text
  // document's highlighted runs (every page, each shown in turn; the page
  // shown stays).
  std::vector<Printing::PrintedHighlight> PrintedHighlights(int16_t doc, int32_t fromPage,
                                                            int32_t toPage) override;
  // The highlights of every page of an image document as an extraction
  // writes them (one paragraph each, no outline labels), as plain text.
  std::string ImageHighlightText(int16_t doc) override;
  // The text of the recognised page at index (from 1) of the window's
  // section, as Extract Text takes it with every kind of text: notes,
  // secondary and primary text, lines kept when CopyLineBreaks is on; ""
  // for a page without recognised text.
  std::string RecognisedPageText(int16_t doc, int32_t index) override;
  // The printed lists, written into list as the extraction writes its
  // documents: every note of stored pages from..to, and the highlighted
  // text (of those pages on an image document, all of a text document's)
  // in the documents' text font.
  void PrintedNotesList(int16_t doc, int32_t fromPage, int32_t toPage,
                        ATX45Lib::TextDocument& list) override;
  void PrintedHighlightsList(int16_t doc, int32_t fromPage, int32_t toPage,
                             ATX45Lib::TextDocument& list) override;

  // ExtractPorts
  int16_t ActiveDocTag() override;
  std::string Caption(int16_t doc) override;
  void FocusDocument(int16_t doc) override;
  NoteCounts ExtractNotes(NoteKinds kinds) override;
  bool HasBookmarks(int16_t doc) override;
  void ExtractBookmarks() override;
  int32_t ExtractHighlights() override;
  int32_t ExtractText(bool includeNotes, bool includeSecondary, bool includePrimary) override;
  bool ShortcutReportWanted(int16_t doc) override;
  void WriteShortcutReport(int16_t doc) override;
  void StartAutoSpell(int16_t doc) override;
  void SetStatusText(const std::string& text) override;
  void ClearStatusText() override;
  void ShowHelpTopic(const std::string& topic) override;
  // Both dialogs' (the documents').
  app::Dialogs& Dialogs() override;
  PrefFileModule::PrefFiles& Prefs() override;

  // StickyOptionsPorts
  std::vector<std::string> WritingFonts() override;
  bool WritingSizesListed() override;
  void SpeakButtonName(const std::string& text) override;
  void DisplayWarning(const std::string& message, const std::string& valueName,
                      const std::string& caption) override;
  void OfferToWindows(const app::NoteOptionValues& values) override;
  uint32_t Rgb(int16_t colourNumber) override;
  int16_t RulerUnits() override;

 private:
  TargetMaker Maker(int16_t source);
  void Finish(ATX45Lib::TextDocument* target);
  int32_t ExtractImageText(int16_t doc, bool includeNotes, bool includeSecondary, bool includePrimary);
  int32_t ExtractRichText(ATX45Lib::TextDocument& box, int16_t doc);

  app::Documents& docs_;
  ExtractionPorts& n_;
  ExtractionOwners owners_;
  ExtractionDocuments& documents_;
  ExtractionFrame& frame_;
  Notes::NoteQueries& notes_;
  app::SpeechPorts& speech_;
  OCR::RecognisedPages& pages_;
  NoteDefaultOptions noteDefaults_;
  TeacherNotes::TeacherNoteText codec_;
  bool extracting_ = false;
  int16_t made_ = 0;  // the document the running extraction made
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_DOCUMENTEXTRACTION_H
