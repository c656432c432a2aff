// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/gutenbergsite.h"

#include <bzlib.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/languages.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Reads the decompressed catalogue line by line in 16 KB steps; streams
// written one after another (as parallel compressors do) are read on.
class Bzip2LineReader {
 public:
  // Without a decompressor the reader starts at its end, so GetLine returns false at once and
  // never reads through a null handle.
  explicit Bzip2LineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (file_) Open(nullptr, 0);
    if (!bz_) atEnd_ = true;
  }
  // The decompressor goes first because it reads from the file, and closing it leaves the file
  // itself open.
  ~Bzip2LineReader() {
    Close();
    if (file_) std::fclose(file_);
  }
  // The input may have ended while decompressed bytes still wait in the buffer, so both conditions
  // are needed.
  bool AtEnd() const { return atEnd_ && position_ >= count_; }
  bool Damaged() const { return damaged_; }

  // The next line with its line feed (the last may lack one); false at the
  // end.
  bool GetLine(std::string& line) {
    line.clear();
    for (;;) {
      // When the input ends in the middle of a line, the part gathered so far is returned as the
      // last line; the next call finds nothing and returns false.
      if (position_ >= count_ && !Refill()) return !line.empty();
      const char* start = buffer_ + position_;
      const char* nl = static_cast<const char*>(std::memchr(start, '\n', count_ - position_));
      if (nl) {
        line.append(start, static_cast<std::size_t>(nl - start) + 1);
        position_ += static_cast<std::size_t>(nl - start) + 1;
        return true;
      }
      // A line that runs past the buffer is kept in part, and the next refill supplies the rest.
      line.append(start, count_ - position_);
      position_ = count_;
    }
  }

 private:
  // The arguments are bytes the previous stream had already taken from the file. The new stream
  // must begin with them, or its header would be lost.
  void Open(void* unused, int unusedCount) {
    int err = BZ_OK;
    bz_ = BZ2_bzReadOpen(&err, file_, 0, 0, unused, unusedCount);
    if (err != BZ_OK) {
      Close();
      damaged_ = true;
    }
  }
  void Close() {
    if (bz_) {
      int err = BZ_OK;
      BZ2_bzReadClose(&err, bz_);
    }
    bz_ = nullptr;
  }
  bool Refill() {
    position_ = count_ = 0;
    // One read can end a stream without giving any bytes, so the loop goes on until there are
    // bytes or the input is finished.
    while (!atEnd_ && count_ == 0) {
      int err = BZ_OK;
      const int n = BZ2_bzRead(&err, bz_, buffer_, sizeof buffer_ - 1);
      if (n > 0) count_ = static_cast<std::size_t>(n);
      if (err == BZ_STREAM_END) {
        void* unused = nullptr;
        int unusedCount = 0;
        BZ2_bzReadGetUnused(&err, bz_, &unused, &unusedCount);
        char keep[BZ_MAX_UNUSED];
        const int keepCount = unusedCount;
        // The unused bytes lie inside the decompressor's own memory, which Close frees, so they
        // are copied before it.
        if (keepCount > 0) std::memcpy(keep, unused, static_cast<std::size_t>(keepCount));
        Close();
        if (keepCount == 0 && std::feof(file_)) {
          atEnd_ = true;
        } else {
          Open(keepCount > 0 ? keep : nullptr, keepCount);
          if (!bz_) atEnd_ = true;
        }
      } else if (err != BZ_OK) {
        // Lines read before the error may already have been delivered, so the caller has to ask
        // Damaged after the last line.
        damaged_ = true;
        atEnd_ = true;
      }
    }
    return count_ > 0;
  }

  std::FILE* file_;
  BZFILE* bz_ = nullptr;
  char buffer_[16384];
  std::size_t position_ = 0;
  std::size_t count_ = 0;
  bool atEnd_ = false;
  bool damaged_ = false;
};

// One book, gathered from separate elements: title, authors and language come from its etext
// element, format and address from the best of its file elements.
struct GutenbergEntry {
  std::string title;
  std::string bestFormat;
  std::string address;
  std::vector<std::string> authors;
  uint16_t language = 0;
};

// 0 to 2 for the first of "/rtf", "/html", "/plain" the formats name, else 3.
int FormatGrade(const std::string& formats) {
  static constexpr const char* kRanking[] = {"/rtf", "/html", "/plain"};
  // The ranking decides, not the order in the text: "text/plain text/html" gets 1 for "/html".
  for (int i = 0; i < 3; ++i) {
    if (Contains(formats, kRanking[i])) return i;
  }
  return 3;
}

// A lower grade wins, and at equal grades a zipped candidate does. "text/plain application/zip"
// replaces "text/plain", both grade 2, and "text/html" with grade 1 replaces either.
bool Better(const std::string& candidate, const std::string& current) {
  if (current.empty()) return true;
  const int c = FormatGrade(candidate), b = FormatGrade(current);
  return c < b || (c == b && Contains(candidate, "/zip"));
}

std::string FieldText(std::string text) {
  ReplaceEntities(text);
  return Utf8ToAnsi(text);
}

// A digest field never holds a byte below 32: those mark the fields.
void AppendField(std::string& digest, char code, const std::string& value) {
  digest += code;
  // The cast matters where char is signed: accented letters would otherwise count as negative and
  // turn into blanks.
  for (char c : value) digest += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  digest += code;
}

// Gathers catalogue elements that may spread over several lines and merges them into one entry per
// book. Between calls of Line, open_ names the element being gathered and is empty outside one,
// while element_ holds its text so far. Digest is meant for the end, when the entries have
// received their elements.
class CatalogueScanner {
 public:
  CatalogueScanner() { entries_.reserve(19001); }

  void Line(std::string line) {
    while (!line.empty()) {
      if (!open_.empty()) {
        const std::size_t close = line.find("</pgterms:");
        // The closing tag must name the element that was opened; other pgterms closing tags inside
        // it stay part of its text.
        if (close != std::string::npos && line.compare(close + 10, open_.size(), open_) == 0) {
          const std::size_t gt = line.find('>', close + 10 + open_.size());
          if (gt != std::string::npos) {
            element_.append(line, 0, gt + 1);
            line.erase(0, gt + 1);
            Element(element_);
            element_.clear();
            open_.clear();
            continue;
          }
        }
        element_ += line;
        return;
      }
      const std::size_t at = line.find("<pgterms:");
      if (at == std::string::npos) return;
      if (line.compare(at + 9, 5, "etext") == 0) {
        open_ = "etext";
      } else if (line.compare(at + 9, 4, "file") == 0) {
        open_ = "file";
      } else {
        // Only the prefix is removed, so a wanted element further along the same line is still
        // found.
        line.erase(0, at + 9);
        continue;
      }
      // The start tag stays at the front, because Element expects it as the first node. The next
      // pass then looks for the closing tag in this same line.
      line.erase(0, at);
      element_.clear();
    }
  }

  std::string Digest(const std::atomic<bool>& stop, bool& completed) {
    std::string digest;
    completed = false;
    for (const auto& [key, e] : entries_) {
      if (stop) return digest;
      // RTF counts as a text format as plain text does.
      const bool text = Contains(e.bestFormat, "text") || Contains(e.bestFormat, "/rtf");
      // An entry that received just one of its two kinds of element lacks a title or an address
      // and is dropped here.
      if (e.title.empty() || e.address.empty() || !text) continue;
      AppendField(digest, 1, e.title);
      for (const std::string& a : e.authors) AppendField(digest, 2, a);
      AppendField(digest, 3, e.address);
      char hex[8];
      // The low byte is enough for the primary language: 0x0410 is written as "10" and read back
      // as 16.
      std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(e.language & 0xFF));
      AppendField(digest, 4, hex);
      // Ends the record. The byte is below 32, so AppendField cannot let it through inside a
      // value.
      digest += '\x1B';
    }
    completed = true;
    return digest;
  }

 private:
  void Element(const std::string& text) {
    html::CParsedHTML page(text);
    html::CHTMLNode* first = page.First;
    if (!first || !first->IsStartTag()) return;
    const bool etext = first->UpperName == "PGTERMS:ETEXT";
    if (!etext && first->UpperName != "PGTERMS:FILE") return;
    std::string key = html::GetAttribute(first, "rdf:ID");
    if (key.empty()) {
      // A file element without its own ID points to its book: "#etext1342" loses the "#" and
      // matches the ID "etext1342".
      key = html::GetAttribute(html::FindElement(first, "dcterms:isFormatOf"), "rdf:resource");
      if (!key.empty() && key[0] == '#') key.erase(0, 1);
    }
    if (key.empty()) return;
    // The entry is created on first use, so etext and file elements may come in either order.
    GutenbergEntry& e = entries_[key];
    if (etext) {
      if (html::CHTMLNode* title = html::FindElement(first, "dc:title")) {
        std::string t;
        bool afterText = false;
        html::CHTMLNode* end = html::EndOf(title);
        // A title element without an end gives no text, instead of running on into the elements
        // after it.
        for (html::CHTMLNode* n = title->Next; end && n && n != end; n = n->Next) {
          if (html::IsText(n)) {
            t += n->Text;
            afterText = true;
          } else if (afterText) {
            // Runs of text around markup are joined by single blanks.
            if (!t.empty() && static_cast<unsigned char>(t.back()) > ' ') t += ' ';
            afterText = false;
          }
        }
        e.title = FieldText(t);
      }
      // Creators are taken before contributors, so they lead the author list.
      for (const char* name : {"dc:creator", "dc:contributor"}) {
        html::CHTMLNode* el = html::FindElement(first, name);
        if (!el) continue;
        html::CHTMLNode* end = html::EndOf(el);
        bool items = false;
        for (html::CHTMLNode* li = html::FindElementBefore(el->Next, end, "rdf:li"); li;) {
          if (li->IsStartTag()) {
            e.authors.push_back(FieldText(html::GetInnerText(li)));
            items = true;
          }
          html::CHTMLNode* liEnd = html::EndOf(li);
          // The search goes on after the item's end, or after the item itself when it is not
          // closed, so the loop always moves forward.
          li = html::FindElementBefore((liEnd ? liEnd : li)->Next, end, "rdf:li");
        }
        // Without list items the element's whole text is a single name.
        if (!items) e.authors.push_back(FieldText(html::GetInnerText(el)));
      }
      if (html::CHTMLNode* lang = html::FindElement(first, "dc:language")) {
        // Leading white space is removed first, since the language is looked up by the first two
        // letters alone. An unknown tag leaves the entry's language as it was.
        const std::string t(zt::text::LTrimAny(html::GetInnerText(lang)));
        const uint32_t lcid = LcidFromTag(LowerAnsi(t.substr(0, 2)));
        if (lcid) e.language = static_cast<uint16_t>(lcid);
      }
    } else {
      std::string formats;
      for (html::CHTMLNode* f = html::FindElement(first, "dc:format"); f;) {
        // The formats are joined into one text, such as "text/plain application/zip ", so that
        // Better can see type and packing together.
        if (f->IsStartTag()) formats += html::GetInnerText(f) + " ";
        html::CHTMLNode* fEnd = html::EndOf(f);
        f = html::FindElement((fEnd ? fEnd : f)->Next, "dc:format");
      }
      if (Better(formats, e.bestFormat)) {
        // Format and address change together, so the address belongs to the format that later
        // candidates are compared with.
        e.bestFormat = formats;
        e.address = html::GetAttribute(first, "rdf:about");
      }
    }
  }

  std::unordered_map<std::string, GutenbergEntry> entries_;
  std::string open_;
  std::string element_;
};

}  // namespace

CGutenbergBookInfo::CGutenbergBookInfo(const BookSitePtr& site, std::string title, std::string authors,
                                       std::string address, uint16_t language)
    : CBookInfo(site), address_(std::move(address)) {
  title_ = std::move(title);
  author_ = std::move(authors);
  language_ = language;
}

bool CGutenbergBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CGutenbergBookInfo*>(&other);
  return o && o->address_ == address_ && CompareValues(other);
}

CGutenbergSite::CGutenbergSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Project Gutenberg") {}

std::string CGutenbergSite::Location() const { return TrimTrailingSlash(Table().gutenberg) + "/"; }

std::string CGutenbergSite::CatalogueAddress() const {
  return TrimTrailingSlash(Table().gutenberg) + "/feeds/catalog.rdf.bz2";
}

bool CGutenbergSite::CondenseCatalogue(const std::string& bz2Path, std::string& digest,
                                       const std::atomic<bool>& stop) {
  Bzip2LineReader reader(bz2Path);
  CatalogueScanner scanner;
  std::string line;
  while (!stop && reader.GetLine(line)) scanner.Line(std::move(line));
  // The reader reports damage as an ordinary end of input, so it is tested here, before the
  // entries become a digest.
  if (reader.Damaged()) return false;
  bool completed = false;
  digest = scanner.Digest(stop, completed);
  // A stop counts as success although the digest may be partial, which keeps it apart from damage.
  // The caller must test the stop flag before it keeps the digest.
  return completed || stop;
}

int32_t CGutenbergSite::LookForBooksThread() {
  const std::string address = CatalogueAddress();
  std::string digest;
  int32_t result = 0;
  if (!CachedCatalogue(address, digest)) {
    // Stands until the server's answer is accepted, so a refused request ends as an error.
    result = kCannotOpenUrl;
    uint32_t count = 0;
    Progress progress = MakeProgress(ProgressKind::kLookForBooks, &count);
    progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length + 1); };
    SaveOptions options;
    options.uniquePrefix = "catalog-";
    const ReadResult r = SaveWith(
        [&](TransferSink& sink) { return Perform(Get(address), sink, &terminateLookForBooks_); }, std::string(),
        progress, 299, options);
    if (r.accepted) {
      result = r.error;
      // An accepted answer without a saved file leaves nothing to condense, so it must not go on
      // as success.
      if (result == 0 && r.path.empty()) result = terminateLookForBooks_ ? kTerminatedByUser : kCannotReadInternetFile;
    }
    if (result == 0) {
      if (!CondenseCatalogue(r.path, digest, terminateLookForBooks_)) {
        // A damaged download is never taken for the catalogue.
        result = kCannotParseIndex;
        digest.clear();
      } else if (!terminateLookForBooks_) {
        Cache().Set(address, digest);
        Cache().Save();
      }
    }
    // The download is needed only until it has been condensed, and it is removed on failure or a
    // stop as well.
    if (!r.path.empty()) ::remove(r.path.c_str());
    if (terminateLookForBooks_) result = kTerminatedByUser;
  }
  Cache().Clear();
  if (result != 0) return result;

  auto self = shared_from_this();
  // The marker that opened the current field, or 0 between fields. Byte 1, "Emma", byte 1 sets the
  // title; byte 4, "9", byte 4 sets the language; 0x1B then adds the book.
  int code = 0;
  std::string field, title, authors, link, language;
  for (char ch : digest) {
    if (terminateLookForBooks_) break;
    const unsigned char c = static_cast<unsigned char>(ch);
    // Tested before the field markers, because 0x1B is below 32 too.
    if (c == 0x1B) {
      AddBookInfo(std::make_shared<CGutenbergBookInfo>(self, title, authors, link,
                                                       static_cast<uint16_t>(ParseHex(language))));
      // Emptied after each record, so that a book without authors does not inherit those of the
      // one before.
      title.clear(), authors.clear(), link.clear(), language.clear();
      code = 0;
      field.clear();
    } else if (c < 32) {
      // The first marker opens a field and the second closes it; the switch goes by the opening
      // one.
      if (code == 0) {
        code = c;
        field.clear();
        continue;
      }
      switch (code) {
        case 1: title = field; break;
        case 2:
          // Each author has a field of its own, so they are joined here into one text.
          if (!authors.empty()) authors += ", ";
          authors += field;
          break;
        case 3: link = field; break;
        case 4: language = field; break;
        default: break;
      }
      code = 0;
      field.clear();
    } else if (code != 0) {
      field += ch;
    }
  }
  // A catalogue cut short by a stop is not complete.
  return terminateLookForBooks_ ? kTerminatedByUser : 0;
}

int32_t CGutenbergSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CGutenbergBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  // Stored addresses begin with the entity "&f;", filled in at download time, so a cached digest
  // does not fix the file server. "&f;1/3/4/1342/1342.zip" becomes the server's
  // "/dirs/1/3/4/1342/1342.zip" and is saved as "1342.zip".
  const std::string address =
      ReplaceBytes(info->DownloadAddress(), "&f;", TrimTrailingSlash(Table().gutenbergFiles) + "/dirs/");
  return FetchFile(Get(address), AfterLastSlash(address), files);
}

}  // namespace bibliant
