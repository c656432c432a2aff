// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speakinfo.h"

#include <algorithm>

#include "platform/core/text.h"

namespace vocalon {
namespace {

// Turns tagged speech text into the text a device receives and maps the device's progress reports
// back to text positions and bookmarks. A derived constructor runs Parse, which copies characters,
// records sections and passes bookmarks to the family's AddMark. GetTextToSend then fixes the send
// start, and later reports are counted from it through SetSpokenTo. Append joins the unspoken rest
// of one text to another and shifts sections and marks to fit.
constexpr char32_t kEscape = 27;

// Needs five characters from i, the backslash and "mrk=", and ignores the case of the letters.
bool StartsMrk(const std::u32string& s, std::size_t i) {
  static constexpr char32_t kWord[] = {'m', 'r', 'k', '='};
  if (i + 5 > s.size()) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    char32_t c = s[i + 1 + k];
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != kWord[k]) return false;
  }
  return true;
}

}  // namespace

void CSpeakInfo::AppendText(std::string_view ascii) {
  for (char ch : ascii) text_.push_back(static_cast<unsigned char>(ch));
}

// Must be called from a derived constructor, not the base one, because AddMark is pure virtual
// here. "Hi\mrk=12\!" passes on mark 12 at position 2.
void CSpeakInfo::Parse(std::string_view taggedText) {
  const std::u32string s = zt::text::Decode(taggedText);
  // The parser's own count of the characters it wrote: mark commands that
  // a device form writes into the text are not counted.
  int64_t outPos = 0;
  int64_t secStart = 0;
  int64_t secLength = 0;
  bool inCommand = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t c = s[i];
    // Tested before the tags: a doubled backslash is one literal backslash, and its second half
    // must not open a tag.
    if (c == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      text_.push_back('\\');
      ++secLength;
      ++outPos;
      i += 2;
      continue;
    }
    if (c == '\\' && StartsMrk(s, i)) {
      i += 5;
      int64_t mark = 0;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Further digits are dropped once the number reaches 10^12, which keeps it far from
        // overflowing.
        if (mark < 1'000'000'000'000LL) mark = mark * 10 + (s[i] - '0');
        ++i;
      }
      if (mark != 0) AddMark(outPos, mark);
      if (i < s.size()) ++i;  // the closing backslash
      continue;
    }
    if (c == '\\') {
      // Pause, phoneme, emphasis and unrecognised tags have no device form.
      const std::size_t close = s.find(U'\\', i + 1);
      // A tag that is never closed drops the rest of the text.
      if (close == std::u32string::npos) break;
      i = close + 1;
      continue;
    }
    text_.push_back(c);
    ++outPos;
    ++i;
    if (c == kEscape && inCommand) {
      // The section after a command region starts after its closing
      // escape, which it counts as its first character.
      inCommand = false;
      secStart = outPos;
      secLength = 1;
    } else if (c == kEscape) {
      if (secLength != 0) sections_.push_back({secStart, secLength});
      secLength = 0;
      inCommand = true;
    } else if (!inCommand) {
      // Only a letter or digit outside a command region counts as speech; for a text of
      // punctuation alone GetSpokenLength stays 0.
      if (zt::text::IsLetter(c) || zt::text::IsDigit(c)) hasSpeech_ = true;
      ++secLength;
    }
  }
  if (secLength != 0 && !inCommand) sections_.push_back({secStart, secLength});
}

void CSpeakInfo::ClearSpeech() {
  hasSpeech_ = false;
  sections_.clear();
  sendStart_ = 0;
  markCursor_ = 0;
}

std::string CSpeakInfo::GetTextToSend() {
  // Sending again after a partial report starts where the device stopped, and its next report
  // counts from there.
  sendStart_ = spokenTo_;
  return zt::text::Encode(std::u32string_view(text_).substr(static_cast<std::size_t>(sendStart_)));
}

void CSpeakInfo::SetSpokenTo(int64_t p) {
  // The device's report is outside input: kept within the text.
  spokenTo_ = p == -1 ? TextLength() : std::clamp<int64_t>(sendStart_ + p, 0, TextLength());
}

int64_t CSpeakInfo::GetSpokenLength() const { return hasSpeech_ ? spokenTo_ - sendStart_ : 0; }

// Takes the gap before each section passed off p. With sections (0, 2) and (5, 3), position 6
// loses the gap of 3 and gives 3. Position 3 lies in the gap: it is 1 past the end of the first
// section and gives 2. The value -1, for all spoken, passes through.
int64_t CSpeakInfo::MapDevicePosition(int64_t p) const {
  if (p == -1) return -1;
  int64_t result = p;
  int64_t previousEnd = 0;
  const CSpeakableSection* passed = nullptr;
  for (const CSpeakableSection& section : sections_) {
    if (static_cast<uint64_t>(section.start) > static_cast<uint64_t>(p)) break;
    result -= section.start - previousEnd;
    previousEnd = section.start + section.length;
    passed = &section;
  }
  // Inside a later command region: the end of the last section passed.
  if (passed != nullptr && p > passed->start + passed->length)
    result -= p - (passed->start + passed->length);
  return result;
}

void CSpeakInfo::Append(const CSpeakInfo& other) {
  if (other.hasSpeech_) hasSpeech_ = true;
  // Taken before the text grows, as it is the offset for what is added. With 10 characters here
  // and the other spoken to 4, a section at 6 moves to 12.
  const int64_t length = TextLength();
  const int64_t from = other.spokenTo_;
  text_ += std::u32string_view(other.text_).substr(static_cast<std::size_t>(from));
  for (const CSpeakableSection& section : other.sections_)
    if (section.start >= from) sections_.push_back({section.start + length - from, section.length});
}

// --- 16-bit drivers ---------------------------------------------------------

void CSSILSpeakInfo::AddMark(int64_t position, int64_t mark) { marks_.push_back({position, mark}); }

void CSSILSpeakInfo::MakeCommand() {
  std::u32string wrapped(1, kEscape);
  wrapped += Text();
  wrapped.push_back(kEscape);
  SetText(std::move(wrapped));
  ClearSpeech();
  marks_.clear();
}

// Marks move with the text they stand in: the other's unspoken rest is
// appended from its spoken-to position, and so are its marks, so each mark
// stays on its word (marks already spoken are dropped).
void CSSILSpeakInfo::Append(const CSpeakInfo& other) {
  // Read before the base call, which lengthens the text. Marks are carried over only from another
  // object of this family; other kinds give just text and sections.
  const int64_t length = TextLength();
  CSpeakInfo::Append(other);
  if (const auto* o = dynamic_cast<const CSSILSpeakInfo*>(&other)) {
    for (const CMarkInfo& m : o->marks_)
      if (m.position >= o->SpokenTo()) marks_.push_back({m.position + length - o->SpokenTo(), m.mark});
  }
}

std::vector<int64_t> CSSILSpeakInfo::TakeMarksUpTo(int64_t p) {
  // Marks are stored in rising order of position, so the loop can stop at the first one beyond the
  // limit. The cursor stays after the last mark taken, and no mark is returned twice.
  const int64_t limit = p == -1 ? TextLength() : SendStart() + p;
  std::vector<int64_t> taken;
  while (markCursor_ < static_cast<int64_t>(marks_.size()) &&
         marks_[static_cast<std::size_t>(markCursor_)].position <= limit)
    taken.push_back(marks_[static_cast<std::size_t>(markCursor_++)].mark);
  return taken;
}

// --- software DECtalk -----------------------------------------------------

void CDAPISpeakInfo::AddMark(int64_t, int64_t mark) {
  AppendText("[:index mark " + std::to_string(mark) + "]");
}

void CDAPISpeakInfo::MakeCommand() {
  std::u32string wrapped = U"[:";
  wrapped += Text();
  wrapped += U"]";
  SetText(std::move(wrapped));
  ClearSpeech();
}

// --- mapped marks -----------------------------------------------------------

int64_t CMappedMarkSpeakInfo::LookUpMark(int64_t mark) { return markPositions_[mark]; }

void CMappedMarkSpeakInfo::Append(const CSpeakInfo& other) {
  const int64_t length = TextLength();
  CSpeakInfo::Append(other);
  if (const auto* o = dynamic_cast<const CMappedMarkSpeakInfo*>(&other)) {
    // A mark number present in both texts ends up with the position from the appended one.
    for (const auto& [mark, position] : o->markPositions_)
      if (position >= o->SpokenTo()) markPositions_[mark] = position + length - o->SpokenTo();
  }
}

void CDECTalkExpressSpeakInfo::AddMark(int64_t, int64_t mark) {
  AppendText("[:index reply " + std::to_string(mark) + "]");
  // Taken after the command is written, so the position is that of the first character behind it.
  markPositions_[mark] = TextLength();
}

void CDECTalkExpressSpeakInfo::MakeCommand() {
  std::u32string wrapped = U"[:";
  wrapped += Text();
  wrapped += U"]";
  SetText(std::move(wrapped));
  ClearSpeech();
}

// --- DoubleTalk -------------------------------------------------------------

void CDoubleTalkSpeakInfo::AddMark(int64_t, int64_t mark) {
  // The index follows the number of pending entries: the first mark gets 1, the 98th gets 98 and
  // the next one 1 again. Mark 500 as the first is written as character 1 and "1i".
  const int64_t index = static_cast<int64_t>(PendingIndexes() % 98) + 1;
  AppendText(std::string(1, '\x01') + std::to_string(index) + "i");
  ring_.push_back({index, mark});
  markPositions_[mark] = TextLength();
}

void CDoubleTalkSpeakInfo::MakeCommand() {
  std::u32string wrapped(1, char32_t{1});
  wrapped += Text();
  SetText(std::move(wrapped));
  ClearSpeech();
}

void CDoubleTalkSpeakInfo::Append(const CSpeakInfo& other) {
  CMappedMarkSpeakInfo::Append(other);
  // Entries already taken are left behind; the rest keep their indexes, which are already written
  // in the appended text.
  if (const auto* o = dynamic_cast<const CDoubleTalkSpeakInfo*>(&other))
    for (std::size_t k = o->read_; k < o->ring_.size(); ++k) ring_.push_back(o->ring_[k]);
}

// Matches by order, not by the index the device reports, so it must be called once for each index
// reached. Parse drops mark 0, so a result of 0 can only mean that nothing is pending.
int64_t CDoubleTalkSpeakInfo::TakeRingIndex(int64_t) {
  if (read_ >= ring_.size()) return 0;
  const int64_t mark = ring_[read_++].mark;
  if (read_ == ring_.size()) {
    ring_.clear();
    read_ = 0;
  }
  return mark;
}

}  // namespace vocalon
