// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularylists.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/vocabulary/dialoglayout.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/prediction/foresel.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/listview.h"
#include "platform/forms/statusbar.h"

namespace Vocabulary {
namespace {

using zt::forms::CommandButton;

// Runs the vocabulary lists dialog on a private table of list records, shown as rows with check
// boxes. OnLoad gathers the table from the loaded lists, the refused records and the files in the
// settings folder; the handlers then change records in the table, or list files on disk at once.
// Rows and records are matched by name through Entry, not by position. The enabled Apply button
// stands for unsaved options and listFilesChanged_ for file changes that call for a reload;
// applyListChanges reads both, writes the table to the registry and loads the lists again.
constexpr int32_t kWidth = 5370, kHeight = 4020;
constexpr int32_t kButtonWidth = 1095, kButtonHeight = 375;
constexpr int32_t kListButtonsLeft = 4080;
// Top of the bottom row at the base height; FormResize adds the growth of the window to it.
constexpr int32_t kBottomTop = 3000;
// The characters no list name may hold.
constexpr const char* kNameCharacters = "/\\:*?\"<>|";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The form keeps the button; the constructor stores the address of the returned reference and sets
// the Click handler afterwards.
CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption, int32_t left, int32_t top) {
  auto& b = f.Add<CommandButton>(name);
  b.Move(left, top, kButtonWidth, kButtonHeight);
  b.SetCaption(caption);
  zt::forms::Font font = b.GetFont();
  font.name = "MS Sans Serif";
  font.size = 9.75;
  b.SetFont(font);
  return b;
}

// The slash is dropped and the caller puts it back: "/lists/Animals.zwl" gives "/lists". A path
// without a slash gives an empty string.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Splits at either kind of slash, unlike FolderOf, and trims blanks, so "a\b/Animals.zwl " gives
// "Animals.zwl".
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return zt::text::Trim(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Builds the controls and wires the handlers but reads no lists; the size and the contents come in
// OnLoad.
frmVocabularyLists::frmVocabularyLists(VocabularyLists& lists, ListEditing& editing)
    : Form("frmVocabularyLists"), lists_(lists), editing_(editing) {
  SetBorderStyle(zt::forms::BorderStyle::Sizable);
  SetCaption("Vocabulary Lists");
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);

  view_ = &Add<zt::forms::ListView>("vocabLists");
  view_->Move(120, 120, 3840, 2760);
  view_->SetCheckboxes(true);
  view_->SetLabelEdit(true);
  view_->ItemCheck = [this](int index) { ItemCheck(index); };
  view_->ItemClick = [this](int index) { listSelected(index); };
  view_->DblClick = [this](int) { editButtonClick(); };
  view_->AfterLabelEdit = [this](int index, const std::string& text) { return AfterLabelEdit(index, text); };
  view_->KeyDown = [this](int& key, int) {
    // Key code 46 takes the same way as the Delete button, so the question before deleting is
    // asked here too.
    if (key == 46) deleteSelectedList();
  };

  edit_ = &Button(*this, "editButton", "O&ptions...", kListButtonsLeft, 120);
  edit_->Click = [this] { editButtonClick(); };
  delete_ = &Button(*this, "DeleteButton", "&Delete", kListButtonsLeft, 600);
  delete_->Click = [this] { deleteSelectedList(); };
  new_ = &Button(*this, "newButton", "&New...", kListButtonsLeft, 1080);
  new_->Click = [this] { newButtonClick(); };
  import_ = &Button(*this, "ImportButton", "&Import...", kListButtonsLeft, 1560);
  import_->Click = [this] { ImportButtonClick(); };
  export_ = &Button(*this, "ExportButton", "&Export...", kListButtonsLeft, 2040);
  export_->Click = [this] { ExportButtonClick(); };

  ok_ = &Button(*this, "OKButton", "&OK", 120, kBottomTop);
  ok_->SetDefault(true);
  ok_->Click = [this] { OKButtonClick(); };
  cancel_ = &Button(*this, "CancelButton", "&Cancel", 1395, kBottomTop);
  cancel_->SetCancel(true);
  cancel_->Click = [this] { CancelButtonClick(); };
  apply_ = &Button(*this, "ApplyButton", "&Apply", 2670, kBottomTop);
  apply_->Click = [this] { ApplyButtonClick(); };
  help_ = &Button(*this, "cmdHelp", "&Help", kListButtonsLeft, kBottomTop);
  help_->Click = [this] { lists_.Frame().ShowHelpTopic("dboxes/tools_menu/db_enable_vocab_list"); };
  status_ = &Add<zt::forms::StatusBar>("StatusBar1");
  status_->AddPanel("status", zt::forms::PanelAutoSize::Spring);
  // Comes last because FormResize uses the status bar and the buttons, which must exist by then.
  zt::forms::WatchFrame(*this, [this] { FormResize(); }, nullptr);
}

// The handlers capture this, so they are taken off before the object goes; an event raised later
// would reach a destroyed dialog.
frmVocabularyLists::~frmVocabularyLists() {
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  view_->ItemCheck = nullptr;
  view_->ItemClick = nullptr;
  view_->DblClick = nullptr;
  view_->AfterLabelEdit = nullptr;
  view_->KeyDown = nullptr;
}

int frmVocabularyLists::Message(const std::string& text, const std::string& prompt, int style) {
  return lists_.Frame().MessageBox(text, prompt, style);
}

void frmVocabularyLists::OnLoad() {
  zt::Guard("frmVocabularyLists:Form_Load", [&] {
    // The base size and button positions are taken once, at the first load. Until then baseWidth_
    // is 0, which makes FormResize leave the controls where they are.
    if (baseWidth_ == 0) {
      Resize(kWidth, kHeight);
      baseWidth_ = Width();
      baseHeight_ = Height();
      // The order must match the bottom array in FormResize, which pairs the two by index.
      baseLefts_ = {ok_->Left(), cancel_->Left(), apply_->Left(), help_->Left()};
    }
    if (view_->ColumnCount() == 0) view_->AddColumn("List", "List", view_->Width() - 255 - 60);
    lists_.Ports().engine->InitWordPrediction();
    buildDialogLists();
    fillListView();
    selectListItem(1);
    // Set after the filling and selecting, so the dialog opens with nothing to apply whatever
    // those steps raised.
    apply_->SetEnabled(false);
    listFilesChanged_ = false;
    // Lists the engine could not read keep their records; say which.
    for (const RefusedList& r : lists_.RefusedLists()) {
      Message("The vocabulary list " + Quoted(r.info.name) + " cannot be read and is not in use: " + r.problem +
              ".");
    }
  });
}

// Sources are taken in order of precedence: loaded lists, then refused records, then files with
// neither. Entry keeps a name from coming in twice, so a file on disk never displaces the record
// that carries the user's options.
void frmVocabularyLists::buildDialogLists() {
  dialogLists_ = lists_.LoadedLists();
  for (const RefusedList& r : lists_.RefusedLists()) {
    if (!Entry(r.info.name)) dialogLists_.push_back(r.info);
  }
  const std::string folder = lists_.Frame().Folders().userSettings;
  std::error_code ec;
  std::vector<std::string> found;
  // With the error code a folder that cannot be opened gives an empty walk instead of an
  // exception.
  for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = file.path().filename().string();
    // The name must be longer than the extension, so a file called by the extension alone is
    // passed over. The comparison minds upper and lower case.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, kListExtension) == 0) found.push_back(name);
  }
  // A directory walk has no set order; sorting gives these lists the same order each time.
  std::sort(found.begin(), found.end());
  for (const std::string& file : found) {
    VocabularyListInfo info;
    info.name = ListNameFromPath(file);
    info.path = folder + "/" + file;
    if (!Entry(info.name)) dialogLists_.push_back(info);
  }
}

// Makes the rows afresh in table order, so just after it row n shows dialogLists_[n - 1]. The
// callers select a row next, which sets the buttons for the selection.
void frmVocabularyLists::fillListView() {
  view_->Clear();
  for (const VocabularyListInfo& l : dialogLists_) {
    const int i = view_->AddItem(l.name);
    view_->SetChecked(i, l.InUse());
  }
  const bool any = !dialogLists_.empty();
  edit_->SetEnabled(any);
  delete_->SetEnabled(any);
}

// Rows count from 1. An index outside the rows selects nothing but still updates the buttons, so 1
// on an empty view disables Options and Delete.
void frmVocabularyLists::selectListItem(int index) {
  if (index >= 1 && index <= view_->ListCount()) {
    view_->SelectItem(index);
    // Brings the following row into view as well: with five rows, selecting 3 shows 4, while
    // selecting 5 shows 5 itself.
    view_->EnsureVisible(index < view_->ListCount() ? index + 1 : index);
  }
  listSelected(index);
}

void frmVocabularyLists::listSelected(int index) {
  const bool on = index > 0 && view_->ListCount() > 0;
  edit_->SetEnabled(on);
  delete_->SetEnabled(on);
}

// Matches the exact spelling. The pointer goes into dialogLists_ and is void once a record is
// added or removed, so look it up again after such a step; nullptr when there is none.
VocabularyListInfo* frmVocabularyLists::Entry(const std::string& name) {
  for (VocabularyListInfo& l : dialogLists_) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

// Goes by the row's text because deleteSelectedList changes the order of the table but not that of
// the rows.
VocabularyListInfo* frmVocabularyLists::Selected() {
  const int i = view_->SelectedIndex();
  return i > 0 ? Entry(view_->ItemText(i)) : nullptr;
}

void frmVocabularyLists::ItemCheck(int index) {
  // The checked row becomes the selected one, so that Options and Delete act on it.
  view_->SelectItem(index);
  VocabularyListInfo* entry = Entry(view_->ItemText(index));
  if (!entry) return;
  apply_->SetEnabled(true);
  if (view_->Checked(index)) {
    // Checking turns on prediction alone, while unchecking clears the flags together. A list
    // unchecked and checked again comes back with prediction and not its earlier uses.
    entry->predict = true;
  } else {
    entry->SetFlags(0);
  }
}

void frmVocabularyLists::addListToDialog(const std::string& path) {
  const std::string name = ListNameFromPath(path);
  // A name already in the table keeps its record and options, which is what replacing a list by
  // import relies on.
  if (Entry(name)) return;
  VocabularyListInfo info;
  info.name = name;
  info.path = path;
  info.predict = true;
  info.clr = 14;
  dialogLists_.push_back(info);
  fillListView();
  apply_->SetEnabled(true);
  // The new record was added at the end and the rows were just remade, so its row number equals
  // the size of the table.
  selectListItem(static_cast<int>(dialogLists_.size()));
}

void frmVocabularyLists::editButtonClick() {
  zt::Guard("frmVocabularyLists:editButton_Click", [&] {
    VocabularyListInfo* entry = Selected();
    if (!entry) return;
    // The editor works on a copy, so leaving it without OK leaves the record as it was.
    VocabularyListInfo options = *entry;
    FORESELLibCtl::Predictor& engine = lists_.Engine();
    // A list the engine already holds is opened a second time under another name, so "Animals" is
    // edited as "tmp/Animals" and the copy in use stays untouched.
    const std::string lst = engine.IsListLoaded(entry->name) != 0 ? "tmp/" + entry->name : entry->name;
    if (engine.LoadList(lst, entry->path, 0) == 0) {
      Message("The vocabulary list " + Quoted(entry->name) + " cannot be read: " + engine.LastProblem() + ".");
      return;
    }
    // Closes the edited list on each way out below, early returns included.
    struct Close {
      FORESELLibCtl::Predictor& engine;
      std::string lst;
      ~Close() { engine.CloseList(lst); }
    } close{engine, lst};
    bool entriesChanged = false;
    const std::string name = entry->name;
    if (!editing_.EditList(lst, name, options, entriesChanged)) return;
    // Looked up again by the saved name, since a pointer held while the editor ran would be void
    // if the table had changed.
    entry = Entry(name);
    if (!entry) return;
    if (options.Flags() != entry->Flags() || options.clr != entry->clr) {
      entry->SetFlags(options.Flags());
      entry->clr = options.clr;
      apply_->SetEnabled(true);
    }
    // The check mark follows the options, as the editor may have turned the list's uses on or off.
    if (const int i = view_->SelectedIndex()) view_->SetChecked(i, entry->InUse());
    if (!entriesChanged) return;
    if (engine.SaveList(lst, entry->path) == 0) {
      // errno is read right after access, before another call can change it.
      const bool readOnly = ::access(entry->path.c_str(), W_OK) != 0 && errno == EACCES;
      Message(readOnly ? Quoted(entry->name) + " is read only." : "Error saving file " + Quoted(entry->path));
    } else if (lst.rfind("tmp/", 0) == 0) {
      // The engine still holds the words from before the edit under the list's own name; the flag
      // has them loaded again on closing. A list that was not loaded needs no reload.
      listFilesChanged_ = true;
    }
  });
}

void frmVocabularyLists::deleteSelectedList() {
  zt::Guard("frmVocabularyLists:deleteSelectedList", [&] {
    const int index = view_->SelectedIndex();
    VocabularyListInfo* entry = Selected();
    if (!entry) return;
    // Copies, because the record is overwritten or removed further down.
    const std::string name = entry->name, path = entry->path;
    // An answer other than 6 leaves both the file and the record alone.
    if (Message("Are you sure you want to delete " + Quoted(name) + "?", "Press Enter to exit",
                zt::mb::kYesNo | zt::mb::kQuestion) != 6) {
      return;
    }
    // The file first: the record goes only with it.
    if (!path.empty()) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
      // A file that is already gone counts as deleted, so its record can still be cleared.
      if (ec && ec != std::errc::no_such_file_or_directory) {
        if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
          Message(Quoted(name) + " is read only.");
        } else {
          Message("Error deleting " + Quoted(name));
        }
        return;
      }
      if (lists_.Registry().DeleteRecord(path)) listFilesChanged_ = true;
    }
    // The last record fills the gap. Deleting B from A, B, C, D leaves the table as A, D, C while
    // the rows read A, C, D.
    VocabularyListInfo* gone = Entry(name);
    *gone = dialogLists_.back();
    dialogLists_.pop_back();
    view_->RemoveItem(index);
    const int count = view_->ListCount();
    // The row that moved up is selected, or the new last one: deleting row 4 of 4 selects row 3,
    // and deleting the sole row passes 0.
    selectListItem(count == 0 ? 0 : std::min(index, count));
  });
}

// Renames the file first and the record after it, and lets the label stand only then. The row
// still has its old text here, which is how the record is found. An error caught by the guard also
// cancels the edit.
bool frmVocabularyLists::AfterLabelEdit(int index, const std::string& text) {
  return zt::GuardValue("frmVocabularyLists:vocabLists_AfterLabelEdit", false, [&] {
    if (text.empty()) {
      Message("You must provide a list name.");
      return false;
    }
    for (int i = 1; i <= view_->ListCount(); ++i) {
      // The edited row is left out, so a change of case alone, "animals" to "Animals", is no
      // duplicate.
      if (i != index && zt::text::EqualsNoCase(view_->ItemText(i), text)) {
        Message("There already is a list named \"" + text + ".\"");
        return false;
      }
    }
    const std::string oldName = view_->ItemText(index);
    VocabularyListInfo* entry = Entry(oldName);
    if (!entry) return true;
    const std::string file = FileNameOf(entry->path);
    if (file.rfind(oldName, 0) != 0) return true;
    // A name is a file name in the list's own folder, never a path.
    const bool badName = text.find_first_of(kNameCharacters) != std::string::npos || text == "." ||
                         text == ".." || zt::text::Trim(text) != text;
    if (badName) {
      Message(std::string("List names cannot contain any of the following characters: ") + kNameCharacters);
      return false;
    }
    // Whatever follows the old name is kept: "/lists/Animals.zwl" renamed to "Pets" keeps ".zwl"
    // and becomes "/lists/Pets.zwl".
    const std::string newPath = FolderOf(entry->path) + "/" + text + file.substr(oldName.size());
    std::error_code ec;
    // On a file system that ignores case the new name may find the very file being renamed; that
    // is allowed.
    if (Exists(newPath) && !zt::files::SameFile(newPath, entry->path)) {
      Message("Error renaming list.");
      return false;
    }
    std::filesystem::rename(entry->path, newPath, ec);
    if (ec) {
      Message("Error renaming list.");
      return false;
    }
    // Needs the old path, so it runs before entry->path is replaced.
    if (lists_.Registry().RenameRecord(newPath, entry->path)) listFilesChanged_ = true;
    entry->path = newPath;
    entry->name = ListNameFromPath(newPath);
    return true;
  });
}

void frmVocabularyLists::newButtonClick() {
  zt::Guard("frmVocabularyLists:newButton_Click", [&] {
    FORESELLibCtl::Predictor& engine = lists_.Engine();
    // The engine list exists in memory under a free name while the wizard fills it; it reaches the
    // disk after a path is chosen.
    const std::string name = NextFreeListName(engine, lists_.Frame().Folders().userSettings);
    if (name.empty() || engine.CreateList(name) == 0) return;
    struct Close {
      FORESELLibCtl::Predictor& engine;
      std::string lst;
      ~Close() { engine.CloseList(lst); }
    } close{engine, name};
    VocabularyListInfo options;
    options.predict = true;
    options.clr = 14;
    const std::string path = editing_.RunWizard(name, name, options);
    if (path.empty()) return;
    const std::string listName = ListNameFromPath(path);
    // The table is keyed by name, so the same name in another folder is refused. The same path is
    // let through and saved over.
    if (const VocabularyListInfo* same = Entry(listName); same && same->path != path) {
      Message("There already is a list named \"" + listName + ".\"");
      return;
    }
    if (engine.SaveList(name, path) == 0) {
      Message("Error saving file " + Quoted(path));
      return;
    }
    addListToDialog(path);
    // addListToDialog gives a new record standard options, or leaves a known one alone; either way
    // the wizard's choices are put in here.
    for (int i = 0; i < static_cast<int>(dialogLists_.size()); ++i) {
      VocabularyListInfo& entry = dialogLists_[static_cast<std::size_t>(i)];
      if (entry.path != path) continue;
      entry.SetFlags(options.Flags());
      entry.clr = options.clr;
      view_->SetChecked(i + 1, entry.InUse());
    }
  });
}

void frmVocabularyLists::ImportButtonClick() {
  zt::Guard("frmVocabularyLists:ImportButton_Click", [&] {
    VocabularyFrame& frame = lists_.Frame();
    const ListFolders folders = frame.Folders();
    const std::string chosen = frame.FileDialog(0, "Vocabulary List (*.zwl)|*.zwl", "", folders.userFolder);
    if (chosen.empty()) return;
    const std::string target = folders.userSettings + "/" + FileNameOf(chosen);
    if (zt::files::SameFile(chosen, target)) return;  // a copy onto itself would gain nothing
    // A file the engine cannot read is no list: it would replace a good one.
    FORESELLibCtl::Predictor probe;
    if (probe.LoadList("import", chosen, 0) == 0) {
      Message("The vocabulary list " + Quoted(ListNameFromPath(chosen)) + " cannot be read: " + probe.LastProblem() +
              ".");
      return;
    }
    if (Exists(target)) {
      if (Message("There is already a list called " + Quoted(ListNameFromPath(chosen)) +
                      ". Do you want to replace it?",
                  "Press Enter to replace list", zt::mb::kYesNo | zt::mb::kQuestion) != 6) {
        return;
      }
      // The list may be loaded with its old words, so a reload is due even if the dialog is
      // cancelled.
      listFilesChanged_ = true;
    }
    if (!zt::files::CopyFile(chosen, target)) return;
    addListToDialog(target);
  });
}

void frmVocabularyLists::ExportButtonClick() {
  zt::Guard("frmVocabularyLists:ExportButton_Click", [&] {
    const VocabularyListInfo* entry = Selected();
    const char* failure = "Can't save Vocabulary list file. Please see your System Administrator for assistance.";
    if (!entry) {
      Message(failure);
      return;
    }
    VocabularyFrame& frame = lists_.Frame();
    const std::string target =
        frame.FileDialog(1, "Vocabulary List (.zwl)|*.zwl", entry->name, frame.Folders().userFolder);
    // Copying a list onto itself is skipped, also when the chosen path is another spelling of the
    // same file.
    if (target.empty() || target == entry->path || zt::files::SameFile(target, entry->path)) return;
    if (!zt::files::CopyFile(entry->path, target)) Message(failure);
  });
}

// Rebuilds the table from what is loaded and on disk, so table changes not yet written are lost.
// Cancel relies on that.
void frmVocabularyLists::Reload() {
  lists_.DropAll();
  lists_.VLLoadLists(false);
  buildDialogLists();
  fillListView();
  selectListItem(1);
}

void frmVocabularyLists::applyListChanges() {
  // The Apply button's state doubles as the mark for unsaved options; disabling it before this
  // test would drop them.
  if (!listFilesChanged_ && !apply_->Enabled()) return;
  lists_.DropAll();
  // The table must be written before Reload, which replaces it.
  lists_.Registry().WriteAll(dialogLists_);
  Reload();
}

void frmVocabularyLists::OKButtonClick() {
  zt::Guard("frmVocabularyLists:OKButton_Click", [&] { applyListChanges(); });
  // Stands outside the guard, so the dialog also closes after an error the guard has handled.
  Unload();
}

void frmVocabularyLists::ApplyButtonClick() {
  zt::Guard("frmVocabularyLists:ApplyButton_Click", [&] { applyListChanges(); });
  apply_->SetEnabled(false);
}

void frmVocabularyLists::CancelButtonClick() {
  zt::Guard("frmVocabularyLists:CancelButton_Click", [&] {
    // File changes cannot be taken back, so the lists are loaded to match the disk, while changed
    // options are dropped unwritten.
    if (listFilesChanged_) Reload();
  });
  Unload();
}

// Works from the base positions, not the present ones, so repeated resizing adds up no rounding.
// Below the base size the controls stay put.
void frmVocabularyLists::FormResize() {
  PlaceStatusBar(*status_, *this);
  if (baseWidth_ == 0 || Width() < baseWidth_ || Height() < baseHeight_) return;
  const int32_t dw = Width() - baseWidth_, dh = Height() - baseHeight_;
  CommandButton* bottom[] = {ok_, cancel_, apply_, help_};
  for (int i = 0; i < 4; ++i) {
    // The bottom buttons spread in proportion: at 1.5 times the base width a left of 1395 becomes
    // 2092. The product is formed in 64 bits so that it cannot overflow before the division.
    bottom[i]->Move(static_cast<int32_t>(int64_t{baseLefts_[static_cast<std::size_t>(i)]} * Width() / baseWidth_),
                    kBottomTop + dh);
  }
  // These keep their height and move by the full gain in width, which the list view takes up by
  // growing as much.
  for (CommandButton* b : {edit_, delete_, new_, import_, export_}) b->Move(kListButtonsLeft + dw, b->Top());
  view_->Move(view_->Left(), view_->Top(), 3840 + dw, 2760 + dh);
}

}  // namespace Vocabulary
