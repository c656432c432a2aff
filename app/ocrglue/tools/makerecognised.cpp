// Zandrel Tessaly - GPL-3.0-or-later
// Makes a recognised document from a TIFF, for looking at and timing large
// documents: zt-make-recognised <in.tif> <out.znd> [pages].  Each page of
// the TIFF is recognised once; with a page count larger than the TIFF's,
// its pages repeat (page k holds TIFF page (k-1) mod n + 1) with their
// recognition.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/model/pictures.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/eventloop.h"

namespace {

class DoneCounter : public zt::ocr::GlyphorEvents {
 public:
  void TasksDone(int32_t) override { ++done; }
  int done = 0;
};

bool WaitDone(zt::EventLoop& loop, DoneCounter& sink, int count) {
  for (int i = 0; i < 6000 && sink.done < count; ++i) {
    loop.WaitForWork(100, [&] { return sink.done >= count; });
    loop.RunPending();
  }
  return sink.done >= count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <in.tif> <out.znd> [pages]\n", argv[0]);
    return 2;
  }
  const std::string in = argv[1], out = argv[2];
  const int sourcePages = app::pictures::CountPages(in);
  if (sourcePages < 1) {
    std::fprintf(stderr, "%s: no pages\n", in.c_str());
    return 1;
  }
  const int pages = argc > 3 ? std::max(1, std::atoi(argv[3])) : sourcePages;

  zt::EventLoop loop;
  zt::EventLoop::InstallUi(&loop);
  zt::ocr::Glyphor control;
  DoneCounter sink;
  control.SetEventSink(&sink);

  const std::string temp = std::filesystem::temp_directory_path() / "zt-make-recognised.tif";
  std::vector<std::string> streams, pictures;
  for (int p = 1; p <= sourcePages; ++p) {
    const std::string single = temp + std::to_string(p) + ".tif";
    app::pictures::WriteBilevelPage(in, p, single);
    auto ocr = control.Pages().Add(control.Pages().Count() + 1);
    ocr->Image().LoadImage(single, 1, 1);
    ocr->SetTasksToDo(12);  // layout and recognition, no deskew
    int16_t tasks = static_cast<int16_t>(ocr->TasksToDo());
    const int before = sink.done;
    ocr->AsyncMultipleTasks(tasks, false);
    if (!WaitDone(loop, sink, before + 1) || ocr->WordCount() == 0) {
      std::fprintf(stderr, "page %d: not recognised: %s\n", p, ocr->ErrorText().c_str());
      return 1;
    }
    std::printf("page %d: %d words\n", p, static_cast<int>(ocr->WordCount()));
    streams.push_back(ocr->SaveToStream());
    pictures.push_back(single);
  }

  zt::docstore::Pagivane store;
  auto doc = store.CreateDocument();
  auto list = doc->RootSection()->Pages();
  for (int k = 1; k <= pages; ++k) {
    const std::size_t i = static_cast<std::size_t>((k - 1) % sourcePages);
    auto page = list->Add();
    page->CopyTextPictureToPage(pictures[i], true);
    page->OCRStream()->Write(streams[i]);
    page->SetContainsOCRInfo(true);
  }
  doc->SetFileName(out);
  doc->SaveFile();
  for (const auto& p : pictures) std::filesystem::remove(p);
  control.Shutdown();
  std::printf("%s: %d pages\n", out.c_str(), pages);
  return 0;
}
