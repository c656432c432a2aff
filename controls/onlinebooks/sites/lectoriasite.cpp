// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/lectoriasite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "controls/onlinebooks/textutilities.h"

namespace bibliant {
namespace {

// Reads plain-text books from a disc folder and copies them into local files. The root is set at
// construction or through PutLocation, and each worker takes one copy of it under the mutex. The
// lookup turns the lines of the index, cached or read from the disc, into books that carry their
// disc path. A fetch resolves that path against the root and then copies a single file, or orders
// a folder's files with CompareChapters and appends them to one output. CopyInto does the copying
// in both cases.
constexpr std::size_t kChunk = 2048;

// A path that cannot be examined counts as no directory, so a missing root and a plain file give
// the same answer.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The number at pos (digits); pos moves past it.  Large numbers saturate.
unsigned long long ReadNumber(const std::string& s, std::size_t& pos) {
  unsigned long long v = 0;
  for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos) {
    // The limit is tested before multiplying: a value of at most 2^60 times ten plus nine still
    // fits in 64 bits. Beyond it further digits are skipped but pos still moves on. Leading zeros
    // do not count, so "007" equals "7".
    v = v > (1ULL << 60) ? v : v * 10 + static_cast<unsigned>(s[pos] - '0');
  }
  return v;
}

std::size_t FirstDigit(const std::string& s, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') return i;
  }
  return std::string::npos;
}

// Unescapes the octal escapes of the mount table ("\040" for a blank).
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Three characters must follow the backslash, otherwise it is copied as it stands. In
    // "my\040disc" the digits 040 are octal for 32, a blank; i moves on by 3 and the loop adds 1,
    // which passes all four characters.
    if (s[i] == '\\' && i + 3 < s.size()) {
      const std::string oct = s.substr(i + 1, 3);
      if (oct.size() == 3 && std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>(std::stoi(oct, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The disc path of a book's path: backslashes become slashes; a path that
// would leave the disc (a ".." part) is refused.
std::optional<std::string> DiscPath(const std::string& root, const std::string& bookPath) {
  // With the root "/cdrom/" the path "\books\emma.txt" becomes "/cdrom/books/emma.txt". Leading
  // slashes are dropped because the root already ends in one.
  std::string rel = ReplaceBytes(bookPath, "\\", "/");
  while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
  std::stringstream parts(rel);
  std::string part;
  while (std::getline(parts, part, '/')) {
    // Only a whole part is compared, so a name such as "a..b" is accepted.
    if (part == "..") return std::nullopt;
  }
  return root + rel;
}

// Copies the file into out in reads of 2048 bytes, reporting after each;
// 0, 612 (read) or 620 (write).
int32_t CopyInto(int in, LocalFile& out, uint32_t& count, uint32_t size, const std::atomic<bool>& flag,
                 const std::function<void(uint32_t, uint32_t)>& report, bool& stopped) {
  char buffer[kChunk];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0) return kCannotReadInternetFile;
    if (n == 0) return 0;
    if (!out.Write(buffer, static_cast<std::size_t>(n))) return kCannotWriteLocalFile;
    // The caller owns count, and it is not reset here, so progress runs on across the chapters of
    // one book.
    count += static_cast<uint32_t>(n);
    report(count, size);
    // A stop also returns 0, so the caller has to look at stopped before it treats the copy as
    // complete.
    if (flag) {
      stopped = true;
      return 0;
    }
  }
}

}  // namespace

// "chap2.txt" sorts before "chap10.txt": the prefixes "chap" match and 2 is less than 10. For
// "1-2" and "1-10" the first numbers tie and the second ones decide. If just one name has a second
// number, as with "ch1.txt" and "ch1-2.txt", there is no answer. Text after the first number is
// not compared.
std::optional<int> CompareChapters(const std::string& a, const std::string& b) {
  std::size_t da = FirstDigit(a), db = FirstDigit(b);
  if (da == std::string::npos || db == std::string::npos) return std::nullopt;
  if (a.compare(0, da, b, 0, db) != 0) return std::nullopt;
  // ReadNumber moves da and db past the digits, which is where the search for the second number
  // has to begin.
  const unsigned long long na = ReadNumber(a, da), nb = ReadNumber(b, db);
  if (na != nb) return na < nb ? -1 : 1;
  const std::size_t sa = FirstDigit(a, da), sb = FirstDigit(b, db);
  if (sa == std::string::npos && sb == std::string::npos) return 0;
  if (sa == std::string::npos || sb == std::string::npos) return std::nullopt;
  std::size_t pa = sa, pb = sb;
  const unsigned long long ma = ReadNumber(a, pa), mb = ReadNumber(b, pb);
  return ma == mb ? 0 : (ma < mb ? -1 : 1);
}

std::string FindDiscRoot(const std::string& mountTable) {
  std::ifstream in(mountTable);
  std::string line;
  while (std::getline(in, line)) {
    // id parent major:minor root mount-point options ... - fstype source
    std::istringstream fields(line);
    std::string id, parent, dev, root, mountPoint;
    fields >> id >> parent >> dev >> root >> mountPoint;
    // The number of optional fields before the dash varies, so the type is found by the separator
    // and not by counting. A line such as "36 35 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro" yields
    // "/mnt/cd".
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream tail(line.substr(dash + 3));
    std::string type;
    tail >> type;
    if (type == "iso9660" || type == "udf") return Unescape(mountPoint);
  }
  return std::string();
}

CLectoriaBookInfo::CLectoriaBookInfo(const BookSitePtr& site, std::string author, std::string title,
                                     std::string path)
    : CBookInfo(site), path_(std::move(path)) {
  author_ = std::move(author);
  title_ = std::move(title);
}

CLectoriaSite::CLectoriaSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Lectoria") {
  // A root given in the table takes precedence over the mount table. An empty root stays empty,
  // which the worker methods recognise as having no disc.
  std::string root = Table().lectoriaRoot.empty() ? FindDiscRoot() : Table().lectoriaRoot;
  if (!root.empty() && root.back() != '/') root += '/';
  root_ = root;
}

// Returns a copy, so a worker keeps the same root for its whole run even if PutLocation changes it
// meanwhile.
std::string CLectoriaSite::Root() const {
  std::lock_guard<std::mutex> lock(rootMutex_);
  return root_;
}

std::string CLectoriaSite::Location() const { return Root(); }

BookStatus CLectoriaSite::PutLocation(std::string_view location) {
  std::string root(location);
  if (root.empty() || root.back() != '/') root += '/';
  // The folder is not tested here; a fetch answers kNoDisc if it does not exist.
  std::lock_guard<std::mutex> lock(rootMutex_);
  root_ = root;
  return BookStatus::Success();
}

int32_t CLectoriaSite::LookForBooksThread() {
  const std::string root = Root();
  std::string text;
  int32_t result = 0;
  // With a cached index the list can be built without the disc; only the fetch then needs it.
  if (!CachedCatalogue("/index.txt", text)) {
    if (root.empty() || !IsDirectory(root)) {
      Cache().Clear();
      return kNoDisc;
    }
    result = kCannotAccessIndex;
    const int fd = ::open((root + "index.txt").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st {};
      ::fstat(fd, &st);
      const uint32_t length = static_cast<uint32_t>(st.st_size);
      ReportLookForBooksProgress(0, length);
      result = kCannotReadIndex;
      text.resize(length);
      std::size_t got = 0;
      // One read may deliver less than asked for, so it is repeated until length is reached. An
      // early end or an error leaves got short, which keeps kCannotReadIndex and stores nothing in
      // the cache.
      while (got < length) {
        const ssize_t n = ::read(fd, text.data() + got, length - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      ::close(fd);
      if (got == length) {
        result = 0;
        Cache().Set("/index.txt", text);
        Cache().Save();
        ReportLookForBooksProgress(length, length);
      }
    }
  }
  Cache().Clear();
  if (result != 0) return result;

  auto self = shared_from_this();
  std::size_t start = 0;
  // Only lines closed by CR LF are used; text after the last pair is ignored. The step in the
  // header also runs after each continue, so a rejected line is passed over.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos && !terminateLookForBooks_;
       start = end + 2) {
    const std::string line = text.substr(start, end - start);
    const std::size_t t1 = line.find('\t');
    if (t1 == std::string::npos) continue;
    const std::size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    const std::size_t t3 = line.find('\t', t2 + 1);
    std::string author = line.substr(0, t1);
    const std::string title = line.substr(t1 + 1, t2 - t1 - 1);
    // The path ends at a third tab if there is one, otherwise at the end of the line; further
    // columns are ignored.
    const std::string path = line.substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1);
    if (author.empty() || title.empty() || path.empty() || path[0] != '\\') continue;
    // This comes after the test for empty fields: an entry marked UNKNOWN is kept with an empty
    // author, while one whose author column is blank is dropped.
    if (author == "UNKNOWN") author.clear();
    AddBookInfo(std::make_shared<CLectoriaBookInfo>(self, author, title, path));
  }
  return terminateLookForBooks_ ? kTerminatedByUser : 0;
}

int32_t CLectoriaSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CLectoriaBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  const std::string root = Root();
  if (root.empty() || !IsDirectory(root)) return kNoDisc;
  const std::optional<std::string> discPath = DiscPath(root, info->Path());
  if (!discPath) return kIllegalFileName;
  if (!Exists(*discPath)) return kCannotFindFile;
  auto report = [this](uint32_t t, uint32_t s) { ReportFetchProgress(t, s); };
  bool stopped = false;
  uint32_t count = 0;
  // The path goes into files only after Keep has succeeded, so each earlier return leaves files as
  // it was.
  LocalFile out;

  if (!IsDirectory(*discPath)) {
    const int in = ::open(discPath->c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return kCannotOpenFtpFile;
    struct stat st {};
    ::fstat(in, &st);
    const uint32_t size = static_cast<uint32_t>(st.st_size);
    if (!out.Create(AfterLastSlash(*discPath))) {
      ::close(in);
      return kCannotCreateLocalFile;
    }
    ReportFetchProgress(0, size);
    const int32_t result = CopyInto(in, out, count, size, terminateFetch_, report, stopped);
    ::close(in);
    if (result != 0) return result;
    // A stopped copy is never handed out as the book.
    if (stopped || terminateFetch_) return kTerminatedByUser;
    if (!out.Keep()) return kCannotWriteLocalFile;
    files.push_back(out.Path());
    return 0;
  }

  std::vector<std::string> names;
  // A folder that cannot be opened leaves names empty and ends as kCannotFindFile below. Names
  // beginning with a dot are left out, which also covers "." and "..".
  if (DIR* d = ::opendir(discPath->c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    ::closedir(d);
  }
  // Every pair must compare, so that the order is one and the same.
  for (std::size_t i = 1; i < names.size(); ++i) {
    // Together with the inner loop this covers each pair once: four names make six comparisons. A
    // single stray name without a digit, such as "readme.txt", makes the whole folder fail.
    if (!CompareChapters(names[0], names[i])) return kIllegalFileName;
    for (std::size_t j = 1; j < i; ++j) {
      if (!CompareChapters(names[j], names[i])) return kIllegalFileName;
    }
  }
  // The pair check above means value_or has no missing result to replace here.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareChapters(a, b).value_or(0) < 0; });
  if (names.empty()) return kCannotFindFile;  // nothing to join

  std::string localName = info->TitleText();
  // These characters would split or upset a file name. "Emma: Part 1" becomes "Emma  Part 1.txt",
  // with two blanks.
  for (char& c : localName) {
    if (c == ':' || c == '/' || c == '\\') c = ' ';
  }
  if (!out.Create(localName + ".txt")) return kCannotCreateLocalFile;
  // The chapters are not measured beforehand, so the total is reported as 0 here and in each
  // CopyInto call.
  ReportFetchProgress(0, 0);
  std::string folder = *discPath;
  if (folder.back() != '/') folder += '/';
  for (const std::string& name : names) {
    const int in = ::open((folder + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return kCannotOpenFtpFile;  // a book with a chapter missing is no book
    const int32_t result = CopyInto(in, out, count, 0, terminateFetch_, report, stopped);
    ::close(in);
    if (result != 0) return result;
    if (stopped || terminateFetch_) return kTerminatedByUser;
  }
  if (!out.Keep()) return kCannotWriteLocalFile;
  files.push_back(out.Path());
  return 0;
}

}  // namespace bibliant
