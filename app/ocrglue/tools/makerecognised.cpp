// Zandrel Tessaly - GPL-3.0-or-later
// Makes a recognised document from a TIFF, for looking at and timing large
// documents: zt-make-recognised <in.tif> <out.znd> [pages] [--colour].
// Each page of the TIFF is recognised once; with a page count larger than
// the TIFF's, its pages repeat (page k holds TIFF page (k-1) mod n + 1)
// with their recognition.  --colour gives every page a compressed colour
// layer: tinted bands behind the text.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/documents/model/pictures.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/picture.h"
#include "outside/colorlayer/huevane.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/eventloop.h"
#include "platform/core/tempnames.h"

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

// Bands of colour down the page; the text is laid over them when shown.
std::string ColourLayer(const std::string& textTiff) {
  Docuvant::CDocuvantCtrl control(nullptr);
  Docuvant::PicturePtr picture;
  if (control.SetPictureFromFile(textTiff) < 0 || control.get_Picture(picture) < 0 || !picture) return {};
  const zt::gdi::Bitmap& text = picture->Bitmap();
  zt::gdi::Bitmap colour(text.Width(), text.Height(), 24);
  for (int y = 0; y < colour.Height(); ++y) {
    uint8_t* row = colour.Row(y);
    const int band = (y / 300) % 3;
    for (int x = 0; x < colour.Width(); ++x) {
      row[4 * x] = band == 0 ? 255 : 200;      // blue
      row[4 * x + 1] = band == 1 ? 255 : 220;  // green
      row[4 * x + 2] = band == 2 ? 255 : 180;  // red
    }
  }
  std::string stream;
  int32_t quality = 75;
  if (!zt::colorlayer::Huevane().CompressImage(text, colour, stream, quality)) return {};
  return stream;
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
  int pages = sourcePages;
  bool colour = false;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--colour") {
      colour = true;
    } else {
      pages = std::max(1, std::atoi(argv[i]));
    }
  }

  zt::EventLoop loop;
  zt::EventLoop::InstallUi(&loop);
  zt::ocr::Glyphor control;
  DoneCounter sink;
  control.SetEventSink(&sink);

  // The single pages, in a private folder that goes with everything in it.
  const zt::temp::ScopedFolder scratch("make-recognised-");
  if (!scratch.Ok()) {
    std::fprintf(stderr, "no folder for the pages\n");
    return 1;
  }
  const std::string temp = scratch.Path() + "/page";
  std::vector<std::string> streams, pictures, colours;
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
    colours.push_back(colour ? ColourLayer(single) : std::string());
    if (colour && colours.back().empty()) {
      std::fprintf(stderr, "page %d: no colour layer\n", p);
      return 1;
    }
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
    if (colour) {
      page->ColorInfoStream()->Write(colours[i]);
      page->SetContainsColorJPEG(true);
    }
  }
  doc->SetFileName(out);
  doc->SaveFile();
  control.Shutdown();
  std::printf("%s: %d pages\n", out.c_str(), pages);
  return 0;
}
