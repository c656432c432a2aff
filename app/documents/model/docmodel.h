// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_DOCMODEL_H
#define APP_DOCUMENTS_MODEL_DOCMODEL_H

// One open document: the state of its window that the rest of the program
// reads (the document object of the store, the current page, the picture
// its page image shows, what kind of file it is, passwords, change state,
// caption), owned by the open-documents table.  The window is its view: it
// implements DocView and, like any later subsystem (highlights, notes),
// hears of changes through DocEvents, so none keeps its own copy of the
// document's state.  A picture to show is a change like any other: the
// view shows it when it hears of it.  UI thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zt::docstore {
class CryptoScheme;
class Document;
class Page;
class Section;
}  // namespace zt::docstore

namespace ATX45Lib {
class TextDocument;
}

namespace app {

class DocModel;

// What changed, as bits of one notice.
namespace docchange {
inline constexpr uint32_t kCaption = 1u << 0;
inline constexpr uint32_t kDirty = 1u << 1;
inline constexpr uint32_t kCurrentPage = 1u << 2;
inline constexpr uint32_t kPages = 1u << 3;       // pages added, removed or moved
inline constexpr uint32_t kDisplayKind = 1u << 4;  // picture, plain or rich text
inline constexpr uint32_t kReadOnly = 1u << 5;
inline constexpr uint32_t kDocument = 1u << 6;  // another document object
inline constexpr uint32_t kClosed = 1u << 7;
inline constexpr uint32_t kFocus = 1u << 8;
// The reading highlight of the page image: the spoken word, the unit.
inline constexpr uint32_t kSpokenWordMarks = 1u << 9;
inline constexpr uint32_t kReadingUnitMarks = 1u << 10;
inline constexpr uint32_t kPicture = 1u << 11;  // the page image is to show Picture()
}  // namespace docchange

// The two layers of the reading highlight on a page image.  Their values
// are the window's annotation list kinds that draw them.
enum class ReadingLayer : int16_t { kSpokenWord = 2, kReadingUnit = 3 };

// One rectangle of the reading highlight, in the shown picture's pixels,
// with its colour (0xBBGGRR).
struct ReadingMark {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  uint32_t rgb = 0;
  friend bool operator==(const ReadingMark&, const ReadingMark&) = default;
};

class DocEvents {
 public:
  virtual ~DocEvents() = default;
  virtual void DocumentChanged(DocModel& doc, uint32_t what) = 0;
  // Before the window's edits go into the current page (a page change, a
  // save, a close): the mark tables are written into the page here.
  virtual void StoreMarks(DocModel& /*doc*/) {}
  // After a page was shown: the page's marks are read into the tables.
  virtual void LoadMarks(DocModel& /*doc*/) {}
};

// What a document's page image is to show: page (from 1) of a TIFF file;
// firstDisplay: a page opened or added, not turned to; zoomAfterWords: set
// without a zoom decision, which is taken once the page's words are in (a
// page turned to, whose default fit may take the words' width).
struct Picture {
  std::string path;
  int32_t page = 1;
  bool firstDisplay = false;
  bool zoomAfterWords = false;
};

// The window of a document as the model drives it, the first of the
// model's observers.  The document window implements it; tests use
// HeadlessDocView.  Told kPicture, it shows the model's Picture() at the
// one zoom it decides (the current page's saved view, else the default fit
// on its first display, else the zoom in force; none when the zoom is
// decided after the page's words), or tells the model it could not
// (PictureNotShown).
class DocView : public DocEvents {
 public:
  // The slot's document is the view's from now on: what the window keeps
  // of it takes its empty-document values, before an opener fills it.
  virtual void Bind() = 0;
  // Takes the page image away (a page without a picture).
  virtual void ClearPicture() = 0;
  // The page's text is shown (plain or rich, the display kind set): the
  // window brings its commands, its fonts and its zoom in line with it.
  virtual void TextShown() = 0;
  // The rich-text box in use: the main box, or the lower pane while a
  // footnote is shown.
  virtual ATX45Lib::TextDocument& TextBox() = 0;
  // The lower pane of a footnote window; null when the window has none.
  virtual ATX45Lib::TextDocument* LowerTextBox() = 0;
  virtual void SetUseLowerTextBox(bool lower) = 0;
  // Whether the page image control is the one shown.
  virtual bool ImageVisible() const = 0;
  // Scroll position of the page image in zoomed image units, and zoom in
  // percent.
  virtual int32_t XScroll() const = 0;
  virtual int32_t YScroll() const = 0;
  virtual int16_t ZoomPercent() const = 0;
  // Brings the window to the front with the focus.
  virtual void Focus() = 0;
  // Runs call from the event loop once the window has been painted with
  // what it shows (soon, when it has been already); at once where there is
  // no window to paint.
  virtual void AfterShown(std::function<void()> call) = 0;
};

enum class DisplayKind { kNone, kPicture, kPlainText, kRichText };

class DocModel {
 public:
  // untitledNumber answers the number of the next "Untitled" caption (the
  // table's count).
  DocModel(int16_t tag, std::unique_ptr<DocView> view, std::function<int()> untitledNumber);
  ~DocModel();
  DocModel(const DocModel&) = delete;
  DocModel& operator=(const DocModel&) = delete;

  int16_t Tag() const { return tag_; }
  DocView& View() { return *view_; }

  // --- observers ----------------------------------------------------------
  void AddObserver(DocEvents* observer);
  void RemoveObserver(DocEvents* observer);
  // Tells every observer but exclude (within a NoticeBatch, later).
  void Notify(uint32_t what, DocEvents* exclude = nullptr);
  // While one lives, the model's notices wait and go out as one notice with
  // the next picture shown, or at its end: a page added is told once, with
  // its picture.
  class NoticeBatch {
   public:
    explicit NoticeBatch(DocModel& doc);
    ~NoticeBatch();
    NoticeBatch(const NoticeBatch&) = delete;
    NoticeBatch& operator=(const NoticeBatch&) = delete;

   private:
    DocModel& doc_;
  };
  // While one lives, the pictures shown are set without a zoom decision:
  // its holder decides the page's zoom once, when the page's words are in.
  class ZoomAfterWords {
   public:
    explicit ZoomAfterWords(DocModel& doc);
    ~ZoomAfterWords();
    ZoomAfterWords(const ZoomAfterWords&) = delete;
    ZoomAfterWords& operator=(const ZoomAfterWords&) = delete;

   private:
    DocModel& doc_;
  };
  void StoreMarks();
  void LoadMarks();

  // --- the document -------------------------------------------------------
  const std::shared_ptr<zt::docstore::Document>& ZNDLFile() const { return file_; }
  void SetZNDLFile(std::shared_ptr<zt::docstore::Document> file);
  std::shared_ptr<zt::docstore::Section> CurrentSection;
  std::shared_ptr<zt::docstore::Section> NoteSection;
  std::shared_ptr<zt::docstore::Section> SoundSection;
  const std::shared_ptr<zt::docstore::Page>& CurrentPage() const { return currentPage_; }
  void SetCurrentPage(std::shared_ptr<zt::docstore::Page> page);
  // The page image shows page (from 1) of the TIFF file at path, the
  // display kind a picture: one notice (kPicture, with what waits in a
  // batch), on which the view shows it.  False when it cannot be shown,
  // the view's zt::Error with the reason when the page cannot be read.
  bool ShowPicture(const std::string& path, int32_t page, bool firstDisplay);
  const app::Picture& Picture() const { return picture_; }
  // What the view tells when it cannot show Picture(): why (null: no
  // reason known), which ShowPicture throws.
  void PictureNotShown(std::exception_ptr why);
  int32_t HighestNoteID = 0;
  // The working copy the document object is bound to ("" for a document
  // made in memory); it stays when the object's names are moved for a save.
  std::string WorkingFile;
  // The working copy stays on disk when the window closes (its changes
  // could not be saved), for the next start's restore.
  bool KeepWorkingCopy = false;

  // --- what the window holds ----------------------------------------------
  bool FormFileIsZNDLFile = false;
  bool FormFileIsDaisyFile = false;
  bool FormFileIsHelpFile = false;
  bool FormFileIsTipFile = false;
  bool IsDictionaryWindow = false;
  int16_t currentFileFormat = 0;  // the opened file's kind
  std::string strFormFile;        // the file shown when not an own document
  // The picture or PDF file an own document was opened from ("" none):
  // strFormFile follows the page picture in view, which may be a
  // temporary copy.
  std::string SourceFile;
  // The pronunciation list of the document's folder ("" none).
  std::string LocalPronFile;
  DisplayKind Display() const { return display_; }
  void SetDisplay(DisplayKind kind);
  bool FormFileIsPicture() const { return display_ == DisplayKind::kPicture; }
  bool FormFileIsASCIIText() const { return display_ == DisplayKind::kPlainText; }
  bool IsDisplayingText() const {
    return display_ == DisplayKind::kPlainText || display_ == DisplayKind::kRichText;
  }
  bool ContainsComplexText = false;
  bool bDisplayingColor = false;
  // The colour image is shown at 150 dpi: page coordinates are halved.
  bool bDisplaying150DPIColor = false;
  // A footnote window: a sub-document of type 2 showing note FootnoteID.
  bool IsSubDocument = false;
  int16_t SubDocumentType = 0;
  int32_t FootnoteID = 0;
  bool IsFootnoteWindow() const { return IsSubDocument && SubDocumentType == 2 && FootnoteID >= 1; }
  int32_t TextPages = 0;

  // --- permissions and view state -----------------------------------------
  bool FileReadOnly() const { return readOnly_; }
  void SetFileReadOnly(bool readOnly);
  bool DocEditingEnabled = true;
  bool CopyProtected = false;
  bool NoPrinting = false;
  int32_t nPageOffset = 0;
  bool bOCRPageDirty = false;

  // --- passwords and encryption (never logged) ----------------------------
  std::string FileOpenPassword;
  std::string FileSavePassword;
  std::shared_ptr<zt::docstore::CryptoScheme> FileSaveEncryptionScheme;
  int16_t FileSaveEncryptionKeyLength = 0;
  bool FileSaveEncryptionSchemeChanged = false;

  // --- change state -------------------------------------------------------
  void MarkDirty();
  void MarkExtraDirty();
  void MarkClean();
  bool IsDirty() const { return dirtyCount_ > 0 || bPreventDirty || bEncryptDirty; }
  int32_t DirtyCount() const { return dirtyCount_; }
  bool bPreventDirty = false;
  bool bEncryptDirty = false;

  // --- caption ------------------------------------------------------------
  // From a file name; "" gives "Untitled: " and the next untitled number.
  // Marks the document changed when the caption changed.
  void SetCaption(const std::string& fileName);
  void SetCaptionClean(const std::string& fileName);
  const std::string& Caption() const { return caption_; }
  // Never saved under a name.
  bool bIsUntitled() const;
  // Untitled from now on: a save asks for a name (a copy opened from a
  // shared folder).  An own document forgets the name it saves to.
  void MarkUntitled();
  // The window's caption is an "Untitled" one (no file was opened into it).
  bool HasUntitledCaption() const { return untitled_; }
  // The document's file name: the document object's, else strFormFile.
  std::string GetMyFileName() const;

  // --- the reading highlight -----------------------------------------------
  // What reading aloud marks on the shown page image, a rectangle for each
  // line a layer spans.  Each change is one notice of its layer
  // (kSpokenWordMarks, kReadingUnitMarks); the page view draws the layers
  // from here.
  const std::vector<ReadingMark>& ReadingMarks(ReadingLayer layer) const;
  void AddReadingMark(ReadingLayer layer, const ReadingMark& mark);
  // Empties a layer; the notice goes also for one already empty, so that
  // whatever the view drew in its place goes.
  void ClearReadingMarks(ReadingLayer layer);

 private:
  bool ApplyCaption(const std::string& fileName);
  int16_t tag_;
  std::function<int()> untitledNumber_;
  std::unique_ptr<DocView> view_;
  std::vector<DocEvents*> observers_;
  std::shared_ptr<zt::docstore::Document> file_;
  std::shared_ptr<zt::docstore::Page> currentPage_;
  app::Picture picture_;
  bool pictureShown_ = false;
  std::exception_ptr pictureProblem_;
  // Notices held by batches, and what they hold.
  int batches_ = 0;
  int zoomAfterWords_ = 0;
  uint32_t held_ = 0;
  DisplayKind display_ = DisplayKind::kNone;
  bool readOnly_ = false;
  int32_t dirtyCount_ = 0;
  std::string caption_;
  bool untitled_ = true;
  std::vector<ReadingMark> spokenWord_;
  std::vector<ReadingMark> readingUnit_;
};

}  // namespace app

#endif  // APP_DOCUMENTS_MODEL_DOCMODEL_H
