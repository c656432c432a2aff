// Zandrel Tessaly - GPL-3.0-or-later
// A document window of made-up pages in its thumbnail view, for a look
// under a display: zt_app_thumbnails_window [seconds [pages]].  Prints the
// time the first showing took (making every thumbnail) and a second one
// (filling from the stored thumbnails).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/thumbnails/miniarathumbnails.h"
#include "app/thumbnails/thumbnailmodule.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/iplimage.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/core/notices.h"
#include "platform/core/tempnames.h"
#include "platform/core/thread.h"
#include "platform/forms/runtime.h"

namespace {
// Says OK to the one message, so the look needs no hand.
struct Answer : zt::NoticeSink {
  int Show(const zt::Notice& n) override {
    std::printf("notice: %s\n", n.text.c_str());
    return zt::mb::kAnswerOk;
  }
};
}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const int pageCount = argc > 2 ? std::max(1, std::min(2000, std::atoi(argv[2]))) : 12;
  zt::forms::Runtime::Start(argc, argv);
  const std::string dir = zt::temp::NewFolder("zt-thumbs-", "/tmp");
  if (dir.empty()) return 1;
  // The look's own table, in the temp folder.
  doctest::NullDocPorts docPorts;
  app::Documents docs(docPorts);
  docs.userFolder = dir;
  docs.tempFolder = dir;
  Answer answer;
  zt::SetNoticeSink(&answer);
  docwindow::DocWindowPortSet seams;
  seams.thumbnails = ThumbnailModule::ThumbnailControls(docs);
  const docwindow::TestDocWindowPorts neighbours(docs, seams);
  docwindow::DocumentWindows windows(neighbours, nullptr);

  auto doc = docs.Store().CreateDocument();
  for (int p = 1; p <= pageCount; ++p) {
    void* pixels = nullptr;
    ZNDImage::CIplImage* image = ZNDImage::CreateImage(24, 850, 1100, &pixels);
    image->FillRect(0, 0, 850, 1100, 0xffffff);
    for (int line = 0; line < 6 + p % 12; ++line)
      image->FillRect(80, 120 + line * 60, 770 - (line % 3) * 90, 140 + line * 60, 0x202020);
    const std::string tiff = dir + "/page" + std::to_string(p) + ".tif";
    {
      ZNDImage::CDiskFile file(tiff, ZNDImage::CDiskFile::Mode::Create);
      image->SaveAsTIFF(file);
    }
    image->Release();
    doc->RootSection()->Pages()->Add()->CopyTextPictureToPage(tiff, true);
    ::unlink(tiff.c_str());
  }
  const std::string path = dir + "/twelve.znd";
  doc->SetFileName(path);
  doc->SaveFile();
  doc.reset();

  if (windows.OpenDocument(path) <= 0) return 1;
  const int16_t tag = docs.ActiveDocTag();
  frmChildDoc* w = docwindow::Window(docs, tag);
  if (!w) return 1;
  w->Resize(12000, 9000);
  w->bThumbView = true;
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  };
  const auto first = Clock::now();
  ThumbnailModule::ShowThumbnails(docs, tag);
  const double making = ms(first);
  const auto second = Clock::now();
  ThumbnailModule::ShowThumbnails(docs, tag);
  std::printf("%d pages: first showing %.1f ms, second %.1f ms\n", pageCount, making, ms(second));
  // The window stays up for a person to look at: real time.
  zt::Clock& real = zt::RealClock();
  const int64_t end = real.NowMs() + int64_t{seconds} * 1000;
  while (real.NowMs() < end) {
    zt::forms::Runtime::DoEvents();
    zt::SleepFor(20, real);
  }
  docs.Unload(tag);
  zt::forms::Runtime::DoEvents();
  zt::SetNoticeSink(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
