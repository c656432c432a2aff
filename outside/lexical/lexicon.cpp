// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/lexicon.h"

#include <algorithm>

#include "outside/lexical/gcide.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// The letters of a marked headword, without its syllable and stress marks.
std::string Unmarked(std::string_view marked) {
  std::string s = zt::text::ReplaceAll(marked, "·", "");
  s = zt::text::ReplaceAll(s, "“", "");
  return zt::text::ReplaceAll(s, "”", "");
}

// The syllables of a marked headword, without their marks.
std::vector<std::string> MarkedPieces(std::string_view marked) {
  std::vector<std::string> pieces(1);
  for (char32_t c : zt::text::Decode(marked)) {
    if (c == U'·' || c == U'“' || c == U'”') {
      if (!pieces.back().empty()) pieces.emplace_back();
    } else {
      zt::text::AppendUtf8(pieces.back(), c);
    }
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

// The marked headword spelled with the case of the word asked for
// ("Ex·per“i·ment" for "experiment" gives "ex·per“i·ment").
std::string WithCaseOf(std::string_view marked, std::string_view word) {
  const std::u32string w = zt::text::Decode(word);
  std::u32string out;
  std::size_t k = 0;
  for (char32_t c : zt::text::Decode(marked)) {
    const bool mark = c == U'·' || c == U'“' || c == U'”';
    if (!mark && k < w.size()) c = w[k++];
    out.push_back(c);
  }
  return zt::text::Encode(out);
}

}  // namespace

std::string ShownStressMarks(std::string_view text) {
  return zt::text::ReplaceAll(zt::text::ReplaceAll(text, "“", "′"), "”", "″");
}

Lexicon::Lexicon(LexiconPaths paths, PhonemeSource* phonemes)
    : paths_(std::move(paths)), phonemes_(phonemes) {}
Lexicon::~Lexicon() = default;

void Lexicon::UseDataFolder(const std::string& folder) {
  std::string base = folder;
  while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  if (zt::files::IsRegularFile(base + "/WordNet/index.noun")) paths_.wordNetFolder = base + "/WordNet";
  if (zt::files::IsRegularFile(base + "/GCIDE/gcide.index")) paths_.gcideBase = base + "/GCIDE/gcide";
  wordNet_.reset();
  gcide_.reset();
  wordNetTried_ = gcideTried_ = false;
  wordNetListBuilt_ = gcideListBuilt_ = false;
}

const WordNetDatabase* Lexicon::WordNet() {
  if (!wordNetTried_) {
    wordNetTried_ = true;
    auto db = std::make_unique<WordNetDatabase>();
    if (db->Open(paths_.wordNetFolder)) wordNet_ = std::move(db);
    else wordNetProblem_ = db->Problem();
  }
  return wordNet_.get();
}

const DictdDatabase* Lexicon::Gcide() {
  if (!gcideTried_) {
    gcideTried_ = true;
    auto db = std::make_unique<DictdDatabase>();
    if (db->Open(paths_.gcideBase)) gcide_ = std::move(db);
    else gcideProblem_ = db->Problem();
  }
  return gcide_.get();
}

const Hyphenator& Lexicon::Hyphen() {
  if (!hyphen_) {
    hyphen_ = std::make_unique<Hyphenator>();
    hyphen_->Open(paths_.hyphenPatterns);
  }
  return *hyphen_;
}

std::string Lexicon::MissingWordNetText() {
  if (WordNet()) return {};
  return "The WordNet dictionary data is missing (" + wordNetProblem_ +
         "). Install the package wordnet-base.";
}

std::string Lexicon::MissingGcideText() {
  if (Gcide()) return {};
  return "The data of the Collaborative International Dictionary of English is missing (" +
         gcideProblem_ + "). Install the package dict-gcide.";
}

std::vector<LemmaForm> Lexicon::LemmaForms(std::string_view word) {
  std::vector<LemmaForm> out;
  const WordNetDatabase* wn = WordNet();
  if (!wn) return out;
  // The word itself in every part of speech first, then the bases an
  // irregular form names outright ("was" is "be"), then the forms the
  // detachment rules make ("was" as "wa", the state of Washington).
  for (int pass = 0; pass < 3; ++pass) {
    for (int p = 0; p < kPartsOfSpeech; ++p) {
      const auto pos = static_cast<PartOfSpeech>(p);
      for (const std::string& lemma : wn->BaseForms(word, pos)) {
        const bool itself = zt::text::EqualsNoCase(lemma, zt::text::Trim(std::string(word)));
        const int kind = itself ? 0 : wn->IsIrregularForm(word, pos, lemma) ? 1 : 2;
        if (kind != pass) continue;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const LemmaForm& f) {
          return f.pos == pos && f.lemma == lemma;
        });
        if (!seen) out.push_back({lemma, pos});
      }
    }
  }
  return out;
}

bool Lexicon::Knows(std::string_view word) {
  if (!LemmaForms(word).empty()) return true;
  const DictdDatabase* g = Gcide();
  return g && g->Contains(word);
}

std::string Lexicon::Pronunciation(std::string_view word) {
  if (!phonemes_) return {};
  const std::string ipa = phonemes_->SeparatedIpa(word);
  if (ipa.empty()) return {};
  return PronunciationNotation(SyllabifyIpa(ipa));
}

std::string Lexicon::SyllabifiedWord(std::string_view word) {
  const std::string w = zt::text::Trim(std::string(word));
  std::vector<Syllable> spoken;
  if (phonemes_) spoken = SyllabifyIpa(phonemes_->SeparatedIpa(w));
  if (const DictdDatabase* g = Gcide()) {
    for (const std::string& text : g->Entries(w)) {
      const GcideEntry e = ParseGcideEntry(text);
      // A headword without marks ("Needed", filed as a form of "Need") says
      // nothing of its syllables.
      if (e.marked.empty() || !zt::text::EqualsNoCase(e.headword, w) ||
          !zt::text::EqualsNoCase(Unmarked(e.marked), w) || Unmarked(e.marked) == e.marked)
        continue;
      const std::string marked = WithCaseOf(e.marked, w);
      const std::vector<std::string> pieces = MarkedPieces(marked);
      // A headword marked with more syllables than the word is spoken with
      // is another word of the same letters (the Japanese "sa·ke", the
      // Latin "co·mes"): the word is cut by its sound, at the headword's
      // places where they fit.
      if (!spoken.empty() && w.find(' ') == std::string::npos && pieces.size() > spoken.size())
        return MarkWrittenSyllables(FitWrittenToSpoken(pieces, spoken), spoken);
      return marked;
    }
  }
  return MarkWrittenSyllables(FitWrittenToSpoken(Hyphen().Syllables(w), spoken), spoken);
}

const HeadwordList& Lexicon::WordNetLemmaList() {
  if (!wordNetListBuilt_) {
    wordNetListBuilt_ = true;
    if (const WordNetDatabase* wn = WordNet()) wordNetList_.Assign(wn->Lemmas());
  }
  return wordNetList_;
}

const HeadwordList& Lexicon::GcideHeadwordList() {
  if (!gcideListBuilt_) {
    gcideListBuilt_ = true;
    if (const DictdDatabase* g = Gcide()) gcideList_.Assign(g->Headwords());
  }
  return gcideList_;
}

}  // namespace zt::lexical
