// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_REGISTRY_H
#define APP_VOCABULARY_REGISTRY_H

// The registry of the vocabulary lists in use: numbered records
// "VocabularyList1" ... "VocabularyListN" under "VocabularyListCount",
// each the list file's path, a blank, the list flags (predict 1, Find
// menu 2, Highlight menu 4, marked in word prediction 8) and, for the six
// highlighter colours, a blank and the colour's letter.  A record holding
// only a path stands for every use and yellow.  Also the list names,
// the factory lists a new user receives and the free names of new lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace FORESELLibCtl {
class Predictor;
}

namespace Vocabulary {

class RegistryStore;
class VocabularyFrame;

inline constexpr const char* kListExtension = ".zwl";

struct VocabularyListInfo {
  std::string name;
  std::string path;
  bool predict = false;
  bool search = false;
  bool highMenu = false;
  bool highWP = false;
  int16_t clr = 0;  // a highlighter colour number

  int Flags() const { return (predict ? 1 : 0) | (search ? 2 : 0) | (highMenu ? 4 : 0) | (highWP ? 8 : 0); }
  void SetFlags(int flags);
  bool InUse() const { return Flags() != 0; }
};

// The list name of a path or file name: the file name without a final
// ".zwl" (exact case).
std::string ListNameFromPath(const std::string& path);

// The record of a list; its letter only for the six colours.
std::string RecordText(const std::string& path, int flags, int16_t colour);
// A record split into path, flags and colour; nullopt for a record of 8
// characters or fewer.
std::optional<VocabularyListInfo> ParseRecord(const std::string& record);

// The colour of a letter (14 for any letter but g, c, m, p, a) and the
// letter of a colour ("" outside the six).
int16_t ColourOfLetter(char letter);
std::string LetterOfColour(int16_t colour);

class ListRegistry {
 public:
  explicit ListRegistry(RegistryStore& store) : store_(store) {}

  // -1 before the registry is first set up.
  int32_t Count();
  std::string Record(int32_t slot);
  // The records 1 to Count, as written (an empty text for a gap).
  std::vector<std::string> Records();
  // Rewrites the registry from the lists in order: the lists in use get
  // the numbers 1, 2, ... and old records past them are deleted.  The
  // number of records written.
  int32_t WriteAll(const std::vector<VocabularyListInfo>& lists);
  // The first record that begins with the path loses its key (a gap
  // stays); true when one did.
  bool DeleteRecord(const std::string& path);
  // The first record that begins with oldPath begins with newPath now.
  bool RenameRecord(const std::string& newPath, const std::string& oldPath);
  void SaveRecord(int32_t slot, const std::string& text);
  void SaveCount(int32_t count);

 private:
  RegistryStore& store_;
};

// The factory lists of a new user copied from the common files folder
// into the user settings folder (an existing user file is never
// replaced), the ones in use registered gap-free; the number registered.
// language: 1 Dutch, 2 French, else English.
int32_t FactoryInit(ListRegistry& registry, VocabularyFrame& frame, const std::string& commonFiles,
                    const std::string& userSettings, int language);

// "New Vocabulary List", then "New Vocabulary List(2)" ... "(22)": the
// first the engine has not open and no file in the folder is named
// after; "" when all are taken.
std::string NextFreeListName(FORESELLibCtl::Predictor& engine, const std::string& userSettings);

// A file (or anything) is at the path.
bool Exists(const std::string& path);

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_REGISTRY_H
