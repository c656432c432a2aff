// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_DOCWINDOWS_H
#define APP_DOCUMENTS_MODEL_DOCWINDOWS_H

// The open-documents table and what the document model needs around it:
// the document store, the folders, the settings it reads and the
// neighbouring services (recognition queue, file dialogs, password prompt,
// text formats) behind one interface the program implements and a test
// fakes.  A new window takes the lowest free slot, else the table
// grows by one; tags are slot numbers from 1 and are reused.  UI thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docpageguard.h"
#include "app/frameface/messagebox.h"
#include "app/modes/documentmodes.h"
#include "app/scanocr/scandocuments.h"

namespace zt::docstore {
class Document;
class Page;
class Pagivane;
}

namespace PrefFileModule {
class PrefFiles;
}
namespace TextBoxModule {
class TextPages;
}
namespace Toolbars {
class RecentFiles;
class OpenedDocToolbars;
}
namespace NetworkModule {
class FrameNetwork;
}
namespace app {

class Documents;
class PredictionOff;
class UserPorts;

// What a document may carry that some formats cannot keep.
enum class DocContent {
  kFootnotes,
  kTextOrStickyNotes,
  kVisibleNotes,
  kBookmarks,
  kVoiceNotes,
  kHighlights
};

// A foreign document converted to RTF: the converted file, or "" and why
// not, in words for the user.
struct ConvertedDocument {
  std::string file;
  std::string why;
  bool cancelled = false;  // the user gave the conversion up: nothing to tell
  // The converter's name of the format read, "" when it names none.
  std::string from;
};

// Two-page scanning as the documents meet it: a multi-page TIFF is refused
// while it is on, and a picture opened in two-page mode is one spread.
class DocTwoPage {
 public:
  virtual ~DocTwoPage() = default;
  virtual bool TwoPageMode() const = 0;
  // OCR.SetTwoPageSplitDone: false lets the next recognised page be split
  // at its gutter.
  virtual void SetTwoPageSplitDone(bool done) = 0;
};

// What the documents ask of recognition, which answers it itself.
class DocRecognition {
 public:
  DocRecognition() = default;
  virtual ~DocRecognition() = default;
  DocRecognition(const DocRecognition&) = delete;
  DocRecognition& operator=(const DocRecognition&) = delete;

  // The background recognition queue.
  virtual bool ImageQueueBusy() = 0;
  virtual bool IsDocInFileQueue(int16_t tag) = 0;
  // A TIFF or PDF file opened into window tag handed to the file
  // recognition queue, which adds its pages one at a time; false when there
  // is none (the opening adds the pages itself).
  virtual bool QueueOpenedFile(int16_t tag, const std::string& path, bool deleteWhenDone) = 0;
  // A page (from 1) asked for beyond the document's pages while a file is
  // still being added to it.  kBroughtIn: the file's pages up to it can be
  // added at once (BringInQueuedPages); kInItsTurn: they cannot (a PDF's
  // pages are drawn in turn), and the page is shown once its turn adds it,
  // the page shown now staying meanwhile; kNone: the file brings no such
  // page, or no file is being added.
  enum class QueuedPage { kNone, kBroughtIn, kInItsTurn };
  virtual QueuedPage AskQueuedPage(int16_t tag, int32_t page) = 0;
  // The pages AskQueuedPage found can come in: the file's pages up to
  // throughPage added at once, their recognition left to its turn; true
  // when they stopped short and the page is shown once its turn adds it.
  virtual bool BringInQueuedPages(int16_t tag, int32_t throughPage) = 0;
  // Queues the page shown (or added quietly) for recognition with its
  // colour file; false when it cannot.  Without a queue the colour file is
  // deleted.
  virtual bool ReadCurrentPage(int16_t tag, bool firstDisplay, const std::string& colourFile) = 0;
  // Queues a page added behind the scenes (not shown) with its colour
  // file; false when it cannot.  Without a queue the colour file is
  // deleted.
  virtual bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                             const std::string& colourFile) = 0;
  virtual DocTwoPage& TwoPage() = 0;
  // OCR.WarnScanLanguageMismatch: once per run, when the scanning and
  // reading languages differ, before a picture is opened for recognition
  // or a page is turned.
  virtual void WarnScanLanguageMismatch() = 0;
};

// What the documents ask of the main window, which answers it itself.
class DocFrame {
 public:
  virtual ~DocFrame() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  // The status text painted at once, before a long piece of work (without
  // running the window messages, which could close a window being opened
  // under its open).
  virtual void PaintStatusText() = 0;
  // frmMDI.DoNextCommandLineOperation: the command line's "-out" save and
  // "-x" exit, each once, when the pictures it named are recognised.
  virtual void DoNextCommandLineOperation() = 0;
  // A close is about to ask whether to save: a minimised main window
  // comes back, so that the question is seen.
  virtual void RestoreIfMinimized() = 0;
};

// The zone and header/footer editors and the underlying-text editor
// around a page turn of the window they work in: false keeps the page,
// then the mode enters the page shown.  EditingUnderlyingText: the
// underlying-text editor works on window tag now (its edits are not all in
// the page yet, so a save leaves the document changed).
class DocPageEditors {
 public:
  virtual ~DocPageEditors() = default;
  virtual bool EditorPageChanging(int16_t tag, int32_t toPage) = 0;
  virtual void EditorPageChanged(int16_t tag) = 0;
  virtual bool EditingUnderlyingText(int16_t tag) = 0;
};

// What the documents ask of the page view.
class DocPageFit {
 public:
  virtual ~DocPageFit() = default;
  // An own document just opened, or a page just turned to, that shows a
  // picture set without a zoom (DocModel::ZoomAfterWords), its words in:
  // the page's one zoom decision, its saved view, else the default fit with
  // the fits to the text allowed.
  virtual void FitOpenedPage(int16_t tag) = 0;
  // The navigator pane shows the page the window turned to.
  virtual void UpdateThumbnail(int16_t tag) = 0;
};

// The documents' own answers, which a test gives in their place: what a
// document stores, the password prompt, the file dialog (with the folder
// chosen last, which the parts beside the documents are handed too), the
// model's settings.  The program hands the table StoredDocAnswers.
class DocAnswers : public app::FileChooser {
 public:
  DocAnswers() = default;
  virtual ~DocAnswers() = default;
  DocAnswers(const DocAnswers&) = delete;
  DocAnswers& operator=(const DocAnswers&) = delete;

  // Whether the document carries that content.
  virtual bool DocumentHas(int16_t tag, DocContent what) = 0;
  // The open-mode password prompt for an encrypted file (the attempt
  // counts from 1); nullopt cancels.
  virtual std::optional<std::string> AskOpenPassword(int attempt) = 0;
  // The model's settings (large message boxes, the encryption chosen
  // last): the user's own.
  virtual std::string ReadSetting(const std::string& name) = 0;
  virtual void WriteSetting(const std::string& name, const std::string& value) = 0;
};

// What the documents ask of the formats.
class DocFormats {
 public:
  virtual ~DocFormats() = default;
  // Writing in text and picture formats; 1 written, 2 not, 3 declined by
  // the user at its question.
  virtual int16_t SaveAsTextFile(int16_t tag, const std::string& name) = 0;
  virtual int16_t SaveCurrentPageAsPicture(int16_t tag, const std::string& name) = 0;
  // A DAISY book (package, text file or navigation centre) built into the
  // window of tag; false, after its message, when it could not be read.
  virtual bool OpenDaisyBook(int16_t tag, const std::string& path, const std::string& caption) = 0;
  // A link followed in the text of window tag; true when a document
  // opened.
  virtual bool OpenURL(int16_t tag, const std::string& link) = 0;
  // An own document just opened that shows colour: its pages' older
  // colour layer rewritten in the current form.
  virtual void UpgradeColour(int16_t tag) = 0;
};

// The conversion of a foreign document to RTF in the temp folder of docs.
class DocConversion {
 public:
  virtual ~DocConversion() = default;
  virtual ConvertedDocument ConvertToRtf(Documents& docs, const std::string& path) = 0;
};

// The parts made after the documents that the documents ask, handed on
// once they are made; a null one is not asked (nothing done, nothing
// written, no server lost, no converter).
struct DocLaterParts {
  DocFormats* formats = nullptr;
  DocConversion* conversion = nullptr;
  // The recent-files list a document opened or saved joins.
  Toolbars::RecentFiles* recentFiles = nullptr;
  // A page-based document's own toolbar set: applied when it has opened,
  // rewritten from the current layout before it is saved.
  Toolbars::OpenedDocToolbars* toolbars = nullptr;
  // The classroom server: lost during the run, and its usage log (a
  // document opened, saved, renamed).
  NetworkModule::FrameNetwork* server = nullptr;
  UserPorts* usageLog = nullptr;
  // Goes off before a close asks whether to save, so that the question
  // is seen.
  PredictionOff* prediction = nullptr;
};

// The neighbours the documents ask, each answering its own port; they
// outlive the table.
struct DocNeighbours {
  DocAnswers& answers;
  // The message box and the file dialogs the documents show.
  app::Dialogs& dialogs;
  // The user's preference files, which the parts over the documents (the
  // windows, recognition, the formats) read and write their settings in.
  PrefFileModule::PrefFiles& prefs;
  TextBoxModule::TextPages& textPages;
  DocRecognition& recognition;
  DocPageEditors& editors;
  DocFrame& frame;
  DocPageFit& pageView;
  DocumentModes& modes;
  DocPageGuard& highlights;
};

// What the document of docs' window tag itself says it holds: the stored
// marks of every page of its section (the shown page's tables stored
// first), its bookmarks, and for a text document the background colours
// of its text.  False on any failure, which is reported.
bool StoredDocumentHas(Documents& docs, int16_t tag, DocContent what);
// Whether answers say the document carries highlights, visible notes,
// voice notes or bookmarks.
bool HasPageMarks(DocAnswers& answers, int16_t tag);

// The documents' own answers over docs, which outlives them.
class StoredDocAnswers final : public DocAnswers {
 public:
  explicit StoredDocAnswers(Documents& docs) : docs_(docs) {}
  bool DocumentHas(int16_t tag, DocContent what) override;
  std::optional<std::string> AskOpenPassword(int attempt) override;
  std::string FileDialog(int mode, const std::string& filter, int index,
                         const std::string& defaultPath, const std::string& firstFolder) override;
  // In the user's preference files.
  std::string ReadSetting(const std::string& name) override;
  void WriteSetting(const std::string& name, const std::string& value) override;

 private:
  Documents& docs_;
};

struct DocSettings {
  bool displayNewScans = true;  // "Show New Scans"
  int colorThreshold = 65;      // 0..100
  bool loadColorAsBlackAndWhite = false;
};

class Documents final : public captureModule::ScanDocumentFocus {
 public:
  explicit Documents(const DocNeighbours& neighbours);
  ~Documents() override;
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;

  zt::docstore::Pagivane& Store() { return *store_; }
  // The table for a call posted to run later: empty once the table is gone.
  std::weak_ptr<Documents> Later() const { return self_; }

  // --- the table ----------------------------------------------------------
  // Takes the lowest free slot (else grows the table by one), makes the
  // window's model with a view from the factory, and answers its tag.
  int16_t GetNewDocumentIndex();
  // The model of an open slot, else null.
  DocModel* Doc(int16_t tag);
  int16_t UpperBound() const { return static_cast<int16_t>(slots_.size()); }
  bool IsOpenDocTag(int tag) const override;
  int16_t CountOpenDocs() const;
  int16_t ActiveDocTag() const override;
  bool NoActiveDoc() const { return ActiveDocTag() <= 0; }
  // The open documents while one is active, else 0.
  int16_t NumOpenDocs() const { return NoActiveDoc() ? 0 : CountOpenDocs(); }
  void SetActiveDocTag(int16_t tag) override;
  // Closes the window without a question: its document object is released
  // and its working file deleted; the slot becomes free.
  void Unload(int16_t tag);
  // The next untitled caption number.
  int NextUntitledNumber() { return ++untitledCount_; }

  // --- around the table ---------------------------------------------------
  std::function<std::unique_ptr<DocView>(int16_t tag)> makeView;
  // How a text saved under a word processor's name becomes its document
  // (TextBoxModule::WordConverter; empty: the program's, LibreOffice).
  std::function<int32_t(const std::string& rtf, const std::string& target, int32_t flags)>
      wordConverter;
  DocAnswers& Answers() { return answers_; }
  app::Dialogs& Dialogs() { return dialogs_; }
  PrefFileModule::PrefFiles& Prefs() { return prefs_; }
  DocLaterParts later;
  // What the later parts are asked most, each left out while its part is
  // missing: the recent files joined, the server lost, the usage log.
  void AddRecentFile(const std::string& path);
  bool IsServerLost();
  void LogServerEvent(int code, const std::string& text);
  TextBoxModule::TextPages& TextPages() { return textPages_; }
  DocRecognition& Recognition() { return recognition_; }
  DocPageEditors& Editors() { return editors_; }
  DocFrame& Frame() { return frame_; }
  DocPageFit& PageView() { return pageView_; }
  DocumentModes& Modes() { return modes_; }
  DocPageGuard& Highlights() { return highlights_; }
  DocSettings settings;
  std::string userFolder;    // the user's document folder
  std::string tempFolder;    // the private temp folder
  std::string programFolder; // placeholder pictures
  std::string settingsFolder;  // the user's settings
  std::string uiLanguage;    // "French", "Dutch" or anything else
  // The folder the file dialogs offer first.
  std::string DocumentFolder;
  bool OpenLimitOverride = false;
  // Crash backups that must outlive this run: those that did not restore,
  // and working copies kept by a window that could not save.  The exit
  // clean-up leaves them for the next start.
  std::vector<std::string> KeptBackups;
  bool SkipSaveQuestion = false;
  bool MainWindowClosing = false;
  bool StateUpdatesSuspended = false;
  // While set, the file procedures' own status texts (a page loading)
  // leave the one that tells of the longer work in place.
  bool StatusTextFrozen = false;
  uint32_t BackupCounter = 0;
  // The tag whose document is being opened, for the password request.
  int16_t openingTag = 0;
  // While the program reopens a copy it wrote itself, the password it was
  // written with answers the request and nobody is asked.
  const std::string* reopenPassword = nullptr;
  // While documents are joined an encrypted one is refused: the password
  // request sets JoinRefused and asks nothing.
  bool JoinInProgress = false;
  bool JoinRefused = false;
  // An empty document in the temp folder, made at the first need and
  // removed with the table: new picture documents start as copies of it.
  std::string emptyDocument;
  // The file types opened by printing them to a TIFF file, read from
  // "CvtToTiff.dat" at the first look-up (fileModule::CheckTIFFCvtList).
  struct TiffTypes {
    std::vector<std::string> entries;
    bool loaded = false;
  };
  TiffTypes tiffCvtList;
  // The working copy of the next picture document, made ahead while the
  // program waits for the user (fileModule::MakeSpareWorkingCopy) from a
  // copy of the empty document marked spare, in the temp folder; both go
  // with the table.
  std::shared_ptr<zt::docstore::Document> spareWorkingCopy;
  std::string spareTemplate;

 private:
  struct Slot {
    std::unique_ptr<DocModel> doc;
    bool free = true;
  };
  DocAnswers& answers_;
  app::Dialogs& dialogs_;
  PrefFileModule::PrefFiles& prefs_;
  TextBoxModule::TextPages& textPages_;
  DocRecognition& recognition_;
  DocPageEditors& editors_;
  DocFrame& frame_;
  DocPageFit& pageView_;
  DocumentModes& modes_;
  DocPageGuard& highlights_;
  // Owns nothing: it hands out weak pointers that expire with the table.
  std::shared_ptr<Documents> self_;
  std::unique_ptr<zt::docstore::Pagivane> store_;
  std::vector<Slot> slots_;
  int16_t active_ = 0;
  int untitledCount_ = 0;
};

// A fresh document model for a test's scope, over the ports given, with
// the folders given and a headless view for every window.
class ScopedDocuments {
 public:
  ScopedDocuments(const DocNeighbours& neighbours, const std::string& userFolder,
                  const std::string& tempFolder);
  ~ScopedDocuments();
  ScopedDocuments(const ScopedDocuments&) = delete;
  ScopedDocuments& operator=(const ScopedDocuments&) = delete;
  Documents& operator*() { return *docs_; }
  Documents* operator->() { return docs_.get(); }

 private:
  std::unique_ptr<Documents> docs_;
};

}  // namespace app

// What the program does over the table it is handed.
namespace Reading {
// True when one more document may be opened; may close the dictionary
// windows first, after asking.
bool AllowAnotherDoc(app::Documents& docs);
void CloseAllDocs(app::Documents& docs, bool dictionaryOnly);
// A coordinate of the 300-dpi page image as window doc uses it: halved
// (a half to the even neighbour) while it shows its colour image at 150
// dpi.
int32_t ScaleDown(app::Documents& docs, int16_t doc, int32_t value);
// Deletes the temporary sound and scan files of the temp folder.
void DeleteTempSoundAndScanFiles(app::Documents& docs);
}  // namespace Reading

namespace fileModule {
// A path shortened to about 30 characters for menus (a file of the user
// folder by its name alone).
std::string MangleFileName(const app::Documents& docs, const std::string& path);
}

#endif  // APP_DOCUMENTS_MODEL_DOCWINDOWS_H
