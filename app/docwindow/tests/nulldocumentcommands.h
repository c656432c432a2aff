// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_TESTS_NULLDOCUMENTCOMMANDS_H
#define APP_DOCWINDOW_TESTS_NULLDOCUMENTCOMMANDS_H

// The document windows' face with nothing behind it: no window open, no
// file.  Fakes derive from it.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docwindow/docwindowface.h"

namespace docwindow::testing {

// Gives the FrameDocuments calls fixed answers or empty bodies, so a fake overrides only what its
// test watches. No state is kept: after MarkDirty or SetDocumentTag, IsDirty and DocumentTag
// answer as before, and the order of calls makes no difference. Closing, unloading and opening
// another document are allowed with true, while the other yes-or-no questions get false. Tags and
// lengths come back as 0, but page numbers and the page count are 1.
class NullFrameDocuments : public FrameDocuments {
 public:
  void InitDocWindows() override {}
  void PrepareToOpen(const std::string&) override {}
  // The open request is dropped and 0 comes back, the same value ActiveDocTag gives. A fake that
  // wants an opened document has to override the queries about it as well.
  int16_t OpenFile(const std::string&, const std::string&) override { return 0; }
  int16_t OpenRecentFile(const std::string&) override { return 0; }
  void RestoreCrashBackups() override {}
  void DeleteTempImageFiles() override {}
  void DeleteTempFilesAtExit() override {}
  void DeleteTempSoundAndScanFiles() override {}
  void SafeKill(const std::string&) override {}
  // True lets a caller that stops on a refusal go on. The flag is ignored, and nothing needs
  // closing because OpenWindows and OpenDocs are empty.
  bool CloseAllDocs(bool) override { return true; }
  bool AllowAnotherDoc() override { return true; }
  bool QueryUnload(int16_t) override { return true; }
  void CloseActiveDoc() override {}
  void FileSaveCommand() override {}
  void FileSaveAsCommand() override {}
  void SaveFileAs(int16_t, const std::string&) override {}
  void GoToFirstPage(int16_t) override {}
  void GoToLastPage(int16_t) override {}
  void GoToNextPage(int16_t) override {}
  void GoToPreviousPage(int16_t) override {}
  void GoToPage(int16_t, int32_t) override {}
  void SavePageView() override {}
  void ForgetPageView() override {}
  int16_t ActiveDocTag() override { return 0; }
  bool ActiveDocHasSelectedNote() override { return false; }
  void FocusDocument(int16_t) override {}
  std::vector<WindowEntry> OpenWindows() override { return {}; }
  std::vector<int16_t> OpenDocs() override { return {}; }
  void UpdateEditCommands(int16_t) override {}
  bool EditUnderlyingTextOn() override { return false; }
  int16_t ZoneEditorDocTag() override { return 0; }
  int16_t HFEditorDocTag() override { return 0; }
  std::string GetMyCaptionName(int16_t) override { return {}; }
  bool IsDirty(int16_t) override { return false; }
  void MarkDirty(int16_t) override {}
  bool IsDisplayingPicture(int16_t) override { return false; }
  bool IsTextDocument(int16_t) override { return false; }
  bool CopyProtected(int16_t) override { return false; }
  bool DocEditingEnabled(int16_t) override { return false; }
  // Not remembered: after SetDocEditingEnabled(2, true), DocEditingEnabled(2) still gives false,
  // so a fake that follows the switch overrides the two together.
  void SetDocEditingEnabled(int16_t, bool) override {}
  void SizeDocControls(int16_t) override {}
  int32_t RulerHeight(int16_t) override { return 0; }
  bool CanUndo(int16_t) override { return false; }
  void Undo(int16_t) override {}
  void ForceCloseStickyOrTextNoteEdit(int16_t) override {}
  void CheckThumbnailDisplay(int16_t) override {}
  void ZoomText(int16_t, int32_t) override {}
  void ZoomDocument(int16_t, int32_t) override {}
  bool HasDocumentObject(int16_t) override { return false; }
  std::string DocumentTag(int16_t) override { return {}; }
  void SetDocumentTag(int16_t, const std::string&) override {}
  void SetTextBackColor(int16_t, int16_t) override {}
  // Agrees with PageCount, also 1: the current page is both the first and the last, and a check
  // that the page lies from 1 to the count holds for any tag.
  int32_t CurrentPageNumber(int16_t) override { return 1; }
  int32_t PageOffset(int16_t) override { return 0; }
  bool FormFileIsZNDLFile(int16_t) override { return false; }
  int32_t TextPageNumber(int16_t) override { return 1; }
  int32_t PageCount(int16_t) override { return 1; }
  bool ShowAnns(int16_t, const std::string&) override { return false; }
  void SetShowAnns(int16_t, const std::string&, bool) override {}
  void ImageControlRemoveNoteAnnotations(int16_t) override {}
  void ImageControlRemoveHighlightAnnotations(int16_t) override {}
  void AnnotateHighlights(int16_t) override {}
  void AnnotateNotes(int16_t) override {}
  void InvalidatePageCaches() override {}
  int32_t TextSelLength(int16_t) override { return 0; }
  void SetTextSelLength(int16_t, int32_t) override {}
  int16_t MozillaSocket(int16_t) override { return 0; }
  void ChangeWordSpacing(bool) override {}
  void MarkHypertext(int32_t, bool) override {}
  int16_t NewWebPageWindow(const std::string&) override { return 0; }
  // False tells the caller that the file was not shown, in step with IsDisplayingWebPage, which
  // stays false for any tag.
  bool DisplayFileInWebPage(int16_t, const std::string&) override { return false; }
  bool IsDisplayingWebPage(int16_t) override { return false; }
};

}  // namespace docwindow::testing

#endif  // APP_DOCWINDOW_TESTS_NULLDOCUMENTCOMMANDS_H
