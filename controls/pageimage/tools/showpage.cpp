// Zandrel Tessaly - GPL-3.0-or-later
// A form with the page image control showing a TIFF page and its text
// layer, reading the first sentence on the scripted engine until the third
// word: for looking at the control on a real display.
//
//   zt_pageimage_showpage [seconds]     (writes the page to a temp folder)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/speech/refereedvoice.h"
#include "controls/speech/scriptedengine.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voice.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/devicecontext.h"
#include "platform/testing/testroots.h"

namespace {

struct Word {
  std::string text;
  zt::gdi::Rect box;
};

// A 150 dpi Letter page with two paragraphs set in a serif face, and the
// boxes of its words.
ZNDImage::ImageRef MakePage(std::vector<Word>& words) {
  const int dpi = 150;
  zt::gdi::Bitmap page(1275, 1650);
  zt::gdi::MemoryDC dc(page, dpi, dpi);
  zt::gdi::Font font;
  font.face = "DejaVu Serif";
  font.pointSize = 16;
  const char* lines[] = {"The cat sat on the mat.", "It was a warm and sunny day,",
                         "and the cat did not want to move.", "",
                         "Reading pages aloud helps students", "who find reading hard."};
  const int lineHeight = dc.GetTextMetrics(font).height * 3 / 2;
  const int space = dc.TextExtent(" ", font).width;
  int y = 180;
  for (const char* line : lines) {
    int x = 150;
    std::string rest = line;
    while (!rest.empty()) {
      const auto cut = rest.find(' ');
      const std::string w = rest.substr(0, cut);
      const zt::gdi::Size size = dc.TextExtent(w, font);
      dc.DrawText({x, y, x + size.width + 4, y + size.height}, w, font, zt::gdi::kBlack, 0);
      words.push_back({w, {x, y, x + size.width, y + size.height}});
      x += size.width + space;
      rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
    }
    y += lineHeight;
  }
  void* pixels = nullptr;
  ZNDImage::ImageRef colour(ZNDImage::CreateImage(24, page.Width(), page.Height(), &pixels));
  for (int row = 0; row < page.Height(); ++row)
    for (int x = 0; x < page.Width(); ++x) colour->SetPixel(x, row, page.Pixel(x, row));
  colour->SetResolution(dpi);
  ZNDImage::ImageRef grey(colour->ConvertToGray());
  return ZNDImage::ImageRef(grey->ConvertToBW(false));  // a scan's two colours
}

std::string TextLayer(const std::vector<Word>& words) {
  std::string rtf = "{\\rtf1\\ansi ";
  for (const Word& w : words) {
    rtf += "{\\*\\zndr " + std::to_string(w.box.left) + "," + std::to_string(w.box.top) + "," +
           std::to_string(w.box.right) + "," + std::to_string(w.box.bottom) + "}" + w.text + " ";
    if (w.text.back() == '.' ) rtf += "\\par ";
  }
  return rtf + "}";
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
  zt::testing::ScopedRoots roots;
  zt::forms::Runtime::Start(argc, argv);

  std::vector<Word> words;
  const std::string tif = roots.Base() + "/page.tif";
  {
    Docuvant::CDocuvantCtrl writer(nullptr);
    writer.SetPictureFromZNDImage(MakePage(words).get());
    if (writer.SaveToTIFF(tif) != Docuvant::S_OK) {
      std::fprintf(stderr, "cannot write %s\n", tif.c_str());
      return 1;
    }
  }

  zt::forms::Form form("frmShowPage");
  form.SetCaption("Page image control - page.tif");
  form.Resize(zt::forms::PixelsToTwipsX(820), zt::forms::PixelsToTwipsY(620));
  Docuvant::CDocuvantCtrl page(nullptr);
  page.SetUserMode(true);
  page.CreateControlWindow(form, "ImageControl");
  page.Window()->Move(0, 0, zt::forms::PixelsToTwipsX(820), zt::forms::PixelsToTwipsY(620));
  page.SetPictureFromFile(tif);
  page.SetOCRRTF(TextLayer(words));
  page.put_OCRDPI(150);  // the boxes are page pixels, as the page's own resolution
  page.put_Zoom(110);
  page.put_CursorColor("red");

  // The scripted voice reads until the third word.
  auto script = std::make_shared<vocalon::ScriptedEngineScript>();
  script->autoPlay = false;
  vocalon::CVocalonCtrl speech;
  auto voice = vocalon::CreateVoice(&speech, vocalon::ScriptedVoiceInfo("Ann", script));
  voice->Activate();
  auto reading = voice->Referee(vocalon::VOCALONPR_Reading);
  page.SetReadingReferee(reading);
  form.Show();
  page.Window()->TakeFocus();
  page.Read();
  auto* engine = static_cast<vocalon::CScriptedEngine*>(voice->Engine());
  for (int i = 0; i < 20 && page.HighlightedWord() != 3; ++i) {
    engine->Step();
    zt::forms::Runtime::DoEvents();
  }
  zt::EventLoop::Ui().StartTimer(seconds * 1000, false, [] { zt::forms::Runtime::Quit(); });
  zt::forms::Runtime::Run();
  reading->ShutUpAll();
  while (engine->Busy()) engine->Step();
  std::_Exit(0);
}
