// Zandrel Tessaly - GPL-3.0-or-later
// The Bookshare site and its catalogue from the maker's index archives.
#include "controls/onlinebooks/sites/booksharesite.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>

#include "controls/onlinebooks/languages.h"
#include "controls/onlinebooks/localfile.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace bibliant {
namespace {

// Builds the Bookshare catalogue from zip archives on an FTP server and defines the book entries
// and small helpers that the site's searches and downloads use. LookForBooksThread takes the
// catalogue text from the cache or has DownloadIndexes bring the local archives in step and join
// their index members, then turns each complete line into a book. The archives in the cache folder
// are shared state, touched only while the ArchiveLock is held. The stop flag is looked at between
// steps, and a stopped build does not store its text in the cache.
constexpr const char* kIndexKey = "/BookshareIndex.txt";
constexpr const char* kIndexMember = "BookshareIndex.txt";
constexpr const char* kArchivePattern = "BookshareIndex*.zip";

// The two Bookshare sites of the control share the cache folder's
// archives: one of them at a time brings them in step.  A waiter takes the
// lock in slices so that it can give up when its build is stopped.
class ArchiveLock {
 public:
  // One lock for the whole process; the language guarantees that a function's static is
  // constructed once, even when two builds arrive together.
  static ArchiveLock& Instance() {
    static ArchiveLock lock;
    return lock;
  }
  // True means that the caller owns the lock and must call Release; after false it must not. The
  // stop flag matters only while waiting: a free lock is taken at once.
  bool Take(const std::atomic<bool>& stop) {
    std::unique_lock<std::mutex> l(mutex_);
    while (taken_) {
      if (stop) return false;
      zt::WaitFor(l, cv_, 100, [this] { return !taken_; });
    }
    taken_ = true;
    return true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> l(mutex_);
      taken_ = false;
    }
    // Called after the mutex is let go, so a woken waiter does not run straight into it.
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool taken_ = false;
};

bool LessNoCase(const std::string& a, const std::string& b) { return LowerAnsi(a) < LowerAnsi(b); }

// A folder that can't be opened gives an empty list, which makes DownloadIndexes fetch every
// archive.
std::vector<std::string> LocalArchives(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (MatchesPattern(e->d_name, kArchivePattern, true)) names.emplace_back(e->d_name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

bool HasName(const std::vector<std::string>& names, const std::string& name) {
  const std::string lower = LowerAnsi(name);
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return LowerAnsi(n) == lower; });
}

// The catalogue is held in memory (and in the site's cache) whole; the
// members of all archives together may not pass this.
constexpr uint64_t kMaxCatalogueBytes = uint64_t{256} << 20;

// Appends the index member of one archive to text, within what the
// catalogue has left; false, with text as it was, when it does not
// extract.
bool AppendIndex(const std::string& archive, std::string& text) {
  // The minimum keeps the unsigned subtraction from wrapping: 200 MiB of text leave 56 MiB, and
  // text at or beyond the bound leaves 0.
  const uint64_t left = kMaxCatalogueBytes - std::min<uint64_t>(text.size(), kMaxCatalogueBytes);
  const std::size_t before = text.size();
  std::string path;
  try {
    zt::zipkit::ZipArchive zip(archive, zt::zipkit::ZipArchive::Mode::kRead, left);
    const int64_t index = zip.Find(kIndexMember);
    if (index < 0) return false;
    // The member goes to a fresh private file, never to a fixed name.
    LocalFile target;
    if (!target.CreateUnique("bookshare-index-")) return false;
    path = target.Path();
    // Kept because the extraction writes to the file by its path. From here on this function
    // removes it, both after success and in the handler.
    target.Keep();
    zip.ExtractTo(index, path);
    std::ifstream in(path, std::ios::binary);
    text.reserve(before + static_cast<std::size_t>(zip.Stat(index).length));
    char buf[65536];
    // The last block is usually short, which makes read fail although bytes have arrived, so
    // gcount decides. A member of 150000 bytes comes as 65536, 65536 and 18928, and the next count
    // of 0 ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
      text.append(buf, static_cast<std::size_t>(in.gcount()));
    ::unlink(path.c_str());
    return true;
  } catch (const zt::Error&) {
    // A damaged archive, or one beyond the catalogue's bound, gives no
    // books; the others still do.
    if (!path.empty()) ::unlink(path.c_str());
    // Takes back whatever was appended, so that half a member can't run into the lines of the next
    // archive.
    text.resize(before);
    return false;
  }
}

}  // namespace

// Names rank by the first of the four words they contain, and names with none of them come last.
// Two names of the same known grade compare as equivalent, so a map with this order holds one
// entry for them; unknown names are told apart by their bytes. "DAISY" has grade 2 and sorts
// before "BRF" with grade 3.
bool FormatPreference::operator()(const std::string& a, const std::string& b) const {
  static constexpr const char* kGrades[] = {"ASCII", "HTML", "DAISY", "BRF"};
  auto grade = [](const std::string& name) {
    for (int i = 0; i < 4; ++i) {
      if (Contains(name, kGrades[i])) return i;
    }
    return 4;
  };
  const int ga = grade(a), gb = grade(b);
  if (ga != gb) return ga < gb;
  return ga == 4 && CompareBytes(a, b) < 0;
}

// Makes a book. issueDate_ stays empty, and GetType and GetExtraProperty go by that.
CBookshareBookInfo::CBookshareBookInfo(const BookSitePtr& site, std::string author, std::string title,
                                       std::string pageAddress, uint16_t language)
    : CBookInfo(site), pageAddress_(std::move(pageAddress)) {
  author_ = std::move(author);
  title_ = std::move(title);
  language_ = language;
}

// Makes an issue, which has no author here and whose page address is the download address itself.
// The value of the last parameter is not used; its presence selects this constructor.
CBookshareBookInfo::CBookshareBookInfo(const BookSitePtr& site, std::string title, std::string downloadAddress,
                                       std::string issueDate, uint16_t language, bool)
    : CBookInfo(site), pageAddress_(std::move(downloadAddress)), issueDate_(std::move(issueDate)) {
  title_ = std::move(title);
  language_ = language;
}

std::string CBookshareBookInfo::GetType() const { return issueDate_.empty() ? "Book" : "Magazine"; }

std::string CBookshareBookInfo::GetExtraProperty(std::string_view name) const {
  return !issueDate_.empty() && LowerAnsi(name) == "date" ? issueDate_ : std::string();
}

// The same title at another address is another book, so the address is compared as well as the
// common values.
bool CBookshareBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CBookshareBookInfo*>(&other);
  return o && o->pageAddress_ == pageAddress_ && CompareValues(other);
}

// Goes by the title because that is where ReadPeriodicalIssues puts the format of an issue.
std::shared_ptr<CAudience> CBookshareBookInfo::CreateAudience() const {
  return MakeAudience(Contains(title_, "BRF Format"));
}

CBookshareSite::CBookshareSite(CBibliantCtrl* control, SiteContext context)
    : CBookshareSite(control, std::move(context), "Bookshare.org") {}

// A derived site passes its own cache name through here, which keeps its catalogue apart from the
// main site's.
CBookshareSite::CBookshareSite(CBibliantCtrl* control, SiteContext context, std::string cacheName)
    : CBookSite(control, std::move(context), std::move(cacheName)),
      monthNumbers_{{"Jan", "01"}, {"Feb", "02"}, {"Mar", "03"}, {"Apr", "04"}, {"May", "05"}, {"Jun", "06"},
                    {"Jul", "07"}, {"Aug", "08"}, {"Sep", "09"}, {"Oct", "10"}, {"Nov", "11"}, {"Dec", "12"}} {}

// Has no slash at the end, because callers append paths that begin with one.
std::string CBookshareSite::Origin() const { return TrimTrailingSlash(Table().bookshare); }

std::string CBookshareSite::Location() const { return Origin() + "/"; }

BookStatus CBookshareSite::SetIndexable(bool indexable) {
  indexable_ = indexable;
  return BookStatus::Success();
}

// An unknown month counts as January, so that an issue date keeps its eight digits.
std::string CBookshareSite::MonthNumber(const std::string& month) const {
  const auto it = monthNumbers_.find(month);
  return it == monthNumbers_.end() ? "01" : it->second;
}

// Lists the server's archives, deletes local ones that it no longer has, fetches the missing ones
// and joins the index members into text. Before each server step result is set to the error which
// that step would give. The caller must hold the ArchiveLock.
int32_t CBookshareSite::DownloadIndexes(std::string& text) {
  const std::string folder = CCachedInternetData::GetCacheFolder();
  int32_t result = kCannotCreateFtpSession;
  std::unique_ptr<IFtpSession> ftp = OpenFtp(Table().makerFtp, &terminateLookForBooks_);
  if (!ftp || terminateLookForBooks_) return terminateLookForBooks_ ? kTerminatedByUser : result;
  result = kCannotChangeFtpDirectory;
  if (!ftp->ChangeDir("pub/Bibliant") || terminateLookForBooks_) {
    return terminateLookForBooks_ ? kTerminatedByUser : result;
  }
  result = kCannotAccessIndex;
  std::optional<std::vector<FtpEntry>> listed = ftp->List(kArchivePattern);
  if (!listed) return result;
  std::vector<FtpEntry> remote = std::move(*listed);
  // The catalogue follows this order, whatever order the server lists the files in.
  std::sort(remote.begin(), remote.end(), [](const FtpEntry& a, const FtpEntry& b) { return LessNoCase(a.name, b.name); });
  std::vector<std::string> remoteNames;
  for (const FtpEntry& e : remote) remoteNames.push_back(e.name);
  const std::vector<std::string> local = LocalArchives(folder);
  // The file that holds each archive, by its name in lower case.
  std::map<std::string, std::string> copies;
  // The lower-case key lets a server name find a local file spelled with other capitals.
  for (const std::string& name : local) copies[LowerAnsi(name)] = folder + name;

  // In step by name alone; a copy is only ever kept whole.
  if (!terminateLookForBooks_) {
    // Removed files stay in copies, which does no harm because the last loop asks only for names
    // on the server.
    for (const std::string& name : local) {
      if (!HasName(remoteNames, name)) ::unlink((folder + name).c_str());
    }
  }
  std::vector<FtpEntry> wanted;
  uint32_t total = 0;
  for (const FtpEntry& e : remote) {
    // An archive already present is not fetched again, even if its size on the server differs.
    if (!HasName(local, e.name)) {
      wanted.push_back(e);
      total += static_cast<uint32_t>(e.size);
    }
  }
  ReportLookForBooksProgress(0, total);
  uint32_t count = 0;
  for (const FtpEntry& e : wanted) {
    if (terminateLookForBooks_) break;
    Progress progress = MakeProgress(ProgressKind::kLookForBooks, &count, total);
    SaveOptions options;
    // This prefix does not match kArchivePattern, so LocalArchives never takes an unfinished
    // transfer for an archive. Using the same folder lets the rename put the whole file in place
    // in one step.
    options.uniquePrefix = ".partial-";
    options.folder = folder;
    const ReadResult r = SaveWith(
        [&](TransferSink& sink) { return ftp->Retrieve(e.name, sink, &terminateLookForBooks_); }, std::string(),
        progress, 0, options);
    if (!r.answered) return kCannotOpenFtpFile;  // never hidden behind an empty catalogue
    if (r.error) return r.error;
    if (r.path.empty()) return terminateLookForBooks_ ? kTerminatedByUser : kCannotReadInternetFile;
    const std::string target = folder + CleanFileName(e.name);
    if (!zt::files::RenameOver(r.path, target)) {
      ::unlink(r.path.c_str());
      return kCannotCreateLocalFile;
    }
    // Entered only after the rename, so copies names finished files.
    copies[LowerAnsi(e.name)] = target;
  }
  if (terminateLookForBooks_) return kTerminatedByUser;

  for (const std::string& name : remoteNames) {
    if (terminateLookForBooks_) return kTerminatedByUser;
    // An archive that does not extract contributes nothing.
    const auto copy = copies.find(LowerAnsi(name));
    // A name without a local file is passed over.
    if (copy == copies.end()) continue;
    AppendIndex(copy->second, text);
  }
  return 0;
}

int32_t CBookshareSite::LookForBooksThread() {
  // A site that is not to be indexed ends successfully without books.
  if (!indexable_) return 0;
  std::string text;
  int32_t result = 0;
  if (!CachedCatalogue(kIndexKey, text)) {
    if (!ArchiveLock::Instance().Take(terminateLookForBooks_)) {
      result = kTerminatedByUser;
    } else {
      result = DownloadIndexes(text);
      // Only a complete catalogue is stored; otherwise later builds would find part of one and not
      // ask the server. It is stored before the lock is released.
      if (result == 0 && !terminateLookForBooks_) {
        Cache().Set(kIndexKey, text);
        Cache().Save();
      }
      ArchiveLock::Instance().Release();
      if (terminateLookForBooks_) result = kTerminatedByUser;
    }
  }
  // text holds the whole catalogue by now, so the parsing below does not need the cache.
  Cache().Clear();
  if (result != 0) return result;

  auto self = shared_from_this();
  std::size_t start = 0;
  while (start < text.size() && !terminateLookForBooks_) {
    std::size_t end = text.find("\r\n", start);
    // A last line without a line end is still read. start then passes the end of the text, which
    // ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 2;
    std::size_t tabs[4];
    std::size_t from = 0;
    int found = 0;
    // Finds the four tabs that close title, author, page address and language; anything after the
    // fourth is ignored. For "Emma", "Austen", "/p" and "en", each followed by a tab, they stand
    // at 4, 11, 14 and 17.
    for (; found < 4; ++found) {
      const std::size_t t = line.find('\t', from);
      if (t == std::string_view::npos) break;
      tabs[found] = t;
      from = t + 1;
    }
    if (found < 4) continue;  // not a book line
    const std::string title(line.substr(0, tabs[0]));
    const std::string author(line.substr(tabs[0] + 1, tabs[1] - tabs[0] - 1));
    const std::string page(line.substr(tabs[1] + 1, tabs[2] - tabs[1] - 1));
    const uint32_t lcid = LcidFromTag(line.substr(tabs[2] + 1, tabs[3] - tabs[2] - 1));
    // Only the low byte of the locale number is kept, which is the plain language: 0x409 becomes
    // 9, the value ReadResultPages gives for English.
    AddBookInfo(std::make_shared<CBookshareBookInfo>(self, author, title, page, static_cast<uint16_t>(lcid & 0xFF)));
  }
  return terminateLookForBooks_ ? kTerminatedByUser : 0;
}

}  // namespace bibliant
