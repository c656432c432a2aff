// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speechtags.h"

#include "platform/core/text.h"

namespace vocalon {
namespace {

struct TagWord {
  char32_t letters[3];
  TagKind kind;
  bool numeric;
};

// The tag words the system writes; each is three letters and "=".
constexpr TagWord kWords[] = {
    {{'m', 'r', 'k'}, TagKind::Bookmark, true},
    {{'p', 'a', 'u'}, TagKind::Pause, true},
    {{'p', 'h', 'o'}, TagKind::Phonemes, false},
    {{'e', 'm', 'p'}, TagKind::Emphasis, false},
    {{'s', 'p', 'd'}, TagKind::Speed, true},
    {{'v', 'o', 'l'}, TagKind::Volume, true},
    {{'p', 'i', 't'}, TagKind::Pitch, true},
    {{'v', 'c', 'e'}, TagKind::Voice, false},
};

char32_t AsciiLower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

const TagWord* KnownWord(const std::u32string& s, std::size_t i) {
  if (i + 4 >= s.size() || s[i + 4] != '=') return nullptr;
  for (const TagWord& w : kWords) {
    if (AsciiLower(s[i + 1]) == w.letters[0] && AsciiLower(s[i + 2]) == w.letters[1] &&
        AsciiLower(s[i + 3]) == w.letters[2])
      return &w;
  }
  return nullptr;
}

// Values beyond any use are held at this bound rather than overflowing.
constexpr int64_t kValueLimit = 1'000'000'000'000'000LL;

std::string Slice(const std::u32string& s, std::size_t from, std::size_t to) {
  return zt::text::Encode(std::u32string_view(s).substr(from, to - from));
}

// Position of the next backslash at or after from, or npos.
std::size_t NextBackslash(const std::u32string& s, std::size_t from) {
  return s.find(U'\\', from);
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(zt::text::Decode(text)) {}

  std::vector<TagItem> Run() {
    std::size_t i = 0;
    while (i < s_.size()) {
      if (s_[i] != '\\') {
        AddText(i, s_[i]);
        ++i;
      } else if (i + 1 < s_.size() && s_[i + 1] == '\\') {
        AddText(i, U'\\');
        text_.length += 1;  // the pair took two characters
        i += 2;
      } else {
        i = ParseTag(i);
      }
    }
    FlushText();
    return std::move(out_);
  }

 private:
  void AddText(std::size_t at, char32_t c) {
    if (!inText_) {
      text_ = TagItem{};
      text_.offset = at;
      inText_ = true;
    }
    zt::text::AppendUtf8(text_.text, c);
    text_.length += 1;
  }

  void FlushText() {
    if (inText_) out_.push_back(std::move(text_));
    inText_ = false;
  }

  void AddTag(TagItem item, std::size_t start, std::size_t end) {
    FlushText();
    item.offset = start;
    item.length = end - start;
    item.raw = Slice(s_, start, end);
    out_.push_back(std::move(item));
  }

  // Reads the tag that starts with the backslash at start; returns the
  // position after it.
  std::size_t ParseTag(std::size_t start) {
    const TagWord* word = KnownWord(s_, start);
    const std::size_t valueAt = start + 5;
    if (word != nullptr && word->numeric) return ParseNumber(*word, start, valueAt);
    if (word != nullptr && word->kind == TagKind::Emphasis) {
      if (valueAt + 1 < s_.size() && (s_[valueAt] == '0' || s_[valueAt] == '1') &&
          s_[valueAt + 1] == '\\') {
        TagItem p;
        p.kind = TagKind::Emphasis;
        p.value = s_[valueAt] - '0';
        AddTag(std::move(p), start, valueAt + 2);
        return valueAt + 2;
      }
      word = nullptr;  // not an emphasis tag: an unrecognised one
    }
    const std::size_t close = NextBackslash(s_, start + 1);
    const std::size_t end = close == std::u32string::npos ? s_.size() : close + 1;
    TagItem p;
    p.closed = close != std::u32string::npos;
    if (word != nullptr) {
      p.kind = word->kind;
      std::string value = Slice(s_, valueAt, p.closed ? close : s_.size());
      if (p.kind == TagKind::Phonemes && value.size() >= 2 && value.front() == '"' &&
          value.back() == '"')
        value = value.substr(1, value.size() - 2);
      p.text = std::move(value);
    } else {
      p.kind = TagKind::Other;
      p.text = Slice(s_, start + 1, p.closed ? close : s_.size());
    }
    AddTag(std::move(p), start, end);
    return end;
  }

  // A number runs up to the first non-digit, which is taken as the closing
  // backslash.  Bookmarks may be negative: the insertion control numbers
  // them from a caller's first mark, which can be below zero.
  std::size_t ParseNumber(const TagWord& word, std::size_t start, std::size_t i) {
    bool negative = false;
    if (word.kind == TagKind::Bookmark && i + 1 < s_.size() && s_[i] == '-' &&
        s_[i + 1] >= '0' && s_[i + 1] <= '9') {
      negative = true;
      ++i;
    }
    int64_t v = 0;
    while (i < s_.size() && s_[i] >= '0' && s_[i] <= '9') {
      if (v < kValueLimit) v = v * 10 + (s_[i] - '0');
      ++i;
    }
    TagItem p;
    p.kind = word.kind;
    p.value = negative ? -v : v;
    p.closed = i < s_.size() && s_[i] == '\\';
    if (i < s_.size()) ++i;  // the closing character
    AddTag(std::move(p), start, i);
    return i;
  }

  std::u32string s_;
  std::vector<TagItem> out_;
  TagItem text_;
  bool inText_ = false;
};

}  // namespace

std::vector<TagItem> ParseEmbeddedCommandText(std::string_view text) {
  return Parser(text).Run();
}

std::string StripTags(std::string_view text) {
  std::string out;
  for (const TagItem& p : ParseEmbeddedCommandText(text))
    if (p.kind == TagKind::Text) out += p.text;
  return out;
}

std::string BookmarkTag(int64_t number) {
  return " \\mrk=" + std::to_string(number) + "\\ ";
}

}  // namespace vocalon
