// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_FRMBOOKMARKS_H
#define APP_VOICENOTES_FRMBOOKMARKS_H

// "Bookmarks": lists the bookmarks of the active document alphabetically
// or in reading order, adds one at the selection under the description
// typed, goes to one and deletes one.  What it needs of the document
// window (the selection, the anchors in the page or the text, turning to
// a page) comes through BookmarkPorts.  Modal; UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/voicenotes/bookmarks.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace app {
class Dialogs;
}

namespace Bookmarks {

class BookmarkPorts {
 public:
  virtual ~BookmarkPorts() = default;
  // The active document's store; null without one.
  virtual zt::docstore::Document* File() = 0;
  virtual std::shared_ptr<zt::docstore::Page> CurrentPage() = 0;
  virtual bool IsImageDocument() = 0;
  // The window shows bookmark anchors, may be edited and is no open
  // footnote's window.
  virtual bool MayEdit() = 0;
  // The selected word, offered as the description.
  virtual std::string SelectedWord() = 0;
  // The collection index of the bookmark the user double-clicked; 0 none.
  virtual int32_t ClickedBookmark() = 0;
  // True, after telling the user, when the selection cannot take an anchor.
  virtual bool AnnotationAtSelection() = 0;
  // An image page: the OCR word number of the selection's first word.
  virtual int32_t SelectedWordNumber() = 0;
  // A text document: the selection, else the word at the caret, else
  // text written at the caret, is made the text a new anchor covers;
  // false when it holds an anchor already.
  virtual bool SelectAnchorText(const std::string& text) = 0;
  // A text document: the selection becomes the anchor of id; false when
  // it cannot.
  virtual bool AnchorTextBookmark(int32_t id) = 0;
  virtual void RemoveTextAnchor(int32_t id) = 0;
  // The tags of the bookmark anchors in text order.
  virtual std::vector<int32_t> TextAnchorTags() = 0;
  // Shows the bookmark's page and puts the caret at its anchor; false
  // when the anchor is gone.
  virtual bool GoTo(const BookmarkInfo& bookmark) = 0;
  // After an add or a delete: the document is changed, icons redrawn.
  virtual void BookmarksChanged() = 0;
  virtual void SpeakEntry(const std::string& text) = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The message box the dialog's messages show in.
  virtual app::Dialogs& Dialogs() = 0;
  // "BookmarksAlphabetical".
  virtual bool Alphabetical() = 0;
  virtual void SetAlphabetical(bool on) = 0;
};

// Makes a bookmark at the active document's selection; false when none
// was made (the user was told why).
bool CreateBookmark(BookmarkPorts& ports, const std::string& description);
// Deletes the bookmark with its anchor; false when there is none.
bool DeleteBookmarkWithAnchor(BookmarkPorts& ports, const std::string& description);
// Every bookmark of the current page (the page is turned or re-scanned).
void DeleteAllBookmarksOnCurrentPage(BookmarkPorts& ports);
// Shows the Bookmarks dialog modally over owner and waits for it.
void ShowBookmarksDialog(BookmarkPorts& ports, zt::forms::Form* owner);

}  // namespace Bookmarks

class frmBookmarks : public zt::forms::Form {
 public:
  explicit frmBookmarks(Bookmarks::BookmarkPorts& ports);
  ~frmBookmarks() override;

  void OnLoad() override;

  zt::forms::Label& Label1;
  zt::forms::TextBox& Bookmark;
  zt::forms::CommandButton& Add;
  zt::forms::Line& Line1;
  zt::forms::Label& Label2;
  zt::forms::Frame& Frame1;
  zt::forms::OptionButton& Option1;
  zt::forms::OptionButton& Option2;
  zt::forms::ListBox& BookmarkList;
  zt::forms::CommandButton& GoToButton;
  zt::forms::CommandButton& Delete;
  zt::forms::CommandButton& HelpButton;
  zt::forms::CommandButton& OKButton;

  void BuildBookmarkList();
  void UpdateBookmarkButtons();

 private:
  void AddClick();
  void DeleteClick();
  void GoToSelectedBookmark(bool hide);
  int BookmarkListIndex(const std::string& name) const;
  std::string ChosenName() const;

  Bookmarks::BookmarkPorts& ports_;
  bool loading_ = false;
};

#endif  // APP_VOICENOTES_FRMBOOKMARKS_H
