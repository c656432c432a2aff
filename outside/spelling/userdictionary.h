// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_SPELLING_USERDICTIONARY_H
#define OUTSIDE_SPELLING_USERDICTIONARY_H

// A user's private spelling dictionary: a UTF-8 text file of one word a
// line.  A line that is not a word (damaged bytes, blanks, control
// characters, another program's notes) is kept as it stands and written
// back in its place, so nothing the file held is lost by a save.  Saving
// replaces the whole file or leaves it as it was (zt::files).  A file that
// exists but cannot be read is never written over.

#include <string>
#include <string_view>
#include <vector>

namespace IPRLib {

class UserDictionary {
 public:
  // Reads the file; a missing file is an empty dictionary.  False when the
  // file exists but cannot be read (the dictionary is then empty and
  // read-only).
  bool Load(const std::string& path);
  const std::string& Path() const { return path_; }
  bool ReadOnly() const { return readOnly_; }

  // A text that may be a line of the file: valid UTF-8, 1 to 100
  // characters, no blank, no control character.
  static bool Acceptable(std::string_view word);

  bool Contains(std::string_view word) const;
  // Adds the word at the end (nothing when it is there already) and saves.
  // Throws zt::Error for an unacceptable word or a failed save (the word
  // then stays in memory for the run).
  void Add(const std::string& word);
  // Removes every line holding the word and saves; throws on a failed save.
  void Remove(const std::string& word);
  std::vector<std::string> Words() const;

 private:
  struct Line {
    std::string text;
    bool word = false;
  };
  void Save();

  std::string path_;
  std::vector<Line> lines_;
  bool readOnly_ = false;
  bool finalNewline_ = true;
  bool bom_ = false;
};

}  // namespace IPRLib

#endif  // OUTSIDE_SPELLING_USERDICTIONARY_H
