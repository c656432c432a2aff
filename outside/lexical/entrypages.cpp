// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/entrypages.h"

#include <algorithm>

#include "outside/lexical/gcide.h"
#include "outside/lexical/htmlpage.h"
#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Builds HTML pages and synonym lists from what the lexicon knows of a word. The two WordNet pages
// ask for the word's lemma forms, print one head for each distinct lemma, and under it a numbered
// list of senses for each part of speech. The GCIDE page looks the word up directly, falls back on
// its lemmas, and parses and orders the entries before printing. Dictionary strings enter a page
// through Text or Tagged, and literal tags mostly through Markup.
std::string Trimmed(std::string_view word) { return zt::text::Trim(std::string(word)); }

// Decides whether a page must name the word before its entries: for "ran" with the single lemma
// "run" it is false and the extra line appears, while "Run" matches without regard to case.
bool NamesWord(const std::vector<LemmaForm>& forms, std::string_view word) {
  return std::any_of(forms.begin(), forms.end(),
                     [&](const LemmaForm& f) { return zt::text::EqualsNoCase(f.lemma, word); });
}

// The lemmas in the order they first appear.
std::vector<std::string> DistinctLemmas(const std::vector<LemmaForm>& forms) {
  // A lemma may stand in several forms, one for each part of speech. The comparison is exact, as
  // in the page loops that pick out a lemma's forms, so no form is lost or printed twice.
  std::vector<std::string> out;
  for (const LemmaForm& f : forms)
    if (std::find(out.begin(), out.end(), f.lemma) == out.end()) out.push_back(f.lemma);
  return out;
}

// "/ˈpoʊni/" or "".
std::string IpaOf(Lexicon& lexicon, std::string_view word) {
  // An unknown pronunciation gives an empty string, not "//", so that callers can leave out the
  // gap before it as well.
  const std::string notation = lexicon.Pronunciation(word);
  return notation.empty() ? std::string() : "/" + NotationToIpa(notation) + "/";
}

// A headword one HTML size above the body text of the font tag.
std::string HeadwordFont(const std::string& fontTag) {
  const std::size_t at = fontTag.find("size=");
  // Used when the tag has no size, or one not written as a bare digit from 1 to 7. "size=3" gives
  // 4, no size gives 5, and "size=7" stays at 7.
  int size = 4;
  if (at != std::string::npos && at + 5 < fontTag.size() && fontTag[at + 5] >= '1' && fontTag[at + 5] <= '7')
    size = fontTag[at + 5] - '0';
  return "<font size=" + std::to_string(std::min(size + 1, 7)) + ">";
}

// The font argument is an opening tag; this function closes it.
void HeadLine(HtmlPage& page, Lexicon& lexicon, const std::string& lemma, const std::string& font) {
  page.Markup("<p><b>" + font).Text(ShownStressMarks(lexicon.SyllabifiedWord(lemma))).Markup("</font></b>");
  const std::string ipa = IpaOf(lexicon, lemma);
  if (!ipa.empty()) page.Text("  " + ipa);
  page.Markup("</p>\n");
}

// The sense's own words come first, then those of the similar synsets. The lemma is left out
// whatever its case, but duplicates are compared exactly: for "pony", the words "Pony", "horse"
// and then "horse", "nag" give "horse", "nag".
std::vector<std::string> SynonymsOf(const WordNetDatabase& wn, const Synset& s,
                                    const std::string& lemma) {
  std::vector<std::string> out;
  auto add = [&](const std::string& w) {
    if (!zt::text::EqualsNoCase(w, lemma) && std::find(out.begin(), out.end(), w) == out.end())
      out.push_back(w);
  };
  for (const std::string& w : s.words) add(w);
  for (const Synset& similar : wn.SynsetsAt(s.similar, s.pos))
    for (const std::string& w : similar.words) add(w);
  return out;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

}  // namespace

std::optional<std::string> WordNetEntryPage(Lexicon& lexicon, std::string_view word,
                                            const std::string& fontTag) {
  const WordNetDatabase* wn = lexicon.WordNet();
  const std::vector<LemmaForm> forms = lexicon.LemmaForms(word);
  if (!wn || forms.empty()) return std::nullopt;
  const std::string w = Trimmed(word);
  HtmlPage page(w, fontTag);
  // An inflected word would otherwise be missing from the body of its own page.
  if (!NamesWord(forms, w)) page.Markup("<p><b>").Text(w).Markup("</b></p>\n");
  for (const std::string& lemma : DistinctLemmas(forms)) {
    HeadLine(page, lexicon, lemma, HeadwordFont(fontTag));
    for (const LemmaForm& f : forms) {
      // Each lemma makes its own pass over all forms, which gathers its parts of speech under one
      // head even when the forms of different lemmas alternate.
      if (f.lemma != lemma) continue;
      page.Markup("<p><b><i>").Text(PartOfSpeechName(f.pos)).Markup("</i></b></p>\n<ol>\n");
      for (const Synset& s : wn->Senses(f.lemma, f.pos)) {
        page.Markup("<li>").Text(s.definition);
        for (const std::string& e : s.examples) page.Markup("<br><i>").Text("\"" + e + "\"").Markup("</i>");
        page.Markup("</li>\n");
      }
      page.Markup("</ol>\n");
    }
  }
  return page.Html();
}

std::optional<std::string> GcideEntryPage(Lexicon& lexicon, std::string_view word,
                                          const std::string& fontTag) {
  const DictdDatabase* g = lexicon.Gcide();
  if (!g) return std::nullopt;
  const std::string w = Trimmed(word);
  std::vector<std::string> texts = g->Entries(w);
  // The lemmas are tried only when the word has no entries itself, and the first lemma that has
  // some supplies the whole page.
  if (texts.empty()) {
    for (const std::string& lemma : DistinctLemmas(lexicon.LemmaForms(w))) {
      texts = g->Entries(lemma);
      if (!texts.empty()) break;
    }
  }
  if (texts.empty()) return std::nullopt;
  HtmlPage page(w, fontTag);
  std::vector<GcideEntry> entries;
  for (const std::string& t : texts) entries.push_back(ParseGcideEntry(t));
  // Must come before front() is read, since the best match decides whether the word needs a line
  // of its own. Each text gave one entry, so the list is not empty here.
  OrderGcideEntries(entries, w);
  if (!zt::text::EqualsNoCase(SpelledHeadword(entries.front()), w))
    page.Markup("<p><b>").Text(w).Markup("</b></p>\n");
  // Folded headwords whose pronunciation was already looked up: three entries headed "Run" show it
  // at the first one only.
  std::vector<std::string> spoken;
  for (const GcideEntry& e : entries) {
    // The marked spelling is empty when the entry's head had no part between backslashes; the
    // plain headword then stands in.
    page.Markup("<p><b>" + HeadwordFont(fontTag))
        .Text(ShownStressMarks(e.marked.empty() ? e.headword : e.marked))
        .Markup("</font></b>");
    const std::string folded = zt::text::Fold(e.headword);
    if (std::find(spoken.begin(), spoken.end(), folded) == spoken.end()) {
      spoken.push_back(folded);
      const std::string ipa = IpaOf(lexicon, e.headword);
      if (!ipa.empty()) page.Text("  " + ipa);
    }
    if (!e.partOfSpeech.empty()) page.Text(" ").Tagged("i", e.partOfSpeech);
    if (!e.head.empty()) page.Text(" " + e.head);
    page.Markup("</p>\n");
    for (const GcideParagraph& p : e.paragraphs) {
      // The parser sets quotation for blocks whose first line is indented by nine characters or
      // more.
      if (p.quotation) page.Markup("<blockquote><i>").Text(p.text).Markup("</i></blockquote>\n");
      else page.Tagged("p", p.text).Markup("\n");
    }
  }
  return page.Html();
}

// Follows the layout of WordNetEntryPage, but with synonyms in place of the examples and no
// pronunciation at the heads.
std::optional<std::string> ThesaurusPage(Lexicon& lexicon, std::string_view word,
                                         const std::string& fontTag) {
  const WordNetDatabase* wn = lexicon.WordNet();
  const std::vector<LemmaForm> forms = lexicon.LemmaForms(word);
  if (!wn || forms.empty()) return std::nullopt;
  const std::string w = Trimmed(word);
  HtmlPage page("Synonyms for " + w, fontTag);
  if (!NamesWord(forms, w)) page.Markup("<p><b>").Text(w).Markup("</b></p>\n");
  for (const std::string& lemma : DistinctLemmas(forms)) {
    page.Markup("<p><b>" + HeadwordFont(fontTag)).Text(lemma).Markup("</font></b></p>\n");
    for (const LemmaForm& f : forms) {
      if (f.lemma != lemma) continue;
      page.Markup("<p><b><i>").Text(PartOfSpeechName(f.pos)).Markup("</i></b></p>\n<ol>\n");
      for (const Synset& s : wn->Senses(f.lemma, f.pos)) {
        page.Markup("<li>").Text(s.definition);
        const std::vector<std::string> synonyms = SynonymsOf(*wn, s, lemma);
        // A sense without synonyms keeps its definition in the list and just lacks this line.
        if (!synonyms.empty()) page.Markup("<br><b>Synonyms:</b> ").Text(Joined(synonyms));
        page.Markup("</li>\n");
      }
      page.Markup("</ol>\n");
    }
  }
  return page.Html();
}

// Gives a flat list in the order of the lemma forms, without regrouping by lemma. A sense with no
// synonyms is still returned, with an empty list.
std::vector<ThesaurusMeaning> ThesaurusMeanings(Lexicon& lexicon, std::string_view word) {
  std::vector<ThesaurusMeaning> out;
  const WordNetDatabase* wn = lexicon.WordNet();
  if (!wn) return out;
  for (const LemmaForm& f : lexicon.LemmaForms(word)) {
    for (const Synset& s : wn->Senses(f.lemma, f.pos)) {
      ThesaurusMeaning m;
      m.text = "(" + std::string(PartOfSpeechName(f.pos)) + ") " + s.definition;
      // Leaves out the lemma, not the word asked for: a query for "ran" answered by "run" drops
      // "run".
      m.synonyms = SynonymsOf(*wn, s, f.lemma);
      out.push_back(std::move(m));
    }
  }
  return out;
}

}  // namespace zt::lexical
