// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_SEARCHFACE_H
#define APP_TEXTEDIT_SEARCHFACE_H

// Finding in the active document, as the frame's find bar and the Replace
// command ask it: one find from the selection of its current page, the
// find's start moved to a page's top, and the find and replace dialog.
// The dialog and the Find Object window never stand side by side: each
// closes the other as it opens.

#include <cstdint>
#include <string>

namespace TextBoxModule {

class FrameSearch {
 public:
  virtual ~FrameSearch() = default;
  // Case-insensitive, forward, any part of a word; selects the match.
  virtual bool FindInPage(int16_t doc, const std::string& phrase) = 0;
  virtual void MoveToPageTop(int16_t doc) = 0;
  // Pages of the window's current section (1 without one).
  virtual int32_t PageCount(int16_t doc) = 0;
  virtual void ShowReplaceDialog(bool replaceLayout, const std::string& searchText) = 0;
  // The dialog's phrase as it closed, once: "" when it has not closed since
  // the last call, so a phrase searched later from the bar stays the bar's.
  virtual std::string TakeRememberedSearch() = 0;
};

// The Find Object window, closed as the find and replace dialog opens.
class FindObjectCloser {
 public:
  virtual ~FindObjectCloser() = default;
  virtual void CloseFindObject() = 0;
  virtual bool FindObjectOpen() const = 0;
};

// The find and replace dialog, closed as the Find Object window opens.
class ReplaceDialogCloser {
 public:
  virtual ~ReplaceDialogCloser() = default;
  virtual void CloseReplaceDialog() = 0;
};

}  // namespace TextBoxModule

#endif  // APP_TEXTEDIT_SEARCHFACE_H
