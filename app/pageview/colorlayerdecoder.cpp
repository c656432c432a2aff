// Zandrel Tessaly - GPL-3.0-or-later
// The colour processor behind the page view's colour layer decoder: the
// page's colour stream decoded under its text picture.  A stream that
// does not decode answers null; the page view then tells the user and
// shows the black-and-white page.
#include "app/pageview/colorlayerdecoder.h"

#include "app/pageview/imaging.h"
#include "outside/colorlayer/huevane.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"

namespace pageview {
namespace {

class HuevaneDecoder : public ColorLayerDecoder {
 public:
  Docuvant::PicturePtr Decode(const Docuvant::PicturePtr& textPicture,
                              zt::docstore::Page& page) override {
    if (!textPicture) return nullptr;
    try {
      const std::string stream = page.ColorInfoStream()->Read();
      zt::gdi::Bitmap colour =
          huevane_.DecompressImage(textPicture->Bitmap(), stream, page.ContainsColorJPEG() ? 1 : 0);
      return Docuvant::CPicture::FromBitmap(std::move(colour));
    } catch (const zt::Error& e) {
      // An undecodable stream is the caller's message to the user; any
      // other failure is reported here as well.
      if (e.Number() != zt::colorlayer::kErrUndecodable) {
        zt::ReportCurrentException("Imaging::HuevaneDecompressImage()");
      }
      return nullptr;
    }
  }

 private:
  zt::colorlayer::Huevane huevane_;
};

}  // namespace

std::unique_ptr<ColorLayerDecoder> MakeColorLayerDecoder() { return std::make_unique<HuevaneDecoder>(); }

bool CompressColourLayer(const zt::gdi::Bitmap& textPicture, const zt::gdi::Bitmap& colourPicture,
                         bool reprocess, int32_t quality, std::string& stream) {
  const zt::colorlayer::Huevane huevane;
  int32_t q = quality;
  if (!reprocess) return huevane.CompressImage(textPicture, colourPicture, stream, q);
  return huevane.CompressImage(textPicture, huevane.ReprocessImage(colourPicture), stream, q);
}

}  // namespace pageview
