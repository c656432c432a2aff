// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_LETTERTABLE_H
#define CONTROLS_SPEECH_LETTERTABLE_H

// Letter tables map single characters to texts (a letter's spoken name,
// its phonetic name, a punctuation mark's name).  A table file holds lines
// "c:text"; a line longer than two characters whose second character is a
// colon maps its first character to the rest; other lines are ignored.
// Lines are UTF-8, or Windows-1252 when they are not valid UTF-8.
//
// Loaded tables are shared by all voices through one cache keyed by path,
// emptied when the last voice goes (ClearLetterTableCache).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vocalon {

class LetterTable {
 public:
  // Adds the mapping of one table line, when it is one.
  void AddLine(std::string_view line);
  // The text of c, or nullptr.
  const std::string* Find(char32_t c) const;
  std::size_t Size() const { return map_.size(); }

 private:
  std::unordered_map<char32_t, std::string> map_;
};

// The table of path from the cache, read on first use; nullptr for an
// empty path.  A missing or unreadable file gives an empty table (what was
// read before an error is kept).  Safe from any thread.
std::shared_ptr<const LetterTable> LoadLetterTable(const std::string& path);
void ClearLetterTableCache();

enum class LetterTextKind { Spelling, PhoneticSpelling, Proofread };

// Spells text through table (which may be null): each character's table
// entry (looked up in lower case) followed by ", "; a character without
// an entry as it stands, followed by ", " except when proofreading.
std::string BuildLetterText(std::string_view text, const LetterTable* table, LetterTextKind kind);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_LETTERTABLE_H
