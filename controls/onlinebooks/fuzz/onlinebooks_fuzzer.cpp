// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for what the online books control reads from outside: search
// expressions, the maker's record files, site cache files, FTP listings,
// talking-newspaper indexes, entities and addresses, and the Gutenberg
// catalogue.  The first byte picks the reader.  Built into the unit tests
// (which feed it generated inputs); with clang it links against libFuzzer.
#include <bzlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/onlinebooks/booktransport.h"
#include "controls/onlinebooks/cachedinternetdata.h"
#include "controls/onlinebooks/searchexpression.h"
#include "controls/onlinebooks/sites/gutenbergsite.h"
#include "controls/onlinebooks/sites/newsrecords.h"
#include "controls/onlinebooks/sites/tnauksite.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "controls/onlinebooks/virtualbooksite.h"
#include "platform/core/atomicfile.h"

namespace {

// Runs the control's parsers on arbitrary bytes and aborts when a result breaks one of the rules
// checked here. LLVMFuzzerTestOneInput chooses a reader and gives it the bytes after the first;
// Expression, CacheFile and Catalogue serve the readers that need objects or files prepared, and
// the others run directly in the switch. Check does not depend on NDEBUG, so it also works in
// release builds. CacheFile and Catalogue write to the real cache folder, and their files remain
// there for the next input to replace.
#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

using namespace bibliant;

class FuzzBook : public CBookInfo {
 public:
  FuzzBook(const BookSitePtr& site, std::string title, std::string author) : CBookInfo(site) {
    title_ = std::move(title);
    author_ = std::move(author);
  }
};

void Expression(std::string_view text) {
  // The books need a site when they are made, before the site that lists them exists, so a
  // separate empty one serves as their owner.
  auto owner = std::make_shared<CVirtualBookSite>(std::vector<BookInfoPtr>{});
  // Two books share title and author and one title starts in lower case, so comparisons meet equal
  // values and mixed case.
  std::vector<BookInfoPtr> books = {std::make_shared<FuzzBook>(owner, "Alpha", "Ann"),
                                    std::make_shared<FuzzBook>(owner, "beta", "Bob"),
                                    std::make_shared<FuzzBook>(owner, "Alpha", "Ann")};
  auto site = std::make_shared<CVirtualBookSite>(books);
  try {
    CSearchExpression e(text);
    BookInfosPtr out = e.Evaluate(*site);
    Check(out != nullptr);
    Check(out->Count() <= 6);
  } catch (const SearchError& err) {
    // A refused expression is a valid outcome, but only with a number in this range; an exception
    // of another type is not caught and ends the run.
    Check(err.Number() >= 615 && err.Number() <= 640);
  }
}

void CacheFile(std::string_view bytes) {
  const std::string folder = CCachedInternetData::GetCacheFolder();
  // The file name has to equal the site name given below, from which the cache derives its path.
  zt::files::ReplaceFile(folder + "Fuzz", bytes);
  CCachedInternetData cache("Fuzz");
  cache.Lookup("k");
  cache.Set("k", "v");
  Check(cache.Save());
  CCachedInternetData again("Fuzz");
  // A new object starts with empty memory, so the value must come from the file: Save has to leave
  // a readable cache whatever bytes were there before.
  Check(again.Lookup("k") == "v");
}

void Catalogue(std::string_view text) {
  // Small or random input can grow when compressed, hence the extra room: 1000 bytes get 1000 + 20
  // + 700 = 1720.
  std::string packed(text.size() + text.size() / 50 + 700, '\0');
  unsigned int length = static_cast<unsigned int>(packed.size());
  if (BZ2_bzBuffToBuffCompress(packed.data(), &length, const_cast<char*>(text.data()),
                               static_cast<unsigned int>(text.size()), 1, 0, 0) != BZ_OK) {
    return;
  }
  // The call has set length to the bytes really written; the unused rest must not reach the file.
  packed.resize(length);
  const std::string folder = CCachedInternetData::GetCacheFolder();
  zt::files::ReplaceFile(folder + "fuzz.bz2", packed);
  std::atomic<bool> stop{false};
  std::string digest;
  // The stream is well formed and stop stays false, so condensing has to succeed for whatever text
  // it holds.
  Check(CGutenbergSite::CondenseCatalogue(folder + "fuzz.bz2", digest, stop));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 8) {
    case 0: Expression(input); break;
    case 1: {
      CInfoArray records;
      records.Parse(std::string(input));
      for (const auto& r : records.records) {
        CInfoArray again;
        again.Parse(r->ToText());
        // The text written for a single record must not come back as several.
        Check(again.records.size() <= 1);
      }
      break;
    }
    case 2: CacheFile(input); break;
    case 3:
      for (const FtpEntry& e : ParseFtpListing(input)) Check(!e.name.empty());
      break;
    case 4:
      // The modulo ignores bit 3, so it is free to choose the flag: a first byte of 4 passes
      // false, 12 passes true.
      CTNAUKSite::ReadIndex(std::string(input), data[0] & 8);
      break;
    case 5: {
      std::string s(input);
      ReplaceEntities(s);
      // Replacing an entity may shorten the text but never lengthen it, counted in bytes.
      Check(s.size() <= input.size());
      CleanText(s);
      break;
    }
    case 6: {
      const std::string half(input.substr(0, input.size() / 2));
      const std::string combined = CombineUrl(half, input.substr(input.size() / 2));
      // A non-empty result must be an address that splits, unless the base half did not split
      // either.
      if (!combined.empty()) Check(SplitUrl(combined).has_value() || !SplitUrl(half));
      break;
    }
    case 7: Catalogue(input); break;
  }
  return 0;
}
