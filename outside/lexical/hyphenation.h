// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_HYPHENATION_H
#define OUTSIDE_LEXICAL_HYPHENATION_H

// The written syllables of a word by the hyphenation patterns of libhyphen
// (hyphen-en-us): "picture" -> {"pic", "ture"}.  The patterns mark the
// places a line may break, so short edges of a word stay whole ("about").
// Each word of a phrase is split on its own.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::lexical {

class Hyphenator {
 public:
  Hyphenator();
  ~Hyphenator();
  Hyphenator(const Hyphenator&) = delete;
  Hyphenator& operator=(const Hyphenator&) = delete;

  // patternFile: a hyph_*.dic file.  False when it cannot be loaded.
  bool Open(const std::string& patternFile);
  bool IsOpen() const;

  // The syllables of each word, the blanks between words as syllables of
  // their own (" "); the word whole when the patterns are not loaded.
  std::vector<std::string> Syllables(std::string_view text) const;

  // The patterns Debian installs for US English.
  static std::string DefaultPatternFile();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_HYPHENATION_H
