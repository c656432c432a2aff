// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/insertmarksctrl.h"

#include <optional>

#include "controls/speech/rtfmassager.h"
#include "controls/speech/speechtags.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

// Turns plain text into bookmarked text, and passes RTF to the massager for the blank-doubling
// calls. Marker walks the decoded characters once, replacing or dropping some, and notes a due
// bookmark in pendingTag_ instead of writing it. The next character written brings the tag out
// first, so a run of blanks gives one tag and leading blanks give none. Numbers come from the
// position in the source text, so dropped or doubled characters do not shift them.
constexpr char32_t kNone = 0xFFFFFFFF;  // no previous character
constexpr char32_t kNbsp = 0x00A0;

bool IsWhite(char32_t c) {
  return c == 0 || c == '\t' || c == '\n' || c == 0x0B || c == '\r' || c == ' ';
}
bool IsLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x0B; }

// Ideographs and kana: scripts written without blanks between words.
bool IsSpaceless(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9F) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Good for one Run, which moves the output away. It keeps references, so the control and the
// string must outlive it.
class Marker {
 public:
  Marker(const CInsertMarksCtrl& c, const std::u32string& s) : ctl_(c), s_(s) {}

  std::u32string Run() {
    for (i_ = 0; i_ < s_.size(); ++i_) Handle(s_[i_]);
    // The NUL that MarkedText appends leaves a tag with no character after it, written here: "Hi"
    // with FirstMark 0 ends in mark 3.
    if (ctl_.FinalBookmark()) WritePending();
    return std::move(out_);
  }

 private:
  bool WrittenSinceTag() const { return out_.size() > lastTagEnd_; }

  // The line feed goes before the tag, and lastTagEnd_ is taken after it, so the tag's own
  // characters do not count as written text.
  void WritePending() {
    if (pendingLf_) {
      out_.push_back('\n');
      pendingLf_ = false;
    }
    if (pendingTag_) {
      for (char ch : BookmarkTag(*pendingTag_)) out_.push_back(static_cast<char32_t>(ch));
      pendingTag_.reset();
      lastTagEnd_ = out_.size();
    }
  }

  // Repeat rule: a character other than 0-9 is kept only while fewer than
  // RepeatLimit copies of it precede it.
  void Put(char32_t c) {
    // Pending output goes first, so a tag ends a run of repeats. With a limit of 3, "-----"
    // becomes "---"; a limit below 1 turns the rule off.
    WritePending();
    const int32_t limit = ctl_.RepeatLimit();
    if (limit >= 1 && !(c >= '0' && c <= '9')) {
      int32_t run = 0;
      for (std::size_t k = out_.size(); k > 0 && out_[k - 1] == c && run < limit; --k) ++run;
      if (run >= limit) return;
    }
    out_.push_back(c);
  }

  void Write(char32_t c) {
    // A boundary without white space, before or after a spaceless-script
    // character, is a word boundary too.
    if (!pendingTag_ && prev_ != kNone && WrittenSinceTag() &&
        (IsSpaceless(c) ||
         (IsSpaceless(prev_) && (zt::text::IsLetter(c) || zt::text::IsDigit(c)))))
      pendingTag_ = int64_t{ctl_.FirstMark()} + static_cast<int64_t>(i_);
    Put(c);
    prev_ = c;
  }

  void Drop() { prev_ = kNone; }

  void Handle(char32_t c) {
    if (IsWhite(c)) {
      // The first blank of a run sets the number: in "a  b" the tag is 2, although b stands at
      // offset 3.
      if (WrittenSinceTag() && !pendingTag_)
        pendingTag_ = int64_t{ctl_.FirstMark()} + static_cast<int64_t>(i_) + 1;
      if (c == '\n' && pendingTag_ && ctl_.KeepNewLines()) pendingLf_ = true;
      prev_ = kNone;
      return;
    }
    switch (c) {
      case '-':
      case 0x00AC:  // not sign, which some texts use as a line-end hyphen
        // Joins a word split at a line end: "exam-", a line break and "ple" give "example", while
        // "A-", a break and "B" keep the hyphen. Moving i_ past the break and the indentation
        // prevents a tag inside the joined word.
        if (WrittenSinceTag() && i_ + 1 < s_.size() && IsLineBreak(s_[i_ + 1])) {
          const char32_t before = prev_;
          while (i_ + 1 < s_.size() && IsLineBreak(s_[i_ + 1])) ++i_;
          while (i_ + 1 < s_.size() && (s_[i_ + 1] == ' ' || s_[i_ + 1] == '\t')) ++i_;
          if (before != kNone && zt::text::IsLower(before)) Drop();
          else Write(c);
          return;
        }
        Write(c);
        return;
      case '\\':
        if (ctl_.DoubleBackslashes()) {
          // Bypasses Put, since a repeat limit of 1 would cut the pair back to a single backslash.
          WritePending();
          out_.push_back('\\');
          out_.push_back('\\');
          prev_ = '\\';
        } else {
          Write(c);
        }
        return;
      case '_':
        // Put rather than Write, and no pending tag: "a_b" becomes "a b" but stays one word for
        // the bookmarks.
        Put(' ');
        prev_ = ' ';
        return;
      case '`':
        Write('\'');
        return;
      case '~':
        if (ctl_.RemoveTildes()) Drop();
        else Write(c);
        return;
      case 0x201C:  // curved double quotation marks
      case 0x201D:
      case 0x00B5:  // micro sign
      case 0x00B9:  // superscript one
        Drop();
        return;
      case kNbsp: {
        // Looking ahead drops all but the last of a run, so two no-break spaces come out as one
        // blank.
        const bool nextBlank = i_ + 1 < s_.size() && (s_[i_ + 1] == ' ' || s_[i_ + 1] == kNbsp);
        if (nextBlank || (!out_.empty() && out_.back() == ' ')) {
          Drop();
        } else {
          Put(' ');
          prev_ = ' ';
        }
        return;
      }
      case 0x00B7:  // middle dot
        if (prev_ != kNone && prev_ > 32) Drop();
        else Write(c);
        return;
      default:
        Write(c);
    }
  }

  const CInsertMarksCtrl& ctl_;
  const std::u32string& s_;
  std::u32string out_;
  std::size_t i_ = 0;
  std::optional<int64_t> pendingTag_;
  bool pendingLf_ = false;
  std::size_t lastTagEnd_ = 0;
  char32_t prev_ = kNone;
};

}  // namespace

std::string CInsertMarksCtrl::MarkedText() const {
  std::u32string s = zt::text::Decode(text_);
  if (finalBookmark_) {
    s.push_back(0);  // the terminating NUL counts as one more white space
  } else {
    while (!s.empty() && IsWhite(s.back())) s.pop_back();
    if (s.empty()) return {};
  }
  return zt::text::Encode(Marker(*this, s).Run());
}

std::string CInsertMarksCtrl::Massage(bool insert) {
  std::string out;
  out.reserve(insert ? text_.size() * 6 / 5 + 1 : text_.size() + 1);
  CInsertMarksRTFMassager massager(out, insert, selStart_, selEnd_);
  // The massager starts from the stored selection and its result replaces it, so a second call
  // maps values that are already mapped.
  if (massager.Open(text_)) massager.Parse(-1);
  selStart_ = massager.SelStart();
  selEnd_ = massager.SelEnd();
  return out;
}

std::string CInsertMarksCtrl::InsertSpaces() { return Massage(true); }
std::string CInsertMarksCtrl::RemoveSpaces() { return Massage(false); }

}  // namespace vocalon
