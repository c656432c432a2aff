// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_TESTS_NULLPORTS_H
#define APP_DOCPROPS_TESTS_NULLPORTS_H

// Do-nothing stand-ins for what the document properties and printing ask
// of the program, for the tests' fakes to derive from: no document facts,
// no speech, nothing printed.  Each answers as a document without notes,
// marks or printers would; the open documents are the test's table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/speechhook.h"
#include "app/docprops/docpropscommands.h"
#include "app/docprops/docpropsface.h"
#include "app/docprops/docpropsports.h"
#include "app/docprops/documentprinting.h"
#include "app/docprops/printing.h"
#include "app/docprops/printports.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/statusline.h"
#include "app/modes/printingmodes.h"
#include "app/scanocr/recognisedpages.h"
#include "app/toolbars/toolbarsface.h"
#include "platform/forms/form.h"

namespace DocProps {

// No document carries a toolbar set of its own.
class NullDocumentToolbarSet : public Toolbars::DocumentToolbarSet {
 public:
  bool DocContainsToolbarInfo(int16_t) override { return false; }
  void SaveTBToDoc(int16_t, bool) override {}
};

class NullDocPropsPorts : public DocPropsPorts {
 public:
  // docs outlives this object.
  explicit NullDocPropsPorts(app::Documents& docs) : docs_(docs) {}
  app::Documents& Documents() override { return docs_; }
  app::Dialogs& Dialogs() override { return dialogs_; }
  void ShowHelpTopic(const std::string&) override {}
  // The page box's own rule: a page before the first numbered one shows
  // its place in brackets.
  std::string PageBoxText(int32_t page, int32_t offset) override {
    return page + offset < 1 ? "(" + std::to_string(page) + ")" : std::to_string(page + offset);
  }
  bool ConvertPageNum(const std::string&, int32_t&, int32_t) override { return false; }
  app::DocumentNoteOptions* NoteOptions(int16_t) override { return nullptr; }
  void UpdateStickyOrTextNoteFontAndColor(int16_t) override {}
  std::vector<std::string> WritingFonts() override { return {}; }
  bool WritingSizesListed() override { return false; }
  void ShowNoteOptionsNotice() override {}

 private:
  app::Documents& docs_;
  app::Dialogs dialogs_;  // standing alone
};

// Every document may be printed; the command states go nowhere.
class NullPrintingModes : public app::PrintingModes {
 public:
  bool DocPrintAllowed(int16_t) override { return true; }
  void EnableTool(app::CommandId, bool) override {}
  void EnableToolbarButton(int16_t, bool) override {}
  void RefreshState() override {}
};

// Spoken feedback that nobody hears.
class NullSpeechPorts : public app::SpeechPorts {
 public:
  void ShutUpAll() override {}
  bool SpeakMessage(const std::string&) override { return false; }
  void SpeakControlText(const std::string&) override {}
  void SpeakButtonName(const std::string&) override {}
};

// A status line that keeps nothing.
class NullStatusLine : public app::StatusLine {
 public:
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
};

class NullFrameDocProps : public FrameDocProps {
 public:
  void ShowFileProps() override {}
  bool ShowPictureProps() override { return false; }
  void ShowFileJoin() override {}
  void SavePageRange() override {}
};

// Notices open over a window of its own, never shown.
class NullDocPropsCommandFrame : public DocPropsCommandFrame {
 public:
  zt::forms::Form* MainWindow() override { return &owner_; }
  void PrepareForCommand() override {}

 private:
  zt::forms::Form owner_{"frmMDI"};
};

}  // namespace DocProps

namespace Printing {

class NullPrintPorts : public PrintPorts {
 public:
  // docs outlives this object.
  explicit NullPrintPorts(app::Documents& docs) : docs_(docs) {}
  app::Documents& Documents() override { return docs_; }
  app::Dialogs& Dialogs() override { return dialogs_; }
  void ShowHelpTopic(const std::string&) override {}
  bool ShowsPageImages(int16_t) override { return false; }
  int32_t CurrentPage(int16_t) override { return 1; }
  int32_t PageOffset(int16_t) override { return 0; }
  int32_t PageCount(int16_t) override { return 1; }
  bool HasPrintableNotes(int16_t) override { return false; }
  bool HasHighlights(int16_t) override { return false; }
  bool ConvertPageNum(const std::string&, int32_t&, int32_t) override { return false; }
  int16_t RulerUnits() override { return 0; }
  std::vector<std::string> Printers() override { return {}; }
  std::string PrinterInformation(const std::string&) override { return {}; }
  bool ChoosePrinter(std::string&, std::string&) override { return false; }
  void ShowHighlightOptions() override {}

 private:
  app::Documents& docs_;
  app::Dialogs dialogs_;  // standing alone
};

// Routines that print nothing.
class NullPrintRoutines : public PrintRoutines {
 public:
  std::string AskPdfFile(int16_t) override { return {}; }
  bool PrintImageDocument(int16_t, const Target&, const ImagePrintRequest&) override { return false; }
  bool PrintTextDocument(int16_t, const Target&, bool, int16_t) override { return false; }
  bool PrintAllNotes(int16_t, const Target&, bool, int32_t, int32_t, int16_t) override { return false; }
  bool PrintHighlights(int16_t, const Target&, bool, int32_t, int32_t, int16_t) override { return false; }
  std::string Failure() override { return {}; }
};

// Pages without stored pictures, marks or notes.  The print control is
// the fake's own: it stays to be given.
class NullImagePages : public ImagePages {
 public:
  std::vector<int32_t> PageNumbers() override { return {}; }
  bool Load(int32_t, bool, LoadedPage&) override { return false; }
  bool Stored(int32_t, bool, StoredPicture&) override { return false; }
  std::vector<PrintHighlight> Highlights(int32_t) override { return {}; }
  std::vector<PrintNote> Notes(int32_t) override { return {}; }
  int32_t PageOffset() override { return 0; }
  std::string HeaderText() override { return {}; }
  void SetStatusText(const std::string&) override {}
  void LetEventsRun() override {}
  void Finished() override {}
};

class NullTextPrintPorts : public TextPrintPorts {
 public:
  void SetStatusText(const std::string&) override {}
  void LetEventsRun() override {}
};

// No window for any document tag: nothing is loaded, nothing has colour.
class NullPrintPictures : public PrintPictures {
 public:
  PrintWindow* Window(int16_t) override { return nullptr; }
  bool LoadColourPicture(int16_t, zt::docstore::Page&) override { return false; }
  bool LoadPictureFile(int16_t, const std::string&) override { return false; }
  std::vector<PrintHighlight> HighlightBoxes(int16_t,
                                             const std::shared_ptr<zt::docstore::Page>&) override {
    return {};
  }
  bool PageContainsColour(zt::docstore::Page&) override { return false; }
};

// Documents without notes, highlights or highlight options.
class NullNotesToPrint : public NotesToPrint {
 public:
  std::vector<PrintNote> PrintedNotes(int16_t, int32_t, int32_t) override { return {}; }
};

class NullPrintedLists : public PrintedLists {
 public:
  std::vector<PrintedHighlight> PrintedHighlights(int16_t, int32_t, int32_t) override { return {}; }
  void PrintedNotesList(int16_t, int32_t, int32_t, ATX45Lib::TextDocument&) override {}
  void PrintedHighlightsList(int16_t, int32_t, int32_t, ATX45Lib::TextDocument&) override {}
};

class NullHighlightSetup : public HighlightSetup {
 public:
  void ShowHighlightOptions(int16_t) override {}
};

// An empty page pool.
class NullRecognisedPages : public OCR::RecognisedPages {
 public:
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t) const override { return nullptr; }
  void LoadDocumentOCRPage(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {}
  void ReleaseOCRPage(int16_t) override {}
};

}  // namespace Printing

#endif  // APP_DOCPROPS_TESTS_NULLPORTS_H
