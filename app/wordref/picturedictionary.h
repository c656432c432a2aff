// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_PICTUREDICTIONARY_H
#define APP_WORDREF_PICTUREDICTIONARY_H

// Picture dictionaries: folders of pictures named after the words they
// show ("apple.png", "apple 2.png").  The user's list of them lives in the
// machine-local preference file (group "PictureDictionary"); each entry
// has a name, a folder and options.  The list fills the "Select Picture
// Dictionary Menu" band of the command bar, one entry per dictionary with
// a check mark when it takes part in look-ups.
//
// A picture look-up searches the enabled dictionaries in list order and
// shows every picture found in read-only dictionary windows beside the
// document: pictures with their labels on one page, animated sign-language
// pictures (".gif" files under an "ASL Animations" folder) on another.
// With nothing found it tries the word's other forms (plural to
// singular) and the word followed by "1".  Escape stops a running search.
//
// File names are matched without regard to case: a picture library made
// on another system names "Apple.PNG" what the word "apple" asks for.
// Folder trees are walked depth first, each folder once (by its real path,
// so links cannot make the walk loop), at most 32 folders deep.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/wordref/wordrefports.h"

namespace LexicalModule {
class Lookup;
}

namespace pictureDictionary {

using LexicalModule::DocTag;

inline constexpr int kOptionEnabled = 1, kOptionSubfolders = 2, kOptionLetterFolders = 4,
                     kOptionNumberedVariants = 8;
inline constexpr int16_t kEventPicture = 339, kEventNoPicture = 340;
inline constexpr const char* kGroup = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\PictureDictionary";
inline constexpr const char* kDictionaryBand = "Select Dictionary Menu";
inline constexpr const char* kPictureBand = "Select Picture Dictionary Menu";

struct PictureDictionaryEntry {
  std::string name;
  std::string path;  // in the loaded list it ends with "/"
  bool includeSubfolders = false;
  bool letterFolders = false;
  bool enabled = false;
  bool numberedVariants = false;

  int Options() const;
  void SetOptions(int options);
  bool operator==(const PictureDictionaryEntry&) const = default;
};

// The endings tried, in order: pictures, then shortcuts to pictures.
const std::vector<std::string>& PictureExtensions();

// Other forms of a word (empty when there is none, or for a Dutch user
// interface): "ponies" -> "pony", "horses" -> "hors"; SingularFormEs:
// "horses" -> "horse".
std::string SingularForm(const std::string& word, int32_t interfaceLanguage);
std::string SingularFormEs(const std::string& word, int32_t interfaceLanguage);
// A ".gif" under a folder "ASL Animations".
bool IsASLAnimation(const std::string& path);
// The mount folder of removable media a path lies on ("/media/<user>/<label>",
// "/run/media/<user>/<label>", "/mnt/<label>"); "" for any other path.
std::string MediaFolder(const std::string& path);

class PictureDictionaries {
 public:
  explicit PictureDictionaries(LexicalModule::Lookup& lookup);
  ~PictureDictionaries();
  PictureDictionaries(const PictureDictionaries&) = delete;
  PictureDictionaries& operator=(const PictureDictionaries&) = delete;

  // --- the list ---------------------------------------------------------------
  // A load handed pending writes gathers what it writes back there.
  void LoadPictureDictionaries(bool reload, PrefFileModule::PendingWrites* pending = nullptr);
  void SavePictureDictionaries(const std::vector<PictureDictionaryEntry>& entries);
  void SavePictureDictionaryFlags(bool showAll);
  // The entry "mnuPictDictChoice_" + index.
  void TogglePictureDictionary(const std::string& id);
  const std::vector<PictureDictionaryEntry>& List() const { return list_; }
  int EnabledCount() const { return enabledCount_; }
  bool ShowAllMatches() const { return showAllMatches_; }
  bool TryWordForms() const { return tryWordForms_; }
  bool MenuBuilt() const { return menuBuilt_; }
  // The setup dialog, modally.
  void ShowSetupDialog();

  // --- the look-up ------------------------------------------------------------
  void LookUpWordPicture(const std::string& word, bool noTiling);
  // Escape: true when a search was running and is asked to stop.
  bool InterruptPictureLookup();
  bool SearchRunning() const { return searchRunning_; }
  // A new read-only dictionary window made the active one; 0 when none.
  DocTag NewPictureResultWindow(const std::string& caption);

 private:
  int LookUpInPictureDictionaries(const std::string& word, bool allowOtherForms);
  int SearchPictureDictionary(const std::string& word, std::size_t index);
  int SearchFolderForWord(const std::string& word, const std::string& folder, std::size_t index);
  int SearchFolderTree(const std::string& word, const std::string& folder, std::size_t index, int depth);
  void AddPictureResult(const std::string& label, const std::string& path);
  void ReportUnreadableFolder(const std::string& folder, std::size_t index);
  bool MarkFolderVisited(const std::string& folder);
  // The name a folder holds for a file name, matched without regard to
  // case; "" when none.
  std::string FindName(const std::string& folder, const std::string& name);
  const std::vector<std::string>& FolderNames(const std::string& folder);
  std::string ResolveShortcut(const std::string& path);
  void AddMenuEntry(std::size_t index, const std::string& name, bool enabled, bool available);

  LexicalModule::Lookup& lookup_;
  std::vector<PictureDictionaryEntry> list_;
  int enabledCount_ = 0;
  bool showAllMatches_ = true;
  bool tryWordForms_ = true;
  bool menuBuilt_ = false;
  std::size_t menuCount_ = 0;

  // The running or last look-up.
  bool searchRunning_ = false;
  bool stopRequested_ = false;
  bool folderErrorReported_ = false;
  std::vector<std::string> visitedFolders_;
  std::map<std::string, std::vector<std::string>> folderNames_;
  DocTag textResultDoc_ = 0, htmlResultDoc_ = 0, sourceDoc_ = 0;
  std::string textBody_, htmlBody_;
  // Each result window is named after its first picture (the word form
  // that was found, "pony" for "ponies").
  std::string textCaption_, htmlCaption_;
};

}  // namespace pictureDictionary

#endif  // APP_WORDREF_PICTUREDICTIONARY_H
