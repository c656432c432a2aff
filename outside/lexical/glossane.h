// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_GLOSSANE_H
#define OUTSIDE_LEXICAL_GLOSSANE_H

// The dictionary control: dictionary objects the program picks by key and
// calls synchronously.  Three objects carry data:
//
//   member 1  "WordNet"    WordNet's senses; also answers pronunciations
//                          and shortcuts for the program
//   member 2  "Thesaurus"  WordNet's synonyms
//   member 3  "GCIDE"      the Collaborative International Dictionary of English
//
// Members 4 and 5 have no data here and give no object; the data has no
// entry pictures, so there are no picture members.  A look-up writes its
// page as HTML ("result.htm") into the page folder, the user's private
// temp folder.  Statuses: 0 found, -1 no entry, -2 too many matches, above
// 0 a failure whose text says what is wrong (missing data among others).
//
//   zt::lexical::Lexicon lexicon({}, &phonemes);
//   GLOSSANELib::GlossaneCtrl dictionary(lexicon);
//   int32_t status; std::string error;
//   dictionary.DictionaryByKey("WordNet")->LookUp("ran", fontTag, status, error);

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::lexical {
class Lexicon;
}

namespace GLOSSANELib {

inline constexpr int32_t kFound = 0;
inline constexpr int32_t kNoEntry = -1;
inline constexpr int32_t kTooManyMatches = -2;
inline constexpr int32_t kFailed = 1;
// More matches than this are too many.
inline constexpr std::size_t kMatchLimit = 500;
inline constexpr const char* kResultPage = "result.htm";

class GlossaneDictionary {
 public:
  virtual ~GlossaneDictionary() = default;
  virtual std::string Key() const = 0;
  // Member 2: the shared data folder; data copied into "<folder>/WordNet"
  // or "<folder>/GCIDE" is read from there, else the system's.
  virtual void SetDataFolder(const std::string& folder) = 0;
  // Member 3: writes the entry page of the word, its body in fontTag.
  virtual void LookUp(const std::string& word, const std::string& fontTag, int32_t& status,
                      std::string& errorText) = 0;
  // Member 5: the headwords matching a pattern with "?" or "*".
  virtual void MatchList(const std::string& pattern, std::vector<std::string>& matches,
                         int32_t& status, std::string& errorText) = 0;
  // Member 6: the word with syllable and stress marks and its
  // pronunciations in the dictionary's notation.
  virtual void Pronunciations(const std::string& word, std::string& syllabified,
                              std::vector<std::string>& pronunciations, int32_t& status,
                              std::string& errorText) = 0;
  // Members 10 and 11: where a ".lnk" shortcut points ("" when unusable).
  virtual std::string ResolveShortcut(const std::string& shortcutPath) = 0;
  virtual void ResolveFolderShortcut(const std::string& shortcutPath, std::string& target,
                                     int32_t& isFolder) = 0;
};

class GlossaneCtrl {
 public:
  // lexicon: not owned, outlives the control.  pageFolder: where pages
  // go; empty: the temp folder (zt::roots::TempDir).
  explicit GlossaneCtrl(zt::lexical::Lexicon& lexicon, std::string pageFolder = {});
  ~GlossaneCtrl();
  GlossaneCtrl(const GlossaneCtrl&) = delete;
  GlossaneCtrl& operator=(const GlossaneCtrl&) = delete;

  // Members 1 to 5; null for one without data.
  GlossaneDictionary* Dictionary(int member);
  // By key, without regard to case; null for an unknown key.
  GlossaneDictionary* DictionaryByKey(std::string_view key);
  const std::string& PageFolder() const { return pageFolder_; }

 private:
  std::string pageFolder_;
  std::vector<std::unique_ptr<GlossaneDictionary>> objects_;
};

}  // namespace GLOSSANELib

#endif  // OUTSIDE_LEXICAL_GLOSSANE_H
