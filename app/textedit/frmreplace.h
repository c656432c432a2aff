// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_FRMREPLACE_H
#define APP_TEXTEDIT_FRMREPLACE_H

// The find and replace dialog: modeless and topmost, in a Find layout and
// a Replace layout.  It finds a phrase in the active document page after
// page, replaces the match, or replaces every match as one step of undo.
// A running search can be stopped by Cancel, closing the dialog or
// Interrupt (the main window's Esc).  UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace ATX45Lib {
class TextDocument;
}
namespace app {
class Dialogs;
}
namespace search {
class ImagePage;
struct WordEdit;
}  // namespace search
namespace zt::forms {
class CheckBox;
class ComboBox;
class CommandButton;
class Label;
class TextBox;
}  // namespace zt::forms

namespace TextBoxModule {

// What the dialog asks of the document windows.
class ReplacePorts {
 public:
  virtual ~ReplacePorts() = default;
  virtual int16_t ActiveDocTag() = 0;
  // The box a search works in; null when the window shows a page image.
  virtual ATX45Lib::TextDocument* SearchBox(int16_t doc) = 0;
  // The shown page image a search walks (its reading string, word
  // selection and recognised words); null for a text window.
  virtual std::unique_ptr<search::ImagePage> SearchPage(int16_t doc) = 0;
  // Editing the recognised text of page images is allowed (the teacher's
  // lock); a page image is replaced in only then.
  virtual bool UnderlyingTextEditingAllowed() = 0;
  // The correction list of the recognised words: whether a correction's
  // find text occurs in the text, and adding one (the list's result: 0
  // added, -1 identical, -2 the replacement matches a correction, -3 the
  // word matches a correction's replacement; nothing when the list cannot
  // be opened).  Saved and closed as the dialog closes.
  virtual bool CorrectionMatches(const std::string& text) = 0;
  virtual std::optional<int32_t> AddCorrection(const std::string& word, const std::string& replacement,
                                               bool matchCase) = 0;
  virtual void SaveCorrections() = 0;
  // The word is spelled correctly (the spelling engine opened first).
  virtual bool IsWordInDictionary(const std::string& word) = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The message box the dialog's messages and questions show in.
  virtual app::Dialogs& Dialogs() = 0;
  // Where the match just selected is on the screen (twips); false when it
  // is not shown.
  virtual bool MatchScreenPoint(int16_t doc, int32_t& x, int32_t& y) = 0;
  virtual bool IsEditable(int16_t doc) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  // Pages of the window's current section (1 without one).
  virtual int32_t PageCount(int16_t doc) = 0;
  virtual int32_t CurrentPage(int16_t doc) = 0;
  virtual void GoToPage(int16_t doc, int32_t page) = 0;
  virtual void FocusDocument(int16_t doc) = 0;
  // The hourglass over the whole program while a search or replacement
  // runs, and the pointers back after it.
  virtual void SetBusyPointer(bool busy) = 0;
  // The dialog's last phrase for the find bar, as it closes.
  virtual void RememberFindBarSearch(const std::string& text) = 0;
};

class frmReplace : public zt::forms::Form {
 public:
  explicit frmReplace(ReplacePorts& ports);
  ~frmReplace() override;

  // Opens (or brings up) the dialog in one layout; a non-empty text
  // fills the search box.
  void Open(bool replaceLayout, const std::string& searchText);
  // The main window's Esc: a running search is asked to stop.
  void InterruptSearch();
  bool ReplaceMode() const { return replaceMode_; }
  bool Busy() const { return busy_; }

  zt::forms::Label& lblSearch;
  zt::forms::TextBox& txtSearch;
  zt::forms::Label& lblReplace;
  zt::forms::TextBox& txtReplace;
  zt::forms::CheckBox& chkCase;
  zt::forms::CheckBox& chkWholeWord;
  zt::forms::Label& lblDirection;
  zt::forms::ComboBox& comboDirection;
  zt::forms::CommandButton& cmdTop;
  zt::forms::CommandButton& cmdFindNext;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdReplace;
  zt::forms::CommandButton& cmdReplaceAll;
  zt::forms::CommandButton& cmdReplacePerm;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::Label& lblInterrupt;

  void OnLoad() override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;

  void SetFindLayout();
  void SetReplaceLayout();
  void cmdFindNext_Click();
  void cmdTop_Click();
  void cmdReplace_Click();
  void cmdReplaceAll_Click();
  void cmdCancel_Click();
  void cmdReplacePerm_Click();
  void cmdHelp_Click();

 private:
  bool FindNextMatch(int16_t doc);
  void NoMoreMatches(int16_t doc);
  void MoveAwayFromMatch(int16_t doc);
  void DoFind(int16_t doc);
  bool CheckCancel();
  void SetMode(bool replace);
  bool FindOnImagePage(int16_t doc);
  void RememberImageStart(int16_t doc);
  int32_t ReplaceAllOnImages(int16_t doc);
  bool ReplaceAllowed(int16_t doc);
  void EnableReplaceButton(bool enabled);
  void EnableReplaceAllButton(bool enabled);
  void SearchTextChanged();
  void BeginBusy();
  void EndBusy();
  void Tell(const std::string& text);

  ReplacePorts& ports_;
  bool replaceMode_ = false;
  bool replaceAllRunning_ = false;
  bool busy_ = false;
  int cancelState_ = 0;  // 0 none, 1 asked for, 2 confirmed
  bool forward_ = true;
  bool wholeWord_ = false;
  // Where a search from the top began, to go back when nothing is found.
  int32_t startPage_ = 0;
  int32_t startCaret_ = 0;
  int32_t startScroll_ = 0;
  // Where a search on page images began: page and start word.
  int32_t imageStartPage_ = 0;
  int32_t imageStartWord_ = 0;
  bool kept_[5] = {};
};

// A document window that the dialog worked on goes or is left: the dialog
// closes (nothing when there is none or it is not open).
void CloseReplaceDialog(frmReplace* dialog);

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_FRMREPLACE_H
