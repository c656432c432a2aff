// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/userdictionary.h"

#include <cerrno>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace IPRLib {

namespace {

// Larger files are not a word list anyone typed.
constexpr uint64_t kMaxFileBytes = 32u << 20;
// Counted in characters after decoding, not in bytes: "Ångström" counts as 8 although it takes 10
// bytes.
constexpr std::size_t kMaxWordChars = 100;

// Besides blanks and control codes this refuses U+200B and U+FEFF, which have no width: two words
// differing only by one of them would look the same.
bool IsSeparatorOrControl(char32_t c) {
  return c <= 32 || c == 127 || (c >= 0x80 && c <= 0x9F) || c == 0xA0 || c == 0x2028 ||
         c == 0x2029 || c == 0xFEFF || (c >= 0x2000 && c <= 0x200B) || c == 0x3000;
}

}  // namespace

// Load and Add share this test, so a word that Add takes is read back as a word. The UTF-8 check
// comes before the text is decoded.
bool UserDictionary::Acceptable(std::string_view word) {
  if (word.empty() || !zt::text::IsValidUtf8(word)) return false;
  const std::u32string chars = zt::text::Decode(word);
  if (chars.size() > kMaxWordChars) return false;
  for (char32_t c : chars)
    if (IsSeparatorOrControl(c)) return false;
  return true;
}

bool UserDictionary::Load(const std::string& path) {
  path_ = path;
  lines_.clear();
  readOnly_ = false;
  bom_ = false;
  finalNewline_ = true;
  int error = 0;
  std::optional<std::string> bytes = zt::files::ReadFile(path, &error, kMaxFileBytes);
  if (!bytes) {
    // Only a missing file counts as an empty dictionary. Any other error makes it read-only, so
    // that a later Save cannot replace contents that were never seen.
    if (error == ENOENT) return true;
    readOnly_ = true;
    return false;
  }
  std::string_view rest = *bytes;
  // The byte order mark is taken off so that the first word compares equal, and remembered so that
  // Save can write it back.
  bom_ = rest.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom_) rest.remove_prefix(3);
  finalNewline_ = rest.empty() || rest.back() == '\n';
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // The last line may have no newline. npos + 1 would wrap to 0 and read the same line forever,
    // so the rest is emptied instead.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::string text(line);
    std::string_view word = line;
    if (!word.empty() && word.back() == '\r') word.remove_suffix(1);
    const bool isWord = Acceptable(word);
    // A word is stored without its carriage return; any other line keeps it.
    lines_.push_back({isWord ? std::string(word) : text, isWord});
  }
  return true;
}

bool UserDictionary::Contains(std::string_view word) const {
  for (const Line& l : lines_)
    if (l.word && l.text == word) return true;
  return false;
}

void UserDictionary::Add(const std::string& word) {
  if (!Acceptable(word))
    zt::Raise(zt::errnum::kInvalidCall, "A dictionary word has no blanks or control characters");
  if (Contains(word)) return;
  lines_.push_back({word, true});
  Save();
}

void UserDictionary::Remove(const std::string& word) {
  const std::size_t before = lines_.size();
  std::erase_if(lines_, [&](const Line& l) { return l.word && l.text == word; });
  // Removing a word that is not there leaves the file alone, so it does not throw on a read-only
  // dictionary either.
  if (lines_.size() != before) Save();
}

std::vector<std::string> UserDictionary::Words() const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.word) out.push_back(l.text);
  return out;
}

void UserDictionary::Save() {
  // A dictionary that was never loaded has no path, and its words live in memory only.
  if (path_.empty()) return;
  if (readOnly_)
    zt::Raise(zt::errnum::kPermissionDenied,
              "The user dictionary " + path_ + " could not be read and is not written over");
  std::string bytes = bom_ ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    bytes += l.text;
    // Only a last line that is no word, in a file that had no final newline, is written without
    // one.
    if (i + 1 < lines_.size() || finalNewline_ || l.word) bytes += '\n';
  }
  int error = 0;
  if (zt::files::ReplaceFile(path_, bytes, &error) != zt::files::ReplaceResult::kOk)
    zt::Raise(zt::errnum::kPathFileAccess,
              "The user dictionary " + path_ + " could not be written: " + zt::files::ErrorText(error));
  finalNewline_ = true;
}

}  // namespace IPRLib
