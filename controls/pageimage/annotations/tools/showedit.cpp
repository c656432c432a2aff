// Zandrel Tessaly - GPL-3.0-or-later
// A form with the page image control and two edit annotations on its
// page, a single-line one and a multi-line one of automatic size: for
// looking at the edit boxes, their frames and their drag on a real display.
//
//   zt_pageimage_showedit [seconds] [zoom percent]
#include <cstdlib>
#include <string>

#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/devicecontext.h"

namespace {

// A 150 dpi page with a heading and a few lines of text.
ZNDImage::ImageRef MakePage() {
  const int dpi = 150;
  zt::gdi::Bitmap page(1275, 1650);
  page.Fill(zt::gdi::kWhite);
  zt::gdi::MemoryDC dc(page, dpi, dpi);
  zt::gdi::Font font;
  font.face = "DejaVu Serif";
  font.pointSize = 14;
  const char* lines[] = {"Name: ____________________", "1. What are clouds made of?",
                         "2. Which clouds bring rain?"};
  int y = 150;
  for (const char* line : lines) {
    dc.DrawText({120, y, 1200, y + 60}, line, font, zt::gdi::kBlack, zt::gdi::kTextSingleLine);
    y += 160;
  }
  void* pixels = nullptr;
  ZNDImage::ImageRef colour(ZNDImage::CreateImage(24, page.Width(), page.Height(), &pixels));
  for (int row = 0; row < page.Height(); ++row)
    for (int x = 0; x < page.Width(); ++x) colour->SetPixel(x, row, page.Pixel(x, row));
  colour->SetResolution(dpi);
  return colour;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
  const int zoom = argc > 2 ? std::atoi(argv[2]) : 100;
  zt::forms::Runtime::Start(argc, argv);
  zt::forms::Form form("frmShowEdit");
  form.SetCaption("Page image control - edit annotations");
  form.Resize(zt::forms::PixelsToTwipsX(820), zt::forms::PixelsToTwipsY(620));
  Docuvant::CDocuvantCtrl page(Docuvant::MakeAnnotationKinds());
  page.SetUserMode(true);
  page.CreateControlWindow(form, "ImageControl");
  page.Window()->Move(0, 0, zt::forms::PixelsToTwipsX(820), zt::forms::PixelsToTwipsY(620));
  page.SetPictureFromZNDImage(MakePage().get());
  page.put_Zoom(zoom > 0 ? zoom : 100);

  Docuvant::AnnotationPtr name, answer;
  page.CreateEditAnnotation(false, name);
  page.CreateEditAnnotation(true, answer);
  if (name) {
    name->Move(330, 140, 900, 200);
    name->put_Text("Ana Lima");
    name->Show(1);
  }
  if (answer) {
    answer->put_AutoSize(true);
    answer->Move(160, 380, 600, 440);
    answer->put_Text("Tiny drops of water\nor bits of ice.");
    answer->Show(1);
  }
  form.Show();
  zt::EventLoop::Ui().StartTimer(seconds * 1000, false, [] { zt::forms::Runtime::Quit(); });
  zt::forms::Runtime::Run();
  page.DeleteAnnotations();
  std::_Exit(0);
}
