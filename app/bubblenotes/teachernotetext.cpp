// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/teachernotetext.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace TeacherNotes {

namespace {

// Turns a bubble note into a single text and back, and searches a document's footnotes for such
// notes. Encoding writes the lengths of the strings into a header and then the strings; decoding
// reads the numbers in the same order and cuts the strings by them, so the two must change
// together. Captions and answer marks live in the codec's tables rather than in the note, and a
// later decode can overwrite them. The searches stop at the first match, so the note they return
// is the last one decoded.
constexpr std::string_view kMagic = "29830";

// Encoder and decoder both ask this whether the header carries caption lengths; if they disagreed,
// the lengths that follow would be read shifted.
bool HasOptions(const TeacherNote& n) {
  return (n.questFlag == kSingleChoice || n.questFlag == kCheckBoxes || n.questFlag == kMatch) && n.numOpts >= 1;
}

// A header number: optional minus sign and decimal digits, inside the
// 16-bit signed range.
std::optional<int16_t> Number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  const bool negative = s[0] == '-';
  if (negative) i = 1;
  if (i == s.size()) return std::nullopt;
  long value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    // Stops before a long run of digits can overflow; 32768 itself passes so that "-32768" is
    // accepted, and the range test below refuses it without the sign.
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    return std::nullopt;
  return static_cast<int16_t>(value);
}

// Reads the header field by field: each ends at the next ",".
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view header) : rest_(header) {}
  std::optional<int16_t> Next() {
    const std::size_t comma = rest_.find(',');
    // An empty field fails too, so "1,,2" is refused rather than read with a zero.
    if (comma == std::string_view::npos || comma == 0) return std::nullopt;
    const auto value = Number(rest_.substr(0, comma));
    rest_.remove_prefix(comma + 1);
    return value;
  }
  // The last field: the whole rest.
  std::optional<int16_t> Last() { return Number(rest_); }

 private:
  std::string_view rest_;
};

void AppendNumber(std::string& out, int32_t n) { out += std::to_string(n); }

// The byte length of one UTF-8 sequence starting at lead (1 for a stray
// byte, as the decoder of the text layer counts it).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

// A character of four bytes is a surrogate pair in UTF-16 and counts two: "a", "é" and a four-byte
// emoji are 7 bytes but 4 units.
int32_t Utf16Length(std::string_view utf8) {
  int32_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    // A sequence cut off by the end of the text counts only the bytes present, which keeps i in
    // range.
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

std::string_view Utf16Left(std::string_view utf8, int32_t units, std::string_view* rest) {
  std::size_t i = 0;
  int32_t taken = 0;
  while (i < utf8.size()) {
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const int32_t width = n == 4 ? 2 : 1;
    // Stops before a pair that would only half fit: 2 units of "a", a four-byte emoji and "b" give
    // just "a", and rest starts at the emoji.
    if (taken + width > units) break;
    taken += width;
    i += n;
  }
  if (rest) *rest = utf8.substr(i);
  return utf8.substr(0, i);
}

bool noteIsTeacherNote(std::string_view text) {
  // Looks at the prefix only: "29830,1" passes here, yet decodeNote refuses it for want of a ";".
  return text.size() >= 7 && text.substr(0, 6) == "29830," && text[6] >= '0' && text[6] <= '9';
}

std::string removeAmpersands(std::string_view input, int32_t& ampPosition) {
  std::string out;
  ampPosition = 0;
  int32_t length = 0;  // characters in out
  for (std::size_t i = 0; i < input.size();) {
    if (input[i] == '&') {
      if (i + 1 < input.size() && input[i + 1] == '&') {
        out += '&';
        ++length;
        i += 2;
        continue;
      }
      // The next character will be number length + 1 of the result: "Save && E&xit" becomes "Save
      // & Exit" with position 9, the "x". A single "&" at the very end is dropped and leaves the
      // position alone.
      if (i + 1 < input.size()) ampPosition = length + 1;
      ++i;
      continue;
    }
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(input[i])), input.size() - i);
    out.append(input.substr(i, n));
    ++length;
    i += n;
  }
  return out;
}

// With the default fields, keyword "cat" and help text "A pet", the result is
// "29830,1,1,10,4,1,0,0,3,5,0;catA pet".
std::string TeacherNoteText::encodeNote(const TeacherNote& n) const {
  std::string out = "29830,1,";
  for (int16_t v : {n.appearanceFlag, n.bubbleFontSize, n.openFlag, n.readFlag, n.questFlag}) {
    AppendNumber(out, v);
    out += ',';
  }
  AppendNumber(out, n.numOpts);
  const bool options = HasOptions(n);
  // The count goes out as it is, but at most eight captions follow; decodeNote clamps the count to
  // the same limit, so both sides expect equally many lengths.
  const int count = std::min<int>(n.numOpts, kMaxOptions);
  if (options) {
    for (int i = 0; i < count; ++i) {
      out += ',';
      AppendNumber(out, Utf16Length(options_[i]));
    }
    if (n.questFlag == kMatch)
      for (int i = 0; i < count; ++i) {
        out += ',';
        AppendNumber(out, Utf16Length(rhs_[i]));
      }
  }
  // These lengths come after the caption lengths, while the keyword and help text themselves are
  // written before the captions; decodeNote relies on both orders.
  for (const std::string* s : {&n.keyword, &n.helpText, &n.answerStr}) {
    out += ',';
    AppendNumber(out, Utf16Length(*s));
  }
  out += ';';
  out += n.keyword;
  out += n.helpText;
  if (options) {
    for (int i = 0; i < count; ++i) out += options_[i];
    if (n.questFlag == kMatch)
      for (int i = 0; i < count; ++i) out += rhs_[i];
  }
  out += n.answerStr;
  return out;
}

bool TeacherNoteText::decodeNote(std::string_view text, TeacherNote& n) {
  n = TeacherNote{};
  // Without a ";" the whole text stays as the help text; later failures go through fallback, which
  // keeps only what follows the ";".
  n.helpText = std::string(text);
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos) return false;
  const std::string_view header = text.substr(0, semicolon);
  std::string_view strings = text.substr(semicolon + 1);
  auto fallback = [&] {
    n = TeacherNote{};
    n.helpText = std::string(strings);
    return false;
  };
  const std::size_t firstComma = header.find(',');
  if (firstComma == std::string_view::npos || firstComma == 0 || header.substr(0, firstComma) != kMagic)
    return fallback();
  HeaderReader r(header.substr(firstComma + 1));
  std::optional<int16_t> fields[7];
  // The first of these numbers only has to parse; the other six fill the note.
  for (auto& f : fields) {
    f = r.Next();
    if (!f) return fallback();
  }
  n.appearanceFlag = *fields[1];
  n.bubbleFontSize = *fields[2];
  n.openFlag = *fields[3];
  n.readFlag = *fields[4];
  n.questFlag = *fields[5];
  // Must come before HasOptions and the length loops: a count of 12 is read as 8, and a negative
  // one as 0, which means no caption lengths.
  n.numOpts = std::clamp<int16_t>(*fields[6], 0, kMaxOptions);
  const bool options = HasOptions(n);
  std::vector<int16_t> optionLengths, rhsLengths;
  if (options) {
    for (int i = 0; i < n.numOpts; ++i) {
      const auto v = r.Next();
      if (!v) return fallback();
      optionLengths.push_back(*v);
    }
    if (n.questFlag == kMatch)
      for (int i = 0; i < n.numOpts; ++i) {
        const auto v = r.Next();
        if (!v) return fallback();
        rhsLengths.push_back(*v);
      }
  }
  const auto keywordLength = r.Next();
  if (!keywordLength) return fallback();
  const auto helpLength = r.Next();
  if (!helpLength) return fallback();
  const auto answerLength = r.Last();
  if (!answerLength) return fallback();

  // Each cut moves strings forward, so the start is kept for a fallback after some cuts are done.
  const std::string_view all = strings;
  auto cut = [&](int16_t length, std::string& into) {
    // Only a negative length is an error; one longer than the remaining text takes what is left.
    if (length < 0) return false;
    into = std::string(Utf16Left(strings, length, &strings));
    return true;
  };
  // The captions in order into their table; false at a bad length.
  auto cutAll = [&](const std::vector<int16_t>& lengths, std::array<std::string, 9>& table) {
    for (std::size_t i = 0; i < lengths.size(); ++i)
      if (!cut(lengths[i], table[i])) return false;
    return true;
  };
  std::string keyword, help, answer;
  if (!cut(*keywordLength, keyword) || !cut(*helpLength, help) || !cutAll(optionLengths, options_) ||
      !cutAll(rhsLengths, rhs_) || !cut(*answerLength, answer)) {
    strings = all;
    return fallback();
  }
  n.keyword = std::move(keyword);
  n.helpText = std::move(help);
  n.answerStr = std::move(answer);
  if (options) {
    // Only the marks of this note's options are reset; entries from numOpts up keep their earlier
    // values.
    for (int i = 0; i < n.numOpts; ++i) answers_[i] = -1;
    // Each answer must end with a ",". For three options, "2,0," marks options 2 and 0 and leaves
    // 1 at -1; in a match, "2,0,1," joins row 0 to caption 2, row 1 to 0 and row 2 to 1.
    std::string_view pieces = n.answerStr;
    for (int k = 0;; ++k) {
      const std::size_t comma = pieces.find(',');
      if (comma == std::string_view::npos) break;  // text after the last "," is ignored
      const auto v = Number(pieces.substr(0, comma));
      pieces.remove_prefix(comma + 1);
      if (!v) {
        // The fallback replaces the answer string that pieces points into, so the return must
        // follow at once.
        strings = all;
        return fallback();
      }
      // A number out of range is skipped, but k still advances, so later match rows keep their
      // places.
      if (*v >= 0 && *v < n.numOpts) {
        if (n.questFlag == kMatch) {
          if (k < n.numOpts) answers_[k] = *v;
        } else {
          answers_[*v] = *v;
        }
      }
    }
  }
  return true;
}

// The tables have nine entries, but the accessors stop at index 7.
std::string TeacherNoteText::getOptionCaption(int i) const { return i >= 0 && i < kMaxOptions ? options_[i] : ""; }
std::string TeacherNoteText::getMatchRHSCaption(int i) const { return i >= 0 && i < kMaxOptions ? rhs_[i] : ""; }
int16_t TeacherNoteText::getMultiChoiceAnswer(int i) const {
  return i >= 0 && i < kMaxOptions ? answers_[i] : int16_t{-1};
}
void TeacherNoteText::setOptionCaption(int i, const std::string& text) {
  if (i >= 0 && i < kMaxOptions) options_[i] = text;
}
void TeacherNoteText::setMatchRHSCaption(int i, const std::string& text) {
  if (i >= 0 && i < kMaxOptions) rhs_[i] = text;
}
void TeacherNoteText::setMultiChoiceAnswer(int i, int16_t mark) {
  if (i >= 0 && i < kMaxOptions) answers_[i] = mark;
}

int16_t TeacherNoteText::openFlags(std::string_view text) {
  TeacherNote n;
  return decodeNote(text, n) ? n.openFlag : int16_t{-1};
}

bool TeacherNoteText::OpenFilterMatches(int16_t flags, int16_t& openOption) {
  if (flags < 0) return false;
  // A filter of 4 accepts flags 6 and then becomes 6, so a caller that wants the same filter again
  // must set it anew.
  if (openOption > 0 && (flags & openOption) == 0) return false;
  openOption = flags;
  return true;
}

int32_t nextTeacherNoteInText(TeacherNoteText& codec, NoteAnchors& notes, int32_t startPos, int32_t endPos,
                              int16_t& openOption, int16_t& noteNum, int32_t& tagLen) {
  tagLen = 0;
  int32_t position = std::max(startPos, 0);
  // Each anchor is looked at once: the search only moves forward.
  for (;;) {
    int32_t tag = 0, length = 0;
    const int32_t at = notes.NextFootnoteAnchor(position, tag, length);
    if (at < 0) return -1;
    // Set for rejected anchors too, so it describes the found note only when a position is
    // returned.
    tagLen = length;
    if (endPos != 0 && at > endPos) return -1;
    // The tag carries the note's id as an offset from the base; offsets outside 0 to 1023 are
    // passed over.
    const int32_t id = tag - kFootnoteAnchorTag;
    if (id >= 0 && id <= 1023) {
      const int32_t index = notes.IndexFromId(id);
      if (index >= 1 && notes.IsFootnote(index) &&
          TeacherNoteText::OpenFilterMatches(codec.openFlags(notes.NoteText(index)), openOption)) {
        noteNum = static_cast<int16_t>(index);
        return at;
      }
    }
    const int32_t next = at + length + 1;
    // Ends the search if the step would not advance, which would otherwise loop forever.
    if (next <= position) return -1;
    position = next;
  }
}

int32_t nextTeacherNoteInImage(TeacherNoteText& codec, NoteAnchors& notes, int32_t startPos, int32_t endPos,
                               int16_t& openOption, int16_t& noteNum) {
  noteNum = 0;
  // Table order decides: the table is sorted by position while reading.
  for (int32_t n = 1; n <= notes.NumNotes(); ++n) {
    if (!notes.IsFootnote(n)) continue;
    const int32_t word = notes.AnchorWord(n);
    // Tested before the decode, so notes out of range leave the codec's table alone; both ends are
    // inclusive.
    if (word < startPos || (endPos != 0 && word > endPos)) continue;
    if (!TeacherNoteText::OpenFilterMatches(codec.openFlags(notes.NoteText(n)), openOption)) continue;
    noteNum = static_cast<int16_t>(n);
    return word;
  }
  return -1;
}

}  // namespace TeacherNotes
