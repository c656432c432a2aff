// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/profilefile.h"

#include <fcntl.h>
#include <sys/file.h>  // flock: one writer at a time across programs
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace capturon {
namespace {

// Reads and edits a text file of [section] headers and key=value lines, keeping every line it does
// not understand or change. Parse splits the text into a vector of lines, the Find functions
// search it by folded name, and Serialise joins the lines again. Reads go through a cache that is
// reloaded when the file's inode, size or time differs. A change locks a file beside the profile,
// parses the profile afresh, lets a callback work on the lines through an editor and replaces the
// file only if something changed.
struct Line {
  // A line of kind kOther is a blank, a comment or text that is neither header nor key; lookups
  // skip it and Serialise writes it back.
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string text;   // as written
  std::string folded; // section or key name, folded
  std::string value;  // keys only
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) { return zt::text::TrimAny(s, " \t"); }

// Text after the closing bracket of a header is ignored, and a '[' without ']' makes the line
// kOther.
Line ParseLine(std::string_view raw) {
  Line line;
  line.text = std::string(raw);
  const std::string_view t = TrimBlanks(raw);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return line;
    line.kind = Line::kSection;
    line.folded = zt::text::Fold(TrimBlanks(t.substr(1, close - 1)));
    return line;
  }
  // The first '=' divides the line, so a value may contain more of them: "Key = a=b" has the value
  // "a=b".
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = Line::kKey;
  line.folded = zt::text::Fold(TrimBlanks(t.substr(0, eq)));
  line.value = std::string(TrimBlanks(t.substr(eq + 1)));
  return line;
}

std::vector<Line> Parse(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // The carriage return is dropped here and Serialise ends lines with a line feed, so a file
    // with CR LF ends is converted by its first change.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    lines.push_back(ParseLine(raw));
    // A last line without a line end is kept and gains one in Serialise; text that does end with
    // one yields no extra empty line.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string Serialise(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) {
    out += l.text;
    out += '\n';
  }
  return out;
}

// The first section of that name: [begin, end) of its lines after the
// header, or nullopt.
struct Range {
  std::size_t header, begin, end;
};
// When a name occurs twice the first section is the one used, for reading as for writing. The
// range holds indexes, which are stale once a line is inserted or erased.
std::optional<Range> FindSection(const std::vector<Line>& lines, const std::string& folded) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Line::kSection || lines[i].folded != folded) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].kind != Line::kSection) ++end;
    return Range{i, i + 1, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const Range& r,
                                   const std::string& folded) {
  for (std::size_t i = r.begin; i < r.end; ++i)
    if (lines[i].kind == Line::kKey && lines[i].folded == folded) return i;
  return std::nullopt;
}

std::optional<std::string> Lookup(const std::vector<Line>& lines, std::string_view section,
                                  std::string_view key) {
  // Both names are cleaned the same way as in Write, so a name with brackets or '=' finds the
  // entry that was stored under its cleaned form. A key without a value gives an empty string, not
  // nullopt.
  const auto r = FindSection(lines, zt::text::Fold(ProfileFile::CleanName(section)));
  if (!r) return std::nullopt;
  const auto k = FindKey(lines, *r, zt::text::Fold(ProfileFile::CleanName(key)));
  if (!k) return std::nullopt;
  return lines[*k].value;
}

class LineEditor final : public ProfileFile::Editor {
 public:
  // Works directly on the caller's vector, which must outlive the editor; Edit serialises that
  // same vector afterwards.
  explicit LineEditor(std::vector<Line>& lines) : lines_(lines) {}
  bool Changed() const { return changed_; }

  std::optional<std::string> Read(std::string_view section,
                                  std::string_view key) const override {
    return Lookup(lines_, section, key);
  }

  void Write(std::string_view section, std::string_view key, std::string_view value) override {
    const std::string s = ProfileFile::CleanName(section);
    const std::string k = ProfileFile::CleanName(key);
    std::string v;  // a value never carries a line end
    for (char c : value) v += (c == '\n' || c == '\r') ? ' ' : c;
    v = std::string(TrimBlanks(v));
    // CleanName has removed '=' and any leading ';' or '[' from the key, so this text parses as a
    // key line whose text, folded name and value agree.
    Line line = ParseLine(k + "=" + v);
    auto r = FindSection(lines_, zt::text::Fold(s));
    if (!r) {
      // Puts an empty line before the new section unless the file is empty or already ends with a
      // blank one.
      if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) lines_.push_back(Line{});
      lines_.push_back(ParseLine("[" + s + "]"));
      lines_.push_back(std::move(line));
      changed_ = true;
      return;
    }
    if (auto at = FindKey(lines_, *r, line.folded)) {
      // An equal value leaves the line as written and the editor unchanged, which spares Edit from
      // replacing the file.
      if (lines_[*at].value == line.value) return;
      lines_[*at] = std::move(line);
    } else {
      // After the section's last non-blank line, so blank separators stay.
      std::size_t pos = r->end;
      while (pos > r->begin && TrimBlanks(lines_[pos - 1].text).empty()) --pos;
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(line));
    }
    changed_ = true;
  }

  void Delete(std::string_view section, std::string_view key) override {
    auto r = FindSection(lines_, zt::text::Fold(ProfileFile::CleanName(section)));
    if (!r) return;
    if (auto at = FindKey(lines_, *r, zt::text::Fold(ProfileFile::CleanName(key)))) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
      changed_ = true;
    }
  }

 private:
  std::vector<Line>& lines_;
  bool changed_ = false;
};

bool ReadAll(int fd, std::string& out) {
  out.clear();
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    // A read interrupted by a signal is repeated; any other error fails, and the caller then does
    // not use the partial text.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

// Inode, size and modification time together identify the file state that lines was parsed from;
// they mean something only while cached is true.
struct ProfileFile::Impl {
  mutable std::mutex mutex;  // guards the cache
  mutable bool cached = false;
  mutable ino_t ino = 0;
  mutable off_t size = 0;
  mutable timespec mtime{};
  mutable std::vector<Line> lines;
};

ProfileFile::ProfileFile(std::string path, int mode)
    : path_(std::move(path)), mode_(mode), d_(std::make_unique<Impl>()) {}

ProfileFile::~ProfileFile() = default;

std::optional<std::string> ProfileFile::Read(std::string_view section,
                                             std::string_view key) const {
  std::lock_guard<std::mutex> lock(d_->mutex);
  struct stat st {};
  // A file that is missing or cannot be examined empties the cache, so values of a removed file
  // are not served.
  if (::stat(path_.c_str(), &st) != 0) {
    d_->cached = false;
    d_->lines.clear();
    return std::nullopt;
  }
  if (!d_->cached || st.st_ino != d_->ino || st.st_size != d_->size ||
      st.st_mtim.tv_sec != d_->mtime.tv_sec || st.st_mtim.tv_nsec != d_->mtime.tv_nsec) {
    // Cleared before the file is opened, so after a failed open or read the next call tries again
    // instead of using old lines.
    d_->cached = false;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    if (fd < 0) return std::nullopt;
    const bool ok = ReadAll(fd, text);
    ::close(fd);
    if (!ok) return std::nullopt;
    d_->lines = Parse(text);
    d_->cached = true;
    // The values recorded were taken before the file was opened. If it is replaced in between,
    // they describe the older file and the next call reloads.
    d_->ino = st.st_ino;
    d_->size = st.st_size;
    d_->mtime = st.st_mtim;
  }
  return Lookup(d_->lines, section, key);
}

// The callback must not call Edit, Write or Delete of a ProfileFile for the same path: each call
// opens the lock file anew, and flock would wait for the lock held here. The answer is true when
// nothing had to change.
bool ProfileFile::Edit(const std::function<void(Editor&)>& edit) {
  // The lock lives on a file of its own beside the profile: the profile
  // itself is replaced by every change, so a lock on it would be lost.
  const std::string lockPath = path_ + ".lock";
  const int lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode_);
  if (lockFd < 0) return false;
  // Waits until other holders are done. The lock belongs to this open descriptor, so it also keeps
  // threads of the same program apart.
  if (::flock(lockFd, LOCK_EX) != 0) {
    ::close(lockFd);
    return false;
  }
  bool ok = true;
  std::string text;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    ok = ReadAll(fd, text);
    ::close(fd);
  } else if (errno != ENOENT) {
    // A missing profile counts as empty and is created by the first change. Any other failure
    // stops here, so a file that could not be read is not overwritten with just the new lines.
    ok = false;
  }
  if (ok) {
    // Parsed from the text read under the lock and not from the cache, so changes made by other
    // programs are kept.
    std::vector<Line> lines = Parse(text);
    LineEditor editor(lines);
    edit(editor);
    if (editor.Changed()) {
      ok = zt::files::ReplaceFile(path_, Serialise(lines), nullptr, mode_) ==
           zt::files::ReplaceResult::kOk;
    }
  }
  ::close(lockFd);  // releases the lock
  return ok;
}

bool ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  return Edit([&](Editor& e) { e.Write(section, key, value); });
}

bool ProfileFile::Delete(std::string_view section, std::string_view key) {
  return Edit([&](Editor& e) { e.Delete(section, key); });
}

// Makes a name that ParseLine reads back as the same name: "a=b [1]" becomes "a_b (1)". Control
// characters turn into blanks, so a name cannot break its line in two.
std::string ProfileFile::CleanName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) out += ' ';
    else if (c == '[') out += '(';
    else if (c == ']') out += ')';
    else if (c == '=') out += '_';
    else out += c;
  }
  std::string trimmed(TrimBlanks(out));
  // Checked after trimming, since a ';' behind leading blanks would also turn the line into a
  // comment: " ;x" becomes "_x".
  if (!trimmed.empty() && trimmed.front() == ';') trimmed.front() = '_';
  return trimmed;
}

// Runs the parser, one write and one delete over text in memory, with no file involved. Delete
// removes the key but not its section, so empty text comes back as "[Fuzz]" and a line end.
std::string ProfileFile::Reformat(std::string_view text) {
  std::vector<Line> lines = Parse(text);
  LineEditor editor(lines);
  editor.Write("Fuzz", "Key", "1");
  editor.Delete("Fuzz", "Key");
  return Serialise(lines);
}

// Reads blanks, one sign and digits and ignores what follows: " -12abc" gives -12, and text
// without leading digits gives 0.
int32_t LeadingInteger(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    // Held at 2147483648 after each digit, so a long number cannot overflow n. That is one more
    // than INT32_MAX because its negative is INT32_MIN: "-3000000000" gives -2147483648, while
    // "3000000000" is cut to 2147483647 below.
    if (n > int64_t{INT32_MAX} + 1) n = int64_t{INT32_MAX} + 1;
  }
  if (negative) n = -n;
  if (n > INT32_MAX) n = INT32_MAX;
  return static_cast<int32_t>(n);
}

}  // namespace capturon
