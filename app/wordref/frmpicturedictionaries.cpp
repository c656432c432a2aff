// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/frmpicturedictionaries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "app/wordref/lexicallookup.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

using namespace zt::forms;
using pictureDictionary::PictureDictionaryEntry;

namespace {

// Edits a working copy of the picture dictionaries on two overlapping pages, a list and a
// properties page, of which one is shown at a time. OnLoad copies the stored list, the list page's
// buttons change the copy and set listChanged_, and OKClick writes it back. The list box and
// dictionaries_ must keep the same entries in the same order, because a row number is used
// directly as an index into the vector. While code fills controls, settingControls_ is true, which
// keeps the handlers from treating that as the user's choice. Folder browsing runs through
// DriveChanged, FolderChosen and ShowFolder, with folder_ as the current position.
constexpr int kInformation = 64;
const std::string kQuote = "\"";
constexpr const char* kSampleFolder = "Picture Samples";
constexpr const char* kSampleName = "Picture Sample";

// stat follows symbolic links, so a link to a folder counts as a folder. A path that can't be
// examined counts as none.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Strips every trailing slash but keeps the root: "/a//" becomes "/a", and "/" stays "/".
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Gives bare names, not paths, sorted by their folded form. A folder that can't be opened gives an
// empty list, the same as one without subfolders.
std::vector<std::string> Subfolders(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* d = ::readdir(dir)) {
      const std::string n = d->d_name;
      // The test for a leading dot leaves out hidden folders too.
      if (n == "." || n == ".." || n[0] == '.') continue;
      if (IsFolder(WithoutFinalSlash(folder) + "/" + n)) out.push_back(n);
    }
    ::closedir(dir);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return zt::text::Fold(a) < zt::text::Fold(b);
  });
  return out;
}

// The places a folder is picked from: the root, the home folder and the
// mounted media of the user.
std::vector<std::string> Places() {
  // The root is always first, and OnLoad relies on that when it selects row 0 and sets
  // lastGoodDrive_ to "/".
  std::vector<std::string> places{"/"};
  if (const char* home = std::getenv("HOME"); home && IsFolder(home)) places.push_back(home);
  const char* user = std::getenv("USER");
  for (std::string base : {std::string("/media"), std::string("/run/media"), std::string("/mnt")}) {
    // Media may be mounted one level deeper, under the user's name. With USER set to "ann" and a
    // folder /media/ann present, the subfolders of /media/ann are listed instead of those of
    // /media. /mnt is always read directly.
    if (user && base != "/mnt" && IsFolder(base + "/" + user)) base += std::string("/") + user;
    for (const std::string& n : Subfolders(base)) places.push_back(base + "/" + n);
  }
  return places;
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// Each frame must therefore stay declared before the controls that take its address as their
// parent. The lookup is kept by reference and has to outlive the form.
frmPictureDictionaries::frmPictureDictionaries(LexicalModule::Lookup& lookup)
    : Form("frmPictureDictionaries"),
      listFrame(Add<Frame>("listFrame")),
      listBoxDict(Add<ListBox>("listBoxDict", &listFrame)),
      cmdDetails(Add<CommandButton>("cmdDetails", &listFrame)),
      cmdNew(Add<CommandButton>("cmdNew", &listFrame)),
      cmdRemove(Add<CommandButton>("cmdRemove", &listFrame)),
      cmdMoveUp(Add<CommandButton>("cmdMoveUp", &listFrame)),
      cmdMoveDown(Add<CommandButton>("cmdMoveDown", &listFrame)),
      optShowAll0(Add<OptionButton>("optShowAll0", &listFrame)),
      optShowAll1(Add<OptionButton>("optShowAll1", &listFrame)),
      cmdSample(Add<CommandButton>("cmdSample", &listFrame)),
      OKButton(Add<CommandButton>("OKButton", &listFrame)),
      cmdHelp(Add<CommandButton>("cmdHelp", &listFrame)),
      CancelButton(Add<CommandButton>("CancelButton", &listFrame)),
      detailFrame(Add<Frame>("detailFrame")),
      lblName(Add<Label>("lblName", &detailFrame)),
      nameTextBox(Add<TextBox>("nameTextBox", &detailFrame)),
      lblLocation(Add<Label>("lblLocation", &detailFrame)),
      pathTextBox(Add<TextBox>("pathTextBox", &detailFrame)),
      pathDirListBox(Add<ListBox>("pathDirListBox", &detailFrame)),
      lblDrives(Add<Label>("lblDrives", &detailFrame)),
      pathDriveListBox(Add<ComboBox>("pathDriveListBox", &detailFrame, ComboStyle::DropDownList)),
      checkRecursive(Add<CheckBox>("checkRecursive", &detailFrame)),
      cmdDetailsOK(Add<CommandButton>("cmdDetailsOK", &detailFrame)),
      cmdDetailsCancel(Add<CommandButton>("cmdDetailsCancel", &detailFrame)),
      cmdDetailsHelp(Add<CommandButton>("cmdDetailsHelp", &detailFrame)),
      lookup_(lookup) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Picture Dictionaries");
  Resize(6840, 4620);
  // Both pages fill the whole form at the same position, so switching pages is only a matter of
  // which frame is visible.
  for (Frame* f : {&listFrame, &detailFrame}) {
    f->Move(0, 0, 6840, 4620);
    f->SetBorderStyle(0);
  }
  listBoxDict.Move(120, 120, 4380, 2520);
  cmdMoveUp.Move(4560, 720, 420, 495);
  cmdMoveUp.SetCaption("▲");
  cmdMoveUp.SetToolTipText("Move up");
  cmdMoveDown.Move(4560, 1320, 420, 495);
  cmdMoveDown.SetCaption("▼");
  cmdMoveDown.SetToolTipText("Move down");
  cmdDetails.Move(5100, 120, 1620, 495);
  cmdDetails.SetCaption("&Properties...");
  cmdNew.Move(5100, 720, 1620, 495);
  cmdNew.SetCaption("&New...");
  cmdRemove.Move(5100, 1320, 1620, 495);
  cmdRemove.SetCaption("&Remove");
  optShowAll0.Move(120, 2760, 6600, 300);
  optShowAll0.SetCaption("Show all matches from all dictionaries");
  optShowAll1.Move(120, 3060, 6600, 300);
  optShowAll1.SetCaption("Stop after first dictionary match");
  cmdSample.Move(120, 3420, 6600, 420);
  cmdSample.SetCaption("&Install picture samples...");
  OKButton.Move(1140, 3960, 1455, 495);
  OKButton.SetCaption("&OK");
  OKButton.SetDefault(true);
  cmdHelp.Move(2700, 3960, 1455, 495);
  cmdHelp.SetCaption("&Help");
  CancelButton.Move(4260, 3960, 1455, 495);
  CancelButton.SetCaption("&Cancel");
  CancelButton.SetCancel(true);

  lblName.Move(120, 180, 1080, 255);
  lblName.SetCaption("Name");
  nameTextBox.Move(1260, 120, 5460, 360);
  lblLocation.Move(120, 660, 1080, 255);
  lblLocation.SetCaption("Location");
  pathTextBox.Move(1260, 600, 5460, 360);
  pathDirListBox.Move(1260, 1080, 5460, 1680);
  lblDrives.Move(120, 2880, 1080, 255);
  lblDrives.SetCaption("Drives");
  pathDriveListBox.Move(1260, 2820, 5460, 360);
  checkRecursive.Move(1260, 3300, 5460, 300);
  checkRecursive.SetCaption("Include subfolders");
  cmdDetailsOK.Move(1140, 3960, 1455, 495);
  cmdDetailsOK.SetCaption("&OK");
  cmdDetailsCancel.Move(2700, 3960, 1455, 495);
  cmdDetailsCancel.SetCaption("&Cancel");
  cmdDetailsHelp.Move(4260, 3960, 1455, 495);
  cmdDetailsHelp.SetCaption("&Help");

  listBoxDict.Click = [this] { SelectionChanged(); };
  listBoxDict.DblClick = [this] { DetailsClick(); };
  cmdMoveUp.Click = [this] { MoveEntry(-1); };
  cmdMoveDown.Click = [this] { MoveEntry(+1); };
  cmdNew.Click = [this] { NewClick(); };
  cmdDetails.Click = [this] { DetailsClick(); };
  cmdRemove.Click = [this] { RemoveClick(); };
  cmdSample.Click = [this] { SampleClick(); };
  OKButton.Click = [this] { OKClick(); };
  // Cancel unloads without saving, and the edits go no further, since OnLoad replaces the working
  // copy at the next load.
  CancelButton.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { lookup_.Frame().ShowHelpTopic("dboxes/reference_menu/db_pic_dict_setup"); };
  cmdDetailsOK.Click = [this] { DetailsOK(); };
  // Leaves the properties page without reading its boxes, so the entry keeps its old values.
  cmdDetailsCancel.Click = [this] { ShowListPage(); };
  cmdDetailsHelp.Click = [this] { lookup_.Frame().ShowHelpTopic("dboxes/reference_menu/db_pic_dict_props"); };
  pathDriveListBox.Click = [this] { DriveChanged(); };
  pathDirListBox.DblClick = [this] { FolderChosen(); };
}

// Works from the path alone, so the folder itself may still be missing when this returns true.
// DetailsClick checks that separately.
bool frmPictureDictionaries::DriveIsReady(const std::string& path, std::string& place) {
  // Removable media is a place of its own; everything else lies on "/".
  const std::string media = pictureDictionary::MediaFolder(path);
  if (media.empty()) {
    place = "/";
    return true;
  }
  // The name is the last part of the media folder: "/media/disk" gives "disk". It is set even when
  // the result is false, because the callers put it in their message.
  place = media.substr(media.rfind('/') + 1);
  return IsFolder(media);
}

void frmPictureDictionaries::OnLoad() {
  // Set until the end, so that a Click raised by selecting a drive below returns at once from
  // DriveChanged.
  settingControls_ = true;
  listChanged_ = false;
  auto& pictures = lookup_.Pictures();
  dictionaries_ = pictures.List();
  listBoxDict.Clear();
  // An empty list never reaches SelectionChanged here, so the move buttons are disabled along with
  // the other two.
  if (dictionaries_.empty()) {
    for (Control* c : {static_cast<Control*>(&cmdRemove), static_cast<Control*>(&cmdDetails),
                       static_cast<Control*>(&cmdMoveUp), static_cast<Control*>(&cmdMoveDown)})
      c->SetEnabled(false);
  } else {
    for (const auto& d : dictionaries_) listBoxDict.AddItem(d.name);
    listBoxDict.SetListIndex(0);
    SelectionChanged();
    cmdRemove.SetEnabled(true);
    cmdDetails.SetEnabled(true);
  }
  if (pictures.ShowAllMatches()) optShowAll0.SetValue(true);
  else optShowAll1.SetValue(true);
  pathDriveListBox.Clear();
  for (const std::string& p : Places()) pathDriveListBox.AddItem(p);
  pathDriveListBox.SetListIndex(0);
  lastGoodDrive_ = "/";
  detailFrame.SetVisible(false);
  settingControls_ = false;
}

// Gives -1 unless the selected row also exists in dictionaries_, so callers may index the vector
// with any result that isn't negative.
int frmPictureDictionaries::SelectedIndex() const {
  const int i = listBoxDict.ListIndex();
  return i >= 0 && i < static_cast<int>(dictionaries_.size()) ? i : -1;
}

// Move up needs a row above and Move down a row below. With three rows, row 0 allows only down,
// row 1 both and row 2 only up. With no selection, both are off.
void frmPictureDictionaries::SelectionChanged() {
  const int n = listBoxDict.ListCount();
  const int i = listBoxDict.ListIndex();
  cmdMoveUp.SetEnabled(n >= 2 && i > 0);
  cmdMoveDown.SetEnabled(n >= 2 && i >= 0 && i < n - 1);
}

void frmPictureDictionaries::MoveEntry(int delta) {
  const int i = SelectedIndex();
  const int j = i + delta;
  // Checks both ends of the move. With three entries, moving row 2 down gives j = 3 and is
  // refused. With no selection i is -1, and moving down would give a valid-looking j = 0, so i
  // needs its own test.
  if (i < 0 || j < 0 || j >= static_cast<int>(dictionaries_.size()) || listBoxDict.ListCount() < 2) return;
  std::swap(dictionaries_[static_cast<std::size_t>(i)], dictionaries_[static_cast<std::size_t>(j)]);
  listBoxDict.Clear();
  for (const auto& d : dictionaries_) listBoxDict.AddItem(d.name);
  // The selection follows the moved entry, so repeated clicks carry the same entry further.
  listBoxDict.SetListIndex(j);
  SelectionChanged();
  listChanged_ = true;
}

// Sets the browsing position and refills the folder list, but leaves pathTextBox alone; callers
// that want the path shown set it themselves. An empty folder means the root.
void frmPictureDictionaries::ShowFolder(const std::string& folder) {
  folder_ = folder.empty() ? "/" : WithoutFinalSlash(folder);
  pathDirListBox.Clear();
  // The root has no parent, so it gets no ".." row.
  if (folder_ != "/") pathDirListBox.AddItem("..");
  for (const std::string& n : Subfolders(folder_)) pathDirListBox.AddItem(n);
}

void frmPictureDictionaries::FolderChosen() {
  const std::string item = pathDirListBox.Text();
  if (item.empty()) return;
  std::string next;
  if (item == "..") {
    const std::size_t slash = folder_.rfind('/');
    // Cuts off the last part: "/media/disk" goes up to "/media". For "/home" the only slash is at
    // 0, and cutting there would leave an empty string, so the root is named outright.
    next = slash == 0 || slash == std::string::npos ? "/" : folder_.substr(0, slash);
  } else {
    // The root already is a slash, so it is dropped before joining: "/" with "usr" gives "/usr",
    // and "/usr" with "lib" gives "/usr/lib".
    next = (folder_ == "/" ? "" : folder_) + "/" + item;
  }
  ShowFolder(next);
  if (!settingControls_) pathTextBox.SetText(folder_);
}

void frmPictureDictionaries::DriveChanged() {
  if (settingControls_) return;
  const std::string drive = pathDriveListBox.Text();
  std::string place;
  if (DriveIsReady(drive, place)) {
    ShowFolder(drive);
    // Remembered only after the drive proved ready, so there is a place to return to when a later
    // choice fails.
    lastGoodDrive_ = drive;
    return;
  }
  lookup_.Frame().MessageBox("Drive " + place + " is not Ready. Make sure there is a disk in the drive and try again.",
                             "", kInformation, this);
  // Putting the old drive back changes the selection by code. The flag keeps a Click raised by
  // that from starting this method again.
  settingControls_ = true;
  for (int i = 0; i < pathDriveListBox.ListCount(); ++i)
    if (pathDriveListBox.List(i) == lastGoodDrive_) pathDriveListBox.SetListIndex(i);
  settingControls_ = false;
}

void frmPictureDictionaries::NewClick() {
  settingControls_ = true;
  // Tells DetailsOK to append an entry instead of changing the selected one.
  isNewDictionary_ = true;
  nameTextBox.SetText("");
  pathTextBox.SetText("");
  ShowFolder("/");
  checkRecursive.SetValue(1);
  listFrame.SetVisible(false);
  detailFrame.SetVisible(true);
  SetCaption("New Picture Dictionary");
  settingControls_ = false;
}

void frmPictureDictionaries::DetailsClick() {
  isNewDictionary_ = false;
  settingControls_ = true;
  // The message for a missing drive is held back until the properties page is up. The flag is only
  // set when an entry is selected, so the index used in that message is valid.
  bool driveMissing = false;
  std::string place;
  const int i = SelectedIndex();
  if (i < 0) {
    nameTextBox.SetText("");
    pathTextBox.SetText("");
    ShowFolder("/");
    checkRecursive.SetValue(1);
  } else {
    const PictureDictionaryEntry& e = dictionaries_[static_cast<std::size_t>(i)];
    nameTextBox.SetText(e.name);
    if (DriveIsReady(e.path, place)) {
      if (IsFolder(e.path)) {
        ShowFolder(e.path);
      } else {
        // The browser falls back to the last good drive, but pathTextBox still gets the entry's
        // own path below. Pressing OK without editing therefore keeps the stored folder.
        ShowFolder(lastGoodDrive_);
        lookup_.Frame().MessageBox("The folder " + kQuote + e.path + kQuote +
                                       " does not seem to exist. Please check the folder name.",
                                   "", kInformation, this);
      }
    } else {
      driveMissing = true;
      ShowFolder(lastGoodDrive_);
    }
    // Shown without its final slash, and DetailsOK has to allow for this when it looks for
    // changes.
    pathTextBox.SetText(WithoutFinalSlash(e.path));
    checkRecursive.SetValue(e.includeSubfolders ? 1 : 0);
    SetCaption(e.name);
  }
  listFrame.SetVisible(false);
  detailFrame.SetVisible(true);
  settingControls_ = false;
  if (driveMissing)
    lookup_.Frame().MessageBox("Drive " + place + " is not Ready. Make sure the " + kQuote +
                                   dictionaries_[static_cast<std::size_t>(i)].name + kQuote +
                                   " disk is in the drive and try again.",
                               "", kInformation, this);
}

void frmPictureDictionaries::Append(PictureDictionaryEntry entry) {
  // The name is read before the next line moves the entry away; in the other order it could be
  // empty.
  listBoxDict.AddItem(entry.name);
  dictionaries_.push_back(std::move(entry));
  // The new entry is last in both lists, so the vector's size less one is also its row.
  listBoxDict.SetListIndex(static_cast<int>(dictionaries_.size()) - 1);
  SelectionChanged();
  cmdRemove.SetEnabled(true);
  cmdDetails.SetEnabled(true);
  listChanged_ = true;
}

void frmPictureDictionaries::DetailsOK() {
  const std::string name = zt::text::Trim(nameTextBox.Text());
  const std::string path = zt::text::Trim(pathTextBox.Text());
  const bool recursive = checkRecursive.Value() == 1;
  if (isNewDictionary_) {
    // A new dictionary needs both a name and a path. If either is blank after trimming, nothing is
    // added and the list page comes back.
    if (!name.empty() && !path.empty()) {
      PictureDictionaryEntry e;
      e.name = name;
      e.path = path;
      e.includeSubfolders = recursive;
      e.enabled = true;
      e.numberedVariants = true;
      Append(std::move(e));
    }
  } else if (const int i = SelectedIndex(); i >= 0) {
    // A reference into the working copy, so the assignments below change the list itself. Each
    // field is compared first, and listChanged_ is set only by a real difference.
    PictureDictionaryEntry& e = dictionaries_[static_cast<std::size_t>(i)];
    // A blank name is ignored and the old one stays; the path below follows the same rule.
    if (!name.empty() && name != e.name) {
      e.name = name;
      listBoxDict.Clear();
      for (const auto& d : dictionaries_) listBoxDict.AddItem(d.name);
      // Refilling the list box loses the selection, so the row of the renamed entry is selected
      // again.
      listBoxDict.SetListIndex(i);
      listChanged_ = true;
    }
    // The box shows the folder without its final "/": that is no change.
    if (!path.empty() && path != e.path && path != WithoutFinalSlash(e.path)) {
      e.path = path;
      listChanged_ = true;
    }
    if (recursive != e.includeSubfolders) {
      e.includeSubfolders = recursive;
      listChanged_ = true;
    }
  }
  ShowListPage();
}

// The common way back for both OK and Cancel of the properties page. It also resets the caption,
// which the properties page may have replaced with the entry's name.
void frmPictureDictionaries::ShowListPage() {
  detailFrame.SetVisible(false);
  listFrame.SetVisible(true);
  SetCaption("Picture Dictionaries");
}

void frmPictureDictionaries::RemoveClick() {
  const int i = SelectedIndex();
  if (i < 0) return;
  dictionaries_.erase(dictionaries_.begin() + i);
  // Removed from the box at the same row as from the vector, so the two stay in step.
  listBoxDict.RemoveItem(i);
  listChanged_ = true;
  if (!dictionaries_.empty()) {
    // Selects the entry that moved into the gap, or the new last one. After removing row 2 of
    // three, min(2, 1) selects row 1; after removing row 0, row 0 is selected again.
    listBoxDict.SetListIndex(std::min(i, static_cast<int>(dictionaries_.size()) - 1));
    SelectionChanged();
  } else {
    cmdRemove.SetEnabled(false);
    cmdDetails.SetEnabled(false);
    SelectionChanged();
  }
}

void frmPictureDictionaries::SampleClick() {
  auto& frame = lookup_.Frame();
  const std::string samples = lookup_.Store().SharedDataFolder() + "/" + kSampleFolder + "/";
  for (const auto& d : dictionaries_) {
    // An exact comparison, so the final slash matters. It survives a visit to the properties page,
    // because DetailsOK doesn't count the missing slash in its box as a change.
    if (d.path == samples) {
      frame.MessageBox("The picture samples are already installed.", "Press Enter to continue",
                       kInformation, this);
      return;
    }
  }
  // Tested before anything is added, so a missing samples folder leaves the working copy as it
  // was.
  if (!IsFolder(samples)) {
    frame.MessageBox("You do not have picture samples loaded. Please see your System Administrator for assistance.",
                     "Press Enter to continue", kInformation, this);
    return;
  }
  PictureDictionaryEntry e;
  e.name = kSampleName;
  e.path = samples;
  e.enabled = true;
  Append(std::move(e));
  // Takes the same path as the OK button: the whole working copy is saved, with any earlier edits
  // in it, and the dialog is unloaded before the document opens. If the document turns out to be
  // missing, the dictionary stays installed.
  OKClick();
  // The folder path already ends in a slash, so the result ends in "Picture Samples/Picture
  // Samples.rtf".
  const std::string document = samples + kSampleFolder + ".rtf";
  if (!zt::files::IsRegularFile(document)) {
    frame.MessageBox("The Picture Sample document was not found. Please see your System Administrator for assistance.",
                     "Press Enter to continue", kInformation, this);
    return;
  }
  auto& win = lookup_.Windows();
  // Taken before opening, as the new document may become the active one.
  const LexicalModule::DocTag previous = win.ActiveDocTag();
  const LexicalModule::DocTag opened = win.OpenReadOnlyDocument(document, kSampleFolder);
  // Tiling needs two documents. If none was active before, the sample simply opens by itself.
  if (opened > 0 && previous > 0) win.TileDocs(previous, opened);
  if (opened > 0) lookup_.CommandState().SetStateForDocument(opened, false);
}

void frmPictureDictionaries::OKClick() {
  auto& pictures = lookup_.Pictures();
  // The list is written only if it was edited. The load comes after the save, since the other way
  // round it would run before the new list was stored.
  if (listChanged_) {
    pictures.SavePictureDictionaries(dictionaries_);
    pictures.LoadPictureDictionaries(true);
    listChanged_ = false;
  }
  // Saved on every OK, as changes to the two option buttons don't set listChanged_.
  pictures.SavePictureDictionaryFlags(optShowAll0.Value());
  Unload();
}
