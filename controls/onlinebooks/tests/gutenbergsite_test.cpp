// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/gutenbergsite.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "controls/onlinebooks/tests/sitefixture.h"
#include "platform/core/roots.h"

namespace bibliant {
namespace {

using testing::ControlFixture;
using testing::FakeReply;
using V = std::vector<std::string>;

// Serves the Gutenberg site a small packed catalogue through the fake transport and checks the
// books it makes of it. File and Bzip2 build the catalogue, and Bzip2 reserves room beyond the
// text's size because packing short or dense input can make it longer. Build then runs the site,
// and Books flattens its list into sorted lines. The tests cover a first build, one from the
// cache, downloads that are damaged, stopped or refused, and a catalogue packed as two streams.
std::string Bzip2(const std::string& text) {
  std::string out(text.size() + text.size() / 100 + 700, '\0');
  unsigned int length = static_cast<unsigned int>(out.size());
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(text.data()),
                                     static_cast<unsigned int>(text.size()), 9, 0, 0),
            BZ_OK);
  out.resize(length);
  return out;
}

// The reference at the end ties the file to its e-text by ID. Several formats give several
// dc:format elements in one entry, as for a zipped text with text/plain and application/zip.
std::string File(const std::string& about, const std::string& etext, const std::vector<std::string>& formats) {
  std::string s = "<pgterms:file rdf:about=\"" + about + "\">\n";
  for (const std::string& f : formats) s += "  <dc:format><dcterms:IMT><rdf:value>" + f + "</rdf:value></dcterms:IMT></dc:format>\n";
  return s + "  <dcterms:isFormatOf rdf:resource=\"#" + etext + "\"/>\n</pgterms:file>\n";
}

// Four e-texts, of which three become books: etext20 offers only a PDF and drops out. Where there
// are several files the site has to choose, and the tests expect the rtf over the txt for etext30
// and the zip over both txt files for etext40.
const std::string kCatalogue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rdf:RDF>\n"
    // A file before its e-text fills the same entry.
    + File("&f;1/2/12/12.txt", "etext12", {"text/plain; charset=\"us-ascii\""}) +
    "<pgterms:etext rdf:ID=\"etext12\">\n"
    "  <dc:title rdf:parseType=\"Literal\">Through the <i>Looking</i>-Glass\n and more</dc:title>\n"
    "  <dc:creator><rdf:Bag><rdf:li>Carroll, Lewis</rdf:li><rdf:li>Dodgson, Charles</rdf:li>"
    "<rdf:li>Caf\xC3\xA9 &amp; Co</rdf:li></rdf:Bag></dc:creator>\n"
    "  <dc:contributor>Tenniel, John</dc:contributor>\n"
    "  <dc:language><dcterms:ISO639-2><rdf:value> EN</rdf:value></dcterms:ISO639-2></dc:language>\n"
    "</pgterms:etext>\n"
    "<pgterms:etext rdf:ID=\"etext20\"><dc:title>Only PDF</dc:title></pgterms:etext>\n" +
    File("&f;2/20.pdf", "etext20", {"application/pdf"}) +
    "<pgterms:etext rdf:ID=\"etext30\"><dc:title>Rich</dc:title><dc:creator>A</dc:creator>"
    "<dc:language>it</dc:language></pgterms:etext>\n" +
    File("http://files.gutenberg.test/30.txt", "etext30", {"text/plain"}) +
    File("http://files.gutenberg.test/30.rtf", "etext30", {"application/rtf"}) +
    "<pgterms:etext rdf:ID=\"etext40\"><dc:title>Zipped</dc:title><dc:creator>B</dc:creator></pgterms:etext>\n" +
    File("http://files.gutenberg.test/40.txt", "etext40", {"text/plain"}) +
    File("http://files.gutenberg.test/40.zip", "etext40", {"text/plain", "application/zip"}) +
    File("http://files.gutenberg.test/40b.txt", "etext40", {"text/plain"}) +
    "<pgterms:other>ignored</pgterms:other>\n</rdf:RDF>\n";

class GutenbergTest : public ControlFixture {
 protected:
  std::vector<std::string> Books(const BookSitePtr& site) {
    std::vector<std::string> out;
    const BookInfosPtr books = site->BookInfos();
    for (const BookInfoPtr& b : books->Items()) {
      // The download address belongs to the Gutenberg type and not to the common book interface,
      // so this helper is only for books of that site.
      const auto* g = dynamic_cast<const CGutenbergBookInfo*>(b.get());
      out.push_back(b->Title() + " | " + b->Author() + " | " + g->DownloadAddress() + " | " + b->Property("language"));
    }
    // Sorting frees the checks from the order in which the site lists its books.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(GutenbergTest, CondensesTheCatalogueAndReadsItFromTheCacheAfterwards) {
  service->Serve("https://gutenberg.test/feeds/catalog.rdf.bz2", Bzip2(kCatalogue));
  auto site = Make<CGutenbergSite>();
  EXPECT_EQ(site->SiteName(), "Project Gutenberg");
  ASSERT_EQ(Build(site), 0);
  // The last column is the language code: " EN" gives 09 despite the blank and the capitals, "it"
  // gives 10, and an e-text without a language gives 00.
  const V expected = {
      "Rich | A | http://files.gutenberg.test/30.rtf | 10",
      "Through the Looking -Glass\n and more | Carroll, Lewis, Dodgson, Charles, Caf\xC3\xA9 & Co, Tenniel, John | "
      "&f;1/2/12/12.txt | 09",
      "Zipped | B | http://files.gutenberg.test/40.zip | 00",
  };
  // The title's line break is a blank in the digest.
  V got = Books(site);
  // An assertion that ends the test, since the lines below index three entries.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], expected[0]);
  // Two blanks stand before "and": one replaces the line break, the other followed it in the
  // catalogue. The contributor is joined to the creators with a comma, and &amp; has become a
  // plain &.
  EXPECT_EQ(got[1], "Through the Looking -Glass  and more | Carroll, Lewis, Dodgson, Charles, Caf\xC3\xA9 & Co, Tenniel, John | &f;1/2/12/12.txt | 09");
  EXPECT_EQ(got[2], expected[2]);
  // No temporary catalogue is left behind.
  for (const auto& e : std::filesystem::directory_iterator(zt::roots::TempDir())) {
    // Searching at position 0 only asks whether the name starts with "catalog-"; npos means it
    // does not.
    EXPECT_EQ(e.path().filename().string().rfind("catalog-", 0), std::string::npos);
  }

  events.events.clear();
  auto again = Make<CGutenbergSite>();
  // The address now answers 404, so this build can succeed only from what the first one cached.
  service->Serve("https://gutenberg.test/feeds/catalog.rdf.bz2", "gone", 404);
  ASSERT_EQ(Build(again), 0);
  EXPECT_EQ(Books(again), got);
  ASSERT_EQ(events.events.size(), 3u);  // (0, L), (L, L), done
  EXPECT_EQ(events.events[0].rfind("LookForBooksProgress Project Gutenberg 0/", 0), 0u);

  // The "&f;" of an address is the file server.
  service->Serve("https://files.gutenberg.test/dirs/1/2/12/12.txt", "Alice again");
  BookInfoPtr glass;
  const BookInfosPtr books = again->BookInfos();
  for (const BookInfoPtr& b : books->Items()) {
    // Just one book has the code 09, so it is found without relying on the order of the list.
    if (b->Property("language") == "09") glass = b;
  }
  ASSERT_EQ(FetchBook(glass), 0);
  EXPECT_EQ(zt::testing::ReadFile(events.lastFiles.at(0)), "Alice again");
  // The name of the fetched file is the last part of its address.
  EXPECT_EQ(std::filesystem::path(events.lastFiles[0]).filename(), "12.txt");
}

TEST_F(GutenbergTest, ADamagedOrStoppedDownloadIsNeverCached) {
  std::string damaged = Bzip2(kCatalogue);
  // The damage lies in the middle, past the header, so the stream starts well and fails only while
  // it is being unpacked.
  damaged[damaged.size() / 2] ^= 0x55;
  service->Serve("https://gutenberg.test/feeds/catalog.rdf.bz2", damaged);
  auto site = Make<CGutenbergSite>();
  EXPECT_EQ(Build(site), kCannotParseIndex);
  EXPECT_FALSE(std::filesystem::exists(CacheDir() + "Project Gutenberg"));

  FakeReply endless;
  endless.endless = true;
  service->Serve("https://gutenberg.test/feeds/catalog.rdf.bz2", endless);
  // An endless reply is not over until someone stops it, so the first progress event does that
  // from inside the callback.
  events.onEvent = [&](const std::string& e) {
    if (e.find("Progress") != std::string::npos) site->TerminateLookForBooks();
  };
  // The same site object is built again after its failure, so a failed build must leave it fit for
  // another.
  EXPECT_EQ(Build(site), kTerminatedByUser);
  EXPECT_FALSE(std::filesystem::exists(CacheDir() + "Project Gutenberg"));

  service->Serve("https://gutenberg.test/feeds/catalog.rdf.bz2", "x", 500);
  // Left in place, the hook could stop this build too and hide the error expected from the status
  // 500.
  events.onEvent = nullptr;
  EXPECT_EQ(Build(site), kCannotOpenUrl);
  EXPECT_EQ(site->BookInfos()->Count(), 0);
}

TEST_F(GutenbergTest, ConcatenatedStreamsAreReadOn) {
  // The cut pays no heed to tags, so the text has to run on across the two streams; a reader that
  // ended with the first would lose the second half.
  const std::size_t half = kCatalogue.size() / 2;
  service->Serve("https://gutenberg.test/feeds/catalog.rdf.bz2",
                 Bzip2(kCatalogue.substr(0, half)) + Bzip2(kCatalogue.substr(half)));
  auto site = Make<CGutenbergSite>();
  ASSERT_EQ(Build(site), 0);
  EXPECT_EQ(site->BookInfos()->Count(), 3);
}

}  // namespace
}  // namespace bibliant
