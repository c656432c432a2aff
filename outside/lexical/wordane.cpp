// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/wordane.h"

#include <dirent.h>

#include <algorithm>

#include "outside/lexical/dictd.h"
#include "outside/lexical/entrypages.h"
#include "outside/lexical/gcide.h"
#include "outside/lexical/lexicon.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace WORDANELib {
namespace {

using zt::lexical::GcideEntry;
using zt::lexical::Lexicon;

// Turns dictionary records and thesaurus data into the tokens and meanings that the program lays
// out. SetDictionaryPath chooses the database and SetLexicalDataFile the language; both stay in
// force for later calls of LookUp. LookUp fetches the raw texts, falls back to base forms for
// English, parses and orders them, and passes each entry through a TokenWriter of its own.
// Thesaurus goes straight to the lexicon and depends on neither setting.
constexpr std::size_t kMaxWordLength = 100;

// The base path of the one dictd database in a folder, or "".
std::string DatabaseInFolder(const std::string& folder) {
  // The first index file met is taken, and readdir promises no order, so the folder should hold a
  // single database. "fr.index" in "/d" gives "/d/fr". A folder that can't be opened gives "".
  std::string found;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    const std::string ext = ".index";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
      found = folder + "/" + name.substr(0, name.size() - ext.size());
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The size test keeps a lone "." from counting as a number, since all_of is true for an empty
// range.
bool IsSenseNumber(std::string_view t) {
  // "1.", "12.", "(a)"
  if (t.size() >= 2 && t.back() == '.' &&
      std::all_of(t.begin(), t.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
    return true;
  return t.size() == 3 && t[0] == '(' && t[2] == ')' && t[1] >= 'a' && t[1] <= 'z';
}

// Collects the tokens of one entry in display order. Take moves them out, so a writer serves a
// single entry.
class TokenWriter {
 public:
  TokenWriter(Lexicon& lexicon, bool english) : lexicon_(lexicon), english_(english) {}

  void Add(std::string text, int16_t style, int16_t breaks) {
    entry_.Tokens.push_back({std::move(text), style, 0, breaks});
  }
  void Pronunciation(const std::string& word) {
    if (!english_) return;
    const std::string p = lexicon_.Pronunciation(word);
    if (!p.empty())
      Add("(" + p + ")", 2, WORDANELib::kBreakBlank | WORDANELib::kBreakPronunciation);
  }
  // Text whose words that name forms become form tokens.
  void HeadText(const std::string& text, const std::vector<std::string>& forms) {
    for (const std::string& word : zt::text::Split(text, " ")) {
      if (word.empty()) continue;
      // Trailing punctuation is split off so that "ran," can equal the form "ran". The form, its
      // pronunciation and then "," become separate tokens; a word that is no form is added whole,
      // punctuation included.
      std::string core = word;
      std::string tail;
      while (!core.empty() && std::string_view(".,;:]").find(core.back()) != std::string_view::npos) {
        tail.insert(tail.begin(), core.back());
        core.pop_back();
      }
      if (!core.empty() && std::find(forms.begin(), forms.end(), core) != forms.end()) {
        Add(core, 3, WORDANELib::kBreakBlank);
        Pronunciation(core);
        if (!tail.empty()) Add(tail, 4, 0);
      } else {
        Add(word, 4, WORDANELib::kBreakBlank);
      }
    }
  }
  void Paragraph(const zt::lexical::GcideParagraph& p) {
    if (p.quotation) {
      Add(p.text, 9, WORDANELib::kBreakNewLine);
      return;
    }
    const std::size_t blank = p.text.find(' ');
    const std::string first = p.text.substr(0, blank);
    // "1. A small horse" becomes a bold "1." on a new line and the rest after a blank. A text
    // without a blank stays one token, even if it looks like a number.
    if (blank != std::string::npos && IsSenseNumber(first)) {
      Add(first, 5, WORDANELib::kBreakNewLine);
      Add(p.text.substr(blank + 1), 33, WORDANELib::kBreakBlank);
    } else {
      Add(p.text, 33, WORDANELib::kBreakNewLine);
    }
  }
  LexEntry Take() { return std::move(entry_); }

 private:
  Lexicon& lexicon_;
  bool english_;
  LexEntry entry_;
};

}  // namespace

Wordane::Wordane(Lexicon& lexicon) : lexicon_(lexicon) {}
Wordane::~Wordane() = default;

void Wordane::SetDictionaryPath(const std::string& path) {
  path_ = path;
  // Dropped first, so that an empty or unusable path falls back to the lexicon's database instead
  // of keeping the previous one.
  own_.reset();
  if (path.empty()) return;
  std::string base = zt::lexical::DictdDatabase::BasePath(path);
  // When the path leads to no index file, it is tried as a folder.
  if (!zt::files::IsRegularFile(base + ".index")) base = DatabaseInFolder(path);
  if (base.empty()) return;
  auto db = std::make_unique<zt::lexical::DictdDatabase>();
  if (db->Open(base)) own_ = std::move(db);
}

void Wordane::SetLexicalDataFile(const std::string& path) {
  const std::size_t dash = path.rfind('-');
  // A name ending in "-FR.dat" gives "fr"; a path without a dash means English.
  language_ = dash == std::string::npos ? "en" : zt::text::LCase(path.substr(dash + 1));
  const std::size_t dot = language_.find('.');
  if (dot != std::string::npos) language_.resize(dot);
}

// May be null when neither database is there. The pointer is borrowed, and one from own_ ends with
// the next SetDictionaryPath.
const zt::lexical::DictdDatabase* Wordane::Database() {
  return own_ ? own_.get() : lexicon_.Gcide();
}

std::vector<LexEntry> Wordane::LookUp(const std::string& word) {
  std::vector<LexEntry> out;
  const std::string w = zt::text::Trim(word);
  const zt::lexical::DictdDatabase* db = Database();
  if (!db || w.empty() || zt::text::Length(w) > kMaxWordLength) return out;
  const bool english = language_ == "en";
  std::vector<std::string> texts = db->Entries(w);
  if (texts.empty() && english) {
    // The first lemma that has entries wins; the entries of several lemmas are not mixed.
    for (const auto& f : lexicon_.LemmaForms(w)) {
      texts = db->Entries(f.lemma);
      if (!texts.empty()) break;
    }
  }
  std::vector<GcideEntry> entries;
  for (const std::string& text : texts) entries.push_back(zt::lexical::ParseGcideEntry(text));
  zt::lexical::OrderGcideEntries(entries, w);
  for (const GcideEntry& e : entries) {
    TokenWriter t(lexicon_, english);
    t.Add(e.marked.empty() ? e.headword : e.marked, 0, 0);
    // Without a marked headword there is no parsed head, so only the headword and the paragraphs
    // are written.
    if (!e.marked.empty()) {
      t.Pronunciation(e.headword);
      if (!e.partOfSpeech.empty()) t.Add(e.partOfSpeech, 1, kBreakBlank);
      t.HeadText(e.head, e.forms);
    }
    for (const auto& p : e.paragraphs) t.Paragraph(p);
    out.push_back(t.Take());
  }
  return out;
}

std::vector<LexMeaning> Wordane::Thesaurus(const std::string& word) {
  std::vector<LexMeaning> out;
  const std::string w = zt::text::Trim(word);
  if (w.empty() || zt::text::Length(w) > kMaxWordLength) return out;
  for (auto& m : zt::lexical::ThesaurusMeanings(lexicon_, w)) {
    LexMeaning meaning;
    meaning.PrimaryText = std::move(m.text);
    for (auto& s : m.synonyms) meaning.Synonyms.push_back({std::move(s)});
    out.push_back(std::move(meaning));
  }
  return out;
}

}  // namespace WORDANELib
