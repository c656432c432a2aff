// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_WINDOWSEARCH_H
#define APP_OCRGLUE_WINDOWSEARCH_H

// Finding and replacing in the document windows: a text window's box in
// use, or the shown page of a picture as the reading engine reads it with
// the window's word selection; the correction list of the scanning
// language and the spelling dictionary the replace dialog asks; the find
// bar's search and the find and replace dialog, made at its first use.  A
// tag with no window finds nothing.  UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/docwindow/windowlookup.h"
#include "app/pageview/pageviewinstall.h"
#include "app/textedit/frmreplace.h"
#include "app/textedit/searchface.h"

namespace app {
class Documents;
}
namespace docwindow {
class FrameDocuments;
}
namespace pageview {
class PageViewSite;
}
namespace Reading {
class ProgramReading;
class ReadingAnnotations;
}  // namespace Reading
namespace Spelling {
class SpellCheck;
}

namespace ocrglue {

class CorrectionList;

class WindowSearch final : public TextBoxModule::FrameSearch,
                           public TextBoxModule::ReplaceDialogCloser,
                           public TextBoxModule::ReplacePorts,
                           public pageview::PageViewSearch {
 public:
  // All outlive this object; table: the open-documents table whose pages
  // are counted; languages: the language tags of a page's words; lookup
  // finds the window a tag names; site: the page view's; findObject: the
  // Find Object window, closed as the dialog opens and counted as a find
  // dialog open.
  WindowSearch(app::Documents& table, docwindow::FrameDocuments& documents,
               docwindow::WindowLookup& lookup, pageview::PageViewSite& site,
               Reading::ProgramReading& reading, Reading::ReadingAnnotations& languages,
               CorrectionList& corrections, Spelling::SpellCheck& spelling,
               TextBoxModule::FindObjectCloser& findObject);
  ~WindowSearch() override;
  WindowSearch(const WindowSearch&) = delete;
  WindowSearch& operator=(const WindowSearch&) = delete;

  // ---- TextBoxModule::FrameSearch: the find bar's phrase found from the
  // selection on, selected; the caret to the page's top; the dialog.
  bool FindInPage(int16_t doc, const std::string& phrase) override;
  void MoveToPageTop(int16_t doc) override;
  void ShowReplaceDialog(bool replaceLayout, const std::string& searchText) override;
  std::string TakeRememberedSearch() override { return std::exchange(remembered_, {}); }

  // ---- TextBoxModule::ReplaceDialogCloser: the dialog goes when open.
  void CloseReplaceDialog() override;
  // The dialog is loaded, and its search runs; the main window's Esc asks
  // a running search to stop.
  bool DialogOpen() const;

  // ---- pageview::PageViewSearch
  bool SearchRunning() const override;
  void InterruptSearch() override;
  bool FindDialogsOpen() const override;

  // ---- TextBoxModule::ReplacePorts
  int16_t ActiveDocTag() override;
  ATX45Lib::TextDocument* SearchBox(int16_t doc) override;
  std::unique_ptr<search::ImagePage> SearchPage(int16_t doc) override;
  bool UnderlyingTextEditingAllowed() override;
  bool CorrectionMatches(const std::string& text) override;
  std::optional<int32_t> AddCorrection(const std::string& word, const std::string& replacement,
                                       bool matchCase) override;
  void SaveCorrections() override;
  bool IsWordInDictionary(const std::string& word) override;
  void ShowHelpTopic(const std::string& topic) override;
  app::Dialogs& Dialogs() override;
  bool MatchScreenPoint(int16_t doc, int32_t& x, int32_t& y) override;
  bool IsEditable(int16_t doc) override;
  void MarkDirty(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  int32_t CurrentPage(int16_t doc) override;
  void GoToPage(int16_t doc, int32_t page) override;
  void FocusDocument(int16_t doc) override;
  void SetBusyPointer(bool busy) override;
  void RememberFindBarSearch(const std::string& text) override { remembered_ = text; }

 private:
  ATX45Lib::TextDocument* BoxOf(int16_t doc);

  app::Documents& table_;
  docwindow::FrameDocuments& docs_;
  docwindow::WindowLookup& lookup_;
  pageview::PageViewSite& site_;
  Reading::ProgramReading& reading_;
  Reading::ReadingAnnotations& languages_;
  CorrectionList& corrections_;
  Spelling::SpellCheck& spelling_;
  TextBoxModule::FindObjectCloser& findObject_;
  std::string remembered_;
  std::unique_ptr<TextBoxModule::frmReplace> dialog_;
};

}  // namespace ocrglue

#endif  // APP_OCRGLUE_WINDOWSEARCH_H
