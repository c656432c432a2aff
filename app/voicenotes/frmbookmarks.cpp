// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/frmbookmarks.h"

#include "app/core/application.h"
#include "app/frameface/messagebox.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace {

// Keeps a document's bookmarks and runs the modal dialog over them. The document is reached
// through the ports: a bookmark is a record in the store and, in a text document, also an anchor
// in the text whose id is the record's position negated. The free functions change record and
// anchor together and then report the change. The dialog checks what the user typed or chose and
// leaves the change to them. Its list is filled from the store on load and on a change of order,
// while loading_ mutes the handlers.
constexpr int kListInformation = 64;
constexpr int kAnchorRefused = 48;  // the exclamation icon

void Tell(app::Dialogs& dialogs, const std::string& text, int icon, Form* owner) {
  dialogs.ZNDLBox(text, nullptr, 0, icon, 0, owner);
}

// Trims on code points, not bytes, so accented letters count as letters. Punctuation inside stays:
// for "(don't)," a stops at 1 and b at 6, which gives "don't". Without a letter or digit a runs up
// to b and the result is empty.
std::string StripEnds(const std::string& s) {
  const std::u32string c = zt::text::Decode(s);
  auto alnum = [](char32_t ch) { return zt::text::IsLetter(ch) || zt::text::IsDigit(ch); };
  std::size_t a = 0, b = c.size();
  while (a < b && !alnum(c[a])) ++a;
  while (b > a && !alnum(c[b - 1])) --b;
  return zt::text::Encode(c.substr(a, b - a));
}

}  // namespace

namespace Bookmarks {

// The sign of the position tells the two kinds apart: an image page stores the selected word's
// number, a text document a negative number made here.
bool CreateBookmark(BookmarkPorts& ports, const std::string& description) {
  zt::docstore::Document* file = ports.File();
  if (!file) return false;
  if (ports.AnnotationAtSelection()) return false;
  int32_t position = 0;
  if (ports.IsImageDocument()) {
    position = ports.SelectedWordNumber();
  } else {
    // One below the lowest in use, so no other bookmark shares the id: with -3 the lowest, the new
    // position is -4 and its anchor's id 4.
    position = MostNegativeBookmarkPosition(*file) - 1;
    // Ids stop at 1023. The anchor is set before the record is written, so a refused anchor leaves
    // the store as it was.
    if (-position >= 1024 || !ports.AnchorTextBookmark(-position)) return false;
  }
  AddBookmarkToFile(*file, ports.CurrentPage(), position, description);
  ports.BookmarksChanged();
  return true;
}

// The record goes first, because deleting it yields the position that names the anchor. In a text
// document -4 means anchor 4; an image page has no anchor in the text to take out.
bool DeleteBookmarkWithAnchor(BookmarkPorts& ports, const std::string& description) {
  zt::docstore::Document* file = ports.File();
  int32_t position = 0;
  if (!file || !DeleteBookmark(*file, description, &position)) return false;
  if (!ports.IsImageDocument() && position < 0) ports.RemoveTextAnchor(-position);
  ports.BookmarksChanged();
  return true;
}

void DeleteAllBookmarksOnCurrentPage(BookmarkPorts& ports) {
  zt::docstore::Document* file = ports.File();
  const auto page = ports.CurrentPage();
  // Without the test for a null page, bookmarks that have no page object would compare equal to it
  // and be deleted.
  if (!file || !page) return;
  // From a copy: the collection shrinks while this walks.
  for (const BookmarkInfo& b : DocumentBookmarks(*file))
    if (b.pageObject == page) DeleteBookmarkWithAnchor(ports, b.description);
}

// The dialog lives on the stack for this one call. The guard comes after it and so ends before it
// is destroyed.
void ShowBookmarksDialog(BookmarkPorts& ports, zt::forms::Form* owner) {
  frmBookmarks dialog(ports);
  app::ModalDialogGuard modal;
  dialog.Show(true, owner);
}

}  // namespace Bookmarks

// The members are references to controls the form makes, bound in the order the header declares
// them, so Frame1 exists before the options placed in it. Form::Add has to be qualified because
// the Add button's member hides the base's function of that name.
frmBookmarks::frmBookmarks(Bookmarks::BookmarkPorts& ports)
    : Form("frmBookmarks"),
      Label1(Form::Add<Label>("Label1")),
      Bookmark(Form::Add<TextBox>("Bookmark")),
      Add(Form::Add<CommandButton>("Add")),
      Line1(Form::Add<Line>("Line1")),
      Label2(Form::Add<Label>("Label2")),
      Frame1(Form::Add<Frame>("Frame1")),
      Option1(Form::Add<OptionButton>("Option1", &Frame1)),
      Option2(Form::Add<OptionButton>("Option2", &Frame1)),
      BookmarkList(Form::Add<ListBox>("BookmarkList")),
      GoToButton(Form::Add<CommandButton>("GoToButton")),
      Delete(Form::Add<CommandButton>("Delete")),
      HelpButton(Form::Add<CommandButton>("HelpButton")),
      OKButton(Form::Add<CommandButton>("OKButton")),
      ports_(ports) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Bookmarks");
  Resize(5985, 4725);
  Label1.Move(360, 120, 1095, 255);
  Label1.SetCaption("De&scription");
  Bookmark.Move(240, 360, 3855, 345);
  Bookmark.SetToolTipText("Bookmark Description");
  Add.Move(4320, 360, 1455, 375);
  Add.SetCaption("&Add");
  Add.SetToolTipText("Add Bookmark");
  Line1.SetEnds(0, 960, 6000, 960);
  Line1.SetThickness(2);
  Label2.Move(240, 1080, 2175, 300);
  Label2.SetCaption("List Bookmarks in");
  Frame1.Move(240, 1400, 5535, 345);
  Frame1.SetBorderStyle(0);
  Option1.Move(240, 0, 2865, 240);
  Option1.SetCaption("Alpha&betic order");
  Option2.Move(3000, 0, 2625, 255);
  Option2.SetCaption("&Reading order");
  BookmarkList.Move(240, 1800, 3855, 2700);
  BookmarkList.SetToolTipText("List of Bookmarks");
  GoToButton.Move(4320, 1800, 1455, 375);
  GoToButton.SetCaption("&Go To");
  GoToButton.SetToolTipText("Go To Bookmark");
  Delete.Move(4320, 2400, 1455, 375);
  Delete.SetCaption("&Delete");
  Delete.SetToolTipText("Delete Bookmark");
  HelpButton.Move(4320, 3600, 1455, 375);
  HelpButton.SetCaption("&Help");
  OKButton.Move(4320, 4200, 1455, 375);
  OKButton.SetCaption("&OK");
  OKButton.SetCancel(true);
  OKButton.SetToolTipText("Close bookmarks");

  // BuildBookmarkList writes this box too; loading_ keeps that from updating the buttons while the
  // list is half built.
  Bookmark.Change = [this] {
    if (!loading_) UpdateBookmarkButtons();
  };
  BookmarkList.Click = [this] {
    if (loading_) return;
    if (BookmarkList.ListIndex() >= 0) ports_.SpeakEntry(BookmarkList.List(BookmarkList.ListIndex()));
    UpdateBookmarkButtons();
  };
  BookmarkList.DblClick = [this] { GoToSelectedBookmark(false); };
  GoToButton.Click = [this] { GoToSelectedBookmark(true); };
  Add.Click = [this] { zt::Guard("Bookmark Add_Click", [this] { AddClick(); }); };
  Delete.Click = [this] { zt::Guard("Bookmark Delete_Click", [this] { DeleteClick(); }); };
  OKButton.Click = [this] { Unload(); };
  HelpButton.Click = [this] { ports_.ShowHelpTopic("dboxes/tools_menu/db_bookmarks"); };
  // The choice is stored first, as BuildBookmarkList reads the order back from the ports.
  Option1.Click = [this] {
    if (loading_) return;
    ports_.SetAlphabetical(true);
    BuildBookmarkList();
    UpdateBookmarkButtons();
  };
  Option2.Click = [this] {
    if (loading_) return;
    ports_.SetAlphabetical(false);
    BuildBookmarkList();
    UpdateBookmarkButtons();
  };
}

frmBookmarks::~frmBookmarks() = default;

void frmBookmarks::OnLoad() {
  // Setting the options may raise their Click, which would store the order again and build the
  // list before its time.
  loading_ = true;
  const bool alpha = ports_.Alphabetical();
  Option1.SetValue(alpha);
  Option2.SetValue(!alpha);
  loading_ = false;
  BuildBookmarkList();
  UpdateBookmarkButtons();
}

// Also runs when the order changes, so the description and the choice are set afresh each time,
// not only the rows.
void frmBookmarks::BuildBookmarkList() {
  loading_ = true;
  BookmarkList.Clear();
  std::string clicked;
  if (zt::docstore::Document* file = ports_.File()) {
    std::vector<std::string> names;
    if (ports_.Alphabetical())
      names = Bookmarks::AlphabeticList(*file);
    else if (ports_.IsImageDocument())
      names = Bookmarks::ImageReadingOrderList(*file);
    else
      names = Bookmarks::TextReadingOrderList(*file, ports_.TextAnchorTags());
    BookmarkList.SetItems(names);
    const int32_t index = ports_.ClickedBookmark();
    // The clicked bookmark is known by its collection index, but the list holds descriptions, so
    // the index is turned into a description first.
    for (const Bookmarks::BookmarkInfo& b : Bookmarks::DocumentBookmarks(*file))
      if (b.index == index) clicked = b.description;
  }
  // With no bookmark clicked the selected word is offered for adding; otherwise the box is emptied
  // and the clicked one chosen in the list. If the list lacks it, the index is -1 and nothing is
  // chosen.
  if (clicked.empty()) {
    if (ports_.MayEdit()) Bookmark.SetText(StripEnds(ports_.SelectedWord()));
  } else {
    Bookmark.SetText("");
    BookmarkList.SetListIndex(BookmarkListIndex(clicked));
  }
  Bookmark.SetSelection(0, Bookmark.Text().size());
  loading_ = false;
}

// Has to follow each change of the text, the choice or the list. Exactly one button ends up as
// default: Go To with an entry chosen, else Add if it is enabled, else OK.
void frmBookmarks::UpdateBookmarkButtons() {
  const bool mayEdit = ports_.File() && ports_.MayEdit();
  const bool selected = BookmarkList.ListIndex() >= 0;
  Add.SetEnabled(mayEdit && Bookmarks::ValidBookmarkName(Bookmark.Text()));
  GoToButton.SetEnabled(selected);
  Delete.SetEnabled(selected && mayEdit);
  GoToButton.SetDefault(selected);
  // Reads Add's enabled state, so it must come after that has been set above.
  Add.SetDefault(!selected && Add.Enabled());
  OKButton.SetDefault(!selected && !Add.Enabled());
}

// Compares with SameDescription, the rule GoToSelectedBookmark uses on the store, so both agree on
// what is the same name. Returns the first match or -1.
int frmBookmarks::BookmarkListIndex(const std::string& name) const {
  for (int i = 0; i < BookmarkList.ListCount(); ++i)
    if (Bookmarks::SameDescription(BookmarkList.List(i), name)) return i;
  return -1;
}

// An entry chosen in the list wins over whatever is typed in the box.
std::string frmBookmarks::ChosenName() const {
  return BookmarkList.ListIndex() >= 0 ? BookmarkList.List(BookmarkList.ListIndex()) : Bookmark.Text();
}

// Each refusal leaves the dialog open with the text kept; only a bookmark really made closes it.
void frmBookmarks::AddClick() {
  const std::string description = Bookmark.Text();
  // Where nothing new may be anchored the user is told why, first.
  if (ports_.AnnotationAtSelection()) return;
  if (!Bookmarks::ValidBookmarkName(description)) {
    Tell(ports_.Dialogs(), "Enter a bookmark description.", kListInformation, this);
    return;
  }
  if (BookmarkListIndex(description) >= 0) {
    Tell(ports_.Dialogs(), "Duplicate bookmark. Type a different description.", kListInformation,
         this);
    return;
  }
  // Must come before CreateBookmark, which anchors the selection as it then stands. If there is no
  // selection or word, the text written is the description in brackets, such as " (Chapter 2) ".
  if (!ports_.IsImageDocument() && !ports_.SelectAnchorText(" (" + description + ") ")) {
    Tell(ports_.Dialogs(), "There is already an annotation at this position.", kAnchorRefused, this);
    return;
  }
  if (!Bookmarks::CreateBookmark(ports_, description)) return;
  BookmarkList.AddItem(description);
  Bookmark.SetText("");
  Unload();
}

void frmBookmarks::DeleteClick() {
  const std::string name = ChosenName();
  // The row is removed only after the store has let the bookmark go, so a failed delete leaves the
  // list unchanged.
  if (BookmarkListIndex(name) >= 0 && Bookmarks::DeleteBookmarkWithAnchor(ports_, name)) {
    const int index = BookmarkListIndex(name);
    // Taken before RemoveItem, which shifts the rows and moves the choice.
    const bool chosen = index == BookmarkList.ListIndex();
    BookmarkList.RemoveItem(index);
    // The list hands its choice on to the next entry; the chosen one went,
    // so none is chosen now.
    if (chosen) BookmarkList.SetListIndex(-1);
    UpdateBookmarkButtons();
    return;
  }
  if (Bookmarks::ValidBookmarkName(name))
    Tell(ports_.Dialogs(), "Bookmark not found.", kListInformation, this);
}

void frmBookmarks::GoToSelectedBookmark(bool hide) {
  const std::string name = ChosenName();
  // A name typed in the box will do when no entry is chosen; the message is for having neither.
  if (BookmarkList.ListIndex() < 0 && !Bookmarks::ValidBookmarkName(name)) {
    Tell(ports_.Dialogs(), "Select a bookmark.", kListInformation, this);
    return;
  }
  zt::docstore::Document* file = ports_.File();
  if (file && BookmarkListIndex(name) >= 0) {
    for (const Bookmarks::BookmarkInfo& b : Bookmarks::DocumentBookmarks(*file)) {
      if (!Bookmarks::SameDescription(b.description, name)) continue;
      // A bookmark whose anchor is gone ends the search and falls through to the message below,
      // with the dialog still open.
      if (ports_.GoTo(b)) {
        Unload();
        return;
      }
      break;
    }
  }
  // The dialog stays, shown, so the user can choose another.
  (void)hide;
  Tell(ports_.Dialogs(), "Bookmark not found.", kListInformation, this);
}
