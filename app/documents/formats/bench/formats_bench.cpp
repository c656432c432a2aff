// Zandrel Tessaly - GPL-3.0-or-later
// A 20-page .docx opened to its first page shown (through the conversion
// control), against the office suite's own conversion of the same file to
// PDF in the same run.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/nulldocports.h"
#include "controls/conversion/transmutoctrl.h"
#include "outside/richtext/textdocument.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/shell/office.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace {

// Foreign documents go through the conversion control, as in the program.
struct Conversion final : doctest::NullDocPorts {
  // The outcome is read from the disk: ConvertFileEx's result is not looked at, and whatever
  // regular file stands at the chosen name afterwards counts as the conversion. The name is
  // therefore cleared first, or a leftover there would pass for a fresh result. A failed
  // conversion gives an empty path, with the control's reason beside it.
  app::ConvertedDocument ConvertToRtf(app::Documents& table, const std::string& path) override {
    const std::string rtf = fileModule::GetUniqueFileNameInTemp(table, "ZND", "rtf");
    fileModule::SafeKill(rtf);
    control.ConvertFileEx(path, rtf, 0, control.RTFOutputIdentifier(), 0);
    return {zt::files::IsRegularFile(rtf) ? rtf : std::string(), control.FailureReason()};
  }
  transmuto::CTransmutoCtrl control;
};

// A page of text as the least .docx: a smoke run's document, so that it
// starts the office suite only for what it times.
std::string WriteSmallDocx(const std::string& dir) {
  zt::testing::WriteFile(
      dir + "/types.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
  zt::testing::WriteFile(
      dir + "/rels.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
  zt::testing::WriteFile(
      dir + "/document.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:body><w:p><w:r><w:t>Chapter 1</w:t></w:r></w:p><w:p><w:r><w:t>The quick brown fox "
      "jumps over the lazy dog near the river bank.</w:t></w:r></w:p></w:body></w:document>");
  const std::string docx = dir + "/book.docx";
  zt::zipkit::ZipArchive zip(docx, zt::zipkit::ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
  // The three parts lie on disk under plain names and get the names the package format expects
  // only here. The relationships part points to word/document.xml, so that entry name and its
  // Target must change together.
  zip.AddFile(dir + "/types.xml", "[Content_Types].xml");
  zip.AddFile(dir + "/rels.xml", "_rels/.rels");
  zip.AddFile(dir + "/document.xml", "word/document.xml");
  zip.Commit();
  return docx;
}

// Builds the scratch folders, the document table and the .docx both benchmarks read. The table
// takes a reference to the services, so these are made first, and HandOn can only follow once the
// table exists. An empty docx means that no input could be made.
struct Setup {
  Setup() : dir(zt::testing::MakeTempDir("formatsbench")) {
    std::filesystem::create_directories(dir + "/user");
    std::filesystem::create_directories(dir + "/temp");
    std::filesystem::create_directories(dir + "/out");
    services = std::make_unique<Conversion>();
    docs = std::make_unique<app::ScopedDocuments>(*services, dir + "/user", dir + "/temp");
    services->HandOn(**docs);
    if (zt::testing::BenchSmokeRun()) {
      docx = WriteSmallDocx(dir);
      return;
    }
    // Twenty pages of text, made a .docx by the suite once.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    // Explicit breaks set the page count: p = 1 to 19 each end in \page, and p = 20 does not, as a
    // break there would open a 21st page. Each page holds 30 sentences of 65 characters, 1950 in
    // all, at \fs24, which is 12 point because RTF counts in half points.
    for (int p = 1; p <= 20; ++p) {
      rtf += "{\\b Chapter " + std::to_string(p) + "}\\par ";
      for (int k = 0; k < 30; ++k)
        rtf += "The quick brown fox jumps over the lazy dog near the river bank. ";
      rtf += "\\par ";
      if (p < 20) rtf += "\\page ";
    }
    rtf += "}";
    zt::testing::WriteFile(dir + "/book.rtf", rtf);
    const zt::shell::OfficeResult r =
        zt::shell::OfficeConvert(dir + "/book.rtf", "docx:MS Word 2007 XML", dir, 180000);
    // A failure is kept as an empty path instead of being reported here, since no benchmark state
    // is at hand; each benchmark tests for it and skips itself.
    docx = r.ok ? r.produced : std::string();
  }
  std::string dir, docx;
  zt::testing::RecordedNotices notices;
  std::unique_ptr<Conversion> services;
  std::unique_ptr<app::ScopedDocuments> docs;
};

// Built at the first call and not at program start, so that main can install the event loop and
// move the roots before any document table exists.
Setup& S() {
  static Setup s;
  return s;
}

void BM_OpenDocxToFirstPage(benchmark::State& state) {
  // This first use may run the whole setup, office conversion included, and it stays outside the
  // timed loop.
  if (S().docx.empty()) {
    state.SkipWithError("the office suite made no .docx");
    return;
  }
  app::Documents& docs = **S().docs;
  for (auto _ : state) {
    if (fileModule::OpenFile(docs, S().docx) <= 0) state.SkipWithError("open failed");
    const int16_t tag = docs.ActiveDocTag();
    // Reading the length of the shown text belongs to the timed work, and DoNotOptimize keeps the
    // compiler from dropping the result.
    benchmark::DoNotOptimize(docs.Doc(tag)->View().TextBox().TextLength());
    // Closing is kept off the clock, and it must happen in every round so that the next one opens
    // the file anew.
    state.PauseTiming();
    docs.Unload(tag);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDocxToFirstPage)->Iterations(zt::testing::BenchRounds(3))->Unit(benchmark::kMillisecond);

void BM_OfficeToPdf(benchmark::State& state) {
  if (S().docx.empty()) {
    state.SkipWithError("the office suite made no .docx");
    return;
  }
  for (auto _ : state) {
    // The PDF goes to the out folder, apart from the .docx that every round reads again.
    const zt::shell::OfficeResult r =
        zt::shell::OfficeConvert(S().docx, "pdf", S().dir + "/out", 180000);
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_OfficeToPdf)->Iterations(zt::testing::BenchRounds(3))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  zt::testing::MoveRootsTo(zt::testing::TestRootDir() + "/program");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::string dir = S().dir;
  // The documents end first, to remove the folder they use.
  S().docs.reset();
  // The services go after the table that refers to them. Both are ended by hand because the static
  // Setup is destroyed only after main has returned, when the event loop, a local of main, is
  // already gone.
  S().services.reset();
  std::filesystem::remove_all(dir);
  return 0;
}
