// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/gcide.h"

#include <algorithm>

#include "outside/lexical/wildcard.h"
#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// The dictionary's ASCII spellings of special letters.
struct Escape {
  const char* code;
  const char* text;
};
constexpr Escape kEscapes[] = {
    {"a^", "ă"},  {"e^", "ĕ"},  {"i^", "ĭ"},  {"o^", "ŏ"},  {"u^", "ŭ"},   {"y^", "y̆"},
    {"=a", "ā"},  {"=e", "ē"},  {"=i", "ī"},  {"imac", "ī"}, {"=o", "ō"},  {"=u", "ū"},
    {"=y", "ȳ"},  {"=ae", "ǣ"}, {"=oo", "o͞o"}, {"oo^", "o͝o"}, {"'a", "á"}, {"'e", "é"},
    {"'i", "í"},  {"'o", "ó"},  {"'u", "ú"},  {"'E", "É"},  {"`a", "à"},   {"`e", "è"},
    {"\"a", "ä"}, {"\"e", "ë"}, {"\"i", "ï"}, {"\"o", "ö"}, {"\"u", "ü"},  {"aum", "ä"},
    {"^a", "â"},  {"^e", "ê"},  {"^i", "î"},  {"^o", "ô"},  {"^u", "û"},   {"~a", "ã"},
    {"~e", "ẽ"},  {"~n", "ñ"},  {"~o", "õ"},  {".a", "ȧ"},  {".e", "ė"},   {".n", "ṅ"},
    {".r", "ṛ"},  {".t", "ṭ"},  {".u", "u̇"},  {",c", "ç"},  {"-e", "e̱"},   {"-i", "i̱"},
    {"-o", "o̱"},  {"-u", "u̱"},  {"*a", "å"},  {"ae", "æ"},  {"AE", "Æ"},   {"oe", "œ"},
    {"OE", "Œ"},  {"eth", "ð"}, {"thorn", "þ"}, {"th", "th"}, {"ng", "ŋ"}, {"deg", "°"},
    {"root", "√"}, {"sect", "§"}, {"add", "‖"}, {"asl", "´"}, {"bprime", "″"}, {"prime", "′"},
    {"udd", "u̱"}, {"dsdot", "ḍ"}, {"yogh", "ȝ"}, {"alpha", "α"}, {"beta", "β"}, {"phi", "φ"},
    {"Delta", "Δ"}, {"pounds", "£"}, {"bar", "|"},
};

// Source notes at the ends of paragraphs name where the text came from.
bool IsSourceNote(std::string_view inner) {
  for (const char* word : {"Webster", "WordNet", "PJC", "Century", "Chambers", "Source", "RDH",
                           "RHUD", "MW10"}) {
    if (inner.find(word) != std::string_view::npos) return true;
  }
  return false;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string CollapseBlanks(std::string_view s) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    const bool isBlank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (isBlank) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Blocks of lines separated by empty lines, each with the indent of its
// first line.
struct Block {
  std::string text;
  std::size_t indent = 0;
};
std::vector<Block> Blocks(std::string_view text) {
  std::vector<Block> out;
  Block current;
  bool open = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
      if (open) out.push_back(std::move(current));
      current = {};
      open = false;
      continue;
    }
    if (!open) current.indent = first;
    open = true;
    current.text.append(line.substr(first));
    current.text += '\n';
  }
  if (open) out.push_back(std::move(current));
  return out;
}

// "1.", "12.", "(a)" at the start of a sense.
bool IsSenseNumber(std::string_view t) {
  if (t.size() >= 2 && t.size() <= 4 && t.back() == '.' &&
      std::all_of(t.begin(), t.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
    return true;
  return t.size() == 3 && t[0] == '(' && t[2] == ')' && t[1] >= 'a' && t[1] <= 'z';
}

const char* kFormMarkers[] = {"imp.", "p. p.", "p. pr.", "pl.", "Written also", "Also",
                              "compar.", "superl.", "3d", "vb. n.", "sing."};

}  // namespace

std::string GcideMarkedWord(std::string_view marks) {
  // Accent marks first become characters the escapes never use, so that
  // the quote of ["o] stays an escape.
  std::string out;
  int depth = 0;
  for (char c : marks) {
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    if (depth == 0 && c == '*') out += '\x01';
    else if (depth == 0 && c == '"') out += '\x02';
    else if (depth == 0 && c == '`') out += '\x03';
    else out += c;
  }
  out = GcideText(out);
  out = zt::text::ReplaceAll(out, "\x01", "·");
  out = zt::text::ReplaceAll(out, "\x02", "“");
  return zt::text::ReplaceAll(out, "\x03", "”");
}

std::string GcideText(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    if (c == '[') {
      const std::size_t close = text.find(']', i + 1);
      if (close != std::string_view::npos && close - i <= 7) {
        const std::string_view code = text.substr(i + 1, close - i - 1);
        const Escape* hit = nullptr;
        for (const Escape& e : kEscapes)
          if (code == e.code) hit = &e;
        if (hit) {
          out += hit->text;
          i = close + 1;
          continue;
        }
      }
      if (close != std::string_view::npos && IsSourceNote(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return CollapseBlanks(out);
}

GcideEntry ParseGcideEntry(std::string_view text) {
  GcideEntry e;
  std::vector<Block> blocks = Blocks(text);
  if (blocks.empty()) return e;
  // The head runs to the first line end outside brackets that does not
  // end with a comma; sense 1 and the rest of the block are body text.
  std::string head = blocks.front().text;
  {
    int depth = 0;
    std::size_t lineStart = 0, cut = std::string::npos;
    while (lineStart < head.size()) {
      std::size_t end = head.find('\n', lineStart);
      if (end == std::string::npos) end = head.size();
      const std::string_view line(head.data() + lineStart, end - lineStart);
      const std::size_t blank = line.find(' ');
      if (lineStart > 0 && IsSenseNumber(line.substr(0, blank))) {
        cut = lineStart;
        break;
      }
      for (char c : line) {
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
      }
      const std::size_t last = line.find_last_not_of(' ');
      // A second spelling of the head may stand on the next line.
      const bool nextIsSpelling = end + 1 < head.size() && head[end + 1] == '\\';
      if (depth == 0 && last != std::string_view::npos && line[last] != ',' && !nextIsSpelling) {
        cut = end + 1;
        break;
      }
      lineStart = end + 1;
    }
    if (cut < head.size()) {
      Block rest{head.substr(cut), blocks.front().indent};
      head.resize(cut);
      blocks.insert(blocks.begin() + 1, std::move(rest));
    }
  }
  const std::size_t slash = head.find('\\');
  const std::size_t close = slash == std::string::npos ? slash : head.find('\\', slash + 1);
  std::size_t firstBody = 1;
  if (close == std::string::npos) {
    // Not a head of this dictionary: the first line names the entry.
    const std::size_t nl = head.find('\n');
    e.headword = GcideText(head.substr(0, nl));
    if (nl != std::string::npos && nl + 1 < head.size())
      e.paragraphs.push_back({GcideText(head.substr(nl + 1)), false});
  } else {
    e.headword = GcideText(head.substr(0, slash));
    e.marked = GcideMarkedWord(head.substr(slash + 1, close - slash - 1));
    std::string rest = head.substr(close + 1);
    // Further spellings of the head ("\Cat"-o'-nine"-tails`\") are skipped.
    std::size_t more = rest.find('\\');
    while (more != std::string::npos && more < 80) {
      const std::size_t end = rest.find('\\', more + 1);
      if (end == std::string::npos) break;
      rest.erase(0, end + 1);
      more = rest.find('\\');
    }
    std::string_view r = rest;
    // A pronunciation in brackets follows the head; the page gives its own.
    std::size_t p = r.find_first_not_of(" \n");
    if (p != std::string_view::npos && r[p] == '(') {
      const std::size_t end = r.find(')', p);
      if (end != std::string_view::npos) r.remove_prefix(end + 1);
    }
    p = r.find_first_not_of(" ,\n");
    r.remove_prefix(p == std::string_view::npos ? r.size() : p);
    // The part of speech: the abbreviations before the first other word.
    std::string pos;
    std::size_t at = 0;
    while (at < r.size()) {
      std::size_t end = r.find_first_of(" \n", at);
      if (end == std::string_view::npos) end = r.size();
      std::string_view token = r.substr(at, end - at);
      std::string_view word = token;
      while (!word.empty() && (word.back() == ',' || word.back() == ';')) word.remove_suffix(1);
      if (word.empty() || word.back() != '.' || word.size() > 7 || word.find('[') != word.npos ||
          word.find('{') != word.npos)
        break;
      pos += (pos.empty() ? "" : " ") + std::string(word);
      at = end + 1;
      if (token.size() != word.size()) break;  // "n.;" ends it
    }
    e.partOfSpeech = pos;
    // Inflected and variant forms: braced words outside brackets or in a
    // bracket that names forms.
    int depth = 0;
    std::size_t bracketStart = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (r[i] == '[') {
        if (depth++ == 0) bracketStart = i + 1;
      } else if (r[i] == ']') {
        if (depth > 0) --depth;
      } else if (r[i] == '{') {
        const std::size_t end = r.find('}', i);
        if (end == std::string_view::npos) break;
        bool take = depth == 0;
        if (depth > 0) {
          std::string_view inner = r.substr(bracketStart);
          for (const char* m : kFormMarkers)
            if (StartsWith(inner, m)) take = true;
        }
        // "imp. of {Run}", "See {Color}": a reference, not a form.
        const std::string_view before = zt::text::RTrimAny(r.substr(0, i), " ");
        const std::size_t wordStart = before.find_last_of(" \n[") + 1;
        const std::string_view previous = before.substr(wordStart);
        for (const char* ref : {"of", "See", "see", "Cf.", "cf.", "under", "with"})
          if (previous == ref) take = false;
        std::string form = GcideText(r.substr(i + 1, end - i - 1));
        if (take && !form.empty() && form.find(' ') == std::string::npos &&
            std::find(e.forms.begin(), e.forms.end(), form) == e.forms.end())
          e.forms.push_back(form);
        i = end;
      }
    }
    e.head = GcideText(r.substr(std::min(r.size(), at)));
  }
  for (std::size_t b = firstBody; b < blocks.size(); ++b) {
    std::string t = GcideText(blocks[b].text);
    if (t.empty()) continue;
    e.paragraphs.push_back({std::move(t), blocks[b].indent >= 9});
  }
  return e;
}

std::string SpelledHeadword(const GcideEntry& e) {
  if (e.marked.empty()) return e.headword;
  std::string s = zt::text::ReplaceAll(e.marked, "·", "");
  s = zt::text::ReplaceAll(s, "“", "");
  return zt::text::ReplaceAll(s, "”", "");
}

void OrderGcideEntries(std::vector<GcideEntry>& entries, std::string_view word) {
  // The entries of the word as written, accents included ("résumé": the
  // noun "Résumé"), or of which it is an inflected form; then those of the
  // word with other accents or hyphens ("Resume"); then those that only
  // mention it.
  const std::string loose = LooseHeadwordKey(word);
  auto rank = [&](const GcideEntry& e) {
    const std::string spelled = SpelledHeadword(e);
    if (zt::text::EqualsNoCase(spelled, word) || zt::text::EqualsNoCase(e.headword, word)) return 0;
    if (std::any_of(e.forms.begin(), e.forms.end(),
                    [&](const std::string& f) { return zt::text::EqualsNoCase(f, word); }))
      return 0;
    return LooseHeadwordKey(spelled) == loose ? 1 : 2;
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const GcideEntry& a, const GcideEntry& b) { return rank(a) < rank(b); });
}

}  // namespace zt::lexical
