// Zandrel Tessaly - GPL-3.0-or-later
// A 20,000-book catalogue: built from the Gutenberg catalogue served by a
// loopback HTTP server (download, decompress, parse, condense, cache and
// index), searched, and loaded from the site cache beside a plain read of
// the same bytes from disk.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"
#include <bzlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/booksites.h"
#include "controls/onlinebooks/cachedinternetdata.h"
#include "controls/onlinebooks/sites/gutenbergsite.h"
#include "platform/core/eventloop.h"
#include "platform/net/testserver/testserver.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

using namespace bibliant;

// Two hundred books in a smoke run.
const int kBooks = zt::testing::BenchSize(20000, 200);

// Book i is titled "Volume i" with the word i % 97 and the author i % 500, so the searches below
// meet a fixed spread of hits: book 1999 gets word59 and author number 499. Each book has one
// plain text file entry, tied to it by the "#etext" reference, which must match the rdf:ID above
// it.
std::string Catalogue() {
  std::string rdf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rdf:RDF>\n";
  for (int i = 0; i < kBooks; ++i) {
    const std::string n = std::to_string(i);
    rdf += "<pgterms:etext rdf:ID=\"etext" + n + "\">\n  <dc:title rdf:parseType=\"Literal\">The Story of Volume " + n +
           " and word" + std::to_string(i % 97) + "</dc:title>\n  <dc:creator><rdf:Bag><rdf:li>Writer, Number " +
           std::to_string(i % 500) + "</rdf:li></rdf:Bag></dc:creator>\n  <dc:language><dcterms:ISO639-2>"
           "<rdf:value>en</rdf:value></dcterms:ISO639-2></dc:language>\n</pgterms:etext>\n"
           "<pgterms:file rdf:about=\"&f;" + n + "/" + n + ".txt\">\n  <dc:format><dcterms:IMT><rdf:value>"
           "text/plain; charset=\"us-ascii\"</rdf:value></dcterms:IMT></dc:format>\n  <dcterms:isFormatOf "
           "rdf:resource=\"#etext" + n + "\"/>\n</pgterms:file>\n";
  }
  return rdf + "</rdf:RDF>\n";
}

std::string Bzip2(const std::string& text) {
  // bzip2 asks for room of the input plus 1 percent plus 600 bytes when data does not shrink. This
  // allows 2 percent plus 700: an input of 1,000,000 bytes gets 1,020,700 where 1,010,600 would
  // do.
  std::string out(text.size() + text.size() / 50 + 700, '\0');
  unsigned int length = static_cast<unsigned int>(out.size());
  BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(text.data()),
                           static_cast<unsigned int>(text.size()), 9, 0, 0);
  // length went in as the buffer's capacity and came back as the compressed size. Without the cut,
  // the zero bytes left at the end would be served as part of the file.
  out.resize(length);
  return out;
}

// The sink whose rising count ends the wait in Build.
class Counter : public BibliantEvents {
 public:
  void LookForBooksDone(const BookSitePtr&, int32_t error, const std::string&) override {
    ++done;
    last = error;
  }
  int done = 0;
  // Starts at a value that is not success, so a run in which no event arrived fails the check for
  // 0.
  int32_t last = -1;
};

// The roots, the cache and the server, once for the whole run.
struct Bench {
  // The server is a member with its own initializer, so it exists before this body runs and its
  // address can go into the table.
  Bench() {
    // Under the process's folder, which goes when the run ends.
    const std::string base = zt::testing::TestRootDir() + "/bench";
    zt::testing::MoveRootsTo(base);
    ::setenv("ZT_CACHE_DIR", (base + "/cache").c_str(), 1);
    // BM_LoadFromCache looks up this same path under the server's address, so the two must change
    // together.
    server.Serve("/feeds/catalog.rdf.bz2", zt::net::testing::Reply::Html(Bzip2(Catalogue())));
    table.gutenberg = server.BaseUrl();
    table.gutenbergFiles = server.BaseUrl();
  }
  // Builds the catalogue through a control on this thread's loop.
  BookSitePtr Build(zt::EventLoop& loop, CBibliantCtrl& control, Counter& counter) {
    std::shared_ptr<CBookSites> sites;
    control.BookSites(sites);
    BookSitePtr site;
    sites->Item(2, site);
    // One counter serves many builds, so the wait is for a rise above the count taken before the
    // start, not for a fixed number.
    const int before = counter.done;
    site->LookForBooks();
    zt::testing::RunLoopUntil(loop, [&] { return counter.done > before; }, 600000);
    return site;
  }
  zt::net::testing::TestServer server{zt::net::testing::TestServer::kHttp};
  SiteTable table;
};

// Made at the first call and kept to the end of the run, so the catalogue is generated and
// compressed once, whichever benchmark the filter picks first.
Bench& TheBench() {
  static Bench bench;
  return bench;
}

void BM_BuildCatalogueOverLoopback(benchmark::State& state) {
  Bench& bench = TheBench();
  // Declared before the control so that it is destroyed after it: the control keeps only a plain
  // pointer to its loop.
  zt::EventLoop loop;
  CBibliantCtrl control(bench.table, nullptr, &loop);
  control.SetUserMode(true);
  Counter counter;
  control.Advise(&counter);
  int64_t books = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied with the clock stopped, so that a round cannot be served from what the one before it
    // cached.
    CCachedInternetData("Project Gutenberg").Discard();
    state.ResumeTiming();
    BookSitePtr site = bench.Build(loop, control, counter);
    books = site->BookInfos()->Count();
  }
  // Only the last round's error and count are seen here.
  if (counter.last != 0 || books != kBooks) state.SkipWithError("the catalogue was not built");
  state.counters["books"] = static_cast<double>(books);
}
BENCHMARK(BM_BuildCatalogueOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(3));

// The catalogue of the cache (the first build fills it), for the others.
BookInfosPtr CachedCatalogue() {
  // The loop, control and counter end with the lambda; the book list is shared and lives on for
  // the other benchmarks.
  static BookInfosPtr books = [] {
    Bench& bench = TheBench();
    zt::EventLoop loop;
    CBibliantCtrl control(bench.table, nullptr, &loop);
    control.SetUserMode(true);
    Counter counter;
    control.Advise(&counter);
    return bench.Build(loop, control, counter)->BookInfos();
  }();
  return books;
}

void BM_Search(benchmark::State& state, const char* expression) {
  BookInfosPtr books = CachedCatalogue();
  int32_t found = 0;
  for (auto _ : state) {
    BookInfosPtr out;
    books->Search(expression, out);
    // -1 tells a search that gave no list from one that found 0 books.
    found = out ? out->Count() : -1;
  }
  state.counters["found"] = found;
  state.counters["books"] = books->Count();
}
// In the full catalogue "Volume 1999" stands in 11 titles, those of book 1999 and books 19990 to
// 19999; a smoke run of 200 books has none.
BENCHMARK_CAPTURE(BM_Search, TitleContains, "title contains 'volume 1999'")->Unit(benchmark::kMillisecond);
// Author number 7 wrote every 500th book, 40 of the 20,000, which the title condition then
// narrows.
BENCHMARK_CAPTURE(BM_Search, AuthorAndTitle, "author = 'writer, number 7' & title contains 'word7'")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, Or, "title contains 'word5 ' | author contains 'number 42'")
    ->Unit(benchmark::kMillisecond);

void BM_LoadFromCache(benchmark::State& state) {
  // Called only so that the cache is filled, before the timing starts.
  CachedCatalogue();
  std::size_t bytes = 0;
  for (auto _ : state) {
    CCachedInternetData cache("Project Gutenberg");
    bytes = cache.Lookup(TheBench().server.BaseUrl() + "/feeds/catalog.rdf.bz2").size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["digest bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);

// The yardstick for BM_LoadFromCache: the cache's own file read whole, with no lookup.
void BM_ReadSameBytesFromDisk(benchmark::State& state) {
  CachedCatalogue();
  const std::string path = CCachedInternetData("Project Gutenberg").GetCacheFilePath();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes = all.size();
    benchmark::DoNotOptimize(all.data());
  }
  state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadSameBytesFromDisk)->Unit(benchmark::kMillisecond);

// The same steps as BM_BuildCatalogueOverLoopback but without discarding the cache, so the gap
// between the two shows what the cache saves.
void BM_CatalogueFromCache(benchmark::State& state) {
  CachedCatalogue();
  Bench& bench = TheBench();
  zt::EventLoop loop;
  CBibliantCtrl control(bench.table, nullptr, &loop);
  control.SetUserMode(true);
  Counter counter;
  control.Advise(&counter);
  int64_t books = 0;
  for (auto _ : state) books = bench.Build(loop, control, counter)->BookInfos()->Count();
  state.counters["books"] = static_cast<double>(books);
}
BENCHMARK(BM_CatalogueFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
