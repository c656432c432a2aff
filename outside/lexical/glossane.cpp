// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/glossane.h"

#include <utility>

#include "outside/lexical/entrypages.h"
#include "outside/lexical/lexicon.h"
#include "outside/lexical/shortcut.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"

namespace GLOSSANELib {
namespace {

using zt::lexical::Lexicon;

// Answers look-ups, pattern matches, pronunciations and shortcut targets through three dictionary
// objects over one shared lexicon. GlossaneCtrl creates them, keeps owning them and hands out
// plain pointers by member number or key. An object's kind picks its key, the data it needs, its
// headword list and its page maker, while pronunciations and shortcuts run the same for all three.
// Look-ups and matches first ask DataPresent, then test the trimmed word, and answer through
// status and errorText.
enum class Kind { kWordNet, kThesaurus, kGcide };

// Longer words are not in any of the dictionaries.
constexpr std::size_t kMaxWordLength = 100;

class DataDictionary : public GlossaneDictionary {
 public:
  DataDictionary(Kind kind, Lexicon& lexicon, const std::string& pageFolder)
      : kind_(kind), lexicon_(lexicon), pageFolder_(pageFolder) {}

  std::string Key() const override {
    switch (kind_) {
      case Kind::kWordNet: return "WordNet";
      case Kind::kThesaurus: return "Thesaurus";
      case Kind::kGcide: return "GCIDE";
    }
    return {};
  }

  // The lexicon is shared, so a folder set on one object changes the data of all three and closes
  // the databases already open.
  void SetDataFolder(const std::string& folder) override { lexicon_.UseDataFolder(folder); }

  void LookUp(const std::string& word, const std::string& fontTag, int32_t& status,
              std::string& errorText) override {
    errorText.clear();
    if (!DataPresent(status, errorText)) return;
    const std::string w = zt::text::Trim(word);
    if (w.empty() || zt::text::Length(w) > kMaxWordLength) {
      status = kNoEntry;
      return;
    }
    std::optional<std::string> html;
    if (kind_ == Kind::kWordNet) html = zt::lexical::WordNetEntryPage(lexicon_, w, fontTag);
    if (kind_ == Kind::kThesaurus) html = zt::lexical::ThesaurusPage(lexicon_, w, fontTag);
    if (kind_ == Kind::kGcide) html = zt::lexical::GcideEntryPage(lexicon_, w, fontTag);
    // No page means no entry; the result page then stays as an earlier look-up left it, so callers
    // must go by status.
    if (!html) {
      status = kNoEntry;
      return;
    }
    int error = 0;
    const std::string path = pageFolder_ + "/" + kResultPage;
    // All three objects write the same path, so each found word replaces the last page; mode 0600
    // lets only the owner read and write it.
    if (zt::files::ReplaceFile(path, *html, &error, 0600) != zt::files::ReplaceResult::kOk) {
      status = kFailed;
      errorText = "The page \"" + path + "\" cannot be written: " + zt::files::ErrorText(error);
      return;
    }
    status = kFound;
  }

  void MatchList(const std::string& pattern, std::vector<std::string>& matches, int32_t& status,
                 std::string& errorText) override {
    matches.clear();
    errorText.clear();
    if (!DataPresent(status, errorText)) return;
    // The thesaurus has no list of its own and matches against WordNet's lemmas.
    const auto& list = kind_ == Kind::kGcide ? lexicon_.GcideHeadwordList() : lexicon_.WordNetLemmaList();
    const std::string p = zt::text::Trim(pattern);
    if (p.empty() || zt::text::Length(p) > kMaxWordLength) {
      status = kNoEntry;
      return;
    }
    zt::lexical::MatchResult r = list.Match(p, kMatchLimit);
    // The status is settled before the move below, which leaves r.matches in an unspecified state.
    if (r.tooMany) status = kTooManyMatches;
    else if (r.matches.empty()) status = kNoEntry;
    else status = kFound;
    matches = std::move(r.matches);
  }

  void Pronunciations(const std::string& word, std::string& syllabified,
                      std::vector<std::string>& pronunciations, int32_t& status,
                      std::string& errorText) override {
    pronunciations.clear();
    errorText.clear();
    const std::string w = zt::text::Trim(word);
    // Knows accepts a headword of either dictionary, so a word GCIDE has is pronounced even
    // without WordNet. Only for a refused word does missing WordNet data turn no entry into a
    // failure.
    if (w.empty() || zt::text::Length(w) > kMaxWordLength || !lexicon_.Knows(w)) {
      const std::string missing = lexicon_.MissingWordNetText();
      status = missing.empty() ? kNoEntry : kFailed;
      errorText = missing;
      return;
    }
    const std::string spoken = lexicon_.Pronunciation(w);
    if (spoken.empty()) {
      status = kFailed;
      errorText = "The speech engine (espeak-ng) gives no pronunciation for \"" + w + "\".";
      return;
    }
    syllabified = lexicon_.SyllabifiedWord(w);
    pronunciations.push_back(spoken);
    status = kFound;
  }

  std::string ResolveShortcut(const std::string& shortcutPath) override {
    const auto t = zt::lexical::ResolveShortcut(shortcutPath);
    return t.folder ? std::string() : t.path;
  }

  void ResolveFolderShortcut(const std::string& shortcutPath, std::string& target,
                             int32_t& isFolder) override {
    const auto t = zt::lexical::ResolveShortcut(shortcutPath);
    target = t.path;
    isFolder = t.folder ? 1 : 0;
  }

 private:
  // On true errorText is empty and status is untouched, so the caller must still set it. The first
  // call may open the database.
  bool DataPresent(int32_t& status, std::string& errorText) {
    errorText = kind_ == Kind::kGcide ? lexicon_.MissingGcideText() : lexicon_.MissingWordNetText();
    if (errorText.empty()) return true;
    status = kFailed;
    return false;
  }

  Kind kind_;
  Lexicon& lexicon_;
  // Refers to the control's own string, so an object must not outlive its control.
  const std::string& pageFolder_;
};

}  // namespace

GlossaneCtrl::GlossaneCtrl(Lexicon& lexicon, std::string pageFolder)
    : pageFolder_(pageFolder.empty() ? zt::roots::TempDir() : std::move(pageFolder)) {
  objects_.push_back(std::make_unique<DataDictionary>(Kind::kWordNet, lexicon, pageFolder_));
  objects_.push_back(std::make_unique<DataDictionary>(Kind::kThesaurus, lexicon, pageFolder_));
  objects_.push_back(std::make_unique<DataDictionary>(Kind::kGcide, lexicon, pageFolder_));
}

GlossaneCtrl::~GlossaneCtrl() = default;

GlossaneDictionary* GlossaneCtrl::Dictionary(int member) {
  // Numbers follow the order of creation in the constructor: member 3 is objects_[2], while 0 and
  // 4 give null.
  if (member < 1 || member > static_cast<int>(objects_.size())) return nullptr;
  return objects_[static_cast<std::size_t>(member - 1)].get();
}

GlossaneDictionary* GlossaneCtrl::DictionaryByKey(std::string_view key) {
  for (auto& o : objects_)
    if (zt::text::EqualsNoCase(o->Key(), key)) return o.get();
  return nullptr;
}

}  // namespace GLOSSANELib
