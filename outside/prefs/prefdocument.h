// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_PREFS_PREFDOCUMENT_H
#define OUTSIDE_PREFS_PREFDOCUMENT_H

// The parsed text of a preference file.
//
//   [Section]
//   Key=Value
//
// UTF-8, one entry a line.  A backslash escapes a backslash, a line break
// ("\n", "\r") and, in names, the characters that would end the name
// ("\=" in keys, "\]" in sections) or make the line look like something
// else at its start ("\[", "\;", "\#").  Everything after the first
// unescaped "=" is the value, blanks included.  Lines that are none of
// these (comments, damaged lines) are kept as they stand when the file is
// written again.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zt::prefs {

class PrefDocument {
 public:
  static PrefDocument Parse(std::string_view bytes);
  std::string Serialize() const;

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool Delete(std::string_view section, std::string_view key);

  // Lines that could not be read as text (binary bytes, broken UTF-8).
  std::size_t DamagedLines() const { return damaged_; }

 private:
  struct Line {
    enum Kind { kOther, kSection, kEntry } kind = kOther;
    std::string raw;  // kOther: the line as read
    std::string name;  // section name or key, unescaped
    std::string value;
  };
  struct Section {
    std::size_t header;  // line index
    std::unordered_map<std::string, std::size_t> keys;  // folded key -> line
    std::size_t lastLine;  // last entry of its first block
  };

  void Reindex();

  std::vector<Line> lines_;
  std::unordered_map<std::string, Section> sections_;  // folded name
  std::size_t damaged_ = 0;
};

}  // namespace zt::prefs

#endif  // OUTSIDE_PREFS_PREFDOCUMENT_H
