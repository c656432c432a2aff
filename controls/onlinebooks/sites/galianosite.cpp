// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/galianosite.h"

#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Builds the catalogue from one text list with fixed columns, taken from the cache or else
// downloaded and saved there. LookForBooksThread walks the lines with the current section's
// language as its state: a section header sets it, and the book lines below are cut by column into
// records that carry it. Each record holds a complete address, which FetchThread downloads without
// reading the list again.
std::string CutBefore(std::string s, char c) {
  const std::size_t at = s.find(c);
  if (at != std::string::npos) s.erase(at);
  return s;
}

// The language of a section header's word; 0 for an unknown word.
uint16_t SectionLanguage(const std::string& word) {
  // The results are the Windows primary language identifiers. The 0 for an unknown word differs
  // from the caller's -1, so books of such a section are still listed.
  const std::string w = LowerAnsi(word);
  if (w == "italiana") return 16;
  if (w == "francese") return 12;
  if (w == "inglese") return 9;
  if (w == "spagnola") return 10;
  if (w == "tedesca") return 7;
  return 0;
}

}  // namespace

CGalianoBookInfo::CGalianoBookInfo(const BookSitePtr& site, std::string author, std::string title,
                                   std::string fileName, std::string downloadAddress, uint16_t language)
    : CBookInfo(site), fileName_(std::move(fileName)), downloadAddress_(std::move(downloadAddress)) {
  author_ = std::move(author);
  title_ = std::move(title);
  language_ = language;
}

bool CGalianoBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CGalianoBookInfo*>(&other);
  return o && o->downloadAddress_ == downloadAddress_ && o->fileName_ == fileName_ && CompareValues(other);
}

CGalianoSite::CGalianoSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Fondazione Ezio Galiano") {}

std::string CGalianoSite::Location() const { return TrimTrailingSlash(Table().galiano) + "/"; }

int32_t CGalianoSite::LookForBooksThread() {
  const std::string folder = TrimTrailingSlash(Table().galiano) + "/libri/";
  const std::string listAddress = folder + "elencop.txt";
  std::string text;
  int32_t result = 0;
  if (!CachedCatalogue(listAddress, text)) {
    // The error stands until a page was accepted and read without a stop, so a refused read cannot
    // pass for an empty list.
    result = kCannotOpenUrl;
    uint32_t count = 0;
    const ReadResult r = ReadPage(Get(listAddress), text, MakeProgress(ProgressKind::kLookForBooks, &count));
    // A list cut short by a stop is never kept as the catalogue.
    if (r.accepted && !r.stopped && !terminateLookForBooks_) {
      result = r.error;
      if (result == 0) {
        Cache().Set(listAddress, text);
        Cache().Save();
      }
    }
    if (terminateLookForBooks_) result = kTerminatedByUser;
  }
  // Runs on failure too; the parsing below works on the local text.
  Cache().Clear();
  if (result != 0) return result;

  auto self = shared_from_this();
  // While this is -1, lines are skipped, so a zip name in the list's preamble makes no book.
  int language = -1;  // no section yet
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos && !terminateLookForBooks_;
       start = end + 1) {
    // The line feed is left out but a carriage return before it stays, which is why the header
    // word and the file name are trimmed below.
    const std::string line = text.substr(start, end - start);
    if (line.compare(0, 16, "Testi in lingua ") == 0) {
      // The prefix is 16 characters long: "Testi in lingua inglese:" leaves "inglese:", the colon
      // is cut, and the books that follow get language 9.
      std::string word = line.substr(16);
      const std::size_t cut = word.find_first_of(":\r\n");
      if (cut != std::string::npos) word.erase(cut);
      language = SectionLanguage(word);
      continue;
    }
    if (language < 0) continue;
    if (!Contains(line, ".ZIP") && !Contains(line, ".zip")) continue;
    // A book line too short for its columns is a broken list.
    if (line.size() < 60) return kUnknownException;
    // The author column is the first 22 characters. "Verga (1840)....." loses its periods first,
    // then everything from the parenthesis.
    const std::string author = CutBefore(CutBefore(line.substr(0, 22), '.'), '(');
    const std::string title = CutBefore(line.substr(22, 40), '.');
    const std::string fileName = line.substr(60, 12);
    // A name shorter than the 12 characters of its column brings blanks or the carriage return
    // along, which must not get into the address.
    const std::string trimmed(zt::text::RTrimAny(fileName, " \r"));
    // Books are handed over as they are read, so those before a broken line have already been
    // added when the error is returned.
    AddBookInfo(std::make_shared<CGalianoBookInfo>(self, author, title, fileName, folder + trimmed,
                                                   static_cast<uint16_t>(language)));
  }
  return terminateLookForBooks_ ? kTerminatedByUser : 0;
}

int32_t CGalianoSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CGalianoBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  return FetchFile(Get(info->DownloadAddress()), info->FileName(), files);
}

}  // namespace bibliant
