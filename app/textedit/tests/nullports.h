// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_TESTS_NULLPORTS_H
#define APP_TEXTEDIT_TESTS_NULLPORTS_H

// Do-nothing stand-ins for what the find and replace dialog and the text
// commands ask of the document windows, for the tests' fakes to derive
// from: no document, no correction list, no spelling engine, nothing on
// the screen.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/frameface/messagebox.h"
#include "app/textedit/frmreplace.h"
#include "app/textedit/imagesearch.h"
#include "app/textedit/paragraphcommands.h"
#include "app/textedit/searchcommands.h"
#include "app/textedit/searchface.h"

namespace TextBoxModule {

// Answers questions with empty values (tag 0, null, false, an empty optional or string), answers
// page counts and the current page with 1, and drops requests without a trace. A fake derives from
// one of these classes and overrides only the calls its test watches, so the others add nothing to
// its log. The classes do not depend on one another, and the only state among them is the Dialogs
// object in the first.
class NullReplacePorts : public ReplacePorts {
 public:
  int16_t ActiveDocTag() override { return 0; }
  ATX45Lib::TextDocument* SearchBox(int16_t) override { return nullptr; }
  std::unique_ptr<search::ImagePage> SearchPage(int16_t) override { return nullptr; }
  bool UnderlyingTextEditingAllowed() override { return false; }
  bool CorrectionMatches(const std::string&) override { return false; }
  // An empty optional differs from a returned 0, so the caller can tell that nothing was added.
  std::optional<int32_t> AddCorrection(const std::string&, const std::string&, bool) override {
    return std::nullopt;
  }
  void SaveCorrections() override {}
  bool IsWordInDictionary(const std::string&) override { return false; }
  void ShowHelpTopic(const std::string&) override {}
  app::Dialogs& Dialogs() override { return dialogs; }
  // Both reference arguments are left unwritten, so their values mean nothing after false.
  bool MatchScreenPoint(int16_t, int32_t&, int32_t&) override { return false; }
  bool IsEditable(int16_t) override { return false; }
  void MarkDirty(int16_t) override {}
  // Together with a current page of 1 this keeps the page within 1 to PageCount; a count of 0
  // would not.
  int32_t PageCount(int16_t) override { return 1; }
  int32_t CurrentPage(int16_t) override { return 1; }
  void GoToPage(int16_t, int32_t) override {}
  void FocusDocument(int16_t) override {}
  void SetBusyPointer(bool) override {}
  void RememberFindBarSearch(const std::string&) override {}

  // Handed out by reference, so the fake must outlive whoever keeps the result of Dialogs().
  app::Dialogs dialogs;  // standing alone
};

class NullFrameSearch : public FrameSearch {
 public:
  bool FindInPage(int16_t, const std::string&) override { return false; }
  void MoveToPageTop(int16_t) override {}
  int32_t PageCount(int16_t) override { return 1; }
  void ShowReplaceDialog(bool, const std::string&) override {}
  std::string TakeRememberedSearch() override { return ""; }
};

// No find bar, no document window.
class NullSearchCommandPorts : public SearchFindBar, public SearchDocuments {
 public:
  // A fake that shows the bar should override HideFindBar as well, or the bar would still count as
  // visible after being hidden.
  bool FindBarVisible() override { return false; }
  void HideFindBar() override {}
  int16_t ActiveDocTag() override { return 0; }
  void ForceCloseStickyOrTextNoteEdit(int16_t) override {}
};

// No document window; nothing shown, nothing changed.
class NullParagraphCommandPorts : public ParagraphDocuments,
                                  public ParagraphFrame,
                                  public ParagraphWriting,
                                  public PageBreaks {
 public:
  int16_t ActiveDocTag() override { return 0; }
  // False for any tag, so a fake that only supplies a nonzero active tag still has no text
  // document.
  bool IsTextDocument(int16_t) override { return false; }
  bool IsDisplayingPicture(int16_t) override { return false; }
  void ShowTextAlignment(int32_t) override {}
  void ShowLineSpacing(int) override {}
  void ApplyAlignment(int16_t, int32_t) override {}
  void ApplyLineSpacing(int16_t, int) override {}
  void InsertPageBreak(int16_t) override {}
};

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_TESTS_NULLPORTS_H
