// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/registry.h"

#include <sys/stat.h>

#include <cctype>

#include "app/vocabulary/vocabularyports.h"
#include "outside/prediction/foresel.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace Vocabulary {
namespace {

// Keeps the user's vocabulary lists in a settings store, as one count and numbered records from
// slot 1 up. RecordText and ParseRecord turn a list into a line of path, flags and colour letter
// and back, and ListRegistry reads, rewrites, deletes and renames those lines. FactoryInit fills
// the store on the basis of the supplied lists it copies into the user's folder. NextFreeListName
// finds a name that neither the engine nor that folder uses.
constexpr const char* kCountKey = "VocabularyListCount";
constexpr const char* kRecordKey = "VocabularyList";

struct Letter {
  char letter;
  int16_t colour;
};
// Read in both directions, so each letter and each colour may appear only once.
constexpr Letter kLetters[] = {{'g', 10}, {'c', 11}, {'m', 13}, {'y', 14}, {'p', 17}, {'a', 19}};

std::string Key(int32_t slot) { return kRecordKey + std::to_string(slot); }

// Takes leading digits and ignores what follows, so "12abc" gives 12. Text without a number, or
// one too large for long, throws in stol and gives the fallback.
int32_t ToNumber(const std::string& text, int32_t fallback) {
  try {
    std::size_t used = 0;
    const long v = std::stol(text, &used);
    return used > 0 ? static_cast<int32_t>(v) : fallback;
  } catch (...) {
    return fallback;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// One bit for each switch: 14 is 8 + 4 + 2, so everything but predict is on.
void VocabularyListInfo::SetFlags(int flags) {
  predict = flags & 1;
  search = flags & 2;
  highMenu = flags & 4;
  highWP = flags & 8;
}

std::string ListNameFromPath(const std::string& path) {
  std::string name = path;
  // Both kinds of slash separate folders. Only a name cut from a path is trimmed, and the
  // extension is removed only when its case matches exactly.
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) {
    name = zt::text::Trim(std::string_view(path).substr(slash + 1));
  }
  const std::string ext = kListExtension;
  if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
    name.resize(name.size() - ext.size());
  }
  return name;
}

int16_t ColourOfLetter(char letter) {
  // The cast matters because tolower is undefined for negative char values. An unknown letter
  // gives 14, the colour of 'y'.
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (const Letter& x : kLetters) {
    if (x.letter == l) return x.colour;
  }
  return 14;
}

std::string LetterOfColour(int16_t colour) {
  for (const Letter& x : kLetters) {
    if (x.colour == colour) return std::string(1, x.letter);
  }
  return {};
}

// Flags 14 and colour 10 give "/u/Birds.zwl 14 g". A colour without a letter is left out, and
// ParseRecord then reads the record as 'y'.
std::string RecordText(const std::string& path, int flags, int16_t colour) {
  std::string text = path + " " + std::to_string(flags);
  const std::string letter = LetterOfColour(colour);
  if (!letter.empty()) text += " " + letter;
  return text;
}

// Reads from the end, because the path may itself contain spaces: "/u/My Birds.zwl 14 g" first
// gives up "g", then "14", and the rest is the path. The length test rejects empty slots and keeps
// the index n - 2 valid.
std::optional<VocabularyListInfo> ParseRecord(const std::string& record) {
  if (record.size() <= 8) return std::nullopt;
  std::string rest = record;
  char letter = 'y';
  const auto n = rest.size();
  // 'n' is accepted and cut off too, but it has no entry in kLetters and so ends up as colour 14.
  if (rest[n - 2] == ' ' && std::string("yYgGcCmMnNpPaA").find(rest[n - 1]) != std::string::npos) {
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[n - 1])));
    rest.resize(n - 2);
  }
  // A record without a number has all four switches on. One or two digits count as flags only
  // after a space; a longer number stays part of the path.
  int flags = 15;
  const auto m = rest.size();
  if (m >= 2 && rest[m - 2] == ' ' && IsDigit(rest[m - 1])) {
    flags = rest[m - 1] - '0';
    rest.resize(m - 2);
  } else if (m >= 3 && rest[m - 3] == ' ' && IsDigit(rest[m - 2]) && IsDigit(rest[m - 1])) {
    flags = (rest[m - 2] - '0') * 10 + (rest[m - 1] - '0');
    rest.resize(m - 3);
  }
  VocabularyListInfo info;
  info.path = rest;
  info.name = ListNameFromPath(rest);
  // Only the four low bits count, so 99 becomes 3.
  info.SetFlags(flags & 15);
  info.clr = ColourOfLetter(letter);
  return info;
}

// -1 means that no count was ever stored, as opposed to 0 for no lists. Loops from slot 1 do
// nothing for either.
int32_t ListRegistry::Count() { return ToNumber(store_.Get(kCountKey, "-1"), -1); }

std::string ListRegistry::Record(int32_t slot) { return store_.Get(Key(slot), ""); }

std::vector<std::string> ListRegistry::Records() {
  std::vector<std::string> records;
  const int32_t count = Count();
  // Empty slots are kept as empty strings, so entry i - 1 belongs to slot i.
  for (int32_t i = 1; i <= count; ++i) records.push_back(Record(i));
  return records;
}

void ListRegistry::SaveRecord(int32_t slot, const std::string& text) { store_.Save(Key(slot), text); }

void ListRegistry::SaveCount(int32_t count) { store_.Save(kCountKey, std::to_string(count)); }

// Packs the lists in use into slots without gaps, then deletes the slots left over from a longer
// set. With an old count of 5 and three lists in use, slots 1 to 3 are written, 4 and 5 deleted,
// and 3 is stored. The old count must be read before SaveCount overwrites it.
int32_t ListRegistry::WriteAll(const std::vector<VocabularyListInfo>& lists) {
  int32_t written = 0;
  for (const VocabularyListInfo& l : lists) {
    if (!l.InUse()) continue;
    SaveRecord(++written, RecordText(l.path, l.Flags(), l.clr));
  }
  const int32_t old = ToNumber(store_.Get(kCountKey, "0"), 0);
  for (int32_t i = written + 1; i <= old; ++i) store_.Delete(Key(i));
  SaveCount(written);
  return written;
}

// Compares the start of the record, since flags and letter follow the path. The first match is
// deleted and the count stays as it was, so the slot reads as empty until WriteAll packs the
// records.
bool ListRegistry::DeleteRecord(const std::string& path) {
  const int32_t count = ToNumber(store_.Get(kCountKey, "0"), 0);
  for (int32_t i = 1; i <= count; ++i) {
    if (path.empty() || Record(i).rfind(path, 0) != 0) continue;
    store_.Delete(Key(i));
    return true;
  }
  return false;
}

bool ListRegistry::RenameRecord(const std::string& newPath, const std::string& oldPath) {
  const int32_t count = ToNumber(store_.Get(kCountKey, "0"), 0);
  for (int32_t i = 1; i <= count; ++i) {
    const std::string record = Record(i);
    if (oldPath.empty() || record.rfind(oldPath, 0) != 0) continue;
    // Only the path is exchanged; the flags and letter behind it are carried over.
    SaveRecord(i, newPath + record.substr(oldPath.size()));
    return true;
  }
  return false;
}

bool Exists(const std::string& path) {
  // lstat looks at the entry itself, so a symbolic link counts as existing even when its target is
  // gone.
  struct stat st;
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

namespace {

// Copies a factory list into place unless the user has one; registers it
// in the slot (none below 1).
bool CopyVocabFile(ListRegistry& registry, VocabularyFrame& frame, const std::string& commonFiles,
                   const std::string& userSettings, const std::string& listFile,
                   const std::string& factoryFile, int32_t slot, int flags, const std::string& letter) {
  const std::string source = commonFiles + "/" + factoryFile;
  const std::string target = userSettings + "/" + listFile;
  // A file already in place is kept but still registered below.
  if (!Exists(target)) {
    int error = 0;
    if (!zt::files::IsRegularFile(source) || !zt::files::CopyFile(source, target, &error)) {
      frame.LogError("copyVocabFile", "copyVocabFile " + listFile + " <- " + factoryFile);
      return false;
    }
  }
  if (slot > 0) registry.SaveRecord(slot, target + " " + std::to_string(flags) + " " + letter);
  return true;
}

}  // namespace

int32_t FactoryInit(ListRegistry& registry, VocabularyFrame& frame, const std::string& commonFiles,
                    const std::string& userSettings, int language) {
  int32_t count = 0;
  // count goes up only after a successful copy, so a failed one leaves no gap: if "Homophone
  // II.zwl" fails, "Confusable II.zwl" takes slot 1. Lists not registered pass slot 0 and are just
  // copied.
  auto copy = [&](const char* list, const char* factory, bool registered, const char* letter) {
    if (CopyVocabFile(registry, frame, commonFiles, userSettings, list, factory,
                      registered ? count + 1 : 0, registered ? 14 : 0, letter) &&
        registered) {
      ++count;
    }
  };
  if (language == 1) {
    copy("Homophone.zwl", "HomophoneDutch.zwl", true, "y");
  } else if (language == 2) {
    copy("Homophone.zwl", "HomophoneFrench.zwl", true, "y");
  } else {
    copy("Homophone I.zwl", "HomophoneEnglishI.zwl", false, "");
    copy("Homophone II.zwl", "HomophoneEnglishII.zwl", true, "y");
    copy("Homophone III.zwl", "HomophoneEnglishIII.zwl", false, "");
    copy("Confusable I.zwl", "ConfusableEnglishI.zwl", false, "");
    copy("Confusable II.zwl", "ConfusableEnglishII.zwl", true, "g");
    copy("Confusable III.zwl", "ConfusableEnglishIII.zwl", false, "");
    copy("Dinosaur.zwl", "dinosaur.zwl", false, "");
  }
  registry.SaveCount(count);
  return count;
}

std::string NextFreeListName(FORESELLibCtl::Predictor& engine, const std::string& userSettings) {
  // The first name has no number, the next is "New Vocabulary List(2)", and so on up to 22. An
  // empty result means that all of them are taken.
  for (int n = 1; n <= 22; ++n) {
    std::string name = "New Vocabulary List";
    if (n > 1) name += "(" + std::to_string(n) + ")";
    if (engine.IsListLoaded(name) == 0 && !Exists(userSettings + "/" + name + kListExtension)) return name;
  }
  return {};
}

}  // namespace Vocabulary
