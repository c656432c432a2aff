// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/picturedictionary.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "app/core/application.h"
#include "app/core/language.h"
#include "app/wordref/frmpicturedictionaries.h"
#include "app/wordref/lexicallookup.h"
#include "outside/lexical/glossane.h"
#include "outside/lexical/htmlpage.h"
#include "outside/lexical/shortcut.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace pictureDictionary {
namespace {

using Cmd = app::CommandId;
// The bar names a catalogue command by its catalogue id.
std::string Name(Cmd id) { return std::string(app::CommandName(id)); }

// A dictionary's entry is added as the list is read, one for each
// dictionary, so the bar's id (the prefix and the position) names it.
constexpr const char* kEntryPrefix = "mnuPictDictChoice_";
// The position counts from 0 and is the entry's place in list_, so TogglePictureDictionary can
// turn the digits after the prefix back into an index.
std::string EntryId(std::size_t index) { return kEntryPrefix + std::to_string(index); }

// The starting folder has depth 0 and a folder is refused when its depth is above this number, so
// depths 0 to 32 are searched.
constexpr int kMaxTreeDepth = 32;
constexpr int kInformation = 64;
constexpr int kYesNoQuestion = 4 + 32;
const std::string kQuote = "\"";

bool EndsWithNoCase(const std::string& s, const std::string& end) {
  // The size test has to come first: for a string shorter than the ending the unsigned subtraction
  // would wrap and substr would throw.
  return s.size() >= end.size() && zt::text::EqualsNoCase(s.substr(s.size() - end.size()), end);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
  // examined counts as none.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  // A path that cannot be resolved stands for itself, so MarkFolderVisited can still compare it by
  // its spelling.
  if (!real) return path;
  std::string out = real;
  std::free(real);
  return out;
}

std::string LastName(const std::string& path) {
  // "/media/ann/DISK/" gives "DISK": trailing slashes go first, or the part after the last slash
  // would be empty. The length test keeps a lone "/" from being emptied.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

// One bit for each option, the form kept in the preference file: enabled with numbered variants
// gives 1 + 8 = 9, which SetOptions takes apart again. Bits without a field here are dropped on
// the next save.
int PictureDictionaryEntry::Options() const {
  return (enabled ? kOptionEnabled : 0) | (includeSubfolders ? kOptionSubfolders : 0) |
         (letterFolders ? kOptionLetterFolders : 0) | (numberedVariants ? kOptionNumberedVariants : 0);
}

void PictureDictionaryEntry::SetOptions(int options) {
  enabled = options & kOptionEnabled;
  includeSubfolders = options & kOptionSubfolders;
  letterFolders = options & kOptionLetterFolders;
  numberedVariants = options & kOptionNumberedVariants;
}

// The second half repeats the first in the same order with ".lnk" added. SearchFolderForWord
// splits the list at size() / 2 to tell pictures from shortcuts, so a new picture ending belongs
// in the initial list, before the loop.
const std::vector<std::string>& PictureExtensions() {
  static const std::vector<std::string> endings = [] {
    std::vector<std::string> e = {".wmf", ".bmp", ".jpg", ".jpeg", ".ico", ".gif"};
    // The count is taken before the loop because the loop appends to the list it reads.
    const std::size_t pictures = e.size();
    for (std::size_t i = 0; i < pictures; ++i) e.push_back(e[i] + ".lnk");
    return e;
  }();
  return endings;
}

// Lengths count characters, not bytes. The tests ignore case while the cut is made in the word as
// given. "" means that there is no form to try.
std::string SingularForm(const std::string& word, int32_t interfaceLanguage) {
  if (Language::LangIsDutch(interfaceLanguage)) return {};
  const std::size_t n = zt::text::Length(word);
  const std::string lower = zt::text::LCase(word);
  auto ends = [&](const char* e) { return EndsWithNoCase(lower, e); };
  auto cut = [&](std::size_t k) { return zt::text::Left(word, n - k); };
  if (n <= 3) return {};
  // Four-letter words lose just the "s" and do not reach the "ies" rule: "pies" becomes "pie", not
  // "py".
  if (n == 4) return ends("s") ? cut(1) : std::string();
  // The longest ending is tested first, since a word in "ies" also ends in "es" and "s": "ponies"
  // gives "pon" + "y", "boxes" gives "box", "lamps" gives "lamp".
  if (ends("ies")) return cut(3) + "y";
  if (ends("es")) return cut(2);
  if (ends("s")) return cut(1);
  return {};
}

std::string SingularFormEs(const std::string& word, int32_t interfaceLanguage) {
  if (Language::LangIsDutch(interfaceLanguage)) return {};
  const std::size_t n = zt::text::Length(word);
  // The second reading of a plural in "es", where the "e" belongs to the word: SingularForm cuts
  // two letters, this cuts one. Shorter words need no second reading, as SingularForm already cuts
  // a single letter there.
  if (n >= 5 && EndsWithNoCase(word, "es")) return zt::text::Left(word, n - 1);
  return {};
}

std::string MediaFolder(const std::string& path) {
  // The path starts with "/", so parts[0] is the empty text before it and the first folder name is
  // parts[1]. "/media/ann/DISK/pics/" passes the first test and join(3) gives "/media/ann/DISK".
  const auto parts = zt::text::Split(path, "/");
  auto join = [&](std::size_t n) {
    std::string out;
    for (std::size_t i = 1; i <= n && i < parts.size(); ++i) out += "/" + parts[i];
    return out;
  };
  if (parts.size() > 3 && parts[1] == "media") return join(3);
  if (parts.size() > 4 && parts[1] == "run" && parts[2] == "media") return join(4);
  if (parts.size() > 2 && parts[1] == "mnt") return join(2);
  return {};
}

bool IsASLAnimation(const std::string& path) {
  // The ending is looked for within the last five characters, while the folder name may stand
  // anywhere in the path. For a shortcut the caller passes its target, so the target's place
  // decides.
  const std::string tail = zt::text::Right(path, 5);
  return zt::text::InStr(tail, ".gif", true) > 0 && zt::text::InStr(path, "ASL Animations", true) > 0;
}

PictureDictionaries::PictureDictionaries(LexicalModule::Lookup& lookup) : lookup_(lookup) {}
PictureDictionaries::~PictureDictionaries() = default;

// --- the list ------------------------------------------------------------------

void PictureDictionaries::AddMenuEntry(std::size_t index, const std::string& name, bool enabled,
                                       bool available) {
  auto& bar = lookup_.Bar();
  const std::string id = EntryId(index);
  bar.AddMenuTool(kPictureBand, id, name);
  bar.ShowAddedTool(id, true);
  bar.CheckAddedTool(id, enabled);
  if (!available) bar.EnableAddedTool(id, false);
}

// Without reload this does nothing once the menu is built, so a look-up can call it each time.
// With reload the old entries leave the bar, the list is emptied and both are built anew from the
// store.
void PictureDictionaries::LoadPictureDictionaries(bool reload, PrefFileModule::PendingWrites* pending) {
  auto& bar = lookup_.Bar();
  auto& store = lookup_.Store();
  if (reload) {
    if (menuBuilt_) {
      // Off the bar altogether, not just its band: a kept tool would keep
      // the state of the entry it was ("(none)" stays disabled).
      for (std::size_t i = 0; i < std::max<std::size_t>(menuCount_, 1); ++i) bar.RemoveListEntry(EntryId(i));
      bar.RemoveMenuTool(kDictionaryBand, Name(Cmd::mnuPictDictSeparator));
      bar.RemoveMenuTool(kDictionaryBand, Name(Cmd::mnuSelectPictDict));
      bar.RemoveMenuTool(kPictureBand, Name(Cmd::mnuPicDictSetupSeparator));
      bar.RemoveMenuTool(kPictureBand, Name(Cmd::mnuPictDictSetup));
    }
    list_.clear();
    menuBuilt_ = false;
  }
  if (menuBuilt_) return;
  menuBuilt_ = true;
  bar.AddMenuTool(kDictionaryBand, Name(Cmd::mnuPictDictSeparator), "");
  bar.AddMenuTool(kDictionaryBand, Name(Cmd::mnuSelectPictDict), "&Picture Dictionary");
  list_.clear();
  enabledCount_ = 0;
  // A user without a stored list has none: the first-run probe for one
  // particular commercial symbol library is not made.
  const int n =
      std::clamp(std::atoi(store.LocalValue(kGroup, "PictureDictionaryCount", "0", pending).c_str()), 0, 1000);
  // Bit 1 shows all matches and bit 2 tries other word forms; with nothing stored the default 3
  // turns both on. SavePictureDictionaryFlags writes the same bits.
  const int flags = std::atoi(store.LocalValue(kGroup, "PictureDictionaryFlags", "3", pending).c_str());
  tryWordForms_ = flags & 2;
  showAllMatches_ = flags & 1;
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    PictureDictionaryEntry e;
    e.name = store.LocalValue(kGroup, "PictDictName" + k, "", pending);
    e.path = store.LocalValue(kGroup, "PictDictPath" + k, "", pending);
    // An entry without a name or a folder takes no place in the list or the menu. The test also
    // guards the call to back() below, which needs a path that is not empty.
    if (e.name.empty() || e.path.empty()) continue;
    e.SetOptions(std::atoi(store.LocalValue(kGroup, "PictDictOptions" + k, "0", pending).c_str()));
    // The search code joins folder and file name without adding a separator, so the slash has to
    // be there.
    if (e.path.back() != '/') e.path += '/';
    if (e.enabled) ++enabledCount_;
    // The size before the push is the position the entry is about to get, which keeps the menu id
    // and the list index equal.
    AddMenuEntry(list_.size(), e.name, e.enabled, true);
    list_.push_back(std::move(e));
  }
  // The placeholder takes the id of position 0. TogglePictureDictionary ignores it because the
  // list is empty.
  if (list_.empty()) AddMenuEntry(0, "(none)", false, false);
  // This stays 0 when the placeholder was added, which is why the removal on a reload goes through
  // at least one id.
  menuCount_ = list_.size();
  bar.AddMenuTool(kPictureBand, Name(Cmd::mnuPicDictSetupSeparator), "");
  bar.AddMenuTool(kPictureBand, Name(Cmd::mnuPictDictSetup), "&Setup...");
  bar.ShowTool(Cmd::mnuPictDictSetup, true);
  bar.EnableTool(Cmd::mnuPictDictSetup, true);
}

// Writes to the store alone: list_, the counts and the menu keep their old state until
// LoadPictureDictionaries is called with reload.
void PictureDictionaries::SavePictureDictionaries(const std::vector<PictureDictionaryEntry>& entries) {
  auto& store = lookup_.Store();
  for (std::size_t n = 1; n <= entries.size(); ++n) {
    const std::string k = std::to_string(n);
    const PictureDictionaryEntry& e = entries[n - 1];
    store.SaveLocalValue(kGroup, "PictDictName" + k, e.name);
    store.SaveLocalValue(kGroup, "PictDictPath" + k, e.path);
    store.SaveLocalValue(kGroup, "PictDictOptions" + k, std::to_string(e.Options()));
  }
  // The old count must be read before the new one replaces it, as it tells which entries are left
  // over: going from 5 entries to 3 deletes the values numbered 4 and 5.
  const int old = std::atoi(store.LocalValue(kGroup, "PictureDictionaryCount", "0", nullptr).c_str());
  store.SaveLocalValue(kGroup, "PictureDictionaryCount", std::to_string(entries.size()));
  for (int n = static_cast<int>(entries.size()) + 1; n <= old; ++n) {
    const std::string k = std::to_string(n);
    store.DeleteLocalValue(kGroup, "PictDictName" + k);
    store.DeleteLocalValue(kGroup, "PictDictPath" + k);
    store.DeleteLocalValue(kGroup, "PictDictOptions" + k);
  }
}

void PictureDictionaries::SavePictureDictionaryFlags(bool showAll) {
  if (showAll == showAllMatches_) return;
  showAllMatches_ = showAll;
  // Both flags share one stored number, so the word form flag is written back with its current
  // value: showAll off with word forms on stores 2.
  lookup_.Store().SaveLocalValue(kGroup, "PictureDictionaryFlags",
                                 std::to_string((showAll ? 1 : 0) + (tryWordForms_ ? 2 : 0)));
}

void PictureDictionaries::TogglePictureDictionary(const std::string& id) {
  const std::string prefix = kEntryPrefix;
  if (!zt::text::StartsWithNoCase(id, prefix)) return;
  // The prefix was matched without regard to case, but its length is the same either way, so the
  // rest of the id starts here. The limit of four digits below also keeps the number well within
  // an int.
  const std::string digits = id.substr(prefix.size());
  // Only a plain number names an entry.
  if (digits.empty() || digits.size() > 4 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return;
  const std::size_t i = static_cast<std::size_t>(std::atoi(digits.c_str()));
  if (i >= list_.size()) return;
  PictureDictionaryEntry& e = list_[i];
  e.enabled = !e.enabled;
  enabledCount_ += e.enabled ? 1 : -1;
  lookup_.Bar().CheckAddedTool(id, e.enabled);
  lookup_.Store().SaveLocalValue(kGroup, "PictDictOptions" + std::to_string(i + 1), std::to_string(e.Options()));
}

void PictureDictionaries::ShowSetupDialog() {
  zt::Guard("mnuPictDictSetup", [&] {
    // Declared before the dialog, the guard is destroyed after it and so covers the dialog's whole
    // life.
    app::ModalDialogGuard modal;
    frmPictureDictionaries dialog(lookup_);
    dialog.Show(true);
  });
}

// --- the look-up ---------------------------------------------------------------

void PictureDictionaries::LookUpWordPicture(const std::string& word, bool noTiling) {
  auto& win = lookup_.Windows();
  auto& frame = lookup_.Frame();
  auto& store = lookup_.Store();
  LoadPictureDictionaries(false);
  textResultDoc_ = htmlResultDoc_ = 0;
  textBody_.clear();
  htmlBody_.clear();
  textCaption_.clear();
  htmlCaption_.clear();
  // The folder listings are kept for one look-up, including its other word forms; clearing them
  // here lets the next look-up see files that were added or removed.
  folderNames_.clear();
  // Taken before the search, because each result window becomes the active one when it is made.
  sourceDoc_ = win.CurrentDocTag();
  searchRunning_ = true;
  folderErrorReported_ = false;
  stopRequested_ = false;
  int found = 0;
  zt::Guard("LookUpWordPicture", [&] { found = LookUpInPictureDictionaries(word, true); });
  searchRunning_ = false;
  if (found > 0) {
    store.UsageEvent(kEventPicture, word, "");
    if (textResultDoc_ > 0) {
      LexicalModule::DictionaryPage page;
      page.caption = textCaption_;
      page.html = zt::lexical::HtmlPage(word, "").Markup(textBody_).Html();
      win.ShowDictionaryPage(textResultDoc_, page);
      if (!noTiling) win.TileDocs(sourceDoc_, textResultDoc_);
    }
    if (!htmlBody_.empty() && htmlResultDoc_ > 0) {
      LexicalModule::DictionaryPage page;
      page.caption = htmlCaption_;
      page.html = "<html>\r\n<body>\r\n" + htmlBody_ + "\r\n</body>\r\n</html>\r\n";
      win.ShowDictionaryPage(htmlResultDoc_, page);
      // With both pages the second is tiled against the first, whatever noTiling says; noTiling
      // just leaves the source document where it is.
      if (textResultDoc_ > 0) {
        win.SavePosition(textResultDoc_);
        win.TileDocs(textResultDoc_, htmlResultDoc_);
      } else if (!noTiling) {
        win.TileDocs(sourceDoc_, htmlResultDoc_);
      }
    }
    // Also removes the "Opening image file" message that AddPictureResult put there.
    lookup_.Status().SetStatusText("");
    win.SetHourglass(false);
    return;
  }
  store.UsageEvent(kEventNoPicture, word, "");
  if (list_.empty()) {
    if (frame.MessageBox("You do not have any Picture Dictionaries loaded. Do you want to set up a "
                         "Picture Dictionary now?",
                         "Press Enter to continue", kYesNoQuestion, nullptr) == 6)
      ShowSetupDialog();
  } else if (enabledCount_ == 0) {
    frame.MessageBox("You do not have any Picture Dictionaries enabled.\r\n"
                     "To enable a dictionary, click on a dictionary name on\r\n"
                     "'Reference->Select Dictionary->Picture Dictionary.'",
                     "", kInformation, nullptr);
  } else {
    // The period goes inside the quotes after a full search and behind the remark after a stopped
    // one: "apple." or "apple" (search interrupted).
    frame.MessageBox("No picture for " + kQuote + word +
                         (stopRequested_ ? kQuote + " (search interrupted)." : "." + kQuote),
                     "", kInformation, nullptr);
  }
}

bool PictureDictionaries::InterruptPictureLookup() {
  if (!searchRunning_) return false;
  // This merely sets a flag. The search tests it between dictionaries and folders and unwinds by
  // itself, keeping what it has found.
  stopRequested_ = true;
  return true;
}

// Returns the number of pictures added. It calls itself for the other word forms with
// allowOtherForms false, so forms of forms are not tried.
int PictureDictionaries::LookUpInPictureDictionaries(const std::string& word, bool allowOtherForms) {
  if (stopRequested_ || word.empty()) return 0;
  // Each word form needs a fresh start, or the folders walked for the first form would be passed
  // over for the next. Within one form the record is shared by the dictionaries, so a tree walk
  // does not enter a folder that an earlier one covered.
  visitedFolders_.clear();
  int total = 0;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].enabled) {
      const int r = SearchPictureDictionary(word, i);
      if (r > 0) {
        total += r;
        // Without "show all matches" the first dictionary with a picture ends the search.
        if (!showAllMatches_) return total;
      }
    }
    if (stopRequested_) return total;
  }
  if (total > 0 || stopRequested_ || !allowOtherForms || !tryWordForms_) return total;
  const int32_t language = lookup_.Speech().InterfaceLanguage();
  // For "ponies" the words tried are "pony", "ponie" and at last "ponies1"; the first with a
  // picture wins. After a stop request the calls return 0 at once.
  for (const std::string& form : {SingularForm(word, language), SingularFormEs(word, language)}) {
    if (form.empty()) continue;
    if (const int r = LookUpInPictureDictionaries(form, false); r > 0) return r;
  }
  const int r = LookUpInPictureDictionaries(word + "1", false);
  return r > 0 ? r : total;
}

int PictureDictionaries::SearchPictureDictionary(const std::string& word, std::size_t index) {
  const PictureDictionaryEntry& e = list_[index];
  if (!IsFolder(e.path)) {
    ReportUnreadableFolder(e.path, index);
    return 0;
  }
  // Letter folders take precedence over subfolders: "apple" is looked for in the folder "a" or "A"
  // and not below it. A missing letter folder means no picture and is not reported.
  if (e.letterFolders) {
    const std::string letter = zt::text::Left(word, 1);
    const std::string sub = FindName(e.path, letter);
    if (sub.empty() || !IsFolder(e.path + sub)) return 0;
    return SearchFolderForWord(word, e.path + sub + "/", index);
  }
  if (e.includeSubfolders) return SearchFolderTree(word, e.path, index, 0);
  return SearchFolderForWord(word, e.path, index);
}

// The reference stays good while other folders are added, as a std::map does not move its
// elements. A folder that cannot be opened gives an empty list, which is kept too.
const std::vector<std::string>& PictureDictionaries::FolderNames(const std::string& folder) {
  auto it = folderNames_.find(folder);
  if (it != folderNames_.end()) return it->second;
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* d = ::readdir(dir)) {
      const std::string n = d->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
  }
  // readdir promises no order, so sorting makes results repeatable. The order is by bytes: "apple
  // 10.jpg" comes before "apple 2.jpg".
  std::sort(names.begin(), names.end());
  return folderNames_[folder] = std::move(names);
}

std::string PictureDictionaries::FindName(const std::string& folder, const std::string& name) {
  // A word with a slash, such as "and/or", would otherwise name a path in another folder.
  if (name.empty() || name.find('/') != std::string::npos) return {};
  struct stat st {};
  // The exact spelling is tried first and spares reading the folder. lstat accepts a link whose
  // target is gone; callers test the result with IsFile or IsFolder, which follow it.
  if (::lstat((folder + name).c_str(), &st) == 0) return name;
  for (const std::string& n : FolderNames(folder))
    if (zt::text::EqualsNoCase(n, name)) return n;
  return {};
}

std::string PictureDictionaries::ResolveShortcut(const std::string& path) {
  // The control's first dictionary object resolves the shortcut when there is one; otherwise the
  // library function does, and a shortcut to a folder then gives "".
  if (auto* control = lookup_.Ports().dictionary)
    if (auto* d = control->Dictionary(1)) return d->ResolveShortcut(path);
  const auto t = zt::lexical::ResolveShortcut(path);
  return t.folder ? std::string() : t.path;
}

int PictureDictionaries::SearchFolderForWord(const std::string& word, const std::string& folder,
                                             std::size_t index) {
  if (stopRequested_) return 0;
  int added = 0;
  try {
    const auto& endings = PictureExtensions();
    const std::size_t pictures = endings.size() / 2;
    std::string picture;
    // The order of the endings decides when several files fit: "apple.wmf" beats "apple.jpg", and
    // a shortcut is used if no picture file fits. A shortcut that resolves to nothing leaves
    // picture empty, so the loop goes on.
    for (std::size_t k = 0; k < endings.size() && picture.empty(); ++k) {
      const std::string name = FindName(folder, word + endings[k]);
      if (name.empty() || !IsFile(folder + name)) continue;
      picture = k < pictures ? folder + name : ResolveShortcut(folder + name);
    }
    if (picture.empty()) return 0;
    AddPictureResult(word, picture);
    // With no result window open nothing can be shown, so the picture does not count as found.
    if (textResultDoc_ <= 0 && htmlResultDoc_ <= 0) return 0;
    added = 1;
    if (!list_[index].numberedVariants) return added;
    // The blank after the word keeps "applesauce 2.jpg" out of the variants of "apple".
    const std::string stem = zt::text::Fold(word + " ");
    for (std::size_t k = 0; k < endings.size(); ++k) {
      for (const std::string& name : FolderNames(folder)) {
        const std::string folded = zt::text::Fold(name);
        const std::string end = zt::text::Fold(endings[k]);
        // At least one character must stand between the stem and the ending, so "apple .jpg" fails
        // on length.
        if (folded.size() <= stem.size() + end.size() || folded.compare(0, stem.size(), stem) != 0 ||
            folded.compare(folded.size() - end.size(), end.size(), end) != 0)
          continue;
        // The character just before the ending must be a digit. In "apple 2.jpg", 11 bytes with an
        // ending of 4, this is index 6, the "2", and the label becomes "apple 2".
        const char before = name[name.size() - end.size() - 1];
        if (before < '0' || before > '9') continue;
        const std::string label = name.substr(0, name.size() - end.size());
        const std::string target = k < pictures ? folder + name : ResolveShortcut(folder + name);
        if (target.empty() || !IsFile(target)) continue;
        AddPictureResult(label, target);
        ++added;
      }
    }
  } catch (...) {
    // Pictures added before the failure remain counted, so they are still shown.
    zt::ReportCurrentException("SearchFolderForWord");
    ReportUnreadableFolder(folder, index);
  }
  return added;
}

// Searches the folder itself, then its subfolders, and returns at the first folder with a picture,
// even when all matches are wanted: that option works across dictionaries, not within one tree.
int PictureDictionaries::SearchFolderTree(const std::string& word, const std::string& folder,
                                          std::size_t index, int depth) {
  // Marking comes last in the test because it changes the record: a folder refused for its depth
  // stays unmarked and can still be reached by a shorter way.
  if (stopRequested_ || depth > kMaxTreeDepth || MarkFolderVisited(folder)) return 0;
  try {
    if (const int a = SearchFolderForWord(word, folder, index); a > 0) return a;
    // Gives a pressed Escape the chance to reach InterruptPictureLookup; the stop flag is tested
    // again below.
    lookup_.Frame().LetEventsRun();
    std::vector<std::string> subfolders;
    for (const std::string& name : FolderNames(folder)) {
      const std::string path = folder + name;
      if (IsFolder(path)) {
        subfolders.push_back(path);
      } else if (EndsWithNoCase(name, ".lnk")) {
        std::string target;
        int32_t isFolder = 0;
        if (auto* control = lookup_.Ports().dictionary; control && control->Dictionary(1)) {
          control->Dictionary(1)->ResolveFolderShortcut(path, target, isFolder);
        } else {
          const auto t = zt::lexical::ResolveShortcut(path);
          target = t.path;
          isFolder = t.folder;
        }
        // Shortcuts to folders are walked like subfolders; those to files are left to
        // SearchFolderForWord.
        if (isFolder && !target.empty()) subfolders.push_back(target);
      }
      if (stopRequested_) return 0;
    }
    for (const std::string& sub : subfolders) {
      if (const int r = SearchFolderTree(word, sub + "/", index, depth + 1); r > 0) return r;
      if (stopRequested_) return 0;
    }
  } catch (...) {
    zt::ReportCurrentException("SearchFolderTree");
    ReportUnreadableFolder(folder, index);
  }
  return 0;
}

bool PictureDictionaries::MarkFolderVisited(const std::string& folder) {
  // By the folder's real path: two spellings of one folder, or a link
  // back up the tree, are one folder.
  const std::string real = RealPath(folder);
  if (std::find(visitedFolders_.begin(), visitedFolders_.end(), real) != visitedFolders_.end()) return true;
  visitedFolders_.push_back(real);
  return false;
}

void PictureDictionaries::ReportUnreadableFolder(const std::string& folder, std::size_t index) {
  // One message for each look-up, however many folders fail; LookUpWordPicture resets the flag.
  if (folderErrorReported_) return;
  folderErrorReported_ = true;
  const std::string name = kQuote + list_[index].name + kQuote;
  const std::string media = MediaFolder(folder);
  std::string text;
  // If the mount folder itself is gone, the medium is missing rather than the path wrong:
  // "/media/ann/DISK/pics/" with no "/media/ann/DISK" reports drive DISK.
  if (!media.empty() && !IsFolder(media)) {
    text = "Drive " + LastName(media) + " is not Ready.\r\nMake sure the " + name +
           " disk is in the drive and try again.";
  } else {
    text = "Unable to read the " + name + " directory. Make sure the path is correct.";
  }
  lookup_.Frame().MessageBox(text, "", kInformation, nullptr);
}

// Adds markup to one of two pages and opens that page's window with its first picture. If no
// window can be made the tag stays 0 and nothing is added; SearchFolderForWord reads the tags to
// learn this.
void PictureDictionaries::AddPictureResult(const std::string& label, const std::string& path) {
  if (IsASLAnimation(path)) {
    if (htmlResultDoc_ <= 0) {
      htmlResultDoc_ = NewPictureResultWindow(label);
      if (htmlResultDoc_ <= 0) return;
      htmlCaption_ = label;
    }
    // The file name and the label are escaped: a picture folder may come
    // from anywhere.
    htmlBody_ += "<p><table border=0>\r\n";
    htmlBody_ += "<tr><td align=center><img src=\"" + zt::lexical::HtmlEscape(zt::lexical::FileUrl(path)) +
                 "\"></td></tr>\r\n";
    htmlBody_ += "<tr><td align=center><font face = \"Arial\" size=5><b>" + zt::lexical::HtmlEscape(label) +
                 "</b></td></tr>\r\n";
    htmlBody_ += "</table>\r\n";
    return;
  }
  if (textResultDoc_ <= 0) {
    textResultDoc_ = NewPictureResultWindow(label);
    if (textResultDoc_ <= 0) return;
    textCaption_ = label;
    lookup_.Status().SetStatusText("Opening image file, please wait...");
  }
  textBody_ += "<p><img src=\"" + zt::lexical::HtmlEscape(zt::lexical::FileUrl(path)) + "\"></p>\n";
  textBody_ += "<p><font face = \"Arial\" size=5><b>" + zt::lexical::HtmlEscape(label) + "</b></font></p>\n";
}

DocTag PictureDictionaries::NewPictureResultWindow(const std::string& caption) {
  auto& win = lookup_.Windows();
  if (!win.AllowAnotherDoc()) return 0;
  // The hourglass is switched off below just when it was switched on here, so a caller's own busy
  // state survives.
  const bool busy = win.IsHourglass();
  if (!busy) win.SetHourglass(true);
  // Remembered before the attempt so that the focus can go back if no window is made.
  const DocTag previous = win.ActiveDocTag();
  DocTag made = 0;
  zt::Guard("NewPictureResultWindow", [&] { made = win.NewDictionaryWindow(caption); });
  if (!busy) win.SetHourglass(false);
  if (made <= 0) {
    if (previous > 0) win.Focus(previous);
    lookup_.Status().SetStatusText("");
    return 0;
  }
  lookup_.CommandState().SetStateForDocument(made, false);
  win.Focus(made);
  return made;
}

}  // namespace pictureDictionary
