// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCUMENTWINDOWS_H
#define APP_DOCWINDOW_DOCUMENTWINDOWS_H

// The document windows of the program: while a DocumentWindows lives,
// every window the open-documents table makes is a frmChildDoc (its
// DocView) over the program's neighbours, shown as a child of the main
// frame once its document is in it.  It answers what the frame asks of
// the windows and the file procedures (docwindowface.h), and what the
// zone, audio, list editors' and mail commands, audio export and mail ask
// of the open documents.  The program makes one; tests make their own.
// UI thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/documents/formats/formatcommands.h"
#include "app/documents/formats/formatsports.h"
#include "app/core/application.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/windowlookup.h"
#include "app/highlights/highlightedwindow.h"
#include "app/modes/statefacts.h"
#include "app/network/networkports.h"
#include "app/options/optionsports.h"
#include "app/reading/audioexport/audiocommands.h"
#include "app/reading/audioexport/audioexportports.h"
#include "app/reading/listeditors/listeditorports.h"
#include "app/scanocr/scancommands.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/paragraphcommands.h"
#include "app/textedit/searchcommands.h"
#include "app/textedit/textwindow.h"
#include "app/voicenotes/voicenotewindow.h"
#include "app/wordref/wordrefcommands.h"
#include "app/zones/zonecommands.h"

class frmChildDoc;

namespace app {
class ChildDocData;
class Documents;
class FrameFace;
}
namespace zt::forms {
class MdiForm;
}

namespace docwindow {

class DocWindowPorts;

// The window of the table that was activated last: it hears of its
// deactivation when another one comes up.  The table and each of its
// windows share it: a window's last release may come after the table.
struct WindowActivation {
  frmChildDoc* latest = nullptr;
};

// The notes ports' members that work on each window's own annotation
// tables and page marks (the notes subsystem hands them here): a tag that
// is no open window of the table has no tables, and nothing changes.
class TableNotes {
 public:
  // The table outlives this object.
  explicit TableNotes(app::Documents& documents) : documents_(documents) {}
  // The tables written into the page's marks; true when written (a
  // failure is reported by the cache) or when there is no window.
  bool CacheHSN(int16_t doc, bool force);
  int32_t HSNChangeCount(int16_t doc);
  // The tables' setters count their own changes.
  void CountTableChange(int16_t) {}
  int32_t FindSoundIndex(int16_t doc, int32_t id);
  int32_t SoundPosition(int16_t doc, int32_t index);
  void SetSoundPosition(int16_t doc, int32_t index, int32_t position);
  void SetSoundTopLeft(int16_t doc, int32_t index, int32_t packed);
  // Every annotation of the eight lists leaves the page image control.
  void RemoveAllAnnotations(int16_t doc);
  void RemoveSelectAnnotations(int16_t doc);

 private:
  app::ChildDocData* Data(int16_t doc);

  app::Documents& documents_;
};

// The window of a slot of the table; null for a free slot or a window of
// another kind.
frmChildDoc* Window(app::Documents& documents, int16_t tag);
// A highlighter picked up over the window of tag is put down; nothing for
// a window without one (or no window).
void LeaveHighlighter(app::Documents& documents, int16_t tag);

// The windows of the open-documents table by tag, for the parts that name
// their windows by tag; the voice notes and the highlights meet each as
// what it is to them.
class TagWindows final : public WindowLookup,
                         public SoundModule::VoiceNoteWindows,
                         public Highlight::HighlightedWindows {
 public:
  explicit TagWindows(app::Documents& documents) : documents_(documents) {}
  frmChildDoc* WindowOfTag(int16_t doc) override { return doc > 0 ? Window(documents_, doc) : nullptr; }
  SoundModule::VoiceNoteWindow* WindowOfDoc(int16_t doc) override;
  Highlight::HighlightedWindow* HighlightedWindowOf(int16_t doc) override;

 private:
  app::Documents& documents_;
};

class DocumentWindows final : public FrameDocuments,
                              public app::EditorFacts,
                              public zones::ZoneCommandDocuments,
                              public audioexport::AudioCommandDocuments,
                              public audioexport::ExportDocuments,
                              public captureModule::ScanCommandDocuments,
                              public listeditors::EditorDocuments,
                              public NetworkModule::MailDocuments,
                              public Options::OptionsWindows,
                              public TextBoxModule::TextDocuments,
                              public TextBoxModule::BackupDocuments,
                              public TextBoxModule::BackupPorts,
                              public LexicalModule::WordRefCommandDocuments,
                              public fileFormats::FormatCommandDocuments,
                              public fileFormats::FormatsShownWindows,
                              public TextBoxModule::ParagraphDocuments,
                              public TextBoxModule::SearchDocuments,
                              public app::UsageLogWindows,
                              public WindowKeys,
                              public HostDocuments {
 public:
  // Both outlive this object; frame may be null (windows show on their own).
  DocumentWindows(const DocWindowPorts& neighbours, app::FrameFace* frame);
  // Unloads the windows (their documents leave the table unsaved); the
  // table makes headless views again.
  ~DocumentWindows() override;
  DocumentWindows(const DocumentWindows&) = delete;
  DocumentWindows& operator=(const DocumentWindows&) = delete;

  // The main frame the windows are children of; null before it is up.
  zt::forms::MdiForm* MainFrame() const;
  // The open-documents table the windows are the views of.
  app::Documents& Table() const;
  // Shows the window as a child of the main frame (a window of its own
  // when there is no frame) and activates it (fileFormats::FormatsShownWindows).
  void ShowDocumentWindow(int16_t tag) override;
  // Opens a file into a new window and shows it: > 0 the kind opened, -1
  // already open, 0 nothing.
  int16_t OpenDocument(const std::string& path, bool asNew = false, const std::string& caption = {});
  // Asks the window to close and unloads it unless kept; true when closed.
  bool CloseDocument(int16_t tag);
  // A usage-log report, read-only beside any report before it.
  bool OpenResultWindow(const std::string& path, const std::string& caption) override;
  // Closes every window (the dictionary windows only), each asked in turn;
  // false when one was kept.
  bool CloseAllDocuments(bool dictionaryOnly);
  // Whether the next open's window waits, made after a window's first
  // paint (hidden, and in no list of documents or windows).
  bool WindowMadeAhead() const { return spareWindow_ != nullptr; }

  // ---- FrameDocuments
  void InitDocWindows() override;
  int16_t OpenFile(const std::string& path, const std::string& caption) override;
  int16_t OpenRecentFile(const std::string& path) override;
  void PrepareToOpen(const std::string& path) override;
  void RestoreCrashBackups() override;
  void DeleteTempImageFiles() override;
  void DeleteTempFilesAtExit() override;
  void DeleteTempSoundAndScanFiles() override;
  void SafeKill(const std::string& path) override;
  bool CloseAllDocs(bool dictionaryOnly) override { return CloseAllDocuments(dictionaryOnly); }
  bool AllowAnotherDoc() override;
  bool QueryUnload(int16_t doc) override;
  void CloseActiveDoc() override;
  void FileSaveCommand() override;
  void FileSaveAsCommand() override;
  void SaveFileAs(int16_t doc, const std::string& name) override;
  void GoToFirstPage(int16_t doc) override;
  void GoToLastPage(int16_t doc) override;
  void GoToNextPage(int16_t doc) override;
  void GoToPreviousPage(int16_t doc) override;
  void GoToPage(int16_t doc, int32_t page) override;
  void SavePageView() override;
  void ForgetPageView() override;

  // Also the text box operations' (TextBoxModule::TextDocuments) and,
  // with AllowAnotherDoc, GetMyCaptionName and CopyProtected, the formats'
  // commands' (fileFormats::FormatCommandDocuments); with
  // ForceCloseStickyOrTextNoteEdit, Replace's (TextBoxModule::SearchDocuments).
  int16_t ActiveDocTag() override;
  bool ActiveDocHasSelectedNote() override;
  void FocusDocument(int16_t doc) override;
  std::vector<WindowEntry> OpenWindows() override;
  std::vector<int16_t> OpenDocs() override;
  // The text backups': a window's text role, and the table's user folder;
  // their setting, the main frame's busy pointer while one is written, a
  // failed one reported and said in the status bar.
  TextBoxModule::BackupWindow* BackupWindowOf(int16_t doc) override;
  std::string UserFolder() override;
  bool AutoBackupText() override;
  void SetBusyPointer(bool busy) override;
  void ReportBackupFailure(const std::string& text) override;
  void UpdateEditCommands(int16_t doc) override;
  bool EditUnderlyingTextOn() override;
  int16_t ZoneEditorDocTag() override;
  int16_t HFEditorDocTag() override;

  std::string GetMyCaptionName(int16_t doc) override;
  bool IsDirty(int16_t doc) override;
  void MarkDirty(int16_t doc) override;
  bool IsDisplayingPicture(int16_t doc) override;
  bool IsTextDocument(int16_t doc) override;
  bool CopyProtected(int16_t doc) override;
  bool DocEditingEnabled(int16_t doc) override;
  void SetDocEditingEnabled(int16_t doc, bool enabled) override;
  void SizeDocControls(int16_t doc) override;
  int32_t RulerHeight(int16_t doc) override;
  bool CanUndo(int16_t doc) override;
  void Undo(int16_t doc) override;
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override;
  void CheckThumbnailDisplay(int16_t doc) override;
  void ZoomText(int16_t doc, int32_t percent) override;
  void ZoomDocument(int16_t doc, int32_t percent) override;
  bool HasDocumentObject(int16_t doc) override;
  int32_t CurrentPageNumber(int16_t doc) override;
  int32_t PageOffset(int16_t doc) override;
  bool FormFileIsZNDLFile(int16_t doc) override;
  int32_t TextPageNumber(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  bool ShowAnns(int16_t doc, const std::string& flag) override;
  void SetShowAnns(int16_t doc, const std::string& flag, bool value) override;
  void ImageControlRemoveNoteAnnotations(int16_t doc) override;
  void ImageControlRemoveHighlightAnnotations(int16_t doc) override;
  void AnnotateHighlights(int16_t doc) override;
  void AnnotateNotes(int16_t doc) override;
  void InvalidatePageCaches() override;
  int32_t TextSelLength(int16_t doc) override;
  void SetTextSelLength(int16_t doc, int32_t length) override;
  int16_t MozillaSocket(int16_t doc) override;
  void ChangeWordSpacing(bool widen) override;
  void MarkHypertext(int32_t tag, bool link) override;
  int16_t NewWebPageWindow(const std::string& caption) override;
  bool DisplayFileInWebPage(int16_t doc, const std::string& path) override;
  bool IsDisplayingWebPage(int16_t doc) override;

  // ---- Toolbars::ToolbarWindows (the rest above): where a page-based
  // document keeps its own toolbar set, and a text box's background.
  std::string DocumentTag(int16_t doc) override;
  void SetDocumentTag(int16_t doc, const std::string& tag) override;
  void SetTextBackColor(int16_t doc, int16_t colourNumber) override;

  // ---- TextBoxModule::TextDocuments: a window's text role, every used
  // slot, the program's current document, the conversion list and setting
  TextBoxModule::TextWindow* TextWindowOf(int32_t docTag) override;
  std::vector<int32_t> OpenDocTags() override;
  void SetCurrentDocTag(int32_t docTag) override;
  void MarkConversionListStale() override;
  bool UseWord() override;

  // ---- Options::OptionsWindows (textsettings.cpp)
  void CheckDragDropEnabled() override;
  bool ActiveTextFont(TextFont& font) override;
  void ApplyTextOptions() override;
  void RefreshImageHighlightsAndNotes() override;
  // The table's "Show New Scans", which the opening of a scan reads.
  bool ShowNewScans() override;
  void SetShowNewScans(bool on) override;

  // ---- listeditors::EditorDocuments (ActiveDocTag above), also audio
  // export's and mail's: the words of the page image's selection while the
  // page shows, else the text box's selection.
  std::string SelectedText(int16_t doc) override;
  // A list's text file in the documents' file dialog, among text files.
  std::string ListFileName(bool save) override;

  // ---- audioexport::ExportDocuments and NetworkModule::MailDocuments (the
  // page members above): the text box's whole text; "" without a window.
  std::string TextBoxText(int16_t doc) override;

  // ---- NetworkModule::MailDocuments (ActiveDocTag, CopyProtected and
  // IsDirty above): a tag without a document is untitled and has no name.
  bool IsUntitled(int16_t doc) override;
  std::string FileName(int16_t doc) override;
  int SaveFile(int16_t doc) override;

  // ---- HostDocuments
  bool DocumentOpen(int32_t docTag) override;
  int32_t DocumentPageCount(int32_t docTag) override;
  bool PagesArriving(int32_t docTag) override;
  void CollatePages(int32_t docTag, int32_t pagesBefore, int32_t backStart) override;
  std::string ActiveDocCaption() override;
  int32_t CurrentDocTag() override;
  bool CaretBlinking() override;
  void RemoveSelectionMarks() override;
  void DrawSelectionCaret() override;

  // ---- WindowKeys: nothing for a tag without a window.
  bool FormatText(int16_t doc, TextBoxModule::FontChange change) override;
  void RightButtonPopup(int16_t doc) override;
  void SelectedNotePopup(int16_t doc) override;

 private:
  int16_t TagOrActive(int16_t doc);
  // Shows and lays out the window; true when it was not shown before.
  bool PlaceWindow(frmChildDoc& w, int16_t tag);
  // The window for a new view: the one made ahead, else a new one.
  std::shared_ptr<frmChildDoc> TakeWindow();
  // Makes the next document window ahead unless one waits: constructed,
  // not loaded (its Load at the open takes the settings then in force),
  // hidden in the frame.  It is in no list of open documents or windows.
  void MakeSpareWindow();
  // Once form is first painted, the next picture document's working copy
  // and the next document window are made, while the user reads or looks
  // for a file.
  void MakeSparesAfterPaintOf(zt::forms::Form& form);

  const DocWindowPorts& n_;
  app::Documents& docs_;
  app::FrameFace* frame_;
  std::set<int16_t> unfocused_;  // placed before their first page, not yet focused
  std::shared_ptr<WindowActivation> activation_ = std::make_shared<WindowActivation>();
  std::shared_ptr<frmChildDoc> spareWindow_;
  // Held by this object alone: work after a window's first paint finds
  // through it whether these windows are still there.
  const std::shared_ptr<DocumentWindows*> self_ = std::make_shared<DocumentWindows*>(this);
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCUMENTWINDOWS_H
