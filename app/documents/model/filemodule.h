// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_FILEMODULE_H
#define APP_DOCUMENTS_MODEL_FILEMODULE_H

// The file procedures of the document model: opening every kind of file
// into a window, showing and flushing pages, saving (own format written to
// a checked temporary file and renamed over the target, optionally
// encrypted), closing with the save question, page navigation, note pages,
// temporary names and crash backups.  Each works on the open-documents
// table it is handed (docwindows.h), where windows are addressed by their
// tag.  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {
class DocModel;
class Documents;
}  // namespace app

namespace zt::docstore {
class CryptoScheme;
class Document;
class Page;
}  // namespace zt::docstore

namespace fileModule {

// Kinds of opened files (kept in the window's currentFileFormat).
inline constexpr int16_t kKindOwn = 1;
inline constexpr int16_t kKindText = 2;
inline constexpr int16_t kKindRtf = 3;
inline constexpr int16_t kKindConverted = 4;
inline constexpr int16_t kKindPicture = 5;
inline constexpr int16_t kKindPdf = 6;
inline constexpr int16_t kKindHtml = 8;

// Save results.
inline constexpr int16_t kSaved = 1;
inline constexpr int16_t kNotSaved = 2;
// A writer in a text or picture format was told No by the user: nothing
// written, nothing to tell.  Save and Save As answer kNotSaved then.
inline constexpr int16_t kDeclined = 3;

// --- opening ---------------------------------------------------------------
// The kind opened (> 0), 0 when nothing was opened, -1 when the file was
// already open and its window brought forward.
// asNew: a picture becomes an untitled document (and a crash backup
// opens as one); asNew and noRecent keep the file out of the recent files.
// showOnly: a window that already holds the file comes forward without a
// question about its changes.
int16_t OpenFile(app::Documents& docs, const std::string& path, bool asNew = false,
                 const std::string& caption = {}, bool noRecent = false, bool showOnly = false);
// The name to open, or empty (told to the user when it names nothing);
// regular, when given, is set to whether a name looked at (given, not
// chosen in the dialog) is a regular file.
std::string ValidateOpenFileName(app::Documents& docs, std::string name,
                                 std::optional<bool>* regular = nullptr);
bool ActivateIfAlreadyOpen(app::Documents& docs, const std::string& path, bool showOnly);
std::string GetDocFileName(app::Documents& docs, int16_t tag);
bool FilenameIsUsedByDocument(app::Documents& docs, const std::string& name);
bool OpenZNDLFile(app::Documents& docs, const std::string& path, int16_t tag,
                  const std::string& caption);
bool OpenTextFile(app::Documents& docs, const std::string& path, int16_t tag,
                  const std::string& caption);
// Gives the model a new document of the store, with one empty page in
// view and no file yet: where every text document starts (a new one, a
// text file opened, a web or dictionary page).
void StartTextDocument(app::Documents& docs, app::DocModel& doc);
// Opens a file just written into the same window, in place of its document.
bool ReopenZNDLFile(app::Documents& docs, const std::string& path, int16_t tag);
bool CopyTextFileToPage(app::Documents& docs, const std::string& path, int16_t tag);
bool OpenTextPictureFile(app::Documents& docs, const std::string& path, bool asUntitled,
                         bool deleteWhenDone, int16_t tag);
// A new untitled picture document without pages, made the active one; its
// tag, 0 when none could be made (reported).
int16_t NewImageFile(app::Documents& docs);
struct PageRequest {
  int16_t tag = 0;
  std::string tiffFile;
  // The file the user knows the page by (the PDF or picture it was made
  // from), named when the page cannot be added; the TIFF file when empty.
  std::string shownName;
  std::string colourFile;
  int16_t page = 1;
  bool deleteWhenDone = false;
  int16_t replacePosition = -1;
  int16_t insertPosition = -1;
  // Added behind the page in view even with "Show New Scans" on (the pages
  // after the first of a file the user opened).
  bool keepPageInView = false;
  // How the added page reaches the working copy.  kDurable: committed and
  // synced.  kCopyOfSource: committed unsynced, for a working copy that
  // holds nothing but pages whose file stays on the disk.  kWithNextPage:
  // left to the commit of a page added after it in the same open.
  enum class Commit { kDurable, kCopyOfSource, kWithNextPage };
  Commit commit = Commit::kDurable;
};
bool AddTIFFPageToDoc(app::Documents& docs, const PageRequest& request);
// Pages first to last (from 1) of a TIFF file appended to the document at
// once, behind the page in view and without a word to the user, for a page
// asked for before the file's pages reached it: each page's picture is
// copied without a decode where it can be, and its recognition is left to
// the caller (with the colour picture a colour page leaves for it).  Stops
// before the first page that cannot be added, whose own turn reports it.
// The pages reach the disk with the document's next commit (the page turn
// that asked for them makes one): their file stays on the disk meanwhile.
struct PageAddedAhead {
  std::shared_ptr<zt::docstore::Page> page;
  std::string colourFile;  // "" for a black-and-white page
};
std::vector<PageAddedAhead> AddTIFFPagesAhead(app::Documents& docs, int16_t tag,
                                              const std::string& tiffFile, int32_t first,
                                              int32_t last);
std::string GetOpenFilter();

// --- display and flushing ----------------------------------------------------
bool DisplayZNDLFilePage(app::Documents& docs, int16_t tag, bool firstDisplay);
// A bilevel first page of a one-page file is stored into the current page
// before the page view shows it (while the page still decodes).  why, when
// given, receives the reason a page that cannot be read gave.
bool DisplayTextPicture(app::Documents& docs, int16_t tag, const std::string& file,
                        const std::string& colourFile, int16_t page, bool firstDisplay,
                        std::string* why = nullptr);
bool DisplayRTFText(app::Documents& docs, const std::string& file, bool deleteAfter, int16_t tag);
bool DisplayASCIIText(app::Documents& docs, const std::string& file, bool deleteAfter, int16_t tag);
bool DisplayHTMLText(app::Documents& docs, const std::string& file, int16_t tag);
void FlushUserChanges(app::Documents& docs, int16_t tag);
// The picture a page without images shows, in the user-interface language
// ("No Images French.tif", "No Images Dutch.tif", else "No Images.tif").
std::string NoImagesPicture(const app::Documents& docs);

// Stores the picture of page (from 1) of a TIFF file into the current page.
void SaveTextPictureToCurrentPage(app::Documents& docs, int16_t tag, const std::string& tiffFile,
                                  int16_t page);

// --- saving ----------------------------------------------------------------
int16_t SaveFile(app::Documents& docs, int16_t tag);
int16_t SaveFileAs(app::Documents& docs, int16_t tag, std::string& fileName, bool quiet = false,
                   const std::string& initialFolder = {});
bool SaveAsZNDLFile(app::Documents& docs, const std::string& target, int16_t tag);
bool EncryptSaveFile(app::Documents& docs, int16_t tag);
void AssureFileSaveEncryptScheme(app::Documents& docs, int16_t tag);
void SaveEncryptSchemePref(app::Documents& docs,
                           const std::shared_ptr<zt::docstore::CryptoScheme>& scheme,
                           int16_t keyLength);
std::string GetEncryptSchemeName(const zt::docstore::CryptoScheme* scheme);
bool SameEncryptionScheme(const zt::docstore::CryptoScheme* a,
                          const zt::docstore::CryptoScheme* b);
void SaveViewStateToTag(app::Documents& docs, int16_t tag);
// The document's own pronunciation list: "pronunciations.srp" beside the
// file, when there is one; the window's list is left as it was otherwise.
void FindLocalPronFile(app::Documents& docs, int16_t tag, const std::string& path);
// Whether the window's own document carries feature locks (a non-empty
// "WinV10DocLF"); false for a window without one.
bool DocContainsLockFeatures(app::Documents& docs, int16_t tag);
// Stores the program's feature locks in the window's own document and
// marks it changed; nothing for a window without one.
void SaveLockFeaturesToDoc(app::Documents& docs, int16_t tag);
// The Save As dialog with the formats the window can be written in; "".
std::string GetZNDLSaveFileName(app::Documents& docs, int16_t tag, const std::string& initialFolder,
                                bool ownOnly = false);
// Writes the text box to name: plain text or rich text by format (rich
// text under a .doc name too), HTML by the name, a .docx through the
// text box module's word-processor converter.
bool TextBoxSaveFile(app::Documents& docs, int16_t tag, const std::string& name, int16_t format);
// The file a save of path writes: through its symbolic links, so that a
// link stays a link.
std::string PathThroughLinks(const std::string& path);

// --- save-loss warnings and saved page views --------------------------------
// Each answers true when the save is to be cancelled.
bool WarnTextLosesFormatting(app::Documents& docs, int16_t tag);
bool WarnTextLosesImageChanges(app::Documents& docs, int16_t tag);
bool WarnTextLosesNotes(app::Documents& docs, int16_t tag);
bool WarnTextLosesHighlights(app::Documents& docs, int16_t tag);
bool WarnWordOrRtfLosesNotes(app::Documents& docs, int16_t tag, bool isWord);
void SavePageView(app::Documents& docs);
void ForgetPageView(app::Documents& docs);

// --- version stamps -----------------------------------------------------------
void StampFileVersion(app::Documents& docs, int16_t tag);
double GetFileVersion(app::Documents& docs, int16_t tag);
void StampPageVersion(app::Documents& docs, int16_t tag, int32_t pageNumber);

// --- closing ---------------------------------------------------------------
// True when the close must be cancelled.
bool UnloadForm(app::Documents& docs, bool isDirty, bool isUntitled, const std::string& fileName,
                int16_t tag);
int AskSaveChanges(app::Documents& docs, bool isUntitled, const std::string& fileName, bool isImage,
                   int16_t tag);
void CloseActiveDoc(app::Documents& docs);
// The window's close: asks, and unloads it unless the answer keeps it.
// True when it closed.
bool CloseDoc(app::Documents& docs, int16_t tag);

// --- navigation ------------------------------------------------------------
void GoToPage(app::Documents& docs, int16_t tag, int32_t page, bool force = false);
void GoToFirstPage(app::Documents& docs, int16_t tag);
void GoToLastPage(app::Documents& docs, int16_t tag);
void GoToPreviousPage(app::Documents& docs, int16_t tag);
void GoToNextPage(app::Documents& docs, int16_t tag);
int16_t GetNumPages(app::Documents& docs, int16_t tag);
// The page shown of the active window.
void DeleteCurrentPage(app::Documents& docs, bool skipChecks);
void RemoveCurrentPage(app::Documents& docs, int16_t tag);

// --- note pages --------------------------------------------------------------
void FindNoteSection(app::Documents& docs, int16_t tag);
void GetHighestNoteID(app::Documents& docs, int16_t tag);
std::shared_ptr<zt::docstore::Page> GetPageForNote(app::Documents& docs, int16_t tag, int32_t note,
                                                   bool lookupOnly);
void DeleteNotePage(app::Documents& docs, int16_t tag, int32_t note);
void DisplayFootnotePage(app::Documents& docs, int16_t tag);
void FlushFootnote(app::Documents& docs, int16_t tag);

// --- names, clean-up, crash backups -------------------------------------------
// folder + "/" + prefix + number + "." + extension, the first free from
// counter; a failed existence test never counts as free.  A folder that
// does not exist gives a name in the temp folder.
std::string GetUniqueFileNameInDir(const app::Documents& docs, const std::string& folder,
                                   const std::string& prefix, const std::string& extension,
                                   uint32_t& counter);
// Names in the temp folder of docs.
std::string GetUniqueTempName(const app::Documents& docs, const std::string& extension);
std::string GetUniqueTmpFileName(const app::Documents& docs);
std::string GetUniqueFileNameInTemp(const app::Documents& docs, const std::string& prefix,
                                    const std::string& extension);
std::string GetUniqueUnusedFileName(app::Documents& docs, const std::string& prefix,
                                    const std::string& extension, uint32_t& counter);
std::string GetUntitledFileName(app::Documents& docs, const std::string& extension);
std::string GetBackupFileName(app::Documents& docs);
// Beside the target, so the finished file is renamed over it.
std::string GetTempSaveFileName(app::Documents& docs, bool daisy, const std::string& folder);
bool HasFileExtension(const std::string& name);
void SafeKill(const std::string& path);
void ReleaseDocFile(app::Documents& docs, int16_t tag);
void DeleteTempImageFiles(app::Documents& docs);
void DeleteFilesInDir(const std::string& folder, const std::string& pattern);
// Crash backups left in the user folder offered to the user, each opened
// as its document; a spare working copy no document took holds nothing of
// the user's and goes unasked.
void RestoreCrashBackups(app::Documents& docs);
// A working copy for the next picture document, made now, ahead of the
// need, unless there is one: a copy of the empty document under the next
// crash backup's name, opened, and marked as spare until the document that
// takes it commits.  Nothing when it cannot be made.
void MakeSpareWorkingCopy(app::Documents& docs);
// The spare working copy, taken: its tag the empty document's, its file
// still in the user folder.  Null when there is none (or it went): the
// caller makes its own.
std::shared_ptr<zt::docstore::Document> TakeSpareWorkingCopy(app::Documents& docs);
// What saves cut off by a kill left in folder: the attempt files and their
// part files and the journals of copies that are gone (while no live save
// holds the folder), and the hidden new files of half-written copies
// whose writers are gone.  The start-up clean-up of the user folder,
// every save and every open of a document in the folder take them.
void DeleteSaveLeftovers(const std::string& folder);
// The file error message.  A file that could not be loaded is named in
// it, so the user knows which of the files failed and why.  The command
// state of the active window of docs follows.
void FileError(app::Documents& docs, bool saving, const std::string& fileName, int32_t number,
               const std::string& description);
// "<path>: <why>" for a message about a file: why alone when it names the
// file already, the path alone when there is no why.
std::string FileAndReason(const std::string& path, const std::string& why);
std::string FileNameFromPath(const std::string& path);
// The file types opened by printing them to a TIFF file ("CvtToTiff.dat"
// in the settings folder of docs, made with the defaults when missing),
// kept in docs once read.
bool CheckTIFFCvtList(app::Documents& docs, const std::string& path);
void LoadTIFFCvtList(app::Documents& docs);
void WriteDefaultTIFFCvtList(app::Documents& docs);
// Forgets the loaded list, so that the next look-up reads the file again.
void ForgetTIFFCvtList(app::Documents& docs);
// True, after a message, when a multi-page TIFF must not be opened now
// (two-page scanning).
bool RefuseTIFFOpen(app::Documents& docs, const std::string& path);

}  // namespace fileModule

namespace Reading {
// At the end: deletes the crash backups "Z~T*.zbk" of the user folder, the
// temporary web page and a program log of 200001 bytes or more.
void DeleteTempFilesAtExit(app::Documents& docs);
}

#endif  // APP_DOCUMENTS_MODEL_FILEMODULE_H
