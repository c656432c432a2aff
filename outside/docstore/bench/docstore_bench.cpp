// Zandrel Tessaly - GPL-3.0-or-later
// Opening a document and reading its first page, and saving after one page
// changed, for a 10-page and a 500-page document: the times should not
// depend on the number of pages.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/testing/testroots.h"

namespace {

using zt::docstore::Document;
using zt::docstore::Pagivane;

constexpr size_t kPictureBytes = 48 * 1024;

std::string Picture(int page) {
  return std::string("II*\0\x08\0\0\0", 8) + std::string(kPictureBytes, static_cast<char>('a' + page % 26));
}

// A document of n pages, each with a picture, an OCR page, a tag and marks;
// made once per size.
const std::string& DocumentOf(int n) {
  static std::map<int, std::string> made;
  auto it = made.find(n);
  if (it != made.end()) return it->second;
  static zt::testing::ScopedRoots roots;
  const std::string dir = zt::testing::MakeTempDir("bench");
  Pagivane store;
  auto d = store.CreateDocument();
  auto pages = d->RootSection()->Pages();
  const std::string tif = dir + "/p.tif";
  for (int i = 1; i <= n; ++i) {
    auto p = pages->Add();
    zt::testing::WriteFile(tif, Picture(i));
    p->CopyTextPictureToPage(tif, true);
    p->OCRStream()->Write(std::string(16 * 1024, 'o'));
    p->SetContainsOCRInfo(true);
    p->SetTag("OCRChars=" + std::to_string(i) + ";");
    for (int m = 0; m < 5; ++m) p->Highlights()->Add()->SetStart(m);
  }
  const std::string path = dir + "/doc" + std::to_string(n) + ".znd";
  d->SetFileName(path);
  d->SaveFile();
  return made.emplace(n, path).first->second;
}

void BM_OpenAndReadFirstPage(benchmark::State& state) {
  const std::string& path = DocumentOf(static_cast<int>(state.range(0)));
  Pagivane store;
  for (auto _ : state) {
    auto d = store.OpenDocument(path);
    auto p = d->RootSection()->Pages()->Item(1);
    benchmark::DoNotOptimize(p->Tag());
    benchmark::DoNotOptimize(p->DecompressCPCTextBitmapToPicture());
    benchmark::DoNotOptimize(p->OCRStream()->Read());
    benchmark::DoNotOptimize(p->Highlights()->Count());
  }
}
BENCHMARK(BM_OpenAndReadFirstPage)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

// The program's save of its working copy: the change is committed into the
// bound file.
void BM_FlushAfterOnePageChanged(benchmark::State& state) {
  const std::string& path = DocumentOf(static_cast<int>(state.range(0)));
  const std::string work = path + ".work";
  Pagivane store;
  store.CopyFile(path, work);
  auto d = store.OpenDocument(work);
  int round = 0;
  for (auto _ : state) {
    auto p = d->RootSection()->Pages()->Item(1);
    p->SetTag("OCRChars=" + std::to_string(++round) + ";");
    p->OCRStream()->Write(std::string(16 * 1024, static_cast<char>('a' + round % 26)));
    d->Flush();
  }
}
BENCHMARK(BM_FlushAfterOnePageChanged)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

// A full copy written under another name: this one grows with the document.
void BM_SaveFileCopyAfterOnePageChanged(benchmark::State& state) {
  const std::string& path = DocumentOf(static_cast<int>(state.range(0)));
  Pagivane store;
  auto d = store.OpenDocument(path);
  d->SetTempFileName(path + ".copy");
  int round = 0;
  for (auto _ : state) {
    d->RootSection()->Pages()->Item(1)->SetTag("T=" + std::to_string(++round) + ";");
    d->SaveFile();
  }
}
BENCHMARK(BM_SaveFileCopyAfterOnePageChanged)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
