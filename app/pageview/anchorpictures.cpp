// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/anchorpictures.h"

#include "platform/gdi/devicecontext.h"

namespace pageview {
namespace {

namespace gdi = zt::gdi;

constexpr gdi::Colour kBlue = gdi::Rgb(0, 64, 192);
constexpr gdi::Colour kRed = gdi::Rgb(220, 0, 0);
constexpr gdi::Colour kRibbon = gdi::Rgb(0, 128, 64);

// A loudspeaker with two sound waves, in one colour on white; s is the
// edge length, every measure a share of it.
gdi::Bitmap Speaker(int s, gdi::Colour c) {
  gdi::Bitmap b(s, s);
  b.Fill(gdi::kWhite);
  gdi::MemoryDC dc(b);
  const int u = s / 16;  // one sixteenth
  dc.FillRect({2 * u, 6 * u, 5 * u, 10 * u}, c);
  // The cone: lines fanning out from the box to the mouth.
  const gdi::Pen thin{c, 1};
  for (int y = 0; y <= 8 * u; ++y) dc.DrawLine({5 * u, 6 * u + y * 4 / 8}, {9 * u, 2 * u + y * 12 / 8}, thin);
  const gdi::Pen wave{c, std::max(1, u)};
  dc.DrawPolyline({{11 * u, 5 * u}, {12 * u, 7 * u}, {12 * u, 9 * u}, {11 * u, 11 * u}}, wave);
  dc.DrawPolyline({{13 * u, 3 * u}, {14 * u + u / 2, 6 * u}, {14 * u + u / 2, 10 * u}, {13 * u, 13 * u}}, wave);
  return b;
}

// A ribbon with a notched end.
gdi::Bitmap Ribbon(int s) {
  gdi::Bitmap b(s, s);
  b.Fill(gdi::kWhite);
  gdi::MemoryDC dc(b);
  const int u = s / 16;
  dc.FillRect({5 * u, u, 11 * u, 15 * u}, kRibbon);
  // The notch: a white V cut into the lower end.
  const gdi::Pen white{gdi::kWhite, 1};
  for (int y = 0; y <= 3 * u; ++y) {
    const int half = (3 * u - y) * 3 / 3;
    dc.DrawLine({8 * u - half, 15 * u - y}, {8 * u + half, 15 * u - y}, white);
  }
  return b;
}

}  // namespace

Docuvant::PicturePtr AnchorPictures::Picture(const std::string& name, bool large) {
  const auto key = std::make_pair(name, large);
  if (auto it = drawn_.find(key); it != drawn_.end()) return it->second;
  const int s = large ? 64 : 32;
  Docuvant::PicturePtr p;
  if (name == "Sound") {
    p = Docuvant::CPicture::FromBitmap(Speaker(s, kBlue));
  } else if (name == "SoundSelected") {
    p = Docuvant::CPicture::FromBitmap(Speaker(s, kRed));
  } else if (name == "Bookmark") {
    p = Docuvant::CPicture::FromBitmap(Ribbon(s));
  } else {
    return nullptr;
  }
  drawn_.emplace(key, p);
  return p;
}

}  // namespace pageview
